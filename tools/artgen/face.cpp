/*
 * Paints a face from a set of options, with all sizes multiplied by one scale. The given point
 * lies midway between the eyes, and the mouth hangs a fixed distance below it. Blush goes down
 * first, then each eye with its brow, then the mouth. Line caps and joins are taken from the
 * caller's context, and the current path must be empty on entry, since the first fill would
 * include whatever is left in it.
 */
#include "face.h"

#include <algorithm>
#include <cmath>

namespace art {

void drawFace(cairo_t* cr, const Face& m, double x, double y, double s, Rgb ink) {
    const double ex = m.eyeGap * s;
    // Blush first, so the eyes sit on top of it.
    for (int side : {-1, 1}) {
        // Alpha is the same for both cheeks, so the loop ends at once instead of skipping one
        // side.
        if (m.blushAlpha <= 0) break;
        cairo_save(cr);
        cairo_translate(cr, x + side * (ex + 6.5 * s), y + 4.8 * s);
        cairo_scale(cr, 4.6 * s * m.blushSize, 2.7 * s * m.blushSize);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, m.blush, m.blushAlpha);
        cairo_fill(cr);
    }
    auto ellipse = [&](double cx, double cy, double rx, double ry) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    auto openEye = [&](double cx, double rx, double ry, int highlights) {
        ellipse(cx, y, rx, ry);
        setColor(cr, ink);
        cairo_fill(cr);
        // The highlight has a least radius, so that small faces keep a visible glint: at s = 0.5 a
        // dot eye has rx 1.7, and 0.646 is raised to 1.2.
        cairo_arc(cr, cx + rx * 0.3, y - ry * 0.35, std::max(1.2, rx * 0.38), 0, 2 * M_PI);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
        if (highlights > 1) {
            cairo_arc(cr, cx - rx * 0.32, y + ry * 0.4, std::max(0.7, rx * 0.2), 0, 2 * M_PI);
            cairo_fill(cr);
        }
    };
    auto happyEye = [&](double cx) {
        cairo_new_path(cr);
        // y grows downwards, so angles from 1.15 to 1.85 pi pass over the top and give an arch.
        // Its peak lies at y - 1.8 * s.
        cairo_arc(cr, cx, y + 2 * s, 3.8 * s, M_PI * 1.15, M_PI * 1.85);
        setColor(cr, ink);
        cairo_set_line_width(cr, 2.5 * s);
        cairo_stroke(cr);
    };
    for (int side : {-1, 1}) {
        double cx = x + side * ex;
        switch (m.eyes) {
            case Eyes::Dot:
                openEye(cx, 3.4 * s, 4.4 * s, 1);
                break;
            case Eyes::Shiny:
                openEye(cx, 4.4 * s, 5.6 * s, 2);
                break;
            case Eyes::Oval:
                openEye(cx, 2.9 * s, 5.3 * s, 1);
                break;
            case Eyes::Happy:
                happyEye(cx);
                break;
            case Eyes::Sleepy:
                // Closed, drooping lids.
                cairo_new_path(cr);
                // The negative direction from 0.85 to 0.15 pi does not change the side: it still
                // runs through 0.5 pi, the lowest point, at y + 2.3 * s.
                cairo_arc_negative(cr, cx, y - 1.5 * s, 3.8 * s, M_PI * 0.85, M_PI * 0.15);
                setColor(cr, ink);
                cairo_set_line_width(cr, 2.3 * s);
                cairo_stroke(cr);
                break;
            case Eyes::Wink:
                // Side -1 is the left eye on the canvas; it stays open while the right one closes.
                if (side < 0)
                    openEye(cx, 3.8 * s, 4.9 * s, 1);
                else
                    happyEye(cx);
                break;
            case Eyes::Star:
                ellipse(cx, y, 4.5 * s, 5.7 * s);
                setColor(cr, ink);
                cairo_fill(cr);
                sparklePath(cr, cx + 1.1 * s, y - 1.5 * s, 3 * s);
                setColor(cr, {1, 1, 1});
                cairo_fill(cr);
                cairo_arc(cr, cx - 1.6 * s, y + 2.6 * s, 0.9 * s, 0, 2 * M_PI);
                cairo_fill(cr);
                break;
        }
        if (m.brows) {
            cairo_new_path(cr);
            // Multiplying by side mirrors the brow: it starts 3.5 units towards the nose and ends
            // 4 units outwards, slightly lower.
            cairo_move_to(cr, cx - 3.5 * s * side, y - 8.5 * s);
            cairo_curve_to(cr, cx - 1 * s * side, y - 10 * s, cx + 2 * s * side, y - 10 * s,
                           cx + 4 * s * side, y - 8 * s);
            setColor(cr, ink);
            cairo_set_line_width(cr, 1.8 * s);
            cairo_stroke(cr);
        }
    }
    const double my = y + 6.5 * s;
    cairo_new_path(cr);
    setColor(cr, ink);
    cairo_set_line_width(cr, 2.2 * s);
    switch (m.mouth) {
        case Mouth::Smile:
            cairo_arc(cr, x, my - 2.5 * s, 4.2 * s, 0.2 * M_PI, 0.8 * M_PI);
            cairo_stroke(cr);
            break;
        case Mouth::Tiny:
            cairo_arc(cr, x, my - 1.8 * s, 2.6 * s, 0.22 * M_PI, 0.78 * M_PI);
            cairo_stroke(cr);
            break;
        case Mouth::Cat:
            cairo_arc(cr, x - 2.3 * s, my - 0.8 * s, 2.3 * s, 0.05 * M_PI, 0.95 * M_PI);
            // Without a new sub path, cairo would join the two arcs with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + 2.3 * s, my - 0.8 * s, 2.3 * s, 0.05 * M_PI, 0.95 * M_PI);
            cairo_stroke(cr);
            break;
        case Mouth::Open:
        case Mouth::Tongue: {
            double w = m.mouth == Mouth::Open ? 4.8 * s : 4.0 * s;
            cairo_move_to(cr, x - w, my - 1 * s);
            cairo_curve_to(cr, x - w, my + 5.5 * s, x + w, my + 5.5 * s, x + w, my - 1 * s);
            cairo_close_path(cr);
            setColor(cr, hex(0x8C2A2A));
            cairo_fill_preserve(cr);
            cairo_save(cr);
            // The tongue is a circle whose lower part would stick out: it reaches down to my + 7.8
            // * s, while the mouth ends near my + 3.9 * s. The clip cuts it at the mouth's edge,
            // and the restore lifts the clip again.
            cairo_clip_preserve(cr);
            cairo_new_path(cr);
            cairo_arc(cr, x + (m.mouth == Mouth::Tongue ? 1.5 * s : 0), my + 4.6 * s, 3.2 * s, 0, 2 * M_PI);
            setColor(cr, hex(0xFF7F8F));
            cairo_fill(cr);
            cairo_restore(cr);
            setColor(cr, ink);
            cairo_set_line_width(cr, 1.8 * s);
            cairo_stroke(cr);
            break;
        }
    }
}

}  // namespace art
