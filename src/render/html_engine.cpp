// The pages of the advert and promotion web views: parsed and laid out with litehtml, drawn
// with Cairo and the game's own font through Pango. A page is outside input, so one that is
// too large or nested too deep is refused before layout (the slot then shows as failed).
#include "render/html_engine.h"

#include <cairo.h>
#include <gumbo.h>
#include <litehtml/litehtml.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <map>

#include "render/text_engine.h"
#include "rt/bitmap.h"

namespace render {

namespace {

// The look of a page before its own styles: block layout for the usual elements, and the
// page's head (title, scripts, styles) never drawn.
constexpr const char* kMasterCss = R"CSS(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset,
h1, h2, h3, h4, h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer,
section, article, nav, aside, main, figure, figcaption { display: block; }
head, title, script, style, noscript, meta, link, template { display: none; }
li { display: list-item; }
body { margin: 8px; font-size: 16px; color: #000000; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 0.83em 0; font-weight: bold; }
p, ul, ol, dl { margin: 1em 0; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
b, strong, th { font-weight: bold; }
i, em { font-style: italic; }
center { text-align: center; }
a { color: #0645ad; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
td, th { display: table-cell; padding: 1px; }
br { display: block; }
hr { border-top: 1px solid #888888; margin: 0.5em 0; }
pre { white-space: pre; }
)CSS";

// Checked on the raw text before any parsing; a page of exactly 524288 bytes still passes.
constexpr std::size_t kMaxPageBytes = 512 * 1024;
// The root counts as level 1, so 256 levels pass and 257 are refused.
constexpr int kMaxDepth = 256;

// The deepest level of the tree, or the first level found past the limit: the walk stops there, so
// a result above kMaxDepth only says "too deep", not how deep.
int depthOf(const GumboNode* root) {
    // Iterative, so a hostile page cannot overflow the stack here either.
    int deepest = 0;
    std::vector<std::pair<const GumboNode*, int>> todo{{root, 1}};
    while (!todo.empty()) {
        auto [node, depth] = todo.back();
        todo.pop_back();
        if (depth > deepest) deepest = depth;
        if (deepest > kMaxDepth) return deepest;
        // Other node types end the walk here, since they do not keep their data in `v.element`; a
        // template does, and its insides count towards the depth.
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            todo.push_back({static_cast<const GumboNode*>(children.data[i]), depth + 1});
    }
    return deepest;
}

// The text of a node and everything below it, joined in order. It calls itself once per level, so
// it must run only on a tree whose depth has been checked; parse() does that before scan().
std::string textOf(const GumboNode* node) {
    std::string out;
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) return node->v.text.text;
    if (node->type != GUMBO_NODE_ELEMENT) return out;
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        out += textOf(static_cast<const GumboNode*>(children.data[i]));
    return out;
}

// The first <title> and every <img src> of the page, in document order.
void scan(const GumboNode* root, std::string& title, bool& haveTitle, std::vector<std::string>& images) {
    std::vector<const GumboNode*> todo{root};
    while (!todo.empty()) {
        const GumboNode* node = todo.back();
        todo.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT) continue;
        if (node->v.element.tag == GUMBO_TAG_TITLE && !haveTitle) {
            // Set even when the title is empty, so a later title never takes the place of the
            // first.
            haveTitle = true;
            title = textOf(node);
        }
        if (node->v.element.tag == GUMBO_TAG_IMG) {
            if (const GumboAttribute* src = gumbo_get_attribute(&node->v.element.attributes, "src"))
                images.push_back(src->value);
        }
        const GumboVector& children = node->v.element.children;
        // Pushed last to first because the stack gives back the newest entry: children a, b, c go
        // in as c, b, a and come out as a, b, c, each with its sub-tree before the next. That
        // keeps the document order.
        for (unsigned i = children.length; i-- > 0;)
            todo.push_back(static_cast<const GumboNode*>(children.data[i]));
    }
}

// Text of nothing but white space gives an empty string.
std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n\f";
    auto a = s.find_first_not_of(ws);
    if (a == std::string::npos) return "";
    auto b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

// A font as litehtml knows it by its id. Copies share the one `desc` pointer and do not free it;
// the entry in `fonts_` stands for the ownership, ended by delete_font() or the container's
// destructor.
struct Font {
    PangoFontDescription* desc = nullptr;
    litehtml::font_metrics metrics;
    bool underline = false;
};

// What litehtml calls back into to measure text, ask sizes and draw. The same object serves
// layout, when `cr` is null, and drawing, when Page::draw() has set it; the drawing methods return
// at once without it. The document keeps a plain pointer to this container, so the container has
// to outlive it.
class Container final : public litehtml::document_container {
public:
    explicit Container(PangoTextLayout::Impl& text) : text_(text) {}
    ~Container() {
        for (auto& [id, f] : fonts_) pango_font_description_free(f.desc);
    }

    // Keyed by the source exactly as the page writes it, since the lookups compare whole strings;
    // an entry may hold null.
    std::map<std::string, std::shared_ptr<rt::BitmapData>> images;
    // Borrowed from Page::draw() for the length of one drawing, null at other times.
    cairo_t* cr = nullptr;
    int viewWidth = 0;
    // The height found by the last layout. It is 0 while the first layout runs, and that is what
    // the page's media features and client box then report.
    int viewHeight = 0;
    std::string clicked;

    // The family the page asks for is ignored: every font is made in the game's own family, and
    // only size, weight, slant and underline follow the page.
    litehtml::uint_ptr create_font(const char*, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override {
        Font f;
        f.desc = pango_font_description_new();
        pango_font_description_set_family(f.desc, text_.family.c_str());
        // The size is in pixels, given to Pango in its own units: 16 becomes 16 * PANGO_SCALE. An
        // absolute size leaves the context's resolution out of it, and a size of 0 is raised to 1.
        pango_font_description_set_absolute_size(f.desc, std::max(1, size) * PANGO_SCALE);
        pango_font_description_set_weight(f.desc, weight >= 600 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(
            f.desc, italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        f.underline = (decoration & litehtml::font_decoration_underline) != 0;
        PangoFontMetrics* m = pango_context_get_metrics(text_.context.get(), f.desc, nullptr);
        // Ascent and descent are each rounded up to whole pixels before they are added, so the
        // line height has room for both: 13.2 and 3.4 give 14 + 4 = 18.
        f.metrics.ascent =
            static_cast<int>(std::ceil(pango_font_metrics_get_ascent(m) / double(PANGO_SCALE)));
        f.metrics.descent =
            static_cast<int>(std::ceil(pango_font_metrics_get_descent(m) / double(PANGO_SCALE)));
        f.metrics.height = f.metrics.ascent + f.metrics.descent;
        f.metrics.x_height = std::max(1, size / 2);
        pango_font_metrics_unref(m);
        if (fm) *fm = f.metrics;
        // Counted up before use, so the first id is 1 and 0 never names a font; ids are not reused
        // after a font is deleted.
        const litehtml::uint_ptr id = ++nextFont_;
        fonts_[id] = f;
        return id;
    }
    void delete_font(litehtml::uint_ptr id) override {
        auto it = fonts_.find(id);
        if (it == fonts_.end()) return;
        pango_font_description_free(it->second.desc);
        fonts_.erase(it);
    }
    // Both measuring and drawing go through here, so a word is drawn with the same layout its
    // width was taken from. An unknown id leaves the layout on the context's default font.
    GObjectPtr<PangoLayout> layoutFor(const char* text, litehtml::uint_ptr id) {
        GObjectPtr<PangoLayout> layout(pango_layout_new(text_.context.get()));
        auto it = fonts_.find(id);
        if (it != fonts_.end()) pango_layout_set_font_description(layout.get(), it->second.desc);
        pango_layout_set_text(layout.get(), text, -1);
        return layout;
    }
    int text_width(const char* text, litehtml::uint_ptr id) override {
        auto layout = layoutFor(text, id);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout.get(), &w, &h);
        return w;
    }
    void draw_text(litehtml::uint_ptr, const char* text, litehtml::uint_ptr id, litehtml::web_color color,
                   const litehtml::position& pos) override {
        if (!cr) return;
        auto layout = layoutFor(text, id);
        auto it = fonts_.find(id);
        const int descent = it != fonts_.end() ? it->second.metrics.descent : 0;
        // The baseline is found from the bottom of the box with the rounded descent, then the
        // layout is moved up by its own unrounded baseline, because Pango places a layout by its
        // top left corner. With the bottom at 40, a descent of 4 and a layout baseline of 14.5,
        // the baseline is 36 and the top 21.5.
        const double baseline = pos.bottom() - descent;
        const double top = baseline - pango_layout_get_baseline(layout.get()) / double(PANGO_SCALE);
        setColor(color);
        cairo_move_to(cr, pos.left(), top);
        pango_cairo_show_layout(cr, layout.get());
        // The underline is not part of the Pango layout; it is a bar one pixel thick, starting one
        // pixel below the baseline and as wide as the box litehtml gave the text.
        if (it != fonts_.end() && it->second.underline) {
            cairo_rectangle(cr, pos.left(), baseline + 1, pos.width, 1);
            cairo_fill(cr);
        }
    }
    // At 96 pixels to 72 points, 12 points make 16 pixels; whole-number division drops the rest,
    // so 10 points make 13.
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 16; }
    const char* get_default_font_name() const override { return text_.family.c_str(); }
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
        if (!cr) return;
        setColor(marker.color);
        // Half the shorter side of the marker's box, and at least half a pixel so a tiny marker
        // still shows: a box of 6 by 8 gives a radius of 3.
        const double r = std::max(1, std::min(marker.pos.width, marker.pos.height)) / 2.0;
        cairo_arc(cr, marker.pos.x + marker.pos.width / 2.0, marker.pos.y + marker.pos.height / 2.0, r, 0,
                  2 * M_PI);
        cairo_fill(cr);
    }
    // Every picture is fetched before the page is laid out; nothing loads from here.
    void load_image(const char*, const char*, bool) override {}
    void get_image_size(const char* src, const char*, litehtml::size& sz) override {
        auto it = images.find(src ? src : "");
        // A picture that is not there, or was set to null, reports no size, so it adds none of its
        // own to the layout.
        if (it == images.end() || !it->second) {
            sz.width = sz.height = 0;
            return;
        }
        sz.width = it->second->width();
        sz.height = it->second->height();
    }
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
        if (!cr) return;
        cairo_save(cr);
        // The two clips work together: paint lands only where the rounded border box and the clip
        // box overlap. The save and restore around them keep both from reaching what is drawn
        // next.
        roundedBox(bg.border_box, bg.border_radius);
        cairo_clip(cr);
        cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
        cairo_clip(cr);
        if (bg.color.alpha > 0) {
            setColor(bg.color);
            cairo_paint(cr);
        }
        auto it = images.find(bg.image);
        if (!bg.image.empty() && it != images.end() && it->second) {
            const rt::BitmapData& img = *it->second;
            // The surface uses the bitmap's pixels in place, without a copy. It serves purely as a
            // source, so Cairo reads through the cast pointer and does not write to it.
            cairo_surface_t* s = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(img.pixels().data())),
                CAIRO_FORMAT_ARGB32, img.width(), img.height(), img.width() * 4);
            // A size not above zero means the picture's own size. A 50 pixel wide picture asked
            // for at 100 is scaled by 2, after the move to its position, so the position itself is
            // not scaled.
            const double w = bg.image_size.width > 0 ? bg.image_size.width : img.width();
            const double h = bg.image_size.height > 0 ? bg.image_size.height : img.height();
            cairo_translate(cr, bg.position_x, bg.position_y);
            cairo_scale(cr, w / img.width(), h / img.height());
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(cr);
            // The context still holds its own reference as the current source, which the restore
            // below gives up; the pixels are not needed after this method.
            cairo_surface_destroy(s);
        }
        cairo_restore(cr);
    }
    void draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& p,
                      bool) override {
        if (!cr) return;
        // Fills one side as a plain strip; a side with no width, or with style none or hidden, is
        // left out.
        auto side = [&](const litehtml::border& border, double x, double y, double w, double h) {
            if (border.width <= 0 || border.style == litehtml::border_style_none ||
                border.style == litehtml::border_style_hidden)
                return;
            setColor(border.color);
            cairo_rectangle(cr, x, y, w, h);
            cairo_fill(cr);
        };
        const bool rounded = b.radius.top_left_x > 0 || b.radius.top_right_x > 0 ||
                             b.radius.bottom_left_x > 0 || b.radius.bottom_right_x > 0;
        // Rounded corners are stroked as one outline when the top and left widths agree, with the
        // top side's colour and width used all round. Other boxes go on to the four straight
        // strips.
        if (rounded && b.top.width > 0 && b.top.width == b.left.width) {
            setColor(b.top.color);
            cairo_set_line_width(cr, b.top.width);
            // A stroke lies half on each side of its path, so the path is moved in by half the
            // width to keep the border inside the box: a 4 pixel border on a box 100 wide follows
            // a path starting 2 in and 96 wide.
            litehtml::position inner(p.x + b.top.width / 2, p.y + b.top.width / 2, p.width - b.top.width,
                                     p.height - b.top.width);
            roundedBox(inner, b.radius);
            cairo_stroke(cr);
            return;
        }
        // The strips overlap at the corners, so the order shows when colours differ: left and
        // right are painted over the ends of top and bottom.
        side(b.top, p.x, p.y, p.width, b.top.width);
        side(b.bottom, p.x, p.bottom() - b.bottom.width, p.width, b.bottom.width);
        side(b.left, p.x, p.y, b.left.width, p.height);
        side(b.right, p.right() - b.right.width, p.y, b.right.width, p.height);
    }
    void set_caption(const char*) override {}
    void set_base_url(const char*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    // Keeps the address for linkAt(), which sends the press and release that lead here; nothing is
    // opened.
    void on_anchor_click(const char* url, const litehtml::element::ptr&) override {
        clicked = url ? url : "";
    }
    void set_cursor(const char*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        // Works byte by byte on ASCII letters. The bytes of a multi-byte UTF-8 character all lie
        // above that range, so kana pass through unchanged.
        for (char& c : text) {
            if (tt == litehtml::text_transform_uppercase && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
            if (tt == litehtml::text_transform_lowercase && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        }
    }
    // Pages bring no outside style sheets: everything an advert needs is in the page.
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
        if (!cr) return;
        // Each clip is a saved state of its own, undone by one del_clip(); nested clips therefore
        // narrow one another. The rectangle is used without the corner radii.
        cairo_save(cr);
        cairo_rectangle(cr, pos.x, pos.y, pos.width, pos.height);
        cairo_clip(cr);
        ++clips_;
    }
    void del_clip() override {
        // The count keeps a stray call from restoring a state that was not saved here, which would
        // put the Cairo context into an error state.
        if (!cr || clips_ == 0) return;
        cairo_restore(cr);
        --clips_;
    }
    void get_client_rect(litehtml::position& client) const override {
        client = litehtml::position(0, 0, viewWidth, viewHeight);
    }
    std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        // Null tells litehtml to make its own element for the tag.
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = viewWidth;
        media.height = media.device_height = viewHeight;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        // The same 96 pixels to the inch that pt_to_px() uses.
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "ja";
        culture = "JP";
    }
    // Japanese has no spaces: a line may break wherever Pango's line-break analysis allows,
    // so a line of kana wraps inside its box instead of running past it.
    void split_text(const char* text, const std::function<void(const char*)>& on_word,
                    const std::function<void(const char*)>& on_space) override {
        const int bytes = static_cast<int>(std::strlen(text));
        const int chars = static_cast<int>(g_utf8_strlen(text, bytes));
        // Pango wants one entry more than there are characters, for the position after the last
        // one.
        std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(chars) + 1);
        pango_get_log_attrs(text, bytes, -1, pango_language_from_string("ja"), attrs.data(), chars + 1);
        std::string word;
        const char* p = text;
        for (int i = 0; i < chars; ++i) {
            const char* next = g_utf8_next_char(p);
            const std::string ch(p, next);
            // Only these ASCII characters are spaces here; the full-width space stays part of a
            // word.
            const bool space = ch == " " || ch == "\t" || ch == "\n" || ch == "\r" || ch == "\f";
            if (space) {
                if (!word.empty()) on_word(word.c_str());
                word.clear();
                on_space(ch.c_str());
            } else {
                // The flag at i means a break is allowed before character i, so the word gathered
                // so far ends there. "日本 go" comes out as the words "日" and "本", a space, then
                // "go"; the break before "g" finds an empty word and sends nothing.
                if (attrs[static_cast<std::size_t>(i)].is_line_break && !word.empty()) {
                    on_word(word.c_str());
                    word.clear();
                }
                word += ch;
            }
            p = next;
        }
        // The last word has no space or break after it to send it.
        if (!word.empty()) on_word(word.c_str());
    }

