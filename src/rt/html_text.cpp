/*
 * Turns a small HTML dialect into styled text runs and writes runs back as markup, on top of UTF-8
 * helpers that the text layout uses as well. Parsing goes through Reader, which walks the source
 * once, asks readTag and readEntity what stands at each special character, and keeps a stack of
 * open tags whose top gives the current style. A less-than sign or ampersand that starts nothing
 * readable is kept as text. Inside runs a line break is '\n', however the source spelled it, and
 * runsPlainText turns it into '\r' on the way out.
 */
#include "rt/html_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace rt {

namespace {

// Changes ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}
// Plain range tests accept the negative values a char can have for UTF-8 bytes, which std::isalpha
// must not be given.
bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The result is a view into the caller's text, so it lives no longer than that text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Shared by numeric references and the UTF-8 decoder. Surrogates are refused because they are not
// characters on their own.
bool validCodePoint(uint32_t c) {
    return c != 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// A character reference starting at text[pos] == '&': the decoded text and its length in the
// source, or nothing when it is not one we know (the '&' is then plain text).
std::optional<std::pair<std::string, std::size_t>> readEntity(std::string_view text, std::size_t pos) {
    std::size_t semi = text.find(';', pos + 1);
    // Bounds the name to 11 characters, so an ampersand in prose is not paired with a semicolon
    // much further on.
    if (semi == std::string_view::npos || semi - pos > 12) return std::nullopt;
    std::string_view name = text.substr(pos + 1, semi - pos - 1);
    // Counts both the ampersand and the semicolon: for "amp" it is 5, the distance the caller
    // moves on.
    std::size_t used = semi - pos + 1;
    static const std::pair<std::string_view, std::string_view> named[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
    for (const auto& [n, v] : named) {
        if (equalsIgnoreCase(name, n)) return std::make_pair(std::string(v), used);
    }
    if (name.size() >= 2 && name[0] == '#') {
        uint32_t code = 0;
        bool hex = name[1] == 'x' || name[1] == 'X';
        // Skips "#x" or "#". A bare "#x" leaves no digits and is refused just below.
        std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) return std::nullopt;
        for (char c : digits) {
            int v = hex ? hexValue(c) : (isDigit(c) ? c - '0' : -1);
            if (v < 0) return std::nullopt;
            code = code * (hex ? 16 : 10) + static_cast<uint32_t>(v);
            // Checked after each digit, so the number cannot overflow: at most 0x10FFFF enters the
            // next multiplication by 16, which still fits in 32 bits.
            if (code > 0x10FFFF) return std::nullopt;
        }
        if (!validCodePoint(code)) return std::nullopt;
        std::string out;
        appendUtf8(out, code);
        return std::make_pair(out, used);
    }
    return std::nullopt;
}

// Used for attribute values. An ampersand that starts no known reference is copied as it stands,
// and scanning goes on with the next byte.
std::string decodeEntities(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            if (auto e = readEntity(text, i)) {
                out += e->first;
                i += e->second;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

struct Attribute {
    std::string name;
    std::string value;
};

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    bool selfClosing = false;
    std::vector<Attribute> attributes;
    std::size_t end = 0;  // index just past '>'
};

// Reads a tag starting at text[pos] == '<'; nothing when the '<' starts no well-formed tag.
std::optional<Tag> readTag(std::string_view text, std::size_t pos) {
    Tag tag;
    std::size_t i = pos + 1;
    if (i < text.size() && text[i] == '/') {
        tag.closing = true;
        ++i;
    }
    // A letter must follow directly, so the sign in "a < b" stays text.
    if (i >= text.size() || !isAlpha(text[i])) return std::nullopt;
    while (i < text.size() && (isAlpha(text[i]) || isDigit(text[i]))) tag.name += lower(text[i++]);
    auto isNameChar = [](char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '_' || c == ':'; };
    // Each round skips blanks, then either finishes the tag or reads one attribute. Reaching the
    // end of the text before the tag is closed gives nothing, and the caller then shows the
    // opening sign as text.
    while (true) {
        while (i < text.size() && isSpace(text[i])) ++i;
        if (i >= text.size()) return std::nullopt;
        if (text[i] == '>') {
            tag.end = i + 1;
            return tag;
        }
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>') {
            tag.selfClosing = true;
            tag.end = i + 2;
            return tag;
        }
        if (!isNameChar(text[i])) return std::nullopt;
        Attribute attribute;
        while (i < text.size() && isNameChar(text[i])) attribute.name += lower(text[i++]);
        while (i < text.size() && isSpace(text[i])) ++i;
        // Without an equals sign the attribute is still recorded, with an empty value.
        if (i < text.size() && text[i] == '=') {
            ++i;
            while (i < text.size() && isSpace(text[i])) ++i;
            if (i >= text.size()) return std::nullopt;
            if (text[i] == '"' || text[i] == '\'') {
                char quote = text[i++];
                std::size_t close = text.find(quote, i);
                if (close == std::string_view::npos) return std::nullopt;
                // The closing quote is looked for in the raw text and the references are decoded
                // afterwards, so an encoded quote inside the value does not end it.
                attribute.value = decodeEntities(text.substr(i, close - i));
                i = close + 1;
            } else {
                std::size_t start = i;
                while (i < text.size() && !isSpace(text[i]) && text[i] != '>') ++i;
                attribute.value = decodeEntities(text.substr(start, i - start));
            }
        }
        tag.attributes.push_back(std::move(attribute));
    }
}

// Names are compared exactly, so pass them in lower case, as readTag stores them. The first of
// several equal attributes wins. The pointer refers into the tag and is null when the attribute is
// missing.
const std::string* findAttribute(const Tag& tag, std::string_view name) {
    for (const auto& a : tag.attributes) {
        if (a.name == name) return &a.value;
    }
    return nullptr;
}

// Reads an absolute size, or one relative to the enclosing size when a sign leads: "+2" inside 12
// gives 14. "-20" inside 12 would give -8, which is refused, and the caller then keeps the
// enclosing size.
std::optional<double> parseSize(std::string_view text, double enclosing) {
    text = trim(text);
    bool relative = false;
    double sign = 1;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        relative = true;
        sign = text[0] == '-' ? -1 : 1;
        text.remove_prefix(1);
    }
    if (text.empty() || !(isDigit(text[0]) || text[0] == '.')) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so "12px" is refused instead of being read as 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    double size = relative ? enclosing + sign * value : value;
    if (!std::isfinite(size) || size <= 0 || size > 10000) return std::nullopt;
    return size;
}

std::optional<TextAlign> parseAlign(std::string_view text) {
    text = trim(text);
    if (equalsIgnoreCase(text, "left")) return TextAlign::Left;
    if (equalsIgnoreCase(text, "center")) return TextAlign::Center;
    if (equalsIgnoreCase(text, "right")) return TextAlign::Right;
    return std::nullopt;
}

const char* alignName(TextAlign a) {
    switch (a) {
        case TextAlign::Center:
            return "CENTER";
        case TextAlign::Right:
            return "RIGHT";
        case TextAlign::Left:
            // Left leaves the switch and shares the final return.
            break;
    }
    return "LEFT";
}

// Holds the state of one parse. The result is moved out at the end, and the open tags are not
// reset, so use a new Reader for each text.
class Reader {
public:
    explicit Reader(const TextStyle& base) : base_(base) {}

