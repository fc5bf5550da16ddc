// Fuzz target: text to number and back (rt/number.h), which every saved counter, data-file
// cell and shown number goes through.
//
// Input: any text; its first eight bytes are also read as a double.
// What holds for every input:
// - a text that reads as a number gives, written back shortest, a text that reads as the
//   same number (by stringToNumber and by parseFloat);
// - a plain decimal text (digits, point, exponent, sign) reads exactly as the C library's
//   strtod reads it, and is refused exactly when strtod cannot read all of it;
// - parseFloat agrees with stringToNumber on every decimal number text;
// - parseInt gives NaN, an infinity or a whole number, for every radix;
// - every double's shortest text reads back as that double, with no trailing zero after a
//   point; int() and uint() wrap exactly like a 64-bit integer cast does.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "rt/number.h"

namespace {

bool sameNumber(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

std::string_view trimAsciiSpace(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool isPlainDecimal(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (std::strchr("0123456789.eE+-", c) == nullptr || c == '\0') return false;
    }
    return true;
}

void checkShortestText(double v) {
    const std::string s = rt::numberToString(v);
    FUZZ_CHECK_MSG(sameNumber(rt::stringToNumber(s), v), s);
    FUZZ_CHECK_MSG(sameNumber(rt::parseFloat(s), v), s);
    FUZZ_CHECK(rt::isNumberText(s) == !std::isnan(v));
    std::size_t point = s.find('.');
    if (point != std::string::npos) {
        std::size_t end = s.find('e');
        if (end == std::string::npos) end = s.size();
        FUZZ_CHECK_MSG(s[end - 1] != '0' && s[end - 1] != '.', s);
    }
}

void checkWrapping(double v) {
    const uint32_t u = rt::toUint32(v);
    FUZZ_CHECK(static_cast<uint32_t>(rt::toInt32(v)) == u);
    if (!std::isfinite(v)) {
        FUZZ_CHECK(u == 0);
    } else if (std::fabs(v) < 4e18) {
        auto whole = static_cast<int64_t>(std::trunc(v));
        FUZZ_CHECK_MSG(static_cast<uint32_t>(whole) == u, rt::numberToString(v));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::asText(data, size);

    const double v = rt::stringToNumber(text);
    FUZZ_CHECK(rt::isNumberText(text) == !std::isnan(v));
    checkShortestText(v);
    checkWrapping(v);

    const std::string_view trimmed = trimAsciiSpace(text);
    // parseFloat reads no hexadecimal, and gives NaN for a blank text where Number() gives 0.
    const bool hex = text.find_first_of("xX") != std::string_view::npos;
    const bool blank = text.find_first_of("0123456789I") == std::string_view::npos;
    if (isPlainDecimal(trimmed)) {
        const std::string copy(trimmed);
        char* end = nullptr;
        const double c = std::strtod(copy.c_str(), &end);
        const bool whole = end == copy.c_str() + copy.size();
        FUZZ_CHECK_MSG(whole == !std::isnan(v), fuzz::show(copy));
        if (whole) FUZZ_CHECK_MSG(v == c, fuzz::show(copy) + " gives " + rt::numberToString(v));
    }
    if (!std::isnan(v) && !blank && !hex) {
        FUZZ_CHECK_MSG(sameNumber(rt::parseFloat(text), v), fuzz::show(text));
    }

    const int radix = static_cast<int>(size % 38);  // 1 and 37 are no radix
    const double i = rt::parseInt(text, radix);
    FUZZ_CHECK(std::isnan(i) || std::isinf(i) || i == std::trunc(i));
    if (radix == 1 || radix == 37) FUZZ_CHECK(std::isnan(i));
    checkWrapping(i);
    checkWrapping(rt::parseFloat(text));

    if (size >= 8) {
        double d;
        std::memcpy(&d, data, sizeof d);
        checkShortestText(d);
        checkWrapping(d);
    }
    return 0;
}
