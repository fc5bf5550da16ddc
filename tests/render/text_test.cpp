/*
 * Checks text from both ends: first the numbers a layout reports, then the pixels the renderer
 * paints from them. The PangoText tests build a request with the small helpers below, or take one
 * from a TextField, and compare the resulting line starts, widths and heights with arithmetic on
 * the font size, with the font-less layout or with a newly built one. The RenderTest tests put
 * fields on the stage, render a frame and reduce a rectangle of it to an Ink tally. There the
 * layout supplies the expected positions, so a drawing that strays from its measurement fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "rt/fixed_text_layout.h"
#include "rt/html_text.h"
#include "rt/text_field.h"

namespace {

using namespace render_test;

rt::TextStyle style(double size, uint32_t color = 0, bool bold = false) {
    rt::TextStyle s;
    s.size = size;
    s.color = color;
    s.bold = bold;
    return s;
}

rt::TextFormat format(double size, bool bold = false, rt::TextAlign align = rt::TextAlign::Left) {
    rt::TextFormat f;
    f.size = size;
    f.bold = bold;
    f.align = align;
    return f;
}

// A width of 0 asks for no width at all. The multiline flag keeps its default, under which a
// newline in the text breaks the line; a test that needs one line turns it off on the returned
// request.
rt::TextLayoutRequest request(std::vector<rt::TextRun> runs, double width = 0, bool wrap = false) {
    rt::TextLayoutRequest r;
    r.runs = std::move(runs);
    r.width = width;
    r.wordWrap = wrap;
    return r;
}

rt::TextLayoutRequest plain(const std::string& text, double size = 24, double width = 0, bool wrap = false) {
    return request({{text, style(size)}}, width, wrap);
}

// Tests that need a layout with no earlier requests behind it construct their own from
// render::fontFile() instead of using this one.
class PangoText : public ::testing::Test {
protected:
    std::shared_ptr<render::PangoTextLayout> text = render::sharedTextLayout();
};

// Mixes kana, kanji, symbols, full-width and half-width forms, so that a gap in the font's
// coverage shows. The order matters: SameRequestSameLayout picks the entry at index 4 because it
// is long enough to wrap.
const char* const kGameTexts[] = {
    "きのこを見つけたよ！",
    "アプリ→",
    "★ERROR:addSceneは二回まで！！！",
    "AD ERROR:リロード秒数は30秒以上にしてください",
    "君が仲間になったよ！「ありがとう」、また来てね。～♪",
    "Lv.99 もふりんタケ 9.99999e+80 ＡＢＣ１２３ｱｲｳ",
};

TEST_F(PangoText, EveryGlyphComesFromTheShippedFont) {
    EXPECT_EQ(text->family(), "IPAexGothic");
    for (const char* t : kGameTexts) {
        EXPECT_EQ(text->unknownGlyphs(plain(t)), 0) << t;
        // Comparing the whole list also catches a fallback: a second family that supplied a glyph
        // would add an entry here even though no glyph was unknown.
        EXPECT_EQ(text->fontFamilies(plain(t)), std::vector<std::string>{"IPAexGothic"}) << t;
    }
    // The count does notice a character the font lacks (a mushroom emoji).
    EXPECT_GT(text->unknownGlyphs(plain("きのこ\xF0\x9F\x8D\x84")), 0);
}

TEST_F(PangoText, MarkupInTwoSizesAndColours) {
    rt::TextField field(text);
    field.setMultiline(true);
    field.setHtmlText(
        "<FONT COLOR=\"#FF0000\" SIZE=\"20\">しめじ</FONT><BR><FONT COLOR=\"#0000FF\" "
        "SIZE=\"40\">まいたけ</FONT>");
    // The request comes from the field itself, so the glyph check covers the runs as parsed from
    // the markup, not the raw string.
    rt::TextLayoutRequest req = field.layoutRequest();
    EXPECT_EQ(text->unknownGlyphs(req), 0);
    ASSERT_EQ(field.numLines(), 2);
    const auto& lines = field.lastLayout().lines;
    const double small = lines[0].ascent + lines[0].descent, big = lines[1].ascent + lines[1].descent;
    EXPECT_NEAR(big / small, 2.0, 0.1) << "the bigger size makes the taller line";
    // Three characters at 20 make about 60 units and four at 40 about 160, which is well over
    // twice 60.
    EXPECT_GT(lines[1].width, 2 * lines[0].width) << "four characters at twice the size";
    EXPECT_DOUBLE_EQ(field.textHeight(), small + big);
    // The break counts as a character: the first line holds 0 to 2, the break is 3, and the second
    // line starts at 4.
    EXPECT_EQ(lines[1].firstChar, 4u) << "after three characters and the break";
}

TEST_F(PangoText, SizeIsInStageUnits) {
    // 72 dpi: a 24-point character of the gothic is 24 units wide and about that high.
    rt::TextLayoutResult r24 = text->layout(plain("あいうえお", 24));
    EXPECT_NEAR(r24.textWidth, 5 * 24, 0.5);
    EXPECT_NEAR(r24.textHeight, 24, 4);
    for (double size : {10.0, 36.0, 72.0}) {
        rt::TextLayoutResult r = text->layout(plain("あいうえお", size));
        // Ratios to the 24-point result keep the check independent of the font's own metrics: size
        // 36 must come out 1.5 times as wide, about 180 units against 120.
        EXPECT_NEAR(r.textWidth / r24.textWidth, size / 24, 0.01) << size;
        EXPECT_NEAR(r.textHeight / r24.textHeight, size / 24, 0.03) << size;
    }
}

TEST_F(PangoText, WrapsAtTheWidth) {
    const std::string story =
        "むかしむかし、森の奥に小さなきのこの村がありました。村のきのこたちは毎日楽しく暮らしていました。";
    rt::TextLayoutResult one = text->layout(plain(story, 24));
    ASSERT_EQ(one.lines.size(), 1u) << "no wrap: one long line";
    rt::TextLayoutResult wide = text->layout(plain(story, 24, 400, true));
    rt::TextLayoutResult narrow = text->layout(plain(story, 24, 200, true));
    EXPECT_GT(wide.lines.size(), 1u);
    EXPECT_GT(narrow.lines.size(), wide.lines.size());
    for (const auto& r : {wide, narrow}) {
        double total = 0;
        for (const auto& line : r.lines) total += line.ascent + line.descent;
        EXPECT_DOUBLE_EQ(r.textHeight, total);
    }
    // At 24 units a character, eight take 192 and a ninth would reach 216. The extra 0.01 allows
    // for rounding in the measurement.
    for (const auto& line : narrow.lines) EXPECT_LE(line.width, 200.01);
    // Punctuation does not start a line.
    const auto chars = rt::decodeUtf8(story);
    // firstChar counts characters, not bytes, so the UTF-8 text is decoded before it is indexed.
    // The line at character 0 is skipped, since no wrap put it there.
    for (const auto& line : narrow.lines) {
        if (line.firstChar == 0) continue;
        char32_t c = chars[line.firstChar].code;
        EXPECT_TRUE(c != U'、' && c != U'。') << "line starting at " << line.firstChar;
    }

    // English wraps between words.
    const std::string words = "tap the mushrooms to merge them into bigger ones";
    rt::TextLayoutResult english = text->layout(plain(words, 24, 150, true));
    ASSERT_GT(english.lines.size(), 2u);
    for (const auto& line : english.lines) {
        if (line.firstChar > 0) {
            // This text is plain ASCII, so a character index is also a byte index and can be used
            // on the string directly. The space stays at the end of the line before, which is why
            // it sits just ahead of the new line's first character.
            EXPECT_EQ(words[line.firstChar - 1], ' ');
        }
    }
}

// A wrapped paragraph never ends in a line of one or two characters: the text is wrapped a
// little narrower, in as many lines, so that more of it comes down. A short line that the
// text itself breaks to, or a text that fits one line, stays as written.
TEST_F(PangoText, AWrappedParagraphEndsInNoStrayLine) {
    struct Case {
        const char* text;
        double width;
        std::size_t lines;
    };
    // 24-point characters: 14 fit in 340 units, so 16 characters would leave 2.
    const Case cases[] = {
        {"あいうえおかきくけこさしすせそた", 340, 2},
        {"あいうえおかきくけこさしすせそたち", 340, 2},
        {"あいうえおかきくけこさしす。\nね。", 340, 2},
        {"あいうえお", 340, 1},
        {"あいうえおかきくけこさしすせ\nあいうえおかきくけこさしすせそた", 340, 3},
    };
    // A line's range runs up to the next line's start and so includes the newline that ended it.
    // That newline is left out of the count, or a stray line of two characters could pass as
    // three.
    const auto shown = [](const std::u32string& chars, std::size_t begin, std::size_t end) {
        std::size_t n = 0;
        for (std::size_t k = begin; k < end; ++k) n += chars[k] != U'\n';
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const rt::TextLayoutResult r = text->layout(plain(c.text, 24, c.width, true));
        ASSERT_EQ(r.lines.size(), c.lines);
        std::u32string chars;
        for (const auto& u : rt::decodeUtf8(c.text)) chars.push_back(u.code);
        for (std::size_t i = 0; i < r.lines.size(); ++i) {
            const std::size_t begin = r.lines[i].firstChar;
            const std::size_t end = i + 1 < r.lines.size() ? r.lines[i + 1].firstChar : chars.size();
            // A line counts as wrapped when the character before it is not a newline. Testing
            // begin first keeps the index from going below zero on the opening line.
            const bool wrapped = begin > 0 && chars[begin - 1] != U'\n';
            // The last line of a paragraph, not just of the text: it ends where the text ends or
            // right after a written break.
            const bool last = end == chars.size() || chars[end - 1] == U'\n';
            if (wrapped && last) {
                EXPECT_GE(shown(chars, begin, end), 3u) << "line " << i + 1;
            }
            EXPECT_LE(r.lines[i].width, c.width + 0.01);
            EXPECT_DOUBLE_EQ(r.lines[i].x, 0) << "left-aligned in the asked width";
        }
    }
    // Centred text is centred in the width the field asked for, not the narrower one.
    rt::TextLayoutRequest centred = plain(cases[0].text, 24, 340, true);
    centred.align = rt::TextAlign::Center;
    const rt::TextLayoutResult r = text->layout(centred);
    ASSERT_EQ(r.lines.size(), 2u);
    // With 13 characters the first line is 312 units wide and must start at 14. Centred in a
    // narrowed width of 312 it would start at 0.
    EXPECT_NEAR(r.lines[0].x, (340 - r.lines[0].width) / 2, 0.01);
}

TEST_F(PangoText, LeadingGoesBetweenLines) {
    rt::TextLayoutRequest r = plain("一\n二\n三", 20);
    rt::TextLayoutResult tight = text->layout(r);
    r.leading = 5;
    rt::TextLayoutResult loose = text->layout(r);
    ASSERT_EQ(loose.lines.size(), 3u);
    // Three lines have two gaps, so a leading of 5 adds 10. None is added after the last line, and
    // the third line moves down by both gaps.
    EXPECT_DOUBLE_EQ(loose.textHeight, tight.textHeight + 10);
    EXPECT_DOUBLE_EQ(loose.lines[2].y, tight.lines[2].y + 10);
}

TEST_F(PangoText, AlignmentPlacesLinesInTheWidth) {
    struct Case {
        rt::TextAlign align;
        double width;
        // For example, two characters at size 20 take 40 of 300 units and leave 260 free, so the
        // line starts at 0, 130 or 260 for the three alignments.
        double expectedX;  // as a fraction of the free space
    };
    for (Case c : {Case{rt::TextAlign::Left, 300, 0}, Case{rt::TextAlign::Center, 300, 0.5},
                   Case{rt::TextAlign::Right, 300, 1}}) {
        rt::TextLayoutRequest r = plain("こけ\nきのこの森", 20, c.width);
        r.align = c.align;
        rt::TextLayoutResult res = text->layout(r);
        ASSERT_EQ(res.lines.size(), 2u);
        for (const auto& line : res.lines) EXPECT_NEAR(line.x, (c.width - line.width) * c.expectedX, 1e-9);
    }
    // With no width (a box that follows its text), lines align within the widest.
    rt::TextLayoutRequest r = plain("こけ\nきのこの森", 20);
    r.align = rt::TextAlign::Right;
    rt::TextLayoutResult res = text->layout(r);
    // The longer line is about 100 units wide and the shorter about 40, so the shorter one starts
    // near 60 and both end at the text width.
    EXPECT_NEAR(res.lines[0].x + res.lines[0].width, res.textWidth, 1e-9);
}

// The ideographic space U+3000 is treated like an ASCII one at the end of a line, and a line of
// nothing but spaces measures zero.
TEST_F(PangoText, TrailingSpacesDoNotCount) {
    const double w = text->layout(plain("abc")).textWidth;
    EXPECT_GT(w, 0);
    EXPECT_DOUBLE_EQ(text->layout(plain("abc   ")).textWidth, w);
    EXPECT_DOUBLE_EQ(text->layout(plain("abc\u3000")).textWidth, w);
    EXPECT_GT(text->layout(plain("  abc")).textWidth, w) << "leading spaces do";
    EXPECT_DOUBLE_EQ(text->layout(plain("   ")).textWidth, 0);
}

// Where lines start is a matter of the breaks alone, so it must agree with the font-less
// layout that the other tests use.
TEST_F(PangoText, LineStartsAgreeWithTheFixedLayout) {
    struct Case {
        const char* name;
        std::vector<rt::TextRun> runs;
        bool multiline;
    };
    const Case cases[] = {
        {"empty", {}, true},
        {"one", {{"きのこ", style(20)}}, true},
        {"break", {{"きの\nこ", style(20)}}, true},
        {"final break", {{"きのこ\n", style(20)}}, true},
        {"blank lines", {{"\n\n", style(20)}}, true},
        {"runs", {{"あか", style(20, 0xFF0000)}, {"\nあお\n", style(30, 0xFF)}, {"くろ", style(12)}}, true},
        {"break between runs", {{"あ\n", style(20)}, {"い", style(40)}}, true},
        {"single line", {{"一\n二", style(20)}, {"\n三", style(30)}}, false},
        {"control characters",
         {{"a\tb\x01"
           "c\nd",
           style(20)}},
         true},
    };
    rt::FixedTextLayout fixed;
    for (const Case& c : cases) {
        rt::TextLayoutRequest r = request(c.runs);
        r.multiline = c.multiline;
        rt::TextLayoutResult ours = text->layout(r), theirs = fixed.layout(r);
        ASSERT_EQ(ours.lines.size(), theirs.lines.size()) << c.name;
        for (std::size_t i = 0; i < ours.lines.size(); ++i) {
            EXPECT_EQ(ours.lines[i].firstRun, theirs.lines[i].firstRun) << c.name << " line " << i;
            EXPECT_EQ(ours.lines[i].firstByte, theirs.lines[i].firstByte) << c.name << " line " << i;
            EXPECT_EQ(ours.lines[i].firstChar, theirs.lines[i].firstChar) << c.name << " line " << i;
            // Blank lines are included: a line with no glyphs still needs a height.
            EXPECT_GT(ours.lines[i].ascent + ours.lines[i].descent, 0) << c.name << " line " << i;
        }
    }
}

TEST_F(PangoText, EmptyLinesTakeTheStyleTheyWereWrittenIn) {
    const double small = text->layout(plain("あ", 12)).textHeight,
                 big = text->layout(plain("あ", 40)).textHeight;
    // Keeps the two heights far enough apart that a match with the big one below cannot be
    // mistaken for the small style.
    ASSERT_GT(big, 3 * small);

    rt::TextLayoutRequest r = plain("");
    // The request's one run has size 24 and no text, so a height matching size 40 can come from
    // emptyStyle alone.
    r.emptyStyle = style(40);
    rt::TextLayoutResult empty = text->layout(r);
    ASSERT_EQ(empty.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(empty.textWidth, 0);
    EXPECT_NEAR(empty.textHeight, big, 0.01) << "an empty field is one line of its format";

    // After a final break, and between two breaks, the line has the height of the break.
    r = request({{"あ", style(12)}, {"い\n\n", style(40)}});
    r.emptyStyle = style(12);
    rt::TextLayoutResult lines = text->layout(r);
    ASSERT_EQ(lines.lines.size(), 3u);
    for (int i : {1, 2})
        EXPECT_NEAR(lines.lines[i].ascent + lines.lines[i].descent, big, 0.01) << "line " << i;
}

TEST_F(PangoText, SameRequestSameLayout) {
    rt::TextLayoutRequest r = plain(kGameTexts[4], 22, 180, true);
    rt::TextLayoutResult a = text->layout(r);
    EXPECT_EQ(text->layout(r), a);
    render::PangoTextLayout another(render::fontFile());
    EXPECT_EQ(another.layout(r), a) << "a second font set measures the same";
}

TEST_F(PangoText, ARequestMeasuredBeforeDoesNotStandInForOneThatDiffers) {
    // Each request differs from the first in one thing; measured after it on one font set,
    // it must come out as a font set that never saw the first measures it.
    const rt::TextLayoutRequest first = request({{"きのこ ABC", style(24)}, {"の森", style(30)}}, 120, true);
    // Copies the first request and applies one change to the copy, leaving the original intact for
    // the comparisons below.
    auto vary = [&](auto change) {
        rt::TextLayoutRequest r = first;
        change(r);
        return r;
    };
    const std::vector<std::pair<const char*, rt::TextLayoutRequest>> variants = {
        {"text", vary([](rt::TextLayoutRequest& r) { r.runs[0].text = "きのこ ABCD"; })},
        {"a run split apart", vary([](rt::TextLayoutRequest& r) {
             // Text and styles stay the same and only the division into runs changes. The layout
             // still differs, because a line start is reported by run and byte.
             r.runs[0].text = "きのこ ";
             r.runs.insert(r.runs.begin() + 1, {"ABC", style(24)});
         })},
        {"size", vary([](rt::TextLayoutRequest& r) { r.runs[1].style.size = 31; })},
        {"width", vary([](rt::TextLayoutRequest& r) { r.width = 90; })},
        {"no wrap", vary([](rt::TextLayoutRequest& r) { r.wordWrap = false; })},
        {"single line", vary([](rt::TextLayoutRequest& r) {
             // A break is written into the text as well, since without one the single-line flag
             // would have nothing to act on.
             r.runs[0].text = "きの\nこ";
             r.multiline = false;
         })},
        {"align", vary([](rt::TextLayoutRequest& r) { r.align = rt::TextAlign::Right; })},
        {"leading", vary([](rt::TextLayoutRequest& r) {
             // Leading shows only between lines. At 60 units the first three characters alone, 72
             // units wide at size 24, cannot share a line, so there is a gap for it to widen.
             r.width = 60;
             r.leading = 7;
         })},
        {"empty style", vary([](rt::TextLayoutRequest& r) {
             // The runs are cleared because the empty style decides the height when there is no
             // text.
             r.runs.clear();
             r.emptyStyle.size = 40;
         })},
    };
    render::PangoTextLayout seen(render::fontFile());
    const rt::TextLayoutResult firstResult = seen.layout(first);
    for (const auto& [what, variant] : variants) {
        SCOPED_TRACE(what);
        render::PangoTextLayout fresh(render::fontFile());
        const rt::TextLayoutResult expected = fresh.layout(variant);
        // Without this difference the next check would prove nothing: a stored result wrongly
        // returned for the variant would equal the expected one.
        EXPECT_NE(expected, firstResult) << "the change must show in the layout";
        EXPECT_EQ(seen.layout(variant), expected);
        // Asked again after the variant, the first request must still give its own result, so
        // measuring the variant has not overwritten it.
        EXPECT_EQ(seen.layout(first), firstResult);
    }
}

TEST_F(PangoText, MissingFontIsReported) {
    // The failure comes from the constructor, before any layout is asked for.
    EXPECT_THROW(render::PangoTextLayout("/nonexistent/font.ttf"), std::runtime_error);
}

TEST_F(PangoText, AutoSizedFieldFollowsItsText) {
    rt::TextField field(text);
    field.setAutoSize(rt::TextFieldAutoSize::Left);
    field.setText("きのこの森へようこそ");
    // The 4 is a margin of 2 on either side; the drawing tests below add the same 2 to a field's
    // position to find its text.
    EXPECT_DOUBLE_EQ(field.boxWidth(), field.textWidth() + 4);
    EXPECT_DOUBLE_EQ(field.boxHeight(), field.textHeight() + 4);
    EXPECT_NEAR(field.textWidth(), 10 * 12, 0.5) << "ten characters at the default size 12";
}

// ---- Drawn text ----

struct Ink {
    int reds = 0, blues = 0, dark = 0;
    // The bounds start inverted, so the first inked pixel sets all four. With no ink, right - left
    // stays far below zero and a check for a minimum extent fails.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    double coverage = 0;
};

// Tallies the half-open rectangle from (x0, y0) up to but not including (x1, y1). It assumes a
// white background, since coverage is measured as distance from white.
Ink inkIn(const rt::BitmapData& f, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            uint32_t p = f.getPixel32(x, y);
            int r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
            // The limits leave out soft edges: a pixel half covered by red over white is about
            // (255, 128, 128) and is not counted.
            if (r > 200 && g < 90 && b < 90) ++ink.reds;
            if (b > 200 && r < 90 && g < 90) ++ink.blues;
            if (r + g + b < 300) ++ink.dark;
            // White gives 0 and black 1, while pure red gives about 0.67, so coverages compare
            // fairly only between texts of the same colour.
            double cover = 1 - (r + g + b) / (3 * 255.0);
            ink.coverage += cover;
            // Fainter pixels add to the coverage but do not stretch the bounds, so a trace of
            // antialiasing cannot move an edge.
            if (cover > 0.1) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    return ink;
}

TEST_F(RenderTest, MarkupColoursAppearInTheDrawnText) {
    auto field = add(std::make_shared<rt::TextField>());
    field->setMultiline(true);
    field->setBoxSize(600, 200);
    field->setHtmlText(
        "<FONT COLOR=\"#FF0000\" SIZE=\"30\">赤いきのこ</FONT><BR><FONT COLOR=\"#0000FF\" "
        "SIZE=\"50\">青いきのこ</FONT>");
    field->setPosition(20, 100);
    const rt::BitmapData& f = frame();
    const auto& lines = field->lastLayout().lines;
    ASSERT_EQ(lines.size(), 2u);
    // The row where the second line begins: the field's y, its margin of 2, then the line's own
    // offset. Neither colour may cross it.
    const int split = int(100 + 2 + lines[1].y);
    Ink first = inkIn(f, 0, 90, 640, split), second = inkIn(f, 0, split, 640, 320);
    EXPECT_GT(first.reds, 50);
    EXPECT_EQ(first.blues, 0);
    EXPECT_GT(second.blues, 50);
    EXPECT_EQ(second.reds, 0);
    EXPECT_GT(second.bottom - second.top, first.bottom - first.top) << "the bigger size draws taller";
}

TEST_F(RenderTest, TextIsDrawnWhereItWasMeasured) {
    auto field = add(std::make_shared<rt::TextField>());
    field->setBoxSize(400, 60);
    field->setDefaultTextFormat(format(32, false, rt::TextAlign::Center));
    field->setText("まつたけ");
    field->setPosition(100, 300);
    const rt::TextLine& line = field->lastLayout().lines.at(0);
    Ink ink = inkIn(frame(), 0, 250, 640, 420);
    // Four characters at size 32 make the line about 128 pixels wide. Ink may pass its ends by one
    // pixel of antialiasing, and must begin and end within 6 of them, which leaves room for the
    // blank sides of the glyphs.
    const double left = 100 + 2 + line.x, right = left + line.width;
    EXPECT_GE(ink.left, left - 1);
    EXPECT_LE(ink.right, right + 1);
    EXPECT_LT(ink.left, left + 6) << "the first character starts near the line's left";
    EXPECT_GT(ink.right, right - 6);
    EXPECT_GE(ink.top, 300 + 2 + line.y - 1);
    EXPECT_LE(ink.bottom, 300 + 2 + line.y + line.ascent + line.descent + 1);
}

TEST_F(RenderTest, BoldIsHeavier) {
    auto regular = add(std::make_shared<rt::TextField>());
    regular->setBoxSize(600, 60);
    regular->setDefaultTextFormat(format(30));
    regular->setText("きのこ KINOKO");
    auto bold = add(std::make_shared<rt::TextField>());
    bold->setBoxSize(600, 60);
    bold->setDefaultTextFormat(format(30, true));
    bold->setText("きのこ KINOKO");
    bold->setY(100);
    const rt::BitmapData& f = frame();
    // Both fields hold the same text at the same size, in separate bands of rows. Summed coverage
    // takes in partly covered pixels, so thicker strokes show even where they add no fully dark
    // ones.
    EXPECT_GT(inkIn(f, 0, 100, 640, 160).coverage, 1.15 * inkIn(f, 0, 0, 640, 60).coverage);
}

TEST_F(RenderTest, TextIsRasterisedOnceUntilItChanges) {
    auto field = add(std::make_shared<rt::TextField>());
    field->setText("100");
    frame();
    // The count is taken after a first frame, so the initial rasterisation is already in it.
    // Moving the field must add none, and changing its text exactly one.
    const uint64_t n = renderer.rasterizations();
    field->setPosition(50, 50);
    frame();
    EXPECT_EQ(renderer.rasterizations(), n);
    field->setText("101");
    frame();
    EXPECT_EQ(renderer.rasterizations(), n + 1);
}

TEST_F(RenderTest, ScaledTextStaysSharp) {
    // Drawn at four times its size, text is laid out again at that scale, not blown up.
    auto field = add(std::make_shared<rt::TextField>());
    field->setDefaultTextFormat(format(10));
    field->setText("き");
    field->setScale(4);
    Ink ink = inkIn(frame(), 0, 0, 100, 100);
    int solidPixels = 0;
    const rt::BitmapData& f = frame();
    for (int y = 0; y < 100; ++y) {
        // Black text on white has equal channels, so red alone tells how dark a pixel is.
        for (int x = 0; x < 100; ++x) solidPixels += channel(f.getPixel32(x, y), 16) < 40;
    }
    EXPECT_GT(solidPixels, 150) << "strokes four pixels wide have solid cores";
    // A size 10 character at scale 4 is about 40 pixels wide, so its ink should span more than 25.
    EXPECT_GT(ink.right - ink.left, 25);
}

}  // namespace
