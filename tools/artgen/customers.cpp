/*
 * Draws one of five character portraits by stacking filled and outlined shapes from back to front.
 * drawCustomer scales the shared 120-unit layout, sets round joins and caps, and calls the
 * portrait picked by number. The portraits build on shoulders, circleSoft and gnomeHat, and all
 * but the frog add their features with drawFace. The order of the calls is the paint order, so
 * moving a part earlier lets later ones cover it. A fill or stroke that does not preserve the path
 * leaves it empty for the next part.
 */
#include <cmath>

#include "face.h"
#include "pictures.h"

namespace art {
namespace {

// Portraits are laid out in a 120-unit square.
constexpr double kBox = 120;
constexpr double kLine = 2.8;
const Rgb kInk = hex(0x3A2416);
const Rgb kSkin = hex(0xFFD9B8);

// top is the height of the neck at x = 60. The lower edge lies at 122, so its 2.8-wide line spans
// 120.6 to 123.4 and falls below the 120-unit square.
void shoulders(cairo_t* cr, Rgb color, double top) {
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 122);
    cairo_curve_to(cr, 16, top + 14, 34, top, 60, top);
    cairo_curve_to(cr, 86, top, 104, top + 14, 104, 122);
    cairo_close_path(cr);
    fillSoft(cr, color, 44, top + 6, 60, kLine);
}

// Places the light up and to the left. For r = 27 it sits 10.8 left and 12.2 up, about 0.6 r from
// the centre, so the gradient of 1.5 r reaches its darkest shade just inside the lower right rim.
void circleSoft(cairo_t* cr, double x, double y, double r, Rgb color, double line = kLine) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fillSoft(cr, color, x - r * 0.4, y - r * 0.45, r * 1.5, line);
}

// A pointed dwarf's hat with its brim at brimY; bend -1 droops the tip left, +1 right.
void gnomeHat(cairo_t* cr, Rgb color, Rgb band, double brimY, int bend, double pompomR) {
    cairo_save(cr);
    // Mirroring maps x to 120 - x, so the pompom at 99 lands at 21, and the shading flips too.
    // Only the sign of bend counts, and 0 droops right like +1.
    if (bend < 0) {
        cairo_translate(cr, kBox, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 28, brimY + 2);
    cairo_curve_to(cr, 30, brimY - 20, 46, brimY - 40, 70, brimY - 46);
    cairo_curve_to(cr, 82, brimY - 49, 92, brimY - 44, 98, brimY - 34);
    cairo_curve_to(cr, 88, brimY - 34, 84, brimY - 28, 86, brimY - 16);
    cairo_curve_to(cr, 88, brimY - 8, 92, brimY - 2, 92, brimY + 2);
    cairo_curve_to(cr, 72, brimY - 4, 48, brimY - 4, 28, brimY + 2);
    cairo_close_path(cr);
    fillSoft(cr, color, 50, brimY - 36, 60, kLine);
    // Brim band.
    cairo_move_to(cr, 26, brimY + 2);
    cairo_curve_to(cr, 46, brimY - 6, 74, brimY - 6, 94, brimY + 2);
    // The same curve is stroked twice: 11 wide in the dark colour, then 7 wide in the band colour,
    // which leaves a border of 2 on each side.
    cairo_set_line_width(cr, 11);
    setColor(cr, outlineOf(band));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 7);
    setColor(cr, band);
    cairo_stroke(cr);
    circleSoft(cr, 99, brimY - 33, pompomR, hex(0xFFFFFF), 2.2);
    cairo_restore(cr);
}

void dwarf(cairo_t* cr) {
    shoulders(cr, hex(0x5BB04A), 96);
    // Buttons down the tunic.
    for (double y : {106.0, 116.0}) circleSoft(cr, 60, y, 3, hex(0xFFD24A), 1.4);
    // Ears go in before the head, whose circle spans 33 to 87 and hides their inner halves.
    circleSoft(cr, 33, 72, 6.5, kSkin);
    circleSoft(cr, 87, 72, 6.5, kSkin);
    circleSoft(cr, 60, 70, 27, kSkin);
    // Brown hair peeping out under the hat.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        ellipsePath(cr, 60 + side * 23, 58, 8, 9);
        fillSoft(cr, hex(0x9A5A2C), 60 + side * 23 - 3, 54, 12, 2.2);
    }
    gnomeHat(cr, hex(0xE8413C), hex(0xFFF1D6), 52, 1, 7);
    drawFace(cr, Face{Eyes::Shiny, Mouth::Open}, 60, 72, 1.05, kInk);
    // The nose comes after the face so it stays on top of it.
    circleSoft(cr, 60, 79, 5.5, hex(0xFFAE8C), 2.0);
}

