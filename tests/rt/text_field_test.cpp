/*
 * Checks a text field: how it measures and wraps text, follows it with its box, and turns styled
 * runs into markup and back. Most tests use a layout with fixed character sizes, so that expected
 * sizes can be worked out by hand. Text and formats go in through the setters, the layout splits
 * the result into lines, and the tests read back sizes, lines, runs or markup. The last test swaps
 * in a layout that only records requests, to show that a field falls back on the runtime's layout
 * service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "rt/fixed_text_layout.h"
#include "rt/html_text.h"
#include "rt/runtime.h"
#include "rt/text_field.h"

namespace {

using rt::TextField;
using rt::TextFieldAutoSize;

// Size 10 in the fixed layout: every character 6 wide, every line 12 high.
std::shared_ptr<TextField> field(double boxWidth = 100, double boxHeight = 100) {
    // The layout is given to the constructor, so these fields can measure with no runtime present.
    auto f = std::make_shared<TextField>(std::make_shared<rt::FixedTextLayout>());
    rt::TextFormat format;
    format.size = 10;
    // Set before any text: a default format applies to text set afterwards and leaves existing
    // text alone.
    f->setDefaultTextFormat(format);
    f->setMultiline(true);
    f->setBoxSize(boxWidth, boxHeight);
    return f;
}

// One field set-up and the measures expected from it. The widths and heights are those of the text
// alone, without the gutters; the text width is that of the widest line.
struct MeasureCase {
    const char* name;
    std::string text;
    double boxWidth;
    bool wordWrap;
    bool multiline;
    int lines;
    double textWidth;
    double textHeight;
};

// Cases print by name (their padding bytes are not a value).
void PrintTo(const MeasureCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFieldMeasure : public ::testing::TestWithParam<MeasureCase> {};

// A box 34 wide has room for five characters, so "abc def" at 42 breaks at the space into two
// lines of 18. In "abcde fg" the space after the fifth character hangs over the edge and is not
// counted, so the width stays 30. Kana may break between any two characters: a box of 28 leaves
// 24, or four per line. With multiline off, breaks take no width and wrapping is ignored.
TEST_P(TextFieldMeasure, MeasuresThroughTheLayout) {
    const auto& c = GetParam();
    auto f = field(c.boxWidth);
    f->setWordWrap(c.wordWrap);
    f->setMultiline(c.multiline);
    f->setText(c.text);
    EXPECT_EQ(f->numLines(), c.lines);
    EXPECT_DOUBLE_EQ(f->textWidth(), c.textWidth);
    EXPECT_DOUBLE_EQ(f->textHeight(), c.textHeight);
}

// Box widths include the two 2-unit gutters: 34 leaves 30 for text, five characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldMeasure,
    ::testing::Values(MeasureCase{"oneLine", "abcde", 100, false, true, 1, 30, 12},
                      MeasureCase{"noWrapOverflows", "abcdefghij", 34, false, true, 1, 60, 12},
                      MeasureCase{"wrapsAtSpace", "abc def", 34, true, true, 2, 18, 24},
                      MeasureCase{"trailingSpaceHangs", "abcde fg", 34, true, true, 2, 30, 24},
                      MeasureCase{"longWordIsCut", "abcdefgh", 34, true, true, 2, 30, 24},
                      MeasureCase{"kanaWrapAnywhere", "あいうえおかきく", 28, true, true, 2, 24, 24},
                      MeasureCase{"breaks", "a\rb\nc\r\nd", 100, false, true, 4, 6, 48},
                      MeasureCase{"emptyLineBetween", "a\r\rb", 100, false, true, 3, 6, 36},
                      MeasureCase{"finalBreakOpensALine", "a\r", 100, false, true, 2, 6, 24},
                      MeasureCase{"emptyIsOneLine", "", 100, true, true, 1, 0, 12},
                      MeasureCase{"singleLineIgnoresBreaks", "ab\rcd", 100, false, false, 1, 24, 12},
                      MeasureCase{"singleLineDoesNotWrap", "abc def", 34, true, false, 1, 42, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextField, SingleLineKeepsTheBreaksInItsText) {
    auto f = field();
    f->setMultiline(false);
    f->setText("a\r\nb\nc");
    // Each kind of line break is stored as a single carriage return, so the length is 5. Multiline
    // changes only how the text is laid out, not what is stored.
    EXPECT_EQ(f->text(), "a\rb\rc");
    EXPECT_EQ(f->length(), 5u);
}

TEST(TextField, TallestRunSetsTheLineHeight) {
    auto f = field();
    f->setHtmlText("a<FONT SIZE=\"20\">b</FONT><BR>c");
    ASSERT_EQ(f->numLines(), 2);
    // Size 20 doubles the fixed measures: 12 wide and 24 high, with an ascent of 18. The second
    // line starts at 24, below the taller run, and adds its own 12 to reach 36.
    EXPECT_DOUBLE_EQ(f->lastLayout().lines[0].ascent, 18);
    EXPECT_DOUBLE_EQ(f->lastLayout().lines[1].y, 24);
    EXPECT_DOUBLE_EQ(f->textHeight(), 36);
    EXPECT_DOUBLE_EQ(f->textWidth(), 6 + 12);
}

TEST(TextField, LeadingGoesBetweenLines) {
    auto f = field();
    // Only the leading is set, so the size of 10 from the first default format stays in force.
    rt::TextFormat format;
    format.leading = 3;
    f->setDefaultTextFormat(format);
    f->setText("a\rb\rc");
    // Three lines have two gaps between them; nothing is added after the last line: 36 + 6 = 42.
    EXPECT_DOUBLE_EQ(f->textHeight(), 12 * 3 + 3 * 2);
}

struct AutoSizeCase {
    const char* name;
    TextFieldAutoSize mode;
    double x;  // where the box ends up when its text shrinks from 100 to 34 wide
};

// Cases print by name (their padding bytes are not a value).
void PrintTo(const AutoSizeCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFieldAutoSizeTest : public ::testing::TestWithParam<AutoSizeCase> {};

// The box shrinks to five characters plus the gutters, 30 + 4 = 34 wide, and to 12 + 4 = 16 high.
// That frees 66 units: left keeps x at 200, centre moves it by half, to 233, and right by all of
// it, to 266.
TEST_P(TextFieldAutoSizeTest, BoxFollowsTheText) {
    auto f = field(100, 50);
    f->setX(200);
    f->setText("abcde");
    f->setAutoSize(GetParam().mode);
    EXPECT_DOUBLE_EQ(f->boxWidth(), 34);
    EXPECT_DOUBLE_EQ(f->boxHeight(), 16);
    EXPECT_DOUBLE_EQ(f->x(), GetParam().x);
    EXPECT_DOUBLE_EQ(f->width(), 34);
    EXPECT_DOUBLE_EQ(f->height(), 16);
}

INSTANTIATE_TEST_SUITE_P(Modes, TextFieldAutoSizeTest,
                         ::testing::Values(AutoSizeCase{"left", TextFieldAutoSize::Left, 200},
                                           AutoSizeCase{"center", TextFieldAutoSize::Center, 233},
                                           AutoSizeCase{"right", TextFieldAutoSize::Right, 266}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextField, AutoSizeWithWrapKeepsWidthAndGrowsHeight) {
    auto f = field(34, 60);
    f->setY(100);
    f->setWordWrap(true);
    f->setAutoSize(TextFieldAutoSize::Left);
    EXPECT_DOUBLE_EQ(f->boxHeight(), 16);  // one empty line
    // The 30 units inside hold one word per line, which makes three lines and a height of 36 + 4 =
    // 40. With wrapping on, the width is the limit to wrap at, so only the height may follow the
    // text.
    f->setText("abcde fghij klmno");
    EXPECT_DOUBLE_EQ(f->boxWidth(), 34);
    EXPECT_DOUBLE_EQ(f->boxHeight(), 3 * 12 + 4);
    EXPECT_DOUBLE_EQ(f->y(), 100);
}

TEST(TextField, CentredAutoSizeStaysOnItsCentreAsTextChanges) {
    auto f = field(100, 50);
    f->setAutoSize(TextFieldAutoSize::Center);
    f->setX(0);
    f->setText("ab");
    // Taken after the first text, so only the change to the longer one is measured. The box grows
    // from 16 to 52, and x has to move left by 18 to keep the centre.
    double centre = f->x() + f->boxWidth() / 2;
    f->setText("abcdefgh");
    EXPECT_DOUBLE_EQ(f->x() + f->boxWidth() / 2, centre);
}

TEST(TextField, AlignsLinesInTheBox) {
    auto f = field(64);  // 60 for text
    rt::TextFormat format;
    format.align = rt::TextAlign::Center;
    f->setDefaultTextFormat(format);
    f->setText("ab\rabcd");
    ASSERT_EQ(f->numLines(), 2);
    EXPECT_DOUBLE_EQ(f->lastLayout().lines[0].x, (60 - 12) / 2.0);
    EXPECT_DOUBLE_EQ(f->lastLayout().lines[1].x, (60 - 24) / 2.0);
    // Applied to the text already there, the format realigns it at once; the default format would
    // wait for new text.
    format.align = rt::TextAlign::Right;
    f->setTextFormat(format);
    EXPECT_DOUBLE_EQ(f->lastLayout().lines[0].x, 60 - 12);
}

TEST(TextField, ReadsBackItsMarkupInTheDefaultFormat) {
    auto f = field();
    rt::TextFormat format;
    format.size = 24;
    f->setDefaultTextFormat(format);
    // The typewriter's probe: one character, and the mark-up around it.
    f->setHtmlText("あ");
    std::string html = f->htmlText();
    EXPECT_EQ(html, "<FONT SIZE=\"24\" COLOR=\"#000000\">あ</FONT>");
    auto at = html.find(f->text());
    ASSERT_NE(at, std::string::npos);
    // The offsets are in bytes: the one character takes three in UTF-8, and size() counts the same
    // way. What remains on either side is the opening and closing markup, ready to wrap other
    // text.
    std::string tagStart = html.substr(0, at), tagEnd = html.substr(at + f->text().size());
    f->setHtmlText(tagStart + "一行目<br>二行目" + tagEnd);
    EXPECT_EQ(f->numLines(), 2);
    EXPECT_EQ(f->text(), "一行目\r二行目");
    // The new text sits inside the same FONT tag, so both lines share one style and stay one run.
    ASSERT_EQ(f->runs().size(), 1u);
    EXPECT_EQ(f->runs()[0].style.size, 24);
}

TEST(TextField, MarkupRoundTripKeepsRuns) {
    auto f = field();
    // Written with lowercase tags, both kinds of quotes and nested tags. It comes back in one
    // fixed form: uppercase names, double quotes and an outer FONT with the default style, while
    // inner tags carry only what differs from it.
    f->setHtmlText(
        "<p align=\"center\">a<font color='#ff0000'>b<b>c</b></font><br><FONT SIZE=\"30\">d &amp; "
        "e</FONT></p>");
    auto runs = f->runs();
    auto html = f->htmlText();
    EXPECT_EQ(html,
              "<P ALIGN=\"CENTER\"><FONT SIZE=\"10\" COLOR=\"#000000\">a<FONT COLOR=\"#FF0000\">b</FONT>"
              "<FONT COLOR=\"#FF0000\"><B>c</B></FONT><BR><FONT SIZE=\"30\">d &amp; e</FONT></FONT></P>");
    EXPECT_EQ(f->align(), rt::TextAlign::Center);
    // Reading its own output must change nothing, neither the runs nor the markup written from
    // them.
    f->setHtmlText(html);
    EXPECT_EQ(f->runs(), runs);
    EXPECT_EQ(f->htmlText(), html);
    EXPECT_EQ(f->align(), rt::TextAlign::Center);
}

TEST(TextField, PlainTextTakesTheDefaultFormatAgain) {
    auto f = field();
    f->setHtmlText("<FONT COLOR=\"#FF0000\">red</FONT>");
    // Plain text does not inherit the red of the markup it replaces.
    f->setText("plain");
    ASSERT_EQ(f->runs().size(), 1u);
    EXPECT_EQ(f->runs()[0].style, f->defaultStyle());
    EXPECT_EQ(f->htmlText(), "<FONT SIZE=\"10\" COLOR=\"#000000\">plain</FONT>");
}

TEST(TextField, SetTextFormatRestylesARange) {
    auto f = field();
    f->setText("きのこ山");
    rt::TextFormat red;
    red.color = 0xFF0000;
    // Positions count characters, not bytes, and the end is not included: 1 to 3 covers the second
    // and third characters.
    f->setTextFormat(red, 1, 3);
    EXPECT_EQ(f->htmlText(),
              "<FONT SIZE=\"10\" COLOR=\"#000000\">き<FONT COLOR=\"#FF0000\">のこ</FONT>山</FONT>");
    EXPECT_EQ(f->getTextFormat(1, 3).color, 0xFF0000u);
    // The range mixes black and red, so no single colour can be reported, while the size is the
    // same throughout and is.
    EXPECT_FALSE(f->getTextFormat(0, 3).color.has_value());
    EXPECT_EQ(f->getTextFormat(0, 3).size, 10.0);
    rt::TextFormat bold;
    bold.bold = true;
    // Without an end the format reaches just the character at the given position.
    f->setTextFormat(bold, 3);  // one character
    EXPECT_EQ(f->htmlText(),
              "<FONT SIZE=\"10\" COLOR=\"#000000\">き<FONT COLOR=\"#FF0000\">のこ</FONT><B>山</B></FONT>");
    // The text has four characters, so 5 lies beyond it; the call is harmless and the three runs
    // stay.
    f->setTextFormat(red, 5, 9);  // past the end: nothing to restyle
    EXPECT_EQ(f->runs().size(), 3u);
}

TEST(TextField, DefaultFormatRestylesOnlyNewText) {
    auto f = field();
    f->setText("old");
    rt::TextFormat blue;
    blue.color = 0x0000FF;
    f->setDefaultTextFormat(blue);
    // The old text keeps the black it was set with, although the default is now blue.
    EXPECT_EQ(f->runs()[0].style.color, 0x000000u);
    f->appendText("new");
    ASSERT_EQ(f->runs().size(), 2u);
    EXPECT_EQ(f->runs()[1].style.color, 0x0000FFu);
    // Unlike the default format, the text colour recolours the text already there as well as the
    // default. The two runs then have equal styles and merge into one.
    f->setTextColor(0x00FF00);
    ASSERT_EQ(f->runs().size(), 1u);
    EXPECT_EQ(f->runs()[0].style.color, 0x00FF00u);
    EXPECT_EQ(f->defaultTextFormat().color, 0x00FF00u);
}

TEST(TextField, EveryDrawnChangeBumpsTheContentVersion) {
    auto f = field();
    // Run in order on one field, so each change starts from the state the ones before it left. The
    // version must grow with each, so a setter that forgot to raise it would be named by its
    // index.
    std::vector<std::function<void()>> changes = {
        [&] { f->setText("a"); },
        [&] { f->setHtmlText("<B>a</B>"); },
        [&] { f->setTextColor(0x123456); },
        [&] { f->setWordWrap(true); },
        [&] { f->setMultiline(false); },
        [&] { f->setAutoSize(TextFieldAutoSize::Left); },
        [&] { f->setWidth(80); },
        [&] { f->setBorder(true); },
        [&] { f->setBackgroundColor(0xFF0000); },
        [&] {
            rt::TextFormat format;
            format.size = 20;
            f->setTextFormat(format);
        },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        auto before = f->contentVersion();
        changes[i]();
        EXPECT_GT(f->contentVersion(), before) << "change " << i;
    }
}

TEST(TextField, BoxIsItsContentAndItTakesNoInputUnlessEnabled) {
    auto f = field(50, 20);
    EXPECT_FALSE(f->mouseEnabled());
    EXPECT_EQ(f->localContentBounds(), (rt::Rectangle{0, 0, 50, 20}));
    // The field has no text here, yet a point inside the box hits: the box counts, not the
    // letters.
    EXPECT_TRUE(f->hitTestLocalContent(49, 19, true));
    EXPECT_FALSE(f->hitTestLocalContent(51, 5, true));
    f->setScaleX(2);
    // Width is measured in the parent, so 60 at a scale of 2 makes a box of 30.
    f->setWidth(60);  // resizes the box, not the scale
    EXPECT_DOUBLE_EQ(f->boxWidth(), 30);
    EXPECT_DOUBLE_EQ(f->scaleX(), 2);
    EXPECT_DOUBLE_EQ(f->width(), 60);
}

// A layout that answers a fixed size, to see which service a field measures with.
class ConstantLayout : public rt::TextLayout {
public:
    // Keeps the request for inspection and answers 77 by 11 whatever the text is. The result has
    // one line, as even empty text does in the fixed layout.
    rt::TextLayoutResult layout(const rt::TextLayoutRequest& request) override {
        ++calls;
        last = request;
        rt::TextLayoutResult r;
        r.textWidth = 77;
        r.textHeight = 11;
        r.lines.resize(1);
        return r;
    }
    int calls = 0;
    // Holds a copy of the latest request only; earlier ones are overwritten.
    rt::TextLayoutRequest last;
};

TEST(TextField, MeasuresWithTheRuntimesLayoutService) {
    auto service = std::make_shared<ConstantLayout>();
    rt::Services services;
    // The test keeps its own pointer to the service so it can read the recorded request
    // afterwards.
    services.textLayout = service;
    rt::Runtime runtime(services);
    // No layout is given to this field, so a width of 77 can only come from the runtime's service.
    TextField f;
    f.setWordWrap(true);
    f.setBoxSize(54, 20);
    f.setText("x");
    EXPECT_DOUBLE_EQ(f.textWidth(), 77);
    EXPECT_GT(service->calls, 0);
    // The request carries the width left for text: 54 less the two gutters of 2.
    EXPECT_DOUBLE_EQ(service->last.width, 50);
    EXPECT_TRUE(service->last.wordWrap);
    ASSERT_EQ(service->last.runs.size(), 1u);
    EXPECT_EQ(service->last.runs[0].text, "x");
}

}  // namespace
