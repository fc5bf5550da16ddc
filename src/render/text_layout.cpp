#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "render/text_engine.h"
#include "rt/html_text.h"

namespace render {

namespace {

// The font set is the shipped file alone. Outlines are drawn unhinted and anti-aliased in
// grey, so a line measures and looks the same on every machine and at every scale; bold is
// made by emboldening the one regular face (the gothic ships no bold).
constexpr const char* kFontRules = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="font">
    <edit name="hinting" mode="assign"><bool>false</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintnone</const></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more"><const>medium</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
)";

constexpr double kMinSize = 0.5;
constexpr double kMaxSize = 2000;

double clampSize(double size) {
    return std::isfinite(size) ? std::clamp(size, kMinSize, kMaxSize) : 12.0;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// One character of the laid-out text and where it came from in the request.
struct CharPlace {
    std::size_t layoutByte;
    std::size_t run;
    std::size_t runByte;
    std::size_t index;  // in characters of the whole text
    char32_t code;
};

void addAttribute(PangoAttrList* list, PangoAttribute* attr, std::size_t start, std::size_t end) {
    attr->start_index = static_cast<guint>(start);
    attr->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attr);
}

// A wrapped paragraph whose last line holds this many characters or fewer ("の。", "を！")
// reads as a stray line: the text is wrapped again a little narrower so that more of it
// comes down onto that line.
constexpr std::size_t kShortestLastLine = 2;
// How far narrower, in halves of the text's size: up to four characters.
constexpr int kNarrowerSteps = 8;
// What a stray line is mended with when narrowing cannot: a line break inside the paragraph.
constexpr char32_t kLineSeparator = U'\u2028';

// The lines Pango made, and whether some wrapped paragraph (one that takes two lines or
// more) ends in a stray line. Breaks and spaces are not counted as characters.
struct LineCount {
    int lines = 0;
    bool strayLastLine = false;
};

LineCount countLines(PangoLayout* layout, const std::vector<CharPlace>& places) {
    LineCount out;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        auto* pl = static_cast<PangoLayoutLine*>(l->data);
        ++out.lines;
        const bool lastOfParagraph =
            !l->next || static_cast<PangoLayoutLine*>(l->next->data)->is_paragraph_start;
        if (!lastOfParagraph || pl->is_paragraph_start) continue;
        const std::size_t begin = std::size_t(pl->start_index);
        const std::size_t end = begin + std::size_t(pl->length);
        std::size_t shown = 0;
        for (auto it = std::lower_bound(places.begin(), places.end(), begin,
                                        [](const CharPlace&p, std::size_t b) { return p.layoutByte < b; });
             it != places.end() && it->layoutByte < end; ++it)
            if (it->code != U'\n' && !isSpace(it->code)) ++shown;
        if (shown > 0 && shown <= kShortestLastLine) out.strayLastLine = true;
    }
    return out;
}

// Wraps the layout at `width`, or, when that leaves a stray last line, at the widest
// narrower width that leaves none in as many lines. Pango keeps the Japanese line-break
// rules (no line starts with 。、！？ー, a small kana or a closing bracket) at every width.
// False when a stray line is left (the layout then stands wrapped at `width`).
bool wrapWithoutStrayLines(PangoLayout* layout, double width, double size,
                           const std::vector<CharPlace>& places) {
    pango_layout_set_width(layout, int(width * PANGO_SCALE));
    const LineCount first = countLines(layout, places);
    if (!first.strayLastLine || first.lines < 2) return true;
    for (int k = 1; k <= kNarrowerSteps; ++k) {
        const double narrower = width - k * size / 2;
        if (narrower < size * 2) break;
        pango_layout_set_width(layout, int(narrower * PANGO_SCALE));
        const LineCount again = countLines(layout, places);
        if (again.lines == first.lines && !again.strayLastLine) return true;
        if (again.lines > first.lines) break;
    }
    pango_layout_set_width(layout, int(width * PANGO_SCALE));
    return false;
}

