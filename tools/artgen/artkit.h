// Small drawing kit shared by the art tools: colours, canvases, PNG files, lettering with the
// game's gothic font, and the little shapes (sparkles, stars, hearts) that every picture reuses.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace art {

// A colour with channels from 0 to 1.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hex(uint32_t rrggbb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);
Rgb darken(Rgb c, double t);
// The outline colour of a filled shape: a deep, saturated shade of its own colour, which keeps
// the soft cartoon look instead of a flat black line.
Rgb outlineOf(Rgb c);
// Hue in degrees, saturation and lightness from 0 to 1.
Rgb hsl(double h, double s, double l);
void toHsl(Rgb c, double& h, double& s, double& l);
Rgb shiftHue(Rgb c, double degrees);

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

// A transparent ARGB canvas with its drawing context.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Writes the canvas as PNG; throws std::runtime_error when the file cannot be written.
    void writePng(const std::string& path) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// An image surface owned by a unique pointer.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
// Loads a PNG; returns an empty pointer when the file is missing or broken.
Surface loadPng(const std::string& path);

// The gothic font, opened once from its file. Every tool letters with this one face so the
// Japanese texts of the art match the game's own.
class Font {
public:
    explicit Font(const std::string& path);  // throws std::runtime_error when it cannot be opened
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Selects the face at the given pixel size on the context.
    void use(cairo_t* cr, double size) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Adds the outline of a text to the current path, centred on cx with its baseline at y.
void textPath(cairo_t* cr, const Font& font, const std::string& utf8, double size, double cx, double y);
// Width of a text at the given size.
double textWidth(cairo_t* cr, const Font& font, const std::string& utf8, double size);

// A lettering style: a fill from top to bottom colour, a thick outline and an optional second,
// outer outline (the "sticker" look of game titles).
struct TextStyle {
    Rgb top{1, 1, 1};
    Rgb bottom{1, 1, 1};
    Rgb outline{0.3, 0.2, 0.1};
    double outlineWidth = 4;
    Rgb outer{1, 1, 1};
    double outerWidth = 0;  // 0 = no outer outline
    double embolden = 0;    // thickens the gothic's strokes for titles
};
void drawText(cairo_t* cr, const Font& font, const std::string& utf8, double size, double cx, double y,
              const TextStyle& style);

// Shapes, added to the current path.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Four-pointed twinkle with concave sides.
void sparklePath(cairo_t* cr, double x, double y, double r);
// Five-pointed star; inner = ratio of the inner radius to the outer one.
void starPath(cairo_t* cr, double x, double y, double r, double inner = 0.48, double rotation = 0);
void heartPath(cairo_t* cr, double x, double y, double size);
// Water drop with its tip up, centred on the round part.
void dropPath(cairo_t* cr, double x, double y, double r);

// A white twinkle with a soft glow around it, the game's sign of something precious.
void drawSparkle(cairo_t* cr, double x, double y, double r, Rgb glow, double alpha = 1.0);
// Fills the current path with a glossy vertical gradient and strokes it with its outline colour.
void fillGlossy(cairo_t* cr, Rgb base, double top, double bottom, double outlineWidth);
// Fills the current path with a soft round shading lit from (lx, ly) and strokes its outline.
void fillSoft(cairo_t* cr, Rgb base, double lx, double ly, double radius, double outlineWidth);
// Adds an ellipse to the path as a new sub-path.
void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry);

// Deterministic small random numbers, so the art is the same on every build.
class Rand {
public:
    explicit Rand(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    double next();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint64_t state_;
};

}  // namespace art
