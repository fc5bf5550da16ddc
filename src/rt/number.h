#pragma once
// The number conversions the game relies on, each in one place. The game's scripts grew up on
// a runtime whose numbers are doubles and whose int() wraps and turns NaN into 0; the save
// store, the data tables and every number shown to the player go through these helpers, so
// a value written as text reads back as the same value and no cast of NaN ever happens.
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// Shortest decimal text that reads back as the same double: 3 -> "3", 0.1 -> "0.1",
// 1e21 -> "1e+21", 1e-7 -> "1e-7", 123456789012 -> "123456789012", -0 -> "0",
// NaN -> "NaN", infinities -> "Infinity" / "-Infinity". Whole values below 1e21 have no
// point, fractions have no trailing zeros, magnitudes from 1e21 on or below 1e-6 use the
// exponent form.
std::string numberToString(double value);

// Text to number, the way the runtime's Number() reads it: leading and trailing white space
// is allowed; an empty or all-blank text is 0; decimal with optional sign, fraction and
// exponent ("1e3", ".5", "5.", "-2.5E-3"), "0x"/"0X" hexadecimal (unsigned), and
// "Infinity" with an optional sign are accepted; anything else gives NaN. "true"/"false"
// are the caller's business (the save store reads them as Booleans).
double stringToNumber(std::string_view text);

// The runtime's int(): NaN and infinities give 0, everything else is truncated toward zero
// and wrapped modulo 2^32 into the signed range (2147483648 -> -2147483648).
int32_t toInt32(double value);
// The runtime's uint(): the same truncation, wrapped into 0..4294967295 (-1 -> 4294967295).
uint32_t toUint32(double value);

// Leading-number reads, like the runtime's parseFloat/parseInt: leading white space is
// skipped, then the longest prefix that is a number is read; NaN when there is none.
// parseFloat takes a decimal with fraction and exponent or "Infinity"; parseInt takes an
// optional sign and digits of the radix (2..36; radix 0 means 10, or 16 after "0x").
double parseFloat(std::string_view text);
double parseInt(std::string_view text, int radix = 0);

// True when the text is a number by stringToNumber (not NaN).
bool isNumberText(std::string_view text);

}  // namespace rt