private:
    void setColor(const litehtml::web_color& c) {
        cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
    }
    // Makes the path of a box with rounded corners and leaves it current, for the caller to clip
    // to or stroke. The horizontal radius of each corner serves for both directions, so corners
    // are quarter circles.
    void roundedBox(const litehtml::position& p, const litehtml::border_radiuses& r) {
        const double x = p.x, y = p.y, w = p.width, h = p.height;
        // No radius may pass half the shorter side, or the arcs of neighbouring corners would run
        // into each other: 30 on a box of 100 by 20 becomes 10.
        auto clampR = [&](int v) { return std::max(0.0, std::min<double>(v, std::min(w, h) / 2)); };
        const double tl = clampR(r.top_left_x), tr = clampR(r.top_right_x), br = clampR(r.bottom_right_x),
                     bl = clampR(r.bottom_left_x);
        cairo_new_path(cr);
        cairo_move_to(cr, x + tl, y);
        cairo_line_to(cr, x + w - tr, y);
        // Angles grow clockwise here, as y runs down the picture, so this arc goes from the top of
        // its circle to the right. With no radius the lines meet in a square corner.
        if (tr > 0) cairo_arc(cr, x + w - tr, y + tr, tr, -M_PI / 2, 0);
        cairo_line_to(cr, x + w, y + h - br);
        if (br > 0) cairo_arc(cr, x + w - br, y + h - br, br, 0, M_PI / 2);
        cairo_line_to(cr, x + bl, y + h);
        if (bl > 0) cairo_arc(cr, x + bl, y + h - bl, bl, M_PI / 2, M_PI);
        cairo_line_to(cr, x, y + tl);
        if (tl > 0) cairo_arc(cr, x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    }

    PangoTextLayout::Impl& text_;
    std::map<litehtml::uint_ptr, Font> fonts_;
    litehtml::uint_ptr nextFont_ = 0;
    // Clips set and not yet taken off again.
    int clips_ = 0;
};

