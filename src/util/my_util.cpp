/*
 * Stateless helpers that turn numbers and texts into display strings, build the addresses the game
 * opens, and pass picture work on to util_detail. The openers of server pages read the domain and
 * app data through root(), percent-encode the values they insert and end in webOpen, which
 * swallows any std::exception from the browser. Their address is built before webOpen's try block
 * is entered, so a missing Main still reaches the caller as std::logic_error. The two
 * digit-grouping formatters share splitNumberText, which keeps signs, fractions and exponents out
 * of the grouping.
 */
#include "util/my_util.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "rt/browser.h"
#include "rt/device.h"
#include "rt/display_object.h"
#include "rt/number.h"
#include "rt/random.h"
#include "rt/runtime.h"
#include "rt/settings.h"
#include "rt/text_field.h"
#include "shell/main.h"
#include "util/picture_ops.h"
#include "util/util_hooks.h"

namespace {

// Turns a null instance into an exception, so callers use the reference without a check of their
// own. checkJP and webOpen do not come through here and therefore work before a Main exists.
Main& root() {
    Main* main = Main::getInstance();
    if (!main) throw std::logic_error("MyUtil: the application root has not been made");
    return *main;
}

std::string appNumber() {
    return rt::numberToString(root().appID);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number's text split into its sign, its leading run of digits and the rest (a fraction
// or an exponent), so that grouping touches only the integer digits.
struct NumberParts {
    std::string sign;
    std::string digits;
    std::string rest;
};

// "-1234.5" gives "-", "1234" and ".5"; "1e+21" gives "", "1" and "e+21". Text with no digit after
// the optional minus lands in rest whole, so the formatters hand it back unchanged.
NumberParts splitNumberText(const std::string& text) {
    NumberParts p;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') p.sign = "-", ++i;
    std::size_t begin = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    p.digits = text.substr(begin, i - begin);
    p.rest = text.substr(i);
    return p;
}

// Expects a whole number of 0 or more: 7 gives "07", while 123 keeps its three digits.
std::string twoDigits(double v) {
    return (v < 10 ? "0" : "") + rt::numberToString(v);
}

}  // namespace

int32_t MyUtil::xGetRandom(int32_t nMin, int32_t nMax) {
    return xGetRandom(nMin, nMax, rt::Runtime::current().random());
}

int32_t MyUtil::xGetRandom(int32_t nMin, int32_t nMax, rt::Random& random) {
    // In doubles throughout: the span of the whole 32-bit range does not overflow, and the
    // sum always lies between the two ends.
    const double span = static_cast<double>(nMax) - static_cast<double>(nMin) + 1;
    // The offset is cut before nMin is added, which keeps negative ranges even: for -2 to 2 and a
    // draw of 0.1, 0.5 is cut to 0 and gives -2, whereas cutting the sum -1.5 would give -1.
    return rt::toInt32(static_cast<double>(nMin) + std::trunc(random.next() * span));
}

std::string MyUtil::trim(std::string_view text) {
    return trimSpacesAndLineEnds(text);
}

bool MyUtil::checkJP() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime) return false;
    // A device that is present decides alone; the settings are asked only when there is no device.
    if (const auto& device = runtime->services().device) return device->language == "ja";
    if (const auto& settings = runtime->services().settings) return settings->language == "ja";
    return false;
}

void MyUtil::webOpen(const std::string& url) {
    // Where the page could not be opened the game carries on as if it had.
    try {
        rt::Runtime* runtime = rt::Runtime::currentOrNull();
        if (!runtime) return;
        if (const auto& browser = runtime->services().browser) browser->open(url);
    } catch (const std::exception&) {
    }
}

rt::Point MyUtil::getGlobalPoint(const rt::DisplayObject& obj) {
    return obj.localToGlobal({0, 0});
}

std::string MyUtil::numberFormat(double number) {
    NumberParts p = splitNumberText(rt::numberToString(number));
    std::string grouped;
    const std::size_t n = p.digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        grouped.push_back(p.digits[i]);
        // Digits still to come after this one. In "12345" three are left after the 2, so the comma
        // falls there and gives "12,345"; the test for more than 0 keeps a comma off the end.
        const std::size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) grouped.push_back(',');
    }
    return p.sign + grouped + p.rest;
}

void MyUtil::_review() {
    webOpen(root().domain + "/api_v1/review.php?app_id=" + encodeQueryValue(appNumber()));
}

