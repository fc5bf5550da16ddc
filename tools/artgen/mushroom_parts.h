// Inside the mushroom generator: the layout of caps and stems, and the painters of the parts.
// Everything is laid out in a 160-unit square.
#pragma once

#include <vector>

#include "mushroom.h"

namespace art::mushroom {

constexpr double kBox = 160;
constexpr double kLine = 3.2;  // outline width of caps and stems

struct Cap {
    CapShape shape = CapShape::Round;
    double cx = 80, rimY = 86, w = 62, h = 60;
    double tilt = 0;  // degrees, about (cx, rimY)
};

struct Stem {
    double topX = 80, topY = 80, baseX = 80, baseY = 147, topW = 24, baseW = 28;
    StemShape shape = StemShape::Straight;
    double halfWidthAt(double y) const;
    double xAt(double y) const;
};

struct Layout {
    Cap cap;
    Stem stem;
    bool hasStem = true;
    // The twin's small mushroom, the tiered kind's upper cap, a dango's middle and top balls.
    int extraCaps = 0;
    Cap cap2, cap3;
    Stem stem2;
    bool faceOnCap = false;
    double faceX = 80, faceY = 116, faceScale = 1;
    // The cap that wears the headwear.
    const Cap& topCap() const;
};

Layout layoutFor(const MushroomLook& m);

// Adds the outline of a cap to the path (closed).
void capPath(cairo_t* cr, const Cap& c, double stemTopW);
// Clips drawing to everything outside a cap (tilt included), so nothing shows through glass.
void clipOutsideCap(cairo_t* cr, const Cap& c, double stemTopW);
// Soft tufts of fur round the edge of a cap.
void paintFurEdge(cairo_t* cr, const Cap& c, Rgb color);
// Where a crown or a stalk sits on a cap.
void capApex(const Cap& c, double& x, double& y);
// The lowest point of a cap's underside.
double capBottom(const Cap& c);

void paintStem(cairo_t* cr, const Stem& s, const MushroomLook& m);
void paintRing(cairo_t* cr, const Stem& s, double y, Rgb color);
void paintGills(cairo_t* cr, const Cap& c, Rgb color);
// Paints a cap (body, pattern, shading, gloss, outline, rim details and gems) in the given colours.
void paintCap(cairo_t* cr, const MushroomLook& m, const Cap& c, double stemTopW, Rgb top, Rgb bottom,
              bool main);

// Marks on the cap, drawn inside the cap's clip.
void paintPattern(cairo_t* cr, const MushroomLook& m, const Cap& c);

void paintHeadwear(cairo_t* cr, const MushroomLook& m, double x, double y);
// Accessories behind the mushroom (wings, rays, rings' far half) and in front of it.
void paintAccessoryBehind(cairo_t* cr, const MushroomLook& m, const Layout& l);
void paintAccessoryFront(cairo_t* cr, const MushroomLook& m, const Layout& l);
void paintGem(cairo_t* cr, double x, double y, double r, Rgb color);

// A point scattered inside a cap's dome: (x, y, radius).
struct Dot {
    double x, y, r;
};
std::vector<Dot> scatterOnCap(const Cap& c, Rand& rnd, int count, double rMin, double rMax, double margin);

}  // namespace art::mushroom
