#include "mushroom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace art {
namespace {

// Every mushroom is laid out in a 160-unit square and scaled to the wanted size.
constexpr double kBox = 160;
constexpr double kLine = 3.2;  // outline width of caps and stems

struct Palette {
    uint32_t base;
    uint32_t accent;  // spots, stripes and other marks on the cap
};

// Cap colours ordered round the colour wheel, then the earthy and pale ones. Ranks step
// through them seven at a time, so neighbouring ranks never share a hue.
constexpr std::array<Palette, 25> kPalettes{{
    {0xE8483A, 0xFFF6E8},  // red
    {0xFF7F50, 0xFFF1D6},  // coral
    {0xFF9F1C, 0xFFF4C2},  // orange
    {0xFFC93C, 0xFF7A2E},  // gold
    {0xF2E05A, 0x7CC23C},  // lemon
    {0xA7D948, 0xFFFBD0},  // lime
    {0x4CC66A, 0xE8FFB8},  // green
    {0x3CCFB4, 0xF2FFF8},  // mint
    {0x35B8E0, 0xFFFFFF},  // sky
    {0x4A7BFF, 0xCFE6FF},  // blue
    {0x7A5CFA, 0xFFD6F5},  // indigo
    {0xA45CF0, 0xFFE27A},  // violet
    {0xD65CD6, 0xFFF0FF},  // orchid
    {0xFF5FA2, 0xFFF0F6},  // magenta
    {0xFF9CC2, 0xFF4F86},  // pink
    {0xFFB38A, 0xFFF5E8},  // peach
    {0xC9844E, 0xFFE6C2},  // tan
    {0x8E5B3E, 0xF5DEC0},  // brown
    {0xF2E6C9, 0xC9844E},  // cream
    {0xEEF0F6, 0xFF8FB1},  // white
    {0xA9B4C2, 0xFFFFFF},  // silver
    {0x5C6378, 0x9FE8FF},  // slate
    {0xB5203C, 0xFFD23F},  // crimson
    {0x2E9C8F, 0xFFE9A8},  // deep teal
    {0x6B4BB8, 0x9FF0FF},  // deep purple
}};

constexpr std::array<CapShape, 13> kShapes{
    CapShape::Round, CapShape::Flat,    CapShape::Bell, CapShape::Cone, CapShape::Button,
    CapShape::Frill, CapShape::Cloud,   CapShape::Funnel, CapShape::Tall, CapShape::Parasol,
    CapShape::Puff,  CapShape::Twin,    CapShape::Tiered,
};

constexpr std::array<Pattern, 11> kPatterns{
    Pattern::Spots, Pattern::Stripes, Pattern::Polka,  Pattern::Radial, Pattern::Speckles, Pattern::Stars,
    Pattern::RimDots, Pattern::Hearts, Pattern::Zigzag, Pattern::Plain, Pattern::Cracks,
};

const Rgb kCream = hex(0xFFF3DE);
const Rgb kInk = hex(0x3A2416);
const Rgb kGold = hex(0xFFC83A);

// ---------------------------------------------------------------------------------------------
// Layout of the parts

struct Cap {
    CapShape shape = CapShape::Round;
    double cx = 80, rimY = 86, w = 62, h = 60;
    double tilt = 0;  // degrees, about (cx, rimY)
};

struct Stem {
    double topX = 80, topY = 80, baseX = 80, baseY = 147, topW = 24, baseW = 28;
    StemShape shape = StemShape::Straight;
    double halfWidthAt(double y) const {
        double t = std::clamp((y - topY) / (baseY - topY), 0.0, 1.0);
        return topW + (baseW - topW) * t;
    }
    double xAt(double y) const {
        double t = std::clamp((y - topY) / (baseY - topY), 0.0, 1.0);
        return topX + (baseX - topX) * t;
    }
};

struct Layout {
    Cap cap;
    Stem stem;
    bool second = false;  // the twin's small mushroom or the tiered one's upper cap
    Cap cap2;
    Stem stem2;
    bool faceOnCap = false;
    double faceX = 80, faceY = 116, faceScale = 1;
};

Layout layoutFor(const MushroomLook& m) {
    Layout l;
    Cap& c = l.cap;
    Stem& s = l.stem;
    c.shape = m.cap;
    c.tilt = m.tilt;
    s.shape = m.stem;
    auto capAt = [&](double rimY, double w, double h) {
        c.rimY = rimY;
        c.w = w;
        c.h = h;
    };
    auto stemAt = [&](double topY, double topW, double baseW) {
        s.topY = topY;
        s.topW = topW;
        s.baseW = baseW;
    };
    switch (m.cap) {
        case CapShape::Round: capAt(86, 62, 60), stemAt(80, 24, 28); break;
        case CapShape::Flat: capAt(78, 70, 44), stemAt(74, 21, 26); break;
        case CapShape::Bell: capAt(88, 56, 68), stemAt(82, 23, 27); break;
        case CapShape::Cone: capAt(86, 60, 72), stemAt(80, 23, 27); break;
        case CapShape::Button: capAt(98, 58, 66), stemAt(92, 28, 31); break;
        case CapShape::Frill: capAt(84, 64, 56), stemAt(78, 24, 28); break;
        case CapShape::Cloud: capAt(86, 64, 58), stemAt(80, 24, 28); break;
        case CapShape::Funnel: capAt(94, 66, 50), stemAt(90, 21, 26); break;
        case CapShape::Tall: capAt(106, 46, 94), stemAt(100, 25, 28); break;
        case CapShape::Parasol: capAt(70, 72, 40), stemAt(66, 15, 20); break;
        case CapShape::Puff: capAt(138, 56, 112), stemAt(120, 24, 26); break;
        case CapShape::Twin:
            c.cx = 64;
            capAt(84, 50, 52), stemAt(78, 21, 25);
            s.topX = 64;
            l.second = true;
            l.cap2 = Cap{CapShape::Round, 126, 106, 26, 28, -m.tilt * 0.5 + 8};
            l.stem2 = Stem{124, 100, 121, 147, 10, 13, StemShape::Straight};
            break;
        case CapShape::Tiered:
            capAt(100, 64, 30), stemAt(94, 22, 27);
            l.second = true;
            l.cap2 = Cap{CapShape::Round, 80, 64, 40, 40, m.tilt * 0.6};
            l.stem2 = Stem{80, 58, 80, 90, 13, 15, StemShape::Straight};
            break;
    }
    s.baseX = s.topX + m.lean;
    if (m.cap == CapShape::Tall || m.cap == CapShape::Puff) {
        l.faceOnCap = true;
        l.faceX = c.cx;
        l.faceY = m.cap == CapShape::Puff ? c.rimY - c.h * 0.36 : c.rimY - c.h * 0.3;
        l.faceScale = 1.05;
    } else {
        double visibleTop = c.shape == CapShape::Funnel ? c.rimY + 4 : c.rimY + std::clamp(c.h * 0.16, 6.0, 10.0);
        l.faceY = visibleTop + (s.baseY - visibleTop) * (m.ring ? 0.55 : 0.44);
        l.faceX = s.xAt(l.faceY);
        l.faceScale = std::clamp(s.halfWidthAt(l.faceY) / 25.0, 0.62, 1.05);
    }
    return l;
}

// ---------------------------------------------------------------------------------------------
// Paths

// The underside of a cap, from its right rim end back to its left one: a rounded lip that
// curls under, a little higher in the middle where the stem goes in.
void capUnderside(cairo_t* cr, double cx, double rimY, double w, double h) {
    double b = std::clamp(h * 0.16, 6.0, 10.0);
    cairo_curve_to(cr, cx + w * 1.01, rimY + b * 0.95, cx + w * 0.82, rimY + b * 1.25, cx + w * 0.58, rimY + b * 0.95);
    cairo_curve_to(cr, cx + w * 0.25, rimY + b * 0.5, cx - w * 0.25, rimY + b * 0.5, cx - w * 0.58, rimY + b * 0.95);
    cairo_curve_to(cr, cx - w * 0.82, rimY + b * 1.25, cx - w * 1.01, rimY + b * 0.95, cx - w, rimY);
}

// A scalloped lip from (cx + w, rimY) to (cx - w, rimY).
void scallopedUnderside(cairo_t* cr, double cx, double rimY, double w, double h, int n) {
    double b = std::clamp(h * 0.16, 6.0, 10.0);
    double step = 2 * w / n;
    for (int i = 0; i < n; ++i) {
        double x0 = cx + w - i * step, x1 = x0 - step;
        double mid = (x0 + x1) / 2 - cx;
        double lift = b * 0.5 * (1 - (mid * mid) / (w * w));  // follows the curl of the lip
        double y = rimY + b * 0.55 - lift * 0.6;
        cairo_curve_to(cr, x0 - step * 0.1, y + b * 1.3, x1 + step * 0.1, y + b * 1.3, x1,
                       i == n - 1 ? rimY : y);
    }
}

void domeTop(cairo_t* cr, double cx, double rimY, double w, double h, double side, double top) {
    cairo_move_to(cr, cx - w, rimY);
    cairo_curve_to(cr, cx - w, rimY - h * side, cx - w * top, rimY - h, cx, rimY - h);
    cairo_curve_to(cr, cx + w * top, rimY - h, cx + w, rimY - h * side, cx + w, rimY);
}

void capPath(cairo_t* cr, const Cap& c, double stemTopW) {
    const double cx = c.cx, r = c.rimY, w = c.w, h = c.h;
    cairo_new_path(cr);
    switch (c.shape) {
        case CapShape::Round:
            domeTop(cr, cx, r, w, h, 0.62, 0.56);
            capUnderside(cr, cx, r, w, h);
            break;
        case CapShape::Flat:
            domeTop(cr, cx, r, w, h, 0.8, 0.68);
            capUnderside(cr, cx, r, w, h);
            break;
        case CapShape::Bell:
            cairo_move_to(cr, cx - w, r);
            cairo_curve_to(cr, cx - w * 0.9, r - h * 0.12, cx - w * 0.66, r - h * 0.22, cx - w * 0.64, r - h * 0.5);
            cairo_curve_to(cr, cx - w * 0.62, r - h * 0.86, cx - w * 0.36, r - h, cx, r - h);
            cairo_curve_to(cr, cx + w * 0.36, r - h, cx + w * 0.62, r - h * 0.86, cx + w * 0.64, r - h * 0.5);
            cairo_curve_to(cr, cx + w * 0.66, r - h * 0.22, cx + w * 0.9, r - h * 0.12, cx + w, r);
            capUnderside(cr, cx, r, w, h);
            break;
        case CapShape::Cone: {
            double tx = cx + w * 0.08, ty = r - h;
            cairo_move_to(cr, cx - w, r);
            cairo_curve_to(cr, cx - w * 0.8, r - h * 0.3, cx - w * 0.3, r - h * 0.7, tx - 3, ty + 3);
            cairo_curve_to(cr, tx - 1, ty, tx + 1, ty, tx + 3, ty + 3);
            cairo_curve_to(cr, cx + w * 0.34, r - h * 0.7, cx + w * 0.82, r - h * 0.3, cx + w, r);
            capUnderside(cr, cx, r, w, h);
            break;
        }
        case CapShape::Button: {
            double rw = w * 0.84;
            cairo_move_to(cr, cx - rw, r);
            cairo_curve_to(cr, cx - w * 1.06, r - h * 0.15, cx - w * 1.0, r - h * 0.72, cx - w * 0.62, r - h * 0.92);
            cairo_curve_to(cr, cx - w * 0.35, r - h * 1.03, cx + w * 0.35, r - h * 1.03, cx + w * 0.62, r - h * 0.92);
            cairo_curve_to(cr, cx + w * 1.0, r - h * 0.72, cx + w * 1.06, r - h * 0.15, cx + rw, r);
            capUnderside(cr, cx, r, rw, h);
            break;
        }
        case CapShape::Frill:
            domeTop(cr, cx, r, w, h, 0.6, 0.58);
            scallopedUnderside(cr, cx, r, w, h, 7);
            break;
        case CapShape::Cloud:
            cairo_move_to(cr, cx - w, r);
            cairo_curve_to(cr, cx - w * 1.08, r - h * 0.5, cx - w * 0.72, r - h * 0.8, cx - w * 0.4, r - h * 0.7);
            cairo_curve_to(cr, cx - w * 0.36, r - h * 1.06, cx + w * 0.36, r - h * 1.06, cx + w * 0.4, r - h * 0.7);
            cairo_curve_to(cr, cx + w * 0.72, r - h * 0.8, cx + w * 1.08, r - h * 0.5, cx + w, r);
            capUnderside(cr, cx, r, w, h);
            break;
        case CapShape::Funnel: {
            double ty = r - h, sw = stemTopW;
            cairo_move_to(cr, cx - w, ty);
            cairo_curve_to(cr, cx - w * 0.8, ty + h * 0.5, cx - sw * 1.7, r - h * 0.15, cx - sw, r + 4);
            cairo_line_to(cr, cx + sw, r + 4);
            cairo_curve_to(cr, cx + sw * 1.7, r - h * 0.15, cx + w * 0.8, ty + h * 0.5, cx + w, ty);
            cairo_curve_to(cr, cx + w * 0.55, ty - h * 0.36, cx - w * 0.55, ty - h * 0.36, cx - w, ty);
            break;
        }
        case CapShape::Tall: {
            double rw = w * 0.82;
            cairo_move_to(cr, cx - rw, r);
            cairo_curve_to(cr, cx - w * 1.08, r - h * 0.3, cx - w * 1.04, r - h * 0.8, cx - w * 0.5, r - h * 0.97);
            cairo_curve_to(cr, cx - w * 0.2, r - h * 1.02, cx + w * 0.2, r - h * 1.02, cx + w * 0.5, r - h * 0.97);
            cairo_curve_to(cr, cx + w * 1.04, r - h * 0.8, cx + w * 1.08, r - h * 0.3, cx + rw, r);
            scallopedUnderside(cr, cx, r, rw, h * 0.6, 6);
            break;
        }
        case CapShape::Parasol:
            cairo_move_to(cr, cx - w, r);
            cairo_curve_to(cr, cx - w * 0.92, r - h * 0.42, cx - w * 0.5, r - h * 0.7, cx - w * 0.24, r - h * 0.76);
            cairo_curve_to(cr, cx - w * 0.2, r - h * 1.02, cx + w * 0.2, r - h * 1.02, cx + w * 0.24, r - h * 0.76);
            cairo_curve_to(cr, cx + w * 0.5, r - h * 0.7, cx + w * 0.92, r - h * 0.42, cx + w, r);
            capUnderside(cr, cx, r, w, h);
            break;
        case CapShape::Puff: {
            double top = r - h;
            cairo_move_to(cr, cx, top);
            cairo_curve_to(cr, cx + w * 0.62, top, cx + w * 1.02, top + h * 0.3, cx + w, top + h * 0.56);
            cairo_curve_to(cr, cx + w * 0.98, top + h * 0.84, cx + w * 0.6, r, cx, r);
            cairo_curve_to(cr, cx - w * 0.6, r, cx - w * 0.98, top + h * 0.84, cx - w, top + h * 0.56);
            cairo_curve_to(cr, cx - w * 1.02, top + h * 0.3, cx - w * 0.62, top, cx, top);
            break;
        }
        case CapShape::Twin:
        case CapShape::Tiered:
            domeTop(cr, cx, r, w, h, 0.62, 0.56);
            capUnderside(cr, cx, r, w, h);
            break;
    }
    cairo_close_path(cr);
}

// The top of a cap, where a crown or a stalk sits.
void capApex(const Cap& c, double& x, double& y) {
    x = c.cx;
    y = c.rimY - c.h;
    if (c.shape == CapShape::Cone) x += c.w * 0.08;
    if (c.shape == CapShape::Funnel) y -= c.h * 0.22;
}

void stemPath(cairo_t* cr, const Stem& s) {
    const double tx = s.topX, ty = s.topY, bx = s.baseX, by = s.baseY, tw = s.topW;
    const double len = by - ty;
    const double foot = s.shape == StemShape::Bulb ? s.baseW * 1.2 : s.baseW;
    const double waist = s.shape == StemShape::Bulb ? 0.86 : (s.shape == StemShape::Stubby ? 1.06 : 1.0);
    const double round = std::min(foot * 0.45, 9.0);
    cairo_new_path(cr);
    cairo_move_to(cr, tx - tw, ty);
    cairo_curve_to(cr, tx - tw * waist, ty + len * 0.45, bx - foot * (s.shape == StemShape::Bulb ? 1.2 : 1.03),
                   by - len * 0.35, bx - foot, by - round);
    cairo_curve_to(cr, bx - foot, by + 1, bx - foot * 0.45, by + 2.5, bx, by + 2.5);
    cairo_curve_to(cr, bx + foot * 0.45, by + 2.5, bx + foot, by + 1, bx + foot, by - round);
    cairo_curve_to(cr, bx + foot * (s.shape == StemShape::Bulb ? 1.2 : 1.03), by - len * 0.35,
                   tx + tw * waist, ty + len * 0.45, tx + tw, ty);
    cairo_close_path(cr);
}

// ---------------------------------------------------------------------------------------------
// Painting helpers

void fillStem(cairo_t* cr, const Stem& s, const MushroomLook& m, Rgb shadowTint) {
    stemPath(cr, s);
    double left = std::min(s.topX - s.topW, s.baseX - s.baseW * 1.2) - 2;
    double right = std::max(s.topX + s.topW, s.baseX + s.baseW * 1.2) + 2;
    cairo_pattern_t* g = cairo_pattern_create_linear(left, 0, right, 0);
    addStop(g, 0, darken(m.stemColor, 0.12));
    addStop(g, 0.3, lighten(m.stemColor, 0.5));
    addStop(g, 0.6, m.stemColor);
    addStop(g, 1, darken(m.stemColor, 0.22));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);