// One page, from its text to its pixels. Pictures are set first, then layout() builds the
// document, and after that draw(), contentHeight() and linkAt() have something to work on. Before
// a layout they do nothing, give 0 and give an empty string.
class Page final : public rt::HtmlPage {
public:
    Page(std::shared_ptr<PangoTextLayout> text, std::shared_ptr<litehtml::context> ctx, std::string html,
         std::string title, std::vector<std::string> images)
        : text_(std::move(text)),
          ctx_(std::move(ctx)),
          container_(text_->impl()),
          html_(std::move(html)),
          title_(std::move(title)),
          images_(std::move(images)) {}

    std::string title() const override { return title_; }
    std::vector<std::string> imageSources() const override { return images_; }
    void setImage(const std::string& src, std::shared_ptr<rt::BitmapData> image) override {
        container_.images[src] = std::move(image);
        // Picture sizes go into the layout, so the document is dropped and the next layout()
        // builds it again from `html_`. Setting all pictures before laying out saves building it
        // more than once.
        doc_.reset();
    }
    void layout(int width) override {
        container_.viewWidth = std::max(1, width);
        // A document that is still there is kept and merely laid out again, so a change of width
        // does not parse the page anew.
        if (!doc_) doc_ = litehtml::document::createFromUTF8(html_.c_str(), &container_, ctx_.get());
        if (doc_) doc_->render(container_.viewWidth);
        container_.viewHeight = doc_ ? doc_->height() : 0;
    }
    int contentHeight() const override { return doc_ ? doc_->height() : 0; }
    void draw(rt::BitmapData& target) override {
        if (!doc_ || target.disposed()) return;
        // Cairo draws straight into the bitmap's own pixels, four bytes each with no padding
        // between rows.
        cairo_surface_t* s = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(target.pixels().data()), CAIRO_FORMAT_ARGB32, target.width(),
            target.height(), target.width() * 4);
        container_.cr = cairo_create(s);
        // The page's background covers the whole view, as a browser's canvas takes the
        // colour of the html element, or else of the body.
        if (auto root = doc_->root()) {
            const litehtml::background* bg = root->get_background(true);
            // A fully transparent colour counts as no colour, so the body is asked then too.
            if (!bg || bg->m_color.alpha == 0)
                if (auto body = root->select_one("body")) bg = body->get_background(true);
            if (bg && bg->m_color.alpha > 0) {
                cairo_set_source_rgba(container_.cr, bg->m_color.red / 255.0, bg->m_color.green / 255.0,
                                      bg->m_color.blue / 255.0, bg->m_color.alpha / 255.0);
                cairo_paint(container_.cr);
            }
        }
        // Limits the drawing to the bitmap, so what lies below its last row is not drawn when the
        // page is taller.
        litehtml::position clip(0, 0, target.width(), target.height());
        doc_->draw(0, 0, 0, &clip);
        cairo_destroy(container_.cr);
        // Cleared so that no later callback draws through the destroyed context.
        container_.cr = nullptr;
        // Drawing is finished and flushed into the pixels before the bitmap is marked as changed.
        cairo_surface_flush(s);
        cairo_surface_destroy(s);
        target.markChanged();
    }
    // Finds a link by playing a press and a release at the point and seeing whether litehtml
    // reports a clicked anchor. The point is in page coordinates, given as the view position as
    // well.
    std::string linkAt(int x, int y) override {
        if (!doc_) return "";
        litehtml::position::vector redraw;
        // Without this, a point beside every link would give the link found by an earlier call.
        container_.clicked.clear();
        doc_->on_lbutton_down(x, y, x, y, redraw);
        doc_->on_lbutton_up(x, y, x, y, redraw);
        return container_.clicked;
    }

