/*
 * Records drawing calls as commands and answers bounds and hit tests from a flattened copy of
 * them. Each drawing call ends in push, which appends the command, drops the cached geometry and
 * tells the owner that its content changed. The next question makes geometry() replay the whole
 * list through a Builder, which sorts the points into filled groups and stroked lines; the result
 * is kept until the next change. All of it works in the drawing's own local coordinates.
 */
#include "rt/sprite.h"

#include <cmath>
#include <numbers>

namespace rt {

// The gradient box is 1638.4 wide and centred on the origin, so the size is divided by that and
// the shift goes to the middle of the target box. For width 200 without rotation, the edge at
// -819.2 scales to -100 and moves by 100 to 0, and the edge at 819.2 lands on 200.
Matrix GradientStyle::createGradientBox(double width, double height, double rotation, double tx, double ty) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    double sx = width / 1638.4, sy = height / 1638.4;
    return {cs * sx, sn * sy, -sn * sx, cs * sy, tx + width / 2, ty + height / 2};
}

// The commands flattened into polygons (fills) and polylines (lines), for bounds and hit
// tests. Curves are cut into short straight pieces; close enough for a touch.
struct Graphics::Geometry {
    // Each stroke carries its own half width because the line style may change between two lines
    // of one drawing.
    struct Stroke {
        std::vector<Point> points;
        double halfWidth;
    };
    // The nesting is group, sub-path, point. Sub-paths of one group can cut holes in each other;
    // separate groups are tested independently.
    std::vector<std::vector<std::vector<Point>>> fills;  // fill groups of closed sub-paths
    std::vector<Stroke> strokes;
    Rectangle bounds;
};

namespace {
constexpr int kCurveSteps = 16;
// The chords run slightly inside the true curve: with 48 of them a circle of radius 100 is at most
// about 0.21 too small.
constexpr int kCircleSteps = 48;

// Adds steps + 1 points, both ends included, so a full turn gives its starting point twice and the
// caller has to drop the last one. The angle -pi/2 is the side with the smallest y.
void ellipseArc(std::vector<Point>& out, double cx, double cy, double rx, double ry, double from, double to,
                int steps) {
    for (int i = 0; i <= steps; ++i) {
        double t = from + (to - from) * i / steps;
        out.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
}

// The state of the replay. One line may feed a fill and a stroke at once, so `sub` and `stroke`
// are gathered side by side from the same pen. Both stay empty until a line is drawn, and each
// flush hands its points on and empties its list.
struct Builder {
    Graphics::Geometry* g = nullptr;
    bool fillOn = false;
    bool lineOn = false;
    double halfWidth = 0;
    Point pen{0, 0};
    std::vector<std::vector<Point>> group;
    std::vector<Point> sub;
    std::vector<Point> stroke;

    // No closing point is added, since insideEvenOdd joins the last point to the first. Without an
    // active fill the points are dropped, so this has to run before fillOn is switched off.
    void flushSub() {
        if (fillOn && sub.size() >= 2) group.push_back(sub);
        sub.clear();
    }
    void flushGroup() {
        flushSub();
        if (!group.empty()) g->fills.push_back(std::move(group));
        group.clear();
    }
    // Uses the half width in force at this moment, which is why a new line style must flush before
    // it changes halfWidth.
    void flushStroke() {
        if (stroke.size() >= 2) g->strokes.push_back({stroke, halfWidth});
        stroke.clear();
    }
    void lineTo(Point p) {
        if (fillOn) {
            // The pen enters the list only with the first line, so a move alone leaves nothing
            // behind. It also keeps an outline joined across a style change: after a line to
            // (10,0) and a new style, the next stroke starts again at (10,0).
            if (sub.empty()) sub.push_back(pen);
            sub.push_back(p);
        }
        if (lineOn) {
            if (stroke.empty()) stroke.push_back(pen);
            stroke.push_back(p);
        }
        pen = p;
    }
    // Ends the sub-path but not the group, so a second contour drawn after a move can still be a
    // hole in the first.
    void moveTo(Point p) {
        flushSub();
        flushStroke();
        pen = p;
    }
    // A closed shape of its own (rectangle, circle...).
    void closedShape(std::vector<Point> pts) {
        if (pts.empty()) return;
        flushSub();
        flushStroke();
        // The fill takes its copy first, because the stroke below moves the points away.
        if (fillOn) group.push_back(pts);
        if (lineOn) {
            // Strokes are open polylines; without the repeated first point the last side would be
            // missing from the outline.
            pts.push_back(pts.front());
            g->strokes.push_back({std::move(pts), halfWidth});
        }
    }
};

// Counts the edges to the right of the point, flipping once for each over all sub-paths together.
// With a box from 0 to 10 and another from 4 to 6 in one group, (5,5) meets the edges at 6 and 10
// and is outside, while (2,5) meets three and is inside.
bool insideEvenOdd(const std::vector<std::vector<Point>>& polys, double x, double y) {
    bool in = false;
    for (const auto& poly : polys) {
        std::size_t n = poly.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point& a = poly[i];
            const Point& b = poly[j];
            // True only when the edge's ends lie on different sides of y. Horizontal edges
            // therefore drop out, which keeps the division below from being by zero, and a corner
            // shared by two edges is not counted twice when the outline passes through it.
            if ((a.y > y) != (b.y > y)) {
                double xi = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x < xi) in = !in;
            }
        }
    }
    return in;
}

