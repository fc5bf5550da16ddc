/*
 * Keeps a field's text as a list of styled runs and turns it into a measured layout. Changes to
 * text, format, wrapping or box end in relayout(), which builds a request from the current state,
 * has the layout service measure it, and may then resize and move the box. Setters for the
 * background and border skip that and only bump the content version, since the request holds
 * nothing of them. Whole-text replacement goes through replaceRuns(), while range formatting first
 * cuts the runs at the range's ends.
 */
#include "rt/text_field.h"

#include <algorithm>
#include <cmath>

#include "rt/fixed_text_layout.h"
#include "rt/html_text.h"
#include "rt/runtime.h"

namespace rt {

namespace {

// Handles the members that a run can carry; alignment and leading belong to the whole field, so
// callers apply those themselves. A size of 0 or less, or NaN, is ignored and the old one stays.
// Colour keeps its low 24 bits: 0xFF112233 becomes 0x112233.
void applyFormat(TextStyle& style, const TextFormat& format) {
    if (format.font) style.font = *format.font;
    if (format.size && *format.size > 0) style.size = *format.size;
    if (format.color) style.color = *format.color & 0xFFFFFF;
    if (format.bold) style.bold = *format.bold;
}

}  // namespace

// Laid out at once, so the measured size and line count already answer for a field that never gets
// any text.
TextField::TextField(std::shared_ptr<TextLayout> layout) : layoutOverride_(std::move(layout)) {
    setMouseEnabled(false);
    relayout();
}

// Looked up for each layout and not kept, so a field built before there is a runtime uses that
// runtime's service from its next change on. The fallback is one static object shared by all
// fields.
TextLayout& TextField::layoutService() const {
    if (layoutOverride_) return *layoutOverride_;
    if (Runtime* runtime = Runtime::currentOrNull()) {
        if (runtime->services().textLayout) return *runtime->services().textLayout;
    }
    static FixedTextLayout fallback;
    return fallback;
}

std::string TextField::text() const {
    return runsPlainText(runs_);
}

void TextField::setText(std::string_view text) {
    replaceRuns(plainTextRuns(text, defaultStyle_), defaultAlign_);
}

// New text takes the default format, not the style of the last run, and the field's current
// alignment and leading stay, unlike in setText().
void TextField::appendText(std::string_view text) {
    for (auto& run : plainTextRuns(text, defaultStyle_)) runs_.push_back(std::move(run));
    normalizeRuns(runs_);
    relayout();
}

std::size_t TextField::length() const {
    std::size_t n = 0;
    for (const auto& run : runs_) n += utf8Length(run.text);
    return n;
}

std::string TextField::htmlText() const {
    std::optional<TextAlign> align;
    // Left out only when both alignments are left. A left field whose default is centre must write
    // it, or setHtmlText() would read the mark-up back as centred.
    if (align_ != TextAlign::Left || defaultAlign_ != TextAlign::Left) align = align_;
    return writeHtmlText(runs_, defaultStyle_, align);
}

void TextField::setHtmlText(std::string_view markup) {
    HtmlText parsed = parseHtmlText(markup, defaultStyle_);
    replaceRuns(std::move(parsed.runs), parsed.align.value_or(defaultAlign_));
}

// Alignment and leading start afresh with the new content, so values given through setTextFormat()
// last only until the next setText() or setHtmlText().
void TextField::replaceRuns(std::vector<TextRun> runs, TextAlign align) {
    runs_ = std::move(runs);
    normalizeRuns(runs_);
    align_ = align;
    leading_ = defaultLeading_;
    relayout();
}

TextFormat TextField::defaultTextFormat() const {
    TextFormat f;
    f.font = defaultStyle_.font;
    f.size = defaultStyle_.size;
    f.color = defaultStyle_.color;
    f.bold = defaultStyle_.bold;
    f.align = defaultAlign_;
    f.leading = defaultLeading_;
    return f;
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    applyFormat(defaultStyle_, format);
    if (format.align) defaultAlign_ = *format.align;
    if (format.leading) defaultLeading_ = *format.leading;
    if (runs_.empty()) {
        align_ = defaultAlign_;
        leading_ = defaultLeading_;
    }
    // The runs are unchanged, but an empty field is measured in the default style, so its height
    // can change here.
    relayout();
}

// An index on a run boundary cuts nothing, and one at or past the end returns runs_.size(). The
// index counts characters while the cut needs a byte offset, hence the decoding. Inserting shifts
// the later runs, so run indexes taken earlier for those no longer hold.
std::size_t TextField::splitAt(std::size_t index) {
    std::size_t start = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        if (index == start) return r;
        auto chars = decodeUtf8(runs_[r].text);
        if (index < start + chars.size()) {
            std::size_t byte = chars[index - start].byte;
            TextRun tail{runs_[r].text.substr(byte), runs_[r].style};
            runs_[r].text.resize(byte);
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(r) + 1, std::move(tail));
            return r + 1;
        }
        start += chars.size();
    }
    return runs_.size();
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    const auto n = static_cast<long long>(length());
    long long b = begin < 0 ? 0 : begin;
    // Widened before adding 1 so that the largest int cannot overflow. With 5 characters, begin 3
    // and end -1 give 3..4, and begin 9 clamps to the empty range 5..5.
    long long e = begin < 0 ? n : (end < 0 ? static_cast<long long>(begin) + 1 : end);
    b = std::clamp(b, 0LL, n);
    e = std::clamp(e, 0LL, n);
    if (b < e) {
        // The lower end must be cut first, as its cut may shift the upper one. For the single run
        // "abcd" and range 1..3, the first cut leaves "a", "bcd" and returns 1; the second leaves
        // "a", "bc", "d" and returns 2, so just run 1 is restyled.
        std::size_t first = splitAt(static_cast<std::size_t>(b));
        std::size_t last = splitAt(static_cast<std::size_t>(e));
        for (std::size_t r = first; r < last; ++r) applyFormat(runs_[r].style, format);
        normalizeRuns(runs_);
    }
    // Applied even when the character range is empty.
    if (format.align) align_ = *format.align;
    if (format.leading) leading_ = *format.leading;
    relayout();
}

