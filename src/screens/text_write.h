#pragma once
// The typewriter of the opening story: writes queued text into one text field character by
// character, one step per call of writeLoop (the owner calls it once a frame).
//
//   - "Θ" in the queue is a line break; several in a row give one break, never an empty line.
//   - A character that would make its line wider than the field (less 3 units) opens a new
//     line; once the field holds lineMax lines, a new line scrolls the top one away.
//   - Registered words get their own colour and size; registered characters add a wait
//     after them, and hidden wait marks add a wait without being shown.
//
// The writer is not displayed itself: it drives the target field, keeping the field's own
// mark-up (its font and size) around every redisplay, and measures each character in a
// hidden copy of the field before showing it, so the target never shows a half-fitting line.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class TextField;
}

class TextWrite {
public:
    // The line-break mark of the queue.
    static constexpr const char* KAIGYO = "Θ";

    explicit TextWrite(std::shared_ptr<rt::TextField> targetTextField);

    // The base wait between characters, in calls (below 1 counts as 1).
    void setWriteSpeed(int32_t sppedFps);
    // The size of the whole shown text from its next redisplay on (lineMax stays).
    void setFontSize(int32_t fontSize);
    void setDefaultFontSize();
    // A word written in its own colour ("#RRGGBB" as the mark-up takes it) and, above 0,
    // size; the first registration of a word stays. Applies to text added afterwards.
    void setColor(const std::string& str, const std::string& rgb, int32_t fontSize = 0);
    void clearColor();
    // After the shown character `moji` wait machiCnt calls more than the base wait.
    void setMachi(const std::string& moji, int32_t machiCnt);
    // `moji` becomes a hidden wait mark: it stays in the queue, adds its wait, never shows.
    void setMachiNoDisp(const std::string& moji, int32_t machiCnt);
    // The wait after each line break.
    void setMachiKai(int32_t machiCnt);

    // Queues the text (trimmed; CR and LF become breaks), after a break when `kaigyo` and
    // something is queued already.
    void addText(const std::string& text, bool kaigyo = true);
    // Empties both fields, the queue and the lines and stops writing; the registered words,
    // waits, speed and font size stay.
    void clearText();
    void writeStart();
    // 0 not writing; 1 a wait counted or a character or break written; 2 the queue is used
    // up (this call ends the writing).
    int32_t writeLoop();
    // Shows the rest of the queue at once, wrapped and scrolled as it would be written.
    void textAllWrite();
    bool isStart() const { return startFlg == 1; }

    std::shared_ptr<rt::TextField> targetTextField;
    int32_t mojiCnt = 0;
    int32_t machiCnt = 0;
    int32_t machiMax = 10;
    int32_t kaiMachiCnt = 0;
    int32_t kaiCnt = 0;
    int32_t startFlg = 0;
    int32_t defMachi = 1;
    std::string tag_start;
    std::string tag_end;
    int32_t lineNum = 0;
    int32_t lineMax = 0;
    int32_t defFontSize = 24;
    std::shared_ptr<rt::TextField> duumyTextField;
    std::vector<std::string> retArray;  // the queue, one character each
    std::map<std::string, int32_t> machiArray;
    std::map<std::string, int32_t> machiDummyArray;
    std::vector<std::string> colorMojiArray;  // per queued character: its word's colour or ""
    std::vector<int32_t> sizeMojiArray;       // per queued character: its word's size or 0
    std::vector<std::string> lineArray;       // the lines on show, from index 1

private:
    // A registered word (kept in registration order: a later word overwrites an earlier
    // one where two overlap).
    struct Word {
        std::string str;
        std::string color;
        int32_t size = 0;
        std::vector<std::string> chars;
    };

    // The wait a registered character adds, the base wait alone for one registered with none.
    int32_t waitAfter(int32_t registered) const;
    // The character as it goes into a line: escaped, and in its word's FONT when it has one.
    std::string markup(std::size_t index) const;
    void redisplay();

    std::vector<Word> words_;
};