// Projects p on the line through a and b, then clamps to the segment. For a (0,0), b (10,0) and p
// (13,4), t is 1.3, cut to 1, and the distance is 5. If a and b coincide, t is 0 and the distance
// to that point results.
double segmentDistance(const Point& p, const Point& a, const Point& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return Point::distance(p, {a.x + t * dx, a.y + t * dy});
}
}  // namespace

const Graphics::Geometry& Graphics::geometry() const {
    if (geometry_) return *geometry_;
    auto g = std::make_shared<Geometry>();
    Builder b;
    b.g = g.get();
    for (const auto& cmd : commands_) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, gfx::BeginFill> ||
                              std::is_same_v<T, gfx::BeginGradientFill>) {
                    // A new fill ends the one before it even without an endFill, so two
                    // overlapping fills do not cancel each other under the even-odd rule.
                    b.flushGroup();
                    b.fillOn = true;
                } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                    // The flush comes first: with fillOn already false, flushSub would throw the
                    // last sub-path away.
                    b.flushGroup();
                    b.fillOn = false;
                } else if constexpr (std::is_same_v<T, gfx::LineStyle>) {
                    b.flushStroke();
                    b.lineOn = !c.noLine;
                    b.halfWidth = c.thickness > 0 ? c.thickness / 2 : 0.5;  // 0 is a hairline
                } else if constexpr (std::is_same_v<T, gfx::MoveTo>) {
                    b.moveTo({c.x, c.y});
                } else if constexpr (std::is_same_v<T, gfx::LineTo>) {
                    b.lineTo({c.x, c.y});
                } else if constexpr (std::is_same_v<T, gfx::CurveTo>) {
                    // A copy, since lineTo moves the pen at every step while the curve's formula
                    // needs the fixed start. At the last step t is 1 and the point is the curve's
                    // end.
                    Point p0 = b.pen;
                    for (int i = 1; i <= kCurveSteps; ++i) {
                        double t = double(i) / kCurveSteps, u = 1 - t;
                        b.lineTo({u * u * p0.x + 2 * u * t * c.cx + t * t * c.x,
                                  u * u * p0.y + 2 * u * t * c.cy + t * t * c.y});
                    }
                } else if constexpr (std::is_same_v<T, gfx::CubicCurveTo>) {
                    Point p0 = b.pen;
                    for (int i = 1; i <= kCurveSteps; ++i) {
                        double t = double(i) / kCurveSteps, u = 1 - t;
                        double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
                        b.lineTo({w0 * p0.x + w1 * c.c1x + w2 * c.c2x + w3 * c.x,
                                  w0 * p0.y + w1 * c.c1y + w2 * c.c2y + w3 * c.y});
                    }
                } else if constexpr (std::is_same_v<T, gfx::Rect>) {
                    b.closedShape({{c.x, c.y},
                                   {c.x + c.width, c.y},
                                   {c.x + c.width, c.y + c.height},
                                   {c.x, c.y + c.height}});
                } else if constexpr (std::is_same_v<T, gfx::RoundRect>) {
                    // The ellipse sizes are full diameters, hence the halving, and a radius is
                    // capped at half the side. A 100 by 20 box with a 40 by 40 ellipse gets rx 20
                    // and ry 10.
                    double rx = std::min(std::abs(c.ellipseWidth) / 2, std::abs(c.width) / 2);
                    double ry = std::min(std::abs(c.ellipseHeight) / 2, std::abs(c.height) / 2);
                    std::vector<Point> pts;
                    const double pi = std::numbers::pi;
                    double l = c.x, t = c.y, r = c.x + c.width, btm = c.y + c.height;
                    // Four quarter arcs, starting at the top right corner and going round by the
                    // right side; the straight sides arise from joining the end of one arc to the
                    // start of the next.
                    ellipseArc(pts, r - rx, t + ry, rx, ry, -pi / 2, 0, 8);
                    ellipseArc(pts, r - rx, btm - ry, rx, ry, 0, pi / 2, 8);
                    ellipseArc(pts, l + rx, btm - ry, rx, ry, pi / 2, pi, 8);
                    ellipseArc(pts, l + rx, t + ry, rx, ry, pi, 3 * pi / 2, 8);
                    b.closedShape(std::move(pts));
                } else if constexpr (std::is_same_v<T, gfx::Circle>) {
                    std::vector<Point> pts;
                    ellipseArc(pts, c.x, c.y, c.radius, c.radius, 0, 2 * std::numbers::pi, kCircleSteps);
                    // The full turn ends on its starting point, and closedShape does the closing
                    // itself.
                    pts.pop_back();
                    b.closedShape(std::move(pts));
                } else if constexpr (std::is_same_v<T, gfx::Ellipse>) {
                    std::vector<Point> pts;
                    ellipseArc(pts, c.x + c.width / 2, c.y + c.height / 2, c.width / 2, c.height / 2, 0,
                               2 * std::numbers::pi, kCircleSteps);
                    pts.pop_back();
                    b.closedShape(std::move(pts));
                }
            },
            cmd);
    }
    // Finishes whatever is still open at the end of the list, so a fill without endFill counts
    // too.
    b.flushGroup();
    b.flushStroke();

    bool any = false;
    double l = 0, t = 0, r = 0, bt = 0;
    // The first point sets the box instead of widening it, or the origin would be in every result.
    // A line from (10,10) to (20,10) of thickness 4 is padded by 2, giving x 8, y 8, width 14,
    // height 4.
    auto add = [&](const Point& p, double pad) {
        if (!any) {
            l = p.x - pad, r = p.x + pad, t = p.y - pad, bt = p.y + pad;
            any = true;
            return;
        }
        l = std::min(l, p.x - pad);
        r = std::max(r, p.x + pad);
        t = std::min(t, p.y - pad);
        bt = std::max(bt, p.y + pad);
    };
    for (const auto& group : g->fills)
        for (const auto& poly : group)
            for (const auto& p : poly) add(p, 0);
    for (const auto& s : g->strokes)
        for (const auto& p : s.points) add(p, s.halfWidth);
    if (any) g->bounds = {l, t, r - l, bt - t};
    geometry_ = g;
    return *geometry_;
}

