#include <algorithm>
#include <cmath>

#include "render/compositor.h"
#include "render/render.h"

namespace render {

namespace {
constexpr int kMaxFrameSide = 16384;

void setRgb(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

double side(double v, double fallback) {
    return std::isfinite(v) && v >= 1 ? v : fallback;
}
}  // namespace

StageRenderer::StageRenderer(std::shared_ptr<PangoTextLayout> text)
    : compositor_(std::make_unique<Compositor>(std::move(text))) {}

StageRenderer::~StageRenderer() = default;

uint64_t StageRenderer::rasterizations() const {
    return compositor_->rasterizations();
}

const rt::BitmapData& StageRenderer::renderFrame(const rt::Stage& stage, int displayWidth,
                                                 int displayHeight) {
    const double sw = side(stage.stageWidth(), rt::Stage::kDefaultWidth);
    const double sh = side(stage.stageHeight(), rt::Stage::kDefaultHeight);
    if (displayWidth < 1 || displayHeight < 1) {
        displayWidth = int(std::ceil(sw));
        displayHeight = int(std::ceil(sh));
    }
    displayWidth = std::min(displayWidth, kMaxFrameSide);
    displayHeight = std::min(displayHeight, kMaxFrameSide);
    // Shown whole, as large as fits, centred on whole pixels.
    const double scale = std::min(displayWidth / sw, displayHeight / sh);
    const double x = std::floor((displayWidth - sw * scale) / 2);
    const double y = std::floor((displayHeight - sh * scale) / 2);
    stageArea_ = {x, y, sw * scale, sh * scale};
    stageScale_ = scale;
    return compose(stage, frame_, displayWidth, displayHeight, scale, x, y);
}

const rt::BitmapData& StageRenderer::renderStage(const rt::Stage& stage) {
    const double sw = side(stage.stageWidth(), rt::Stage::kDefaultWidth);
    const double sh = side(stage.stageHeight(), rt::Stage::kDefaultHeight);
    return compose(stage, stageOnly_, std::min(int(std::ceil(sw)), kMaxFrameSide),
                   std::min(int(std::ceil(sh)), kMaxFrameSide), 1, 0, 0);
}

const rt::BitmapData& StageRenderer::compose(const rt::Stage& stage, std::unique_ptr<rt::BitmapData>& out,
                                             int width, int height, double scale, double stageX,
                                             double stageY) {
    if (!out || out->width() != width || out->height() != height) {
        out = std::make_unique<rt::BitmapData>(width, height, false, 0xFF000000u | marginColor_);
    }
    SurfacePtr surface = wrapBitmap(*out);
    ContextPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    setRgb(cr, marginColor_);
    cairo_paint(cr);
    setRgb(cr, backgroundColor_);
    cairo_rectangle(cr, stageX, stageY, stage.stageWidth() * scale, stage.stageHeight() * scale);
    cairo_fill(cr);
    // The stage's own place and colour are not the game's to change: it is drawn as is.
    compositor_->drawTree(cr, stage,
                          rt::Matrix::translation(stageX, stageY) * rt::Matrix::scaling(scale, scale),
                          rt::ColorTransform{}, out->pixels().data());
    context.reset();
    cairo_surface_flush(surface.get());
    compositor_->endPass();
    out->markChanged();
    return *out;
}

}  // namespace render
