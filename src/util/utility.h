#pragma once
// Number, list and picture helpers: distances for the drag scroll, digit counts, deep
// copies, shuffles, grid turns, picture slicing and depth sorting by y. No state.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "rt/geometry.h"
#include "rt/number.h"
#include "store/value.h"

namespace rt {
class Bitmap;
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class Random;
}  // namespace rt

namespace util_detail {
// The runtime's one random source.
rt::Random& currentRandom();
// int(u * count) for the next u, for count of 1 or more: always below count.
std::size_t randomIndex(std::size_t count, rt::Random& random);

template <class T>
int32_t cellAsInt(const T& cell) {
    if constexpr (std::is_same_v<T, Value>) {
        return cell.toInt32();
    } else if constexpr (std::is_floating_point_v<T>) {
        return rt::toInt32(static_cast<double>(cell));
    } else {
        return static_cast<int32_t>(cell);
    }
}
}  // namespace util_detail

class Utility {
public:
    Utility() = delete;

    // |a - b|.
    static double _abs2pt(double a, double b);
    // The distance between two points.
    static double _absXY(const rt::Point& p, const rt::Point& q);
    // The number with its integer digits grouped by commas and any fraction as written
    // (1000.5 -> "1,000.5").
    static std::string numberFormat_precise(double x);
    // The decimal digits of the integer part of |x|: 1 for anything below 10 (0, fractions
    // and values that are no number included), 2 from 10 on, and so on.
    static uint32_t getDigit(double x);

    // A plain array of elements 0 to length - 1 of an indexable list.
    template <class List>
    static auto toArray(const List& list) {
        using E = std::decay_t<decltype(list[0])>;
        std::vector<E> out;
        out.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list[i]);
        return out;
    }

    // A copy of a tree of plain values that shares nothing with the original.
    static Value clone(const Value& value);

    // The elements in random order: repeatedly takes the element at int(u * remaining) of
    // a working copy. The input is left as it was.
    template <class T>
    static std::vector<T> shuffle(const std::vector<T>& list) {
        return shuffle(list, util_detail::currentRandom());
    }
    template <class T>
    static std::vector<T> shuffle(const std::vector<T>& list, rt::Random& random) {
        std::vector<T> work = list;
        std::vector<T> out;
        out.reserve(work.size());
        while (!work.empty()) {
            const std::size_t i = util_detail::randomIndex(work.size(), random);
            out.push_back(std::move(work[i]));
            work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return out;
    }

    // The grid turned a quarter turn clockwise (row j holds column j read from the last row
    // to the first), and counter-clockwise (row k holds column width - 1 - k read from the
    // first row to the last). Cells become integers; the width is that of the first row,
    // and a cell missing from a shorter row reads 0.
    template <class T>
    static std::vector<std::vector<int32_t>> around2dArray(const std::vector<std::vector<T>>& grid) {
        return turn(grid, true);
    }
    template <class T>
    static std::vector<std::vector<int32_t>> around2dArrayReverse(const std::vector<std::vector<T>>& grid) {
        return turn(grid, false);
    }

    // nx by ny equal tiles of the bitmap, row by row from the top left, each a smoothed
    // picture placed at its offset within the source.
    static std::vector<std::shared_ptr<rt::Bitmap>> bitmapSlicer(const rt::BitmapData& bitmap, int nx = 4,
                                                                 int ny = 4);
    // The object drawn in its own coordinates within (0, 0, width, height) on a fully
    // transparent bitmap, sliced by bitmapSlicer.
    static std::vector<std::shared_ptr<rt::Bitmap>> mcSlicer(const rt::DisplayObject& obj, double width,
                                                             double height, int nx = 4, int ny = 4);

    // Reorders the objects within the container by increasing y over the depth slots they
    // hold, so that pieces lower on the desk are drawn in front.
    static void sortY(const std::vector<std::shared_ptr<rt::DisplayObject>>& objects,
                      rt::DisplayObjectContainer& container);

private:
    template <class T>
    static std::vector<std::vector<int32_t>> turn(const std::vector<std::vector<T>>& grid, bool clockwise) {
        std::vector<std::vector<int32_t>> out;
        if (grid.empty()) return out;
        const std::size_t height = grid.size();
        const std::size_t width = grid[0].size();
        auto cell = [&](std::size_t row, std::size_t col) {
            return col < grid[row].size() ? util_detail::cellAsInt(grid[row][col]) : 0;
        };
        out.assign(width, std::vector<int32_t>(height));
        for (std::size_t j = 0; j < width; ++j)
            for (std::size_t i = 0; i < height; ++i)
                out[j][i] = clockwise ? cell(height - 1 - i, j) : cell(i, width - 1 - j);
        return out;
    }
};
