/*
 * Converts between doubles, text and wrapped 32-bit integers. The text readers share the same
 * steps: spaceAt() recognises blanks, decimalPrefix() measures how much of the text is a literal,
 * and readDecimal() turns that part into a value. stringToNumber() demands that the whole trimmed
 * text matches, while parseFloat() and parseInt() stop at the first character that does not fit.
 * Failure to read is reported as NaN, not by an exception.
 */
#include "rt/number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace rt {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Length of the white-space character (as Number() counts it) starting at s[i], 0 if none:
// ASCII blanks, and in UTF-8 the no-break, ideographic and other Unicode spaces, line and
// paragraph separators and the byte-order mark.
std::size_t spaceAt(std::string_view s, std::size_t i) {
    // Bytes are read as unsigned because plain char may be signed, and 0xC2 would then compare as
    // negative. The caller must pass i below s.size().
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    unsigned char c = b(0);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') return 1;
    std::size_t left = s.size() - i;
    if (c == 0xC2 && left >= 2 && b(1) == 0xA0) return 2;  // U+00A0
    // The spaces still to be tested take three bytes; this keeps b(1) and b(2) inside the text.
    if (left < 3) return 0;
    // Joins the payload bits of a three-byte sequence: E3 80 80 gives 0x3000. The next line
    // rejects bytes that do not form such a sequence.
    unsigned cp = ((c & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    if ((c & 0xF0) != 0xE0 || (b(1) & 0xC0) != 0x80 || (b(2) & 0xC0) != 0x80) return 0;
    if (cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
        cp == 0x205F || cp == 0x3000 || cp == 0xFEFF)
        return 3;
    return 0;
}

std::string_view skipLeadingSpace(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t n = spaceAt(s, i);
        if (n == 0) break;
        i += n;
    }
    return s.substr(i);
}

std::string_view trimSpace(std::string_view s) {
    s = skipLeadingSpace(s);
    // Trailing: walk forward, remembering where the last non-space character ended.
    std::size_t i = 0, end = 0;
    while (i < s.size()) {
        std::size_t n = spaceAt(s, i);
        if (n == 0) {
            // Stepping one byte is enough inside a multi-byte character, since continuation bytes
            // cannot match the first byte of a space.
            ++i;
            end = i;
        } else {
            i += n;
        }
    }
    return s.substr(0, end);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // Larger than the highest radix, 36, so callers reject it with their ordinary range test.
    return 99;
}

// Length of the longest prefix of s that is an unsigned decimal literal (digits, optional
// point and digits, optional exponent that has digits), 0 when there is none.
std::size_t decimalPrefix(std::string_view s) {
    std::size_t i = 0, intDigits = 0, fracDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++intDigits;
    if (i < s.size() && s[i] == '.') {
        std::size_t j = i + 1;
        while (j < s.size() && isDigit(s[j])) ++j, ++fracDigits;
        // The point counts only with a digit on some side: "5." and ".5" are taken, "." alone is
        // not.
        if (intDigits + fracDigits > 0) i = j;
    }
    if (intDigits + fracDigits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expStart = j;
        while (j < s.size() && isDigit(s[j])) ++j;
        // An exponent without digits is left out, so "1e+" has a prefix of length 1.
        if (j > expStart) i = j;
    }
    return i;
}

// Reads an unsigned decimal literal exactly (correct rounding), also beyond the double range.
double readDecimal(std::string_view lit) {
    double v = 0;
    auto r = std::from_chars(lit.data(), lit.data() + lit.size(), v, std::chars_format::general);
    // Callers pass only text that decimalPrefix() accepted, so what fails here is the range and
    // not the syntax.
    if (r.ec == std::errc()) return v;
    // Out of range: decide overflow or underflow from the decimal magnitude.
    std::size_t i = 0;
    // Decimal exponent of the value written as 0.ddd: "12e400" gives 2 + 400 = 402, and "0.001"
    // gives -2 before any exponent. Only its sign matters in the end, as a value that failed to
    // convert is far from 1.
    long magnitude = 0;
    bool seenNonZero = false;
    while (i < lit.size() && isDigit(lit[i])) {
        if (lit[i] != '0') seenNonZero = true;
        if (seenNonZero) ++magnitude;
        ++i;
    }
    if (i < lit.size() && lit[i] == '.') {
        ++i;
        while (i < lit.size() && isDigit(lit[i])) {
            if (!seenNonZero) {
                if (lit[i] != '0')
                    seenNonZero = true;
                else
                    --magnitude;
            }
            ++i;
        }
    }
    if (!seenNonZero) return 0;
    if (i < lit.size() && (lit[i] == 'e' || lit[i] == 'E')) {
        ++i;
        bool neg = false;
        if (i < lit.size() && (lit[i] == '+' || lit[i] == '-')) neg = lit[i++] == '-';
        long e = 0;
        while (i < lit.size() && isDigit(lit[i])) {
            // Stops growing at nine digits, so a very long exponent cannot overflow a 32-bit long.
            if (e < 100000000) e = e * 10 + (lit[i] - '0');
            ++i;
        }
        magnitude += neg ? -e : e;
    }
    return magnitude > 0 ? kInf : 0.0;
}

bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

}  // namespace