void MyUtil::_line_friend() {
    // The suffix is part of the encoded value; hyphens and letters are unreserved, so it passes
    // through unchanged.
    webOpen(root().domain + "/qv-friend?" + encodeQueryValue(appNumber() + "-banner"));
}

TextRows MyUtil::textFieldToArrayArray(const rt::TextField& field, std::string_view separator, int firstRow,
                                       int firstCell) {
    return textFieldToArrayArray(field.text(), separator, firstRow, firstCell);
}

TextRows MyUtil::textFieldToArrayArray(std::string_view text, std::string_view separator, int firstRow,
                                       int firstCell) {
    // The leading :: is needed to reach the free function; without it the name would find this
    // member again and recurse without end.
    return ::textFieldToArrayArray(text, separator, firstRow, firstCell);
}

TextCells MyUtil::textFieldToArray(const rt::TextField& field, std::string_view separator, int pos) {
    return textFieldToArray(field.text(), separator, pos);
}

TextCells MyUtil::textFieldToArray(std::string_view text, std::string_view separator, int pos) {
    // Kept in a named local because the pieces are views into it; each is copied into its own
    // string before this goes out of scope. With "a,b,,c" cut at commas, pos 0 gives a, b, an
    // empty text and c, while pos 1 gives an unset entry, a and b.
    const std::string trimmed = trim(text);
    const std::vector<std::string_view> pieces = splitAt(trimmed, separator);
    TextCells out;
    if (pos == 0) {
        for (std::string_view piece : pieces) out.emplace_back(std::string(piece));
        return out;
    }
    // A negative pos adds no unset entries, yet still stops at the first empty piece, unlike pos
    // 0.
    out.resize(static_cast<std::size_t>(std::max(pos, 0)));
    for (std::string_view piece : pieces) {
        if (piece.empty()) break;
        out.emplace_back(std::string(piece));
    }
    return out;
}

std::string MyUtil::formatZero(double n, int k) {
    // The sign is taken off first so that the zeros go between it and the digits.
    if (n < 0) return "-" + formatZero(-n, k);
    const std::string text = rt::numberToString(n);
    const std::size_t point = text.find('.');
    // Without a point, find gives npos and substr takes the whole text.
    const std::string whole = text.substr(0, point);
    // A fixed run of 25 zeros goes in front and the last k characters are kept: 7 with k = 3 keeps
    // "007", and 1234 with k = 3 keeps "234". At most 25 zeros are ever added, and a k of 0 or
    // less leaves the integer part empty.
    const std::string filled = std::string(25, '0') + whole;
    const std::size_t keep = static_cast<std::size_t>(std::max(k, 0));
    std::string out = keep >= filled.size() ? filled : filled.substr(filled.size() - keep);
    if (point != std::string::npos) out += "." + text.substr(point + 1);
    return out;
}

std::string MyUtil::numberFormatJP(double n) {
    std::string text = rt::numberToString(n);
    // The counter shows nothing above 9999兆9999億9999万9999.
    const std::string tenQuadrillion = "10000000000000000";
    if (std::size_t at = text.find(tenQuadrillion); at != std::string::npos)
        text.replace(at, tenQuadrillion.size(), "9999999999999999");
    static const char* const kWords[] = {"万", "億", "兆", "京", "垓"};
    NumberParts p = splitNumberText(text);
    std::string out;
    const std::size_t len = p.digits.size();
    for (std::size_t i = 0; i < len; ++i) {
        out.push_back(p.digits[i]);
        const std::size_t right = len - 1 - i;  // digits still to come
        // As in numberFormat, but in fours: for 123456789 eight digits follow the 1, so group 2
        // adds 億, and four follow the 5, so group 1 adds 万. Groups of zeros are written out too:
        // 100000000 reads 1億0000万0000.
        if (right > 0 && right % 4 == 0) {
            const std::size_t group = right / 4;  // 1 after the last four digits
            // The bound keeps the index inside kWords; a group beyond the last word gets no word
            // at all.
            if (group <= std::size(kWords)) out += kWords[group - 1];
        }
    }
    return p.sign + out + p.rest;
}

std::vector<std::string> MyUtil::secToArray(double seconds) {
    // Written as a negation so that NaN is caught as well; infinity is turned away because fmod of
    // it is NaN.
    if (!(seconds > 0) || std::isinf(seconds)) return {"00", "00", "00"};
    // 3725.9 is cut to 3725: one hour, then 125 seconds left for two minutes, then 5, giving "01",
    // "02", "05".
    const double s = std::trunc(seconds);
    const double hours = std::floor(s / 3600);
    const double minutes = std::floor(std::fmod(s, 3600) / 60);
    const double rest = std::fmod(s, 60);
    return {twoDigits(hours), twoDigits(minutes), twoDigits(rest)};
}