    cairo_save(cr);
    cairo_clip_preserve(cr);
    if (m.stemStripes) {
        for (double f : {0.8, 0.92}) {
            double y = s.topY + (s.baseY - s.topY) * f;
            cairo_new_path(cr);
            cairo_move_to(cr, left, y);
            cairo_curve_to(cr, left + 20, y + 4, right - 20, y + 4, right, y);
            setColor(cr, mix(m.stemColor, m.capBottom, 0.45), 0.7);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
    }
    // The cap throws a soft shadow on the top of the stem.
    cairo_pattern_t* sh = cairo_pattern_create_linear(0, s.topY, 0, s.topY + 30);
    addStop(sh, 0, darken(shadowTint, 0.55), 0.45);
    addStop(sh, 1, darken(shadowTint, 0.55), 0);
    cairo_set_source(cr, sh);
    cairo_paint(cr);
    cairo_pattern_destroy(sh);
    cairo_restore(cr);

    stemPath(cr, s);
    setColor(cr, outlineOf(m.stemColor));
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
}

void drawRing(cairo_t* cr, const Stem& s, double y, Rgb color) {
    double x = s.xAt(y), hw = s.halfWidthAt(y);
    cairo_new_path(cr);
    cairo_move_to(cr, x - hw * 0.98, y - 4);
    cairo_curve_to(cr, x - hw * 1.2, y + 1, x - hw * 1.45, y + 6, x - hw * 1.5, y + 10);
    const int n = 5;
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

void drawGills(cairo_t* cr, const Cap& c, Rgb color) {
    double ry = std::clamp(c.h * 0.3, 9.0, 14.0);
    double cy = c.rimY + 1;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, c.cx, cy);
    cairo_scale(cr, c.w * 0.94, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, color);
    cairo_fill_preserve(cr);
    cairo_clip_preserve(cr);
    setColor(cr, darken(color, 0.25), 0.8);
    cairo_set_line_width(cr, 1.4);
    cairo_new_path(cr);
    for (int i = 1; i < 16; ++i) {
        double a = M_PI * i / 16;
        cairo_move_to(cr, c.cx, cy - ry * 0.6);
        cairo_line_to(cr, c.cx - std::cos(a) * c.w, cy + std::sin(a) * ry * 1.1);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, c.cx, cy);
    cairo_scale(cr, c.w * 0.94, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, outlineOf(color));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
}

// A point inside the dome of a cap: u from -1 to 1 across, v from 0 (rim) to 1 (top).
bool insideDome(const Cap& c, double x, double y, double margin) {
    double u = (x - c.cx) / c.w, v = (c.rimY - y) / c.h;
    return v > 0.05 && u * u + v * v < margin;
}

std::vector<std::array<double, 3>> scatter(const Cap& c, Rand& rnd, int count, double rMin, double rMax,
                                           double margin) {
    std::vector<std::array<double, 3>> out;
    double s = c.w / 62;
    for (int tries = 0; tries < 2000 && static_cast<int>(out.size()) < count; ++tries) {
        double x = rnd.range(c.cx - c.w, c.cx + c.w), y = rnd.range(c.rimY - c.h, c.rimY);
        double r = rnd.range(rMin, rMax) * s;
        if (!insideDome(c, x, y, margin)) continue;
        bool ok = true;
        for (auto& o : out)
            if (std::hypot(o[0] - x, o[1] - y) < o[2] + r + 4 * s) ok = false;
        if (ok) out.push_back({x, y, r});
    }
    return out;
}

void sakuraPath(cairo_t* cr, double x, double y, double r, double rot) {
    for (int i = 0; i < 5; ++i) {
        double a = rot + i * 2 * M_PI / 5;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -r * 0.55, -r * 0.3, -r * 0.5, -r * 0.95, -r * 0.12, -r);
        cairo_line_to(cr, 0, -r * 0.82);
        cairo_line_to(cr, r * 0.12, -r);
        cairo_curve_to(cr, r * 0.5, -r * 0.95, r * 0.55, -r * 0.3, 0, 0);
        cairo_close_path(cr);
        cairo_restore(cr);
    }
}