    HtmlText read(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            if (c == '<') {
                if (text.compare(i, 4, "<!--") == 0) {
                    std::size_t close = text.find("-->", i + 4);
                    // A comment that is never closed swallows the rest of the text.
                    i = close == std::string_view::npos ? text.size() : close + 3;
                    continue;
                }
                if (auto tag = readTag(text, i)) {
                    handle(*tag);
                    i = tag->end;
                    continue;
                }
            } else if (c == '&') {
                if (auto e = readEntity(text, i)) {
                    // A line break written as a numeric reference acts like a typed one, so a '\r'
                    // from a reference does not end up inside a run.
                    if (e->first == "\r" || e->first == "\n") {
                        addBreak();
                    } else {
                        addText(e->first);
                    }
                    i += e->second;
                    continue;
                }
            } else if (c == '\r' || c == '\n') {
                addBreak();
                // "\r\n" counts as a single break.
                i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
                continue;
            }
            // Also reached by a less-than sign or ampersand that could not be read. Taking that
            // character unconditionally moves the loop forward; the text after it is then gathered
            // up to the next special character.
            std::size_t start = i++;
            while (i < text.size() && text[i] != '<' && text[i] != '&' && text[i] != '\r' && text[i] != '\n')
                ++i;
            addText(text.substr(start, i - start));
        }
        normalizeRuns(result_.runs);
        return std::move(result_);
    }

private:
    // An open tag with the complete style in force inside it, so closing a tag only has to drop
    // frames, without undoing single properties.
    struct Frame {
        std::string tag;
        TextStyle style;
    };

