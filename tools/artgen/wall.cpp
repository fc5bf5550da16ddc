/*
 * Paints onto the caller's cairo context in layers, so the order of the calls decides what covers
 * what. The three functions share no data and need no set order among themselves. Positions mostly
 * follow the size passed in, while many offsets and line widths are fixed units that do not scale
 * with it. Each gradient is destroyed once it has been used, since the context holds its own
 * reference to a source. Sources and line settings are not all put back, so a caller that needs
 * its own should save the context first.
 */
#include <cmath>

#include "mushroom.h"
#include "pictures.h"

namespace art {

void drawWallBackground(cairo_t* cr, double width, double height) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, height);
    addStop(g, 0, hex(0xCDEFB8));
    addStop(g, 0.12, hex(0xE4F7D6));
    addStop(g, 1, hex(0xFFF3D6));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);

    // Soft diagonal bands and a dot lattice, like a picnic cloth seen through leaves.
    cairo_save(cr);
    // The turn is about the origin, so the strips start one height to its left: the lower left
    // corner of the wall lies near x = -0.48 * height in the turned axes. The restore below drops
    // the turn before the dots are placed.
    cairo_rotate(cr, -0.5);
    for (double x = -height; x < width + height; x += 96) {
        cairo_rectangle(cr, x, -height, 40, height * 3);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
    // Odd rows shift by 28, half the spacing. At y = 24 the row number is 0 and x starts at 14, at
    // y = 80 it is 1 and x starts at 42.
    for (double y = 24; y < height; y += 56)
        for (double x = (static_cast<int>(y / 56) % 2) * 28 + 14; x < width; x += 56) {
            // Without a new sub-path, cairo would join each arc to the end of the last one with a
            // line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
        }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);

    // Faint mushrooms of the game along the edges.
    struct Place {
        int rank;
        double x, y, size, alpha;
    };
    // Places are measured from the right and bottom edges where they belong there, so they follow
    // the wall's size. A negative x starts a mushroom beyond the left edge.
    const Place places[] = {
        {1, -20, height - 150, 170, 0.35},         {24, 120, height - 110, 120, 0.3},
        {7, width - 150, height - 160, 170, 0.35}, {40, width - 250, height - 100, 110, 0.28},
        {3, -30, height * 0.45, 120, 0.18},        {13, width - 90, height * 0.3, 120, 0.18}};
    for (const Place& p : places) {
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        // The group fades the finished mushroom as one picture. Fading its shapes one by one would
        // let overlapping parts show through each other.
        cairo_push_group(cr);
        drawMushroom(cr, mushroomLook(p.rank), p.size);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, p.alpha);
        cairo_restore(cr);
    }

    // The leafy header band the title sits on.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, width, 0);
    cairo_line_to(cr, width, 96);
    // Eight scallops run from right to left. With a width of 800 the first goes from x = 800 to
    // 700 and dips to y = 112.5, as a curve stays short of its control points at 118. The last
    // ends at x = 0, so closing the path runs up the left edge.
    for (int i = 0; i < 8; ++i) {
        double x0 = width - i * width / 8, x1 = x0 - width / 8;
        cairo_curve_to(cr, x0 - 10, 118, x1 + 10, 118, x1, 96);
    }
    cairo_close_path(cr);
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 0, 118);
    addStop(band, 0, hex(0x5BB04A));
    addStop(band, 1, hex(0x3E9A3A));
    cairo_set_source(cr, band);
    // Keeps the path, which the outline stroke below still needs.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(band);
    setColor(cr, hex(0x2A6A24));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Rand rnd(11);
    for (int i = 0; i < 26; ++i) {
        // The three values are drawn in this order for each spot, so reordering them would move
        // the spots. A y of up to 84 and a radius of up to 7 end at 91, above the scallops that
        // begin at 96.
        double x = rnd.range(0, width), y = rnd.range(6, 84), r = rnd.range(3, 7);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_fill(cr);
}

