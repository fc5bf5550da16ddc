/*
 * Measures distances, counts digits, picks random indexes, cuts pictures into tiles and restacks
 * display objects by y. A display object is first drawn into a new bitmap and then cut by the same
 * code as a plain bitmap. No state is kept between calls, but the default random source needs a
 * current runtime.
 */
#include "util/utility.h"

#include <cmath>

#include "rt/bitmap.h"
#include "rt/display_object.h"
#include "rt/random.h"
#include "rt/runtime.h"
#include "util/my_util.h"
#include "util/picture_ops.h"

namespace util_detail {

rt::Random& currentRandom() {
    return rt::Runtime::current().random();
}

std::size_t randomIndex(std::size_t count, rt::Random& random) {
    const auto i = static_cast<std::size_t>(std::trunc(random.next() * static_cast<double>(count)));
    // Should rounding lift the product to count itself, the last index is used.
    return std::min(i, count - 1);
}

}  // namespace util_detail

double Utility::_abs2pt(double a, double b) {
    return std::fabs(a - b);
}

double Utility::_absXY(const rt::Point& p, const rt::Point& q) {
    return rt::Point::distance(p, q);
}

std::string Utility::numberFormat_precise(double x) {
    return MyUtil::numberFormat(x);
}

uint32_t Utility::getDigit(double x) {
    const double ax = std::fabs(x);
    // The integer part of anything below 1 is 0, one digit; the logarithm of such values
    // (or of NaN) must not reach the integer conversion as a digit count.
    if (!(ax >= 1)) return 1;
    // The logarithm of 999 is just under 3 and is cut to 2, so 3 digits; 1000 gives 3, so 4.
    return static_cast<uint32_t>(rt::toInt32(std::log10(ax))) + 1;
}

Value Utility::clone(const Value& value) {
    return deepCopy(value);
}

std::vector<std::shared_ptr<rt::Bitmap>> Utility::bitmapSlicer(const rt::BitmapData& bitmap, int nx, int ny) {
    return util_detail::sliceBitmap(bitmap, nx, ny);
}

std::vector<std::shared_ptr<rt::Bitmap>> Utility::mcSlicer(const rt::DisplayObject& obj, double width,
                                                           double height, int nx, int ny) {
    const rt::Rectangle clip{0, 0, width, height};
    auto drawn = util_detail::drawIntoNew(obj, width, height, true, 0x00000000, rt::Matrix{}, &clip);
    return util_detail::sliceBitmap(*drawn, nx, ny);
}

void Utility::sortY(const std::vector<std::shared_ptr<rt::DisplayObject>>& objects,
                    rt::DisplayObjectContainer& container) {
    std::vector<int> slots;
    slots.reserve(objects.size());
    for (const auto& o : objects) slots.push_back(container.getChildIndex(*o));
    std::sort(slots.begin(), slots.end());
    std::vector<std::shared_ptr<rt::DisplayObject>> byY = objects;
    std::stable_sort(byY.begin(), byY.end(), [](const auto& a, const auto& b) { return a->y() < b->y(); });
    // The index is looked up anew in each pass because a move shifts the neighbours. With depths
    // 3, 4, 5 and y 30, 10, 20, two moves bring the objects of y 10 and 20 to 3 and 4, and the
    // third then already stands at 5.
    for (std::size_t i = 0; i < byY.size(); ++i)
        if (container.getChildIndex(*byY[i]) != slots[i]) container.setChildIndex(*byY[i], slots[i]);
}
