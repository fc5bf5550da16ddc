/*
 * Draws display trees into bitmaps through a Compositor and fills in the render side of
 * rt::Services. installRenderServices gets one shared PangoTextLayout for the asset folder and
 * hands it to the text service, the rasterizer and, when there is a phone, the HTML engine. Each
 * draw puts a Cairo surface over the target bitmap, sets the clip, has the compositor draw the
 * tree and then ends its pass.
 */
#include <cmath>
#include <map>

#include "render/compositor.h"
#include "render/html_engine.h"
#include "render/render.h"
#include "rt/settings.h"
#include "rt/virtual_platform.h"

namespace render {

std::string fontFile(const std::string& assetDir) {
    return (assetDir.empty() ? rt::defaultAssetDir() : assetDir) + "/fonts/ipaexg.ttf";
}

std::shared_ptr<PangoTextLayout> sharedTextLayout(const std::string& assetDir) {
    // Reading the font set is the slow part of making a layout; every runtime of the
    // process (the game, each test) shares one per font file.
    static std::map<std::string, std::shared_ptr<PangoTextLayout>> layouts;
    const std::string file = fontFile(assetDir);
    // The slot is created empty first; if the constructor throws, it stays null and the next call
    // tries again.
    auto& layout = layouts[file];
    if (!layout) layout = std::make_shared<PangoTextLayout>(file);
    return layout;
}

CairoRasterizer::CairoRasterizer(std::shared_ptr<PangoTextLayout> text)
    : compositor_(std::make_unique<Compositor>(std::move(text))) {}

// Defined here because unique_ptr needs the full Compositor type to delete it, and render.h only
// declares it.
CairoRasterizer::~CairoRasterizer() = default;

void CairoRasterizer::draw(rt::BitmapData& target, const rt::DisplayObject& source, const rt::Matrix& m,
                           const rt::Rectangle* clip) {
    if (target.disposed() || target.width() < 1 || target.height() < 1) return;
    SurfacePtr surface = wrapBitmap(target);
    ContextPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    bool visible = true;
    // Without a clip the whole target is open; a clip with a NaN or infinite value counts as
    // empty.
    if (clip) {
        if (std::isfinite(clip->x) && std::isfinite(clip->y) && std::isfinite(clip->width) &&
            std::isfinite(clip->height) && !clip->isEmpty()) {
            cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
            cairo_clip(cr);
        } else {
            visible = false;  // an empty clip lets nothing through
        }
    }
    if (visible) compositor_->drawTree(cr, source, m, rt::ColorTransform{}, target.pixels().data());
    context.reset();
    cairo_surface_flush(surface.get());
    compositor_->endPass();
}

void installRenderServices(rt::Services& services, const std::string& assetDir) {
    std::string dir = assetDir;
    // A folder still empty after this falls back to rt::defaultAssetDir() in fontFile and
    // packagedBitmaps.
    if (dir.empty() && services.settings) dir = services.settings->assetDir;
    std::shared_ptr<PangoTextLayout> text = sharedTextLayout(dir);
    services.textLayout = text;
    services.rasterizer = std::make_shared<CairoRasterizer>(text);
    services.imageCodec = makeImageCodec(dir);
    if (services.phone) services.phone->html = makeHtmlEngine(text);
}

}  // namespace render