void drawPattern(cairo_t* cr, const MushroomLook& m, const Cap& c) {
    Rand rnd(static_cast<uint64_t>(m.rank) * 7919 + 17);
    const Rgb pc = m.patternColor;
    const double s = c.w / 62;
    cairo_new_path(cr);
    switch (m.pattern) {
        case Pattern::Plain:
            break;
        case Pattern::Spots:
            for (auto& d : scatter(c, rnd, 7, 6, 11.5, 1.1)) cairo_arc(cr, d[0], d[1], d[2], 0, 2 * M_PI), cairo_new_sub_path(cr);
            setColor(cr, pc, 0.95);
            cairo_fill(cr);
            break;
        case Pattern::Polka: {
            int row = 0;
            for (double y = c.rimY - c.h * 0.88; y < c.rimY; y += 14 * s, ++row)
                for (double x = c.cx - c.w - (row % 2) * 8 * s; x < c.cx + c.w + 8; x += 16 * s) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x, y, 4.2 * s, 0, 2 * M_PI);
                }
            setColor(cr, pc, 0.9);
            cairo_fill(cr);
            break;
        }
        case Pattern::Stripes:
            for (double t : {0.36, 0.64, 0.9}) {
                cairo_save(cr);
                cairo_translate(cr, c.cx, c.rimY + c.h * 0.08);
                cairo_scale(cr, c.w * (t + 0.12), c.h * t);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
                cairo_restore(cr);
            }
            setColor(cr, pc, 0.92);
            cairo_set_line_width(cr, 7.5 * s);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_stroke(cr);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            break;
        case Pattern::Radial: {
            double ax, ay;
            capApex(c, ax, ay);
            const int n = 10;
            for (int i = 0; i < n; i += 2) {
                double x0 = c.cx - c.w * 1.6 + i * (c.w * 3.2 / n), x1 = x0 + c.w * 3.2 / n;
                cairo_move_to(cr, ax, ay);
                cairo_line_to(cr, x0, c.rimY + 14);
                cairo_line_to(cr, x1, c.rimY + 14);
                cairo_close_path(cr);
            }
            setColor(cr, pc, 0.85);
            cairo_fill(cr);
            break;
        }
        case Pattern::Cracks:
            for (auto& d : scatter(c, rnd, 11, 3, 5.5, 0.95)) {
                int k = 5;
                double rot = rnd.range(0, M_PI);
                for (int i = 0; i < k; ++i) {
                    double a = rot + i * 2 * M_PI / k;
                    double rr = d[2] * rnd.range(0.55, 1.1);
                    double px = d[0] + std::cos(a) * rr * 1.3, py = d[1] + std::sin(a) * rr * 0.8;
                    if (i == 0)
                        cairo_move_to(cr, px, py);
                    else
                        cairo_line_to(cr, px, py);
                }
                cairo_close_path(cr);
            }
            setColor(cr, pc, 0.92);
            cairo_fill(cr);
            break;
        case Pattern::Stars:
            for (auto& d : scatter(c, rnd, 6, 5.5, 8, 1.0)) starPath(cr, d[0], d[1], d[2], 0.5, rnd.range(-0.4, 0.4));
            setColor(cr, pc);
            cairo_fill(cr);
            break;
        case Pattern::Hearts:
            for (auto& d : scatter(c, rnd, 6, 5.5, 7.5, 1.0)) heartPath(cr, d[0], d[1], d[2] * 2);
            setColor(cr, pc);
            cairo_fill(cr);
            break;
        case Pattern::Zigzag: {
            for (double t : {0.5, 0.82}) {
                const int n = 14;
                for (int i = 0; i <= n; ++i) {
                    double a = M_PI + M_PI * i / n;
                    double tt = t + ((i % 2) ? 0.09 : -0.09);
                    double x = c.cx + std::cos(a) * c.w * 1.05 * (tt + 0.1), y = c.rimY + std::sin(a) * c.h * tt;
                    if (i == 0)
                        cairo_move_to(cr, x, y);
                    else
                        cairo_line_to(cr, x, y);
                }
            }
            setColor(cr, pc, 0.92);
            cairo_set_line_width(cr, 4.5 * s);
            cairo_stroke(cr);
            break;
        }
        case Pattern::Speckles:
            for (auto& d : scatter(c, rnd, 40, 1.3, 2.6, 1.05)) cairo_new_sub_path(cr), cairo_arc(cr, d[0], d[1], d[2], 0, 2 * M_PI);
            setColor(cr, pc, 0.9);
            cairo_fill(cr);
            break;
        case Pattern::RimDots: {
            cairo_save(cr);
            cairo_translate(cr, c.cx, c.rimY + 2);
            cairo_scale(cr, c.w * 1.0, c.h * 0.78);
            cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
            cairo_restore(cr);
            setColor(cr, pc, 0.9);
            cairo_set_line_width(cr, 7 * s);
            cairo_stroke(cr);
            for (int i = 1; i < 8; ++i) {
                double a = M_PI + M_PI * i / 8;
                cairo_new_sub_path(cr);
                cairo_arc(cr, c.cx + std::cos(a) * c.w * 0.56, c.rimY + std::sin(a) * c.h * 0.5, 4 * s, 0, 2 * M_PI);
            }
            setColor(cr, pc, 0.95);
            cairo_fill(cr);
            break;
        }
        case Pattern::Petals:
            for (auto& d : scatter(c, rnd, 6, 7, 9.5, 1.0)) sakuraPath(cr, d[0], d[1], d[2], rnd.range(0, 2));
            setColor(cr, pc);
            cairo_fill(cr);
            break;
        case Pattern::Metal: {
            // Chrome: bright and dark bands mirrored across the cap, then a few rivets.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, c.rimY - c.h, 0, c.rimY + 8);
            Rgb b = m.capBottom;
            addStop(g, 0, lighten(b, 0.9));
            addStop(g, 0.3, lighten(b, 0.35));
            addStop(g, 0.48, darken(b, 0.25));
            addStop(g, 0.56, lighten(b, 0.6));
            addStop(g, 0.8, b);
            addStop(g, 1, darken(b, 0.3));
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
            for (int i = 1; i < 6; ++i) {
                double a = M_PI + M_PI * i / 6;
                double x = c.cx + std::cos(a) * c.w * 0.78, y = c.rimY + std::sin(a) * c.h * 0.3;
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, 2.6 * s, 0, 2 * M_PI);
                setColor(cr, darken(b, 0.35));
                cairo_fill(cr);
                cairo_arc(cr, x - 0.8, y - 0.8, 1.1 * s, 0, 2 * M_PI);
                setColor(cr, {1, 1, 1}, 0.9);
                cairo_fill(cr);
            }
            break;
        }
        case Pattern::Scales:
            for (double v = 0.12; v < 0.95; v += 0.17) {
                double y = c.rimY - c.h * v;
                double half = c.w * std::sqrt(std::max(0.0, 1 - v * v));
                int row = static_cast<int>(v * 10);
                for (double x = c.cx - half - (row % 2) * 5; x < c.cx + half + 6; x += 10 * s) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x, y, 5 * s, 0.15 * M_PI, 0.85 * M_PI);
                }
            }
            setColor(cr, pc, 0.9);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
            break;
        case Pattern::Honeycomb:
            for (double v = 0.08; v < 1.0; v += 0.15) {
                double y = c.rimY - c.h * v;
                int row = static_cast<int>(v * 20);
                for (double x = c.cx - c.w - (row % 2) * 6; x < c.cx + c.w + 8; x += 13 * s) {
                    cairo_save(cr);
                    cairo_translate(cr, x + rnd.range(-1.5, 1.5), y + rnd.range(-1.5, 1.5));
                    cairo_scale(cr, 5 * s, 4.6 * s * c.h / 94 + 2);
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                    cairo_restore(cr);
                }
            }
            setColor(cr, pc, 0.85);
            cairo_fill(cr);
            break;
        case Pattern::Warts:
            for (auto& d : scatter(c, rnd, 16, 2.2, 3.8, 1.2)) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, d[0], d[1], d[2], 0, 2 * M_PI);
                setColor(cr, pc, 0.95);
                cairo_fill(cr);
                cairo_arc(cr, d[0] - d[2] * 0.3, d[1] - d[2] * 0.35, d[2] * 0.4, 0, 2 * M_PI);
                setColor(cr, {1, 1, 1}, 0.9);
                cairo_fill(cr);
            }
            break;
        case Pattern::Drips:
            for (auto& d : scatter(c, rnd, 6, 2.5, 4, 0.9)) cairo_new_sub_path(cr), cairo_arc(cr, d[0], d[1], d[2], 0, 2 * M_PI);
            setColor(cr, pc, 0.8);
            cairo_fill(cr);
            break;
    }
}

