// The 99 mushroom kinds, all drawn by one parametrised generator: each rank picks a cap shape,
// colours, a pattern, a stem, a face and, the higher the rank, ever richer ornaments.
#pragma once

#include "face.h"

namespace art {

enum class CapShape { Round, Flat, Bell, Cone, Button, Frill, Cloud, Funnel, Tall, Parasol, Puff, Twin, Tiered };
enum class Pattern {
    Plain,
    Spots,
    Polka,
    Stripes,
    Radial,
    Cracks,
    Stars,
    Hearts,
    Zigzag,
    Speckles,
    RimDots,
    Petals,
    Metal,
    Scales,
    Honeycomb,
    Warts,
    Drips,
};
enum class StemShape { Straight, Bulb, Stubby, Slim };
enum class Headwear { None, Crown, Tiara, Halo, Leaf };

struct MushroomLook {
    int rank = 1;
    CapShape cap = CapShape::Round;
    Rgb capTop, capBottom;  // the cap's gradient from its crown to its rim
    Pattern pattern = Pattern::Plain;
    Rgb patternColor;
    StemShape stem = StemShape::Straight;
    Rgb stemColor;
    bool stemStripes = false;  // a few soft bands round the stem
    bool ring = false;         // the little skirt under the cap
    bool gills = false;        // the gill band visible under the rim
    bool nub = false;          // a small stalk on the very top (acorns, puffballs)
    double tilt = 0;           // cap tilt in degrees, for a bit of character
    double lean = 0;           // stem foot offset in pixels
    Eyes eyes = Eyes::Dot;
    Mouth mouth = Mouth::Smile;
    bool brows = false;
    // Ornaments of the higher ranks.
    int sparkles = 0;
    bool glow = false;
    int gems = 0;
    Rgb gemColor;
    Headwear headwear = Headwear::None;
    bool rainbow = false;
    bool iridescent = false;
    bool golden = false;
};

// The look of the mushroom of a rank from 1 to 99.
MushroomLook mushroomLook(int rank);

// Draws a mushroom into the square (0, 0, size, size) on a transparent background.
void drawMushroom(cairo_t* cr, const MushroomLook& look, double size);

}  // namespace art
