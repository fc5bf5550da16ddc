// The cute face every character of the game wears: eyes, blush and a little mouth.
#pragma once

#include "artkit.h"

namespace art {

enum class Eyes { Dot, Shiny, Happy, Wink, Oval, Star, Sleepy };
enum class Mouth { Smile, Open, Cat, Tiny, Tongue };

struct Face {
    Eyes eyes = Eyes::Dot;
    Mouth mouth = Mouth::Smile;
    bool brows = false;
    Rgb blush = hex(0xFF7F9F);
    double blushAlpha = 0.55;  // 0 = no blush
    double eyeGap = 10.5;      // half the distance between the eyes, before scaling
    double blushSize = 1;      // puffed-up cheeks are bigger
};

// Draws a face centred between the eyes at (x, y); s scales it (1 = about 30 pixels wide).
void drawFace(cairo_t* cr, const Face& face, double x, double y, double s, Rgb ink);

}  // namespace art
