/*
 * Draws one of 24 round medals into a cairo context at whatever size the caller asks for.
 * drawAchievement scales a 48-unit square to that size, looks up the medal by number in a fixed
 * table and hands it to drawMedal, which paints ribbon, rim, face, motif and glint from back to
 * front. A motif is a callable that draws round (0, 0) and is built mostly from the small shape
 * helpers, which go through part for a soft fill and a darker outline. The cairo context is the
 * shared state: later shapes cover earlier ones, and colour, line width and current path carry
 * over from one call to the next.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "pictures.h"

namespace art {
namespace {

// Medals are laid out in a 48-unit square; each motif in a box of about 26 units round (0, 0).
constexpr double kBox = 48;
// The centre sits 2 units above the middle of the square to leave room for the ribbon. The rim, of
// radius 18.5 + 2, spans y from 1.5 to 42.5, and the ribbon tips reach 22 + 25.5 = 47.5, just
// inside 48.
constexpr double kCx = 24, kCy = 22, kDisc = 18.5;
const Rgb kInk = hex(0x4A2A14);

enum class Metal { Bronze, Silver, Gold };

// Gold leaves the switch and shares the final return, so the function returns a colour on every
// path, even for a value outside the enum.
Rgb metalColor(Metal m) {
    switch (m) {
        case Metal::Bronze:
            return hex(0xD08A4A);
        case Metal::Silver:
            return hex(0xC8D2DE);
        case Metal::Gold:
            break;
    }
    return hex(0xFFC83A);
}

// Small helpers for motifs: soft-filled shapes with a thin dark outline.
void fillPart(cairo_t* cr, Rgb c) {
    // Needs a current path, since the light is placed from its bounding box: 30% across and 25%
    // down, with the longer side as the reach. For the snail's shell, a circle of radius 8 round
    // (-2, -1), the box runs from (-10, -9) to (6, 7), giving the point (-5.2, -5) and a reach of
    // 16.
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    fillSoft(cr, c, x1 + (x2 - x1) * 0.3, y1 + (y2 - y1) * 0.25, std::max(x2 - x1, y2 - y1), 0);
}

// Strokes the current path and leaves it empty, as cairo_stroke does. The width is in the units of
// the current transform, so it grows with the medal but not with a helper's own scale argument.
void outlinePart(cairo_t* cr, Rgb c, double line = 1.3) {
    setColor(cr, outlineOf(c));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

// Runs path twice, once for the fill and once for the outline, so the callable must build the same
// shape each time and have no other effect. It is called before part returns, which is why lambdas
// that capture locals by reference are fine here. No new path is started between the two runs, so
// the second counts on the fill having used up the first.
void part(cairo_t* cr, const std::function<void()>& path, Rgb c, double line = 1.3) {
    cairo_new_path(cr);
    path();
    fillPart(cr, c);
    path();
    outlinePart(cr, c, line);
}

// The new sub-path keeps cairo_arc from drawing a line from an earlier current point to the start
// of the circle.
void circle(cairo_t* cr, double x, double y, double r, Rgb c, double line = 1.3) {
    part(
        cr, [&] { cairo_new_sub_path(cr), cairo_arc(cr, x, y, r, 0, 2 * M_PI); }, c, line);
}

// The point (x, y) is the middle of the line between the cap's two lower corners, not the middle
// of the mushroom. The cap rises 9 * s above it and the stem ends 6 * s below, so s = 1 gives a
// figure 16 wide and 15 high. The stem is drawn first so that the cap covers its top.
void miniMushroom(cairo_t* cr, double x, double y, double s, Rgb cap) {
    part(
        cr, [&] { roundedRect(cr, x - 3.2 * s, y - 2 * s, 6.4 * s, 8 * s, 2.5 * s); }, hex(0xFFF3DE), 1.1);
    part(
        cr,
        [&] {
            cairo_move_to(cr, x - 8 * s, y);
            cairo_curve_to(cr, x - 8 * s, y - 7 * s, x - 4 * s, y - 9 * s, x, y - 9 * s);
            cairo_curve_to(cr, x + 4 * s, y - 9 * s, x + 8 * s, y - 7 * s, x + 8 * s, y);
            cairo_curve_to(cr, x + 4 * s, y + 1.5 * s, x - 4 * s, y + 1.5 * s, x - 8 * s, y);
            cairo_close_path(cr);
        },
        cap, 1.1);
    for (double dx : {-3.5, 2.5}) {
        cairo_new_path(cr);
        // The right spot sits 1.5 * s higher than the left one: with s = 1 they centre on (x -
        // 3.5, y - 4.5) and (x + 2.5, y - 6).
        cairo_arc(cr, x + dx * s, y - 4.5 * s - (dx > 0 ? 1.5 * s : 0), 1.5 * s, 0, 2 * M_PI);
        setColor(cr, {1, 1, 1}, 0.95);
        cairo_fill(cr);
    }
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_arc(cr, x + side * 1.4 * s, y + 1.8 * s, 0.7 * s, 0, 2 * M_PI);
        setColor(cr, kInk);
        cairo_fill(cr);
    }
}

// The leaf is built along the positive x axis from its base at (x, y), then turned about that base
// by angle, in radians. As y grows downwards, negative angles point up. The save and restore keep
// the shift and turn from reaching the shapes drawn next.
void leaf(cairo_t* cr, double x, double y, double len, double angle, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    part(
        cr,
        [&] {
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, len * 0.3, -len * 0.45, len * 0.8, -len * 0.4, len, 0);
            cairo_curve_to(cr, len * 0.8, len * 0.4, len * 0.3, len * 0.45, 0, 0);
            cairo_close_path(cr);
        },
        c);
    cairo_restore(cr);
}

void drop(cairo_t* cr, double x, double y, double r) {
    part(
        cr, [&] { dropPath(cr, x, y, r); }, hex(0x5CC8FF));
    cairo_new_path(cr);
    cairo_arc(cr, x - r * 0.35, y - r * 0.2, r * 0.28, 0, 2 * M_PI);
    setColor(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
}

void cloud(cairo_t* cr, double x, double y, double s) {
    part(
        cr,
        [&] {
            cairo_new_sub_path(cr);
            // The three arcs form one outline, cairo adding a straight line wherever one ends away
            // from the start of the next. The first goes from the bottom of the left puff round
            // its left side to the top.
            cairo_arc(cr, x - 5 * s, y + 1 * s, 4.5 * s, M_PI * 0.5, M_PI * 1.5);
            cairo_arc(cr, x - 1 * s, y - 3.5 * s, 5 * s, M_PI * 1.05, M_PI * 1.85);
            // The end angle is below the start, so cairo_arc adds a full turn and sweeps from 1.3
            // pi to 2.5 pi, round the right side to the bottom. Closing the path then draws the
            // underside, from (x + 5 * s, y + 4 * s) back to (x - 5 * s, y + 5.5 * s).
            cairo_arc(cr, x + 5 * s, y - 0.5 * s, 4.5 * s, M_PI * 1.3, M_PI * 0.5);
            cairo_close_path(cr);
        },
        hex(0xF4F8FF));
}

void crystal(cairo_t* cr, double x, double y, double s, Rgb c) {
    // The facet lines further down repeat these corners by hand, so moving a corner here means
    // moving it there as well.
    auto outline = [&] {
        cairo_move_to(cr, x, y - 11 * s);
        cairo_line_to(cr, x + 7 * s, y - 4 * s);
        cairo_line_to(cr, x + 5 * s, y + 8 * s);
        cairo_line_to(cr, x - 5 * s, y + 8 * s);
        cairo_line_to(cr, x - 7 * s, y - 4 * s);
        cairo_close_path(cr);
    };
    part(cr, outline, c);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 7 * s, y - 4 * s);
    cairo_line_to(cr, x - 2.5 * s, y - 2 * s);
    cairo_line_to(cr, x + 2.5 * s, y - 2 * s);
    cairo_line_to(cr, x + 7 * s, y - 4 * s);
    cairo_move_to(cr, x - 2.5 * s, y - 2 * s);
    cairo_line_to(cr, x, y - 11 * s);
    cairo_line_to(cr, x + 2.5 * s, y - 2 * s);
    cairo_move_to(cr, x - 2.5 * s, y - 2 * s);
    cairo_line_to(cr, x - 5 * s, y + 8 * s);
    cairo_move_to(cr, x + 2.5 * s, y - 2 * s);
    cairo_line_to(cr, x + 5 * s, y + 8 * s);
    // The facets are gathered into one path and stroked once, so the half-transparent white does
    // not build up where lines meet.
    setColor(cr, {1, 1, 1}, 0.55);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
}

void lantern(cairo_t* cr, double x, double y, double s) {
    part(
        cr, [&] { roundedRect(cr, x - 4 * s, y - 12 * s, 8 * s, 3 * s, 1); }, hex(0x3A3A3A));
    part(
        cr, [&] { roundedRect(cr, x - 4 * s, y + 9 * s, 8 * s, 3 * s, 1); }, hex(0x3A3A3A));
    part(
        cr, [&] { ellipsePath(cr, x, y, 9 * s, 10 * s); }, hex(0xF0483C));
    cairo_new_path(cr);
    for (double dy : {-5.0, 0.0, 5.0}) {
        // Half the width of the body at height dy, from the ellipse equation with radii 9 and 10,
        // so each rib ends on the edge. At dy = 0 this is 9 * s, and at 5 or -5 it is 9 * s *
        // sqrt(0.75), about 7.8 * s. A dy beyond 10 either way would take the root of a negative
        // number.
        double half = 9 * s * std::sqrt(1 - (dy * dy) / 100.0);
        cairo_move_to(cr, x - half, y + dy * s);
        cairo_line_to(cr, x + half, y + dy * s);
    }
    setColor(cr, hex(0x9E1E1E), 0.7);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_new_path(cr);
    ellipsePath(cr, x - 3 * s, y - 3 * s, 2.5 * s, 4 * s);
    setColor(cr, {1, 1, 0.8}, 0.55);
    cairo_fill(cr);
}

void firework(cairo_t* cr, double x, double y, double r, Rgb c) {
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, x + std::cos(a) * r * 0.35, y + std::sin(a) * r * 0.35);
        cairo_line_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
    }
    setColor(cr, outlineOf(c));
    cairo_set_line_width(cr, 3.2);
    // Keeps the rays in the path so they can be stroked again. The dark pass is 3.2 wide and the
    // coloured one 1.8, which leaves a border of 0.7 on each side.
    cairo_stroke_preserve(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    for (int i = 0; i < 12; i += 2) {
        // Steps of two with a shift of 15 degrees put six sparks midway between neighbouring rays,
        // at 15, 75, 135 degrees and so on. Each fill empties the path, so the next arc starts
        // without a joining line.
        double a = i * M_PI / 6 + M_PI / 12;
        cairo_arc(cr, x + std::cos(a) * r * 0.8, y + std::sin(a) * r * 0.8, 1.1, 0, 2 * M_PI);
        setColor(cr, {1, 1, 0.85});
        cairo_fill(cr);
    }
}

void coin(cairo_t* cr, double x, double y, double r) {
    circle(cr, x, y, r, hex(0xFFC83A));
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r * 0.62, 0, 2 * M_PI);
    setColor(cr, hex(0xC98A1A), 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

using Motif = std::function<void(cairo_t*)>;

// The disc colour is kept as 0xRRGGBB and converted when the medal is drawn. The motif must be
// set, because calling an empty std::function throws.
struct Medal {
    Metal metal;
    uint32_t disc;
    Motif motif;
};

// One medal per achievement, in the order of the achievement list: play time, the snail,
// merges, orders, water drops, the sprayer, growing, fevers, the mushroom buddy, combos,
// coming back, a full desk, friends, and the first video.
const Medal& medal(int n) {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. An entry's position is its achievement number minus one, so inserting or
    // reordering entries changes which picture a number gets.
    static const Medal medals[24] = {
        // 1 An hour of play: a fresh sprout.
        {Metal::Bronze, 0x9EE07A,
         [](cairo_t* cr) {
             part(
                 cr, [&] { ellipsePath(cr, 0, 9, 10, 3.5); }, hex(0x9A6A3E));
             cairo_new_path(cr);
             cairo_move_to(cr, 0, 8);
             cairo_curve_to(cr, 0, 3, 0, -1, 0, -3);
             setColor(cr, hex(0x2F7A28));
             cairo_set_line_width(cr, 2);
             cairo_stroke(cr);
             // Both leaves start at the top of the stem, (0, -3). Angle -2.6 puts the tip up and
             // to the left, near (-9.4, -8.7), and -0.5 puts it up and to the right, near (9.7,
             // -8.3).
             leaf(cr, 0, -3, 11, -2.6, hex(0x7ED957));
             leaf(cr, 0, -3, 11, -0.5, hex(0x7ED957));
         }},
        // 2 Ten hours: a great tree.
        {Metal::Gold, 0x8ED7FF,
         [](cairo_t* cr) {
             part(
                 cr, [&] { roundedRect(cr, -2.5, 0, 5, 11, 1.5); }, hex(0x9A6A3E));
             part(
                 cr,
                 [&] {
                     // Each circle starts its own sub-path, otherwise cairo would link them with
                     // straight lines. They fill as one crown, while the outline follows each full
                     // circle and so shows inside the crown too. Drawn after the trunk, the crown
                     // hides its top.
                     cairo_new_sub_path(cr);
                     cairo_arc(cr, -6, 0, 6, 0, 2 * M_PI);
                     cairo_new_sub_path(cr);
                     cairo_arc(cr, 6, 0, 6, 0, 2 * M_PI);
                     cairo_new_sub_path(cr);
                     cairo_arc(cr, 0, -6, 7.5, 0, 2 * M_PI);
                 },
                 hex(0x4CC66A));
         }},
        // 3 Feeding the snail.
        {Metal::Bronze, 0xFFE08A,
         [](cairo_t* cr) {
             part(
                 cr,
                 [&] {
                     cairo_move_to(cr, -12, 8);
                     cairo_curve_to(cr, -12, 4, 4, 4, 10, 6);
                     cairo_curve_to(cr, 12, 2, 11, -4, 8, -5);
                     cairo_curve_to(cr, 13, -6, 13, 9, 8, 9);
                     cairo_close_path(cr);
                 },
                 hex(0xB8E0A0));
             circle(cr, -2, -1, 8, hex(0xF08A3C));
             cairo_new_path(cr);
             for (double t = 0; t < 4 * M_PI; t += 0.2) {
                 // Two turns that wind inwards from radius 6.5. Dividing by 4.2 pi rather than 4
                 // pi keeps the radius above zero: at the last step, t = 12.4, it is still about
                 // 0.4.
                 double r = 6.5 * (1 - t / (4.2 * M_PI));
                 double x = -2 + std::cos(t) * r, y = -1 + std::sin(t) * r;
                 // The exact comparison holds on the first pass alone, because t starts at exactly
                 // 0 and then grows. That pass places the pen and the others draw lines.
                 if (t == 0)
                     cairo_move_to(cr, x, y);
                 else
                     cairo_line_to(cr, x, y);
             }
             setColor(cr, hex(0x8A3A10));
             cairo_set_line_width(cr, 1.2);
             cairo_stroke(cr);
             cairo_new_path(cr);
             cairo_arc(cr, 10, -4, 1, 0, 2 * M_PI);
             setColor(cr, kInk);
             cairo_fill(cr);
         }},
        // 4 Taking a mushroom back from the snail: a mushroom held in a heart.
        {Metal::Bronze, 0xFFC2DA,
         [](cairo_t* cr) {
             part(
                 cr, [&] { heartPath(cr, 0, 0, 26); }, hex(0xFF6F9A));
             miniMushroom(cr, 0, 0, 0.9, hex(0xFF9F1C));
         }},
        // 5 A thousand merges: searching for new kinds.
        {Metal::Bronze, 0xB8F0D8,
         [](cairo_t* cr) {
             miniMushroom(cr, -3, 0, 1.0, hex(0xA45CF0));
             cairo_new_path(cr);
             cairo_move_to(cr, 6, 6);
             cairo_line_to(cr, 12, 12);
             setColor(cr, hex(0x6A4020));
             cairo_set_line_width(cr, 4.5);
             cairo_stroke(cr);
             cairo_new_path(cr);
             // The lens comes after the mushroom so its faint tint lies over it, and after the
             // handle so the ring overlaps the handle's inner end. That end, at (6, 6), is just
             // inside the ring, which crosses the diagonal near (7, 7).
             cairo_arc(cr, 1, 1, 8.5, 0, 2 * M_PI);
             setColor(cr, hex(0xDFF6FF), 0.35);
             cairo_fill_preserve(cr);
             setColor(cr, hex(0x6A4020));
             cairo_set_line_width(cr, 2.6);
             cairo_stroke(cr);
         }},
        // 6 Ten thousand merges: the inventor's bright idea.
        {Metal::Gold, 0x7A5CFA,
         [](cairo_t* cr) {
             cairo_new_path(cr);
             for (int i = 0; i < 7; ++i) {
                 // Seven rays fan over the upper half, 30 degrees apart: i = 0 points left, i = 3
                 // straight up and i = 6 right. The 6.0 matters, as integer division would give 0
                 // for the first six.
                 double a = M_PI * (1.0 + i / 6.0);
                 cairo_move_to(cr, std::cos(a) * 10, -3 + std::sin(a) * 10);
                 cairo_line_to(cr, std::cos(a) * 13, -3 + std::sin(a) * 13);
             }
             setColor(cr, hex(0xFFF3A0));
             cairo_set_line_width(cr, 2);
             cairo_stroke(cr);
             part(
                 cr, [&] { roundedRect(cr, -3.5, 4, 7, 6, 1.5); }, hex(0xB8C2CC));
             part(
                 cr,
                 [&] {
                     cairo_move_to(cr, -4, 5);
                     cairo_curve_to(cr, -4, 1, -8, -1, -8, -4);
                     // The end angle 0 is raised to 2 pi by cairo_arc, so the glass goes over the
                     // top from (-8, -4) through (0, -12) to (8, -4). The curves on either side
                     // meet it at exactly those two points.
                     cairo_arc(cr, 0, -4, 8, M_PI, 0);
                     cairo_curve_to(cr, 8, -1, 4, 1, 4, 5);
                     cairo_close_path(cr);
                 },
                 hex(0xFFE35A));
         }},
        // 7 Ten orders: the mushroom shop.
        {Metal::Bronze, 0xC8C0FF,
         [](cairo_t* cr) {
             part(
                 cr, [&] { roundedRect(cr, -10, -2, 20, 12, 1.5); }, hex(0xC9844E));
             part(
                 cr, [&] { roundedRect(cr, -4, 2, 8, 8, 1); }, hex(0x8E5B3E));
             for (int i = 0; i < 4; ++i) {
                 double x0 = -12 + i * 6;
                 part(
                     cr,
                     [&] {
                         cairo_move_to(cr, x0, -10);
                         cairo_line_to(cr, x0 + 6, -10);
                         cairo_line_to(cr, x0 + 6, -3);
                         // The line before ends where this arc begins, at (x0 + 6, -3). The arc
                         // dips to y = 0 and comes back up at x0, giving the awning its scalloped
                         // edge. The four stripes, each 6 wide, cover x from -12 to 12.
                         cairo_arc(cr, x0 + 3, -3, 3, 0, M_PI);
                         cairo_close_path(cr);
                     },
                     hex(i % 2 ? 0xFFFFFF : 0xF0483C), 1.0);
             }
         }},
        // 8 A hundred orders: the forest merchant's coins.
        {Metal::Gold, 0x4CC66A,
         [](cairo_t* cr) {
             part(
                 cr,
                 [&] {
                     cairo_move_to(cr, -4, -8);
                     cairo_curve_to(cr, -14, -2, -13, 11, 0, 11);
                     cairo_curve_to(cr, 13, 11, 14, -2, 4, -8);
                     cairo_close_path(cr);
                 },
                 hex(0xD9A867));
             part(
                 cr, [&] { roundedRect(cr, -5, -11, 10, 4, 2); }, hex(0xB8844A));
             coin(cr, 6, 5, 5);
             coin(cr, -1, 3, 5);
         }},
        // 9 A thousand drops: every drop counts.
        {Metal::Bronze, 0xCFF0FF, [](cairo_t* cr) { drop(cr, 0, 4, 8); }},
        // 10 Ten thousand drops: the blessing of rain.
        {Metal::Gold, 0x4A7BFF,
         [](cairo_t* cr) {
             drop(cr, -6, 10, 2.6);
             drop(cr, 0, 12, 2.6);
             drop(cr, 6, 10, 2.6);
             cloud(cr, 0, -2, 1.4);
         }},
        // 11 A thousand sprays: the mist sprayer.
        {Metal::Bronze, 0xE8D0FF,
         [](cairo_t* cr) {
             part(
                 cr, [&] { roundedRect(cr, -7, -2, 12, 14, 3); }, hex(0x5CC8FF));
             part(
                 cr, [&] { roundedRect(cr, -4, -9, 6, 7, 1.5); }, hex(0xF0F0F0));
             part(
                 cr, [&] { roundedRect(cr, 2, -9, 5, 3, 1); }, hex(0xF0F0F0));
             for (int i = 0; i < 3; ++i) {
                 cairo_new_path(cr);
                 cairo_arc(cr, 10 + i * 1.5, -11 + i * 3, 1.2, 0, 2 * M_PI);
                 setColor(cr, {1, 1, 1});
                 cairo_fill(cr);
             }
         }},
        // 12 Five thousand sprays: keeper of the damp, with a gauge.
        {Metal::Gold, 0x2E9C8F,
         [](cairo_t* cr) {
             circle(cr, 0, 0, 11, hex(0xFFFFFF));
             cairo_new_path(cr);
             // The scale and the needle share the centre (0, 2). The needle is about 7.8 long, so
             // its tip lands on the band, which covers radii 6 to 9.
             cairo_arc(cr, 0, 2, 7.5, M_PI * 1.1, M_PI * 1.9);
             setColor(cr, hex(0x5CC8FF));
             cairo_set_line_width(cr, 3);
             cairo_stroke(cr);
             cairo_new_path(cr);
             cairo_move_to(cr, 0, 2);
             cairo_line_to(cr, 5, -4);
             setColor(cr, hex(0xE8483A));
             cairo_set_line_width(cr, 1.8);
             cairo_stroke(cr);
             drop(cr, 0, 7, 2.4);
         }},
        // 13 Five thousand grown: the mushroom desk.
        {Metal::Bronze, 0xFFE6C2,
         [](cairo_t* cr) {
             part(
                 cr, [&] { roundedRect(cr, -12, 6, 24, 4, 1.5); }, hex(0xC9844E));
             part(
                 cr, [&] { roundedRect(cr, -10, 9, 3, 4, 1); }, hex(0x8E5B3E));
             part(
                 cr, [&] { roundedRect(cr, 7, 9, 3, 4, 1); }, hex(0x8E5B3E));
             miniMushroom(cr, -5, 0, 0.7, hex(0xE8483A));
             miniMushroom(cr, 5, -1, 0.8, hex(0x4A7BFF));
         }},
        // 14 Twenty thousand grown: the mushroom paradise.
        {Metal::Gold, 0xA7E8FF,
         [](cairo_t* cr) {
             const uint32_t bands[] = {0xFF6B6B, 0xFFE66B, 0x7EE081, 0x6EC6FF};
             for (int i = 0; i < 4; ++i) {
                 cairo_new_path(cr);
                 // The radii 13, 11, 9 and 7 step by exactly the line width of 2, so the bands
                 // touch without gaps or overlap. Change one and the other must follow.
                 cairo_arc(cr, 0, 6, 13 - i * 2, M_PI, 2 * M_PI);
                 setColor(cr, hex(bands[i]));
                 cairo_set_line_width(cr, 2);
                 cairo_stroke(cr);
             }
             miniMushroom(cr, -7, 5, 0.6, hex(0xFF5FA2));
             miniMushroom(cr, 7, 5, 0.6, hex(0xFFC93C));
             miniMushroom(cr, 0, 3, 0.8, hex(0xE8483A));
         }},
        // 15 Ten fevers: the harvest festival's lantern.
        {Metal::Bronze, 0x5A3A8A, [](cairo_t* cr) { lantern(cr, 0, 0, 1.0); }},
        // 16 A hundred fevers: a festival all year, fireworks.
        {Metal::Gold, 0x3A3D6A,
         [](cairo_t* cr) {
             firework(cr, -3, -3, 9, hex(0xFF7FBF));
             firework(cr, 7, 5, 5.5, hex(0xFFE35A));
         }},
        // 17 A hundred taps on the buddy: love for the mushroom.
        {Metal::Silver, 0xFFD6E8,
         [](cairo_t* cr) {
             part(
                 cr, [&] { heartPath(cr, 0, 0, 25); }, hex(0xFF4F86));
             cairo_new_path(cr);
             ellipsePath(cr, -5, -5, 3, 2);
             setColor(cr, {1, 1, 1}, 0.8);
             cairo_fill(cr);
             drawSparkle(cr, 9, -9, 3.5, hex(0xFFE066));
         }},
        // 18 Two thousand combos: the crystal of effort.
        {Metal::Silver, 0x9ADCF0, [](cairo_t* cr) { crystal(cr, 0, 1, 1.05, hex(0x4A7BFF)); }},
        // 19 A chain of fifteen: the crystal of miracles.
        {Metal::Gold, 0xFF9CC2,
         [](cairo_t* cr) {
             crystal(cr, 0, 1, 1.05, hex(0xD88CFF));
             drawSparkle(cr, -9, -7, 3.5, hex(0xFFE066));
             drawSparkle(cr, 9, 6, 3, hex(0x9FF0FF));
         }},
        // 20 Back after two days: welcome home.
        {Metal::Silver, 0xFFC98A,
         [](cairo_t* cr) {
             part(
                 cr, [&] { roundedRect(cr, -9, -2, 18, 13, 1.5); }, hex(0xFFF1D6));
             part(
                 cr,
                 [&] {
                     cairo_move_to(cr, -12, -1);
                     cairo_line_to(cr, 0, -11);
                     cairo_line_to(cr, 12, -1);
                     cairo_close_path(cr);
                 },
                 hex(0xE8483A));
             part(
                 cr, [&] { roundedRect(cr, -3, 3, 6, 8, 2.5); }, hex(0xA8703E));
             part(
                 cr, [&] { roundedRect(cr, 4, 1, 4, 4, 0.8); }, hex(0xFFE35A), 1.0);
         }},
        // 21 A full desk: all twenty-five cells.
        {Metal::Gold, 0x8E5B3E,
         [](cairo_t* cr) {
             for (int r = 0; r < 5; ++r)
                 for (int c = 0; c < 5; ++c) {
                     cairo_new_path(cr);
                     // Centres run from -9 to 9 in steps of 4.5, leaving 0.7 between dots of
                     // radius 1.9. A corner dot reaches about 14.6 from the middle, still inside
                     // the face's radius of 16.3.
                     cairo_arc(cr, -9 + c * 4.5, -9 + r * 4.5, 1.9, 0, 2 * M_PI);
                     static const uint32_t colors[] = {0xFF7F50, 0xFFC93C, 0x4CC66A, 0x35B8E0, 0xFF5FA2};
                     // Adding row and column shifts the colours by one on each row, so they run in
                     // diagonals and dots side by side or one above the other never match.
                     setColor(cr, hex(colors[(r + c) % 5]));
                     cairo_fill(cr);
                 }
         }},
        // 22 Every customer a friend: frog and squirrel side by side.
        {Metal::Gold, 0xB8F0B0,
         [](cairo_t* cr) {
             circle(cr, -6, 2, 7, hex(0x6CC24A));
             circle(cr, -9, -4, 2.6, hex(0xFFFFFF), 1.0);
             circle(cr, -3, -4, 2.6, hex(0xFFFFFF), 1.0);
             circle(cr, 6, 2, 7, hex(0xD4843A));
             part(
                 cr,
                 [&] {
                     cairo_move_to(cr, 1, -3);
                     cairo_line_to(cr, 2, -10);
                     cairo_line_to(cr, 5, -4);
                     cairo_close_path(cr);
                     // The second ear belongs to the same path, and closing each triangle
                     // separately keeps them apart.
                     cairo_move_to(cr, 7, -4);
                     cairo_line_to(cr, 10, -10);
                     cairo_line_to(cr, 11, -3);
                     cairo_close_path(cr);
                 },
                 hex(0xD4843A), 1.0);
             for (double x : {-9.0, -3.0, 4.0, 8.0}) {
                 cairo_new_path(cr);
                 // One loop serves both animals, told apart by the sign of x. Negative values are
                 // the frog's pupils, moved 0.5 right on the eyeballs at y = -4; positive ones are
                 // the squirrel's eyes, at y = 1.
                 cairo_arc(cr, x + (x < 0 ? 0.5 : 0), x < 0 ? -4 : 1, 1.1, 0, 2 * M_PI);
                 setColor(cr, kInk);
                 cairo_fill(cr);
             }
             cairo_new_path(cr);
             cairo_arc(cr, -6, 4, 2.5, 0.2 * M_PI, 0.8 * M_PI);
             // Without a new sub-path a line would run from the frog's mouth to the squirrel's.
             // Angles from 0.2 to 0.8 pi pass through the bottom of the circle, which makes both
             // curves smiles.
             cairo_new_sub_path(cr);
             cairo_arc(cr, 6, 4.5, 1.6, 0.2 * M_PI, 0.8 * M_PI);
             setColor(cr, kInk);
             cairo_set_line_width(cr, 1);
             cairo_stroke(cr);
         }},
        // 23 Every buddy a friend: two mushrooms together.
        {Metal::Gold, 0xFFE6F0,
         [](cairo_t* cr) {
             miniMushroom(cr, -6, 3, 0.8, hex(0xFF8A4C));
             miniMushroom(cr, 6, 3, 0.8, hex(0x35B8E0));
             part(
                 cr, [&] { heartPath(cr, 0, -9, 8); }, hex(0xFF4F86), 1.0);
         }},
        // 24 The first video: a play button.
        {Metal::Silver, 0x35B8E0,
         [](cairo_t* cr) {
             part(
                 cr, [&] { roundedRect(cr, -11, -8, 22, 16, 4); }, hex(0xFFFFFF));
             part(
                 cr,
                 [&] {
                     cairo_move_to(cr, -3, -4.5);
                     cairo_line_to(cr, 5, 0);
                     cairo_line_to(cr, -3, 4.5);
                     cairo_close_path(cr);
                 },
                 hex(0xFF5A5A), 1.0);
             drawSparkle(cr, 10, -9, 3.2, hex(0xFFE066));
         }},
    };
    // Numbers out of range take the nearest end: 0 or less gives the first medal, 25 or more the
    // last. The 24 here has to match the table's size.
    return medals[std::clamp(n, 1, 24) - 1];
}

void drawMedal(cairo_t* cr, const Medal& m) {
    const Rgb metal = metalColor(m.metal);
    // Ribbon tails behind the disc.
    for (int side : {-1, 1}) {
        // The side factor mirrors one tail into the other, the left one red and the right one
        // blue. The upper corners lie within the rim's radius of 20.5, so the disc painted next
        // hides them, and the raised point at kCy + 22 cuts the notch in the end.
        cairo_new_path(cr);
        cairo_move_to(cr, kCx + side * 3, kCy + 8);
        cairo_line_to(cr, kCx + side * 13, kCy + 10);
        cairo_line_to(cr, kCx + side * 15, kCy + 25);
        cairo_line_to(cr, kCx + side * 11, kCy + 22);
        cairo_line_to(cr, kCx + side * 8, kCy + 25.5);
        cairo_close_path(cr);
        Rgb ribbon = side < 0 ? hex(0xE8483A) : hex(0x4A7BFF);
        fillGlossy(cr, ribbon, kCy + 8, kCy + 25, 1.3);
    }
    // Rim, then the coloured face.
    cairo_new_path(cr);
    cairo_arc(cr, kCx, kCy, kDisc + 2, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_linear(kCx - kDisc, kCy - kDisc, kCx + kDisc, kCy + kDisc);
    addStop(g, 0, lighten(metal, 0.65));
    // The two middle stops lie close together, so the metal darkens quickly across the diagonal
    // and reads as a polished band.
    addStop(g, 0.45, metal);
    addStop(g, 0.55, darken(metal, 0.12));
    addStop(g, 1, lighten(metal, 0.25));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // cairo_set_source holds its own reference, so this drops just the one made here. Without it
    // each medal drawn would leak a pattern; the face's gradient below follows the same rule.
    cairo_pattern_destroy(g);
    setColor(cr, outlineOf(metal));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The face has radius 16.3 against the rim's 20.5, leaving a metal ring 4.2 wide.
    cairo_arc(cr, kCx, kCy, kDisc - 2.2, 0, 2 * M_PI);
    Rgb disc = hex(m.disc);
    // The highlight is centred up and to the left of the face. The outer circle is wider than the
    // face, so the darkest stop is not quite reached at its edge.
    cairo_pattern_t* d = cairo_pattern_create_radial(kCx - 5, kCy - 6, 1, kCx, kCy, kDisc);
    addStop(d, 0, lighten(disc, 0.45));
    addStop(d, 0.7, disc);
    addStop(d, 1, darken(disc, 0.15));
    cairo_set_source(cr, d);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(d);
    setColor(cr, darken(metal, 0.35), 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    cairo_save(cr);
    cairo_translate(cr, kCx, kCy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The motif sees (0, 0) as the middle of the face, with round joins and caps. It may change
    // colour, width or transform freely, since the restore below undoes them, but a leftover path
    // would survive, which is why the glint starts a new one.
    m.motif(cr);
    cairo_restore(cr);

    // A glint on the rim.
    cairo_new_path(cr);
    // Radius 18.5 is close to the middle of the metal ring, and the angles, 198 to 261 degrees,
    // place the glint at the upper left.
    cairo_arc(cr, kCx, kCy, kDisc, M_PI * 1.1, M_PI * 1.45);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

}  // namespace

// Fills the square from (0, 0) to (size, size) in the caller's coordinates, so the caller
// translates first to place it. Numbers start at 1. The caller's drawing state comes back
// unchanged, but any path it had begun is lost, because cairo_save does not cover the path.
void drawAchievement(cairo_t* cr, int n, double size) {
    cairo_save(cr);
    // Line widths scale too: at size 96 the factor is 2, so the rim's 1.5 outline becomes 3. A
    // size of 0 puts the context into an error state, since cairo rejects a transform it cannot
    // invert.
    cairo_scale(cr, size / kBox, size / kBox);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    drawMedal(cr, medal(n));
    cairo_restore(cr);
}

}  // namespace art
