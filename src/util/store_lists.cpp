/*
 * Reads, sets and erases single elements of a list held in a Value, whatever its element type.
 * withNumberList finds the concrete list and runs a generic lambda on it; text and bool vectors
 * fall outside it, so listLength and eraseListAt try those two themselves.
 */
#include "util/store_lists.h"

#include <cmath>
#include <type_traits>

#include "rt/number.h"

namespace util_detail {

namespace {

// Visits the list behind the value when it is an array or a vector of numbers.
template <class F>
bool withNumberList(const Value& list, F&& f) {
    // The comma drops whatever f gives back and returns true, which tells the caller that a number
    // list was found, not that f changed anything.
    if (auto a = list.list<ValueArray>()) return f(*a), true;
    if (auto v = list.list<IntVector>()) return f(*v), true;
    if (auto v = list.list<UintVector>()) return f(*v), true;
    if (auto v = list.list<NumberVector>()) return f(*v), true;
    return false;
}

template <class E>
double asNumber(const E& e) {
    if constexpr (std::is_same_v<E, Value>) {
        return e.number();
    } else {
        return static_cast<double>(e);
    }
}

}  // namespace

std::optional<std::size_t> listLength(const Value& list) {
    std::optional<std::size_t> n;
    withNumberList(list, [&](const auto& l) { n = l.size(); });
    if (!n) {
        if (auto v = list.list<TextVector>()) n = v->size();
        if (auto v = list.list<BoolVector>()) n = v->size();
    }
    return n;
}

double listNumberAt(const Value& list, std::size_t index) {
    // Stays NaN both for an index past the end and for a value that is no number list.
    double out = NAN;
    withNumberList(list, [&](const auto& l) {
        if (index < l.size()) out = asNumber(l[index]);
    });
    return out;
}

// The Value is const, but the list behind it is changed in place.
bool setListNumberAt(const Value& list, std::size_t index, double number) {
    return withNumberList(list, [&](auto& l) {
        using E = typename std::decay_t<decltype(l)>::value_type;
        if (index >= l.size()) l.resize(index + 1);
        if constexpr (std::is_same_v<E, Value>) {
            // Whole numbers within the bound are stored as integers: 3.0 becomes Value(3), while
            // 2.5 stays a double. NaN equals nothing, itself included, so it takes the double path
            // too.
            const bool whole = std::trunc(number) == number && std::fabs(number) <= 2147483647.0;
            l[index] = whole ? Value(rt::toInt32(number)) : Value(number);
        } else if constexpr (std::is_same_v<E, int32_t>) {
            l[index] = rt::toInt32(number);
        } else if constexpr (std::is_same_v<E, uint32_t>) {
            l[index] = rt::toUint32(number);
        } else {
            l[index] = number;
        }
    });
}

void eraseListAt(const Value& list, std::size_t index) {
    auto erase = [&](auto& l) {
        if (index < l.size()) l.erase(l.begin() + static_cast<std::ptrdiff_t>(index));
    };
    // Returns for any number list, even when the index was past its end and nothing was erased.
    if (withNumberList(list, erase)) return;
    if (auto v = list.list<TextVector>()) erase(*v);
    if (auto v = list.list<BoolVector>()) erase(*v);
}

}  // namespace util_detail
