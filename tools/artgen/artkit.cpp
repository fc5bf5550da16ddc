/*
 * Works out colours, wraps Cairo surfaces and a FreeType font, and draws lettering and small
 * shapes on a cairo_t. Shades such as darken and outlineOf go from RGB to HSL and back through
 * toHsl and hsl. The path functions append to the current path and fillGlossy and fillSoft use it
 * up, so a caller starts a new path, adds shapes and fills last. Both fills hand a gradient to
 * fillShaded, which paints, outlines and releases it.
 */
#include "artkit.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace art {

// Bits above the low 24 are ignored. 0xFFD24A gives 255/255 = 1, 210/255 = 0.82 and 74/255 = 0.29.
Rgb hex(uint32_t v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighten(Rgb c, double t) {
    return mix(c, {1, 1, 1}, t);
}

// Lowers lightness in HSL and raises saturation a little: t = 0.18 scales l by 0.82 and s by
// 1.045. A grey has s = 0 and stays grey.
Rgb darken(Rgb c, double t) {
    double h, s, l;
    toHsl(c, h, s, l);
    return hsl(h, std::min(1.0, s * (1 + 0.25 * t)), l * (1 - t));
}

Rgb outlineOf(Rgb c) {
    double h, s, l;
    toHsl(c, h, s, l);
    // Pale colours (cream stems, white caps) get a warm brown line rather than a grey one.
    if (s < 0.25) return mix(hsl(h, s, l * 0.35), hex(0x5A3A28), 0.55);
    // s = 0.8, l = 0.6 becomes s = 0.94, l = 0.27. The 0.32 cap takes over above l = 0.71 and
    // keeps lines dark around light fills.
    return hsl(h, std::min(1.0, s * 1.05 + 0.1), std::min(0.32, l * 0.45));
}

// t is a hue in turns. hsl passes h in [0, 1) shifted by at most a third, so one wrap either way
// is enough. The channel climbs from p to q in the first sixth, holds q until a half, falls back
// to p by two thirds and stays there.
static double hueToChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

Rgb hsl(double h, double s, double l) {
    // fmod keeps the sign of its argument, so the second pass is needed for negative hues: -30
    // becomes 330, then 0.917 of a turn. shiftHue relies on this wrap.
    h = std::fmod(std::fmod(h, 360) + 360, 360) / 360;
    s = std::clamp(s, 0.0, 1.0);
    l = std::clamp(l, 0.0, 1.0);
    if (s == 0) return {l, l, l};
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    double p = 2 * l - q;
    return {hueToChannel(p, q, h + 1.0 / 3), hueToChannel(p, q, h), hueToChannel(p, q, h - 1.0 / 3)};
}

void toHsl(Rgb c, double& h, double& s, double& l) {
    double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    l = (mx + mn) / 2;
    // A grey has no hue, and d would be 0 in the divisions below.
    if (mx == mn) {
        h = 0;
        s = 0;
        return;
    }
    double d = mx - mn;
    s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    // The strongest channel picks the base of the hue, counted in sixths of a turn. Under red the
    // extra 6 keeps it from going negative: (1, 0, 0.5) gives -0.5 + 6 = 5.5, which is 330
    // degrees.
    if (mx == c.r)
        h = (c.g - c.b) / d + (c.g < c.b ? 6 : 0);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2;
    else
        h = (c.r - c.g) / d + 4;
    h *= 60;
}

Rgb shiftHue(Rgb c, double degrees) {
    double h, s, l;
    toHsl(c, h, s, l);
    return hsl(h + degrees, s, l);
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::writePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    cairo_status_t st = cairo_surface_write_to_png(surface_, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(st));
}

Surface loadPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through an error surface rather than a null pointer, so the
    // status has to be checked.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return Surface(s);
}

struct Font::Impl {
    cairo_font_face_t* cairoFace = nullptr;
};

static FT_Library freeType() {
    // One FreeType library for the whole run; faces made from it may live in Cairo's caches
    // until the process ends, so it is never shut down.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("cannot start FreeType");
        return lib;
    }();
    return library;
}