void elder(cairo_t* cr) {
    shoulders(cr, hex(0x7B5BC4), 94);
    circleSoft(cr, 34, 70, 6, kSkin);
    circleSoft(cr, 86, 70, 6, kSkin);
    circleSoft(cr, 60, 68, 26, hex(0xF7CFAE));
    // The long white beard flows over the robe.
    cairo_new_path(cr);
    // The beard's upper edge sags from 72 at the cheeks to 82.5 in the middle, leaving the face
    // above it clear.
    cairo_move_to(cr, 35, 72);
    cairo_curve_to(cr, 28, 92, 40, 114, 54, 119);
    cairo_curve_to(cr, 57, 115, 59, 113, 60, 120);
    cairo_curve_to(cr, 61, 113, 63, 115, 66, 119);
    cairo_curve_to(cr, 80, 114, 92, 92, 85, 72);
    cairo_curve_to(cr, 76, 86, 44, 86, 35, 72);
    cairo_close_path(cr);
    fillSoft(cr, hex(0xF6F6FA), 50, 84, 40, kLine);
    // Moustache.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 60, 82);
        cairo_curve_to(cr, 60 + side * 6, 77, 60 + side * 16, 79, 60 + side * 18, 86);
        cairo_curve_to(cr, 60 + side * 12, 84, 60 + side * 6, 86, 60, 85);
        cairo_close_path(cr);
        fillSoft(cr, hex(0xFFFFFF), 60 + side * 8, 80, 12, 2.0);
    }
    gnomeHat(cr, hex(0x4E63D6), hex(0xFFD24A), 50, -1, 6);
    // A golden star on the hat.
    cairo_new_path(cr);
    // Placed in plain portrait coordinates, as gnomeHat has undone its mirroring. The radius 7
    // around y = 30 gives the 23 to 37 passed to fillGlossy.
    starPath(cr, 58, 30, 7, 0.45, 0.1);
    fillGlossy(cr, hex(0xFFD24A), 23, 37, 1.8);
    drawFace(cr, Face{Eyes::Happy, Mouth::Smile, false, hex(0xFF8FA0), 0.45, 10}, 60, 70, 1.0, kInk);
    // Bushy white brows.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 60 + side * 6, 60);
        cairo_curve_to(cr, 60 + side * 10, 56, 60 + side * 15, 56, 60 + side * 19, 60);
        setColor(cr, hex(0x9A9AB0));
        cairo_set_line_width(cr, 7);
        // Keeping the path lets the narrower white stroke run over the grey one, leaving a grey
        // rim of 1.2.
        cairo_stroke_preserve(cr);
        setColor(cr, {1, 1, 1});
        cairo_set_line_width(cr, 4.6);
        cairo_stroke(cr);
    }
    // Reaches down to 82, where the two halves of the moustache meet, and so has to come after
    // them.
    circleSoft(cr, 60, 76, 6, hex(0xFFAE8C), 2.0);
}

