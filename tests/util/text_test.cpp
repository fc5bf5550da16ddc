// Number and text helpers: countdowns, trimming, line breaks, digit groups and the like.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "rt/fixed_text_layout.h"
#include "rt/text_field.h"
#include "util/my_util.h"
#include "util/sutility.h"
#include "util/tutility.h"
#include "util/utility.h"

namespace {

// NaN and infinity appear in the tables because converting them to an integer is undefined in C++.
// A helper has to catch them before any cast, and the tables fix what it then shows, such as
// 00:00.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct TextCase {
    double in;
    std::string expected;
};

// Lets gtest print a failing case as input and expected text.
std::ostream& operator<<(std::ostream& os, const TextCase& c) {
    return os << c.in << " -> " << c.expected;
}

class SecHenkan : public ::testing::TestWithParam<TextCase> {};
// Fractions are cut and full hours dropped: 3725 seconds are 1 h 2 min 5 s and show 02:05, and
// 3600 shows 00:00 again. Negative and non-finite inputs show 00:00.
TEST_P(SecHenkan, MinutesAndSecondsOfTheHour) {
    EXPECT_EQ(Sutility::secHenkan(GetParam().in), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Table, SecHenkan,
    ::testing::Values(TextCase{0, "00:00"}, TextCase{-5, "00:00"}, TextCase{kNaN, "00:00"},
                      TextCase{kInf, "00:00"}, TextCase{0.5, "00:00"}, TextCase{59, "00:59"},
                      TextCase{59.9, "00:59"}, TextCase{60, "01:00"}, TextCase{61, "01:01"},
                      TextCase{900, "15:00"}, TextCase{3599, "59:59"}, TextCase{3600, "00:00"},
                      TextCase{3661, "01:01"}, TextCase{3725, "02:05"}, TextCase{86399, "59:59"}));

class NumberFormat : public ::testing::TestWithParam<TextCase> {};
TEST_P(NumberFormat, GroupsTheIntegerDigits) {
    // Commas go into the integer digits only, so 1234567.891 keeps its fraction whole. A number
    // written with an exponent, such as 1e+21, is left as it is.
    EXPECT_EQ(MyUtil::numberFormat(GetParam().in), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Table, NumberFormat,
                         ::testing::Values(TextCase{0, "0"}, TextCase{100, "100"}, TextCase{999, "999"},
                                           TextCase{1000, "1,000"}, TextCase{-1000, "-1,000"},
                                           TextCase{50000000, "50,000,000"}, TextCase{1000.5, "1,000.5"},
                                           TextCase{1234567.891, "1,234,567.891"}, TextCase{1e21, "1e+21"},
                                           TextCase{10000000000, "10,000,000,000"}));

TEST(NumberFormatPrecise, KeepsTheFractionAsWritten) {
    EXPECT_EQ(Utility::numberFormat_precise(1000.5), "1,000.5");
    EXPECT_EQ(Utility::numberFormat_precise(0.25), "0.25");
    // The integer part of -0.5 is zero, and an integer zero carries no minus, so the sign has to
    // be taken from the whole number.
    EXPECT_EQ(Utility::numberFormat_precise(-0.5), "-0.5");  // the sign is not lost
}

class CommaString : public ::testing::TestWithParam<TextCase> {};
TEST_P(CommaString, GroupsOfThree) {
    EXPECT_EQ(Tutility::getCommaString(static_cast<int32_t>(GetParam().in)), GetParam().expected);
}
// Zeros inside a number must keep their places: 1000001 needs the groups 000 and 001 padded to
// three digits. The table goes up to the largest 32-bit value, so the cast in the test is exact.
INSTANTIATE_TEST_SUITE_P(Table, CommaString,
                         ::testing::Values(TextCase{0, "0"}, TextCase{999, "999"}, TextCase{1000, "1,000"},
                                           TextCase{1000000, "1,000,000"}, TextCase{1000001, "1,000,001"},
                                           TextCase{12345678, "12,345,678"},
                                           TextCase{1000000000, "1,000,000,000"},
                                           TextCase{2147483647, "2,147,483,647"}, TextCase{-1000, "-1000"}));

TEST(NumberTexts, FormatZero) {
    EXPECT_EQ(MyUtil::formatZero(7, 3), "007");
    // The width counts integer digits only: the minus stands outside it, and so does the fraction
    // in 012.5.
    EXPECT_EQ(MyUtil::formatZero(-7, 3), "-007");
    EXPECT_EQ(MyUtil::formatZero(12.5, 3), "012.5");
    // A number that is too long loses its leading digits, so callers must choose a width that
    // covers their largest value.
    EXPECT_EQ(MyUtil::formatZero(12345, 3), "345");
    EXPECT_EQ(MyUtil::formatZero(0, 2), "00");
}

TEST(NumberTexts, NumberFormatJPInsertsTheMyriadWords) {
    EXPECT_EQ(MyUtil::numberFormatJP(1234), "1234");
    EXPECT_EQ(MyUtil::numberFormatJP(12345), "1万2345");
    // Digits are grouped by four, and groups of zeros are written out, not skipped.
    EXPECT_EQ(MyUtil::numberFormatJP(1e8), "1億0000万0000");
    EXPECT_EQ(MyUtil::numberFormatJP(123456789), "1億2345万6789");
    // 1e16 would need 17 digits, one more than four groups hold, so the largest 16-digit number is
    // shown.
    EXPECT_EQ(MyUtil::numberFormatJP(1e16), "9999兆9999億9999万9999");
    // The minus is no digit: counted as one, it would put the word for ten thousand a place too
    // early.
    EXPECT_EQ(MyUtil::numberFormatJP(-12345), "-1万2345");
    EXPECT_EQ(MyUtil::numberFormatJP(-1234), "-1234");
}

TEST(NumberTexts, SecToArrayHasNoUpperBoundOnHours) {
    // Unlike secHenkan this keeps the hours: 3725 = 1 * 3600 + 2 * 60 + 5. They are padded to two
    // digits but may grow longer, as 360000 / 3600 = 100 shows.
    EXPECT_EQ(MyUtil::secToArray(3725), (std::vector<std::string>{"01", "02", "05"}));
    EXPECT_EQ(MyUtil::secToArray(0), (std::vector<std::string>{"00", "00", "00"}));
    EXPECT_EQ(MyUtil::secToArray(-3), (std::vector<std::string>{"00", "00", "00"}));
    EXPECT_EQ(MyUtil::secToArray(kNaN), (std::vector<std::string>{"00", "00", "00"}));
    EXPECT_EQ(MyUtil::secToArray(360000), (std::vector<std::string>{"100", "00", "00"}));
}

TEST(NumberTexts, Han2ZenWidensDigitsOnly) {
    // The letters and the dot keep their narrow forms.
    EXPECT_EQ(MyUtil::Han2Zen("Lv.10 きのこ"), "Lv.１０ きのこ");
    EXPECT_EQ(MyUtil::Han2Zen("0123456789"), "０１２３４５６７８９");
}

TEST(NumberTexts, KetaMarumeRoundsHalvesAwayFromZero) {
    // 1.25 has an exact binary form, so times ten it is a true half, 12.5, and the test does not
    // depend on representation error.
    EXPECT_DOUBLE_EQ(Sutility::ketaMarume(1.25, 1), 1.3);
    // Adding 0.5 and rounding down would give -2 here.
    EXPECT_DOUBLE_EQ(Sutility::ketaMarume(-2.5, 0), -3);
    EXPECT_DOUBLE_EQ(Sutility::ketaMarume(2.4, 0), 2);
    EXPECT_DOUBLE_EQ(Sutility::ketaMarume(0, 2), 0);
    // The text is read up to the first character that does not belong to the number.
    EXPECT_DOUBLE_EQ(Sutility::ketaMarume_str("3.14159円", 2), 3.14);
    // 1.005 itself has no exact binary form and could fall on either side of the half; the extra
    // 0.000001 puts the input clearly above it.
    EXPECT_DOUBLE_EQ(Sutility::_test(1.005001), 1.01);
}

TEST(NumberTexts, SingleAbsWrapsLikeTheGamesIntegers) {
    EXPECT_EQ(Sutility::single_abs(-5.9), 5);
    EXPECT_EQ(Sutility::single_abs(7), 7);
    EXPECT_EQ(Sutility::single_abs(kNaN), 0);
    // Negating this value as a signed 32-bit integer is undefined in C++, so the wrap must be made
    // on purpose and not left to a plain minus.
    EXPECT_EQ(Sutility::single_abs(-2147483648.0), INT32_MIN);  // |INT_MIN| wraps onto itself
    EXPECT_EQ(Sutility::single_abs(4294967295.0), 1);           // wraps to -1 first
}

TEST(NumberTexts, KyoriHenkan) {
    EXPECT_EQ(Sutility::kyoriHenkan(850.7), "850m");
    EXPECT_EQ(Sutility::kyoriHenkan(999), "999m");
    EXPECT_EQ(Sutility::kyoriHenkan(1000), "1.000km");
    // The metres after the point are padded to three digits; without that, 1050 would read 1.50km.
    // Below 1000 the value stays in metres with its fraction cut.
    EXPECT_EQ(Sutility::kyoriHenkan(1050), "1.050km");
    EXPECT_EQ(Sutility::kyoriHenkan(12345), "12.345km");
    EXPECT_EQ(Sutility::kyoriHenkan(kNaN), "0m");
}

struct DigitCase {
    double in;
    uint32_t expected;
};

class DigitCounts : public ::testing::TestWithParam<DigitCase> {};
// Two separate functions have to agree on each input.
TEST_P(DigitCounts, OfTheIntegerPartOfTheMagnitude) {
    EXPECT_EQ(Utility::getDigit(GetParam().in), GetParam().expected);
    EXPECT_EQ(Sutility::getKeta(GetParam().in), GetParam().expected);
}
// Exact powers of ten are where a count by logarithm is easily one off, hence 10, 1000 and 1e15.
// 1e300 fits no integer type, so the count cannot go through an integer cast. Zero, fractions and
// non-finite values count as one digit.
INSTANTIATE_TEST_SUITE_P(Table, DigitCounts,
                         ::testing::Values(DigitCase{kNaN, 1}, DigitCase{0, 1}, DigitCase{0.5, 1},
                                           DigitCase{0.0005, 1}, DigitCase{kInf, 1}, DigitCase{-kInf, 1},
                                           DigitCase{1, 1}, DigitCase{9, 1}, DigitCase{10, 2},
                                           DigitCase{-10, 2}, DigitCase{-999, 3}, DigitCase{999.99, 3},
                                           DigitCase{1000, 4}, DigitCase{1e15, 16}, DigitCase{1e300, 301}));

TEST(Trim, SpacesAndLineEndsAtBothEndsOnly) {
    EXPECT_EQ(MyUtil::trim("  abc \r\n"), "abc");
    // Tabs are kept: in tab-separated text they mark cells, and trimming them would lose empty
    // cells at the ends.
    EXPECT_EQ(MyUtil::trim("\tabc"), "\tabc");
    EXPECT_EQ(MyUtil::trim("   "), "");
    EXPECT_EQ(MyUtil::trim(""), "");
    EXPECT_EQ(MyUtil::trim("\n a b \n"), "a b");
    EXPECT_EQ(MyUtil::trim("　全角　"), "　全角　");  // full-width spaces stay
}

TEST(KaigyoHenkan, BothMarksBecomeCarriageReturns) {
    // The second mark is full-width and takes three bytes in UTF-8, so it must be matched as a
    // whole sequence.
    EXPECT_EQ(Sutility::kaigyo_henkan("いらっしゃい@ませ＠どうぞ"), "いらっしゃい\rませ\rどうぞ");
    EXPECT_EQ(Sutility::kaigyo_henkan("@@"), "\r\r");
    EXPECT_EQ(Sutility::kaigyo_henkan("なにもなし"), "なにもなし");
    EXPECT_EQ(Sutility::kaigyo_henkan("Θ stays"), "Θ stays");
}

TEST(TextCuts, TrimingTextMozisuCountsCharactersNotBytes) {
    const std::string thirteen = "あいうえおかきくけこさしす";
    // The default limit is 13 characters, here 39 bytes. A text of just that length stays whole;
    // with one more it is cut to 13 and gets an ellipsis on top.
    EXPECT_EQ(Sutility::trimingText_mozisu(thirteen), thirteen);
    EXPECT_EQ(Sutility::trimingText_mozisu(thirteen + "せ"), thirteen + "…");
    EXPECT_EQ(Sutility::trimingText_mozisu("abcdef", 3), "abc…");
}

TEST(TextCuts, ChangeMoziSize) {
    // 1 asks for lower case and 0 for upper case; characters without case pass through.
    EXPECT_EQ(Sutility::changeMoziSize("AbC きのこ", 1), "abc きのこ");
    EXPECT_EQ(Sutility::changeMoziSize("AbC", 0), "ABC");
}

TEST(TextCuts, TrimmingTextShortensUntilItFits) {
    auto layout = std::make_shared<rt::FixedTextLayout>();
    rt::TextField field(layout);
    rt::TextFormat f;
    f.size = 10;  // 6 units a character
    field.setDefaultTextFormat(f);
    field.setBoxSize(64, 20);  // 60 units of text area: ten characters
    field.setText("abcdefghijklmnopqrstuvwxyz");
    // The dots count toward the width: ten characters of 6 units fill the 60, three of them are
    // dots, so seven letters remain.
    Sutility::trimmingText(field, 10);
    // Wrapping has to be off while measuring, since a wrapped text breaks into lines that fit the
    // box and would never seem too wide.
    EXPECT_FALSE(field.wordWrap());
    EXPECT_EQ(field.text(), "abcdefg...");
    EXPECT_LE(field.textWidth(), 60);

    field.setText("short");
    Sutility::trimmingText(field, 10);
    // A text that already fits gets no dots.
    EXPECT_EQ(field.text(), "short");
}

TEST(Sorting, Comparisons) {
    EXPECT_LT(Sutility::VectorSortString("abc", "abd"), 0);
    EXPECT_GT(Sutility::VectorSortString("abc", "ab"), 0);
    EXPECT_EQ(Sutility::VectorSortString("きのこ", "きのこ"), 0);
    // The trailing numbers are compared as numbers: as texts "item10" would come before "item2",
    // because 1 is less than 2.
    EXPECT_LT(Sutility::VectorSortSerialNumberString("item2", "item10"), 0);
    EXPECT_GT(Sutility::VectorSortSerialNumberString("item10", "item9"), 0);
    EXPECT_LT(Sutility::VectorSortSerialNumberString("a10", "b2"), 0);  // other prefix: as texts
    // The result is the difference 3 - 5; callers should rely on its sign only.
    EXPECT_DOUBLE_EQ(Sutility::VectorSortNumber(3, 5), -2);
}

TEST(Lists, UniqueTextsInFirstOrder) {
    EXPECT_EQ(Sutility::getUniqueArray(std::vector<std::string>{"b", "a", "b", "c", "a"}),
              (std::vector<std::string>{"b", "a", "c"}));
    // Numbers come back as texts, written without a needless fraction.
    EXPECT_EQ(Sutility::getUniqueArray(std::vector<double>{1, 2.5, 1}),
              (std::vector<std::string>{"1", "2.5"}));
}

TEST(Lists, TurnsOfAGrid) {
    const std::vector<std::vector<int>> grid{{1, 2}, {3, 4}, {5, 6}};
    // A turn to the right: the first column, read from the bottom up, becomes the first row. The
    // reverse turn starts with the last column, read from the top down.
    EXPECT_EQ(Utility::around2dArray(grid), (std::vector<std::vector<int32_t>>{{5, 3, 1}, {6, 4, 2}}));
    EXPECT_EQ(Utility::around2dArrayReverse(grid), (std::vector<std::vector<int32_t>>{{2, 4, 6}, {1, 3, 5}}));
    const std::vector<std::vector<double>> reals{{1.9, -2.7}};
    // Cells become integers by cutting toward zero, so -2.7 gives -2 and not -3.
    EXPECT_EQ(Utility::around2dArray(reals), (std::vector<std::vector<int32_t>>{{1}, {-2}}));
    const std::vector<std::vector<int>> ragged{{1, 2}, {3}};
    // The short second row has no cell in column 1; its place is filled with 0, so the result
    // stays rectangular.
    EXPECT_EQ(Utility::around2dArray(ragged), (std::vector<std::vector<int32_t>>{{3, 1}, {0, 2}}));
    // An empty grid has no first row to take a width from, so it needs a case of its own.
    EXPECT_TRUE(Utility::around2dArray(std::vector<std::vector<int>>{}).empty());
}

TEST(Lists, CloneSharesNothing) {
    auto inner = std::make_shared<ValueArray>(ValueArray{Value(1), Value("x")});
    auto outer = std::make_shared<ValueArray>(ValueArray{Value(inner), Value(2.5)});
    // The inner array is changed after copying. A copy of the outer array alone would still share
    // it and show 99.
    const Value copy = Utility::clone(Value(outer));
    (*inner)[0] = Value(99);
    ASSERT_TRUE(copy.array());
    EXPECT_EQ((*copy.array())[0].array()->at(0).toInt32(), 1);
    EXPECT_EQ((*copy.array())[1].number(), 2.5);
}

TEST(Distances, AbsAndEuclid) {
    EXPECT_DOUBLE_EQ(Utility::_abs2pt(3, 7), 4);
    EXPECT_DOUBLE_EQ(Utility::_abs2pt(7, 3), 4);
    EXPECT_DOUBLE_EQ(Utility::_absXY({0, 0}, {3, 4}), 5);
}

TEST(DataText, TextFieldToArraySplitsTheTrimmedText) {
    // The text is trimmed before it is split, so "a" and "b" come out without spaces or line end,
    // while the empty cell between them counts as a cell.
    const TextCells all = MyUtil::textFieldToArray(" a,,b \r\n", ",", 0);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], "");
    // With 1 as the last argument the cells start at index 1, and index 0 holds no value, which
    // differs from an empty text. Reading stops at the first empty cell, so "c" is not taken.
    const TextCells upTo = MyUtil::textFieldToArray("a,b,,c", ",", 1);
    ASSERT_EQ(upTo.size(), 3u);
    EXPECT_FALSE(upTo[0].has_value());
    EXPECT_EQ(upTo[1], "a");
    EXPECT_EQ(upTo[2], "b");
}

TEST(DataText, TextFieldToArrayArrayReadsTheFieldsText) {
    rt::TextField field(std::make_shared<rt::FixedTextLayout>());
    field.setText("1\tきのこ\n2\tしいたけ\n");
    const TextRows rows = MyUtil::textFieldToArrayArray(field, "\t", 0, 0);
    // The line end after the second row is trimmed away first; otherwise it would open a third,
    // empty row.
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(rows[1].has_value());
    EXPECT_EQ((*rows[1])[1], "しいたけ");
}

}  // namespace
