// The opening's typewriter over a field measured by the fixed test layout: at size 20 every
// character is 12 units wide and a line 24 high, so a 100 by 50 field takes 8 characters a
// line (the line may not pass 97) and 2 lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rt/fixed_text_layout.h"
#include "rt/text_field.h"
#include "screens/text_write.h"

namespace {

class Typewriter : public ::testing::Test {
protected:
    Typewriter() {
        field = std::make_shared<rt::TextField>(std::make_shared<rt::FixedTextLayout>());
        field->setMultiline(true);
        // Switched on here so that a test can see the writer switch it off.
        field->setWordWrap(true);
        rt::TextFormat format;
        format.size = 20;
        format.color = 0x332211;
        // Format and box are set before the writer is made, since it takes its font size and its
        // number of lines from the field.
        field->setDefaultTextFormat(format);
        field->setBoxSize(100, 50);
        write = std::make_unique<TextWrite>(field);
    }
    // Calls writeLoop until the writer reports the end; the calls made (limit + 1 if never).
    int runOut(int limit = 1000) {
        // writeLoop gives 1 while it writes, 2 on the one call that ends the run and 0 when no run
        // is on. Without a writeStart before it, this would therefore use up the limit.
        for (int i = 1; i <= limit; ++i)
            if (write->writeLoop() == 2) return i;
        return limit + 1;
    }
    std::string shown() const { return field->text(); }

