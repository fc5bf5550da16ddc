#pragma once
// Plane geometry of the display list: points, axis-aligned rectangles, affine matrices and
// colour transforms. Stage units; y grows downwards; angles of rotation are in degrees at
// the display-object level and in radians here.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rt {

struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    double length() const { return std::sqrt(x * x + y * y); }
    static double distance(const Point& a, const Point& b) { return (a - b).length(); }
};

struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rectangle&) const = default;
    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // A rectangle with no area holds nothing (the bounds of an object that draws nothing).
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    bool contains(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool intersects(const Rectangle& o) const {
        if (isEmpty() || o.isEmpty()) return false;
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    Rectangle intersection(const Rectangle& o) const {
        if (!intersects(o)) return {};
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    // The smallest rectangle around both; an empty one adds nothing.
    Rectangle unionWith(const Rectangle& o) const {
        if (isEmpty()) return o.isEmpty() ? Rectangle{} : o;
        if (o.isEmpty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
};

// Affine map (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    bool operator==(const Matrix&) const = default;

    static Matrix identity() { return {}; }
    static Matrix translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotation(double radians) {
        double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // The matrix of a display object: scale, then rotate, then move.
    static Matrix compose(double x, double y, double scaleX, double scaleY, double rotationDegrees);

    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    double determinant() const { return a * d - b * c; }

    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Without the translation (directions and sizes).
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // The axis-aligned bounds of the transformed rectangle; an empty rectangle stays empty.
    Rectangle transformRect(const Rectangle& r) const;

    // outer * inner: the map that applies inner first, then outer.
    friend Matrix operator*(const Matrix& outer, const Matrix& inner) { return multiply(outer, inner); }
    static Matrix multiply(const Matrix& outer, const Matrix& inner) {
        return {outer.a * inner.a + outer.c * inner.b,
                outer.b * inner.a + outer.d * inner.b,
                outer.a * inner.c + outer.c * inner.d,
                outer.b * inner.c + outer.d * inner.d,
                outer.a * inner.tx + outer.c * inner.ty + outer.tx,
                outer.b * inner.tx + outer.d * inner.ty + outer.ty};
    }
    // This map followed by `then` (the usual display-list "concat").
    Matrix concat(const Matrix& then) const { return multiply(then, *this); }

    // The inverse map; a singular matrix (an object scaled to 0) inverts to the zero map
    // onto the origin, so nothing divides by zero. `ok` tells which happened.
    Matrix inverted(bool* ok = nullptr) const;
    void invert() { *this = inverted(); }
};

// Each channel becomes channel * multiplier + offset (offsets in 0..255 units), clamped.
// Alpha of a display object is its colour transform's alpha multiplier.
struct ColorTransform {
    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;

    bool operator==(const ColorTransform&) const = default;
    bool isIdentity() const { return *this == ColorTransform{}; }

    // A flat colour 0xRRGGBB: colour multipliers 0, offsets the colour (silhouettes).
    void setColor(uint32_t rgb) {
        redMultiplier = greenMultiplier = blueMultiplier = 0;
        redOffset = (rgb >> 16) & 0xFF;
        greenOffset = (rgb >> 8) & 0xFF;
        blueOffset = rgb & 0xFF;
    }
    // The offsets as 0xRRGGBB.
    uint32_t color() const;

    // This transform applied after `inner` (a child's transform is inner to its parent's).
    ColorTransform concatInner(const ColorTransform& inner) const;
    // One straight (not premultiplied) 0xAARRGGBB colour through the transform.
    uint32_t apply(uint32_t argb) const;
};

}  // namespace rt