void Graphics::push(GraphicsCommand c) {
    commands_.push_back(std::move(c));
    geometry_.reset();
    if (owner_) owner_->bumpContentVersion();
}

void Graphics::clear() {
    // Clearing an empty drawing changes nothing, so the owner's content version stays as it is.
    if (commands_.empty()) return;
    commands_.clear();
    geometry_.reset();
    if (owner_) owner_->bumpContentVersion();
}

void Graphics::beginFill(uint32_t color, double alpha) {
    // Keeps the low 24 bits, so 0xFF336699 is stored as 0x336699; opacity comes from alpha alone.
    push(gfx::BeginFill{color & 0xFFFFFF, alpha});
}

void Graphics::beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                                 std::vector<double> ratios, const Matrix& matrix, double focalPointRatio) {
    auto style = std::make_shared<GradientStyle>();
    style->type = type;
    style->colors = std::move(colors);
    style->alphas = std::move(alphas);
    style->ratios = std::move(ratios);
    style->matrix = matrix;
    style->focalPointRatio = focalPointRatio;
    push(gfx::BeginGradientFill{std::move(style)});
}

void Graphics::endFill() {
    push(gfx::EndFill{});
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha) {
    // NaN is turned into the noLine flag here, and geometry() goes by that flag.
    push(gfx::LineStyle{thickness, color & 0xFFFFFF, alpha, std::isnan(thickness)});
}