private:
    // Declared before `container_`, which is built from a reference into it and must be destroyed
    // first.
    std::shared_ptr<PangoTextLayout> text_;
    std::shared_ptr<litehtml::context> ctx_;
    Container container_;
    std::string html_;
    std::string title_;
    std::vector<std::string> images_;
    // Declared last so that it is destroyed first: it still calls the container, to delete its
    // fonts among other things.
    litehtml::document::ptr doc_;
};

// Makes the pages. One litehtml context, with the default styles loaded once, is shared by them
// all.
class Engine final : public rt::HtmlEngine {
public:
    explicit Engine(std::shared_ptr<PangoTextLayout> text)
        : text_(std::move(text)), ctx_(std::make_shared<litehtml::context>()) {
        ctx_->load_master_stylesheet(kMasterCss);
    }
    // Checks a page and takes out its title and picture sources, giving null with `error` set when
    // it is refused. The Gumbo tree serves for that alone; litehtml parses the text again at the
    // first layout.
    std::unique_ptr<rt::HtmlPage> parse(const std::string& html, std::string& error) override {
        if (html.size() > kMaxPageBytes) {
            error = "page too large";
            return nullptr;
        }
        GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
        if (!out) {
            error = "page unreadable";
            return nullptr;
        }
        const int depth = depthOf(out->root);
        std::string title;
        bool haveTitle = false;
        std::vector<std::string> images;
        // Skipped for a tree that is too deep, since reading a title calls itself level by level.
        if (depth <= kMaxDepth) scan(out->root, title, haveTitle, images);
        // Freed before either way out; the title and sources are copies by now and do not point
        // into the tree.
        gumbo_destroy_output(&kGumboDefaultOptions, out);
        if (depth > kMaxDepth) {
            error = "page nested too deep";
            return nullptr;
        }
        // The page takes its own shares of the text engine and the context, so it can outlive this
        // engine.
        return std::make_unique<Page>(text_, ctx_, html, trimmed(title), std::move(images));
    }
    std::shared_ptr<rt::BitmapData> decodeImage(const std::string& bytes) override {
        return decodePicture(bytes.data(), bytes.size());
    }

private:
    std::shared_ptr<PangoTextLayout> text_;
    std::shared_ptr<litehtml::context> ctx_;
};

}  // namespace

std::shared_ptr<rt::HtmlEngine> makeHtmlEngine(std::shared_ptr<PangoTextLayout> text) {
    return std::make_shared<Engine>(std::move(text));
}

}  // namespace render
