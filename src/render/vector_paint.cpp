/*
 * Interprets a Graphics command list as Cairo paths, and separately writes such a list out as
 * bytes for comparison. walk tracks the pen, the fill and the line style, and gathers what is
 * drawn into a Segment: one fill path plus the strokes made during it. paintGraphics and
 * appendSingleFillPath both receive their segments from walk through a callback, so they agree on
 * where a fill starts and ends. A segment is handed over only while the callback runs and is reset
 * afterwards. graphicsSignature reads the commands directly, so lists that paint alike can still
 * differ in their bytes.
 */
#include "render/vector_paint.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace render {

namespace {

// One path step. Move and Line use v[0] and v[1], Curve uses all six values (two control points,
// then the end point), and Close uses none.
struct PathOp {
    enum class Kind { Move, Line, Curve, Close } kind;
    double v[6];
};
using Path = std::vector<PathOp>;

// False for an empty path and for one made only of moves. Paths get a starting Move before
// anything is drawn, so testing for emptiness would not be enough.
bool draws(const Path& path) {
    return std::any_of(path.begin(), path.end(),
                       [](const PathOp& op) { return op.kind != PathOp::Kind::Move; });
}

// Appends to whatever path `cr` already holds; callers that want a fresh path call cairo_new_path
// first.
void emit(cairo_t* cr, const Path& path) {
    for (const PathOp& op : path) {
        switch (op.kind) {
            case PathOp::Kind::Move:
                cairo_move_to(cr, op.v[0], op.v[1]);
                break;
            case PathOp::Kind::Line:
                cairo_line_to(cr, op.v[0], op.v[1]);
                break;
            case PathOp::Kind::Curve:
                cairo_curve_to(cr, op.v[0], op.v[1], op.v[2], op.v[3], op.v[4], op.v[5]);
                break;
            case PathOp::Kind::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

// Closed outlines of the ready-made shapes, as cubic curves.
constexpr double kKappa = 0.5522847498307936;

// Four quarter arcs starting and ending at the rightmost point, each control point kKappa times
// the radius away from its arc's end. The opening Move also decides where addShape leaves the pen:
// a circle of radius 5 around (10, 10) leaves it at (15, 10).
void ellipsePath(Path& p, double cx, double cy, double rx, double ry) {
    const double kx = rx * kKappa, ky = ry * kKappa;
    p.push_back({PathOp::Kind::Move, {cx + rx, cy}});
    p.push_back({PathOp::Kind::Curve, {cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry}});
    p.push_back({PathOp::Kind::Curve, {cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy}});
    p.push_back({PathOp::Kind::Curve, {cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry}});
    p.push_back({PathOp::Kind::Curve, {cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy}});
    p.push_back({PathOp::Kind::Close, {}});
}

void roundRectPath(Path& p, double x, double y, double w, double h, double rx, double ry) {
    // A negative size is turned into the same rectangle measured from its other side: x = 10, w =
    // -4 becomes x = 6, w = 4.
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    // Radii stop at half the side, where opposite corners meet and the straight edge between them
    // shrinks to nothing.
    rx = std::min(std::fabs(rx), w / 2);
    ry = std::min(std::fabs(ry), h / 2);
    // If either radius is zero the corners are square, whatever the other one is.
    if (!(rx > 0) || !(ry > 0)) {
        p.push_back({PathOp::Kind::Move, {x, y}});
        p.push_back({PathOp::Kind::Line, {x + w, y}});
        p.push_back({PathOp::Kind::Line, {x + w, y + h}});
        p.push_back({PathOp::Kind::Line, {x, y + h}});
        p.push_back({PathOp::Kind::Close, {}});
        return;
    }
    // Here kx and ky are measured from the rectangle's corner, not from the arc's end: with rx =
    // 10 the control point lies about 4.48 from the corner, so about 5.52 from where the arc
    // starts.
    const double kx = rx * (1 - kKappa), ky = ry * (1 - kKappa);
    const double r = x + w, b = y + h;
    p.push_back({PathOp::Kind::Move, {x + rx, y}});
    p.push_back({PathOp::Kind::Line, {r - rx, y}});
    p.push_back({PathOp::Kind::Curve, {r - kx, y, r, y + ky, r, y + ry}});
    p.push_back({PathOp::Kind::Line, {r, b - ry}});
    p.push_back({PathOp::Kind::Curve, {r, b - ky, r - kx, b, r - rx, b}});
    p.push_back({PathOp::Kind::Line, {x + rx, b}});
    p.push_back({PathOp::Kind::Curve, {x + kx, b, x, b - ky, x, b - ry}});
    p.push_back({PathOp::Kind::Line, {x, y + ry}});
    p.push_back({PathOp::Kind::Curve, {x, y + ky, x + kx, y, x + rx, y}});
    p.push_back({PathOp::Kind::Close, {}});
}

bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// `color` and `alpha` count for Solid, `gradient` for Gradient. The gradient is borrowed from the
// command list, which must outlive the segment using it.
struct FillStyle {
    enum class Kind { None, Solid, Gradient } kind = Kind::None;
    uint32_t color = 0;
    double alpha = 1;
    const rt::GradientStyle* gradient = nullptr;
};

struct Pen {
    double thickness;
    uint32_t color;
    double alpha;
};

// A run of lines in one style. Its path opens with a Move to the pen position at the time the
// style was set or the segment began.
struct Stroke {
    Pen line;
    Path path;
};

// One fill from its begin to the next begin or end, with the lines drawn meanwhile.
struct Segment {
    FillStyle fill;
    // Stays empty while the fill is None.
    Path fillPath;
    std::vector<Stroke> strokes;
};

// Walks the commands and hands each finished segment to `sink`, in drawing order.
template <class Sink>
void walk(const rt::Graphics& graphics, Sink&& sink) {
    Segment seg;
    bool lineOn = false;
    Pen line{};
    double penX = 0, penY = 0;

    // Keeps the rule that `add` depends on: while lineOn is true, seg.strokes has a last element.
    // It must therefore run after each change of line style and after each reset of the segment.
    auto startStroke = [&] {
        if (lineOn) seg.strokes.push_back({line, {{PathOp::Kind::Move, {penX, penY}}}});
    };
    auto flush = [&](FillStyle next) {
        // Segments in which nothing was drawn are dropped, so two begins in a row do not produce
        // an empty fill.
        if (draws(seg.fillPath) || std::any_of(seg.strokes.begin(), seg.strokes.end(),
                                               [](const Stroke& s) { return draws(s.path); })) {
            sink(seg);
        }
        seg = Segment{};
        seg.fill = next;
        // The new fill starts at the current pen, so a LineTo that follows a begin without a
        // MoveTo still has its starting point.
        if (next.kind != FillStyle::Kind::None) seg.fillPath.push_back({PathOp::Kind::Move, {penX, penY}});
        startStroke();
    };
    // The same step goes to the fill and to the current stroke, so one outline is both filled and
    // lined.
    auto add = [&](const PathOp& op) {
        if (seg.fill.kind != FillStyle::Kind::None) seg.fillPath.push_back(op);
        if (lineOn) seg.strokes.back().path.push_back(op);
    };
    // The pen ends at the shape's first point, which is also Cairo's current point after closing
    // the path. `shape` must not be empty and must open with a Move.
    auto addShape = [&](const Path& shape) {
        for (const PathOp& op : shape) add(op);
        penX = shape.front().v[0];
        penY = shape.front().v[1];
    };

    for (const rt::GraphicsCommand& command : graphics.commands()) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                namespace gfx = rt::gfx;
                if constexpr (std::is_same_v<T, gfx::BeginFill>) {
                    flush({FillStyle::Kind::Solid, c.color, std::isfinite(c.alpha) ? c.alpha : 1.0, nullptr});
                } else if constexpr (std::is_same_v<T, gfx::BeginGradientFill>) {
                    // A gradient begin without a style still ends the running fill, and acts as an
                    // end.
                    flush(c.style ? FillStyle{FillStyle::Kind::Gradient, 0, 1, c.style.get()} : FillStyle{});
                } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                    flush({});
                } else if constexpr (std::is_same_v<T, gfx::LineStyle>) {
                    // A NaN or infinite thickness turns lines off, just as noLine does.
                    lineOn = !c.noLine && std::isfinite(c.thickness);
                    line = {std::max(0.0, c.thickness), c.color, std::isfinite(c.alpha) ? c.alpha : 1.0};
                    // Only the stroke is new. The fill path runs on, so an outline may change line
                    // style midway and still fill as one area.
                    startStroke();
                } else if constexpr (std::is_same_v<T, gfx::MoveTo>) {
                    // A command with a non-finite coordinate is skipped whole; the pen stays where
                    // it was and the next command goes on from there.
                    if (!finite({c.x, c.y})) return;
                    penX = c.x, penY = c.y;
                    add({PathOp::Kind::Move, {c.x, c.y}});
                } else if constexpr (std::is_same_v<T, gfx::LineTo>) {
                    if (!finite({c.x, c.y})) return;
                    penX = c.x, penY = c.y;
                    add({PathOp::Kind::Line, {c.x, c.y}});
                } else if constexpr (std::is_same_v<T, gfx::CurveTo>) {
                    if (!finite({c.cx, c.cy, c.x, c.y})) return;
                    // The quadratic as the cubic with the same shape.
                    add({PathOp::Kind::Curve,
                         {penX + 2.0 / 3 * (c.cx - penX), penY + 2.0 / 3 * (c.cy - penY),
                          c.x + 2.0 / 3 * (c.cx - c.x), c.y + 2.0 / 3 * (c.cy - c.y), c.x, c.y}});
                    // The pen moves only after the conversion, which needs the curve's start. From
                    // (0, 0) with control (3, 3) to (6, 0), the cubic's control points are (2, 2)
                    // and (4, 2).
                    penX = c.x, penY = c.y;
                } else if constexpr (std::is_same_v<T, gfx::CubicCurveTo>) {
                    if (!finite({c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y})) return;
                    add({PathOp::Kind::Curve, {c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y}});
                    penX = c.x, penY = c.y;
                } else if constexpr (std::is_same_v<T, gfx::Rect>) {
                    if (!finite({c.x, c.y, c.width, c.height})) return;
                    Path p;
                    roundRectPath(p, c.x, c.y, c.width, c.height, 0, 0);
                    addShape(p);
                } else if constexpr (std::is_same_v<T, gfx::RoundRect>) {
                    // A NaN ellipse height stands for the width. This has to be settled before the
                    // finite check, which would otherwise skip the shape.
                    double eh = std::isnan(c.ellipseHeight) ? c.ellipseWidth : c.ellipseHeight;
                    if (!finite({c.x, c.y, c.width, c.height, c.ellipseWidth, eh})) return;
                    Path p;
                    // The command gives the corner ellipse's full width and height; the path wants
                    // radii.
                    roundRectPath(p, c.x, c.y, c.width, c.height, c.ellipseWidth / 2, eh / 2);
                    addShape(p);
                } else if constexpr (std::is_same_v<T, gfx::Circle>) {
                    if (!finite({c.x, c.y, c.radius})) return;
                    Path p;
                    ellipsePath(p, c.x, c.y, std::fabs(c.radius), std::fabs(c.radius));
                    addShape(p);
                } else if constexpr (std::is_same_v<T, gfx::Ellipse>) {
                    if (!finite({c.x, c.y, c.width, c.height})) return;
                    Path p;
                    ellipsePath(p, c.x + c.width / 2, c.y + c.height / 2, std::fabs(c.width) / 2,
                                std::fabs(c.height) / 2);
                    addShape(p);
                }
            },
            command);
    }
    // Hands over the last segment, including a fill that was never ended.
    flush({});
}