TextFormat TextField::getTextFormat(int begin, int end) const {
    const auto n = static_cast<long long>(length());
    long long b = begin < 0 ? 0 : begin;
    long long e = begin < 0 ? n : (end < 0 ? static_cast<long long>(begin) + 1 : end);
    b = std::clamp(b, 0LL, n);
    e = std::clamp(e, 0LL, n);
    TextFormat f;
    f.align = align_;
    f.leading = leading_;
    bool first = true;
    std::size_t start = 0;
    for (const auto& run : runs_) {
        auto count = static_cast<long long>(utf8Length(run.text));
        long long runBegin = static_cast<long long>(start), runEnd = runBegin + count;
        start += static_cast<std::size_t>(count);
        if (runEnd <= b || runBegin >= e) continue;
        const TextStyle& s = run.style;
        if (first) {
            f.font = s.font;
            f.size = s.size;
            f.color = s.color;
            f.bold = s.bold;
            first = false;
            continue;
        }
        // Later runs are compared with the first one in the range. A member once reset stays
        // unset, so a third run that matches the first again cannot bring it back.
        if (f.font && *f.font != s.font) f.font.reset();
        if (f.size && *f.size != s.size) f.size.reset();
        if (f.color && *f.color != s.color) f.color.reset();
        if (f.bold && *f.bold != s.bold) f.bold.reset();
    }
    // No run was in the range, as in an empty field or with begin at or past the end of the text.
    if (first) {
        f.font = defaultStyle_.font;
        f.size = defaultStyle_.size;
        f.color = defaultStyle_.color;
        f.bold = defaultStyle_.bold;
    }
    return f;
}

