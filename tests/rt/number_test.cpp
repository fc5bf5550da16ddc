/*
 * Checks the conversions between numbers and text, and from doubles to 32-bit integers, mostly
 * through tables of input and expected result. Whole-string reading refuses text with anything
 * left over, while the two parse functions take the longest leading number and ignore the rest.
 * Where a table expects NaN the loop tests with isnan, since NaN never compares equal, even to
 * itself. Numbers written as text must also read back as the same double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "rt/number.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ToText {
    double value;
    const char* text;
};

TEST(NumberToString, ShortestRoundTripForms) {
    // Plain digits are used up to, but not including, 1e21 and down to 1e-6; beyond these the
    // exponent form starts, with a plus sign for positive exponents. 9007199254740993 is 2^53 + 1,
    // which a double cannot hold, so the literal itself is already 9007199254740992. Negative zero
    // loses its sign in text.
    const ToText cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1, "-1"},
        {3, "3"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {100, "100"},
        {123456789012.0, "123456789012"},
        {50000000, "50000000"},
        {2147483648.0, "2147483648"},
        {9007199254740993.0, "9007199254740992"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e21, "1e+21"},
        {-1e21, "-1e+21"},
        {1.5e300, "1.5e+300"},
        {9.99999e+80, "9.99999e+80"},
        {1e-6, "0.000001"},
        {1.5e-6, "0.0000015"},
        {1e-7, "1e-7"},
        {1.25e-7, "1.25e-7"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::numberToString(c.value), c.text) << c.text;
}

TEST(NumberToString, ReadsBackAsTheSameValue) {
    const double values[] = {0.1,           1.0 / 3, 2.0 / 3 * 1e25, 123.456,     1e-300,
                             6.02214076e23, -7.5e-8, 4.35,           1e21 - 65536};
    for (double v : values) {
        std::string t = rt::numberToString(v);
        // Compared exactly, with no tolerance: the text has to carry enough digits to name this
        // one double.
        EXPECT_EQ(rt::stringToNumber(t), v) << t;
    }
}

struct FromText {
    const char* text;
    // The NaN marker selects the isnan branch in the loops that use this table type.
    double value;  // NaN: expect NaN
};

TEST(StringToNumber, ReadsLikeTheRuntime) {
    // Empty and blank text reads as 0, not NaN. Leading zeros stay decimal, so "007" is 7, and
    // hexadecimal is taken only without a sign. Values too large become infinity and values too
    // small become 0. "Infinity" is matched by exact case.
    const FromText cases[] = {
        {"", 0},
        {"   ", 0},
        {"\t\r\n", 0},
        {"0", 0},
        {"42", 42},
        {"  42  ", 42},
        {"\n7\r\n", 7},
        {"+5", 5},
        {"-5", -5},
        {"1.5", 1.5},
        {".5", 0.5},
        {"5.", 5},
        {"-.5", -0.5},
        {"1e3", 1000},
        {"1E3", 1000},
        {"2.5e-3", 0.0025},
        {"1e+21", 1e21},
        {"9.99999e+80", 9.99999e+80},
        {"0x1A", 26},
        {"0XfF", 255},
        {"007", 7},
        {"Infinity", kInf},
        {"-Infinity", -kInf},
        {"+Infinity", kInf},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0},
        {"\xE3\x80\x80"
         "12\xC2\xA0",
         12},  // ideographic and no-break spaces around it
        {"abc", kNaN},
        {"12abc", kNaN},
        {"1 2", kNaN},
        {"1e", kNaN},
        {"e5", kNaN},
        {".", kNaN},
        {"-", kNaN},
        {"0x", kNaN},
        {"0xG", kNaN},
        {"-0x10", kNaN},
        {"infinity", kNaN},
        {"NaN", kNaN},
        {"true", kNaN},
        {"1,000", kNaN},
    };
    for (const auto& c : cases) {
        double v = rt::stringToNumber(c.text);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(v)) << '"' << c.text << "\" gave " << v;
        } else {
            EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        }
        // The yes-or-no check has to agree with the conversion on each row: true exactly where the
        // value is not NaN. So "" counts as number text and "NaN" does not.
        EXPECT_EQ(rt::isNumberText(c.text), !std::isnan(c.value)) << c.text;
    }
}

TEST(StringToNumber, NegativeZeroKeepsItsSign) {
    double v = rt::stringToNumber("-0");
    EXPECT_EQ(v, 0);
    // Negative zero equals 0 under ==, so only the sign bit can tell them apart.
    EXPECT_TRUE(std::signbit(v));
}

struct ToInt {
    double value;
    int32_t asInt;
    uint32_t asUint;
};

TEST(IntegerTruncation, WrapsAndZeroesNonFinite) {
    // The fraction is cut toward zero first, then the value wraps modulo 2^32. -1.9 becomes -1,
    // which is 4294967295 unsigned; 4294967297.5 becomes 4294967297 - 4294967296 = 1. The signed
    // result has the same bits: for 1e21, 3735027712 - 4294967296 = -559939584. The lowest int32
    // is written as a subtraction because 2147483648 does not fit an int.
    const ToInt cases[] = {
        {0, 0, 0},
        {1.9, 1, 1},
        {-1.9, -1, 4294967295u},
        {-1, -1, 4294967295u},
        {2147483647, 2147483647, 2147483647u},
        {2147483648.0, -2147483647 - 1, 2147483648u},
        {4294967295.0, -1, 4294967295u},
        {4294967296.0, 0, 0},
        {4294967297.5, 1, 1},
        {-2147483649.0, 2147483647, 2147483647u},
        {1e21, -559939584, 3735027712u},
        {kNaN, 0, 0},
        {kInf, 0, 0},
        {-kInf, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::toInt32(c.value), c.asInt) << c.value;
        EXPECT_EQ(rt::toUint32(c.value), c.asUint) << c.value;
    }
}

TEST(ParseFloat, ReadsTheLeadingNumber) {
    // An exponent without digits is given back, so "1e+" reads as 1. "0x10" stops at the x and
    // gives 0, unlike the whole-string conversion. With no leading number, even for empty text,
    // the result is NaN.
    const FromText cases[] = {
        {"3.14abc", 3.14},   {"  -2.5e3x", -2500}, {"1e", 1},   {"1e+", 1}, {".5.5", 0.5},
        {"Infinityx", kInf}, {"-Infinity", -kInf}, {"0x10", 0}, {"", kNaN}, {"abc", kNaN},
        {"-", kNaN},         {"  .", kNaN},
    };
    for (const auto& c : cases) {
        double v = rt::parseFloat(c.text);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(v)) << c.text;
        } else {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(ParseInt, ReadsLeadingDigitsOfTheRadix) {
    struct Case {
        const char* text;
        int radix;
        double value;
    };
    // Radix 0 lets the text decide: 16 after "0x", otherwise 10. Reading stops at the first
    // character that is no digit of the radix, so "102" in radix 2 is "10", or 2, and "1e3" is 1.
    // "777" in radix 8 is 448 + 56 + 7 = 511. No digit at all, or a radix of 1 or 37, gives NaN.
    const Case cases[] = {
        {"42px", 0, 42},  {"  -17", 0, -17}, {"3.9", 0, 3},   {"0x1f", 0, 31},
        {"0x1f", 16, 31}, {"1f", 16, 31},    {"777", 8, 511}, {"102", 2, 2},
        {"z", 36, 35},    {"1e3", 0, 1},     {"", 0, kNaN},   {"x1", 0, kNaN},
        {"9", 8, kNaN},   {"1", 1, kNaN},    {"1", 37, kNaN}, {"0x", 0, kNaN},
    };
    for (const auto& c : cases) {
        double v = rt::parseInt(c.text, c.radix);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(v)) << c.text << " radix " << c.radix;
        } else {
            EXPECT_EQ(v, c.value) << c.text << " radix " << c.radix;
        }
    }
}

}  // namespace