std::string numberToString(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";  // also -0

    // Shortest round-trip digits in scientific form: d[.ddd]e±XX.
    char buf[64];
    // The shortest form of a double needs at most 17 digits, so the buffer is large enough. The
    // sign is added separately below.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exp10 = 0;
    std::string_view expText = sci.substr(ePos + 1);
    // from_chars does not accept a leading plus.
    if (!expText.empty() && expText[0] == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exp10);

    const int k = static_cast<int>(digits.size());
    // For 123.45 the digits are "12345", exp10 is 2, k is 5 and n is 3; n is where the point falls
    // among the digits.
    const int n = exp10 + 1;  // value = 0.digits x 10^n
    std::string out = value < 0 ? "-" : "";
    // Whole numbers: 1200 has digits "12" and n = 4, so two zeros follow. 1e20 has n = 21 and
    // stays plain; 1e21 has 22 and takes the exponent form.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<std::size_t>(n));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // 0.00012 has n = -3, giving three zeros after the point. 1e-6 (n = -5) still lands here,
        // 1e-7 (n = -6) does not.
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += (n - 1) < 0 ? '-' : '+';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

double stringToNumber(std::string_view text) {
    std::string_view s = trimSpace(text);
    if (s.empty()) return 0;
    // Tested before the sign is removed, so "-0x10" reaches the decimal branch, matches only its
    // "0" and gives NaN.
    if (startsWith(s, "0x") || startsWith(s, "0X")) {
        std::string_view h = s.substr(2);
        if (h.empty()) return kNaN;
        double v = 0;
        for (char c : h) {
            int d = digitValue(c);
            if (d >= 16) return kNaN;
            v = v * 16 + d;
        }
        return v;
    }
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    double v;
    if (s == "Infinity") {
        v = kInf;
    } else {
        std::size_t n = decimalPrefix(s);
        // A partial match is refused: "12px" matches 2 of 4 characters. A lone sign leaves an
        // empty text and fails here as well.
        if (n == 0 || n != s.size()) return kNaN;
        v = readDecimal(s);
    }
    return negative ? -v : v;
}

bool isNumberText(std::string_view text) {
    // Blank text passes, because stringToNumber() reads it as 0.
    return !std::isnan(stringToNumber(text));
}

int32_t toInt32(double value) {
    // Values from 2^31 up come out negative: 3000000000 becomes -1294967296.
    return static_cast<int32_t>(toUint32(value));
}

uint32_t toUint32(double value) {
    // Converting NaN or an out-of-range double to an integer is undefined, so the value is brought
    // into range before the cast.
    if (!std::isfinite(value)) return 0;
    double t = std::fmod(std::trunc(value), 4294967296.0);
    // fmod keeps the sign of its first argument: -1 stays -1 and becomes 4294967295 here.
    if (t < 0) t += 4294967296.0;
    return static_cast<uint32_t>(t);
}

double parseFloat(std::string_view text) {
    std::string_view s = skipLeadingSpace(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    double v;
    if (startsWith(s, "Infinity")) {
        v = kInf;
    } else {
        std::size_t n = decimalPrefix(s);
        // Empty or blank text ends here as NaN, where stringToNumber() gives 0.
        if (n == 0) return kNaN;
        v = readDecimal(s.substr(0, n));
    }
    return negative ? -v : v;
}

double parseInt(std::string_view text, int radix) {
    std::string_view s = skipLeadingSpace(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (radix != 0 && (radix < 2 || radix > 36)) return kNaN;
    // Checked after the sign, so "-0x1F" reads as -31 here, unlike in stringToNumber().
    bool hexPrefix = startsWith(s, "0x") || startsWith(s, "0X");
    if (radix == 0) radix = hexPrefix ? 16 : 10;
    // An explicit radix of 16 also skips the prefix. With radix 10, "0x1F" stops at the x and
    // gives 0.
    if (radix == 16 && hexPrefix) s.remove_prefix(2);
    double v = 0;
    std::size_t count = 0;
    for (char c : s) {
        int d = digitValue(c);
        if (d >= radix) break;
        // Accumulated in a double, so long digit strings lose precision instead of overflowing an
        // integer.
        v = v * radix + d;
        ++count;
    }
    // Tells "no digits" from a real zero: "0x" alone gives NaN, "0" gives 0.
    if (count == 0) return kNaN;
    return negative ? -v : v;
}

}  // namespace rt