    const TextStyle& style() const { return frames_.empty() ? base_ : frames_.back().style; }

    bool atLineStart() const {
        // Searches backwards past empty runs for the last real character. Text with nothing in it
        // yet counts as a line start, so an opening paragraph adds no blank line.
        for (auto it = result_.runs.rbegin(); it != result_.runs.rend(); ++it) {
            if (!it->text.empty()) return it->text.back() == '\n';
        }
        return true;
    }

    void append(std::string_view text) {
        // Starts a new run only when the style has changed since the last one, which keeps
        // neighbouring text of equal style together.
        if (result_.runs.empty() || !(result_.runs.back().style == style())) {
            result_.runs.push_back(TextRun{std::string(), style()});
        }
        result_.runs.back().text += text;
    }

    // The break after a closed paragraph is held back until something follows, so a paragraph at
    // the very end leaves no empty last line. The flag is cleared first, so the break is added
    // once.
    void flushParagraphEnd() {
        if (paragraphEnded_) {
            paragraphEnded_ = false;
            append("\n");
        }
    }

    void addText(std::string_view text) {
        flushParagraphEnd();
        append(text);
    }

    void addBreak() {
        // A break right after a closed paragraph adds two line breaks: the pending one and its
        // own.
        flushParagraphEnd();
        append("\n");
    }

    void handle(const Tag& tag) {
        if (tag.closing) {
            // Searches from the innermost tag outwards and drops the match with everything opened
            // inside it. If a font was opened inside bold, closing bold ends both, and the later
            // closing font tag finds no match and is ignored.
            for (std::size_t k = frames_.size(); k-- > 0;) {
                if (frames_[k].tag == tag.name) {
                    frames_.resize(k);
                    if (tag.name == "p") paragraphEnded_ = true;
                    break;
                }
            }
            return;
        }
        // Tested before the self-closing case, so both spellings of the break tag work.
        if (tag.name == "br") {
            addBreak();
            return;
        }
        // A self-closed tag has no content to style, and pushing a frame for it would leave one
        // that nothing closes.
        if (tag.selfClosing) return;
        // Starts from a copy of the enclosing style, so attributes that are missing or unreadable
        // are inherited.
        TextStyle next = style();
        if (tag.name == "font") {
            if (const auto* v = findAttribute(tag, "color")) {
                if (auto rgb = parseTextColor(*v)) next.color = *rgb;
            }
            if (const auto* v = findAttribute(tag, "size")) {
                if (auto size = parseSize(*v, next.size)) next.size = *size;
            }
            if (const auto* v = findAttribute(tag, "face")) {
                std::string_view face = trim(*v);
                if (!face.empty()) next.font = std::string(face);
            }
        } else if (tag.name == "b") {
            next.bold = true;
        } else if (tag.name == "p") {
            // Moves to a new line with one break at most. Text a, a paragraph holding b, then text
            // c gives "a\nb\nc": the first break comes from here, the second from the pending end
            // when c is added.
            if (paragraphEnded_) {
                flushParagraphEnd();
            } else if (!atLineStart()) {
                append("\n");
            }
            if (const auto* v = findAttribute(tag, "align")) {
                auto a = parseAlign(*v);
                // Alignment belongs to the whole text, not to one paragraph; the first readable
                // value stays.
                if (a && !result_.align) result_.align = a;
            }
        } else {
            return;  // a tag we do not show: its content stays
        }
        frames_.push_back(Frame{tag.name, next});
    }

