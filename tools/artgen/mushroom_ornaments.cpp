// What a mushroom wears and carries: crowns, horns, nightcaps, wings, a sword, a planet's ring.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>

#include "mushroom_parts.h"

namespace art::mushroom {
namespace {

// Used by the crown, the jingle bell, the balance and the sword's guard, so these match in every
// look whatever its head or accessory colour is.
const Rgb kGold = hex(0xFFC83A);
const Rgb kWhite{1, 1, 1};

// Top and bottom are y values in the coordinates current at the call, so inside a translated shape
// they are local, such as -14 and 0 for the key's shaft. Callers start their next shape without
// clearing the path, so they count on none being left over from this call.
void glossy(cairo_t* cr, Rgb c, double top, double bottom, double line = 2.0) {
    fillGlossy(cr, c, top, bottom, line);
}

// Works out where the shading sits from the bounds of the current path, so the path must be
// complete before the call. The point handed to fillSoft lies 30% in from the left and top edges,
// and the size is the longer side: a circle of radius 5.5 around the origin gives (-2.2, -2.2) and
// 11. The bounds are in current coordinates, so a mirrored or rotated space turns the shading with
// it.
void soft(cairo_t* cr, Rgb c, double line = 2.0) {
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    fillSoft(cr, c, x1 + (x2 - x1) * 0.3, y1 + (y2 - y1) * 0.3, std::max(x2 - x1, y2 - y1), line);
}

// Draws one wing that grows to the right of its root at (x, y); a side of -1 mirrors it through
// the scale, so both wings share one set of numbers. Side must be -1 or 1, because a zero scale
// would put the cairo context into an error state and stop all later drawing.
void wing(cairo_t* cr, double x, double y, int side, Accessory kind, Rgb color) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, side, 1);
    cairo_new_path(cr);
    switch (kind) {
        case Accessory::DragonWings:
            // A bat-like wing with three scalloped fingers.
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 14, -22, 34, -34, 52, -30);
            cairo_curve_to(cr, 48, -18, 50, -8, 54, 2);
            cairo_curve_to(cr, 46, -2, 40, 0, 38, 8);
            cairo_curve_to(cr, 32, 2, 24, 4, 22, 12);
            cairo_curve_to(cr, 16, 6, 8, 6, 0, 10);
            cairo_close_path(cr);
            soft(cr, color, 2.6);
            // The two finger bones go over the filled membrane, as a single translucent stroke in
            // the outline colour.
            cairo_move_to(cr, 2, 2);
            cairo_line_to(cr, 52, -28);
            cairo_move_to(cr, 6, 4);
            cairo_line_to(cr, 38, 6);
            setColor(cr, outlineOf(color), 0.8);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            break;
        // Feather, flame and gold wings share this shape and differ only in colour. Each row holds
        // the x and y of its tip and the width of a feather.
        default: {
            // Feathered wings: three rows of rounded feathers.
            const double rows[][3] = {{48, -26, 16}, {40, -12, 14}, {30, 0, 12}};
            // The rows run from the longest and highest to the shortest and lowest, so each later
            // row overlaps the lower edge of the one before, as feathers do. Reversing the order
            // would bury the short rows.
            for (const auto& r : rows) {
                cairo_new_path(cr);
                cairo_move_to(cr, 0, 4);
                cairo_curve_to(cr, r[0] * 0.3, r[1] - 10, r[0] * 0.8, r[1] - 8, r[0], r[1]);
                // Three scallops walk back from the tip towards the root, each starting 0.9 of a
                // feather width further in and 3 lower. In the first row they end at x = 35.2,
                // 20.8 and 6.4, which leaves a short way for the closing curve to the root.
                for (int k = 0; k < 3; ++k) {
                    double fx = r[0] - k * r[2] * 0.9, fy = r[1] + 6 + k * 3;
                    cairo_curve_to(cr, fx + 2, fy + 4, fx - r[2] * 0.5, fy + 6, fx - r[2] * 0.8, fy + 2);
                }
                cairo_curve_to(cr, 10, 10, 4, 10, 0, 8);
                cairo_close_path(cr);
                // The tip's x tells the rows apart, being 48, 40 and 30. Flame wings therefore get
                // mix weights of 0.6, 0.33 and 0, and the other kinds get lighten amounts of 0,
                // 0.13 and 0.3. A row longer than 48 would make the lighten amount negative.
                Rgb c = kind == Accessory::FlameWings ? mix(color, hex(0xFFE14A), (r[0] - 30) / 30.0)
                                                      : lighten(color, (48 - r[0]) / 60.0);
                soft(cr, c, 2.2);
            }
            break;
        }
    }
    cairo_restore(cr);
}

// Strokes one half of a tilted ellipse. With y growing downwards, the angles from 0 to pi trace
// the lower half, which is the near side of the ring. The tilt of -0.18 radians, about 10 degrees,
// lifts the right end.
void ringHalf(cairo_t* cr, double cx, double cy, double rx, double ry, bool front, Rgb color) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.18);
    cairo_scale(cr, rx, ry);
    if (front)
        cairo_arc(cr, 0, 0, 1, 0, M_PI);
    else
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    // The transform is undone before stroking because cairo applies it to the pen as well: under
    // the rx by ry scale the line would be hugely thick and uneven. The path itself is not part of
    // the saved state, so it survives the restore.
    cairo_restore(cr);
    // One path is stroked three times, each time narrower: 9 for the outline, 6 for the body,
    // which leaves 1.5 of outline on each side, and 1.6 for the shine along the middle.
    setColor(cr, outlineOf(color));
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    setColor(cr, color);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    setColor(cr, lighten(color, 0.5));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

