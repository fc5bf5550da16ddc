// Bold, rounded, outlined digit glyphs for the counters and rank labels.
#pragma once

#include "artkit.h"

namespace art {

struct DigitStyle {
    Rgb top, bottom;  // fill from the top of the glyph to its foot
    Rgb outline;
    double outlineWidth;  // in pixels, on each side of the stroke
    Rgb outer{1, 1, 1};
    double outerWidth = 0;  // a second, light ring round the outline (0 = none)
    double slant = 0;       // shear to the right, for the lively combo count
    double weight = 0.22;   // stroke width as a share of the glyph height
};

// Adds the centre line of digit d (0 to 9) to the path, in a box of width 0.6 by height 1
// with its top-left corner at the origin.
void digitStroke(cairo_t* cr, int d);

// Draws digit d centred in the rectangle (x, y, w, h), as large as the style allows.
void drawDigit(cairo_t* cr, int d, double x, double y, double w, double h, const DigitStyle& style);

// Draws a number, its digits side by side, centred on (cx, cy) with glyph box height h.
void drawNumber(cairo_t* cr, const std::string& digits, double cx, double cy, double h,
                const DigitStyle& style);

}  // namespace art