void frog(cairo_t* cr) {
    const Rgb green = hex(0x6CC24A);
    // Body, head and eye bumps share one outline: outlines of all first, fills after.
    auto silhouette = [&](bool fill) {
        cairo_new_path(cr);
        if (fill) {
            // Only the body is painted here, with its own outline from shoulders; the eye bumps
            // and head are filled further down with an outline width of 0.
            shoulders(cr, hex(0x86D060), 100);
        } else {
            // Repeats the curve of shoulders for top = 100, so the two have to change together.
            cairo_move_to(cr, 16, 122);
            cairo_curve_to(cr, 16, 114, 34, 100, 60, 100);
            cairo_curve_to(cr, 86, 100, 104, 114, 104, 122);
            cairo_close_path(cr);
            ellipsePath(cr, 60, 74, 43, 30);
            // Without a new sub-path the arc would be joined to the ellipse by a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 36, 48, 15, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 84, 48, 15, 0, 2 * M_PI);
            setColor(cr, outlineOf(green));
            // Twice the usual width, because the fills painted later cover the inner half. No line
            // remains where head and eye bumps overlap.
            cairo_set_line_width(cr, kLine * 2);
            cairo_stroke(cr);
        }
    };
    silhouette(false);
    silhouette(true);
    cairo_new_path(cr);
    ellipsePath(cr, 60, 114, 24, 14);
    setColor(cr, hex(0xE8F8C8));
    cairo_fill(cr);
    for (double x : {36.0, 84.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, x, 48, 15, 0, 2 * M_PI);
        fillSoft(cr, green, x - 6, 40, 22, 0);
    }
    cairo_new_path(cr);
    ellipsePath(cr, 60, 74, 43, 30);
    // Painted after the eye bumps so that it hides their lower parts, which reach down to 63 while
    // the head starts at 44.
    fillSoft(cr, green, 46, 58, 60, 0);
    for (double x : {36.0, 84.0}) {
        circleSoft(cr, x, 47, 10.5, hex(0xFFFFFF), 2.0);
        cairo_new_path(cr);
        cairo_arc(cr, x + 1.5, 49, 6, 0, 2 * M_PI);
        setColor(cr, kInk);
        cairo_fill(cr);
        cairo_arc(cr, x + 3.5, 46.5, 2.2, 0, 2 * M_PI);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
    }
    // The wide frog smile.
    cairo_new_path(cr);
    cairo_move_to(cr, 34, 80);
    cairo_curve_to(cr, 44, 94, 76, 94, 86, 80);
    setColor(cr, outlineOf(green));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        ellipsePath(cr, 60 + side * 30, 78, 6, 3.5);
        setColor(cr, hex(0xFF7F9F), 0.6);
        cairo_fill(cr);
    }
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_arc(cr, 60 + side * 4, 70, 1.4, 0, 2 * M_PI);
        setColor(cr, outlineOf(green));
        cairo_fill(cr);
    }
    // A little flower tucked behind an eye.
    for (int i = 0; i < 5; ++i) {
        // Five petals 72 degrees apart. They share one light point at (96, 33), so they shade as
        // one flower, and the centre painted last hides where they meet.
        double a = i * 2 * M_PI / 5;
        cairo_new_path(cr);
        cairo_arc(cr, 98 + std::cos(a) * 5, 36 + std::sin(a) * 5, 4, 0, 2 * M_PI);
        fillSoft(cr, hex(0xFF9CC2), 96, 33, 10, 1.4);
    }
    circleSoft(cr, 98, 36, 3.2, hex(0xFFE066), 1.2);
}