// The leaf is centred on (x, y) and points along its rotated x axis. Its midrib stops at 0.4 of
// the length while the blade reaches 0.5, so a leaf of length 14 has its tip at 7 and the rib's
// end at 5.6.
void smallLeaf(cairo_t* cr, double x, double y, double len, double rot, Rgb color) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    cairo_new_path(cr);
    cairo_move_to(cr, -len / 2, 0);
    cairo_curve_to(cr, -len * 0.2, -len * 0.42, len * 0.3, -len * 0.36, len / 2, 0);
    cairo_curve_to(cr, len * 0.3, len * 0.36, -len * 0.2, len * 0.42, -len / 2, 0);
    cairo_close_path(cr);
    soft(cr, color, 1.6);
    cairo_move_to(cr, -len / 2, 0);
    cairo_line_to(cr, len * 0.4, 0);
    setColor(cr, outlineOf(color), 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The foot of the shaft sits at (x, y) and the key rises from there, with its two loops centred 18
// above the foot. The angle turns it about the foot: 0 leaves it upright and a quarter turn makes
// it point right.
void windUpKey(cairo_t* cr, double x, double y, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    roundedRect(cr, -2.5, -14, 5, 14, 1.5);
    glossy(cr, hex(0xC8D2DE), -14, 0, 1.8);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        ellipsePath(cr, side * 8, -18, 8, 5.5);
        ellipsePath(cr, side * 8, -18, 3.5, 2.2);
        // The small ellipse inside the large one becomes a hole only under the even-odd rule,
        // since both run the same way round and the winding rule would fill it. The rule is put
        // back after each loop so that the next shape is filled normally.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        glossy(cr, hex(0xFFD24A), -24, -12, 1.8);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    cairo_restore(cr);
}

}  // namespace

// A kite with its widest points a fifth of r above the centre: for r = 3.6 they lie 3.24 to each
// side and 0.72 up. It clears the path first and ends with a fill, so it can be called between
// other shapes, but an unfinished path of the caller's would be lost.
void paintGem(cairo_t* cr, double x, double y, double r, Rgb color) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - r);
    cairo_line_to(cr, x + r * 0.9, y - r * 0.2);
    cairo_line_to(cr, x, y + r);
    cairo_line_to(cr, x - r * 0.9, y - r * 0.2);
    cairo_close_path(cr);
    // The gradient runs from the upper left to the lower right, so the light falls from the same
    // side as the round glint drawn last. The pattern is created here, so it has to be destroyed
    // here once the fill is done.
    cairo_pattern_t* g = cairo_pattern_create_linear(x - r, y - r, x + r, y + r);
    addStop(g, 0, lighten(color, 0.7));
    addStop(g, 0.5, color);
    addStop(g, 1, darken(color, 0.3));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, outlineOf(color));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    cairo_move_to(cr, x - r * 0.9, y - r * 0.2);
    cairo_line_to(cr, x + r * 0.9, y - r * 0.2);
    cairo_move_to(cr, x, y - r);
    cairo_line_to(cr, x, y + r);
    setColor(cr, kWhite, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_arc(cr, x - r * 0.3, y - r * 0.4, r * 0.22, 0, 2 * M_PI);
    setColor(cr, kWhite, 0.95);
    cairo_fill(cr);
}

