/*
 * Checks a helper that lets a text field's height follow its text and moves the field so that it
 * stays centred on the box it had when the helper took it over. Each test builds a fresh field, 60
 * high at y 100, wraps it in a fitter and reads the results back from the field. The expected y
 * after a text set through the fitter is 100 + (60 - height) / 2, so three lines, 92 high, give
 * 84.
 */
#include "shell/text_auto_fitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rt/fixed_text_layout.h"
#include "rt/text_field.h"

namespace {

// With the fixed layout a line of size 20 is 24 units high and a character 12 units wide;
// the box is the text plus 2 units at each edge. With a leading of 8, n lines make a box of
// 32 n - 4: 28, 60, 92, 124. The box below is 124 wide: ten characters a line.
std::shared_ptr<rt::TextField> conditionField() {
    auto tf = std::make_shared<rt::TextField>(std::make_shared<rt::FixedTextLayout>());
    rt::TextFormat f;
    f.size = 20;
    f.leading = 8;
    tf->setDefaultTextFormat(f);
    tf->setBoxSize(124, 60);
    tf->setY(100);
    return tf;
}

TEST(TextAutoFitter, TheTextStaysCentredOnTheOriginalBox) {
    struct Case {
        const char* name;
        std::string text;
        double height, y;
    } cases[] = {
        {"one line", "aaaaaaaaaa", 28, 116},
        {"two lines, exactly the box", "aaaa\nbbbb", 60, 100},
        {"wrapped at a space", "aaaa bbbb cccc", 60, 100},
        {"cut inside a long word", "aaaaaaaaaabbbbbbbbbbccccc", 92, 84},
        {"four lines", "a\nb\nc\nd", 124, 68},
        {"empty: the height of an empty line", "", 28, 116},
    };
    auto tf = conditionField();
    TextAutoFitter fitter(tf);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fitter takes the cases in turn, so a y worked out from the last height instead of
        // the original box would drift from case to case.
        fitter.setText(c.text);
        EXPECT_EQ(tf->height(), c.height);
        EXPECT_EQ(tf->y(), c.y);
        EXPECT_EQ(tf->width(), 124) << "the width stays";
    }
}

TEST(TextAutoFitter, MakingItFitsTheTextAtOnceWithoutRecentring) {
    auto tf = conditionField();
    tf->setText("a\nb\nc");
    ASSERT_EQ(tf->height(), 60) << "a fixed box before the fitter";
    TextAutoFitter fitter(tf);
    EXPECT_EQ(tf->height(), 92);
    EXPECT_EQ(tf->y(), 100);
    EXPECT_EQ(fitter.text(), "a\rb\rc");
    fitter.setText("a\nb\nc");
    EXPECT_EQ(tf->y(), 84);
}

TEST(TextAutoFitter, OnlyTextSetThroughTheFitterIsRecentred) {
    auto tf = conditionField();
    TextAutoFitter fitter(tf);
    fitter.setText("a");
    ASSERT_EQ(tf->y(), 116);
    tf->setText("a\nb\nc\nd");
    EXPECT_EQ(tf->y(), 116);
    fitter.setHtmlText("<FONT SIZE=\"40\">big</FONT>");
    EXPECT_EQ(tf->height(), 52);
    EXPECT_EQ(tf->y(), 104);
    EXPECT_NE(fitter.htmlText().find("big"), std::string::npos);
}

TEST(TextAutoFitter, AfterDestroyTheFieldIsLeftAlone) {
    auto tf = conditionField();
    TextAutoFitter fitter(tf);
    fitter.setText("a");
    fitter.destroy();
    fitter.setText("a\nb\nc\nd");
    EXPECT_EQ(tf->text(), "a");
    EXPECT_EQ(tf->y(), 116);
    EXPECT_EQ(fitter.text(), "");
}

}  // namespace