    TextStyle base_;
    std::vector<Frame> frames_;
    HtmlText result_;
    bool paragraphEnded_ = false;
};

// With no style to compare against, size and colour are written in full, and the face if there is
// one. Otherwise only what differs from the given style is written.
void writeFontOpen(std::string& out, const TextStyle& style, const TextStyle* against) {
    out += "<FONT";
    if (against ? style.font != against->font : !style.font.empty()) {
        // '=' as a reference too, so that no face can spell SIZE=" before the real one.
        std::string face;
        // The equals sign is replaced after escaping; done before, the ampersand of its reference
        // would be escaped again.
        for (char c : escapeHtml(style.font, true)) {
            if (c == '=') {
                face += "&#61;";
            } else {
                face += c;
            }
        }
        out += " FACE=\"" + face + "\"";
    }
    if (!against || style.size != against->size) out += " SIZE=\"" + formatTextSize(style.size) + "\"";
    if (!against || style.color != against->color) out += " COLOR=\"" + formatTextColor(style.color) + "\"";
    out += ">";
}

}  // namespace

HtmlText parseHtmlText(std::string_view markup, const TextStyle& base) {
    return Reader(base).read(markup);
}

std::string writeHtmlText(const std::vector<TextRun>& runs, const TextStyle& base,
                          std::optional<TextAlign> align) {
    std::string out;
    if (align) out += std::string("<P ALIGN=\"") + alignName(*align) + "\">";
    // The outer font tag carries the whole base style, so the runs inside need to state only their
    // differences. With base size 12, a run of size 14 gets its own tag with just the size.
    writeFontOpen(out, base, nullptr);
    for (const auto& run : runs) {
        if (run.text.empty()) continue;
        bool font =
            run.style.font != base.font || run.style.size != base.size || run.style.color != base.color;
        if (font) writeFontOpen(out, run.style, &base);
        if (run.style.bold) out += "<B>";
        std::size_t start = 0;
        // Writes the run line by line, with a break tag between the pieces. "a\n" gives a, the
        // break and an empty last piece, so a trailing break is kept.
        while (true) {
            std::size_t nl = run.text.find('\n', start);
            out += escapeHtml(
                std::string_view(run.text).substr(start, nl == std::string::npos ? nl : nl - start));
            if (nl == std::string::npos) break;
            out += "<BR>";
            start = nl + 1;
        }
        if (run.style.bold) out += "</B>";
        if (font) out += "</FONT>";
    }
    out += "</FONT>";
    if (align) out += "</P>";
    return out;
}

void normalizeRuns(std::vector<TextRun>& runs) {
    std::vector<TextRun> out;
    out.reserve(runs.size());
    for (auto& run : runs) {
        // Empty runs are dropped before styles are compared, so two equal runs with an empty one
        // between them still merge.
        if (run.text.empty()) continue;
        if (!out.empty() && out.back().style == run.style) {
            out.back().text += run.text;
        } else {
            out.push_back(std::move(run));
        }
    }
    runs = std::move(out);
}

std::vector<TextRun> plainTextRuns(std::string_view text, const TextStyle& style) {
    TextRun run{std::string(), style};
    run.text.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both "\r\n" and a lone '\r' become '\n', the break used inside runs. "a\r\nb" is stored
        // as "a\nb", and runsPlainText gives it back as "a\rb".
        if (text[i] == '\r') {
            run.text += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            run.text += text[i];
        }
    }
    std::vector<TextRun> runs;
    // Empty text gives no run at all, not one empty run.
    if (!run.text.empty()) runs.push_back(std::move(run));
    return runs;
}