// Drops that hang from the rim (drawn over the outline, outside the cap's clip).
void drawRimDrops(cairo_t* cr, const Cap& c, Rgb color) {
    for (double f : {-0.72, -0.2, 0.38, 0.8}) {
        double x = c.cx + c.w * f;
        double y = c.rimY + 9 + (std::fabs(f) < 0.3 ? -2 : 2);
        dropPath(cr, x, y, 3.6);
        setColor(cr, color);
        cairo_fill_preserve(cr);
        setColor(cr, outlineOf(color));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_arc(cr, x - 1.1, y - 0.8, 1.0, 0, 2 * M_PI);
        setColor(cr, {1, 1, 1}, 0.85);
        cairo_fill(cr);
    }
}

void drawGem(cairo_t* cr, double x, double y, double r, Rgb color) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - r);
    cairo_line_to(cr, x + r * 0.9, y - r * 0.2);
    cairo_line_to(cr, x, y + r);
    cairo_line_to(cr, x - r * 0.9, y - r * 0.2);
    cairo_close_path(cr);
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
    setColor(cr, {1, 1, 1}, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, x - r * 0.3, y - r * 0.4, r * 0.22, 0, 2 * M_PI);
    setColor(cr, {1, 1, 1}, 0.95);
    cairo_fill(cr);
}