// For each wrapped paragraph of the layout that ends in a stray line: the character (of
// the whole text) before which its line before the last should end instead, the latest
// place Pango allows a break at that leaves three characters or more on both lines.
std::vector<std::size_t> earlierBreaks(PangoLayout* layout, const std::vector<CharPlace>& places) {
    std::vector<std::size_t> out;
    int count = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &count);
    if (!attrs || std::size_t(count) < places.size()) return out;
    const auto placeAt = [&](std::size_t byte) {
        return std::size_t(
            std::lower_bound(places.begin(), places.end(), byte,
                             [](const CharPlace& p, std::size_t b) { return p.layoutByte < b; }) -
            places.begin());
    };
    const auto counted = [&](std::size_t from, std::size_t to) {
        std::size_t n = 0;
        for (std::size_t i = from; i < to && i < places.size(); ++i)
            n += places[i].code != U'\n' && !isSpace(places[i].code);
        return n;
    };
    PangoLayoutLine* before = nullptr;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        auto* pl = static_cast<PangoLayoutLine*>(l->data);
        const bool lastOfParagraph =
            !l->next || static_cast<PangoLayoutLine*>(l->next->data)->is_paragraph_start;
        if (lastOfParagraph && !pl->is_paragraph_start && before) {
            const std::size_t lineStart = placeAt(std::size_t(pl->start_index));
            const std::size_t paragraphEnd = placeAt(std::size_t(pl->start_index + pl->length));
            const std::size_t shown = counted(lineStart, paragraphEnd);
            if (shown > 0 && shown <= kShortestLastLine) {
                const std::size_t previousStart = placeAt(std::size_t(before->start_index));
                for (std::size_t i = lineStart; i-- > previousStart + 1;) {
                    if (!attrs[i].is_line_break) continue;
                    if (counted(i, paragraphEnd) > kShortestLastLine &&
                        counted(previousStart, i) > kShortestLastLine)
                        out.push_back(places[i].index);
                    if (counted(i, paragraphEnd) > kShortestLastLine) break;
                }
            }
        }
        before = pl;
    }
    return out;
}

}  // namespace

PangoTextLayout::Impl::Impl(const std::string& fontFile) {
    config = FcConfigCreate();
    if (!config) throw std::runtime_error("text: cannot make a font configuration");
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontRules), FcTrue) ||
        !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(fontFile.c_str()))) {
        FcConfigDestroy(config);
        throw std::runtime_error("text: cannot read the game's font " + fontFile);
    }
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    FcChar8* name = nullptr;
    if (!fonts || fonts->nfont < 1 ||
        FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &name) != FcResultMatch) {
        FcConfigDestroy(config);
        throw std::runtime_error("text: the font file holds no font: " + fontFile);
    }
    family = reinterpret_cast<const char*>(name);

    fontMap.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
    if (!fontMap) {
        FcConfigDestroy(config);
        throw std::runtime_error("text: cairo has no FreeType font backend");
    }
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap.get()), config);
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap.get()), 72);

    context.reset(pango_font_map_create_context(fontMap.get()));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context.get(), FALSE);
}

PangoTextLayout::Impl::~Impl() {
    context.reset();
    fontMap.reset();
    FcConfigDestroy(config);
}