// Only the address of this key matters: it names the slot that holds the FreeType face.
static const cairo_user_data_key_t kFaceKey{};

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
    FT_Face face = nullptr;
    if (FT_New_Face(freeType(), path.c_str(), 0, &face) != 0)
        throw std::runtime_error("cannot open font " + path);
    impl_->cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // The FreeType face goes when Cairo lets go of its own face, not before.
    cairo_font_face_set_user_data(impl_->cairoFace, &kFaceKey, face,
                                  [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
}

Font::~Font() {
    cairo_font_face_destroy(impl_->cairoFace);
}

void Font::use(cairo_t* cr, double size) const {
    cairo_set_font_face(cr, impl_->cairoFace);
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, const Font& font, const std::string& utf8, double size) {
    font.use(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    // The advance, not the inked width, so side bearings and trailing spaces count towards
    // centring.
    return ext.x_advance;
}

void textPath(cairo_t* cr, const Font& font, const std::string& utf8, double size, double cx, double y) {
    // Measuring also selects the font and size on the context, which cairo_text_path below depends
    // on.
    double w = textWidth(cr, font, utf8, size);
    cairo_move_to(cr, cx - w / 2, y);
    cairo_text_path(cr, utf8.c_str());
}

void drawText(cairo_t* cr, const Font& font, const std::string& utf8, double size, double cx, double y,
              const TextStyle& style) {
    cairo_save(cr);
    // cairo_save does not cover the path, so whatever path the caller had is lost here.
    cairo_new_path(cr);
    textPath(cr, font, utf8, size, cx, y);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.outerWidth > 0) {
        setColor(cr, style.outer);
        // A stroke straddles its path, so widths are doubled to show their full value outside the
        // glyph. With outlineWidth 4 and outerWidth 3 this line is 14 wide and reaches out 7; the
        // 8-wide outline then covers 4, leaving a ring of 3.
        cairo_set_line_width(cr, style.outlineWidth * 2 + style.outerWidth * 2);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, style.outline);
    cairo_set_line_width(cr, style.outlineWidth * 2);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - size * 0.85, 0, y + size * 0.1);
    addStop(g, 0, style.top);
    addStop(g, 1, style.bottom);
    cairo_set_source(cr, g);
    if (style.embolden > 0) {
        cairo_set_line_width(cr, style.embolden);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap; a 6 by 5 box allows
    // 2.5 at most.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void sparklePath(cairo_t* cr, double x, double y, double r) {
    double k = r * 0.16;
    cairo_move_to(cr, x, y - r);
    cairo_curve_to(cr, x + k, y - k, x + k, y - k, x + r, y);
    cairo_curve_to(cr, x + k, y + k, x + k, y + k, x, y + r);
    cairo_curve_to(cr, x - k, y + k, x - k, y + k, x - r, y);
    cairo_curve_to(cr, x - k, y - k, x - k, y - k, x, y - r);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double x, double y, double r, double inner, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, the first pointing up since y grows downwards; even ones
        // are tips, odd ones notches.
        double a = -M_PI / 2 + rotation + i * M_PI / 5;
        double rr = (i % 2 == 0) ? r : r * inner;
        double px = x + std::cos(a) * rr, py = y + std::sin(a) * rr;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double x, double y, double s) {
    // Centred on (x, y); s is the width.
    double h = s * 0.9;
    double top = y - h * 0.42, bottom = y + h * 0.5;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, bottom);
    cairo_curve_to(cr, x - s * 0.18, bottom - h * 0.2, x - s * 0.52, y + h * 0.05, x - s * 0.5,
                   top + h * 0.1);
    cairo_curve_to(cr, x - s * 0.48, top - h * 0.22, x - s * 0.06, top - h * 0.2, x, top + h * 0.12);
    cairo_curve_to(cr, x + s * 0.06, top - h * 0.2, x + s * 0.48, top - h * 0.22, x + s * 0.5, top + h * 0.1);
    cairo_curve_to(cr, x + s * 0.52, y + h * 0.05, x + s * 0.18, bottom - h * 0.2, x, bottom);
    cairo_close_path(cr);
}

void dropPath(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y - r * 2.0);
    cairo_curve_to(cr, x + r * 0.35, y - r * 1.3, x + r, y - r * 0.75, x + r, y);
    // With y downwards, 0 to pi sweeps through the bottom. The curves meet the arc vertically at x
    // + r and x - r, so the joins are smooth.
    cairo_arc(cr, x, y, r, 0, M_PI);
    cairo_curve_to(cr, x - r, y - r * 0.75, x - r * 0.35, y - r * 1.3, x, y - r * 2.0);
    cairo_close_path(cr);
}

// Expects an empty path, since the glow circle joins whatever path is there. The glow fades out at
// 1.1 r, just past the tips.
void drawSparkle(cairo_t* cr, double x, double y, double r, Rgb glow, double alpha) {
    cairo_save(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r * 1.1);
    addStop(g, 0, glow, 0.55 * alpha);
    addStop(g, 1, glow, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, r * 1.1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    sparklePath(cr, x, y, r);
    setColor(cr, lighten(glow, 0.85), alpha);
    cairo_fill(cr);
    sparklePath(cr, x, y, r * 0.55);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Fills the current path with the shading `g` (and lets go of it), outlines it in the
// darker line of `base` when outlineWidth is above 0, and clears the path.
static void fillShaded(cairo_t* cr, cairo_pattern_t* g, Rgb base, double outlineWidth) {
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    if (outlineWidth > 0) {
        setColor(cr, outlineOf(base));
        cairo_set_line_width(cr, outlineWidth);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

void fillGlossy(cairo_t* cr, Rgb base, double top, double bottom, double outlineWidth) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    addStop(g, 0, lighten(base, 0.45));
    addStop(g, 0.45, lighten(base, 0.12));
    // The step from 0.45 to 0.5 is short, so the shine ends in a near edge: for top 23 and bottom
    // 37 it falls between 29.3 and 30.
    addStop(g, 0.5, base);
    addStop(g, 1, darken(base, 0.18));
    fillShaded(cr, g, base, outlineWidth);
}

void fillSoft(cairo_t* cr, Rgb base, double lx, double ly, double radius, double outlineWidth) {
    cairo_pattern_t* g = cairo_pattern_create_radial(lx, ly, 0, lx, ly, radius);
    addStop(g, 0, lighten(base, 0.4));
    addStop(g, 0.55, base);
    addStop(g, 1, darken(base, 0.16));
    fillShaded(cr, g, base, outlineWidth);
}

void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry) {
    // The points are transformed as they are added, so the path survives the restore while a later
    // stroke keeps an even width. rx and ry must not be 0, which would put the context into an
    // error state.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

double Rand::next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fill a double exactly; the largest result is (2^53 - 1) / 2^53, so 1 is
    // never returned.
    return (z >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace art