void drawHeadwear(cairo_t* cr, Headwear hw, double x, double y, Rgb gem) {
    switch (hw) {
        case Headwear::None:
            break;
        case Headwear::Crown: {
            double w = 17, base = y + 5, top = y - 16;
            cairo_new_path(cr);
            cairo_move_to(cr, x - w, base);
            cairo_line_to(cr, x - w - 2, top + 4);
            cairo_line_to(cr, x - w * 0.5, base - 9);
            cairo_line_to(cr, x, top);
            cairo_line_to(cr, x + w * 0.5, base - 9);
            cairo_line_to(cr, x + w + 2, top + 4);
            cairo_line_to(cr, x + w, base);
            cairo_close_path(cr);
            fillGlossy(cr, kGold, top, base, 2.4);
            for (double bx : {-w - 2, 0.0, w + 2}) {
                double by = bx == 0 ? top : top + 4;
                cairo_arc(cr, x + bx, by - 1.5, 2.8, 0, 2 * M_PI);
                fillGlossy(cr, hex(0xFFE27A), by - 4.5, by + 1.5, 1.6);
            }
            drawGem(cr, x, base - 5, 3.6, gem);
            break;
        }
        case Headwear::Tiara: {
            cairo_new_path(cr);
            cairo_move_to(cr, x - 18, y + 4);
            cairo_curve_to(cr, x - 12, y - 3, x - 6, y - 5, x, y - 13);
            cairo_curve_to(cr, x + 6, y - 5, x + 12, y - 3, x + 18, y + 4);
            cairo_curve_to(cr, x + 8, y, x - 8, y, x - 18, y + 4);
            cairo_close_path(cr);
            fillGlossy(cr, hex(0xE8EEF8), y - 13, y + 4, 2.0);
            drawGem(cr, x, y - 4, 4.2, gem);
            for (double dx : {-10.0, 10.0}) drawGem(cr, x + dx, y + 0.5, 2.4, gem);
            break;
        }
        case Headwear::Halo: {
            double hy = y - 12;
            cairo_save(cr);
            cairo_translate(cr, x, hy);
            cairo_scale(cr, 22, 6.5);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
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
            cairo_new_path(cr);
            cairo_move_to(cr, x, y + 2);
            cairo_curve_to(cr, x, y - 4, x + 1, y - 8, x + 2, y - 10);
            setColor(cr, hex(0x3F8F2F));
            cairo_set_line_width(cr, 2.6);
            cairo_stroke(cr);
            for (int side : {-1, 1}) {
                double bx = x + 2, by = y - 10;
                cairo_move_to(cr, bx, by);
                cairo_curve_to(cr, bx + side * 4, by - 9, bx + side * 14, by - 9, bx + side * 17, by - 4);
                cairo_curve_to(cr, bx + side * 12, by + 2, bx + side * 4, by + 2, bx, by);
                cairo_close_path(cr);
                fillGlossy(cr, hex(0x7ED957), by - 9, by + 2, 2.0);
            }
            break;
        }
    }
}