ShapedText PangoTextLayout::Impl::shape(const rt::TextLayoutRequest& request) const {
    // The text Pango sees: the runs joined, a single-line field's breaks left out, tabs as
    // spaces and other control characters dropped (they mean nothing in the game's texts).
    // `forced`: characters (of the whole text, in order) that a line separator is put
    // before, where a stray last line is mended by hand.
    std::string text;
    std::vector<CharPlace> places;
    std::size_t index = 0;
    struct Span {
        std::size_t start, end;
        const rt::TextStyle* style;
    };
    std::vector<Span> spans;
    ShapedText shaped;
    PangoLayout* layout = nullptr;
    auto build = [&](const std::vector<std::size_t>& forced) {
        text.clear();
        places.clear();
        spans.clear();
        index = 0;
        auto nextForced = forced.begin();
        for (std::size_t r = 0; r < request.runs.size(); ++r) {
            const rt::TextRun& run = request.runs[r];
            const std::size_t start = text.size();
            for (const rt::Utf8Char& u : rt::decodeUtf8(run.text)) {
                char32_t c = u.code;
                ++index;
                if (c == U'\n' && !request.multiline) continue;
                if (c == U'\t') c = U' ';
                if ((c < 0x20 && c != U'\n') || (c >= 0x7F && c < 0xA0)) continue;
                if (nextForced != forced.end() && *nextForced == index - 1) {
                    rt::appendUtf8(text, kLineSeparator);
                    ++nextForced;
                }
                places.push_back({text.size(), r, u.byte, index - 1, c});
                rt::appendUtf8(text, c);
            }
            if (text.size() > start) spans.push_back({start, text.size(), &run.style});
        }
        // The last style reaches past the end: the empty line after a final break is as
        // high as the text it follows.
        if (!spans.empty()) spans.back().end = G_MAXUINT;
        PangoAttrList* attrs = pango_attr_list_new();
        for (const Span& span : spans) {
            const rt::TextStyle& s = *span.style;
            addAttribute(attrs,
                         pango_attr_size_new_absolute(int(std::lround(clampSize(s.size) * PANGO_SCALE))),
                         span.start, span.end);
            addAttribute(attrs, pango_attr_weight_new(s.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL),
                         span.start, span.end);
            auto channel = [&](int shift) { return guint16(((s.color >> shift) & 0xFF) * 257); };
            addAttribute(attrs, pango_attr_foreground_new(channel(16), channel(8), channel(0)), span.start,
                         span.end);
        }

        shaped.layout.reset(pango_layout_new(context.get()));
        layout = shaped.layout.get();
        PangoFontDescription* desc = pango_font_description_new();
        pango_font_description_set_family(desc, family.c_str());
        pango_font_description_set_absolute_size(desc, clampSize(request.emptyStyle.size) * PANGO_SCALE);
        pango_font_description_set_weight(desc,
                                          request.emptyStyle.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(layout, desc);
        pango_font_description_free(desc);
        pango_layout_set_text(layout, text.data(), int(text.size()));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    };
    build({});
    const bool wrap =
        request.wordWrap && request.multiline && request.width > 0 && std::isfinite(request.width);
    if (wrap) {
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        double size = clampSize(request.emptyStyle.size);
        for (const Span& span : spans) size = std::max(size, clampSize(span.style->size));
        const double width = std::min(request.width, 1e6);
        if (!wrapWithoutStrayLines(layout, width, size, places)) {
            // No narrower width mends it in as many lines (another paragraph would wrap):
            // the stray paragraphs break earlier by hand, at a break Pango allows there.
            const std::vector<std::size_t> forced = earlierBreaks(layout, places);
            if (!forced.empty()) {
                build(forced);
                pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
                pango_layout_set_width(layout, int(width * PANGO_SCALE));
            }
        }
    } else {
        pango_layout_set_width(layout, -1);
    }
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);

    // Lines, measured and placed here rather than by Pango, so that the leading, alignment
    // and trailing-space rules are the game's own and drawing uses the same numbers.
    rt::TextLayoutResult& result = shaped.result;
    const double leading = std::isfinite(request.leading) ? request.leading : 0;
    double y = 0;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        auto* pl = static_cast<PangoLayoutLine*>(l->data);
        PangoRectangle logical;
        pango_layout_line_get_extents(pl, nullptr, &logical);
        rt::TextLine line;
        line.ascent = -double(logical.y) / PANGO_SCALE;
        line.descent = double(logical.y + logical.height) / PANGO_SCALE;

        const std::size_t begin = std::size_t(pl->start_index);
        const std::size_t end = begin + std::size_t(pl->length);
        auto first = std::lower_bound(places.begin(), places.end(), begin,
                                      [](const CharPlace& p, std::size_t b) { return p.layoutByte < b; });
        if (first != places.end()) {
            line.firstRun = first->run;
            line.firstByte = first->runByte;
            line.firstChar = first->index;
        } else if (!request.runs.empty()) {
            line.firstRun = request.runs.size() - 1;
            line.firstByte = request.runs.back().text.size();
            line.firstChar = index;
        }
        for (auto it = std::lower_bound(places.begin(), places.end(), end,
                                        [](const CharPlace&p, std::size_t b) { return p.layoutByte < b; });
             it != first;) {
            --it;
            if (it->code == U'\n' || isSpace(it->code)) continue;
            int x = 0;
            pango_layout_line_index_to_x(pl, int(it->layoutByte), TRUE, &x);
            line.width = double(x) / PANGO_SCALE;
            break;
        }
        if (!result.lines.empty()) y += leading;
        line.y = y;
        y += line.ascent + line.descent;
        result.textWidth = std::max(result.textWidth, line.width);
        result.lines.push_back(line);
        shaped.lines.push_back(pl);
    }
    result.textHeight = y;
    const double alignWidth =
        request.width > 0 && std::isfinite(request.width) ? request.width : result.textWidth;
    for (rt::TextLine& line : result.lines) {
        if (request.align == rt::TextAlign::Center) {
            line.x = (alignWidth - line.width) / 2;
        } else if (request.align == rt::TextAlign::Right) {
            line.x = alignWidth - line.width;
        }
    }
    return shaped;
}