    std::shared_ptr<rt::TextField> field;
    std::unique_ptr<TextWrite> write;
};

TEST_F(Typewriter, TakesTheFieldsOwnMarkupSizeAndLines) {
    EXPECT_EQ(write->defFontSize, 20);
    // A box 50 high holds two lines of 24; a third would need 72.
    EXPECT_EQ(write->lineMax, 2);
    EXPECT_NE(write->tag_start.find("SIZE=\"20\""), std::string::npos) << write->tag_start;
    EXPECT_FALSE(field->wordWrap()) << "the writer breaks the lines itself";
}

TEST_F(Typewriter, AnEmptyQueueEndsOnTheFirstStep) {
    write->writeStart();
    // Even with nothing queued the run counts as started until a step ends it.
    EXPECT_TRUE(write->isStart());
    EXPECT_EQ(write->writeLoop(), 2);
    EXPECT_FALSE(write->isStart());
    EXPECT_EQ(write->writeLoop(), 0) << "not writing any more";
}

TEST_F(Typewriter, WritesAtItsSpeedAndReportsTheEndOneCallLate) {
    struct Case {
        int speed;
        // Speed is the number of calls from one character to the next: at 3 they show on calls 1,
        // 4 and 7. Speed 0 acts like 1.
        std::vector<int> callsShowing;  // the call after writeStart on which each character shows
    } cases[] = {{0, {1, 2, 3}}, {1, {1, 2, 3}}, {2, {1, 3, 5}}, {3, {1, 4, 7}}};
    for (const auto& c : cases) {
        // Empties the field between cases, so that the count from 0 below is right and no break
        // goes in front of the text.
        write->clearText();
        write->setWriteSpeed(c.speed);
        write->addText("abc");
        write->writeStart();
        std::vector<int> seen;
        std::size_t before = 0;
        int call = 0;
        while (seen.size() < 3 && call < 50) {
            ++call;
            EXPECT_EQ(write->writeLoop(), 1);
            // The text grows only on calls that show a character, so the call number is noted just
            // then.
            if (shown().size() != before) seen.push_back(call), before = shown().size();
        }
        EXPECT_EQ(seen, c.callsShowing) << "speed " << c.speed;
        EXPECT_TRUE(write->isStart()) << "still writing on the call that showed the last character";
        // The end comes on the very next call whatever the speed: at speed 3 the last character
        // shows on call 7 and call 8 gives 2.
        EXPECT_EQ(write->writeLoop(), 2);
        EXPECT_FALSE(write->isStart());
    }
}

TEST_F(Typewriter, BreaksLinesAtMarksAndLineEndsOnce) {
    struct Case {
        std::string text;
        std::string shown;  // line breaks read back as CR
    } cases[] = {
        {"ab\r\ncd", "ab\rcd"},  // CR LF: one break
        {"abΘΘcd", "ab\rcd"},    // two marks in a row: one break, no empty line
        {"ab\ncd", "ab\rcd"},
        {"  ab\r\n", "ab"},  // trimmed
    };
    // Θ is the mark that asks for a new line in the text.
    for (const auto& c : cases) {
        write->clearText();
        write->addText(c.text);
        write->writeStart();
        runOut();
        EXPECT_EQ(shown(), c.shown) << c.text;
    }
}

TEST_F(Typewriter, WrapsAtTheFieldsWidthAndScrollsPastItsLines) {
    // Eight characters are 96 units wide and stay within 97; the ninth would make 108, so i opens
    // the second line.
    write->addText("abcdefghij");  // 10 characters: 8 fit a line
    write->writeStart();
    runOut();
    EXPECT_EQ(shown(), "abcdefgh\rij");

    write->addText("xy");  // after a finished run it goes on below, after a break
    write->writeStart();
    runOut();
    // "ij" had filled the second of two lines, so "xy" needed a third and "abcdefgh" was dropped
    // from the field.
    EXPECT_EQ(shown(), "ij\rxy") << "the top line went when a third line opened";
    EXPECT_EQ(write->lineNum, 2);

    write->clearText();
    EXPECT_EQ(shown(), "");
    write->addText("k", false);
    write->writeStart();
    runOut();
    EXPECT_EQ(shown(), "k") << "after clearText the field starts again at its first line";
}

TEST_F(Typewriter, AddingWithoutBreakContinuesTheLine) {
    write->addText("ab");
    write->addText("cd", false);
    write->addText("ef");
    // retArray holds the queued text piece by piece; a break in front would be its first entry.
    EXPECT_EQ(write->retArray.front(), "a") << "no break in front of the first text";
    write->writeStart();
    runOut();
    EXPECT_EQ(shown(), "abcd\ref");
}

TEST_F(Typewriter, ACharacterWiderThanTheFieldStandsOnALineOfItsOwn) {
    // The third argument is a font size for this word alone. At size 20 a character is 12 wide, so
    // at 200 it is 120.
    write->setColor("W", "#FF0000", 200);  // 120 units wide in a 100-unit field
    write->addText("aWb");
    write->writeStart();
    // If the writer never ended, runOut would return 1001.
    EXPECT_LE(runOut(), 10) << "the writer must not carry it to a new line for ever";
    EXPECT_EQ(shown(), "W\rb") << "a, then W alone on the next line, which scrolled a away; b after it";
}

TEST_F(Typewriter, MarkupCharactersAreWrittenAsText) {
    // The writer fills the field through markup, so these characters have to be escaped; otherwise
    // "<b&c>" could be taken for a tag.
    write->addText("a<b&c>");
    write->writeStart();
    runOut();
    EXPECT_EQ(shown(), "a<b&c>");
}

TEST_F(Typewriter, ColoursRegisteredWordsOnlyWithinOneAddedText) {
    write->setColor("ab", "#FF0000");
    write->setColor("ab", "#00FF00");  // the first registration stays
    write->setMachiNoDisp("|", 2);

    write->addText("xab");
    // One entry for each queued character, empty where it has no colour of its own: x is plain, a
    // and b are red.
    EXPECT_EQ(write->colorMojiArray, (std::vector<std::string>{"", "#FF0000", "#FF0000"}));

    write->clearText();
    write->addText("xa");
    write->addText("by", false);
    // Words are looked for within the text of one addText call, so "ab" divided between two calls
    // stays plain.
    EXPECT_EQ(write->colorMojiArray, (std::vector<std::string>{"", "", "", ""})) << "split over two calls";

    write->clearText();
    write->addText("a|b");
    // The mark keeps an entry of its own, so the colours stay in step with the queue.
    EXPECT_EQ(write->colorMojiArray, (std::vector<std::string>{"#FF0000", "", "#FF0000"}))
        << "the hidden mark inside the word is neither coloured nor compared";
    write->writeStart();
    runOut();
    EXPECT_EQ(shown(), "ab") << "the mark is never shown";
    EXPECT_NE(field->htmlText().find("#FF0000"), std::string::npos) << field->htmlText();
}

TEST_F(Typewriter, WaitsLongerAfterRegisteredCharactersAndMarks) {
    write->setMachi("、", 3);
    write->setMachiNoDisp("|", 2);
    write->addText("a、b|c");
    write->writeStart();
    std::vector<int> calls;
    std::size_t before = 0;
    // Ends with the run; the call that reports the end shows nothing new and is not noted.
    for (int call = 1; call <= 20 && write->isStart(); ++call) {
        write->writeLoop();
        if (shown().size() != before) calls.push_back(call), before = shown().size();
    }
    // a at 1, 、 at 2, then 3 + 1 calls to b at 6, the mark waits 2 + 1 from its own call: c at 9.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 6, 9}));
}

TEST_F(Typewriter, StopsAndEmptiesOnClearAndShowsTheRestAtOnce) {
    write->addText("abcdef");
    write->writeStart();
    write->writeLoop();
    write->writeStart();  // while writing: changes nothing
    // Writes what is left and ends the run itself, with no further writeLoop needed.
    write->textAllWrite();
    EXPECT_EQ(shown(), "abcdef");
    EXPECT_FALSE(write->isStart());

    write->addText("gh");
    write->writeStart();
    write->writeLoop();
    // Clearing in the middle of a run also drops the queued h, so the next writeLoop has nothing
    // to do and gives 0.
    write->clearText();
    EXPECT_FALSE(write->isStart());
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(write->writeLoop(), 0);
}

TEST_F(Typewriter, ANewFontSizeRestylesTheShownLines) {
    write->addText("ab");
    write->writeStart();
    runOut();
    // "ab" is already written at size 20; the next run has to bring it to 32 as well.
    write->setFontSize(32);
    write->addText("c", false);
    write->writeStart();
    runOut();
    // With no runs the loop below would pass without checking anything.
    ASSERT_FALSE(field->runs().empty());
    for (const auto& run : field->runs())
        EXPECT_EQ(run.style.size, 32) << "no line keeps the old size: " << run.text;
    // Goes back to the size the writer took from the field when it was made.
    write->setDefaultFontSize();
    EXPECT_NE(write->tag_start.find("SIZE=\"20\""), std::string::npos);
}

}  // namespace