// Paints a cap: gradient body, pattern, rim shade and gloss, then its outline.
void paintCap(cairo_t* cr, const MushroomLook& m, const Cap& c, double stemTopW, Rgb top, Rgb bottom) {
    cairo_save(cr);
    if (c.tilt != 0) {
        cairo_translate(cr, c.cx, c.rimY);
        cairo_rotate(cr, c.tilt * M_PI / 180);
        cairo_translate(cr, -c.cx, -c.rimY);
    }
    const double topY = c.rimY - c.h * (c.shape == CapShape::Funnel ? 1.25 : 1.0);
    const double botY = c.rimY + 10;
    capPath(cr, c, stemTopW);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, topY, 0, botY);
    addStop(g, 0, lighten(top, 0.25));
    addStop(g, 0.55, top);
    addStop(g, 1, bottom);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);

    cairo_save(cr);
    cairo_clip(cr);
    if (m.iridescent) {
        cairo_pattern_t* ir = cairo_pattern_create_linear(c.cx - c.w, topY, c.cx + c.w, botY);
        const uint32_t bands[] = {0xFF9AD5, 0xFFE08A, 0x9AF5B0, 0x8AD8FF, 0xC7A0FF};
        for (int i = 0; i < 5; ++i) addStop(ir, i / 4.0, hex(bands[i]), 0.55);
        cairo_set_source(cr, ir);
        cairo_paint(cr);
        cairo_pattern_destroy(ir);
    }
    if (c.shape == CapShape::Funnel) {
        // The open bowl seen from above, lighter than the outside.
        double ty = c.rimY - c.h;
        cairo_new_path(cr);
        cairo_move_to(cr, c.cx - c.w, ty);
        cairo_curve_to(cr, c.cx - c.w * 0.55, ty - c.h * 0.36, c.cx + c.w * 0.55, ty - c.h * 0.36, c.cx + c.w, ty);
        cairo_curve_to(cr, c.cx + c.w * 0.55, ty + c.h * 0.3, c.cx - c.w * 0.55, ty + c.h * 0.3, c.cx - c.w, ty);
        cairo_close_path(cr);
        cairo_pattern_t* bowl = cairo_pattern_create_radial(c.cx, ty, 2, c.cx, ty, c.w);
        addStop(bowl, 0, darken(bottom, 0.25));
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
            cairo_curve_to(cr, x * 0.6 + c.cx * 0.4, ty + c.h * 0.6, c.cx + i * stemTopW * 0.25, c.rimY - 6,
                           c.cx + i * stemTopW * 0.25, c.rimY + 4);
        }
        setColor(cr, darken(bottom, 0.2), 0.5);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    drawPattern(cr, m, c);
    // A shade along the rim gives the cap its roundness.
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, c.rimY - c.h * 0.35, 0, botY);
    addStop(rim, 0, darken(bottom, 0.4), 0);
    addStop(rim, 1, darken(bottom, 0.4), 0.38);
    cairo_set_source(cr, rim);
    cairo_paint(cr);
    cairo_pattern_destroy(rim);
    // Gloss: a soft white crescent high on the left and a dot beside it.
    double gx = c.cx - c.w * 0.42, gy = c.rimY - c.h * 0.66;
    if (c.shape == CapShape::Puff) gy = c.rimY - c.h * 0.78;
    if (c.shape == CapShape::Funnel) gy = c.rimY - c.h * 0.55, gx = c.cx - c.w * 0.55;
    cairo_save(cr);
    cairo_translate(cr, gx, gy);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, c.w * 0.2, c.h * 0.11 + 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* gl = cairo_pattern_create_radial(gx, gy, 0, gx, gy, c.w * 0.22);
    double gloss = m.golden || m.pattern == Pattern::Metal ? 0.95 : 0.55 + std::min(0.35, m.rank / 200.0);
    cairo_pattern_add_color_stop_rgba(gl, 0, 1, 1, 1, gloss);
    cairo_pattern_add_color_stop_rgba(gl, 1, 1, 1, 1, gloss * 0.35);
    cairo_set_source(cr, gl);
    cairo_fill(cr);
    cairo_pattern_destroy(gl);
    cairo_arc(cr, gx + c.w * 0.24, gy - c.h * 0.08, 2.6 * c.w / 62, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, gloss);
    cairo_fill(cr);
    cairo_restore(cr);

    capPath(cr, c, stemTopW);
    setColor(cr, outlineOf(bottom));
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);

    if (m.pattern == Pattern::Drips) drawRimDrops(cr, c, hex(0xC8102E));
    if (m.gems > 0) {
        double s = c.w / 62;
        drawGem(cr, c.cx, c.rimY - c.h * 0.5, 6 * s, m.gemColor);
        if (m.gems > 1)
            for (int side : {-1, 1}) drawGem(cr, c.cx + side * c.w * 0.55, c.rimY - c.h * 0.3, 4.6 * s, m.gemColor);
    }
    cairo_restore(cr);
}