std::string runsPlainText(const std::vector<TextRun>& runs) {
    std::string out;
    for (const auto& run : runs) {
        // Each break is swapped one byte for one byte, so offsets in the result equal those in the
        // joined runs.
        for (char c : run.text) out += c == '\n' ? '\r' : c;
    }
    return out;
}

std::string escapeHtml(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                // Quotes need escaping only inside an attribute value; in running text they fall
                // through and are copied.
                if (attribute) {
                    out += "&quot;";
                    break;
                }
                [[fallthrough]];
            default:
                out += c;
        }
    }
    return out;
}

std::string formatTextSize(double size) {
    // Whole sizes are written without a decimal point, 12.0 as "12". The bound keeps the
    // conversion to an integer within range; other sizes, such as 12.5, take the shortest form
    // that reads back to the same number.
    if (std::isfinite(size) && size == std::floor(size) && std::fabs(size) < 1e15) {
        return std::to_string(static_cast<long long>(size));
    }
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, size);
    return ec == std::errc() ? std::string(buffer, end) : std::string("12");
}

std::string formatTextColor(uint32_t rgb) {
    char buffer[8];
    // The mask keeps the output to six digits, so '#', the digits and the final NUL fill the 8
    // bytes exactly.
    std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return buffer;
}

std::optional<uint32_t> parseTextColor(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text[0] == '#') {
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    // The length is checked after the prefix is removed, so the digits may also stand without one.
    // Six digits at most keep the value within 24 bits.
    if (text.size() != 6 && text.size() != 3) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        int v = hexValue(c);
        if (v < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(v);
        // In the short form each digit counts twice: "#F80" reads as FF8800.
        if (text.size() == 3) value = value * 16 + static_cast<uint32_t>(v);
    }
    return value;
}

namespace {

// The well-formed sequence that starts at i, or 0 bytes where none does (a stray or cut-off
// byte, an overlong form, a surrogate or a code past the last plane).
Utf8Char decodeSequence(std::string_view text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) return {b, i, 1};
    // The leading bits of the first byte give the length. A continuation byte or an impossible
    // first byte gives 0, and a sequence running past the end of the text is refused with it.
    const std::size_t length = (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return {0xFFFD, i, 0};
    // Removes the length bits from the first byte. For C3 A9 the length is 2 and the mask 0x1F,
    // leaving 3; the next byte adds 0x29, and (3 << 6) | 0x29 is E9.
    uint32_t c = b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto n = static_cast<unsigned char>(text[i + k]);
        if ((n & 0xC0) != 0x80) return {0xFFFD, i, 0};
        c = (c << 6) | (n & 0x3F);
    }
    static const uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // The smallest code allowed for each length rules out overlong forms: C0 80 decodes to 0,
    // below the 0x80 that two bytes need.
    if (c < minimum[length] || !validCodePoint(c)) return {0xFFFD, i, 0};
    return {c, i, length};
}

}  // namespace

std::vector<Utf8Char> decodeUtf8(std::string_view text) {
    std::vector<Utf8Char> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        Utf8Char ch = decodeSequence(text, i);
        // Taking one byte at a time means the loop always advances and no input is lost. A
        // three-byte character cut off after two bytes gives two replacement characters.
        if (ch.length == 0) ch = Utf8Char{0xFFFD, i, 1};  // a bad byte stands for itself
        out.push_back(ch);
        i += ch.length;
    }
    return out;
}

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = decodeSequence(text, i).length;
        // Uses the decoder directly, since decodeUtf8 has already replaced bad bytes. A
        // replacement character properly encoded in the text still counts as valid.
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Counts characters as decodeUtf8 sees them, so each bad byte counts as one.
std::size_t utf8Length(std::string_view text) {
    return decodeUtf8(text).size();
}

// Writes one to four bytes by the size of the code. The code is not checked here; readEntity rules
// out surrogates and values past 0x10FFFF before calling.
void appendUtf8(std::string& out, char32_t code) {
    auto c = static_cast<uint32_t>(code);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace rt
