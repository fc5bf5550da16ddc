// Fuzz target: the mark-up of text fields (rt/html_text.h), which comes from the art, the
// data files and the game's own text building.
//
// Input: a header line choosing the style the mark-up is read under, then the mark-up.
//   header: [SIZE [COLOUR [ALIGN [FACE]]]]   e.g. "24 #332211 C"; ALIGN is L, C, R or -
//   (none); a word that is not understood keeps its default (12, #000000, none, "").
// What holds for every input:
// - reading never fails; its runs are normalised (no empty run, neighbours differ in style),
//   hold no CR, and carry a finite size in (0, 10000], a 24-bit colour and a face without
//   spaces at its ends;
// - the writer's normal form of those runs reads back as the same runs, and with the
//   alignment asked for;
// - the first SIZE=" of the normal form carries the base size (the typewriter reads it);
// - the body as plain text, written as mark-up, reads back as that plain text;
// - UTF-8 decoding covers each byte once, and every well-formed character encodes back to
//   its own bytes;
// - a text passes the UTF-8 check exactly when JSON can hold it (what is stored of a server
//   reply goes through JSON), and exactly when its decoding found no bad byte.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "rt/html_text.h"
#include "rt/number.h"

namespace {

struct Header {
    rt::TextStyle base;
    std::optional<rt::TextAlign> align;
};

Header readHeader(std::string_view line) {
    Header h;
    auto w = fuzz::words(line);
    if (w.size() > 0) {
        double size = rt::stringToNumber(w[0]);
        if (std::isfinite(size) && size >= 1 && size <= 1000) h.base.size = size;
    }
    if (w.size() > 1) h.base.color = rt::parseTextColor(w[1]).value_or(0);
    if (w.size() > 2) {
        if (w[2] == "L") h.align = rt::TextAlign::Left;
        if (w[2] == "C") h.align = rt::TextAlign::Center;
        if (w[2] == "R") h.align = rt::TextAlign::Right;
    }
    // The reader trims the faces it reads, so a base face with blanks at its ends would not
    // come back from the normal form; the fields' faces are never written so.
    if (w.size() > 3) {
        std::string_view face = w[3];
        while (!face.empty() && std::strchr(" \t\r\n\f", face.back())) face.remove_suffix(1);
        while (!face.empty() && std::strchr(" \t\r\n\f", face.front())) face.remove_prefix(1);
        h.base.font = std::string(face);
    }
    return h;
}

std::string describe(const std::vector<rt::TextRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        out += "{" + fuzz::show(r.text, 40) + " | " + fuzz::show(r.style.font, 20) + " " +
               rt::formatTextSize(r.style.size) + " " + rt::formatTextColor(r.style.color) +
               (r.style.bold ? " bold" : "") + "} ";
    }
    return out;
}

void checkRuns(const std::vector<rt::TextRun>& runs) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const rt::TextRun& r = runs[i];
        FUZZ_CHECK(!r.text.empty());
        FUZZ_CHECK(r.text.find('\r') == std::string::npos);
        if (i > 0) FUZZ_CHECK(!(runs[i - 1].style == r.style));
        FUZZ_CHECK_MSG(std::isfinite(r.style.size) && r.style.size > 0 && r.style.size <= 10000,
                       rt::formatTextSize(r.style.size));
        FUZZ_CHECK(r.style.color <= 0xFFFFFF);
        const std::string& f = r.style.font;
        FUZZ_CHECK(f.empty() || (f.front() != ' ' && f.back() != ' '));
    }
}

void checkUtf8(std::string_view text) {
    auto chars = rt::decodeUtf8(text);
    FUZZ_CHECK(rt::utf8Length(text) == chars.size());
    std::size_t at = 0;
    for (const auto& c : chars) {
        FUZZ_CHECK(c.byte == at);
        FUZZ_CHECK(c.length >= 1 && c.length <= 4);
        std::string_view bytes = text.substr(c.byte, c.length);
        std::string again;
        rt::appendUtf8(again, c.code);
        if (c.code != 0xFFFD) {
            FUZZ_CHECK_MSG(again == bytes, fuzz::show(bytes));
        } else {
            // U+FFFD stands for one bad byte, unless the text spells U+FFFD itself.
            FUZZ_CHECK(c.length == 1 || bytes == again);
        }
        at += c.length;
    }
    FUZZ_CHECK(at == text.size());

    bool jsonTakesIt = true;
    try {
        (void)nlohmann::json(std::string(text)).dump();
    } catch (const nlohmann::json::type_error&) {
        jsonTakesIt = false;
    }
    const bool noBadByte = std::none_of(chars.begin(), chars.end(), [](const rt::Utf8Char& c) {
        return c.code == 0xFFFD && c.length == 1;
    });
    FUZZ_CHECK_MSG(rt::isUtf8(text) == jsonTakesIt, fuzz::show(text));
    FUZZ_CHECK_MSG(rt::isUtf8(text) == noBadByte, fuzz::show(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [headerLine, markup] = fuzz::splitHeader(fuzz::asText(data, size));
    const Header h = readHeader(headerLine);

    rt::HtmlText read = rt::parseHtmlText(markup, h.base);
    checkRuns(read.runs);

    std::string normal = rt::writeHtmlText(read.runs, h.base, h.align);
    rt::HtmlText back = rt::parseHtmlText(normal, h.base);
    FUZZ_CHECK_MSG(back.runs == read.runs, "wrote " + fuzz::show(normal) + " read " + describe(back.runs) +
                                               " want " + describe(read.runs));
    FUZZ_CHECK(back.align == h.align);
    FUZZ_CHECK(rt::writeHtmlText(back.runs, h.base, h.align) == normal);

    std::size_t sizeAt = normal.find("SIZE=\"");
    FUZZ_CHECK(sizeAt != std::string::npos);
    const std::string baseSize = rt::formatTextSize(h.base.size) + "\"";
    FUZZ_CHECK(normal.substr(sizeAt + std::strlen("SIZE=\""), baseSize.size()) == baseSize);

    // The body as a field's plain text: escaped into mark-up it reads back as itself (line
    // ends as breaks).
    auto plain = rt::plainTextRuns(markup, h.base);
    rt::HtmlText plainBack = rt::parseHtmlText(rt::writeHtmlText(plain, h.base), h.base);
    FUZZ_CHECK(plainBack.runs == plain);
    std::string asField = rt::runsPlainText(plain);
    FUZZ_CHECK(rt::runsPlainText(plainBack.runs) == asField);
    FUZZ_CHECK(rt::parseHtmlText(rt::escapeHtml(asField), h.base).runs == plain);

    checkUtf8(markup);

    if (markup.size() >= 4) {
        uint32_t rgb = 0;
        std::memcpy(&rgb, markup.data(), 4);
        FUZZ_CHECK(rt::parseTextColor(rt::formatTextColor(rgb)) == (rgb & 0xFFFFFF));
    }
    return 0;
}
