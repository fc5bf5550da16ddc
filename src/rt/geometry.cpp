/*
 * Implements the matrix and colour transform operations too long for the header. Matrices carry
 * points and bounds between coordinate spaces, while colour transforms are combined from the
 * outside in and then applied to packed colours.
 */
#include "rt/geometry.h"

#include <numbers>

namespace rt {

Matrix Matrix::compose(double x, double y, double scaleX, double scaleY, double rotationDegrees) {
    if (rotationDegrees == 0) return {scaleX, 0, 0, scaleY, x, y};
    double r = rotationDegrees * std::numbers::pi / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    // At 90 degrees with scales 2 and 1, the point (1, 0) is stretched to (2, 0) and then turned
    // to (0, 2), downwards on the stage.
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    if (r.isEmpty()) return {};
    if (b == 0 && c == 0) {
        // Without rotation or skew two corners are enough. A negative scale swaps them: a = -2
        // takes x from 1..4 to -2..-8, so the minimum -8 becomes the left edge and the width is 6.
        double x0 = a * r.x + tx, x1 = a * r.right() + tx;
        double y0 = d * r.y + ty, y1 = d * r.bottom() + ty;
        return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    }
    // Once rotated or skewed, any corner may be the extreme one, so all four are measured.
    Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                  transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (const auto& q : p) {
        l = std::min(l, q.x);
        rr = std::max(rr, q.x);
        t = std::min(t, q.y);
        bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
}

Matrix Matrix::inverted(bool* ok) const {
    double det = determinant();
    if (det == 0 || !std::isfinite(det)) {
        if (ok) *ok = false;
        return {0, 0, 0, 0, 0, 0};
    }
    if (ok) *ok = true;
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The new translation undoes the old one after the inverse scaling: scale 2 with tx 10 gives
    // 0.5 and -5, taking 10 back to 0.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

uint32_t ColorTransform::color() const {
    // Fractions are cut off here, whereas apply rounds to the nearest value.
    auto ch = [](double v) { return uint32_t(std::clamp(v, 0.0, 255.0)) & 0xFF; };
    return (ch(redOffset) << 16) | (ch(greenOffset) << 8) | ch(blueOffset);
}

ColorTransform ColorTransform::concatInner(const ColorTransform& in) const {
    ColorTransform r;
    r.redMultiplier = redMultiplier * in.redMultiplier;
    r.greenMultiplier = greenMultiplier * in.greenMultiplier;
    r.blueMultiplier = blueMultiplier * in.blueMultiplier;
    r.alphaMultiplier = alphaMultiplier * in.alphaMultiplier;
    // Inner offsets pass through the outer multiplier. With outer 0.5 and 10, and inner 0.5 and
    // 20, the result is 0.25 and 20: 100 becomes 45 either way.
    r.redOffset = redMultiplier * in.redOffset + redOffset;
    r.greenOffset = greenMultiplier * in.greenOffset + greenOffset;
    r.blueOffset = blueMultiplier * in.blueOffset + blueOffset;
    r.alphaOffset = alphaMultiplier * in.alphaOffset + alphaOffset;
    return r;
}

uint32_t ColorTransform::apply(uint32_t argb) const {
    auto ch = [](double v) {
        // Written as a negation so that NaN also gives 0 and never reaches the integer conversion.
        if (!(v > 0)) return 0u;
        if (v >= 255) return 255u;
        return uint32_t(v + 0.5);
    };
    uint32_t a = ch(((argb >> 24) & 0xFF) * alphaMultiplier + alphaOffset);
    uint32_t r = ch(((argb >> 16) & 0xFF) * redMultiplier + redOffset);
    uint32_t g = ch(((argb >> 8) & 0xFF) * greenMultiplier + greenOffset);
    uint32_t b = ch((argb & 0xFF) * blueMultiplier + blueOffset);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace rt