// Clamps to 0..1; a NaN or infinity of either sign counts as 1.
double unit(double v) {
    return std::clamp(std::isfinite(v) ? v : 1.0, 0.0, 1.0);
}

// `rgb` holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; higher bits are ignored.
void setRgba(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          unit(alpha));
}

// The gradient across its box (-819.2..819.2 in gradient space) mapped by its matrix.
void setGradient(cairo_t* cr, const rt::GradientStyle& g) {
    // The shorter of the two lists sets the number of stops. Missing alphas do not shorten it:
    // those stops are opaque.
    const std::size_t n = std::min(g.colors.size(), g.ratios.size());
    if (n == 0) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        return;
    }
    const rt::Matrix& m = g.matrix;
    const double det = m.determinant();
    // Written as a negated comparison so that a NaN determinant lands here too. Past this point
    // the matrix can be inverted, which the pattern set-up below relies on.
    if (!finite({m.a, m.b, m.c, m.d, m.tx, m.ty}) || !(std::fabs(det) > 1e-12)) {
        // A box of no size: the colour the gradient ends in.
        setRgba(cr, g.colors[n - 1], n - 1 < g.alphas.size() ? g.alphas[n - 1] : 1.0);
        return;
    }
    constexpr double kHalf = 819.2;
    cairo_pattern_t* pattern;
    if (g.type == rt::GradientType::radial) {
        // The focal point is kept just inside the circle. Offset 0 lies at that point and offset 1
        // on the circle of radius kHalf.
        double focal = std::clamp(std::isfinite(g.focalPointRatio) ? g.focalPointRatio : 0.0, -0.999, 0.999);
        pattern = cairo_pattern_create_radial(focal * kHalf, 0, 0, 0, 0, kHalf);
    } else {
        pattern = cairo_pattern_create_linear(-kHalf, 0, kHalf, 0);
    }
    double last = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Ratios run from 0 to 255, and a non-finite one repeats the previous offset. Ratios 0,
        // 128, 64 give offsets 0, 0.502 and 0.502.
        double offset = std::clamp(std::isfinite(g.ratios[i]) ? g.ratios[i] / 255.0 : last, 0.0, 1.0);
        offset = std::max(offset, last);  // stops never go back
        last = offset;
        uint32_t rgb = g.colors[i];
        cairo_pattern_add_color_stop_rgba(pattern, offset, ((rgb >> 16) & 0xFF) / 255.0,
                                          ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                                          i < g.alphas.size() ? unit(g.alphas[i]) : 1.0);
    }
    // Outside the box the fill goes on in the colour of the nearer end.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_matrix_t toPattern;
    cairo_matrix_init(&toPattern, m.a, m.b, m.c, m.d, m.tx, m.ty);
    // Cairo's pattern matrix leads from user space to the pattern, the opposite way to the
    // gradient's own matrix. With a = 0.1 the box ends at 81.92 in user space, and the inverse
    // takes that back to 819.2.
    cairo_matrix_invert(&toPattern);
    cairo_pattern_set_matrix(pattern, &toPattern);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern, so ours is released here.
    cairo_pattern_destroy(pattern);
}

}  // namespace

