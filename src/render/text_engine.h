#pragma once
// Inside the Pango text layout: the font set and context, and a laid-out text that the
// compositor draws line by line at exactly the positions the measurement gave.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/render.h"

namespace render {

struct GObjectUnref {
    void operator()(void* p) const { g_object_unref(p); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// A request laid out: the Pango layout, the game-side result, and the Pango line of each
// result line.
struct ShapedText {
    GObjectPtr<PangoLayout> layout;
    rt::TextLayoutResult result;
    std::vector<PangoLayoutLine*> lines;  // owned by `layout`
};

struct PangoTextLayout::Impl {
    explicit Impl(const std::string& fontFile);
    ~Impl();

    ShapedText shape(const rt::TextLayoutRequest& request) const;
    // Draws the laid-out lines with the text area's top-left corner at (x, y) in the
    // current user space of `cr`.
    static void draw(cairo_t* cr, const ShapedText& text, double x, double y);

    FcConfig* config = nullptr;
    GObjectPtr<PangoFontMap> fontMap;
    GObjectPtr<PangoContext> context;
    std::string family;
    // Measured layouts by request, written out byte for byte (see layout()).
    std::mutex resultsMutex;
    std::unordered_map<std::string, rt::TextLayoutResult> results;
};

}  // namespace render
