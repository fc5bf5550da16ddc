/*
 * Turns a mushroom's look into measured geometry, then draws its caps, stem, ring, gills and fur
 * with cairo. layoutFor picks the numbers for a cap shape and places the face; the paint functions
 * take the resulting Cap and Stem values and change only the cairo context. The outline from
 * capPath serves for filling, clipping and stroking alike, so those always agree. capBottom,
 * capApex and the face placement repeat proportions of those outlines and have to change along
 * with them. Y grows downward, rimY is a cap's lower reference line, and widths are half-widths.
 */
#include <algorithm>
#include <cmath>

#include "mushroom_parts.h"

namespace art::mushroom {

// Blends linearly from topW at topY to baseW at baseY and holds the end value outside that span.
// With widths 24 and 28, the middle of the stem gives 26. The two heights must differ, since their
// difference is the divisor. The bulge that stemPath adds for a bulb is not included.
double Stem::halfWidthAt(double y) const {
    double t = std::clamp((y - topY) / (baseY - topY), 0.0, 1.0);
    return topW + (baseW - topW) * t;
}

// The centre line of the stem at height y, using the same clamped fraction as halfWidthAt. A lean
// therefore shifts the face, ring and belly gradually, from nothing at the top to the full lean at
// the base.
double Stem::xAt(double y) const {
    double t = std::clamp((y - topY) / (baseY - topY), 0.0, 1.0);
    return topX + (baseX - topX) * t;
}

// Picks the cap that sits highest in a stack. A twin also has one extra cap, but that one stands
// beside the main cap, so the main cap is still the answer there.
const Cap& Layout::topCap() const {
    if (extraCaps == 2) return cap3;
    if (extraCaps == 1 && cap.shape != CapShape::Twin) return cap2;
    return cap;
}

// The depth of the rounded lip under a cap.
static double lip(const Cap& c) {
    // A cap 60 high gets a lip of 9.6; a height of 30 would give 4.8 and is raised to 6, while 72
    // would give 11.52 and is held at 10.
    return std::clamp(c.h * 0.16, 6.0, 10.0);
}

// The lowest y that counts as cap, used to place the face, end the gradients and hang drips and
// icicles. The fixed offsets mirror capPath: a funnel closes at rimY + 4 and a block's rectangle
// runs 6 past the rim.
double capBottom(const Cap& c) {
    switch (c.shape) {
        case CapShape::Funnel:
            return c.rimY + 4;
        case CapShape::Puff:
        case CapShape::Dango:
            return c.rimY;
        case CapShape::Block:
            return c.rimY + 6;
        case CapShape::Ghost:
            return c.rimY + 8;
        default:
            // The curve made by underside dips to about 1.06 times the lip, so 1.1 lands just
            // below it. A round cap with rim 86 and height 60 ends at 96.56.
            return c.rimY + lip(c) * 1.1;
    }
}

// Works in layers: the switch sets the base numbers for each shape, lanky and stacked blocks then
// overwrite them, and the face comes last because it depends on the final cap and stem. Fields
// that are not assigned here keep the defaults of Layout, Cap and Stem.
Layout layoutFor(const MushroomLook& m) {
    Layout l;
    // References into the result, so the two helpers below write straight into l.
    Cap& c = l.cap;
    Stem& s = l.stem;
    c.shape = m.cap;
    c.tilt = m.tilt;
    s.shape = m.stem;
    // Sets the size and rim height only. The centre, tilt and shape stay as they were, which is
    // why later overrides can call it again.
    auto capAt = [&](double rimY, double w, double h) { c.rimY = rimY, c.w = w, c.h = h; };
    auto stemAt = [&](double topY, double topW, double baseW) {
        s.topY = topY, s.topW = topW, s.baseW = baseW;
    };
    // In most shapes the stem top lies a few units above the rim, so the cap overlaps it and no
    // gap shows between them. For the round cap that is 80 against 86.
    switch (m.cap) {
        case CapShape::Round:
            capAt(86, 62, 60), stemAt(80, 24, 28);
            break;
        case CapShape::Flat:
            capAt(78, 70, 44), stemAt(74, 21, 26);
            break;
        case CapShape::Bell:
            capAt(88, 56, 68), stemAt(82, 23, 27);
            break;
        case CapShape::Cone:
            capAt(86, 60, 72), stemAt(80, 23, 27);
            break;
        case CapShape::Button:
            capAt(98, 58, 66), stemAt(92, 28, 31);
            break;
        case CapShape::Frill:
            capAt(84, 64, 56), stemAt(78, 24, 28);
            break;
        case CapShape::Cloud:
            capAt(86, 64, 58), stemAt(80, 24, 28);
            break;
        case CapShape::Funnel:
            capAt(94, 66, 50), stemAt(90, 21, 26);
            break;
        case CapShape::Tall:
            capAt(106, 46, 94), stemAt(100, 25, 28);
            break;
        case CapShape::Parasol:
            capAt(70, 72, 40), stemAt(66, 15, 20);
            break;
        case CapShape::Puff:
            capAt(138, 56, 112), stemAt(118, 24, 26);
            break;
        case CapShape::Block:
            capAt(84, 58, 54), stemAt(84, 24, 28);
            break;
        case CapShape::Twin:
            // Moved to the left to leave room for the second mushroom; the stem top has to move by
            // the same amount.
            c.cx = 64;
            capAt(84, 50, 52), stemAt(78, 21, 25);
            s.topX = 64;
            l.extraCaps = 1;
            // The small cap leans against the main one by half its tilt, plus a constant 8: a main
            // tilt of 6 gives 5.
            l.cap2 = Cap{CapShape::Round, 126, 106, 26, 28, -m.tilt * 0.5 + 8};
            l.stem2 = Stem{124, 100, 121, 147, 10, 13, StemShape::Straight};
            break;
        case CapShape::Tiered:
            capAt(100, 64, 30), stemAt(94, 22, 27);
            l.extraCaps = 1;
            l.cap2 = Cap{CapShape::Round, 80, 64, 40, 40, m.tilt * 0.6};
            l.stem2 = Stem{80, 58, 80, 90, 13, 15, StemShape::Straight};
            break;
        case CapShape::Dango:
            // Balls of radius 25 from the bottom up, on a short foot.
            capAt(136, 27, 54), stemAt(124, 20, 23);
            l.extraCaps = 2;
            l.cap2 = Cap{CapShape::Dango, 80, 90, 25, 50, 0};
            l.cap3 = Cap{CapShape::Dango, 80, 46, 23, 46, 0};
            break;
        case CapShape::Ghost:
            // Zero widths go with hasStem being false; the face is placed on the cap, so the
            // stem's width is not needed for it.
            capAt(128, 50, 112), stemAt(120, 0, 0);
            l.hasStem = false;
            break;
    }
    // Runs after the switch so that it replaces the main cap and stem sizes of whichever shape was
    // chosen. Extra caps keep the values set above.
    if (m.lanky) {
        capAt(62, 42, 46), stemAt(58, 13, 17);
        s.shape = StemShape::Bulb;
    }
    // Comes after the lanky override and so wins on sizes, though a bulb stem shape set there
    // remains. Only c.shape becomes Block; m.cap is still Tiered, which is what the face switch
    // below looks at. The second stem is kept from the Tiered case.
    if (m.cap == CapShape::Tiered && m.upperShape == CapShape::Block) {
        // Toy blocks stacked one on the other, on a short stem.
        c.shape = CapShape::Block;
        capAt(112, 54, 38), stemAt(112, 24, 28);
        l.cap2 = Cap{CapShape::Block, 82, 70, 40, 34, m.tilt};
    }
    // Has to follow the switch, because a twin moves topX. The lean is a sideways offset of the
    // foot, so the cap stays where it is.
    s.baseX = s.topX + m.lean;
    // Tall, puff, ghost and dango carry the face on the cap; the others carry it on the visible
    // part of the stem.
    switch (m.cap) {
        case CapShape::Tall:
        case CapShape::Puff:
        case CapShape::Ghost:
            l.faceOnCap = true;
            l.faceX = c.cx;
            // A larger share of the height puts the face higher: a tall cap gives 106 - 94 * 0.3 =
            // 77.8, a ghost 128 - 112 * 0.55 = 66.4.
            l.faceY =
                c.rimY - c.h * (m.cap == CapShape::Tall ? 0.3 : (m.cap == CapShape::Ghost ? 0.55 : 0.36));
            l.faceScale = 1.05;
            break;
        case CapShape::Dango:
            l.faceOnCap = true;
            l.faceX = c.cx;
            // This is the main cap, so the face goes on the lowest ball, a little below its
            // middle.
            l.faceY = c.rimY - c.h * 0.45;
            l.faceScale = 0.9;
            break;
        default: {
            // Measured from the bottom of the cap and not from topY, since the cap hides the top
            // of the stem. A ring pushes the face further down, from 44% to 55% of the visible
            // length.
            double visibleTop = capBottom(c);
            l.faceY = visibleTop + (s.baseY - visibleTop) * (m.ring ? 0.55 : 0.44);
            // faceY must be known first, because both the centre and the width of the stem depend
            // on the height.
            l.faceX = s.xAt(l.faceY);
            // A half-width of 25 is full size, so 20 gives 0.8. Below 15.5 the scale stays at 0.62
            // to keep the face from getting too small, and above 26.25 it stays at 1.05.
            l.faceScale = std::clamp(s.halfWidthAt(l.faceY) / 25.0, 0.62, 1.05);
        }
    }
    return l;
}

// ---------------------------------------------------------------------------------------------
// Paths

// The underside of a cap, from its right rim end back to its left one: a rounded lip that
// curls under, a little higher in the middle where the stem goes in.
static void underside(cairo_t* cr, double cx, double rimY, double w, double b) {
    // The current point must already be (cx + w, rimY), as domeTop and the hand-written tops leave
    // it; otherwise the first curve starts in the wrong place.
    cairo_curve_to(cr, cx + w * 1.01, rimY + b * 0.95, cx + w * 0.82, rimY + b * 1.25, cx + w * 0.58,
                   rimY + b * 0.95);
    // The handles at 0.5 lift the middle to about 0.61 of the lip depth, against 0.95 where this
    // curve begins and ends.
    cairo_curve_to(cr, cx + w * 0.25, rimY + b * 0.5, cx - w * 0.25, rimY + b * 0.5, cx - w * 0.58,
                   rimY + b * 0.95);
    cairo_curve_to(cr, cx - w * 0.82, rimY + b * 1.25, cx - w * 1.01, rimY + b * 0.95, cx - w, rimY);
}

// A scalloped lip from (cx + w, rimY) to (cx - w, rimY).
static void scallopedUnderside(cairo_t* cr, double cx, double rimY, double w, double b, int n) {
    // Scallops run from right to left, each one step wide: a half-width of 64 and 7 scallops give
    // about 18.3.
    double step = 2 * w / n;
    for (int i = 0; i < n; ++i) {
        double x0 = cx + w - i * step, x1 = x0 - step;
        double mid = (x0 + x1) / 2 - cx;
        double lift = b * 0.5 * (1 - (mid * mid) / (w * w));  // follows the curl of the lip
        // In the middle of the cap this is 0.25 of b below the rim; with 7 scallops the outer ones
        // sit at about 0.47 of b.
        double y = rimY + b * 0.55 - lift * 0.6;
        // The last scallop ends exactly on the rim, which is where the outline began, so closing
        // the path adds no visible step.
        cairo_curve_to(cr, x0 - step * 0.1, y + b * 1.3, x1 + step * 0.1, y + b * 1.3, x1,
                       i == n - 1 ? rimY : y);
    }
}

// Draws from the left rim over the top to the right rim and stops there, ready for an underside.
// The side value sets how far up the handles at the rim reach as a share of h, and top how far out
// the handles at the apex reach as a share of w; higher values give a fuller, flatter dome.
static void domeTop(cairo_t* cr, double cx, double rimY, double w, double h, double side, double top) {
    cairo_move_to(cr, cx - w, rimY);
    cairo_curve_to(cr, cx - w, rimY - h * side, cx - w * top, rimY - h, cx, rimY - h);
    cairo_curve_to(cr, cx + w * top, rimY - h, cx + w, rimY - h * side, cx + w, rimY);
}

// Replaces the current path with one closed outline, without tilt, and leaves it for the caller to
// fill, clip or stroke. Most shapes go over the top from left to right and come back along the
// underside. stemTopW matters only to the funnel, whose lower end has to match the stem.
void capPath(cairo_t* cr, const Cap& c, double stemTopW) {
    const double cx = c.cx, r = c.rimY, w = c.w, h = c.h, b = lip(c);
    cairo_new_path(cr);
    switch (c.shape) {
        case CapShape::Round:
        case CapShape::Twin:
        case CapShape::Tiered:
            domeTop(cr, cx, r, w, h, 0.62, 0.56);
            underside(cr, cx, r, w, b);
            break;
        case CapShape::Flat:
            domeTop(cr, cx, r, w, h, 0.8, 0.68);
            underside(cr, cx, r, w, b);
            break;
        case CapShape::Bell:
            cairo_move_to(cr, cx - w, r);
            cairo_curve_to(cr, cx - w * 0.9, r - h * 0.12, cx - w * 0.66, r - h * 0.22, cx - w * 0.64,
                           r - h * 0.5);
            cairo_curve_to(cr, cx - w * 0.62, r - h * 0.86, cx - w * 0.36, r - h, cx, r - h);
            cairo_curve_to(cr, cx + w * 0.36, r - h, cx + w * 0.62, r - h * 0.86, cx + w * 0.64, r - h * 0.5);
            cairo_curve_to(cr, cx + w * 0.66, r - h * 0.22, cx + w * 0.9, r - h * 0.12, cx + w, r);
            underside(cr, cx, r, w, b);
            break;
        case CapShape::Cone: {
            // The tip leans right by 8% of the half-width, 4.8 for a cone of 60. capApex adds the
            // same share, so both must change together.
            double tx = cx + w * 0.08, ty = r - h;
            cairo_move_to(cr, cx - w, r);
            cairo_curve_to(cr, cx - w * 0.8, r - h * 0.3, cx - w * 0.3, r - h * 0.7, tx - 3, ty + 3);
            // A short curve across 6 units rounds off the point.
            cairo_curve_to(cr, tx - 1, ty, tx + 1, ty, tx + 3, ty + 3);
            cairo_curve_to(cr, cx + w * 0.34, r - h * 0.7, cx + w * 0.82, r - h * 0.3, cx + w, r);
            underside(cr, cx, r, w, b);
            break;
        }
        case CapShape::Button: {
            // The opening is narrower than the widest part of the cap, so the underside gets this
            // half-width too; passing w would break the join at the rim.
            double rw = w * 0.84;
            cairo_move_to(cr, cx - rw, r);
            cairo_curve_to(cr, cx - w * 1.06, r - h * 0.15, cx - w * 1.0, r - h * 0.72, cx - w * 0.62,
                           r - h * 0.92);
            cairo_curve_to(cr, cx - w * 0.35, r - h * 1.03, cx + w * 0.35, r - h * 1.03, cx + w * 0.62,
                           r - h * 0.92);
            cairo_curve_to(cr, cx + w * 1.0, r - h * 0.72, cx + w * 1.06, r - h * 0.15, cx + rw, r);
            underside(cr, cx, r, rw, b);
            break;
        }
        case CapShape::Frill:
            domeTop(cr, cx, r, w, h, 0.6, 0.58);
            scallopedUnderside(cr, cx, r, w, b, 7);
            break;
        case CapShape::Cloud:
            cairo_move_to(cr, cx - w, r);
            cairo_curve_to(cr, cx - w * 1.08, r - h * 0.5, cx - w * 0.72, r - h * 0.8, cx - w * 0.4,
                           r - h * 0.7);
            cairo_curve_to(cr, cx - w * 0.36, r - h * 1.06, cx + w * 0.36, r - h * 1.06, cx + w * 0.4,
                           r - h * 0.7);
            cairo_curve_to(cr, cx + w * 0.72, r - h * 0.8, cx + w * 1.08, r - h * 0.5, cx + w, r);
            underside(cr, cx, r, w, b);
            break;
        case CapShape::Funnel: {
            // Here the wide mouth is at ty, one height above rimY, and rimY marks the narrow end
            // that runs into the stem.
            double ty = r - h, sw = stemTopW;
            cairo_move_to(cr, cx - w, ty);
            cairo_curve_to(cr, cx - w * 0.8, ty + h * 0.5, cx - sw * 1.7, r - h * 0.15, cx - sw, r + 4);
            cairo_line_to(cr, cx + sw, r + 4);
            cairo_curve_to(cr, cx + sw * 1.7, r - h * 0.15, cx + w * 0.8, ty + h * 0.5, cx + w, ty);
            // The far edge of the mouth arches above ty. A curve with both handles at 0.36 of h
            // rises three quarters of that, 0.27 of h.
            cairo_curve_to(cr, cx + w * 0.55, ty - h * 0.36, cx - w * 0.55, ty - h * 0.36, cx - w, ty);
            break;
        }
        case CapShape::Tall: {
            double rw = w * 0.82;
            cairo_move_to(cr, cx - rw, r);
            cairo_curve_to(cr, cx - w * 1.08, r - h * 0.3, cx - w * 1.04, r - h * 0.8, cx - w * 0.5,
                           r - h * 0.97);
            cairo_curve_to(cr, cx - w * 0.2, r - h * 1.02, cx + w * 0.2, r - h * 1.02, cx + w * 0.5,
                           r - h * 0.97);
            cairo_curve_to(cr, cx + w * 1.04, r - h * 0.8, cx + w * 1.08, r - h * 0.3, cx + rw, r);
            // Uses a fixed depth of 7 in place of the lip, and the narrowed half-width that the
            // sides end on.
            scallopedUnderside(cr, cx, r, rw, 7, 6);
            break;
        }
        case CapShape::Parasol:
            cairo_move_to(cr, cx - w, r);
            cairo_curve_to(cr, cx - w * 0.92, r - h * 0.42, cx - w * 0.5, r - h * 0.7, cx - w * 0.24,
                           r - h * 0.76);
            cairo_curve_to(cr, cx - w * 0.2, r - h * 1.02, cx + w * 0.2, r - h * 1.02, cx + w * 0.24,
                           r - h * 0.76);
            cairo_curve_to(cr, cx + w * 0.5, r - h * 0.7, cx + w * 0.92, r - h * 0.42, cx + w, r);
            underside(cr, cx, r, w, b);
            break;
        case CapShape::Puff: {
            double top = r - h;
            // Starts at the apex and goes all the way round, as a ball has no separate underside;
            // its widest point is 56% of the way down.
            cairo_move_to(cr, cx, top);
            cairo_curve_to(cr, cx + w * 0.62, top, cx + w * 1.02, top + h * 0.3, cx + w, top + h * 0.56);
            cairo_curve_to(cr, cx + w * 0.98, top + h * 0.84, cx + w * 0.6, r, cx, r);
            cairo_curve_to(cr, cx - w * 0.6, r, cx - w * 0.98, top + h * 0.84, cx - w, top + h * 0.56);
            cairo_curve_to(cr, cx - w * 1.02, top + h * 0.3, cx - w * 0.62, top, cx, top);
            break;
        }
        case CapShape::Block:
            // The extra 6 in height reaches below the rim and matches the offset in capBottom.
            roundedRect(cr, cx - w, r - h, 2 * w, h + 6, 13);
            break;
        case CapShape::Dango:
            // The circle depends on w alone and rests on rimY. The height should stay at twice w,
            // because the face, gloss and shading are placed by h.
            cairo_arc(cr, cx, r - w, w, 0, 2 * M_PI);
            break;
        case CapShape::Ghost: {
            double top = r - h;
            cairo_move_to(cr, cx - w, r);
            cairo_curve_to(cr, cx - w * 1.02, top + h * 0.3, cx - w * 0.6, top, cx, top);
            cairo_curve_to(cr, cx + w * 0.6, top, cx + w * 1.02, top + h * 0.3, cx + w, r);
            // The wavy hem.
            const int n = 4;
            double step = 2 * w / n;
            for (int i = 0; i < n; ++i) {
                double x0 = cx + w - i * step, x1 = x0 - step;
                // Handles 12 below the rim make each wave hang 9 below it. Four waves on a
                // half-width of 50 are 25 wide each.
                cairo_curve_to(cr, x0 - step * 0.2, r + 12, x1 + step * 0.2, r + 12, x1, r);
            }
            break;
        }
    }
    cairo_close_path(cr);
}

// Rotates the drawing by c.tilt degrees about the middle of the rim, clockwise on screen when
// positive. The pivot is moved to the origin and back so that the cap stays seated on its stem. It
// alters the context's transform, so callers wrap it in save and restore.
static void tiltAbout(cairo_t* cr, const Cap& c) {
    if (c.tilt == 0) return;
    cairo_translate(cr, c.cx, c.rimY);
    cairo_rotate(cr, c.tilt * M_PI / 180);
    cairo_translate(cr, -c.cx, -c.rimY);
}

// Limits later drawing to the area around the cap. The clip stays in force on return, so the
// caller needs its own save and restore around this call and the drawing that follows.
void clipOutsideCap(cairo_t* cr, const Cap& c, double stemTopW) {
    cairo_save(cr);
    tiltAbout(cr, c);
    capPath(cr, c, stemTopW);
    // Undoes the tilt but not the path, which cairo keeps outside its saved state. The outline
    // stays tilted while the rectangle added next is upright.
    cairo_restore(cr);
    cairo_rectangle(cr, -10, -10, kBox + 20, kBox + 20);
    // With this rule a point inside both the rectangle and the cap counts as outside, which cuts
    // the cap out as a hole. Winding is put back afterwards so that later fills behave as usual.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Places 36 tufts around an ellipse centred halfway up the cap and slightly inside its size. Each
// tuft is filled and outlined before the next, so later ones overlap earlier ones. c.tilt is not
// applied here.
void paintFurEdge(cairo_t* cr, const Cap& c, Rgb color) {
    const double cy = c.rimY - c.h * 0.5, rx = c.w * 0.98, ry = c.h * 0.49;
    for (int i = 0; i < 36; ++i) {
        // Every second tuft is turned by 0.05 radians, and the lengths below cycle through 6, 7.5
        // and 9, which breaks up the regular spacing without using random numbers.
        const double a = i * 2 * M_PI / 36 + (i % 2) * 0.05;
        const double px = c.cx + std::cos(a) * rx, py = cy + std::sin(a) * ry;
        const double nx = std::cos(a), ny = std::sin(a);
        const double len = 6 + (i % 3) * 1.5, half = 4.5;
        cairo_new_path(cr);
        // (nx, ny) points outward and (-ny, nx) runs along the edge. The root lies 4 units inside
        // the ellipse, so the tufts start within the shape.
        cairo_move_to(cr, px - ny * half - nx * 4, py + nx * half - ny * 4);
        cairo_curve_to(cr, px - ny * half * 0.4 + nx * len * 0.6, py + nx * half * 0.4 + ny * len * 0.6,
                       px + nx * len - ny * 1.5, py + ny * len + nx * 1.5, px + nx * len + ny * 2,
                       py + ny * len - nx * 2);
        cairo_curve_to(cr, px + ny * half * 0.4 + nx * len * 0.4, py - nx * half * 0.4 + ny * len * 0.4,
                       px + ny * half - nx * 4, py - nx * half - ny * 4, px + ny * half - nx * 4,
                       py - nx * half - ny * 4);
        cairo_close_path(cr);
        setColor(cr, color);
        cairo_fill_preserve(cr);
        setColor(cr, outlineOf(color));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
}

// Gives the top point before tilting. A cone's tip is off centre, and the back edge of a funnel
// rises above its mouth: with rim 94 and height 50 that gives 94 - 50 - 11 = 33.
void capApex(const Cap& c, double& x, double& y) {
    x = c.cx;
    y = c.rimY - c.h;
    if (c.shape == CapShape::Cone) x += c.w * 0.08;
    if (c.shape == CapShape::Funnel) y -= c.h * 0.22;
}

// Draws random spots and keeps those that lie on the cap and clear of earlier ones. It gives up
// after 3000 tries, so a crowded cap can return fewer dots than asked for, and a count of zero or
// less returns none. Positions are for the untilted cap.
std::vector<Dot> scatterOnCap(const Cap& c, Rand& rnd, int count, double rMin, double rMax, double margin) {
    std::vector<Dot> out;
    // Sizes are given for a cap of half-width 62 and scale with it, so small caps get small dots
    // and small gaps.
    const double s = c.w / 62;
    for (int tries = 0; tries < 3000 && static_cast<int>(out.size()) < count; ++tries) {
        // Each try takes exactly three numbers, in the order x, y, r, before anything is rejected.
        // Changing that order or number changes the dots that come from the same random sequence.
        double x = rnd.range(c.cx - c.w, c.cx + c.w), y = rnd.range(c.rimY - c.h, c.rimY);
        double r = rnd.range(rMin, rMax) * s;
        // u runs from -1 to 1 across the cap and v from 0 at the rim to 1 at the top, so a dome is
        // roughly the region where u * u + v * v is below 1.
        double u = (x - c.cx) / c.w, v = (c.rimY - y) / c.h;
        // Blocks and ball shapes are not domes, so v is measured from the middle of their height.
        // For a block it ranges from 0.3 to 0.8, and shrinking u lets dots reach closer to the
        // sides.
        if (c.shape == CapShape::Block) v = std::fabs(v - 0.5) + 0.3, u *= 0.8;
        if (c.shape == CapShape::Puff || c.shape == CapShape::Ghost || c.shape == CapShape::Dango)
            v = std::fabs(v - 0.5) * 2;
        // Tests the centre only, so a dot may still reach past the edge by part of its radius.
        if (!(v > 0.05 && u * u + v * v < margin)) continue;
        bool ok = true;
        // Keeps a gap of 4 scaled units between dots: at full size, radii of 5 and 6 need centres
        // at least 15 apart.
        for (const Dot& o : out)
            if (std::hypot(o.x - x, o.y - y) < o.r + r + 4 * s) ok = false;
        if (ok) out.push_back({x, y, r});
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Stems, rings and gills

static void stemPath(cairo_t* cr, const Stem& s) {
    const double tx = s.topX, ty = s.topY, bx = s.baseX, by = s.baseY, tw = s.topW;
    const double len = by - ty;
    const bool bulb = s.shape == StemShape::Bulb;
    // A bulb widens the foot by a fifth and pulls in the waist, while a stubby stem bulges
    // slightly instead.
    const double foot = bulb ? s.baseW * 1.2 : s.baseW;
    const double waist = bulb ? 0.86 : (s.shape == StemShape::Stubby ? 1.06 : 1.0);
    // The corner radius follows the foot but stops at 9: a foot of 13 gets 5.85, one of 28 gets 9.
    const double round = std::min(foot * 0.45, 9.0);
    cairo_new_path(cr);
    cairo_move_to(cr, tx - tw, ty);
    cairo_curve_to(cr, tx - tw * waist, ty + len * 0.45, bx - foot * (bulb ? 1.2 : 1.03), by - len * 0.35,
                   bx - foot, by - round);
    cairo_curve_to(cr, bx - foot, by + 1, bx - foot * 0.45, by + 2.5, bx, by + 2.5);
    cairo_curve_to(cr, bx + foot * 0.45, by + 2.5, bx + foot, by + 1, bx + foot, by - round);
    cairo_curve_to(cr, bx + foot * (bulb ? 1.2 : 1.03), by - len * 0.35, tx + tw * waist, ty + len * 0.45,
                   tx + tw, ty);
    cairo_close_path(cr);
}

// Paints in the order body, marks, cap shadow, outline. Marks and shadow are clipped to the stem,
// so they may be drawn wider than it.
void paintStem(cairo_t* cr, const Stem& s, const MushroomLook& m) {
    const Rgb color = m.stemColor;
    stemPath(cr, s);
    // The 1.2 matches the widened foot of a bulb, so the gradient and stripes span that foot too;
    // the lean is covered by taking the outer of top and base.
    double left = std::min(s.topX - s.topW, s.baseX - s.baseW * 1.2) - 2;
    double right = std::max(s.topX + s.topW, s.baseX + s.baseW * 1.2) + 2;
    cairo_pattern_t* g = cairo_pattern_create_linear(left, 0, right, 0);
    addStop(g, 0, darken(color, 0.12));
    addStop(g, 0.3, lighten(color, 0.5));
    addStop(g, 0.6, color);
    addStop(g, 1, darken(color, 0.22));
    cairo_set_source(cr, g);
    // Keeps the path, which the clip below then uses up.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);

    cairo_save(cr);
    cairo_clip(cr);
    const double len = s.baseY - s.topY;
    switch (m.stemMark) {
        case StemMark::None:
            break;
        case StemMark::Stripes:
            cairo_new_path(cr);
            // Fractions of the stem's length, both near the foot and so below the face.
            for (double f : {0.8, 0.92}) {
                double y = s.topY + len * f;
                cairo_move_to(cr, left, y);
                cairo_curve_to(cr, left + 20, y + 4, right - 20, y + 4, right, y);
            }
            setColor(cr, mix(color, m.capBottom, 0.45), 0.7);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            break;
        case StemMark::Belly:
            // A round, drum-tight tummy.
            cairo_new_path(cr);
            ellipsePath(cr, s.xAt(s.baseY - 16), s.baseY - 14, s.baseW * 0.62, 13);
            setColor(cr, lighten(color, 0.6), 0.95);
            cairo_fill(cr);
            break;
        case StemMark::Bark:
            cairo_new_path(cr);
            // Fractions of the half-width at the top. The lines fan out as they go down: the one
            // at 0.62 ends about 3.7 further right than it starts.
            for (double f : {-0.6, -0.2, 0.25, 0.62}) {
                double x = s.topX + f * s.topW;
                cairo_move_to(cr, x, s.topY + 6);
                cairo_curve_to(cr, x + 3, s.topY + len * 0.4, x - 3, s.topY + len * 0.7, x + f * 6, s.baseY);
            }
            setColor(cr, darken(color, 0.35), 0.7);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
            break;
    }
    // The cap throws a soft shadow on the top of the stem.
    cairo_pattern_t* sh = cairo_pattern_create_linear(0, s.topY, 0, s.topY + 30);
    addStop(sh, 0, darken(m.capBottom, 0.55), 0.45);
    addStop(sh, 1, darken(m.capBottom, 0.55), 0);
    cairo_set_source(cr, sh);
    cairo_paint(cr);
    cairo_pattern_destroy(sh);
    // Drops the clip before the outline is stroked; with it in place the outer half of the line
    // would be cut away.
    cairo_restore(cr);

    // The path has to be built again because clipping consumed it.
    stemPath(cr, s);
    setColor(cr, outlineOf(color));
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
}

// Draws a skirt that hugs the stem at y - 4 and flares to one and a half times its half-width at
// the hem. Centre and width are read from the stem at y, so it follows a lean.
void paintRing(cairo_t* cr, const Stem& s, double y, Rgb color) {
    double x = s.xAt(y), hw = s.halfWidthAt(y);
    cairo_new_path(cr);
    cairo_move_to(cr, x - hw * 0.98, y - 4);
    cairo_curve_to(cr, x - hw * 1.2, y + 1, x - hw * 1.45, y + 6, x - hw * 1.5, y + 10);
    const int n = 5;
    // Five scallops cover the full hem of three half-widths. With a half-width of 24 each is 14.4
    // wide, and the last ends exactly where the right side begins.
    double step = hw * 3.0 / n;
    for (int i = 0; i < n; ++i) {
        double x0 = x - hw * 1.5 + i * step;
        cairo_curve_to(cr, x0 + step * 0.2, y + 15, x0 + step * 0.8, y + 15, x0 + step, y + 10);
    }
    cairo_curve_to(cr, x + hw * 1.45, y + 6, x + hw * 1.2, y + 1, x + hw * 0.98, y - 4);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - 4, 0, y + 15);
    addStop(g, 0, lighten(color, 0.6));
    addStop(g, 1, color);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, outlineOf(color));
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
}

// Shows the underside as a flat ellipse just below the rim, with gill lines spreading from a point
// above its centre. It does not apply the cap's tilt.
void paintGills(cairo_t* cr, const Cap& c, Rgb color) {
    // A round cap of height 60 would give 18 and is held at 14; a parasol of 40 gives 12.
    const double ry = std::clamp(c.h * 0.3, 9.0, 14.0), cy = c.rimY + 1;
    auto ellipse = [&] {
        cairo_new_path(cr);
        ellipsePath(cr, c.cx, cy, c.w * 0.94, ry);
    };
    cairo_save(cr);
    ellipse();
    setColor(cr, color);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    // Fifteen lines fan from left to right over the lower half. They end beyond the ellipse on
    // purpose, and the clip trims them neatly to its edge.
    for (int i = 1; i < 16; ++i) {
        double a = M_PI * i / 16;
        cairo_move_to(cr, c.cx, cy - ry * 0.6);
        cairo_line_to(cr, c.cx - std::cos(a) * c.w, cy + std::sin(a) * ry * 1.1);
    }
    setColor(cr, darken(color, 0.25), 0.8);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Built again for the outline, since the clip used up the first path, and stroked after the
    // restore so that the line keeps its full width.
    ellipse();
    setColor(cr, outlineOf(color));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
}

// ---------------------------------------------------------------------------------------------
// Caps

static void paintRimDrips(cairo_t* cr, const Cap& c, Rgb color) {
    const double bottom = capBottom(c);
    for (double f : {-0.72, -0.3, 0.12, 0.5, 0.82}) {
        double x = c.cx + c.w * f;
        // The sine only varies the lengths, between 6 and 11, in a way that is the same on each
        // call; f = 0.5 gives about 7.8.
        double len = 6 + 5 * std::fabs(std::sin(f * 7));
        // Starts higher near the middle, where the underside curves up: about 6 above the bottom
        // at f = 0.12 and 4 at f = 0.82. This hides the root of the drop against the cap.
        double y = bottom - 3 - (1 - f * f) * 3;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 4, y - 2);
        cairo_curve_to(cr, x - 4, y + len * 0.6, x - 3.5, y + len, x, y + len);
        cairo_curve_to(cr, x + 3.5, y + len, x + 4, y + len * 0.6, x + 4, y - 2);
        cairo_close_path(cr);
        setColor(cr, color, 0.92);
        cairo_fill_preserve(cr);
        setColor(cr, outlineOf(color));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, x - 1.3, y + len - 2.6, 1.1, 0, 2 * M_PI);
        setColor(cr, {1, 1, 1}, 0.85);
        cairo_fill(cr);
    }
}

// Follows the same placement as the drips, with pointed shapes 9 to 15 long; f = 0.16 gives about
// 13.2.
static void paintIcicles(cairo_t* cr, const Cap& c) {
    const double bottom = capBottom(c);
    for (double f : {-0.8, -0.5, -0.18, 0.16, 0.48, 0.78}) {
        double x = c.cx + c.w * f, y = bottom - 3 - (1 - f * f) * 3;
        double len = 9 + 6 * std::fabs(std::cos(f * 5));
        cairo_new_path(cr);
        cairo_move_to(cr, x - 4, y);
        cairo_line_to(cr, x, y + len);
        cairo_line_to(cr, x + 4, y);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(x - 4, 0, x + 4, 0);
        addStop(g, 0, hex(0xFFFFFF), 0.95);
        addStop(g, 1, hex(0x9ADCF5), 0.95);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setColor(cr, hex(0x3A8AB8));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
}

// Draws one cap from back to front: a layer with body, pattern and shade, then gloss, outline and
// ornaments. The tilt is set once at the start, so everything inside uses upright cap coordinates.
// Colours are passed in apart from the look, and main decides whether this cap carries the rim
// ornaments and gems.
void paintCap(cairo_t* cr, const MushroomLook& m, const Cap& c, double stemTopW, Rgb top, Rgb bottom,
              bool main) {
    cairo_save(cr);
    tiltAbout(cr, c);
    // A funnel's back edge arches above rimY - h, so its gradient has to start higher.
    const double topY = c.rimY - c.h * (c.shape == CapShape::Funnel ? 1.25 : 1.0);
    const double botY = capBottom(c);

    // Body, marks and shading go into one layer, so glass and ghosts can be see-through while
    // their outline and gloss stay solid.
    cairo_push_group(cr);
    capPath(cr, c, stemTopW);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, topY, 0, botY);
    addStop(g, 0, lighten(top, 0.25));
    addStop(g, 0.55, top);
    addStop(g, 1, bottom);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // Holds for the rest of the layer, so bands, patterns and shading can run past the edge. It
    // ends when the group is popped, which restores the state saved by the push.
    cairo_clip(cr);
    if (m.iridescent) {
        cairo_pattern_t* ir = cairo_pattern_create_linear(c.cx - c.w, topY, c.cx + c.w, botY);
        const uint32_t bands[] = {0xFF9AD5, 0xFFE08A, 0x9AF5B0, 0x8AD8FF, 0xC7A0FF};
        // Dividing by 4.0 spreads the five stops evenly as 0, 0.25, 0.5, 0.75 and 1; integer
        // division would put the first four at 0.
        for (int i = 0; i < 5; ++i) addStop(ir, i / 4.0, hex(bands[i]), 0.5);
        cairo_set_source(cr, ir);
        cairo_paint(cr);
        cairo_pattern_destroy(ir);
    }
    if (c.shape == CapShape::Funnel) {
        // The open bowl seen from above, darker inside.
        const double ty = c.rimY - c.h;
        cairo_new_path(cr);
        cairo_move_to(cr, c.cx - c.w, ty);
        // The same back edge as in capPath, so the bowl lines up with the outline. The second
        // curve adds the near edge of the opening.
        cairo_curve_to(cr, c.cx - c.w * 0.55, ty - c.h * 0.36, c.cx + c.w * 0.55, ty - c.h * 0.36, c.cx + c.w,
                       ty);
        cairo_curve_to(cr, c.cx + c.w * 0.55, ty + c.h * 0.3, c.cx - c.w * 0.55, ty + c.h * 0.3, c.cx - c.w,
                       ty);
        cairo_close_path(cr);
        cairo_pattern_t* bowl = cairo_pattern_create_radial(c.cx, ty, 2, c.cx, ty, c.w);
        addStop(bowl, 0, darken(bottom, 0.3));
        addStop(bowl, 0.6, mix(top, bottom, 0.5));
        addStop(bowl, 1, lighten(top, 0.35));
        cairo_set_source(cr, bowl);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(bowl);
        setColor(cr, outlineOf(bottom), 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Ridges that run down the outside into the stem.
        for (int i = -3; i <= 3; ++i) {
            double x = c.cx + i * c.w * 0.22;
            cairo_move_to(cr, x, ty + c.h * 0.22);
            // The upper handle moves 40% of the way to the centre. For a half-width of 66, the
            // outermost ridge starts 43.6 from the middle and has its handle at 26.1, then ends
            // within the stem's width.
            cairo_curve_to(cr, x * 0.6 + c.cx * 0.4, ty + c.h * 0.6, c.cx + i * stemTopW * 0.25, c.rimY - 6,
                           c.cx + i * stemTopW * 0.25, c.rimY + 4);
        }
        setColor(cr, darken(bottom, 0.2), 0.5);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    // Comes before the shade, so the marks darken towards the rim together with the body.
    paintPattern(cr, m, c);
    // A shade along the rim (or round a ball) gives the cap its roundness.
    if (c.shape == CapShape::Puff || c.shape == CapShape::Dango || c.shape == CapShape::Ghost) {
        double cy = c.rimY - c.h * 0.5;
        // The clear inner circle is shifted up and left towards the gloss, which leaves the
        // darkest part at the lower right.
        cairo_pattern_t* rs = cairo_pattern_create_radial(c.cx - c.w * 0.3, cy - c.h * 0.25, c.w * 0.3, c.cx,
                                                          cy, std::max(c.w, c.h * 0.5) * 1.05);
        addStop(rs, 0, darken(bottom, 0.4), 0);
        addStop(rs, 1, darken(bottom, 0.4), 0.4);
        cairo_set_source(cr, rs);
        cairo_paint(cr);
        cairo_pattern_destroy(rs);
    } else {
        cairo_pattern_t* rim = cairo_pattern_create_linear(0, c.rimY - c.h * 0.35, 0, botY);
        addStop(rim, 0, darken(bottom, 0.4), 0);
        addStop(rim, 1, darken(bottom, 0.4), 0.36);
        cairo_set_source(cr, rim);
        cairo_paint(cr);
        cairo_pattern_destroy(rim);
    }
    cairo_pop_group_to_source(cr);
    // Opacity is applied once to the finished layer. Fading each step separately would let the
    // body show through its own marks.
    cairo_paint_with_alpha(cr, m.opacity);

    // Gloss: a soft white crescent high on the left and a dot beside it.
    cairo_save(cr);
    capPath(cr, c, stemTopW);
    cairo_clip(cr);
    // The default spot suits a dome; the shapes below have their mass elsewhere and replace both
    // coordinates.
    double gx = c.cx - c.w * 0.42, gy = c.rimY - c.h * 0.66;
    if (c.shape == CapShape::Puff || c.shape == CapShape::Ghost)
        gy = c.rimY - c.h * 0.8, gx = c.cx - c.w * 0.45;
    if (c.shape == CapShape::Dango) gy = c.rimY - c.h * 0.72, gx = c.cx - c.w * 0.4;
    if (c.shape == CapShape::Funnel) gy = c.rimY - c.h * 0.55, gx = c.cx - c.w * 0.55;
    if (c.shape == CapShape::Block) gy = c.rimY - c.h * 0.78, gx = c.cx - c.w * 0.6;
    // The second limit keeps the spot flat on tall, narrow caps. For 62 by 60 the height is 8.6,
    // just under the limit of 8.68.
    const double gw = c.w * 0.2, gh = std::min(c.h * 0.11 + 2, c.w * 0.14);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, gx, gy);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, gw, gh);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Undoes the rotation and scaling while the ellipse stays in the path, so the gradient below
    // is measured in ordinary cap units.
    cairo_restore(cr);
    // Wet and metal caps get the strongest shine. Otherwise it grows with rank and levels off at
    // 0.9 from rank 70; rank 40 gives 0.75.
    const double gloss = m.wet || m.pattern == Pattern::Metal ? 0.95 : 0.55 + std::min(0.35, m.rank / 200.0);
    cairo_pattern_t* gl = cairo_pattern_create_radial(gx, gy, 0, gx, gy, c.w * 0.22);
    cairo_pattern_add_color_stop_rgba(gl, 0, 1, 1, 1, gloss);
    cairo_pattern_add_color_stop_rgba(gl, 1, 1, 1, 1, gloss * 0.35);
    cairo_set_source(cr, gl);
    cairo_fill(cr);
    cairo_pattern_destroy(gl);
    cairo_arc(cr, gx + c.w * 0.24, gy - c.h * 0.08, 2.6 * c.w / 62, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, gloss);
    cairo_fill(cr);
    if (m.wet || m.opacity < 1) {
        // Glass and slime catch a second, long streak of light.
        cairo_new_path(cr);
        cairo_move_to(cr, c.cx + c.w * 0.5, c.rimY - c.h * 0.75);
        cairo_curve_to(cr, c.cx + c.w * 0.75, c.rimY - c.h * 0.55, c.cx + c.w * 0.8, c.rimY - c.h * 0.35,
                       c.cx + c.w * 0.78, c.rimY - c.h * 0.2);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
        cairo_set_line_width(cr, 3.5 * c.w / 62);
        cairo_stroke(cr);
    }
    // Ends the gloss clip, so the outline can be stroked at its full width, half of it outside the
    // cap.
    cairo_restore(cr);

    capPath(cr, c, stemTopW);
    setColor(cr, outlineOf(bottom));
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);

    // Ornaments go over the outline but inside the tilt, so they turn with the cap.
    if (main) {
        if (m.rim == Rim::Drips) paintRimDrips(cr, c, m.rimColor);
        if (m.rim == Rim::Icicles) paintIcicles(cr, c);
        const double s = c.w / 62;
        if (m.gems > 0) paintGem(cr, c.cx, c.rimY - c.h * 0.5, 6 * s, m.gemColor);
        // One gem sits in the middle; a count of two or more adds a smaller one on each side,
        // three in total.
        if (m.gems > 1)
            for (int side : {-1, 1})
                paintGem(cr, c.cx + side * c.w * 0.55, c.rimY - c.h * 0.3, 4.6 * s, m.gemColor);
    }
    cairo_restore(cr);
}

}  // namespace art::mushroom