// The point (x, y) is where the headwear sits. Most shapes reach a few pixels below it so that
// they look seated and not hovering. Only the leaf and the nightcap use the head colour; the crown
// and tiara take their stones from the gem colour, and the rest have fixed colours. The switch has
// no default, so a compiler can warn when a new headwear lacks a case.
void paintHeadwear(cairo_t* cr, const MushroomLook& m, double x, double y) {
    const Rgb hc = m.headColor;
    cairo_new_path(cr);
    switch (m.headwear) {
        case Headwear::None:
            break;
        case Headwear::Crown: {
            // The middle point is the highest and the outer two are 4 lower and lean 2 outwards.
            // The valleys lie at base - 9, which is y - 4, so the band below them has room for the
            // gem at base - 5.
            const double w = 17, base = y + 5, top = y - 16;
            cairo_move_to(cr, x - w, base);
            cairo_line_to(cr, x - w - 2, top + 4);
            cairo_line_to(cr, x - w * 0.5, base - 9);
            cairo_line_to(cr, x, top);
            cairo_line_to(cr, x + w * 0.5, base - 9);
            cairo_line_to(cr, x + w + 2, top + 4);
            cairo_line_to(cr, x + w, base);
            cairo_close_path(cr);
            glossy(cr, kGold, top, base, 2.4);
            // One ball for each point of the crown. The comparison with 0 is exact because the
            // middle entry is the literal 0.0, and it picks the taller height.
            for (double bx : {-w - 2, 0.0, w + 2}) {
                double by = bx == 0 ? top : top + 4;
                cairo_arc(cr, x + bx, by - 1.5, 2.8, 0, 2 * M_PI);
                glossy(cr, hex(0xFFE27A), by - 4.5, by + 1.5, 1.6);
            }
            paintGem(cr, x, base - 5, 3.6, m.gemColor);
            break;
        }
        case Headwear::Tiara:
            cairo_move_to(cr, x - 18, y + 4);
            cairo_curve_to(cr, x - 12, y - 3, x - 6, y - 5, x, y - 13);
            cairo_curve_to(cr, x + 6, y - 5, x + 12, y - 3, x + 18, y + 4);
            // The lower edge bows upwards in the middle, to y + 1 against y + 4 at the ends, so
            // the tiara follows a rounded cap.
            cairo_curve_to(cr, x + 8, y, x - 8, y, x - 18, y + 4);
            cairo_close_path(cr);
            glossy(cr, hex(0xE8EEF8), y - 13, y + 4);
            paintGem(cr, x, y - 4, 4.2, m.gemColor);
            for (double dx : {-10.0, 10.0}) paintGem(cr, x + dx, y + 0.5, 2.4, m.gemColor);
            break;
        // The ring is only stroked and never filled, so what lies behind shows through it. The
        // widest stroke is a half-transparent glow, and the next two leave a dark gold edge of
        // 1.25 on each side of the bright band.
        case Headwear::Halo: {
            const double hy = y - 12;
            cairo_new_path(cr);
            ellipsePath(cr, x, hy, 22, 6.5);
            setColor(cr, hex(0xFFF2A8), 0.5);
            cairo_set_line_width(cr, 9);
            cairo_stroke_preserve(cr);
            setColor(cr, hex(0xE0A21C));
            cairo_set_line_width(cr, 5.5);
            cairo_stroke_preserve(cr);
            setColor(cr, hex(0xFFE46A));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            break;
        }
        case Headwear::Leaf: {
            cairo_move_to(cr, x, y + 2);
            cairo_curve_to(cr, x, y - 4, x + 1, y - 8, x + 2, y - 10);
            setColor(cr, hex(0x3F8F2F));
            cairo_set_line_width(cr, 2.6);
            cairo_stroke(cr);
            // Both leaves grow from the stalk's upper end at (x + 2, y - 10), so moving that end
            // means changing bx and by with it.
            for (int side : {-1, 1}) {
                const double bx = x + 2, by = y - 10;
                cairo_move_to(cr, bx, by);
                cairo_curve_to(cr, bx + side * 4, by - 9, bx + side * 14, by - 9, bx + side * 17, by - 4);
                cairo_curve_to(cr, bx + side * 12, by + 2, bx + side * 4, by + 2, bx, by);
                cairo_close_path(cr);
                glossy(cr, hc, by - 9, by + 2);
            }
            break;
        }
        case Headwear::Nightcap: {
            cairo_move_to(cr, x - 24, y + 10);
            cairo_curve_to(cr, x - 22, y - 14, x + 4, y - 24, x + 20, y - 16);
            cairo_curve_to(cr, x + 32, y - 10, x + 40, y + 2, x + 40, y + 14);
            cairo_curve_to(cr, x + 34, y + 4, x + 28, y - 2, x + 22, y - 2);
            cairo_curve_to(cr, x + 26, y + 4, x + 26, y + 8, x + 24, y + 10);
            cairo_curve_to(cr, x + 8, y + 4, x - 8, y + 4, x - 24, y + 10);
            cairo_close_path(cr);
            soft(cr, hc, 2.6);
            // Stripes, then the brim and the pompom.
            cairo_move_to(cr, x - 10, y - 12);
            cairo_curve_to(cr, x - 4, y - 6, x - 2, y, x - 2, y + 6);
            cairo_move_to(cr, x + 10, y - 16);
            cairo_curve_to(cr, x + 14, y - 8, x + 14, y, x + 12, y + 6);
            setColor(cr, kWhite, 0.8);
            cairo_set_line_width(cr, 3.5);
            cairo_stroke(cr);
            // The brim comes after the stripes because it covers their lower ends as well as the
            // cap's bottom edge. The coloured stroke of 8 under the white one of 5 leaves an
            // outline of 1.5 on each side.
            cairo_move_to(cr, x - 25, y + 10);
            cairo_curve_to(cr, x - 8, y + 3, x + 8, y + 3, x + 25, y + 10);
            setColor(cr, outlineOf(hc));
            cairo_set_line_width(cr, 8);
            cairo_stroke_preserve(cr);
            setColor(cr, kWhite);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            // The pompom is centred 2 below the cap's drooping tip at (x + 40, y + 14), so it
            // hides the sharp end.
            cairo_arc(cr, x + 40, y + 16, 5.5, 0, 2 * M_PI);
            soft(cr, kWhite, 2.0);
            break;
        }
        // Both loops of the bow meet at (x, y - 6) and are painted first, so the bell overlaps
        // their inner parts.
        case Headwear::JingleBell: {
            // A gold bell tied on with a red bow.
            for (int side : {-1, 1}) {
                cairo_move_to(cr, x, y - 6);
                cairo_curve_to(cr, x + side * 6, y - 14, x + side * 13, y - 12, x + side * 12, y - 6);
                cairo_curve_to(cr, x + side * 10, y - 2, x + side * 5, y - 4, x, y - 6);
                cairo_close_path(cr);
                soft(cr, hex(0xE8483A), 1.8);
            }
            cairo_arc(cr, x, y - 14, 7.5, 0, 2 * M_PI);
            soft(cr, kGold, 2.0);
            cairo_move_to(cr, x - 5, y - 13);
            cairo_line_to(cr, x + 5, y - 13);
            setColor(cr, hex(0x8A5A10));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            // The round hole is filled with the slot's brown, since stroking leaves the source
            // colour set.
            cairo_arc(cr, x, y - 10, 1.6, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        }
        case Headwear::Flame: {
            cairo_move_to(cr, x - 10, y + 4);
            cairo_curve_to(cr, x - 16, y - 10, x - 4, y - 14, x - 2, y - 30);
            cairo_curve_to(cr, x + 6, y - 20, x + 16, y - 12, x + 10, y + 4);
            cairo_close_path(cr);
            glossy(cr, hex(0xFF7A1C), y - 30, y + 4, 2.2);
            // The yellow core is filled without an outline and stays inside the orange flame,
            // reaching y - 17 where the outer tip reaches y - 30.
            cairo_move_to(cr, x - 5, y + 3);
            cairo_curve_to(cr, x - 8, y - 6, x - 1, y - 8, x, y - 17);
            cairo_curve_to(cr, x + 4, y - 10, x + 9, y - 6, x + 5, y + 3);
            cairo_close_path(cr);
            setColor(cr, hex(0xFFE14A));
            cairo_fill(cr);
            break;
        }
        case Headwear::Horn: {
            cairo_move_to(cr, x - 6, y + 4);
            cairo_line_to(cr, x + 2, y - 30);
            cairo_line_to(cr, x + 7, y + 4);
            cairo_close_path(cr);
            glossy(cr, hex(0xFFD86A), y - 30, y + 4, 2.2);
            // The grooves climb the horn at 0.2, 0.4, 0.6 and 0.8 of its height of 34, and they
            // narrow with it: the half widths are 5.2, 3.9, 2.6 and 1.3. Each rises 4 from left to
            // right, which gives the spiral look.
            for (int i = 0; i < 4; ++i) {
                double t = 0.2 + i * 0.2, yy = y + 4 - t * 34, hw = 6.5 * (1 - t);
                cairo_move_to(cr, x + 0.5 - hw, yy + 2);
                cairo_line_to(cr, x + 0.5 + hw, yy - 2);
            }
            setColor(cr, hex(0xC8901A));
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            break;
        }
        // The feet stand 16 to each side of the anchor and are 10 wide. Only the bend depends on
        // the side, carrying each tip another 10 outwards.
        case Headwear::Horns:
            for (int side : {-1, 1}) {
                const double bx = x + side * 16;
                cairo_move_to(cr, bx - 5, y + 8);
                cairo_curve_to(cr, bx - 4, y - 4, bx + side * 4, y - 12, bx + side * 10, y - 16);
                cairo_curve_to(cr, bx + side * 6, y - 6, bx + 6, y, bx + 5, y + 8);
                cairo_close_path(cr);
                glossy(cr, hex(0xFFF0C8), y - 16, y + 8, 2.0);
            }
            break;
        case Headwear::Antenna:
            for (int side : {-1, 1}) {
                cairo_move_to(cr, x + side * 6, y + 4);
                cairo_curve_to(cr, x + side * 8, y - 8, x + side * 16, y - 14, x + side * 18, y - 22);
                setColor(cr, hex(0x3A3D4A));
                cairo_set_line_width(cr, 2.2);
                cairo_stroke(cr);
                // The ball is drawn after its stalk and centred 2 above the stalk's end, so it
                // covers the cut end.
                cairo_arc(cr, x + side * 18, y - 24, 4.5, 0, 2 * M_PI);
                soft(cr, hex(0xFFE14A), 1.8);
            }
            break;
        case Headwear::Cherry:
            cairo_new_path(cr);
            // The cream is three circles in one path, the middle one raised by 3, so a single call
            // shades them as one heap. Without the new sub-path, cairo would join each circle to
            // the last with a straight line.
            for (int i = 0; i < 3; ++i)
                cairo_new_sub_path(cr), cairo_arc(cr, x - 8 + i * 8, y - 1 - (i == 1) * 3, 6, 0, 2 * M_PI);
            soft(cr, hex(0xFFFAF0), 2.0);
            cairo_move_to(cr, x + 1, y - 12);
            cairo_curve_to(cr, x + 2, y - 20, x + 6, y - 24, x + 10, y - 26);
            setColor(cr, hex(0x4A8A2A));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // The cherry is painted over the lower end of its stalk, which starts inside it at y -
            // 12.
            cairo_arc(cr, x, y - 10, 6.5, 0, 2 * M_PI);
            soft(cr, hex(0xE8203A), 2.0);
            cairo_arc(cr, x - 2.2, y - 12, 1.6, 0, 2 * M_PI);
            setColor(cr, kWhite, 0.9);
            cairo_fill(cr);
            break;
        case Headwear::Key:
            windUpKey(cr, x, y + 4, 0);
            break;
        case Headwear::Balance: {
            cairo_move_to(cr, x, y + 4);
            cairo_line_to(cr, x, y - 18);
            cairo_move_to(cr, x - 18, y - 16);
            cairo_line_to(cr, x + 18, y - 16);
            // The strings join the post and beam in one path and are stroked together. They end 6
            // to either side of the pan's centre, within the pan's half width of 8, and the pans
            // are painted afterwards to cover the ends.
            for (int side : {-1, 1}) {
                cairo_move_to(cr, x + side * 18, y - 16);
                cairo_line_to(cr, x + side * 24, y - 6);
                cairo_move_to(cr, x + side * 18, y - 16);
                cairo_line_to(cr, x + side * 12, y - 6);
            }
            setColor(cr, hex(0x8A5A10));
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
            for (int side : {-1, 1}) {
                cairo_move_to(cr, x + side * 18 - 8, y - 6);
                cairo_curve_to(cr, x + side * 18 - 6, y, x + side * 18 + 6, y, x + side * 18 + 8, y - 6);
                cairo_close_path(cr);
                glossy(cr, kGold, y - 6, y, 1.8);
            }
            cairo_arc(cr, x, y - 19, 3, 0, 2 * M_PI);
            glossy(cr, kGold, y - 22, y - 16, 1.6);
            break;
        }
        // The three trails are painted before the star, so the star lies on top where they meet.
        // Each trail starts lower and reaches further left than the one before.
        case Headwear::ShootingStar: {
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, x - 6 - i * 2, y - 8 + i * 5);
                cairo_line_to(cr, x - 30 - i * 4, y + 4 + i * 7);
            }
            setColor(cr, hex(0xFFE14A), 0.75);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            starPath(cr, x + 2, y - 14, 11, 0.5, 0.25);
            glossy(cr, hex(0xFFE14A), y - 25, y - 3, 2.2);
            break;
        }
        case Headwear::LanternTop:
            // With y growing downwards, the angles from pi to two pi trace the upper half of the
            // circle, which makes the handle.
            cairo_arc(cr, x, y - 12, 5, M_PI, 2 * M_PI);
            setColor(cr, hex(0x2A2A2A));
            cairo_set_line_width(cr, 2.4);
            cairo_stroke(cr);
            roundedRect(cr, x - 17, y - 10, 34, 13, 3);
            glossy(cr, hex(0x3A3A3A), y - 10, y + 3, 2.0);
            break;
        case Headwear::Pinwheel: {
            cairo_move_to(cr, x, y + 4);
            cairo_line_to(cr, x + 2, y - 18);
            setColor(cr, hex(0x8A5A2A));
            cairo_set_line_width(cr, 2.4);
            cairo_stroke(cr);
            const uint32_t blades[] = {0xFF5E5E, 0xFFE14A, 0x4AAEFF, 0x5ED66A};
            for (int i = 0; i < 4; ++i) {
                cairo_save(cr);
                cairo_translate(cr, x + 2, y - 20);
                cairo_rotate(cr, i * M_PI / 2 + 0.3);
                cairo_new_path(cr);
                cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, 0, -12);
                cairo_curve_to(cr, 6, -10, 9, -6, 9, 0);
                cairo_close_path(cr);
                // The blade's path is built in turned coordinates, but the turn is undone before
                // soft measures it. All four blades are thus lit from the same side; shading them
                // inside the rotation would turn the light with each blade.
                cairo_restore(cr);
                soft(cr, hex(blades[i]), 1.6);
            }
            // The hub goes on last to hide the point where the four blades meet.
            cairo_arc(cr, x + 2, y - 20, 2, 0, 2 * M_PI);
            setColor(cr, kWhite);
            cairo_fill(cr);
            break;
        }
    }
    cairo_new_path(cr);
}