void TextField::setTextColor(uint32_t rgb) {
    rgb &= 0xFFFFFF;
    defaultStyle_.color = rgb;
    for (auto& run : runs_) run.style.color = rgb;
    normalizeRuns(runs_);
    relayout();
}

void TextField::setWordWrap(bool on) {
    wordWrap_ = on;
    relayout();
}

void TextField::setMultiline(bool on) {
    multiline_ = on;
    relayout();
}

void TextField::setAutoSize(TextFieldAutoSize mode) {
    autoSize_ = mode;
    relayout();
}

void TextField::setBackground(bool on) {
    background_ = on;
    bumpContentVersion();
}

void TextField::setBackgroundColor(uint32_t rgb) {
    backgroundColor_ = rgb & 0xFFFFFF;
    bumpContentVersion();
}

void TextField::setBorder(bool on) {
    border_ = on;
    bumpContentVersion();
}

void TextField::setBorderColor(uint32_t rgb) {
    borderColor_ = rgb & 0xFFFFFF;
    bumpContentVersion();
}

void TextField::setWidth(double v) {
    // The absolute value lets a mirrored field work: at scaleX -2, a width of 200 gives a box of
    // 100. At scale 0 the value is used as the box width undivided.
    double s = std::fabs(scaleX());
    setBoxSize(s > 0 ? v / s : v, boxHeight_);
}

void TextField::setHeight(double v) {
    double s = std::fabs(scaleY());
    setBoxSize(boxWidth_, s > 0 ? v / s : v);
}

// Negative and non-finite sizes become 0. With autoSize on, relayout() then replaces the height,
// and without word wrap the width too.
void TextField::setBoxSize(double width, double height) {
    boxWidth_ = std::isfinite(width) ? std::max(0.0, width) : 0.0;
    boxHeight_ = std::isfinite(height) ? std::max(0.0, height) : 0.0;
    relayout();
}

TextLayoutRequest TextField::layoutRequest() const {
    TextLayoutRequest request;
    request.runs = runs_;
    request.emptyStyle = defaultStyle_;
    bool boxFollowsText = autoSize_ != TextFieldAutoSize::None && !wordWrap_;
    // The default box of 100 leaves 96 for text. A box that follows its text asks for 0, because
    // its old width must not affect the new measurement.
    request.width = boxFollowsText ? 0 : boxWidth_ - 2 * kGutter;
    request.wordWrap = wordWrap_;
    request.multiline = multiline_;
    request.align = align_;
    request.leading = leading_;
    return request;
}

// One pass is enough: the sizes written here are not inputs of the request that was just measured.
// Without wrap the request's width is 0, and with wrap only the height changes.
void TextField::relayout() {
    layout_ = layoutService().layout(layoutRequest());
    if (autoSize_ != TextFieldAutoSize::None) {
        if (!wordWrap_) {
            double newWidth = layout_.textWidth + 2 * kGutter;
            // x is in the parent's units and the box in the field's own, hence the scale. At
            // scaleX 2, a box going from 100 to 60 gives -80, so x moves by +40 for Center and +80
            // for Right.
            double grown = (newWidth - boxWidth_) * scaleX();
            if (autoSize_ == TextFieldAutoSize::Center) {
                setX(x() - grown / 2);
            } else if (autoSize_ == TextFieldAutoSize::Right) {
                setX(x() - grown);
            }
            boxWidth_ = newWidth;
        }
        boxHeight_ = layout_.textHeight + 2 * kGutter;
    }
    bumpContentVersion();
}

Rectangle TextField::localContentBounds() const {
    return {0, 0, boxWidth_, boxHeight_};
}

// The whole box counts as hit, gaps between letters included, and the shape flag makes no
// difference.
bool TextField::hitTestLocalContent(double x, double y, bool) const {
    return localContentBounds().contains(x, y);
}

}  // namespace rt