void drawNub(cairo_t* cr, const Cap& c, Rgb color) {
    double x, y;
    capApex(c, x, y);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 3.5, y + 3);
    cairo_curve_to(cr, x - 3.5, y - 4, x - 1, y - 9, x + 2, y - 11);
    cairo_curve_to(cr, x + 5, y - 9, x + 3.5, y - 4, x + 3.5, y + 3);
    cairo_close_path(cr);
    fillGlossy(cr, color, y - 11, y + 3, 2.2);
}

void drawAura(cairo_t* cr, const MushroomLook& m) {
    if (m.rainbow) {
        const uint32_t bands[] = {0xFF6B6B, 0xFFB347, 0xFFE66B, 0x7EE081, 0x6EC6FF, 0xB48CFF};
        for (int i = 0; i < 6; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, 80, 100, 76 - i * 4.2, M_PI * 1.02, M_PI * 1.98);
            setColor(cr, hex(bands[i]), 0.6);
            cairo_set_line_width(cr, 4.4);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_stroke(cr);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    }
    if (m.glow) {
        Rgb glow = lighten(m.capTop, 0.45);
        cairo_pattern_t* g = cairo_pattern_create_radial(80, 84, 10, 80, 84, 80);
        addStop(g, 0, glow, 0.75);
        addStop(g, 0.55, glow, 0.35);
        addStop(g, 1, glow, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
}

void drawSparkles(cairo_t* cr, const MushroomLook& m) {
    static const double slots[][3] = {{24, 30, 9}, {138, 26, 8},  {16, 104, 7}, {146, 92, 8},
                                      {116, 10, 6}, {44, 10, 6},  {146, 136, 6}, {14, 138, 6}};
    Rgb glow = m.golden ? kGold : lighten(m.capTop, 0.2);
    for (int i = 0; i < m.sparkles && i < 8; ++i) {
        const double* s = slots[(i + m.rank) % 8];
        drawSparkle(cr, s[0], s[1], s[2], glow);
    }
}

}  // namespace

MushroomLook mushroomLook(int rank) {
    MushroomLook m;
    m.rank = rank;
    const int i = rank - 1;
    m.cap = kShapes[i % kShapes.size()];
    const Palette& p = kPalettes[(i * 7) % kPalettes.size()];
    Rgb base = hex(p.base);
    m.pattern = kPatterns[i % kPatterns.size()];
    m.patternColor = hex(p.accent);

    // Higher ranks shade their caps from one hue into the next.
    double shift = rank >= 25 ? ((rank % 2) ? 1 : -1) * (12 + rank / 3.0) : 0;
    m.capTop = base;
    m.capBottom = shiftHue(darken(base, 0.12), shift);

    static constexpr StemShape kStems[] = {StemShape::Straight, StemShape::Bulb, StemShape::Straight,
                                           StemShape::Stubby};
    m.stem = kStems[i % 4];
    if (m.cap == CapShape::Parasol) m.stem = StemShape::Bulb;
    if (m.cap == CapShape::Button || m.cap == CapShape::Puff) m.stem = StemShape::Stubby;
    static constexpr double kLeans[] = {0, 4, 0, -4, 0};
    m.lean = kLeans[i % 5];
    static constexpr double kTilts[] = {0, 0, 6, 0, -6, 0, 0};
    m.tilt = kTilts[i % 7];
    if (m.cap == CapShape::Puff || m.cap == CapShape::Funnel) m.tilt = 0;

    double h, s, l;
    toHsl(base, h, s, l);
    const bool pale = l > 0.78 || s < 0.2;
    if (pale)
        m.stemColor = mix(kCream, hex(0xE9CFA5), 0.45);
    else
        m.stemColor = mix(kCream, base, rank % 4 == 0 ? 0.3 : 0.1);
    m.stemStripes = rank > 10 && rank % 6 == 5;
    m.ring = m.cap == CapShape::Parasol ||
             (rank % 9 == 4 && (m.cap == CapShape::Round || m.cap == CapShape::Bell || m.cap == CapShape::Cone ||
                                m.cap == CapShape::Flat));
    m.gills = m.cap == CapShape::Flat || m.cap == CapShape::Parasol || m.cap == CapShape::Tiered ||
              (m.cap == CapShape::Round && rank % 3 == 0);
    m.nub = m.cap == CapShape::Puff;

    static constexpr Eyes kEyes[] = {Eyes::Dot, Eyes::Shiny, Eyes::Happy, Eyes::Oval, Eyes::Wink};
    m.eyes = kEyes[i % 5];
    if (rank >= 80 && rank % 3 == 0) m.eyes = Eyes::Star;
    static constexpr Mouth kMouths[] = {Mouth::Smile, Mouth::Open, Mouth::Cat, Mouth::Tiny, Mouth::Tongue};
    m.mouth = kMouths[(i + i / 5) % 5];
    m.brows = rank % 7 == 0;

    // The ornaments grow with the rank.
    m.sparkles = rank < 15 ? 0 : std::min(5, 1 + (rank - 15) / 17);
    m.glow = rank >= 45;
    m.gems = rank >= 75 ? 3 : (rank >= 55 ? 1 : 0);
    m.gemColor = hsl(h + 180, 0.85, 0.6);
    if (rank >= 70) {
        static constexpr Headwear kHats[] = {Headwear::Tiara, Headwear::Halo, Headwear::Crown};
        m.headwear = kHats[rank % 3];
    } else if (rank % 8 == 6 && rank < 50) {
        m.headwear = Headwear::Leaf;
    }
    m.rainbow = rank >= 85;
    m.iridescent = rank >= 92;

    // Kinds whose names say what they look like.
    switch (rank) {
        case 1:  // まるまるキノコ: the plump round one everybody starts with
            m.capTop = hex(0xFF8A4C), m.capBottom = hex(0xE0503A), m.patternColor = hex(0xFFF4E2);
            m.pattern = Pattern::Spots, m.gills = false;
            break;
        case 2:  // しいたけ
            m.capTop = hex(0x9A6440), m.capBottom = hex(0x6E4028), m.patternColor = hex(0xF6E4C8);
            m.pattern = Pattern::Cracks, m.stemColor = mix(kCream, hex(0xE9CFA5), 0.45);
            break;
        case 3:  // しましまキノコ
            m.pattern = Pattern::Stripes;
            break;
        case 12:  // マッシュルーム
            m.cap = CapShape::Button, m.stem = StemShape::Stubby;
            m.capTop = hex(0xFBF4E6), m.capBottom = hex(0xE6D2B0), m.patternColor = hex(0xC9A57A);
            m.pattern = Pattern::Speckles, m.stemColor = hex(0xF6EBD8), m.tilt = 0;
            break;
        case 13:  // メタルキノコ
            m.cap = CapShape::Round;
            m.capTop = hex(0xC9D3DE), m.capBottom = hex(0x8994A3), m.pattern = Pattern::Metal;
            m.stemColor = hex(0xDCE2EA), m.gills = false;
            break;
        case 24:  // サクラタケ
            m.capTop = hex(0xFFC2DA), m.capBottom = hex(0xFF86B4), m.patternColor = hex(0xFFF5FA);
            m.pattern = Pattern::Petals, m.stemColor = hex(0xFFF0F4);
            break;
        case 25:  // ドングリダケ: a cap like an acorn's cup
            m.cap = CapShape::Button, m.stem = StemShape::Stubby, m.nub = true;
            m.capTop = hex(0xC08A50), m.capBottom = hex(0x8A5A2E), m.patternColor = hex(0x6A4020);
            m.pattern = Pattern::Scales, m.stemColor = hex(0xE8B872), m.tilt = 0;
            break;
        case 35:  // アカチシオタケ: small, dark red and bleeding
            m.cap = CapShape::Cone;
            m.capTop = hex(0xD2324E), m.capBottom = hex(0x8E1434), m.patternColor = hex(0x6A0A22);
            m.pattern = Pattern::Drips, m.stemColor = hex(0xF4D6D6);
            break;
        case 99:  // the golden king of all mushrooms
            m.golden = true, m.cap = CapShape::Round, m.pattern = Pattern::Metal;
            m.capTop = hex(0xFFD75A), m.capBottom = hex(0xE09A1E), m.stemColor = hex(0xFFF2C8);
            m.headwear = Headwear::Crown, m.gemColor = hex(0xFF3D6E), m.eyes = Eyes::Star, m.tilt = 0;
            m.iridescent = false;
            break;
        default:
            break;
    }
    if (m.cap == CapShape::Tall && m.pattern == Pattern::Radial) m.pattern = Pattern::Honeycomb;
    if (m.cap == CapShape::Puff && (m.pattern == Pattern::Stripes || m.pattern == Pattern::Radial ||
                                    m.pattern == Pattern::Zigzag || m.pattern == Pattern::RimDots))
        m.pattern = Pattern::Warts;
    return m;
}

void drawMushroom(cairo_t* cr, const MushroomLook& m, double size) {
    cairo_save(cr);
    cairo_scale(cr, size / kBox, size / kBox);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const Layout l = layoutFor(m);

    drawAura(cr, m);

    if (m.cap == CapShape::Twin) {
        // The little sibling stands behind.
        fillStem(cr, l.stem2, m, m.capBottom);
        paintCap(cr, m, l.cap2, l.stem2.topW, lighten(m.capTop, 0.1), m.capBottom);
    }
    if (m.gills) drawGills(cr, l.cap, mix(m.stemColor, m.capBottom, 0.3));
    if (m.cap != CapShape::Puff) fillStem(cr, l.stem, m, m.capBottom);
    if (m.cap == CapShape::Puff) {
        // A puffball sits on a short foot.
        Stem foot = l.stem;
        foot.topY = 118, foot.baseY = 148;
        fillStem(cr, foot, m, m.capBottom);
    }
    if (m.ring) {
        double y = l.cap.rimY + std::clamp(l.cap.h * 0.16, 6.0, 10.0) + 6;
        drawRing(cr, l.stem, y, m.stemColor);
    }
    const Rgb ink = kInk;
    if (!l.faceOnCap) drawFace(cr, Face{m.eyes, m.mouth, m.brows}, l.faceX, l.faceY, l.faceScale, ink);

    paintCap(cr, m, l.cap, l.stem.topW, m.capTop, m.capBottom);
    const Cap* topCap = &l.cap;
    if (m.cap == CapShape::Tiered) {
        fillStem(cr, l.stem2, m, m.capBottom);
        paintCap(cr, m, l.cap2, l.stem2.topW, lighten(m.capTop, 0.08), m.capBottom);
        topCap = &l.cap2;
    }
    if (l.faceOnCap) drawFace(cr, Face{m.eyes, m.mouth, m.brows}, l.faceX, l.faceY, l.faceScale, outlineOf(m.capBottom));
    if (m.nub) drawNub(cr, *topCap, m.cap == CapShape::Puff ? m.capBottom : hex(0x7A4A24));

    if (m.headwear != Headwear::None) {
        double x, y;
        capApex(*topCap, x, y);
        cairo_save(cr);
        cairo_translate(cr, topCap->cx, topCap->rimY);
        cairo_rotate(cr, topCap->tilt * M_PI / 180);
        cairo_translate(cr, -topCap->cx, -topCap->rimY);
        drawHeadwear(cr, m.headwear, x, y + (m.headwear == Headwear::Leaf ? 1 : 3), m.gemColor);
        cairo_restore(cr);
    }
    drawSparkles(cr, m);
    cairo_restore(cr);
}

}  // namespace art