// Paints what belongs behind the mushroom, so it has to run before the cap and stem are drawn, and
// paintAccessoryFront after them. Every accessory except None is handled in one of the two
// switches, and the planet ring in both. Because of the defaults, a new accessory with a case in
// neither would silently draw nothing.
void paintAccessoryBehind(cairo_t* cr, const MushroomLook& m, const Layout& l) {
    const Cap& c = l.cap;
    const Rgb ac = m.accessoryColor;
    switch (m.accessory) {
        case Accessory::DragonWings:
        case Accessory::FeatherWings:
        case Accessory::FlameWings:
        case Accessory::GoldWings: {
            const double y = capBottom(c) + 12;
            for (int side : {-1, 1}) {
                cairo_save(cr);
                // The wing's root lies 4 inside the edge of the stem at that height, so the stem
                // painted over it hides the joint. Taking xAt at the same y keeps the wings
                // attached when the stem leans.
                cairo_translate(cr, l.stem.xAt(y) + side * (l.stem.halfWidthAt(y) - 4), y);
                cairo_scale(cr, 0.95, 0.95);
                wing(cr, 0, 0, side, m.accessory, ac);
                cairo_restore(cr);
            }
            break;
        }
        // Twelve rays stand 30 degrees apart, turned slightly by 0.12 radians, and alternate
        // between two tones. They start 56 from the centre and end at 78 whatever the cap's size,
        // so a cap that reaches beyond 78 would hide them.
        case Accessory::SunRays: {
            const double cx = c.cx, cy = c.rimY - c.h * 0.45;
            for (int i = 0; i < 12; ++i) {
                double a = i * M_PI / 6 + 0.12;
                double r0 = 56, r1 = 78, hw = 0.12;
                cairo_new_path(cr);
                cairo_move_to(cr, cx + std::cos(a - hw) * r0, cy + std::sin(a - hw) * r0);
                cairo_line_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
                cairo_line_to(cr, cx + std::cos(a + hw) * r0, cy + std::sin(a + hw) * r0);
                cairo_close_path(cr);
                // The gradient spans the whole sunburst and not the single ray, so a ray's tone
                // depends on how high it stands.
                glossy(cr, i % 2 ? ac : lighten(ac, 0.3), cy - r1, cy + r1, 2.0);
            }
            break;
        }
        case Accessory::CometTail:
            // The tail streams away to the upper left, out past the cap.
            for (int i = 0; i < 4; ++i) {
                // Each streamer starts on the cap but ends at a fixed point, from (10, 8) for the
                // first to (37, 44) for the last, while the width falls from 18 to 6. The gradient
                // fades from opaque at the cap to a tenth at the far end.
                const double x0 = c.cx - c.w * 0.2 + i * 8, y0 = c.rimY - c.h * 0.7 + i * 8;
                const double x1 = 10 + i * 9, y1 = 8 + i * 12;
                cairo_new_path(cr);
                cairo_move_to(cr, x0, y0);
                cairo_curve_to(cr, x0 - 20, y0 - 10, x1 + 20, y1 + 6, x1, y1);
                cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
                addStop(g, 0, lighten(ac, 0.5), 1);
                addStop(g, 0.6, ac, 0.7);
                addStop(g, 1, ac, 0.1);
                cairo_set_source(cr, g);
                cairo_set_line_width(cr, 18 - i * 4);
                cairo_stroke(cr);
                cairo_pattern_destroy(g);
            }
            break;
        case Accessory::PlanetRing:
            // These numbers must equal those of the front half in paintAccessoryFront, or the two
            // halves will not meet at the ends of the ring.
            ringHalf(cr, c.cx, c.rimY - c.h * 0.42, c.w * 1.22, 15, false, ac);
            break;
        default:
            break;
    }
}