void squirrel(cairo_t* cr) {
    const Rgb fur = hex(0xD4843A);
    const Rgb cream = hex(0xFFF1DC);
    // The big fluffy tail curls up behind.
    cairo_new_path(cr);
    // Painted first so that the body and head cover its root.
    cairo_move_to(cr, 78, 122);
    cairo_curve_to(cr, 118, 112, 124, 74, 112, 44);
    cairo_curve_to(cr, 104, 22, 80, 14, 70, 28);
    cairo_curve_to(cr, 84, 28, 96, 38, 96, 56);
    cairo_curve_to(cr, 96, 80, 84, 96, 70, 104);
    cairo_close_path(cr);
    fillSoft(cr, hex(0xE39A4E), 100, 40, 70, kLine);
    cairo_new_path(cr);
    cairo_move_to(cr, 76, 30);
    cairo_curve_to(cr, 86, 22, 102, 26, 108, 38);
    cairo_curve_to(cr, 98, 34, 88, 34, 76, 30);
    setColor(cr, hex(0xFFE2B8), 0.9);
    cairo_fill(cr);
    shoulders(cr, fur, 98);
    cairo_new_path(cr);
    ellipsePath(cr, 60, 116, 18, 14);
    setColor(cr, cream);
    cairo_fill(cr);
    // Ears with tufts.
    for (int side : {-1, 1}) {
        double x = 60 + side * 20;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 10, 52);
        cairo_curve_to(cr, x - 10, 40, x - 4, 30, x + side * 2, 24);
        cairo_curve_to(cr, x + side * 6, 30, x + 10, 40, x + 10, 52);
        cairo_close_path(cr);
        fillSoft(cr, fur, x - 3, 36, 20, kLine);
        cairo_new_path(cr);
        cairo_move_to(cr, x - 5, 50);
        cairo_curve_to(cr, x - 5, 42, x - 2, 36, x + side * 1.5, 32);
        cairo_curve_to(cr, x + side * 4, 36, x + 5, 42, x + 5, 50);
        cairo_close_path(cr);
        setColor(cr, hex(0xFFB8A8));
        cairo_fill(cr);
    }
    circleSoft(cr, 60, 70, 28, fur);
    // Cream cheeks and muzzle.
    cairo_new_path(cr);
    // One path and one fill for all three patches. The ellipses run the same way round, so Cairo's
    // default winding rule keeps their overlaps filled.
    ellipsePath(cr, 60, 84, 17, 12);
    ellipsePath(cr, 44, 80, 10, 9);
    ellipsePath(cr, 76, 80, 10, 9);
    setColor(cr, cream);
    cairo_fill(cr);
    drawFace(cr, Face{Eyes::Shiny, Mouth::Cat, false, hex(0xFF7F9F), 0.5, 12}, 60, 70, 1.15, kInk);
    cairo_new_path(cr);
    ellipsePath(cr, 60, 77, 3.6, 2.6);
    setColor(cr, hex(0x5A3020));
    cairo_fill(cr);
    // Front teeth.
    cairo_new_path(cr);
    roundedRect(cr, 57, 84.5, 6, 5, 1.2);
    setColor(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The line between the teeth reuses the ink and width set above, and spans the height of the
    // box, 84.5 to 84.5 + 5.
    cairo_move_to(cr, 60, 84.5);
    cairo_line_to(cr, 60, 89.5);
    cairo_stroke(cr);
}

