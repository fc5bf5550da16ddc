/*
 * Checks reading and writing of a small HTML dialect as runs, which are stretches of text with one
 * style. Reading starts from a base style that tags then change; writing takes the same base, and
 * the tests tie the two together by requiring that written mark-up reads back to the same runs.
 * Tables of cases drive both directions, and a loop of pseudo-random fragments covers damaged
 * input. The last tests take the helpers for plain text, colours and UTF-8 on their own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "rt/html_text.h"

namespace {

using rt::TextRun;
using rt::TextStyle;

TextStyle base() {
    TextStyle s;
    s.size = 12;
    s.color = 0x000000;
    return s;
}

// styled(12, 0) equals base(), so an expected run spells out just what the mark-up changes:
// styled(12, 0, true) differs from the base in bold alone.
TextStyle styled(double size, uint32_t color, bool bold = false, std::string font = "") {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.bold = bold;
    s.font = std::move(font);
    return s;
}

TextRun run(std::string text, TextStyle style = base()) {
    return TextRun{std::move(text), std::move(style)};
}

// The name becomes part of the test's name, so it has to be unique within the table and made of
// letters, digits or underscores.
struct ParseCase {
    const char* name;
    std::string markup;
    std::vector<TextRun> runs;
};

// Cases print by name (their padding bytes are not a value).
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(HtmlParse, GivesRunsAndReadsBackToTheSameRuns) {
    const auto& c = GetParam();
    auto parsed = rt::parseHtmlText(c.markup, base());
    EXPECT_EQ(parsed.runs, c.runs);
    // The normal form is stable: writing and reading again gives the same runs.
    auto written = rt::writeHtmlText(parsed.runs, base());
    // The runs are compared, not the mark-up, because writing does not keep the original spelling,
    // such as lower-case tags or single quotes.
    EXPECT_EQ(rt::parseHtmlText(written, base()).runs, parsed.runs) << written;
}

// Sizes with a sign add to the enclosing size: 12 + 4 = 16, then 16 - 6 = 10. Neighbouring text of
// equal style ends up in one run, so tags without effect leave no trace. In crossedTagsCloseInner
// the closing B also ends the FONT opened inside it, so y is plain, the later closing FONT has
// nothing to close, and y joins z. Paragraphs are parted by one line break, with none before the
// first or after the last. Unterminated FONT tags and unknown entities stay as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlParse,
    ::testing::Values(
        ParseCase{"plain", "abc", {run("abc")}}, ParseCase{"empty", "", {}},
        ParseCase{
            "upperFont", "<FONT COLOR=\"#FF0000\">red</FONT>x", {run("red", styled(12, 0xFF0000)), run("x")}},
        ParseCase{"lowerSingleQuotes",
                  "<font color='#00ff00' size='20'>g</font>",
                  {run("g", styled(20, 0x00FF00))}},
        ParseCase{
            "mixedCaseUnquoted", "<Font Color=#0000fF SiZe=18>b</fOnT>", {run("b", styled(18, 0x0000FF))}},
        ParseCase{"nested",
                  "<FONT SIZE=\"20\">a<FONT COLOR=\"#FF0000\">b</FONT>c</FONT>",
                  {run("a", styled(20, 0)), run("b", styled(20, 0xFF0000)), run("c", styled(20, 0))}},
        ParseCase{"relativeSize",
                  "<FONT SIZE=\"+4\">a<FONT SIZE=\"-6\">b</FONT></FONT>",
                  {run("a", styled(16, 0)), run("b", styled(10, 0))}},
        ParseCase{"breaks", "a<br>b<BR/>c<br />d", {run("a\nb\nc\nd")}},
        ParseCase{"lineEndsInMarkup", "a\r\nb\rc\nd", {run("a\nb\nc\nd")}},
        ParseCase{"bold", "<b>x</b>y", {run("x", styled(12, 0, true)), run("y")}},
        ParseCase{"boldInsideFont",
                  "<FONT COLOR=\"#123456\"><B>x</B></FONT>",
                  {run("x", styled(12, 0x123456, true))}},
        ParseCase{"entities", "&amp;&lt;&gt;&quot;&apos;&AMP;", {run("&<>\"'&")}},
        ParseCase{"numericEntities", "&#12354;&#x3044;", {run("あい")}},
        ParseCase{
            "entityInAttribute", "<FONT FACE=\"A&amp;B\">x</FONT>", {run("x", styled(12, 0, false, "A&B"))}},
        ParseCase{"unknownEntityIsText", "&foo; & &#0; &#xZZ;", {run("&foo; & &#0; &#xZZ;")}},
        ParseCase{"loneLessThan", "a < b <3 <", {run("a < b <3 <")}},
        ParseCase{"unterminatedTagIsText", "<FONT COLOR=\"#FF0000\" x", {run("<FONT COLOR=\"#FF0000\" x")}},
        ParseCase{"unclosedQuoteIsText", "<FONT COLOR=\"#FF0000>x", {run("<FONT COLOR=\"#FF0000>x")}},
        ParseCase{"unclosedTagLasts", "<FONT COLOR=\"#FF0000\">x", {run("x", styled(12, 0xFF0000))}},
        ParseCase{"strayCloseDropped", "</FONT></B>x", {run("x")}},
        ParseCase{"crossedTagsCloseInner",
                  "<B><FONT COLOR=\"#FF0000\">x</B>y</FONT>z",
                  {run("x", styled(12, 0xFF0000, true)), run("yz")}},
        ParseCase{"unknownTagsKeepContent",
                  "<I>x</I><U>y</U><TEXTFORMAT LEADING=\"2\">z</TEXTFORMAT>",
                  {run("xyz")}},
        ParseCase{"badAttributesIgnored",
                  "<FONT COLOR=\"red\" SIZE=\"0\">a</FONT><FONT SIZE=\"big\">b</FONT>",
                  {run("ab")}},
        ParseCase{"shortColour", "<FONT COLOR=\"#F00\">a</FONT>", {run("a", styled(12, 0xFF0000))}},
        ParseCase{"paragraphs", "<P ALIGN=\"CENTER\">a</P><P>b</P>", {run("a\nb")}},
        ParseCase{"paragraphAfterText", "a<p>b</p>", {run("a\nb")}},
        ParseCase{"comment", "<!-- <B>not</B> -->y<!-- open", {run("y")}},
        ParseCase{"stylesOfBreaks", "<FONT SIZE=\"30\">a<BR></FONT>b", {run("a\n", styled(30, 0)), run("b")}},
        ParseCase{"multibyteText",
                  "<FONT COLOR=\"#FF0000\">きのこ</FONT>Θ",
                  {run("きのこ", styled(12, 0xFF0000)), run("Θ")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlParse, ReportsTheFirstParagraphAlignment) {
    // The first paragraph wins, so right is reported and the later centre is not. An unknown value
    // counts as no alignment.
    EXPECT_EQ(rt::parseHtmlText("<p align='right'>a</p><P ALIGN=\"CENTER\">b</P>", base()).align,
              rt::TextAlign::Right);
    EXPECT_FALSE(rt::parseHtmlText("<P ALIGN=\"SIDEWAYS\">a</P>", base()).align.has_value());
    EXPECT_FALSE(rt::parseHtmlText("a", base()).align.has_value());
}

TEST(HtmlParse, UnmarkedTextTakesTheBase) {
    auto parsed =
        rt::parseHtmlText("a<FONT COLOR=\"#FF0000\">b</FONT>", styled(24, 0x336699, true, "Gothic"));
    ASSERT_EQ(parsed.runs.size(), 2u);
    EXPECT_EQ(parsed.runs[0].style, styled(24, 0x336699, true, "Gothic"));
    EXPECT_EQ(parsed.runs[1].style, styled(24, 0xFF0000, true, "Gothic"));
}

// Whatever the bytes, reading never fails, and what it reads writes out to mark-up that
// reads back the same.
TEST(HtmlParse, GarbledMarkupNeverBreaksTheRoundTrip) {
    // The pieces are whole tags, halves of tags and attributes, entities, line ends and two bytes
    // that are not valid UTF-8 on their own, so joining them gives both good and broken mark-up.
    const std::vector<std::string> pieces = {
        "<",    ">",   "/",    "FONT",  " COLOR=", "\"#FF0000\"", "'",  "SIZE=\"+", "30",   "<B>",
        "</B>", "<br", "&",    "&amp;", ";",       "#x41",        "\r", "\n",       "<P ",  "ALIGN=right",
        "</P>", "あ",  "\xE3", "\xFF",  "<!--",    "-->",         "=",  "x",        "&#13;"};
    // A fixed seed gives the same 2000 strings in each run, so a failure can be repeated.
    uint32_t state = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::string markup;
        int count = 1 + round % 24;
        for (int i = 0; i < count; ++i) {
            // The generator relies on unsigned arithmetic wrapping at 32 bits. The high bits pick
            // the piece because the low bits of such a generator repeat after few steps.
            state = state * 1103515245u + 12345u;
            markup += pieces[(state >> 16) % pieces.size()];
        }
        auto parsed = rt::parseHtmlText(markup, base());
        for (const auto& r : parsed.runs) EXPECT_FALSE(r.text.empty()) << markup;
        // The alignment is passed along because the runs do not carry it; left out, the reading
        // below would not find it again.
        auto written = rt::writeHtmlText(parsed.runs, base(), parsed.align);
        auto again = rt::parseHtmlText(written, base());
        ASSERT_EQ(again.runs, parsed.runs) << "markup: " << markup << "\nwritten: " << written;
        ASSERT_EQ(again.align, parsed.align) << markup;
    }
}

struct WriteCase {
    const char* name;
    std::vector<TextRun> runs;
    TextStyle base;
    std::optional<rt::TextAlign> align;
    std::string expected;
};

// Cases print by name (their padding bytes are not a value).
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(HtmlWrite, WritesTheNormalForm) {
    const auto& c = GetParam();
    EXPECT_EQ(rt::writeHtmlText(c.runs, c.base, c.align), c.expected);
    EXPECT_EQ(rt::parseHtmlText(c.expected, c.base).runs, c.runs);
}

// The outer FONT states the base, and a run inside names only what differs from it: b needs COLOR,
// c needs SIZE and COLOR. The base is written even around no text at all. Double quotes are
// escaped inside an attribute and left alone in text. A line break takes the style of its run, so
// the BR after c stands inside the B. Alignment wraps the whole in a P.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlWrite,
    ::testing::Values(
        WriteCase{"empty", {}, base(), std::nullopt, "<FONT SIZE=\"12\" COLOR=\"#000000\"></FONT>"},
        WriteCase{"oneCharacter",
                  {run("あ", styled(24, 0))},
                  styled(24, 0),
                  std::nullopt,
                  "<FONT SIZE=\"24\" COLOR=\"#000000\">あ</FONT>"},
        WriteCase{"differentColourAndSize",
                  {run("a"), run("b", styled(12, 0xFF0000)), run("c", styled(30, 0xFF0000))},
                  base(),
                  std::nullopt,
                  "<FONT SIZE=\"12\" COLOR=\"#000000\">a<FONT COLOR=\"#FF0000\">b</FONT>"
                  "<FONT SIZE=\"30\" COLOR=\"#FF0000\">c</FONT></FONT>"},
        WriteCase{"boldAndBreaks",
                  {run("a\nb"), run("c\n", styled(12, 0, true))},
                  base(),
                  std::nullopt,
                  "<FONT SIZE=\"12\" COLOR=\"#000000\">a<BR>b<B>c<BR></B></FONT>"},
        WriteCase{"escapes",
                  {run("1<2 & 3>\"")},
                  base(),
                  std::nullopt,
                  "<FONT SIZE=\"12\" COLOR=\"#000000\">1&lt;2 &amp; 3&gt;\"</FONT>"},
        WriteCase{"faceAndFractionalSize",
                  {run("x", styled(10.5, 0xABCDEF, false, "Mono\"1"))},
                  styled(10.5, 0xABCDEF, false, "Mono\"1"),
                  std::nullopt,
                  "<FONT FACE=\"Mono&quot;1\" SIZE=\"10.5\" COLOR=\"#ABCDEF\">x</FONT>"},
        WriteCase{"faceOfOneRun",
                  {run("x", styled(12, 0, false, "Serif"))},
                  base(),
                  std::nullopt,
                  "<FONT SIZE=\"12\" COLOR=\"#000000\"><FONT FACE=\"Serif\">x</FONT></FONT>"},
        WriteCase{"aligned",
                  {run("x")},
                  base(),
                  rt::TextAlign::Center,
                  "<P ALIGN=\"CENTER\"><FONT SIZE=\"12\" COLOR=\"#000000\">x</FONT></P>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlText, PlainTextBreaksAndReadBack) {
    auto runs = rt::plainTextRuns("a\r\nb\rc\nd", base());
    // All three kinds of line end become a line feed in the runs, with CR LF counted as one, and
    // runsPlainText gives them back as carriage returns. Empty text gives no run instead of an
    // empty one.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "a\nb\nc\nd");
    EXPECT_EQ(rt::runsPlainText(runs), "a\rb\rc\rd");
    EXPECT_TRUE(rt::plainTextRuns("", base()).empty());
}

TEST(HtmlText, ColourTexts) {
    EXPECT_EQ(rt::parseTextColor("#ff8000"), 0xFF8000u);
    EXPECT_EQ(rt::parseTextColor(" 0x00FF00 "), 0x00FF00u);
    EXPECT_EQ(rt::parseTextColor("123456"), 0x123456u);
    // Three digits are short for six, each doubled; five digits fit neither form and give no
    // value.
    EXPECT_EQ(rt::parseTextColor("#abc"), 0xAABBCCu);
    EXPECT_FALSE(rt::parseTextColor("#12345").has_value());
    EXPECT_FALSE(rt::parseTextColor("#GG0000").has_value());
    EXPECT_FALSE(rt::parseTextColor("").has_value());
    EXPECT_EQ(rt::formatTextColor(0x0a0b0c), "#0A0B0C");
}

TEST(HtmlText, Utf8CountsCodePointsAndSurvivesBadBytes) {
    auto chars = rt::decodeUtf8("aあ\xF0\x9F\x8D\x84\xFFz\xE3");
    // Six characters: a, a three-byte one starting at byte 1, a four-byte one, the stray FF, z,
    // and the cut-off E3. Each bad byte here gives one U+FFFD, and reading resumes right after it.
    ASSERT_EQ(chars.size(), 6u);
    EXPECT_EQ(chars[1].code, U'あ');
    EXPECT_EQ(chars[1].byte, 1u);
    EXPECT_EQ(chars[2].code, U'\U0001F344');
    EXPECT_EQ(chars[3].code, U'\uFFFD');
    EXPECT_EQ(chars[4].code, U'z');
    EXPECT_EQ(chars[5].code, U'\uFFFD');
    std::string s;
    rt::appendUtf8(s, U'\U0001F344');
    rt::appendUtf8(s, U'Θ');
    EXPECT_EQ(s, "\xF0\x9F\x8D\x84Θ");
    EXPECT_EQ(rt::decodeUtf8("\xC0\x80").size(), 2u);  // an over-long encoding is two bad bytes
}

TEST(HtmlText, OnlyWellFormedUtf8PassesTheCheck) {
    // The text with a NUL is given its length, 3 + 1 + 4 = 8, because a string built from the
    // literal alone would stop after nul. U+FFFD counts as valid, so looking for it in decoded
    // text would not do as a check.
    struct Case {
        std::string text;
        bool utf8;
    } cases[] = {
        {"", true},
        {"a.example/ad\r\n", true},
        {"きのこ\xF0\x9F\x8D\x84", true},
        {std::string("nul\0byte", 8), true},
        {"\xEF\xBF\xBD", true},                  // U+FFFD itself
        {"\x91\xfc\x8d\xa1", false},              // Shift_JIS
        {"\xE3\x81", false},                      // cut short
        {"\xC0\xAF", false},                      // over-long
        {"\xED\xA0\x80", false},                  // a surrogate
        {"\xF4\x90\x80\x80", false},              // past U+10FFFF
        {"\xFF", false},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::isUtf8(c.text), c.utf8) << c.text;
}

}  // namespace