// Paints what lies over the finished mushroom. The scattered touches stand at fixed points towards
// the sides, with x from 6 to 150, while the leaf, sword, mask, side key and ring take their
// places from the layout. Several cases start with an arc and no new path, so they need the path
// cleared here.
void paintAccessoryFront(cairo_t* cr, const MushroomLook& m, const Layout& l) {
    const Cap& c = l.cap;
    const Rgb ac = m.accessoryColor;
    cairo_new_path(cr);
    switch (m.accessory) {
        case Accessory::PlanetRing:
            ringHalf(cr, c.cx, c.rimY - c.h * 0.42, c.w * 1.22, 15, true, ac);
            break;
        case Accessory::Bubbles:
        case Accessory::Fizz: {
            const bool fizz = m.accessory == Accessory::Fizz;
            const double pts[][3] = {{20, 40, 9}, {140, 30, 7}, {146, 70, 5},
                                     {14, 80, 5}, {120, 8, 5},  {36, 12, 4}};
            for (const auto& p : pts) {
                // Fizz uses the same six places as the bubbles at 0.6 of the size, so the largest
                // radius of 9 becomes 5.4.
                double r = fizz ? p[2] * 0.6 : p[2];
                cairo_new_path(cr);
                cairo_arc(cr, p[0], p[1], r, 0, 2 * M_PI);
                setColor(cr, fizz ? kWhite : lighten(ac, 0.6), 0.35);
                cairo_fill_preserve(cr);
                // The bubble's own x serves as its hue shift, 20 for one and 140 for another, so
                // their rims differ in colour. Fizz keeps one colour throughout.
                setColor(cr, fizz ? ac : shiftHue(ac, p[0]), 0.9);
                cairo_set_line_width(cr, 1.6);
                cairo_stroke(cr);
                cairo_arc(cr, p[0] - r * 0.35, p[1] - r * 0.35, r * 0.28, 0, 2 * M_PI);
                setColor(cr, kWhite);
                cairo_fill(cr);
            }
            break;
        }
        case Accessory::Spores:
            for (const auto& p : std::initializer_list<std::array<double, 3>>{
                     {22, 36, 9}, {138, 28, 8}, {148, 62, 6}, {12, 70, 6}}) {
                cairo_new_path(cr);
                // All three circles go into one path and are filled once. Filling them one by one
                // would darken the overlaps, because the colour is only 0.75 opaque.
                for (int k = 0; k < 3; ++k)
                    cairo_new_sub_path(cr),
                        cairo_arc(cr, p[0] + (k - 1) * p[2] * 0.7, p[1] + (k == 1 ? -p[2] * 0.4 : 0),
                                  p[2] * 0.6, 0, 2 * M_PI);
                setColor(cr, ac, 0.75);
                cairo_fill(cr);
            }
            break;
        case Accessory::SpeechBubble: {
            const double bx = 134, by = 28;
            cairo_new_path(cr);
            ellipsePath(cr, bx, by, 22, 15);
            cairo_move_to(cr, bx - 14, by + 8);
            cairo_line_to(cr, bx - 22, by + 22);
            cairo_line_to(cr, bx - 4, by + 12);
            cairo_close_path(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            setColor(cr, kWhite);
            cairo_fill_preserve(cr);
            setColor(cr, hex(0x5A3A28));
            cairo_set_line_width(cr, 2.4);
            cairo_stroke(cr);
            // Filling the ellipse again whitens the tail's lines where they run inside the bubble,
            // so the tail seems to open into it. The dots must come after this.
            cairo_new_path(cr);
            ellipsePath(cr, bx, by, 22, 15);
            setColor(cr, kWhite);
            cairo_fill(cr);
            for (int i = -1; i <= 1; ++i) {
                cairo_arc(cr, bx + i * 8, by, 2.6, 0, 2 * M_PI);
                setColor(cr, hex(0x5A3A28));
                cairo_fill(cr);
            }
            break;
        }
        case Accessory::HideLeaf: {
            // A big leaf held up in front, just under the peeking eyes.
            const double y = l.faceY + 4 * l.faceScale;
            cairo_save(cr);
            cairo_translate(cr, l.faceX + 6, y);
            cairo_rotate(cr, -0.15);
            cairo_new_path(cr);
            cairo_move_to(cr, -44, 6);
            cairo_curve_to(cr, -30, -16, 24, -18, 46, -4);
            cairo_curve_to(cr, 30, 22, -24, 26, -44, 6);
            cairo_close_path(cr);
            soft(cr, ac, 2.6);
            cairo_move_to(cr, -44, 6);
            cairo_curve_to(cr, -10, 0, 20, -2, 44, -4);
            // Five pairs of side veins start on the midrib from x = -28 to 28, each 10 further
            // along at its outer end so that it points to the leaf's tip. They share one stroke
            // with the midrib.
            for (int i = -2; i <= 2; ++i) {
                cairo_move_to(cr, i * 14, 1 - i * 0.5);
                cairo_line_to(cr, i * 14 + 10, -10);
                cairo_move_to(cr, i * 14, 1 - i * 0.5);
                cairo_line_to(cr, i * 14 + 10, 12);
            }
            setColor(cr, outlineOf(ac), 0.7);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            cairo_restore(cr);
            break;
        }
        case Accessory::Sword: {
            // The sword stands 8 outside the right edge of the stem. Its local origin lies where
            // the guard meets the grip, so the tilt turns it about the hand's place.
            const double x = l.stem.xAt(130) + l.stem.halfWidthAt(130) + 8, y = 132;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, 0.35);
            cairo_new_path(cr);
            cairo_move_to(cr, -3.5, -6);
            cairo_line_to(cr, -3.5, -40);
            cairo_line_to(cr, 0, -46);
            cairo_line_to(cr, 3.5, -40);
            cairo_line_to(cr, 3.5, -6);
            cairo_close_path(cr);
            glossy(cr, hex(0xE4ECF4), -46, -6, 2.0);
            // The guard is painted after the blade and spans -7 to -2, which covers the blade's
            // lower end at -6.
            cairo_new_path(cr);
            roundedRect(cr, -10, -7, 20, 5, 2);
            glossy(cr, kGold, -7, -2, 1.8);
            cairo_new_path(cr);
            roundedRect(cr, -2.5, -2, 5, 11, 2);
            glossy(cr, hex(0x8E5B3E), -2, 9, 1.8);
            cairo_restore(cr);
            break;
        }
        case Accessory::NinjaMask: {
            // A dark mask over the mouth, knotted at the side with fluttering tails.
            const double s = l.faceScale, y = l.faceY + 8 * s;
            // The width comes from the stem at the mask's height, plus 1 to cover the stem's edge,
            // while the heights follow the scale of the face. A wider stem therefore stretches the
            // mask only sideways.
            const double hw = l.stem.halfWidthAt(y) + 1;
            cairo_new_path(cr);
            cairo_move_to(cr, l.faceX - hw, y - 3 * s);
            cairo_curve_to(cr, l.faceX - hw * 0.5, y - 6 * s, l.faceX + hw * 0.5, y - 6 * s, l.faceX + hw,
                           y - 3 * s);
            cairo_line_to(cr, l.faceX + hw, y + 9 * s);
            cairo_curve_to(cr, l.faceX + hw * 0.5, y + 13 * s, l.faceX - hw * 0.5, y + 13 * s, l.faceX - hw,
                           y + 9 * s);
            cairo_close_path(cr);
            soft(cr, ac, 2.4);
            const double kx = l.faceX + hw, ky = y + 3 * s;
            // Both tails leave the same knot at the right edge of the mask. The second one ends 12
            // lower than the first, so they spread apart.
            for (int i = 0; i < 2; ++i) {
                cairo_move_to(cr, kx, ky);
                cairo_curve_to(cr, kx + 10, ky - 4 + i * 8, kx + 16, ky - 10 + i * 14, kx + 24,
                               ky - 6 + i * 12);
                cairo_line_to(cr, kx + 20, ky + i * 10);
                cairo_curve_to(cr, kx + 14, ky - 2 + i * 8, kx + 8, ky + 2 + i * 4, kx, ky + 3);
                cairo_close_path(cr);
                soft(cr, ac, 2.0);
            }
            break;
        }
        case Accessory::SideKey:
            // The height 118 appears three times and must stay the same in each, since the stem's
            // edge is measured where the key is attached.
            windUpKey(cr, l.stem.xAt(118) + l.stem.halfWidthAt(118) + 2, 118, M_PI / 2);
            break;
        case Accessory::Zzz: {
            const double pts[][2] = {{124, 34}, {136, 20}, {146, 8}};
            // The letters grow as they rise: the half sizes are 5, 6.5 and 8. The dark stroke
            // under the coloured one leaves a border of 1.2, which keeps them readable on any
            // background.
            for (int i = 0; i < 3; ++i) {
                const double x = pts[i][0], y = pts[i][1], sz = 5 + i * 1.5;
                cairo_new_path(cr);
                cairo_move_to(cr, x - sz, y - sz);
                cairo_line_to(cr, x + sz, y - sz);
                cairo_line_to(cr, x - sz, y + sz);
                cairo_line_to(cr, x + sz, y + sz);
                setColor(cr, hex(0x3A3D7A));
                cairo_set_line_width(cr, 5);
                cairo_stroke_preserve(cr);
                setColor(cr, ac);
                cairo_set_line_width(cr, 2.6);
                cairo_stroke(cr);
            }
            break;
        }
        // These leaves have their own autumn colours and ignore the accessory colour.
        case Accessory::BlowingLeaves:
            smallLeaf(cr, 18, 44, 14, -0.6, hex(0xE8903A));
            smallLeaf(cr, 142, 60, 12, 0.8, hex(0xD9603A));
            smallLeaf(cr, 22, 118, 11, 0.3, hex(0xE8B83A));
            break;
        case Accessory::Rain:
            for (const auto& p : std::initializer_list<std::array<double, 2>>{
                     {18, 30}, {142, 24}, {150, 70}, {10, 78}, {128, 110}}) {
                cairo_new_path(cr);
                dropPath(cr, p[0], p[1], 4);
                soft(cr, ac, 1.6);
            }
            break;
        case Accessory::Sparks:
            // The third number is a direction: 1 on the left and -1 on the right mirror the
            // zigzag, so the lower end of each bolt points inwards.
            for (const auto& p : std::initializer_list<std::array<double, 3>>{
                     {16, 40, 1}, {144, 34, -1}, {148, 96, -1}, {12, 100, 1}}) {
                cairo_new_path(cr);
                cairo_move_to(cr, p[0] - 4 * p[2], p[1] - 8);
                cairo_line_to(cr, p[0] + 3 * p[2], p[1] - 1);
                cairo_line_to(cr, p[0] - 2 * p[2], p[1] + 1);
                cairo_line_to(cr, p[0] + 5 * p[2], p[1] + 9);
                setColor(cr, hex(0x8A5A10));
                cairo_set_line_width(cr, 4.5);
                cairo_stroke_preserve(cr);
                setColor(cr, ac);
                cairo_set_line_width(cr, 2.4);
                cairo_stroke(cr);
            }
            break;
        case Accessory::WindCurls:
            for (const auto& p :
                 std::initializer_list<std::array<double, 3>>{{8, 44, 1}, {150, 64, -1}, {6, 112, 1}}) {
                cairo_new_path(cr);
                cairo_move_to(cr, p[0], p[1]);
                cairo_line_to(cr, p[0] + p[2] * 14, p[1]);
                // The circle's centre is 5 above the end of the line and its radius is 5, so the
                // arc begins exactly where the line stops, at angle pi / 2. It then sweeps 1.7 pi,
                // about 306 degrees, which leaves the curl open.
                cairo_arc(cr, p[0] + p[2] * 14, p[1] - 5, 5, M_PI / 2, M_PI * 2.2);
                setColor(cr, ac, 0.9);
                cairo_set_line_width(cr, 2.8);
                cairo_stroke(cr);
            }
            break;
        case Accessory::Fireflies:
            for (const auto& p : std::initializer_list<std::array<double, 2>>{
                     {20, 34}, {140, 26}, {150, 84}, {12, 96}, {132, 128}}) {
                // The glow fades to nothing at radius 10, the same radius as the circle that is
                // filled, so no hard edge shows. Changing one means changing the other.
                cairo_pattern_t* g = cairo_pattern_create_radial(p[0], p[1], 0, p[0], p[1], 10);
                addStop(g, 0, ac, 0.9);
                addStop(g, 1, ac, 0);
                cairo_set_source(cr, g);
                cairo_arc(cr, p[0], p[1], 10, 0, 2 * M_PI);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
                cairo_arc(cr, p[0], p[1], 2.4, 0, 2 * M_PI);
                setColor(cr, hex(0xFFFFE0));
                cairo_fill(cr);
            }
            break;
        case Accessory::Snowfall:
            for (const auto& p : std::initializer_list<std::array<double, 3>>{
                     {18, 36, 6}, {142, 26, 5}, {150, 88, 4}, {10, 100, 4}, {126, 10, 3.5}}) {
                cairo_new_path(cr);
                // Three lines through the centre, 60 degrees apart, make the six arms; the third
                // number of each entry is the length of an arm. White on a stroke of blue twice as
                // wide keeps the flake visible on pale backgrounds.
                for (int i = 0; i < 3; ++i) {
                    double a = i * M_PI / 3;
                    cairo_move_to(cr, p[0] - std::cos(a) * p[2], p[1] - std::sin(a) * p[2]);
                    cairo_line_to(cr, p[0] + std::cos(a) * p[2], p[1] + std::sin(a) * p[2]);
                }
                setColor(cr, hex(0x6AA8D8));
                cairo_set_line_width(cr, 3.2);
                cairo_stroke_preserve(cr);
                setColor(cr, kWhite);
                cairo_set_line_width(cr, 1.6);
                cairo_stroke(cr);
            }
            break;
        default:
            break;
    }
    cairo_new_path(cr);
}

}  // namespace art::mushroom
