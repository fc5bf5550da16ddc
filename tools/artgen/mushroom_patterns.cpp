// The marks on a cap: spots, stripes, gems' facets, a clock face, a galaxy and the rest. Each is
// drawn inside the cap's clip, sized from the cap so that it fits every shape.
#include <algorithm>
#include <cmath>

#include "mushroom_parts.h"

namespace art::mushroom {
namespace {

const Rgb kWhite{1, 1, 1};

// A point on the dome: u from -1 to 1 across, v from 0 (rim) to 1 (top).
double domeX(const Cap& c, double u, double v) {
    // The half-width follows an ellipse: at v = 0.6 the root gives 0.8, so a cap with w = 62
    // reaches 49.6 units to each side. At v = 1 each u lands on cx. The max keeps a v just past 1
    // from making the root NaN. A u beyond 1 is allowed and lands outside the dome, where the clip
    // trims it.
    return c.cx + u * c.w * std::sqrt(std::max(0.0, 1 - v * v));
}
// Cairo's y grows downward, hence the minus. A negative v is not clamped and goes below the rim: v
// = -0.08 with h = 60 gives rimY + 4.8.
double domeY(const Cap& c, double v) {
    return c.rimY - v * c.h;
}

// Arcs that follow the dome, from rim end to rim end, at height fraction t.
void domeArc(cairo_t* cr, const Cap& c, double t) {
    // The unit arc is added to the path under a stretched matrix, and the matrix is put back
    // before anyone strokes it, so the pen keeps an even width. At t = 0.64 the arc is 0.76 w to
    // each side and 0.64 h high, from a centre 0.08 h below the rim. t must not be 0, since a zero
    // scale puts the cairo context into an error state.
    cairo_save(cr);
    cairo_translate(cr, c.cx, c.rimY + c.h * 0.08);
    cairo_scale(cr, c.w * (t + 0.12), c.h * t);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_restore(cr);
}

// cairo_fill uses up the path, so one call colours everything added since the last fill or stroke.
// Shapes gathered into one call also blend only once, so overlaps of a see-through colour do not
// come out darker.
void fill(cairo_t* cr, Rgb c, double a = 1) {
    setColor(cr, c, a);
    cairo_fill(cr);
}

// Like fill, this empties the path. The line cap is not set here, so the stroke takes whichever
// cap the context holds at that moment.
void stroke(cairo_t* cr, Rgb c, double width, double a = 1) {
    setColor(cr, c, a);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Only adds lines to the path; the caller strokes all its flakes in one go.
void snowflake(cairo_t* cr, double x, double y, double r) {
    // Three full diameters, 60 degrees apart, make the six arms.
    for (int i = 0; i < 3; ++i) {
        double a = i * M_PI / 3;
        double dx = std::cos(a) * r, dy = std::sin(a) * r;
        cairo_move_to(cr, x - dx, y - dy);
        cairo_line_to(cr, x + dx, y + dy);
    }
    // Each arm gets two twigs from 0.6 r outward, turned 0.7 radians to either side. They reach
    // about 0.87 r along the arm, so its tip stays clear.
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        double px = x + std::cos(a) * r * 0.6, py = y + std::sin(a) * r * 0.6;
        for (int s : {-1, 1}) {
            double b = a + s * 0.7;
            cairo_move_to(cr, px, py);
            cairo_line_to(cr, px + std::cos(b) * r * 0.35, py + std::sin(b) * r * 0.35);
        }
    }
}

// The tip is at (x, base - h) and the foot is 2 w wide. The control points differ left and right,
// which makes the flame lean instead of being symmetrical. It only adds to the path, so several
// flames can share one fill.
void flame(cairo_t* cr, double x, double base, double w, double h) {
    cairo_move_to(cr, x - w, base);
    cairo_curve_to(cr, x - w * 1.2, base - h * 0.45, x - w * 0.2, base - h * 0.55, x, base - h);
    cairo_curve_to(cr, x + w * 0.5, base - h * 0.6, x + w * 1.25, base - h * 0.45, x + w, base);
    cairo_close_path(cr);
}

// The corners are offsets from (x, y), running from -10 to 11 in height, so s = 1.4 gives a bolt
// about 29 units tall. They are turned by hand, leaving the cairo matrix alone; with y pointing
// down, a positive rot turns clockwise.
void bolt(cairo_t* cr, double x, double y, double s, double rot) {
    const double pts[][2] = {{0, -10}, {5, -10}, {2, -2}, {6, -2}, {-3, 11}, {-0.5, 1}, {-5, 1}};
    for (int i = 0; i < 7; ++i) {
        double px = pts[i][0] * s, py = pts[i][1] * s;
        double rx = x + px * std::cos(rot) - py * std::sin(rot),
               ry = y + px * std::sin(rot) + py * std::cos(rot);
        if (i == 0)
            cairo_move_to(cr, rx, ry);
        else
            cairo_line_to(cr, rx, ry);
    }
    cairo_close_path(cr);
}

// Ten corners, 36 degrees apart, alternate between lobes (even i) and notches (odd i), starting
// with the longest lobe straight up. Adds to the path only.
void mapleLeaf(cairo_t* cr, double x, double y, double r, double rot) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    cairo_new_sub_path(cr);
    const int n = 10;
    for (int i = 0; i < n; ++i) {
        double a = -M_PI / 2 + i * 2 * M_PI / n;
        double rr = (i % 2 == 0) ? r * (i == 0 ? 1.0 : (i == 4 || i == 6 ? 0.7 : 0.92)) : r * 0.42;
        // Corner 5 points straight down, between the two short lobes 4 and 6, and is drawn in
        // further than the other notches.
        if (i == 5) rr = r * 0.25;
        double px = std::cos(a) * rr, py = std::sin(a) * rr;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Unlike the path helpers around it, this one paints by itself: the head is filled and the stem
// stroked. It therefore drops any path that was being built up, and must not be called halfway
// through one.
void note(cairo_t* cr, double x, double y, double s, Rgb color) {
    cairo_new_path(cr);
    ellipsePath(cr, x, y, 3.2 * s, 2.4 * s);
    fill(cr, color);
    // The stem starts at 2.8 s, inside the head's half-width of 3.2 s, so that the two join
    // without a gap.
    cairo_move_to(cr, x + 2.8 * s, y);
    cairo_line_to(cr, x + 2.8 * s, y - 11 * s);
    cairo_curve_to(cr, x + 5 * s, y - 9 * s, x + 7 * s, y - 8 * s, x + 6 * s, y - 4 * s);
    stroke(cr, color, 1.8 * s);
}

// The leaf is centred on (x, y) and runs len / 2 to each side before turning. The curves bulge to
// about 0.28 len on either side. Adds to the path only, so the caller chooses fill, outline or
// both.
void leafShape(cairo_t* cr, double x, double y, double len, double rot) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -len / 2, 0);
    cairo_curve_to(cr, -len * 0.2, -len * 0.4, len * 0.3, -len * 0.35, len / 2, 0);
    cairo_curve_to(cr, len * 0.3, len * 0.35, -len * 0.2, len * 0.4, -len / 2, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// A little clock face, hands at ten past ten.
void clockFace(cairo_t* cr, double x, double y, double r, Rgb rimColor, double alpha) {
    // The face, ticks, hands and pin are painted in this order, each over the last. Radii follow
    // r, while the line widths and the pin stay fixed.
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColor(cr, hex(0xFFFDF4), alpha);
    cairo_fill_preserve(cr);
    stroke(cr, rimColor, 2.4, alpha);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // i counts from three o'clock in steps of 30 degrees, so multiples of 3 are the quarter
        // hours; their ticks run from 0.7 r to 0.9 r, the others from 0.8 r.
        double r0 = i % 3 == 0 ? r * 0.7 : r * 0.8;
        cairo_move_to(cr, x + std::cos(a) * r0, y + std::sin(a) * r0);
        cairo_line_to(cr, x + std::cos(a) * r * 0.9, y + std::sin(a) * r * 0.9);
    }
    stroke(cr, hex(0x4A2A14), 1.4, alpha);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - r * 0.42, y - r * 0.25);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + r * 0.5, y - r * 0.45);
    stroke(cr, hex(0x4A2A14), 2.2, alpha);
    cairo_arc(cr, x, y, 1.8, 0, 2 * M_PI);
    fill(cr, hex(0xE8483A), alpha);
}