std::string MyUtil::Han2Zen(std::string_view text) {
    std::string out;
    // A digit grows from one byte to three, so this is the most the result can need.
    out.reserve(text.size() * 3);
    // Going byte by byte cannot split a character: the bytes of multi-byte UTF-8 are all 0x80 or
    // above, never match a digit and are copied as they stand.
    for (char c : text) {
        if (isDigit(c)) {
            // U+FF10 + d in UTF-8.
            out += "\xEF\xBC";
            out.push_back(static_cast<char>(0x90 + (c - '0')));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

rt::ColorTransform MyUtil::meidoTint(double lightness) {
    rt::ColorTransform ct;
    if (lightness < 0) {
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 + lightness;
    } else {
        // At 0.3 the multipliers are 0.7 and the offsets 76.5, so white stays at 178.5 + 76.5 =
        // 255 and black rises to 76.5. At -0.3 the branch above gives the same 0.7 with no offset,
        // which leaves black as it is.
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 - lightness;
        ct.redOffset = ct.greenOffset = ct.blueOffset = 255 * lightness;
    }
    return ct;
}

void MyUtil::meidoChange(rt::DisplayObject& clip, double lightness) {
    // The tint starts from a fresh transform, not from the clip's current one, so repeated calls
    // do not add up and an earlier colour tint is replaced. Only the two alpha values are carried
    // over.
    rt::ColorTransform ct = meidoTint(lightness);
    ct.alphaMultiplier = clip.colorTransform().alphaMultiplier;
    ct.alphaOffset = clip.colorTransform().alphaOffset;
    clip.setColorTransform(ct);
}

std::shared_ptr<rt::BitmapData> MyUtil::createReSizeBitmapData(const std::shared_ptr<rt::BitmapData>& bitmap,
                                                               double scale) {
    return util_detail::resizeBitmap(bitmap, scale, false);
}

std::shared_ptr<rt::BitmapData> MyUtil::clipToBitmapData(const rt::DisplayObject& clip, double x, double y,
                                                         double width, double height, double scale) {
    return util_detail::drawRegion(clip, x, y, width, height, scale, false, 0xFF000000);
}

std::string MyUtil::encodeQueryValue(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Unsigned, because a negative char shifted right would give an index outside kHex. A
        // space becomes "%20", and あ becomes "%E3%81%82".
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

std::string MyUtil::appLink() {
    Main& main = root();
    return main.domain + "/" + main.push_app_id;
}

std::string MyUtil::shareText(const std::string& text) {
    return root().appName + "\n" + text + "\n" + "アプリ→" + appLink();
}

void MyUtil::_line(const std::string& text) {
    webOpen(root().domain + "/api_v1/line_ver2.php?in_msg=" + encodeQueryValue(shareText(text)));
}

void MyUtil::_fb(const std::string& text) {
    // The separators stay outside the encoded parts, while an ampersand inside the message becomes
    // "%26" and cannot start a parameter of its own.
    webOpen(root().domain + "/api_v1/fb.php?app_id=" + encodeQueryValue(appNumber()) +
            "&fb_ins=1&in_msg=" + encodeQueryValue(text));
}

// The apps' own schemes; the browser opens web addresses only, so on this platform these
// are turned away by webOpen like any other address that is no web page.
void MyUtil::_line_kidou() {
    webOpen("line://nv/chat");
}
void MyUtil::_tw_kidou() {
    webOpen("twitter://post?message=");
}
void MyUtil::_fb_kidou() {
    webOpen("fb://messaging");
}
void MyUtil::_insta_kidou() {
    webOpen("instagram://app");
}

void MyUtil::setShare(rt::TextField& field, const std::string& text) {
    std::string whole =
        root().appName + "\n" + (text.empty() ? "" : text + "\n") + "アプリ→" + appLink() + "\n";
    if (std::size_t lf = whole.find('\n'); lf != std::string::npos) whole[lf] = '\r';
    field.setText(whole);
}

void MyUtil::copyShare(const rt::TextField& field) {
    std::string text = field.text();
    // The counterpart of the swap in setShare, so the break after the app name is a line feed
    // again in the copied text.
    if (std::size_t cr = text.find('\r'); cr != std::string::npos) text[cr] = '\n';
    // With no hook set nothing is copied, and the caller is not told.
    if (const auto& copy = utilHooks().setClipboardText) copy(text);
}
