/*
 * Checks how a block of text is cut into rows and cells, and the two helpers that trim text and
 * unify its line ends. Parsed results hold optional rows of optional cells, so they are first
 * flattened into plain strings, and each expectation is then a short list. The tables of cases
 * start rows and cells at index 0; the separate tests cover other starting indexes and separators.
 */
#include "data/text_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A parse result written out for comparison: "-" for an unset row, each row its cells
// joined by "|", an unset cell as "~".
std::vector<std::string> shape(const TextRows& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        // An unset position prints as "-", which keeps it apart from a row that exists but has no
        // cells and prints as an empty string.
        if (!row) {
            out.push_back("-");
            continue;
        }
        std::string line;
        for (std::size_t i = 0; i < row->size(); ++i) {
            if (i) line += "|";
            line += (*row)[i] ? *(*row)[i] : "~";
        }
        out.push_back(line);
    }
    return out;
}

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<std::string> rows;
};

class ParseRows : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseRows, GivesTheRowsAndCellsOfTheText) {
    EXPECT_EQ(shape(textFieldToArrayArray(GetParam().text, "\t", 0, 0)), GetParam().rows);
}

// The first empty cell ends its line: "5", empty, "X" gives only "5". A wholly blank line between
// rows ends the data, while a line of spaces gives a row without cells and parsing goes on.
INSTANTIATE_TEST_SUITE_P(
    DataFileForm, ParseRows,
    ::testing::Values(
        ParseCase{"CrLf", "a\tb\r\nc\td\r\n", {"a|b", "c|d"}},
        ParseCase{"Lf", "a\tb\nc\td\n", {"a|b", "c|d"}}, ParseCase{"Cr", "a\tb\rc\td\r", {"a|b", "c|d"}},
        ParseCase{"MixedLineEnds", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        ParseCase{"BlankLinesAndSpacesAroundAreIgnored", "\r\n \n\r  a\tb\r\nc  \r\n\r\n  \n", {"a|b", "c"}},
        // Leading tabs are not trimmed: the first cell is then empty and ends the line.
        ParseCase{"LeadingTabGivesRowWithNoCells", "\ta\tb\r\nc", {"", "c"}},
        ParseCase{"TrailingTabsEndTheLine", "ランク1\t20\t\t\t\t\r\nXY0\tX1", {"ランク1|20", "XY0|X1"}},
        ParseCase{"EmptyCellHidesTheRest", "5\t\tX\r\n6", {"5", "6"}},
        ParseCase{"BlankLineEndsTheData", "a\r\nb\r\n\r\nc\r\nd", {"a", "b"}},
        ParseCase{"LineOfSpacesIsARowWithNoCells", "a\r\n    \r\nb", {"a", "", "b"}},
        ParseCase{"InnerSpacesStay", "  a b \t c  ", {"a b | c"}},
        ParseCase{"FullWidthSpaceStays", "\u3000a\u3000\tb", {"\u3000a\u3000|b"}},
        ParseCase{"EmptyText", "", {}}, ParseCase{"OnlyLineEnds", "\r\n\r\n\n\r", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Left out, both first indexes are 1: position 0 of the result is unset, and so is cell 0 of each
// row. With 2 and 0, two unset rows come before "a|b".
TEST(ParseRows, FirstIndexesLeaveEarlierPositionsUnset) {
    EXPECT_EQ(shape(textFieldToArrayArray("a,b\nc", ",")), (std::vector<std::string>{"-", "~|a|b", "~|c"}));
    EXPECT_EQ(shape(textFieldToArrayArray("a,b", ",", 2, 0)), (std::vector<std::string>{"-", "-", "a|b"}));
}

// An empty separator splits nothing, so the whole line becomes one cell, tab included.
TEST(ParseRows, SeparatorMayBeLongerThanOneCharacter) {
    EXPECT_EQ(shape(textFieldToArrayArray("a::b::c", "::", 0, 0)), (std::vector<std::string>{"a|b|c"}));
    EXPECT_EQ(shape(textFieldToArrayArray("a\tb", "", 0, 0)), (std::vector<std::string>{"a\tb"}));
}

// Tabs and full-width spaces survive even at the ends; trimming stops at the first character that
// is not a space, CR or LF.
TEST(TrimSpacesAndLineEnds, TakesOnlySpacesCrAndLf) {
    EXPECT_EQ(trimSpacesAndLineEnds(" \r\n a \t b\t \n\r "), "a \t b\t");
    EXPECT_EQ(trimSpacesAndLineEnds("\u3000x\u3000"), "\u3000x\u3000");
    EXPECT_EQ(trimSpacesAndLineEnds(" \r\n "), "");
}

// LF followed by CR is two line ends, unlike CR LF, so "d\n\re" gives two CRs.
TEST(UnifyLineEnds, EveryLineEndBecomesOneCr) {
    EXPECT_EQ(unifyLineEnds("a\r\nb\nc\rd\n\re"), "a\rb\rc\rd\r\re");
    // A lone CR before a CR LF stays a line of its own.
    EXPECT_EQ(unifyLineEnds("a\r\r\nb"), "a\r\rb");
}

}  // namespace
