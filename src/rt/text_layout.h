#pragma once
// How text is measured and broken into lines. Text fields hand the layout service a list
// of styled runs and get back the measured size and the lines; the renderer draws from the
// same request, so what a field measures is what the player sees. The desktop build lays
// out with the shipped Japanese gothic font at 72 dpi (a point is a stage unit); tests use
// FixedTextLayout (rt/fixed_text_layout.h), which needs no font.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

enum class TextAlign { Left, Center, Right };

// The look of one run of text.
struct TextStyle {
    std::string font;           // font family; "" is the game's shipped gothic
    double size = 12;           // points (= stage units)
    uint32_t color = 0x000000;  // 0xRRGGBB
    bool bold = false;

    bool operator==(const TextStyle&) const = default;
};

// A stretch of text in one style. The text is UTF-8; the character '\n' in it is a line
// break (a paragraph break), and no other control character is meaningful. A break keeps
// the style of its run, so an empty line has the height of the style it was written in.
struct TextRun {
    std::string text;
    TextStyle style;

    bool operator==(const TextRun&) const = default;
};

struct TextLayoutRequest {
    std::vector<TextRun> runs;
    // The style of an empty text: the measured height of an empty field is one line of it.
    TextStyle emptyStyle;
    // The width lines are broken at (with wordWrap) and aligned within. 0 or less: lines are
    // aligned within the measured text width (a field whose box follows its text).
    double width = 0;
    bool wordWrap = false;
    // false: a single-line field; its breaks are skipped and it never wraps.
    bool multiline = true;
    TextAlign align = TextAlign::Left;
    // Extra space between consecutive lines (not after the last).
    double leading = 0;
};

// One laid-out line. Positions are in the text area (a field adds its 2-unit gutter).
struct TextLine {
    double x = 0;        // left of the line after alignment
    double y = 0;        // top of the line box
    double width = 0;    // advance of the line's characters, trailing spaces excluded
    double ascent = 0;   // baseline is at y + ascent
    double descent = 0;  // line box height is ascent + descent
    // Where the line starts: the run and the byte within that run's text. The line ends
    // where the next line starts (a break character ends the line it closes).
    std::size_t firstRun = 0;
    std::size_t firstByte = 0;
    // The line's first character, counted in characters (code points) of the whole text.
    std::size_t firstChar = 0;

    bool operator==(const TextLine&) const = default;
};

struct TextLayoutResult {
    double textWidth = 0;         // widest line
    double textHeight = 0;        // bottom of the last line box
    std::vector<TextLine> lines;  // at least one line, even for an empty text

    bool operator==(const TextLayoutResult&) const = default;
};

class TextLayout {
public:
    virtual ~TextLayout() = default;
    virtual TextLayoutResult layout(const TextLayoutRequest& request) = 0;
};

}  // namespace rt