// The radius grows evenly from 0 to rMax while the angle runs through the given turns, starting at
// phase. With 2.2 turns each of the 80 straight steps covers 9.9 degrees, fine enough to pass for
// a curve. Heights are squeezed to 0.8. The caller strokes it.
void spiral(cairo_t* cr, double x, double y, double rMax, double turns, double phase) {
    const int steps = 80;
    for (int i = 0; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        double a = phase + t * turns * 2 * M_PI, r = rMax * t;
        double px = x + std::cos(a) * r, py = y + std::sin(a) * r * 0.8;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
}

// Paints one pattern over whatever is on the cap. Most cases gather shapes into a path and paint
// them at once; cases that need a highlight, a gradient or a new colour per mark paint inside
// their loops. Shapes may run far past the cap, because the caller's clip cuts them off. Some
// patterns, such as Rainbow, use their own colours and ignore pc and pc2.
void marks(cairo_t* cr, const MushroomLook& m, const Cap& c, Pattern pattern, Rgb pc, Rgb pc2) {
    // The seed comes from the rank and the pattern's number alone, so no clock or drawing order
    // feeds into it. Reordering the Pattern enum changes the seeds, and adding or removing a draw
    // from rnd moves every later random mark in that case.
    Rand rnd(static_cast<uint64_t>(m.rank) * 7919 + static_cast<uint64_t>(pattern) * 31 + 17);
    // 62 is the default cap width, so s is 1 there and 0.5 on a cap with w = 31. The radii handed
    // to scatterOnCap below are not multiplied by it.
    const double s = c.w / 62;
    const double midY = c.rimY - c.h * 0.5;
    // A path left over from earlier drawing would otherwise be painted along with the first marks.
    cairo_new_path(cr);
    switch (pattern) {
        case Pattern::Plain:
            break;
        case Pattern::Spots:
            // The comma joins both calls into the body of the unbraced loop. cairo_new_sub_path
            // stops cairo from drawing a line from the last circle to the start of the next.
            for (const Dot& d : scatterOnCap(c, rnd, 7, 6, 11.5, 1.1))
                cairo_new_sub_path(cr), cairo_arc(cr, d.x, d.y, d.r, 0, 2 * M_PI);
            fill(cr, pc, 0.95);
            break;
        case Pattern::Polka: {
            int row = 0;
            // Odd rows move left by 8 s, half the 16 s spacing, so the dots sit between those
            // above. On the default cap the rows fall at y = 33.2, 47.2, 61.2, 75.2 and 89.2. The
            // grid is a plain rectangle and the clip shapes it.
            for (double y = c.rimY - c.h * 0.88; y < c.rimY + 4; y += 14 * s, ++row)
                for (double x = c.cx - c.w - (row % 2) * 8 * s; x < c.cx + c.w + 8; x += 16 * s) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x, y, 4.2 * s, 0, 2 * M_PI);
                }
            fill(cr, pc, 0.9);
            break;
        }
        case Pattern::Stripes:
            for (double t : {0.36, 0.64, 0.9}) domeArc(cr, c, t);
            // The cap style is read when the stroke is drawn, so it has to be set before stroke.
            // Round is put back afterwards because the setting would otherwise carry over into
            // later strokes.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            stroke(cr, pc, 7.5 * s, 0.92);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            break;
        case Pattern::Ribs:
            for (double t = 0.2; t < 1.0; t += 0.16) domeArc(cr, c, t);
            stroke(cr, pc, 1.8 * s, 0.75);
            break;
        case Pattern::Rainbow: {
            const uint32_t bands[] = {0xFF5E5E, 0xFFA23A, 0xFFE14A, 0x5ED66A, 0x4AAEFF, 0x9A6AFF};
            for (int i = 0; i < 6; ++i) {
                cairo_new_path(cr);
                // Bands go from the outside in, t = 1.0, 0.86 and so on down to 0.30, each stroked
                // alone for its own colour. On the default cap they are 8.4 units apart at the top
                // and 7.2 wide, which leaves a thin line of cap between them.
                domeArc(cr, c, 1.0 - i * 0.14);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                stroke(cr, hex(bands[i]), 7.2 * s, 0.95);
            }
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            break;
        }
        case Pattern::Radial:
        case Pattern::Pinwheel: {
            double ax, ay;
            capApex(c, ax, ay);
            // Pinwheel fills all eight wedges, going through its four colours twice. Radial fills
            // only the even ones of ten, so five wedges alternate with bare cap.
            const int n = pattern == Pattern::Pinwheel ? 8 : 10;
            const uint32_t wheel[] = {0xFF5E5E, 0xFFE14A, 0x4AAEFF, 0x5ED66A};
            for (int i = 0; i < n; ++i) {
                if (pattern == Pattern::Radial && i % 2) continue;
                double x0 = c.cx - c.w * 1.6 + i * (c.w * 3.2 / n), x1 = x0 + c.w * 3.2 / n;
                cairo_new_path(cr);
                cairo_move_to(cr, ax, ay);
                cairo_line_to(cr, x0, c.rimY + 14);
                cairo_line_to(cr, x1, c.rimY + 14);
                cairo_close_path(cr);
                fill(cr, pattern == Pattern::Pinwheel ? hex(wheel[i % 4]) : pc, 0.88);
            }
            break;
        }
        case Pattern::Cracks:
        case Pattern::Chips:
            // The range of a for loop is evaluated once, so all the dots are drawn from rnd before
            // the first rotation. Changing the count therefore also changes the shape of each
            // piece.
            for (const Dot& d : scatterOnCap(c, rnd, pattern == Pattern::Chips ? 9 : 11, 3,
                                             pattern == Pattern::Chips ? 6 : 5.5, 0.95)) {
                const int k = 5;
                double rot = rnd.range(0, M_PI);
                for (int i = 0; i < k; ++i) {
                    double a = rot + i * 2 * M_PI / k;
                    // Each of the five corners gets its own distance, 0.55 to 1.1 of the radius,
                    // for a broken look. The next line widens x by 1.3 and flattens y to 0.8, so
                    // the pieces seem to lie on the dome.
                    double rr = d.r * rnd.range(0.55, 1.1);
                    double px = d.x + std::cos(a) * rr * 1.3, py = d.y + std::sin(a) * rr * 0.8;
                    if (i == 0)
                        cairo_move_to(cr, px, py);
                    else
                        cairo_line_to(cr, px, py);
                }
                cairo_close_path(cr);
            }
            fill(cr, pc, 0.95);
            break;
        case Pattern::Stars:
            for (const Dot& d : scatterOnCap(c, rnd, 7, 4.5, 8, 1.0))
                starPath(cr, d.x, d.y, d.r, 0.5, rnd.range(-0.4, 0.4));
            fill(cr, pc);
            break;
        case Pattern::Hearts:
            for (const Dot& d : scatterOnCap(c, rnd, 6, 5.5, 7.5, 1.0)) heartPath(cr, d.x, d.y, d.r * 2);
            fill(cr, pc);
            break;
        case Pattern::Speckles:
            for (const Dot& d : scatterOnCap(c, rnd, 40, 1.3, 2.6, 1.05))
                cairo_new_sub_path(cr), cairo_arc(cr, d.x, d.y, d.r, 0, 2 * M_PI);
            fill(cr, pc, 0.9);
            break;
        case Pattern::RimDots: {
            cairo_save(cr);
            cairo_translate(cr, c.cx, c.rimY + 2);
            cairo_scale(cr, c.w, c.h * 0.78);
            cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
            // Undoing the scale before the stroke keeps the band equally thick all the way round.
            cairo_restore(cr);
            stroke(cr, pc, 7 * s, 0.9);
            // Starting at 1 and stopping at 7 leaves out the two dots that would sit on the rim
            // itself. The fourth, at 1.5 pi, is straight above the middle at half the cap's
            // height.
            for (int i = 1; i < 8; ++i) {
                double a = M_PI + M_PI * i / 8;
                cairo_new_sub_path(cr);
                cairo_arc(cr, c.cx + std::cos(a) * c.w * 0.56, c.rimY + std::sin(a) * c.h * 0.5, 4 * s, 0,
                          2 * M_PI);
            }
            fill(cr, pc, 0.95);
            break;
        }
        case Pattern::Petals:
            for (const Dot& d : scatterOnCap(c, rnd, 6, 7, 9.5, 1.0)) {
                double rot = rnd.range(0, 2);
                for (int i = 0; i < 5; ++i) {
                    // Each petal is built pointing up in its own frame, turned 72 degrees from the
                    // last. Restoring the frame each time keeps the turns from adding up.
                    cairo_save(cr);
                    cairo_translate(cr, d.x, d.y);
                    cairo_rotate(cr, rot + i * 2 * M_PI / 5);
                    cairo_new_sub_path(cr);
                    cairo_move_to(cr, 0, 0);
                    cairo_curve_to(cr, -d.r * 0.55, -d.r * 0.3, -d.r * 0.5, -d.r * 0.95, -d.r * 0.12, -d.r);
                    // Stepping back to 0.82 r between the two tips cuts the notch in the petal's
                    // end.
                    cairo_line_to(cr, 0, -d.r * 0.82);
                    cairo_line_to(cr, d.r * 0.12, -d.r);
                    cairo_curve_to(cr, d.r * 0.5, -d.r * 0.95, d.r * 0.55, -d.r * 0.3, 0, 0);
                    cairo_close_path(cr);
                    cairo_restore(cr);
                }
                // Each blossom is finished, petals and then centre, before the next, so a later
                // blossom that overlaps covers the earlier one whole.
                fill(cr, pc);
                cairo_arc(cr, d.x, d.y, d.r * 0.2, 0, 2 * M_PI);
                fill(cr, pc2);
            }
            break;
        case Pattern::Metal: {
            // Polished metal: bright and dark bands mirrored across the cap.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, c.rimY - c.h, 0, c.rimY + 8);
            Rgb b = m.capBottom;
            addStop(g, 0, lighten(b, 0.9));
            // The light stop at 0.56 follows the dark one at 0.48 closely, which gives the sharp
            // horizon of polished metal. On the default cap the dark band lies at about y = 58.6.
            addStop(g, 0.3, lighten(b, 0.35));
            addStop(g, 0.48, darken(b, 0.25));
            addStop(g, 0.56, lighten(b, 0.6));
            addStop(g, 0.8, b);
            addStop(g, 1, darken(b, 0.3));
            cairo_set_source(cr, g);
            // cairo_paint has no path to bound it and floods the whole clip, so this case depends
            // on the caller having clipped to the cap.
            cairo_paint(cr);
            // The context holds its own reference to a source pattern, so ours can be dropped once
            // it is set. Without this, each drawing would leak a gradient.
            cairo_pattern_destroy(g);
            break;
        }
        case Pattern::Scales:
            for (double v = 0.1; v < 0.95; v += 0.16) {
                const double y = domeY(c, v);
                // Each row is only as long as the dome is wide at that height: at v = 0.58 it
                // reaches about 0.81 w to each side.
                const double half = c.w * std::sqrt(std::max(0.0, 1 - v * v));
                const int row = static_cast<int>(v * 10);
                for (double x = c.cx - half - (row % 2) * 6 * s; x < c.cx + half + 6; x += 12 * s) {
                    cairo_new_sub_path(cr);
                    // With y pointing down, angles from 0.1 to 0.9 pi trace the lower side of the
                    // circle, so each scale hangs like a U, its lowest point 3 s below the row.
                    cairo_arc(cr, x, y - 3 * s, 6 * s, 0.1 * M_PI, 0.9 * M_PI);
                }
            }
            stroke(cr, pc, 2.2, 0.9);
            break;
        case Pattern::Honeycomb: {
            const double r = 7 * s;
            int row = 0;
            // Hexagons standing on a corner pack with rows 1.5 r apart and columns 1.73 r apart
            // (the root of 3), odd rows being shifted by half a column. For r = 7 that is 10.5 and
            // about 12.1 units. All of these factors must change together or the cells stop
            // meshing.
            for (double y = c.rimY - c.h; y < c.rimY + r; y += r * 1.5, ++row)
                for (double x = c.cx - c.w - (row % 2) * r * 0.87; x < c.cx + c.w + r; x += r * 1.73) {
                    cairo_new_sub_path(cr);
                    for (int i = 0; i < 6; ++i) {
                        double a = M_PI / 6 + i * M_PI / 3;
                        // The cells are drawn at 0.92 of the packing radius, which leaves a narrow
                        // gap between neighbours.
                        double px = x + std::cos(a) * r * 0.92, py = y + std::sin(a) * r * 0.92;
                        if (i == 0)
                            cairo_move_to(cr, px, py);
                        else
                            cairo_line_to(cr, px, py);
                    }
                    cairo_close_path(cr);
                }
            setColor(cr, pc, 0.35);
            // The path is kept so that the same cells get a faint tint first and a stronger
            // outline after it.
            cairo_fill_preserve(cr);
            stroke(cr, pc, 1.6, 0.9);
            break;
        }
        case Pattern::Warts:
            // Every wart is painted along with its highlight; with one fill for all, a highlight
            // could not be covered by the next wart.
            for (const Dot& d : scatterOnCap(c, rnd, 16, 2.2, 3.8, 1.2)) {
                cairo_new_path(cr);
                cairo_arc(cr, d.x, d.y, d.r, 0, 2 * M_PI);
                fill(cr, pc, 0.95);
                cairo_arc(cr, d.x - d.r * 0.3, d.y - d.r * 0.35, d.r * 0.4, 0, 2 * M_PI);
                fill(cr, kWhite, 0.9);
            }
            break;
        case Pattern::Snowflakes:
            for (const Dot& d : scatterOnCap(c, rnd, 6, 5, 8, 1.0)) snowflake(cr, d.x, d.y, d.r);
            stroke(cr, pc, 1.7, 0.95);
            break;
        case Pattern::Flames:
            for (int i = 0; i < 5; ++i) {
                double x = c.cx + (i - 2) * c.w * 0.42;
                // The sine only serves to vary the heights: flame 0 is 0.45 of the cap's height,
                // flame 1 about 0.65. The feet are 10 units below the rim, so the flames rise from
                // behind the edge.
                double h = c.h * (0.45 + 0.2 * std::fabs(std::sin(i * 1.7)));
                flame(cr, x, c.rimY + 10, c.w * 0.17, h);
            }
            fill(cr, pc, 0.9);
            // The inner flames repeat the same x and the same sine, so each stays within its outer
            // flame: about 0.35 h inside 0.65 h for flame 1. Change both loops together.
            for (int i = 0; i < 5; ++i) {
                double x = c.cx + (i - 2) * c.w * 0.42;
                double h = c.h * (0.25 + 0.1 * std::fabs(std::sin(i * 1.7)));
                flame(cr, x, c.rimY + 10, c.w * 0.08, h);
            }
            fill(cr, pc2, 0.9);
            break;
        case Pattern::Bolts:
            bolt(cr, c.cx - c.w * 0.45, midY, 1.2 * s, -0.2);
            bolt(cr, c.cx + c.w * 0.05, midY - c.h * 0.18, 1.4 * s, 0.15);
            bolt(cr, c.cx + c.w * 0.55, midY + c.h * 0.12, 1.0 * s, 0.3);
            setColor(cr, pc);
            cairo_fill_preserve(cr);
            stroke(cr, outlineOf(pc), 1.4);
            break;
        case Pattern::Maple:
            for (const Dot& d : scatterOnCap(c, rnd, 5, 7, 9.5, 1.0))
                mapleLeaf(cr, d.x, d.y, d.r, rnd.range(-0.5, 0.5));
            fill(cr, pc, 0.95);
            break;
        case Pattern::MoonStars: {
            const double mx = c.cx + c.w * 0.35, my = c.rimY - c.h * 0.58, mr = 11 * s;
            cairo_arc(cr, mx, my, mr, 0, 2 * M_PI);
            fill(cr, hex(0xFFF0A0));
            cairo_arc(cr, mx - 3 * s, my + 3 * s, 2.5 * s, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, mx + 4 * s, my - 2 * s, 1.6 * s, 0, 2 * M_PI);
            fill(cr, hex(0xE8D070));
            // Stars whose centre is within mr + 6 of the moon's centre are dropped, 17 units on
            // the default cap, so fewer than six may appear. Filling an empty path draws nothing,
            // so losing all of them does no harm.
            for (const Dot& d : scatterOnCap(c, rnd, 6, 2.5, 4, 1.0))
                if (std::hypot(d.x - mx, d.y - my) > mr + 6) starPath(cr, d.x, d.y, d.r, 0.45, 0);
            fill(cr, pc);
            break;
        }
        case Pattern::Facets: {
            // A gem's cut: rows of triangles, every other one catching the light.
            const int rows = 4, cols = 6;
            for (int r = 0; r < rows; ++r) {
                // The four rows span v = 1.0 to 0.73, 0.46, 0.19 and -0.08, so the last one ends
                // just below the rim and leaves no bare strip. Only the x values clamp v at 0; the
                // y values use it as it is.
                double v0 = 1.0 - r * 0.27, v1 = v0 - 0.27;
                for (int k = 0; k < cols; ++k) {
                    double u0 = -1.2 + k * 2.4 / cols, u1 = u0 + 2.4 / cols;
                    double um = (u0 + u1) / 2;
                    // In the top row v0 is 1, so x00 and x01 both fall on cx: the first triangle
                    // has no area and the other two fan out from the tip.
                    double x00 = domeX(c, u0, std::max(v0, 0.0)), x01 = domeX(c, u1, std::max(v0, 0.0));
                    double x10 = domeX(c, u0, std::max(v1, 0.0)), x11 = domeX(c, u1, std::max(v1, 0.0));
                    // The lower corner sits a little off the column's middle, to the other side in
                    // each row, so the cuts do not line up. The three triangles below share it and
                    // together fill the cell.
                    double xm = domeX(c, um + ((r % 2) ? 0.1 : -0.1), std::max(v1, 0.0));
                    double y0 = domeY(c, v0), y1 = domeY(c, v1);
                    cairo_new_path(cr);
                    cairo_move_to(cr, x00, y0);
                    cairo_line_to(cr, x01, y0);
                    cairo_line_to(cr, xm, y1);
                    cairo_close_path(cr);
                    // (k + r) % 2 swaps the strengths like a chessboard, for all three triangles
                    // of a cell.
                    fill(cr, kWhite, (k + r) % 2 ? 0.32 : 0.12);
                    cairo_move_to(cr, x01, y0);
                    cairo_line_to(cr, x11, y1);
                    cairo_line_to(cr, xm, y1);
                    cairo_close_path(cr);
                    fill(cr, hex(0x000000), (k + r) % 2 ? 0.08 : 0.18);
                    cairo_move_to(cr, x00, y0);
                    cairo_line_to(cr, x10, y1);
                    cairo_line_to(cr, xm, y1);
                    cairo_close_path(cr);
                    fill(cr, kWhite, (k + r) % 2 ? 0.05 : 0.22);
                }
            }
            cairo_new_path(cr);
            for (double t : {0.46, 0.73}) domeArc(cr, c, t);
            stroke(cr, kWhite, 1.2, 0.5);
            break;
        }
        case Pattern::Opal: {
            const uint32_t flecks[] = {0xFF6EA8, 0x6EE0FF, 0x8AFF9A, 0xFFE06A, 0xB88AFF};
            for (const Dot& d : scatterOnCap(c, rnd, 26, 2.2, 4.5, 1.05)) {
                cairo_new_path(cr);
                ellipsePath(cr, d.x, d.y, d.r * 1.3, d.r * 0.8);
                // The modulo keeps the index inside the table even if the draw comes out as
                // exactly 5.
                fill(cr, hex(flecks[static_cast<int>(rnd.range(0, 5)) % 5]), 0.75);
            }
            break;
        }
        case Pattern::Caramel: {
            // A glossy brown top that runs down in drips (pudding), or a straight crust (castella).
            const bool straight = c.shape == CapShape::Block;
            const double edge = c.rimY - c.h * (straight ? 0.72 : 0.6);
            // The shape is a big slab whose top and sides lie 1.3 times the cap's size away, so
            // that its lower edge is the part that matters; the clip trims the rest.
            cairo_move_to(cr, c.cx - c.w * 1.3, c.rimY - c.h * 1.3);
            cairo_line_to(cr, c.cx + c.w * 1.3, c.rimY - c.h * 1.3);
            cairo_line_to(cr, c.cx + c.w * 1.3, edge);
            if (straight) {
                cairo_line_to(cr, c.cx - c.w * 1.3, edge);
            } else {
                const int n = 5;
                double step = c.w * 2.6 / n;
                for (int i = 0; i < n; ++i) {
                    // The drips run from right to left because the path has just come down the
                    // right side. Five steps of 0.52 w end at cx - 1.3 w, where closing the path
                    // goes back up the left side. Drops of 5 and 10, times 1.8 in the control
                    // points, give curves about 6.8 and 13.5 units deep.
                    double x0 = c.cx + c.w * 1.3 - i * step;
                    double drop = (i % 2 ? 10 : 5) * s;
                    cairo_curve_to(cr, x0 - step * 0.2, edge + drop * 1.8, x0 - step * 0.8, edge + drop * 1.8,
                                   x0 - step, edge);
                }
            }
            cairo_close_path(cr);
            setColor(cr, pc);
            cairo_fill_preserve(cr);
            stroke(cr, darken(pc, 0.3), 1.6);
            break;
        }
        case Pattern::Icing: {
            // Pink icing with sprinkles round the hole of a doughnut.
            const double edge = c.rimY - c.h * 0.38;
            cairo_move_to(cr, c.cx - c.w * 1.3, c.rimY - c.h * 1.3);
            cairo_line_to(cr, c.cx + c.w * 1.3, c.rimY - c.h * 1.3);
            cairo_line_to(cr, c.cx + c.w * 1.3, edge);
            const int n = 7;
            double step = c.w * 2.6 / n;
            for (int i = 0; i < n; ++i) {
                double x0 = c.cx + c.w * 1.3 - i * step;
                cairo_curve_to(cr, x0 - step * 0.25, edge + (i % 2 ? 9 : 4) * s, x0 - step * 0.75,
                               edge + (i % 2 ? 9 : 4) * s, x0 - step, edge);
            }
            cairo_close_path(cr);
            setColor(cr, pc);
            cairo_fill_preserve(cr);
            stroke(cr, darken(pc, 0.25), 1.6);
            const uint32_t sprinkle[] = {0xFFFFFF, 0xFFE14A, 0x4AAEFF, 0x5ED66A, 0xFF5E5E};
            for (const Dot& d : scatterOnCap(c, rnd, 14, 1.5, 1.8, 0.95)) {
                // Keeps sprinkles off the bare dough: on the default cap, dots below y = 61.2 are
                // left out. The skip comes before the draws for angle and colour, so moving the
                // edge also changes the look of the sprinkles that follow.
                if (d.y > edge - 2) continue;
                double a = rnd.range(0, M_PI);
                cairo_move_to(cr, d.x - std::cos(a) * 3 * s, d.y - std::sin(a) * 3 * s);
                cairo_line_to(cr, d.x + std::cos(a) * 3 * s, d.y + std::sin(a) * 3 * s);
                stroke(cr, hex(sprinkle[static_cast<int>(rnd.range(0, 5)) % 5]), 2.2 * s);
            }
            // The hole.
            cairo_new_path(cr);
            // The hole is painted last so that it covers any sprinkles that fell within it. Its
            // half-height of 0.13 h round 0.8 h matches the gradient's ends at 0.93 h and 0.67 h;
            // move them together.
            ellipsePath(cr, c.cx, c.rimY - c.h * 0.8, c.w * 0.26, c.h * 0.13);
            cairo_pattern_t* hole =
                cairo_pattern_create_linear(0, c.rimY - c.h * 0.93, 0, c.rimY - c.h * 0.67);
            addStop(hole, 0, darken(m.capBottom, 0.55));
            addStop(hole, 1, darken(m.capBottom, 0.2));
            cairo_set_source(cr, hole);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(hole);
            stroke(cr, darken(pc, 0.3), 1.6);
            break;
        }
        case Pattern::Bubbles:
            for (const Dot& d : scatterOnCap(c, rnd, 12, 2, 6, 1.0)) {
                cairo_new_path(cr);
                cairo_arc(cr, d.x, d.y, d.r, 0, 2 * M_PI);
                stroke(cr, pc, 1.4, 0.85);
                cairo_arc(cr, d.x - d.r * 0.35, d.y - d.r * 0.35, d.r * 0.25, 0, 2 * M_PI);
                fill(cr, pc, 0.9);
            }
            break;
        case Pattern::Swirl:
            spiral(cr, c.cx, midY, c.w * 1.1, 2.2, 0);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            stroke(cr, pc, 6.5 * s, 0.9);
            // The second spiral starts half a turn later. One turn moves outward by 0.5 w, 31
            // units on the default cap, so the thin line runs midway between the windings of the
            // thick one.
            spiral(cr, c.cx, midY, c.w * 1.1, 2.2, M_PI);
            stroke(cr, pc2, 3 * s, 0.7);
            break;
        case Pattern::Puffs:
            // Each puff gets its body, edge and highlight before the next, so overlapping puffs
            // look piled up.
            for (const Dot& d : scatterOnCap(c, rnd, 13, 6, 9, 1.1)) {
                cairo_new_path(cr);
                cairo_arc(cr, d.x, d.y, d.r, 0, 2 * M_PI);
                setColor(cr, pc);
                cairo_fill_preserve(cr);
                stroke(cr, darken(m.capBottom, 0.2), 1.2, 0.45);
                cairo_arc(cr, d.x - d.r * 0.3, d.y - d.r * 0.3, d.r * 0.35, 0, 2 * M_PI);
                fill(cr, kWhite, 0.8);
            }
            break;
        case Pattern::Notes:
            note(cr, c.cx - c.w * 0.5, midY + c.h * 0.1, 1.2 * s, pc);
            note(cr, c.cx - c.w * 0.05, midY - c.h * 0.12, 1.4 * s, pc);
            note(cr, c.cx + c.w * 0.45, midY + c.h * 0.15, 1.1 * s, pc);
            break;
        case Pattern::Clock:
            // Taking the smaller of width and height keeps the clock on flat or narrow caps. By
            // default r is 24 round y = 58.4, so the face ends 3.6 units above the rim.
            clockFace(cr, c.cx, c.rimY - c.h * 0.46, std::min(c.w, c.h) * 0.4, pc, 0.95);
            break;
        case Pattern::Magnet: {
            // North red, south blue, with silver poles along the rim.
            cairo_rectangle(cr, c.cx - c.w * 1.3, c.rimY - c.h * 1.3, c.w * 1.3, c.h * 1.6);
            fill(cr, pc);
            cairo_rectangle(cr, c.cx, c.rimY - c.h * 1.3, c.w * 1.3, c.h * 1.6);
            fill(cr, pc2);
            // Painted after both halves so that the silver lies over their lower ends, from 0.22 h
            // above the rim to 0.28 h below it.
            cairo_rectangle(cr, c.cx - c.w * 1.3, c.rimY - c.h * 0.22, c.w * 2.6, c.h * 0.5);
            fill(cr, hex(0xE4E8EE));
            cairo_move_to(cr, c.cx, c.rimY - c.h * 1.3);
            cairo_line_to(cr, c.cx, c.rimY + 10);
            stroke(cr, hex(0xFFFFFF), 1.4, 0.6);
            break;
        }
        case Pattern::Drops:
            for (const Dot& d : scatterOnCap(c, rnd, 7, 3.5, 5, 1.0)) dropPath(cr, d.x, d.y + d.r, d.r);
            fill(cr, pc, 0.95);
            break;
        case Pattern::Dew:
            for (const Dot& d : scatterOnCap(c, rnd, 8, 2.5, 5, 1.0)) {
                cairo_new_path(cr);
                cairo_arc(cr, d.x, d.y, d.r, 0, 2 * M_PI);
                fill(cr, kWhite, 0.35);
                // The fill used up the circle, so it has to be added again for the ring.
                cairo_arc(cr, d.x, d.y, d.r, 0, 2 * M_PI);
                stroke(cr, kWhite, 1.2, 0.9);
                cairo_arc(cr, d.x - d.r * 0.35, d.y - d.r * 0.35, d.r * 0.3, 0, 2 * M_PI);
                fill(cr, kWhite);
            }
            break;
        case Pattern::Aurora:
            for (int i = 0; i < 5; ++i) {
                double x = c.cx - c.w * 0.9 + i * c.w * 0.45;
                Rgb col = i % 2 ? pc2 : pc;
                cairo_new_path(cr);
                cairo_move_to(cr, x - 7 * s, c.rimY - c.h * 0.95);
                cairo_curve_to(cr, x + 6 * s, c.rimY - c.h * 0.7, x - 10 * s, c.rimY - c.h * 0.4, x - 2 * s,
                               c.rimY - c.h * 0.1);
                cairo_line_to(cr, x + 10 * s, c.rimY - c.h * 0.1);
                cairo_curve_to(cr, x + 2 * s, c.rimY - c.h * 0.4, x + 18 * s, c.rimY - c.h * 0.7, x + 5 * s,
                               c.rimY - c.h * 0.95);
                cairo_close_path(cr);
                cairo_pattern_t* g =
                    cairo_pattern_create_linear(0, c.rimY - c.h * 0.95, 0, c.rimY - c.h * 0.1);
                // The same colour at rising opacity lets each curtain fade in from nothing at the
                // top to 0.9 at its foot. The gradient covers exactly the height of the shape.
                addStop(g, 0, col, 0);
                addStop(g, 0.5, col, 0.55);
                addStop(g, 1, col, 0.9);
                cairo_set_source(cr, g);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            }
            break;
        case Pattern::Craters:
            for (const Dot& d : scatterOnCap(c, rnd, 6, 4, 8, 1.0)) {
                cairo_new_path(cr);
                cairo_arc(cr, d.x, d.y, d.r, 0, 2 * M_PI);
                fill(cr, pc, 0.55);
                // Only the lower edge is lit, which makes the disc read as a hollow and not as a
                // bump.
                cairo_arc(cr, d.x, d.y, d.r, M_PI * 0.1, M_PI * 0.9);
                stroke(cr, kWhite, 1.6, 0.7);
            }
            break;
        case Pattern::Nebula: {
            const uint32_t clouds[] = {0xFF7FD0, 0x7FC8FF, 0xC89AFF, 0xFFB0E0};
            for (const Dot& d : scatterOnCap(c, rnd, 5, 12, 18, 1.2)) {
                Rgb col = hex(clouds[static_cast<int>(rnd.range(0, 4)) % 4]);
                cairo_pattern_t* g = cairo_pattern_create_radial(d.x, d.y, 0, d.x, d.y, d.r);
                addStop(g, 0, col, 0.75);
                // The cloud fades to nothing exactly at the radius of the circle filled below, so
                // no edge shows.
                addStop(g, 1, col, 0);
                cairo_set_source(cr, g);
                cairo_arc(cr, d.x, d.y, d.r, 0, 2 * M_PI);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            }
            for (const Dot& d : scatterOnCap(c, rnd, 18, 0.8, 1.6, 1.05))
                cairo_new_sub_path(cr), cairo_arc(cr, d.x, d.y, d.r, 0, 2 * M_PI);
            fill(cr, kWhite, 0.95);
            break;
        }
        case Pattern::Galaxy: {
            const double gx = c.cx, gy = midY;
            cairo_pattern_t* core = cairo_pattern_create_radial(gx, gy, 0, gx, gy, c.w * 0.35);
            addStop(core, 0, hex(0xFFF4C0), 0.95);
            addStop(core, 1, pc2, 0);
            cairo_set_source(cr, core);
            // Beyond its last stop a cairo gradient goes on with that stop's colour, here fully
            // transparent, so painting the whole clip changes only the glowing core.
            cairo_paint(cr);
            cairo_pattern_destroy(core);
            for (int arm = 0; arm < 2; ++arm)
                for (int i = 0; i < 26; ++i) {
                    double t = i / 26.0;
                    // The second arm starts half a turn from the first. Both wind through 2.72 pi
                    // as t goes to 1, about 1.36 turns, while the dots shrink from 2.2 s + 0.8
                    // towards 0.8. Flattening y to 0.6 makes the disc look tilted.
                    double a = arm * M_PI + t * 3.4 * M_PI * 0.8;
                    double r = c.w * 0.95 * t + 2;
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, gx + std::cos(a) * r, gy + std::sin(a) * r * 0.6, (1.0 - t) * 2.2 * s + 0.8,
                              0, 2 * M_PI);
                }
            fill(cr, pc, 0.95);
            break;
        }
        case Pattern::Fur:
            for (const Dot& d : scatterOnCap(c, rnd, 60, 1, 1.2, 1.15)) {
                // Hairs point away from the middle of the cap, up to 0.4 radians (about 23
                // degrees) off, so the coat spreads outward without looking combed.
                double a = std::atan2(d.y - midY, d.x - c.cx) + rnd.range(-0.4, 0.4);
                cairo_move_to(cr, d.x, d.y);
                cairo_line_to(cr, d.x + std::cos(a) * 4 * s, d.y + std::sin(a) * 4 * s);
            }
            stroke(cr, pc, 1.6, 0.8);
            break;
        case Pattern::Mirror: {
            const double mx = c.cx, my = c.rimY - c.h * 0.48, rx = c.w * 0.45, ry = c.h * 0.34;
            cairo_new_path(cr);
            ellipsePath(cr, mx, my, rx, ry);
            cairo_pattern_t* g = cairo_pattern_create_linear(mx - rx, my - ry, mx + rx, my + ry);
            addStop(g, 0, hex(0xFFFFFF));
            addStop(g, 0.5, hex(0xCDE8FF));
            addStop(g, 1, hex(0x9AC0E8));
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
            stroke(cr, pc, 3);
            // The little mushroom looking back from the mirror.
            cairo_move_to(cr, mx - rx * 0.45, my + ry * 0.1);
            cairo_curve_to(cr, mx - rx * 0.45, my - ry * 0.6, mx + rx * 0.45, my - ry * 0.6, mx + rx * 0.45,
                           my + ry * 0.1);
            cairo_close_path(cr);
            cairo_rectangle(cr, mx - rx * 0.16, my + ry * 0.1, rx * 0.32, ry * 0.55);
            fill(cr, hex(0x8AA8D0), 0.55);
            cairo_move_to(cr, mx - rx * 0.6, my + ry * 0.3);
            cairo_line_to(cr, mx - rx * 0.2, my - ry * 0.6);
            cairo_move_to(cr, mx - rx * 0.35, my + ry * 0.5);
            cairo_line_to(cr, mx - rx * 0.1, my - ry * 0.05);
            stroke(cr, kWhite, 2, 0.9);
            break;
        }
        case Pattern::Wind:
            for (int i = 0; i < 3; ++i) {
                double y = c.rimY - c.h * (0.3 + i * 0.22), x0 = c.cx - c.w * (0.9 - i * 0.15);
                double x1 = c.cx + c.w * (0.25 + i * 0.1);
                cairo_move_to(cr, x0, y);
                cairo_line_to(cr, x1, y);
                // The arc's centre is 5 s above the line, so its start at pi / 2 is exactly the
                // line's end and cairo adds no joining stroke. It sweeps 1.7 pi, leaving the curl
                // open.
                cairo_arc(cr, x1, y - 5 * s, 5 * s, M_PI / 2, M_PI * 2.2);
            }
            stroke(cr, pc, 3 * s, 0.9);
            break;
        case Pattern::Fireflies:
            for (const Dot& d : scatterOnCap(c, rnd, 8, 2, 3, 1.0)) {
                cairo_pattern_t* g = cairo_pattern_create_radial(d.x, d.y, 0, d.x, d.y, d.r * 3);
                addStop(g, 0, pc, 0.9);
                addStop(g, 1, pc, 0);
                cairo_set_source(cr, g);
                // The halo reaches three radii and goes down first; the bright core is then drawn
                // over its middle.
                cairo_arc(cr, d.x, d.y, d.r * 3, 0, 2 * M_PI);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
                cairo_arc(cr, d.x, d.y, d.r * 0.8, 0, 2 * M_PI);
                fill(cr, hex(0xFFFFE0));
            }
            break;
        case Pattern::Macaron: {
            // Two shells with the cream filling between them and the ruffled "feet" of each shell.
            const double y0 = c.rimY - c.h * 0.52, y1 = c.rimY - c.h * 0.3;
            cairo_rectangle(cr, c.cx - c.w * 1.3, y0, c.w * 2.6, y1 - y0);
            fill(cr, pc);
            const Rgb shell = darken(m.capBottom, 0.1);
            for (double y : {y0, y1}) {
                cairo_move_to(cr, c.cx - c.w * 1.2, y);
                cairo_line_to(cr, c.cx + c.w * 1.2, y);
                stroke(cr, outlineOf(shell), 2.2);
                for (double x = c.cx - c.w * 1.1; x < c.cx + c.w * 1.1; x += 5.5 * s) {
                    cairo_new_sub_path(cr);
                    // Beads sit above the upper line and below the lower one, on the shells and
                    // not on the cream. Comparing doubles with == works here because y is an
                    // unchanged copy of y0 or y1.
                    cairo_arc(cr, x, y + (y == y0 ? -1.5 : 1.5) * s, 2.4 * s, 0, 2 * M_PI);
                }
                fill(cr, lighten(shell, 0.15));
            }
            break;
        }
        case Pattern::Drum: {
            // The drum skin on top and two rows of brass studs.
            cairo_new_path(cr);
            ellipsePath(cr, c.cx, c.rimY - c.h + 5, c.w * 0.98, 9);
            setColor(cr, hex(0xFFF4DC));
            cairo_fill_preserve(cr);
            stroke(cr, outlineOf(m.capBottom), 2);
            for (double v : {0.72, 0.12})
                for (double u = -0.85; u <= 0.86; u += 0.34) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, c.cx + u * c.w, c.rimY - c.h * v, 2.6 * s, 0, 2 * M_PI);
                }
            fill(cr, pc);
            break;
        }
        case Pattern::Leaves: {
            const uint32_t greens[] = {0x7ED957, 0x4CB04A, 0xA8E070};
            for (const Dot& d : scatterOnCap(c, rnd, 14, 5, 7, 1.15)) {
                cairo_new_path(cr);
                leafShape(cr, d.x, d.y, d.r * 2.2, rnd.range(-1, 1));
                Rgb col = hex(greens[static_cast<int>(rnd.range(0, 3)) % 3]);
                // The leaf has its own green, so it is filled and outlined at once, the edge being
                // a darker shade of the same colour.
                setColor(cr, col, 0.95);
                cairo_fill_preserve(cr);
                stroke(cr, darken(col, 0.35), 1.2, 0.7);
            }
            break;
        }
        case Pattern::Fossil: {
            // A leaf caught in the amber long ago.
            cairo_new_path(cr);
            leafShape(cr, c.cx + c.w * 0.1, midY, c.w * 0.55, -0.5);
            fill(cr, pc, 0.55);
            // The vein runs through the leaf's centre at cx + 0.1 w. On a 62 by 60 cap it is about
            // 34 units long, like the leaf, and slopes by 0.44 radians against the leaf's 0.5. Its
            // slope follows the cap's proportions while the leaf's turn is fixed.
            cairo_move_to(cr, c.cx - c.w * 0.15, midY + c.h * 0.12);
            cairo_line_to(cr, c.cx + c.w * 0.35, midY - c.h * 0.12);
            stroke(cr, pc, 1.4, 0.6);
            for (const Dot& d : scatterOnCap(c, rnd, 6, 1.2, 2.4, 0.9))
                cairo_new_sub_path(cr), cairo_arc(cr, d.x, d.y, d.r, 0, 2 * M_PI);
            fill(cr, kWhite, 0.6);
            break;
        }
        case Pattern::Mirage:
            for (int i = 0; i < 5; ++i) {
                double y = c.rimY - c.h * (0.15 + i * 0.18);
                cairo_move_to(cr, c.cx - c.w * 1.2, y);
                // Each curve is 8 s long and ends at the height where it began, so the next one
                // continues from there. Control points above and then below the line make one full
                // wave.
                for (double x = c.cx - c.w * 1.2; x < c.cx + c.w * 1.2; x += 8 * s)
                    cairo_curve_to(cr, x + 2 * s, y - 3 * s, x + 6 * s, y + 3 * s, x + 8 * s, y);
            }
            stroke(cr, pc, 2.4 * s, 0.7);
            break;
        case Pattern::HatBand: {
            // A band round the foot of a pointed hat, with a gold buckle.
            cairo_new_path(cr);
            cairo_move_to(cr, c.cx - c.w * 1.2, c.rimY - c.h * 0.12);
            // With its ends at 0.12 h and its control points at 0.2 h, the curve passes the middle
            // at 0.18 h, the height the buckle is placed at. Changing the curve means moving the
            // buckle too.
            cairo_curve_to(cr, c.cx - c.w * 0.4, c.rimY - c.h * 0.2, c.cx + c.w * 0.4, c.rimY - c.h * 0.2,
                           c.cx + c.w * 1.2, c.rimY - c.h * 0.12);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            stroke(cr, pc, 11 * s);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_new_path(cr);
            roundedRect(cr, c.cx - 6 * s, c.rimY - c.h * 0.18 - 6 * s, 12 * s, 11 * s, 2);
            stroke(cr, hex(0xFFD24A), 2.6 * s);
            break;
        }
    }
    // Leaves the context without a path, so that nothing from here gets into the next painter's
    // fill or stroke.
    cairo_new_path(cr);
}

}  // namespace

// The second pattern goes over the first with the two colours swapped, so it stands out from it.
// If both patterns are the same, the seeds match too and the second covers the first mark for
// mark. The caller must have set the cap's clip, since nothing here limits the drawing.
void paintPattern(cairo_t* cr, const MushroomLook& m, const Cap& c) {
    marks(cr, m, c, m.pattern, m.patternColor, m.patternColor2);
    if (m.pattern2 != Pattern::Plain) marks(cr, m, c, m.pattern2, m.patternColor2, m.patternColor);
}

}  // namespace art::mushroom