void fairy(cairo_t* cr) {
    const Rgb hair = hex(0xFFA6D2);
    // Wings.
    for (int side : {-1, 1}) {
        for (int pair = 0; pair < 2; ++pair) {
            cairo_save(cr);
            // pair 0 is the large upper wing and pair 1 the small lower one; side flips both the
            // offset and the rotation.
            cairo_translate(cr, 60 + side * (pair ? 30 : 34), pair ? 96 : 64);
            cairo_rotate(cr, side * (pair ? 0.7 : -0.5));
            cairo_new_path(cr);
            ellipsePath(cr, 0, 0, pair ? 16 : 24, pair ? 10 : 15);
            // The path stays after the restore, but the gradient is now laid out in portrait
            // coordinates. Its centre at (60, 74) is thus shared by the four wings, which grow
            // bluer away from the body.
            cairo_restore(cr);
            cairo_pattern_t* g = cairo_pattern_create_radial(60, 74, 10, 60, 74, 70);
            addStop(g, 0, hex(0xFFFFFF), 0.9);
            addStop(g, 1, hex(0x9FE3FF), 0.8);
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
            setColor(cr, hex(0x5FA8D8));
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
        }
    }
    // Long hair behind, falling in waves past the shoulders.
    cairo_new_path(cr);
    cairo_move_to(cr, 60, 34);
    cairo_curve_to(cr, 30, 34, 24, 60, 26, 80);
    cairo_curve_to(cr, 27, 94, 18, 100, 22, 110);
    cairo_curve_to(cr, 28, 116, 36, 108, 40, 104);
    cairo_line_to(cr, 80, 104);
    cairo_curve_to(cr, 84, 108, 92, 116, 98, 110);
    cairo_curve_to(cr, 102, 100, 93, 94, 94, 80);
    cairo_curve_to(cr, 96, 60, 90, 34, 60, 34);
    cairo_close_path(cr);
    fillSoft(cr, hair, 48, 46, 70, kLine);
    shoulders(cr, hex(0x9FE0C8), 100);
    cairo_new_path(cr);
    cairo_move_to(cr, 46, 100);
    cairo_curve_to(cr, 52, 108, 68, 108, 74, 100);
    setColor(cr, {1, 1, 1});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Little pointed fairy ears.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        // The ear roots at 24 from the middle lie inside the head circle of radius 27, which is
        // painted next and hides the joint.
        cairo_move_to(cr, 60 + side * 24, 62);
        cairo_curve_to(cr, 60 + side * 30, 58, 60 + side * 36, 54, 60 + side * 38, 50);
        cairo_curve_to(cr, 60 + side * 36, 60, 60 + side * 32, 68, 60 + side * 24, 72);
        cairo_close_path(cr);
        fillSoft(cr, hex(0xFFE6D4), 60 + side * 28, 58, 14, 2.2);
    }
    circleSoft(cr, 60, 68, 27, hex(0xFFE6D4));
    // Side-swept fringe with a parting, leaving the face open.
    cairo_new_path(cr);
    cairo_move_to(cr, 33, 70);
    cairo_curve_to(cr, 28, 46, 44, 36, 60, 36);
    cairo_curve_to(cr, 78, 36, 92, 46, 87, 70);
    cairo_curve_to(cr, 84, 58, 80, 52, 74, 50);
    cairo_curve_to(cr, 70, 54, 62, 56, 54, 54);
    cairo_curve_to(cr, 50, 50, 48, 48, 47, 46);
    cairo_curve_to(cr, 42, 52, 36, 58, 33, 70);
    cairo_close_path(cr);
    fillSoft(cr, hair, 52, 40, 40, kLine);
    cairo_new_path(cr);
    cairo_move_to(cr, 44, 42);
    cairo_curve_to(cr, 52, 39, 60, 39, 66, 41);
    setColor(cr, {1, 1, 1}, 0.6);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    // Flower crown.
    const uint32_t petals[] = {0xFFFFFF, 0xFFE066, 0xFFFFFF, 0xB8F0FF, 0xFFFFFF};
    for (int i = 0; i < 5; ++i) {
        // Flowers sit on an arc of radius 28 around (60, 64), from 207 to 333 degrees in steps of
        // 31.5. With y downwards 270 is the top, so the third flower lands at (60, 36).
        double a = M_PI * (1.15 + i * 0.175);
        double fx = 60 + std::cos(a) * 28, fy = 64 + std::sin(a) * 28;
        for (int k = 0; k < 5; ++k) {
            double b = k * 2 * M_PI / 5;
            cairo_new_path(cr);
            cairo_arc(cr, fx + std::cos(b) * 3.2, fy + std::sin(b) * 3.2, 2.8, 0, 2 * M_PI);
            fillSoft(cr, hex(petals[i]), fx - 1, fy - 2, 6, 1.1);
        }
        circleSoft(cr, fx, fy, 2, hex(0xFF9C5A), 0.8);
    }
    // Comes after fringe and crown so that no hair covers the features.
    drawFace(cr, Face{Eyes::Star, Mouth::Tiny, false, hex(0xFF7F9F), 0.55, 10}, 60, 72, 1.05, hex(0x4A2A5A));
    for (int side : {-1, 1}) {
        // Eyelashes.
        cairo_new_path(cr);
        cairo_move_to(cr, 60 + side * 14.5, 68);
        cairo_line_to(cr, 60 + side * 17.5, 65.5);
        setColor(cr, hex(0x4A2A5A));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    // drawSparkle adds to the current path, which the eyelash stroke has just emptied.
    drawSparkle(cr, 18, 30, 7, hex(0xFFE066));
    drawSparkle(cr, 104, 22, 6, hex(0x9FE3FF));
    drawSparkle(cr, 106, 84, 5, hex(0xFF9CC2));
}

}  // namespace

// Draws at the caller's origin, with size as the side of the square. The scale, joins and caps are
// undone at the end, but a path the caller had begun is lost.
void drawCustomer(cairo_t* cr, int n, double size) {
    cairo_save(cr);
    cairo_scale(cr, size / kBox, size / kBox);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (n) {
        case 1:
            dwarf(cr);
            break;
        case 2:
            elder(cr);
            break;
        case 3:
            frog(cr);
            break;
        case 4:
            squirrel(cr);
            break;
        default:
            // 5 arrives here, and so does any other number outside 1 to 4; there is no error for
            // it.
            fairy(cr);
            break;
    }
    cairo_restore(cr);
}

}  // namespace art
