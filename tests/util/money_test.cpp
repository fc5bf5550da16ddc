// Letter-unit money texts at the unit boundaries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "util/sutility.h"

namespace {

// Builds the mark-up that getMoneyString and getMoneyStringMarume share: number, space, coloured
// unit letter. getMoneyStringText puts the letter straight after the number, so its results are
// compared as plain texts.
std::string coloured(const std::string& number, const std::string& letter) {
    return number + " <font color='#E27C4E'>" + letter + "</font>";
}

// One amount with its three expected forms. They part at two points: an amount that is exactly one
// unit loses its decimals only in the plain text (1000 gives "1B" against "1.000"), and only the
// marume form rounds (1099.5 is 1.0995 thousands, cut to 1.099 but rounded to 1.100).
struct MoneyCase {
    double x;
    std::string text;    // getMoneyStringText
    std::string marked;  // getMoneyString, number part
    std::string marume;  // getMoneyStringMarume, number part
    std::string letter;  // unit of the two mark-up forms
};

// gtest prints a failing parameter through this operator. It is found by the argument's type, so
// it has to stay in the namespace of MoneyCase.
std::ostream& operator<<(std::ostream& os, const MoneyCase& c) {
    return os << c.x;
}

class MoneyTexts : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyTexts, AllThreeForms) {
    const MoneyCase& c = GetParam();
    EXPECT_EQ(Sutility::getMoneyStringText(c.x), c.text);
    EXPECT_EQ(Sutility::getMoneyString(c.x), coloured(c.marked, c.letter));
    EXPECT_EQ(Sutility::getMoneyStringMarume(c.x), coloured(c.marume, c.letter));
}

// Decimals are cut after the third place, not rounded: 999.9999 stays 999.999 in unit A instead of
// becoming 1B, and 0.0005 shows 0.000.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, MoneyTexts,
    ::testing::Values(
        MoneyCase{0, "0A", "0", "0", "A"}, MoneyCase{-5, "-5A", "-5", "-5", "A"},
        MoneyCase{5.25, "5.25A", "5.25", "5.25", "A"}, MoneyCase{5.123456, "5.123A", "5.123", "5.123", "A"},
        MoneyCase{0.5, "0.5A", "0.5", "0.5", "A"}, MoneyCase{0.0005, "0.000A", "0.000", "0.000", "A"},
        MoneyCase{1e-7, "0.000A", "0.000", "0.000", "A"}, MoneyCase{999, "999A", "999", "999", "A"},
        MoneyCase{999.9999, "999.999A", "999.999", "999.999", "A"},
        MoneyCase{1000, "1B", "1.000", "1.000", "B"}, MoneyCase{1099.5, "1.099B", "1.099", "1.100", "B"},
        MoneyCase{1234567, "1.234C", "1.234", "1.234", "C"},
        MoneyCase{1200000, "1.200C", "1.200", "1.200", "C"},
        // 999.999 thousands carries into the next unit.
        MoneyCase{999999, "1C", "1.000", "1.000", "C"}, MoneyCase{1e6, "1C", "1.000", "1.000", "C"},
        MoneyCase{1e15, "1F", "1.000", "1.000", "F"}, MoneyCase{1e75, "1Z", "1.000", "1.000", "Z"},
        MoneyCase{9.99998e77, "999.998Z", "999.998", "999.998", "Z"}));

TEST(MoneyTexts, EveryExactPowerOfAThousandOpensItsOwnUnit) {
    // The two tables are offset by one, because unit A needs no threshold: myKeta[0] is 1000 and
    // opens myTani[1], "B", while myKeta[24] is 1e75 and opens "Z".
    for (int n = 1; n <= 25; ++n) {
        const std::string expected = "1" + Sutility::myTani[static_cast<std::size_t>(n)];
        EXPECT_EQ(Sutility::getMoneyStringText(Sutility::myKeta[static_cast<std::size_t>(n - 1)]), expected)
            << n;
    }
}

TEST(MoneyTexts, TheCapAndBeyond) {
    const double inf = std::numeric_limits<double>::infinity();
    // From 999.999Z upward the display stands still, infinity included. The table above ends one
    // step lower, at 9.99998e77, which still shows its own digits.
    for (double x : {9.99999e77, 1e78, 9.99999e80, inf}) {
        EXPECT_EQ(Sutility::getMoneyStringText(x), "999.999Z") << x;
        EXPECT_EQ(Sutility::getMoneyString(x), coloured("999.999", "Z")) << x;
        EXPECT_EQ(Sutility::getMoneyStringMarume(x), coloured("999.999", "Z")) << x;
    }
}

TEST(MoneyTexts, MarumeCarriesOnlyBelowTheLastUnit) {
    // 1.999 thousands: the nines rule and the marume rule both carry to 2.000.
    EXPECT_EQ(Sutility::getMoneyStringMarume(1999.5), coloured("2.000", "B"));
    EXPECT_EQ(Sutility::getMoneyStringMarume(1.8995e75), coloured("1.900", "Z"));
    // In Z, 1.8995 may still round up to 1.900, but 1.9995 stays at 1.999 in the marume form,
    // whereas getMoneyString shows 2.000 for the same amount.
    EXPECT_EQ(Sutility::getMoneyStringMarume(1.9995e75), coloured("1.999", "Z"));
    EXPECT_EQ(Sutility::getMoneyString(1.9995e75), coloured("2.000", "Z"));
}

TEST(MoneyTexts, NoNumberShowsZero) {
    // NaN compares false with any threshold, so the unit search cannot place it; the expected text
    // is that of zero.
    EXPECT_EQ(Sutility::getMoneyStringText(std::numeric_limits<double>::quiet_NaN()), "0A");
}

TEST(MoneyTexts, UnitLetters) {
    EXPECT_EQ(Sutility::myTani[0], "A");
    EXPECT_EQ(Sutility::myTani[25], "Z");
    // After Z the letters double, so index 26 is "AA" and index 51 is "ZZ".
    EXPECT_EQ(Sutility::myTani[26], "AA");
    EXPECT_EQ(Sutility::myTani[51], "ZZ");
}

}  // namespace
