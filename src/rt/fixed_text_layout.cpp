/*
 * Breaks styled text into lines and places them by arithmetic on the font size alone, so results
 * are the same on every machine. The runs are first flattened into one list of characters, each
 * remembering its run, byte offset and style. One pass of the main loop then yields one line: it
 * finds the end and width, takes the height from the styles on the line, records where the line
 * starts in the source, and moves on. Horizontal alignment waits for a second pass, because it may
 * need the widest line.
 */
#include "rt/fixed_text_layout.h"

#include <algorithm>

#include "rt/html_text.h"

namespace rt {

namespace {

// One decoded character. The byte offset counts within its run, and the style pointer refers into
// the request, so the list must not outlive it.
struct Char {
    char32_t code;
    std::size_t run;
    std::size_t byte;
    std::size_t index;  // character index in the whole text
    const TextStyle* style;
};

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Characters of the scripts that break between any two letters (kana, kanji, hangul,
// full-width forms).
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

}  // namespace

TextLayoutResult FixedTextLayout::layout(const TextLayoutRequest& request) {
    std::vector<Char> chars;
    std::size_t index = 0;
    for (std::size_t r = 0; r < request.runs.size(); ++r) {
        const auto& run = request.runs[r];
        for (const auto& u : decodeUtf8(run.text)) {
            // Single-line text drops its line breaks, but the index still counts them: in "a\nb"
            // the b keeps index 2, so positions match the source.
            if (u.code != U'\n' || request.multiline)
                chars.push_back(Char{u.code, r, u.byte, index, &run.style});
            ++index;
        }
    }
    const bool wrap = request.wordWrap && request.multiline && request.width > 0;
    // A zero-width space takes no room and lets a line end after it, as with Pango.
    auto advance = [](const Char& c) {
        return c.code == U'\n' || c.code == U'\u200B' ? 0.0 : kAdvance * c.style->size;
    };
    // Looks at the previous character, so i must be at least 1. A break never falls before a
    // space, which keeps a row of spaces on the line it follows.
    auto breakBefore = [&](std::size_t i) {
        char32_t c = chars[i].code, p = chars[i - 1].code;
        return !isSpace(c) && (isSpace(p) || isWide(c) || isWide(p) || p == U'\u200B');
    };

    TextLayoutResult result;
    const std::size_t n = chars.size();
    const std::size_t none = static_cast<std::size_t>(-1);
    std::size_t s = 0;
    double y = 0;
    while (true) {
        double w = 0, inked = 0, lineWidth = 0;
        std::size_t breakAt = none;
        double breakWidth = 0;
        std::size_t end = n, next = none;
        bool wrapped = false;
        for (std::size_t i = s; i < n; ++i) {
            const Char& c = chars[i];
            if (c.code == U'\n') {
                end = i;
                next = i + 1;
                break;
            }
            double cw = advance(c);
            // The break is noted before the overflow test, so the character that overflows may
            // itself start the next line. At size 10 each box is 6 wide; with width 30, "ab cd ef"
            // overflows at e (36 + 6), breaks there, and leaves a first line of width 30.
            if (i > s && breakBefore(i)) {
                breakAt = i;
                breakWidth = inked;
            }
            // Requiring i > s puts at least one character on each wrapped line, without which a
            // very narrow width would loop forever. The small tolerance absorbs rounding in the
            // summed widths.
            if (wrap && !isSpace(c.code) && i > s && w + cw > request.width + 1e-9) {
                if (breakAt != none) {
                    end = next = breakAt;
                    lineWidth = breakWidth;
                } else {
                    end = next = i;
                    lineWidth = inked;
                }
                wrapped = true;
                break;
            }
            w += cw;
            // The inked width stops at the last non-space character, so trailing spaces do not
            // count.
            if (!isSpace(c.code)) inked = w;
        }
        if (!wrapped) lineWidth = inked;

        TextLine line;
        const TextStyle* metricsStyle = nullptr;
        double ascent = 0, descent = 0;
        for (std::size_t i = s; i < end; ++i) {
            ascent = std::max(ascent, kAscent * chars[i].style->size);
            descent = std::max(descent, kDescent * chars[i].style->size);
        }
        // A line without characters would have no height, so it borrows a style to measure with.
        if (end == s) {
            if (s < n) {
                metricsStyle = chars[s].style;  // an empty line ended by a break
            } else if (n > 0) {
                metricsStyle = chars[n - 1].style;  // the empty line after a final break
            } else {
                metricsStyle = &request.emptyStyle;
            }
            ascent = kAscent * metricsStyle->size;
            descent = kDescent * metricsStyle->size;
        }
        if (s < n) {
            line.firstRun = chars[s].run;
            line.firstByte = chars[s].byte;
            line.firstChar = chars[s].index;
        } else if (!request.runs.empty()) {
            line.firstRun = request.runs.size() - 1;
            line.firstByte = request.runs.back().text.size();
            line.firstChar = index;
        }
        line.width = lineWidth;
        line.ascent = ascent;
        line.descent = descent;
        // Leading goes between lines, not above the first or below the last.
        if (!result.lines.empty()) y += request.leading;
        line.y = y;
        y += ascent + descent;
        result.textWidth = std::max(result.textWidth, lineWidth);
        result.lines.push_back(line);
        // A final line break sets next to n, not to none, so "a\n" gives two lines, the second
        // empty.
        if (next == none) break;
        s = next;
    }
    result.textHeight = y;
    // Without a given width, lines are aligned within the widest one.
    double alignWidth = request.width > 0 ? request.width : result.textWidth;
    for (auto& line : result.lines) {
        if (request.align == TextAlign::Center) {
            line.x = (alignWidth - line.width) / 2;
        } else if (request.align == TextAlign::Right) {
            line.x = alignWidth - line.width;
        }
    }
    return result;
}

}  // namespace rt
