#pragma once
// Reading and changing one element of a list kept in the save store, whatever kind of
// list it is: a plain array (numbers, or texts after a restart) or a typed vector.
#include <cstddef>
#include <optional>

#include "store/value.h"

namespace util_detail {

// The length of a list value; nothing when the value is no list.
std::optional<std::size_t> listLength(const Value& list);
// Element `index` read as a number (Value::number for array elements); NaN past the end or
// when the value is no list.
double listNumberAt(const Value& list, std::size_t index);
// Sets element `index` to the number, growing the list as needed (array gaps stay
// undefined, vector gaps 0). Returns false when the value is no list of numbers.
bool setListNumberAt(const Value& list, std::size_t index, double number);
// Removes element `index`; the later elements move down by one. Nothing past the end.
void eraseListAt(const Value& list, std::size_t index);

}  // namespace util_detail
