/*
 * Plays a text out over many calls. addText cuts it into characters and appends them to three
 * parallel arrays (character, colour, size), which mojiCnt indexes together. After writeStart,
 * writeLoop takes the entry at mojiCnt, tries it in the dummy field and, if it fits, adds its
 * mark-up to the current line and redraws the target. Text added once the queue has run out needs
 * another writeStart and goes on from the old mojiCnt.
 */
#include "screens/text_write.h"

#include <regex>

#include "rt/html_text.h"
#include "rt/text_field.h"
#include "util/my_util.h"

namespace {

// A character registered with no extra wait: it waits the base wait alone.
constexpr int32_t NO_EXTRA_WAIT = 999999;

std::vector<std::string> splitChars(const std::string& text) {
    std::vector<std::string> out;
    for (const auto& c : rt::decodeUtf8(text)) out.push_back(text.substr(c.byte, c.length));
    return out;
}

}  // namespace

TextWrite::TextWrite(std::shared_ptr<rt::TextField> target) : targetTextField(std::move(target)) {
    rt::TextField& field = *targetTextField;
    // The probe below overwrites the field's content, so it is kept here and put back at the end
    // of the probing.
    const std::string kept = field.htmlText();

    // The field's own mark-up around a single character gives what every line is wrapped in.
    field.setHtmlText("あ");
    const std::string probe = field.htmlText();
    const std::string plain = MyUtil::trim(field.text());
    // The character splits the mark-up in two: what stands before it is tag_start, what follows is
    // tag_end. If it is not found, both stay empty.
    const auto at = plain.empty() ? std::string::npos : probe.find(plain);
    if (at != std::string::npos) {
        tag_start = probe.substr(0, at);
        tag_end = probe.substr(at + plain.size());
    }
    std::smatch size;
    if (std::regex_search(tag_start, size, std::regex("SIZE=\"([0-9]+)")))
        defFontSize = std::stoi(size[1].str());

    field.setWordWrap(false);
    field.setHtmlText(kept);

    duumyTextField = std::make_shared<rt::TextField>();
    rt::TextField& dummy = *duumyTextField;
    dummy.setBoxSize(field.boxWidth(), field.boxHeight());
    dummy.setDefaultTextFormat(field.defaultTextFormat());
    dummy.setMultiline(field.multiline());
    // writeLoop compares textWidth with the box, and a wrapped line would not show its full width.
    dummy.setWordWrap(false);
    dummy.setBorder(field.border());
    dummy.setAutoSize(field.autoSize());
    dummy.setVisible(false);

    // As many lines of "あ" as stand in the field's height.
    lineMax = 1;
    std::string lines = "あ";
    for (;;) {
        lines += "\nあ";
        dummy.setText(lines);
        // Each pass tries one line more than lineMax. In a field three lines high, two and then
        // three lines fit and raise lineMax to 3; the fourth is too high and ends the loop.
        if (dummy.textHeight() > field.boxHeight()) break;
        ++lineMax;
        if (lineMax > 1000) break;  // a field without height limit
    }
    dummy.setText("");
}

void TextWrite::setWriteSpeed(int32_t sppedFps) {
    defMachi = sppedFps < 1 ? 1 : sppedFps;
}

// Changes tag_start only, so a size registered with a word keeps its own value. With no SIZE in
// tag_start the call has no effect.
void TextWrite::setFontSize(int32_t fontSize) {
    tag_start = std::regex_replace(tag_start, std::regex("SIZE=\"[0-9]+\""),
                                   "SIZE=\"" + std::to_string(fontSize) + "\"");
}

void TextWrite::setDefaultFontSize() {
    setFontSize(defFontSize);
}

void TextWrite::setColor(const std::string& str, const std::string& rgb, int32_t fontSize) {
    if (str.empty()) return;
    for (const auto& w : words_)
        if (w.str == str) return;
    words_.push_back({str, rgb, fontSize, splitChars(str)});
}

void TextWrite::clearColor() {
    words_.clear();
}

void TextWrite::setMachi(const std::string& moji, int32_t count) {
    machiArray[moji] = count <= 0 ? NO_EXTRA_WAIT : count;
}

void TextWrite::setMachiNoDisp(const std::string& moji, int32_t count) {
    machiDummyArray[moji] = count <= 0 ? NO_EXTRA_WAIT : count;
}

void TextWrite::setMachiKai(int32_t count) {
    // A wait below 0 is no wait: the next character comes on the next call.
    kaiMachiCnt = count < 0 ? 0 : count;
}

int32_t TextWrite::waitAfter(int32_t registered) const {
    return registered == NO_EXTRA_WAIT ? defMachi : registered + defMachi;
}