// Leaves the source, fill rule, line width, cap and join of `cr` changed; a caller that needs them
// kept must save and restore around the call.
void paintGraphics(cairo_t* cr, const rt::Graphics& graphics, double pixel) {
    walk(graphics, [&](const Segment& seg) {
        if (seg.fill.kind != FillStyle::Kind::None && draws(seg.fillPath)) {
            cairo_new_path(cr);
            emit(cr, seg.fillPath);
            if (seg.fill.kind == FillStyle::Kind::Gradient) {
                setGradient(cr, *seg.fill.gradient);
            } else {
                setRgba(cr, seg.fill.color, seg.fill.alpha);
            }
            // Where sub-paths of one fill overlap an even number of times the area stays open: a
            // circle drawn inside a rectangle cuts a hole.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
        }
        // Strokes follow the fill of their own segment, so they lie on top of it, while a later
        // segment's fill may cover them.
        for (const Stroke& s : seg.strokes) {
            // Each line style set without drawing leaves a stroke holding nothing but its Move.
            if (!draws(s.path)) continue;
            cairo_new_path(cr);
            emit(cr, s.path);
            setRgba(cr, s.line.color, s.line.alpha);
            cairo_set_line_width(cr, s.line.thickness > 0 ? s.line.thickness : pixel);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
    });
    // Clears the path even when no segment was painted, so the caller's earlier path is gone in
    // every case.
    cairo_new_path(cr);
}

// Lines are ignored, and a drawing without fills gives true with nothing added. The fill rule is
// not set here, so the caller has to choose even-odd.
bool appendSingleFillPath(cairo_t* cr, const rt::Graphics& graphics) {
    std::vector<Path> fills;
    walk(graphics, [&](const Segment& seg) {
        // Copied, because walk resets the segment once this callback returns.
        if (seg.fill.kind != FillStyle::Kind::None && draws(seg.fillPath)) fills.push_back(seg.fillPath);
    });
    // Two fills joined in one even-odd path would cancel out where they overlap. The test comes
    // before anything is emitted, which keeps the path untouched on false.
    if (fills.size() > 1) return false;
    if (!fills.empty()) emit(cr, fills.front());
    return true;
}

namespace {

// Appends values to `out` in the machine's own byte layout, so the bytes are for comparing within
// a program rather than for storing or exchanging. Fields are put one at a time because a whole
// struct could bring padding bytes of no fixed value.
struct Writer {
    std::string& out;
    template <class T>
    void raw(const T& v) {
        const auto* p = reinterpret_cast<const char*>(&v);
        out.append(p, sizeof v);
    }
    void put(double v) { raw(v); }  // bit for bit: a NaN thickness matches itself
    void put(uint32_t v) { raw(v); }
    void put(bool v) { out.push_back(v ? 1 : 0); }
    template <class... T>
    void all(const T&... v) {
        (put(v), ...);
    }
    void list(const std::vector<double>& v) {
        // The length goes first so that neighbouring lists cannot run together: {1, 2}, {3} and
        // {1}, {2, 3} hold the same numbers but give different bytes.
        raw(v.size());
        for (double d : v) put(d);
    }
    void list(const std::vector<uint32_t>& v) {
        raw(v.size());
        for (uint32_t c : v) put(c);
    }
};

}  // namespace

std::string graphicsSignature(const rt::Graphics& graphics) {
    std::string out;
    // A rough guess that saves reallocations; the string still grows past it when gradients need
    // more.
    out.reserve(graphics.commands().size() * 40);
    Writer w{out};
    for (const rt::GraphicsCommand& command : graphics.commands()) {
        // The kind of command leads its fields. Rect and Ellipse write the same four numbers and
        // differ only by this byte, and EndFill consists of nothing else.
        out.push_back(char(command.index()));
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                namespace gfx = rt::gfx;
                if constexpr (std::is_same_v<T, gfx::BeginFill>) {
                    w.all(c.color, c.alpha);
                } else if constexpr (std::is_same_v<T, gfx::BeginGradientFill>) {
                    // Records whether there is a style, so a begin without one keeps its own byte
                    // pattern.
                    w.put(bool(c.style));
                    if (!c.style) return;
                    const rt::GradientStyle& g = *c.style;
                    w.put(uint32_t(g.type));
                    w.list(g.colors);
                    w.list(g.alphas);
                    w.list(g.ratios);
                    w.all(g.matrix.a, g.matrix.b, g.matrix.c, g.matrix.d, g.matrix.tx, g.matrix.ty,
                          g.focalPointRatio);
                } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                } else if constexpr (std::is_same_v<T, gfx::LineStyle>) {
                    w.all(c.thickness, c.color, c.alpha, c.noLine);
                } else if constexpr (std::is_same_v<T, gfx::MoveTo> || std::is_same_v<T, gfx::LineTo>) {
                    w.all(c.x, c.y);
                } else if constexpr (std::is_same_v<T, gfx::CurveTo>) {
                    w.all(c.cx, c.cy, c.x, c.y);
                } else if constexpr (std::is_same_v<T, gfx::CubicCurveTo>) {
                    w.all(c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y);
                } else if constexpr (std::is_same_v<T, gfx::Rect> || std::is_same_v<T, gfx::Ellipse>) {
                    w.all(c.x, c.y, c.width, c.height);
                } else if constexpr (std::is_same_v<T, gfx::RoundRect>) {
                    w.all(c.x, c.y, c.width, c.height, c.ellipseWidth, c.ellipseHeight);
                } else if constexpr (std::is_same_v<T, gfx::Circle>) {
                    w.all(c.x, c.y, c.radius);
                } else {
                    // Reached only by a command type with no branch above, which then fails to
                    // compile. walk has no such check, so a new type needs its branch added there
                    // by hand.
                    static_assert(sizeof(T) == 0, "every drawing command is written out");
                }
            },
            command);
    }
    return out;
}

}  // namespace render