// Stacks discs from the largest down, each leaving a ring of the one below. At size 100 the radii
// are 45 for the dark rim, 42 for the white ring and 38 for the red face. Each fill clears the
// path, so the next arc starts afresh.
void drawWallCloseButton(cairo_t* cr, double size) {
    const double c = size / 2, r = size * 0.42;
    cairo_new_path(cr);
    cairo_arc(cr, c, c + 2, r + 3, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, c, c, r + 3, 0, 2 * M_PI);
    setColor(cr, hex(0x7A1A10));
    cairo_fill(cr);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    setColor(cr, {1, 1, 1});
    cairo_fill(cr);
    cairo_arc(cr, c, c, r - 4, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, c - r, 0, c + r);
    addStop(g, 0, hex(0xFF8A6E));
    addStop(g, 0.5, hex(0xF0483C));
    addStop(g, 1, hex(0xC22A22));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Gloss.
    cairo_new_path(cr);
    ellipsePath(cr, c - r * 0.15, c - r * 0.5, r * 0.62, r * 0.3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_fill(cr);
    // The cross.
    const double a = r * 0.36;
    cairo_new_path(cr);
    cairo_move_to(cr, c - a, c - a);
    cairo_line_to(cr, c + a, c + a);
    cairo_move_to(cr, c + a, c - a);
    cairo_line_to(cr, c - a, c + a);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex(0x7A1A10));
    cairo_set_line_width(cr, size * 0.16);
    // The same cross is stroked twice, wide and dark, then narrower and white. At size 100 the
    // widths are 16 and 10, which leaves a dark edge of 3 on each side.
    cairo_stroke_preserve(cr);
    setColor(cr, {1, 1, 1});
    cairo_set_line_width(cr, size * 0.1);
    cairo_stroke(cr);
}

void drawWallTitle(cairo_t* cr, const Font& font, double width, double height) {
    const double top = height * 0.16, bottom = height * 0.84, mid = (top + bottom) / 2;
    const double inset = width * 0.1;
    // Folded ribbon ends behind the band.
    for (int side : {-1, 1}) {
        // The ends reach 24 units under the band, which is painted later and hides the joint. With
        // a width of 400 the left end spans 4 to 64 and the right one 336 to 396.
        double x0 = side < 0 ? 4 : width - 4, x1 = side < 0 ? inset + 24 : width - inset - 24;
        cairo_new_path(cr);
        cairo_move_to(cr, x1, top + 12);
        cairo_line_to(cr, x0, top + 12);
        // Moves the middle of the outer edge inwards by 18 on both sides, which cuts the ribbon's
        // notch.
        cairo_line_to(cr, x0 + side * -18, mid + 6);
        cairo_line_to(cr, x0, bottom + 6);
        cairo_line_to(cr, x1, bottom + 6);
        cairo_close_path(cr);
        fillGlossy(cr, hex(0xC7342C), top + 12, bottom + 6, 3);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, inset, top + 4);
    cairo_curve_to(cr, width * 0.35, top - 6, width * 0.65, top - 6, width - inset, top + 4);
    cairo_line_to(cr, width - inset, bottom - 4);
    // Bends by the same 10 units as the top edge, so the band arches without changing its
    // thickness.
    cairo_curve_to(cr, width * 0.65, bottom - 14, width * 0.35, bottom - 14, inset, bottom - 4);
    cairo_close_path(cr);
    fillGlossy(cr, hex(0xF0483C), top - 6, bottom, 3.5);
    // Stitching along the band.
    cairo_new_path(cr);
    // Both seams repeat the band's curves 6 units further in; a change to the band's shape must be
    // made here too.
    cairo_move_to(cr, inset + 8, top + 10);
    cairo_curve_to(cr, width * 0.35, top, width * 0.65, top, width - inset - 8, top + 10);
    cairo_move_to(cr, inset + 8, bottom - 10);
    cairo_curve_to(cr, width * 0.35, bottom - 20, width * 0.65, bottom - 20, width - inset - 8, bottom - 10);
    const double dash[] = {6, 5};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgba(cr, 1, 0.9, 0.8, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The dash belongs to the context and would otherwise carry over into later strokes.
    cairo_set_dash(cr, nullptr, 0, 0);

    TextStyle style;
    style.top = hex(0xFFFFFF);
    style.bottom = hex(0xFFF0B8);
    style.outline = hex(0x7A1A10);
    style.outlineWidth = 3.5;
    style.embolden = 1.8;
    drawText(cr, font, "おすすめアプリ", height * 0.42, width / 2, mid + height * 0.15, style);
    drawSparkle(cr, inset + 14, top + 2, 9, hex(0xFFE066));
    drawSparkle(cr, width - inset - 12, bottom - 6, 7, hex(0xFFE066));
}

}  // namespace art