// Words are looked for only within the text of this call, so a word split over two calls stays
// uncoloured. CR LF gives two marks; writeLoop folds them into one line change, but each takes its
// own kaiMachiCnt wait.
void TextWrite::addText(const std::string& text, bool kaigyo) {
    std::string t = MyUtil::trim(text);
    std::string breaks;
    for (char c : t) breaks += (c == '\r' || c == '\n') ? std::string(KAIGYO) : std::string(1, c);
    if (kaigyo && !retArray.empty()) breaks = KAIGYO + breaks;

    const std::vector<std::string> added = splitChars(breaks);
    std::vector<std::string> colors(added.size());
    std::vector<int32_t> sizes(added.size(), 0);
    const auto hidden = [this](const std::string& c) { return machiDummyArray.count(c) > 0; };

    for (const auto& w : words_) {
        if (w.chars.empty()) continue;
        for (std::size_t i = 0; i < added.size(); ++i) {
            if (added[i] != w.chars[0]) continue;
            if (i + w.chars.size() > added.size()) continue;
            // Hidden marks may stand inside a word: with "x" as a mark, the word "AB" matches the
            // queued "AxB", and at ends one past the "B".
            std::size_t at = i + 1;
            bool match = true;
            for (std::size_t k = 1; k < w.chars.size(); ++k) {
                while (at < added.size() && hidden(added[at])) ++at;
                if (at >= added.size() || added[at] != w.chars[k]) {
                    match = false;
                    break;
                }
                ++at;
            }
            if (!match) continue;
            for (std::size_t k = i; k < at; ++k) {
                if (hidden(added[k])) continue;
                colors[k] = w.color;
                sizes[k] = w.size;
            }
        }
    }
    retArray.insert(retArray.end(), added.begin(), added.end());
    colorMojiArray.insert(colorMojiArray.end(), colors.begin(), colors.end());
    sizeMojiArray.insert(sizeMojiArray.end(), sizes.begin(), sizes.end());
}

void TextWrite::clearText() {
    targetTextField->setHtmlText("");
    duumyTextField->setHtmlText("");
    startFlg = 0;
    retArray.clear();
    colorMojiArray.clear();
    sizeMojiArray.clear();
    lineArray.clear();
    mojiCnt = 0;
    // At 0 the next shown character opens a line. Left above 0, it would be written into
    // lineArray, which is now empty.
    kaiCnt = 0;
    lineNum = 0;
}

void TextWrite::writeStart() {
    if (startFlg == 1) return;
    machiMax = defMachi;
    machiCnt = defMachi;  // counted as elapsed: the first character comes at the next call
    startFlg = 1;
}

std::string TextWrite::markup(std::size_t index) const {
    // '<' and '&' are characters of the story, not mark-up.
    std::string c = rt::escapeHtml(retArray[index]);
    const std::string& color = colorMojiArray[index];
    if (color.empty()) return c;
    std::string open = "<FONT COLOR=\"" + rt::escapeHtml(color, true) + "\"";
    if (sizeMojiArray[index] > 0) open += " SIZE=\"" + std::to_string(sizeMojiArray[index]) + "\"";
    return open + ">" + c + "</FONT>";
}

void TextWrite::redisplay() {
    std::string shown = tag_start;
    for (int32_t n = 1; n <= lineNum; ++n) {
        if (n > 1) shown += "<BR>";
        shown += lineArray[n];
    }
    targetTextField->setHtmlText(shown + tag_end);
}

int32_t TextWrite::writeLoop() {
    if (startFlg == 0) return 0;
    for (;;) {
        if (mojiCnt >= static_cast<int32_t>(retArray.size())) {
            startFlg = 0;
            return 2;
        }
        ++machiCnt;
        if (machiCnt < machiMax) return 1;
        machiCnt = 0;

        const std::string& moji = retArray[mojiCnt];
        if (moji == KAIGYO) {
            // Only kaiCnt is reset. The next shown character opens the new line, so a break at the
            // end of the queue scrolls nothing away.
            machiMax = kaiMachiCnt;
            ++mojiCnt;
            kaiCnt = 0;
            return 1;
        }
        if (auto mark = machiDummyArray.find(moji); mark != machiDummyArray.end()) {
            // The call that meets the mark already counts towards its wait: with a base of 1 and
            // 10 registered, machiMax is 11 and the next character comes 10 calls later.
            machiMax = waitAfter(mark->second);
            ++mojiCnt;
            continue;
        }

        if (kaiCnt == 0) {
            ++lineNum;
            if (lineNum > lineMax) {
                // With lineMax 3 and three lines in use, lineNum goes to 4 and back to 3, entry 1
                // is erased, and the resize below adds an empty entry 3.
                lineNum = lineMax;
                if (lineArray.size() > 1) lineArray.erase(lineArray.begin() + 1);
            }
            lineArray.resize(lineNum + 1);
            lineArray[lineNum].clear();
        }
        const std::string piece = markup(mojiCnt);
        duumyTextField->setHtmlText(tag_start + lineArray[lineNum] + piece + tag_end);
        // A character wider than the whole field would never fit: it stands on a line of
        // its own rather than being carried to a new line for ever.
        const bool lineEmpty = lineArray[lineNum].empty();
        // The same character goes round again with kaiCnt at 0, which opens an empty line that
        // must accept it. It passes the wait count again too, so it is written within this call
        // only if machiMax is 1 or less.
        if (duumyTextField->textWidth() > targetTextField->boxWidth() - 3 && !lineEmpty) {
            kaiCnt = 0;
            continue;
        }
        lineArray[lineNum] += piece;
        redisplay();

        machiMax = defMachi;
        if (auto wait = machiArray.find(moji); wait != machiArray.end()) machiMax = waitAfter(wait->second);
        ++kaiCnt;
        ++mojiCnt;
        return 1;
    }
}

void TextWrite::textAllWrite() {
    // writeLoop returns 0 when writing has not started, so without this check the loop below would
    // never get its 2.
    if (startFlg == 0) return;
    while (writeLoop() != 2) {
    }
}
