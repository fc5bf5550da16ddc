/*
 * Turns digits into thick, coloured glyphs with rings and a drop shadow. Each digit is a bare
 * centre line in a box 0.6 wide and 1 high. That line is scaled and sheared into place, then
 * stroked several times from the widest pen to the narrowest, so a ring of the earlier pass stays
 * visible round the later one. One entry point fits a digit into a rectangle, the other sets a row
 * of digits at a given height, and both end in the same stroking routine.
 */
#include "digits.h"

#include <algorithm>
#include <cmath>

namespace art {

void digitStroke(cairo_t* cr, int d) {
    switch (d) {
        case 0:
            cairo_save(cr);
            // An ellipse made from a unit circle, spanning x 0.01 to 0.59 and the full height. The
            // restore drops the scale but keeps the path, which cairo stores apart from the saved
            // state.
            cairo_translate(cr, 0.3, 0.5);
            cairo_scale(cr, 0.29, 0.5);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_close_path(cr);
            cairo_restore(cr);
            break;
        case 1:
            cairo_move_to(cr, 0.14, 0.2);
            cairo_line_to(cr, 0.38, 0.0);
            cairo_line_to(cr, 0.38, 1.0);
            break;
        case 2:
            cairo_move_to(cr, 0.03, 0.24);
            cairo_curve_to(cr, 0.05, 0.07, 0.18, 0.0, 0.31, 0.0);
            cairo_curve_to(cr, 0.47, 0.0, 0.58, 0.12, 0.58, 0.27);
            cairo_curve_to(cr, 0.58, 0.47, 0.38, 0.58, 0.02, 1.0);
            cairo_line_to(cr, 0.6, 1.0);
            break;
        case 3:
            cairo_move_to(cr, 0.04, 0.12);
            cairo_curve_to(cr, 0.12, 0.03, 0.2, 0.0, 0.3, 0.0);
            cairo_curve_to(cr, 0.47, 0.0, 0.56, 0.11, 0.56, 0.24);
            cairo_curve_to(cr, 0.56, 0.37, 0.45, 0.46, 0.26, 0.46);
            cairo_curve_to(cr, 0.48, 0.46, 0.6, 0.57, 0.6, 0.72);
            cairo_curve_to(cr, 0.6, 0.9, 0.46, 1.0, 0.3, 1.0);
            cairo_curve_to(cr, 0.18, 1.0, 0.07, 0.95, 0.0, 0.86);
            break;
        case 4:
            cairo_move_to(cr, 0.46, 1.0);
            cairo_line_to(cr, 0.46, 0.0);
            cairo_line_to(cr, 0.0, 0.68);
            cairo_line_to(cr, 0.6, 0.68);
            break;
        case 5:
            cairo_move_to(cr, 0.56, 0.0);
            cairo_line_to(cr, 0.1, 0.0);
            cairo_line_to(cr, 0.05, 0.45);
            cairo_curve_to(cr, 0.14, 0.39, 0.22, 0.36, 0.31, 0.36);
            cairo_curve_to(cr, 0.5, 0.36, 0.6, 0.5, 0.6, 0.67);
            cairo_curve_to(cr, 0.6, 0.87, 0.46, 1.0, 0.29, 1.0);
            cairo_curve_to(cr, 0.17, 1.0, 0.07, 0.95, 0.0, 0.86);
            break;
        case 6:
        case 9: {
            // A nine is a six turned upside down.
            cairo_save(cr);
            // Half a turn about the centre of the box: (x, y) lands on (0.6 - x, 1 - y), so the
            // start at (0.52, 0.06) becomes (0.08, 0.94).
            if (d == 9) {
                cairo_translate(cr, 0.6, 1.0);
                cairo_scale(cr, -1, -1);
            }
            cairo_move_to(cr, 0.52, 0.06);
            cairo_curve_to(cr, 0.45, 0.02, 0.38, 0.0, 0.32, 0.0);
            cairo_curve_to(cr, 0.12, 0.0, 0.02, 0.24, 0.02, 0.62);
            cairo_curve_to(cr, 0.02, 0.88, 0.14, 1.0, 0.31, 1.0);
            cairo_curve_to(cr, 0.48, 1.0, 0.6, 0.88, 0.6, 0.69);
            cairo_curve_to(cr, 0.6, 0.5, 0.48, 0.39, 0.31, 0.39);
            cairo_curve_to(cr, 0.15, 0.39, 0.05, 0.5, 0.03, 0.62);
            cairo_restore(cr);
            break;
        }
        case 7:
            cairo_move_to(cr, 0.0, 0.0);
            cairo_line_to(cr, 0.6, 0.0);
            cairo_curve_to(cr, 0.42, 0.3, 0.28, 0.6, 0.24, 1.0);
            break;
        case 8:
            cairo_save(cr);
            cairo_translate(cr, 0.3, 0.235);
            cairo_scale(cr, 0.235, 0.235);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_close_path(cr);
            cairo_restore(cr);
            cairo_save(cr);
            cairo_translate(cr, 0.3, 0.71);
            cairo_scale(cr, 0.29, 0.29);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_close_path(cr);
            cairo_restore(cr);
            break;
        default:
            break;
    }
}

namespace {

// Glyph height that fits a box of height h with the stroke and the outlines round it.
double glyphHeight(double w, double h, const DigitStyle& s) {
    double rings = 2 * (s.outlineWidth + s.outerWidth) + 1.5;  // 1.5: room for the drop shadow
    // The stroke reaches half its width past the centre line on both sides, hence 1 + weight.
    // Example: a 60 by 60 box with weight 0.26, slant 0.14 and rings of 2.4 and 1.8 leaves 60 -
    // 9.9 - 1 = 49.1, so 39 by height, 49.1 by width, and 39 wins.
    double byHeight = (h - rings - 1) / (1 + s.weight);
    double byWidth = (w - rings - 1) / (0.6 + s.weight + std::fabs(s.slant));
    // The floor of 1 keeps the scale in strokeGlyph above zero for tiny boxes; cairo goes into an
    // error state on a scale of 0.
    return std::max(1.0, std::min(byHeight, byWidth));
}

void strokeGlyph(cairo_t* cr, int d, double ox, double oy, double gh, const DigitStyle& s) {
    const double sw = s.weight * gh;
    auto path = [&](double dx, double dy) {
        cairo_save(cr);
        cairo_translate(cr, ox + dx, oy + dy);
        cairo_matrix_t shear;
        // x becomes x + slant * (gh - y): the foot stays put and the top moves right, by 5.6 for
        // slant 0.14 at height 40.
        cairo_matrix_init(&shear, 1, 0, -s.slant, 1, s.slant * gh, 0);
        cairo_transform(cr, &shear);
        cairo_scale(cr, gh, gh);
        cairo_new_path(cr);
        digitStroke(cr, d);
        // Restored before the stroke, so the pen is not sheared and its width counts in the
        // caller's units.
        cairo_restore(cr);
    };
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double ring = sw + 2 * s.outlineWidth;
    // Soft drop shadow under the whole glyph keeps it readable on busy art.
    path(0, 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    // With gh 40, weight 0.26, outline 2.4 and outer 1.8 the pens are 18.8, 15.2 and 10.4 wide.
    // cairo_stroke uses up the path, so each pass builds it anew.
    cairo_set_line_width(cr, ring + 2 * s.outerWidth);
    cairo_stroke(cr);
    if (s.outerWidth > 0) {
        path(0, 0);
        setColor(cr, s.outer);
        cairo_set_line_width(cr, ring + 2 * s.outerWidth);
        cairo_stroke(cr);
    }
    path(0, 0);
    setColor(cr, s.outline);
    cairo_set_line_width(cr, ring);
    cairo_stroke(cr);
    path(0, 0);
    // Covers the stroke's overhang of sw / 2 at both ends. The close stops at 0.46 and 0.54 make a
    // quick colour step across the middle.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, oy - sw / 2, 0, oy + gh + sw / 2);
    addStop(g, 0, lighten(s.top, 0.35));
    addStop(g, 0.46, s.top);
    addStop(g, 0.54, mix(s.top, s.bottom, 0.6));
    addStop(g, 1, s.bottom);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, sw);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

}  // namespace

void drawDigit(cairo_t* cr, int d, double x, double y, double w, double h, const DigitStyle& s) {
    const double gh = glyphHeight(w, h, s);
    // Centre the glyph's box (with its slant) in the rectangle; the shadow hangs below.
    const double gw = (0.6 + std::fabs(s.slant)) * gh;
    double ox = x + (w - gw) / 2;
    // 0.75 is half of the 1.5 that glyphHeight keeps for the shadow.
    double oy = y + (h - gh) / 2 - 0.75;
    strokeGlyph(cr, d, ox, oy, gh, s);
}

void drawNumber(cairo_t* cr, const std::string& digits, double cx, double cy, double h, const DigitStyle& s) {
    const double gh = h;
    const double advance = gh * (0.6 + s.weight) + 2 * s.outlineWidth - gh * 0.02;
    // Starts half a row left of cx, then centres the first box in its cell. Example: height 40,
    // weight 0.22, outline 2 give an advance of 36, so two digits start at cx - 30 and cx + 6.
    double x = cx - advance * digits.size() / 2 + (advance - 0.6 * gh) / 2;
    for (char ch : digits) {
        // Other characters draw nothing but still take up one advance.
        if (ch >= '0' && ch <= '9') strokeGlyph(cr, ch - '0', x, cy - gh / 2, gh, s);
        x += advance;
    }
}

}  // namespace art