void PangoTextLayout::Impl::draw(cairo_t* cr, const ShapedText& text, double x, double y) {
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const rt::TextLine& line = text.result.lines[i];
        cairo_move_to(cr, x + line.x, y + line.y + line.ascent);
        pango_cairo_show_layout_line(cr, text.lines[i]);
    }
}

PangoTextLayout::PangoTextLayout(const std::string& fontFile) : impl_(std::make_unique<Impl>(fontFile)) {}

PangoTextLayout::~PangoTextLayout() = default;

namespace {
// Layouts kept for asking again; past this many they are all let go.
constexpr std::size_t kKeptLayouts = 1024;

// Everything a layout is measured from, written out byte for byte.
std::string requestKey(const rt::TextLayoutRequest& request) {
    std::string out;
    auto bytes = [&out](const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); };
    auto text = [&](const std::string& t) {
        const std::size_t n = t.size();
        bytes(&n, sizeof n);
        out += t;
    };
    auto style = [&](const rt::TextStyle& s) {
        text(s.font);
        bytes(&s.size, sizeof s.size);
        bytes(&s.color, sizeof s.color);
        out += s.bold ? '1' : '0';
    };
    const std::size_t runs = request.runs.size();
    bytes(&runs, sizeof runs);
    for (const rt::TextRun& run : request.runs) {
        text(run.text);
        style(run.style);
    }
    style(request.emptyStyle);
    bytes(&request.width, sizeof request.width);
    bytes(&request.leading, sizeof request.leading);
    out += request.wordWrap ? '1' : '0';
    out += request.multiline ? '1' : '0';
    out += char('0' + int(request.align));
    return out;
}
}  // namespace

rt::TextLayoutResult PangoTextLayout::layout(const rt::TextLayoutRequest& request) {
    // Fields made again and again with one text (the labels of an effect, a counter coming
    // back to a number) are measured once.
    std::string key = requestKey(request);
    {
        std::lock_guard<std::mutex> lock(impl_->resultsMutex);
        if (auto it = impl_->results.find(key); it != impl_->results.end()) return it->second;
    }
    rt::TextLayoutResult result = impl_->shape(request).result;
    std::lock_guard<std::mutex> lock(impl_->resultsMutex);
    if (impl_->results.size() >= kKeptLayouts) impl_->results.clear();
    impl_->results.emplace(std::move(key), result);
    return result;
}

int PangoTextLayout::unknownGlyphs(const rt::TextLayoutRequest& request) {
    return pango_layout_get_unknown_glyphs_count(impl_->shape(request).layout.get());
}

std::vector<std::string> PangoTextLayout::fontFamilies(const rt::TextLayoutRequest& request) {
    ShapedText shaped = impl_->shape(request);
    std::vector<std::string> families;
    for (PangoLayoutLine* line : shaped.lines) {
        for (GSList* r = line->runs; r; r = r->next) {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
            std::string name =
                pango_font_description_get_family(d) ? pango_font_description_get_family(d) : "";
            pango_font_description_free(d);
            if (std::find(families.begin(), families.end(), name) == families.end()) families.push_back(name);
        }
    }
    return families;
}

const std::string& PangoTextLayout::family() const {
    return impl_->family;
}

}  // namespace render