void Graphics::moveTo(double x, double y) {
    push(gfx::MoveTo{x, y});
}
void Graphics::lineTo(double x, double y) {
    push(gfx::LineTo{x, y});
}
void Graphics::curveTo(double cx, double cy, double x, double y) {
    push(gfx::CurveTo{cx, cy, x, y});
}
void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    push(gfx::CubicCurveTo{c1x, c1y, c2x, c2y, x, y});
}
void Graphics::drawRect(double x, double y, double w, double h) {
    push(gfx::Rect{x, y, w, h});
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    push(gfx::RoundRect{x, y, w, h, ew, std::isnan(eh) ? ew : eh});
}
void Graphics::drawCircle(double x, double y, double radius) {
    push(gfx::Circle{x, y, radius});
}
void Graphics::drawEllipse(double x, double y, double w, double h) {
    push(gfx::Ellipse{x, y, w, h});
}

Rectangle Graphics::bounds() const {
    if (commands_.empty()) return {};
    return geometry().bounds;
}

// The bounds give a quick answer before the exact test. Colour and alpha play no part: a fully
// transparent fill is hit like an opaque one.
bool Graphics::hitTest(double x, double y, bool shapeFlag) const {
    if (commands_.empty()) return false;
    const Geometry& g = geometry();
    if (g.bounds.isEmpty() || !g.bounds.contains(x, y)) {
        // contains() leaves out the right and bottom edges; a line's edge still counts below.
        if (!shapeFlag || g.strokes.empty()) return false;
        // The bounds hold every line with its half width: a point beyond them (by more than
        // the rounding of their sides) is on none of them. The pointer rests far from most
        // outlines of the stage, tested again each tick.
        constexpr double kSlack = 1e-6;
        const Rectangle& b = g.bounds;
        if (x < b.x - kSlack || y < b.y - kSlack || x > b.x + b.width + kSlack || y > b.y + b.height + kSlack)
            return false;
    }
    if (!shapeFlag) return true;
    for (const auto& group : g.fills) {
        if (insideEvenOdd(group, x, y)) return true;
    }
    Point p{x, y};
    for (const auto& s : g.strokes) {
        for (std::size_t i = 1; i < s.points.size(); ++i) {
            // Measuring to the nearest point of each segment gives lines rounded ends and joints,
            // and a point exactly at the half width still counts.
            if (segmentDistance(p, s.points[i - 1], s.points[i]) <= s.halfWidth) return true;
        }
    }
    return false;
}

}  // namespace rt
