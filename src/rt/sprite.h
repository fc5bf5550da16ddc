#pragma once
// Vector drawing: a Graphics keeps the list of drawing commands for the renderer and
// answers bounds and exact-shape hit tests from it. Sprite is a container with a
// Graphics; Shape is a Graphics alone (it takes no input: a touch on it goes to the
// nearest container that does).
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "rt/display_object.h"
#include "rt/geometry.h"

namespace rt {

enum class GradientType { linear, radial };

struct GradientStyle {
    GradientType type = GradientType::linear;
    std::vector<uint32_t> colors;  // 0xRRGGBB
    std::vector<double> alphas;    // 0..1
    std::vector<double> ratios;    // 0..255 along the gradient
    // Maps the gradient box (-819.2..819.2 in both directions) to local space, as made
    // by createGradientBox.
    Matrix matrix;
    double focalPointRatio = 0;  // radial only, -1..1

    // The matrix for a gradient across a box of the given size, rotated by radians.
    static Matrix createGradientBox(double width, double height, double rotation = 0, double tx = 0,
                                    double ty = 0);
};

namespace gfx {
struct BeginFill {
    uint32_t color;  // 0xRRGGBB
    double alpha;
};
struct BeginGradientFill {
    std::shared_ptr<const GradientStyle> style;
};
struct EndFill {};
// thickness NaN (or a LineStyle with noLine) switches lines off.
struct LineStyle {
    double thickness;
    uint32_t color;
    double alpha;
    bool noLine;
};
struct MoveTo {
    double x, y;
};
struct LineTo {
    double x, y;
};
struct CurveTo {  // quadratic
    double cx, cy, x, y;
};
struct CubicCurveTo {
    double c1x, c1y, c2x, c2y, x, y;
};
struct Rect {
    double x, y, width, height;
};
struct RoundRect {
    double x, y, width, height, ellipseWidth, ellipseHeight;
};
struct Circle {
    double x, y, radius;
};
struct Ellipse {  // the ellipse inside the box
    double x, y, width, height;
};
}  // namespace gfx

using GraphicsCommand = std::variant<gfx::BeginFill, gfx::BeginGradientFill, gfx::EndFill, gfx::LineStyle,
                                     gfx::MoveTo, gfx::LineTo, gfx::CurveTo, gfx::CubicCurveTo, gfx::Rect,
                                     gfx::RoundRect, gfx::Circle, gfx::Ellipse>;

// Semantics the renderer follows: a fill covers the paths drawn from its begin to the
// next begin or endFill, each sub-path closed, even-odd rule; lines follow the current
// line style; drawRect and the other shapes are closed sub-paths of their own.
class Graphics {
public:
    explicit Graphics(DisplayObject* owner = nullptr) : owner_(owner) {}

    void clear();
    void beginFill(uint32_t color, double alpha = 1.0);
    void beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                           std::vector<double> ratios, const Matrix& matrix = {}, double focalPointRatio = 0);
    void endFill();
    // thickness NaN (the default) means no line.
    void lineStyle(double thickness = NAN, uint32_t color = 0, double alpha = 1.0);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    // ellipseHeight NaN (the default) takes ellipseWidth.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = NAN);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    const std::vector<GraphicsCommand>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }

    // Bounds of what is drawn (lines widen them by half their thickness); empty if nothing.
    Rectangle bounds() const;
    // A local point on a fill or a line (shapeFlag), or within the bounds.
    bool hitTest(double x, double y, bool shapeFlag) const;

    // The flattened shape behind bounds and hit tests (built on demand).
    struct Geometry;

private:
    void push(GraphicsCommand c);
    const Geometry& geometry() const;

    DisplayObject* owner_;
    std::vector<GraphicsCommand> commands_;
    mutable std::shared_ptr<Geometry> geometry_;
};

// What a sprite and a shape have alike: a vector drawing of their own, which is their
// content for bounds and hit tests. Base is the kind of display object they are (a sprite
// holds children, a shape does not).
template <class Base>
class GraphicsOwner : public Base {
public:
    GraphicsOwner() : graphics_(this) {}
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    const Graphics* ownGraphics() const override { return &graphics_; }

    Rectangle localContentBounds() const override { return graphics_.bounds(); }
    bool hitTestLocalContent(double x, double y, bool shapeFlag) const override {
        return graphics_.hitTest(x, y, shapeFlag);
    }

private:
    friend class Graphics;
    Graphics graphics_;
};

class Sprite : public GraphicsOwner<DisplayObjectContainer> {};

class Shape : public GraphicsOwner<DisplayObject> {};

}  // namespace rt
