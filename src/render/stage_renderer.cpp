#include <algorithm>
#include <cmath>

#include "render/compositor.h"
#include "render/compositor_parts.h"
#include "render/damage.h"
#include "render/render.h"
#include "render/workers.h"

namespace render {

namespace {
constexpr int kMaxFrameSide = 16384;
// Each thread copying back a frame drawn again copies at least this many pixels: waking a
// helper for less (the title's or the board's little changes) costs more than it spares.
constexpr int64_t kCopyBandPixels = 512 * 512;
// A frame drawn in two parts gives up its split when after kSplitTrial frames its underlay
// is drawn again, on the average, over more than this share of what the frame is drawn again
// over: past it, copying the underlay in and out costs more than it spares (in a fever with
// five chains, the board changes beneath the mist over half of what the mist covers). The
// split then moves before the board (the backdrop alone is kept); that given up too, frames
// are drawn whole for kSplitRest frames.
constexpr int kSplitTrial = 8;
constexpr double kMostUnderShare = 0.2;
constexpr uint64_t kSplitRest = 240;
// A frame drawn again over no more than this many pixels (the title's and the board's
// little movements, two fifths of the stage at most), after a frame that laid no more than
// kAloneWork (pixels of plain copies; a scaled or turned one counts as several), is drawn on
// the calling thread alone: the helpers' wake-ups cost more processor time than sharing out
// so little spares, and the frame is done well inside its time all the same. Five chains of
// merges on the board redraw as few pixels but lay twice as much as the title at rest,
// sparkles turned and scaled: they are shared out.
constexpr int64_t kAlonePixels = 300 * 1024;
constexpr int64_t kAloneWork = 1000 * 1000;

void setRgb(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

int64_t pixelsIn(const std::vector<PixelRect>& rects) {
    int64_t n = 0;
    for (const PixelRect& r : rects) n += int64_t(r.x1 - r.x0) * (r.y1 - r.y0);
    return n;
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

const rt::BitmapData& StageRenderer::compose(const rt::Stage& stage, Output& out, int width, int height,
                                             double scale, double stageX, double stageY) {
    const bool resized = !out.frame || out.frame->width() != width || out.frame->height() != height;
    bool whole = !incremental_ || resized || out.scale != scale || out.stageX != stageX ||
                 out.stageY != stageY || out.stageWidth != stage.stageWidth() ||
                 out.stageHeight != stage.stageHeight() || out.margin != marginColor_ ||
                 out.background != backgroundColor_;
    if (resized) {
        out.frame = std::make_unique<rt::BitmapData>(width, height, false, 0xFF000000u | marginColor_);
    }
    out.scale = scale;
    out.stageX = stageX;
    out.stageY = stageY;
    out.stageWidth = stage.stageWidth();
    out.stageHeight = stage.stageHeight();
    out.margin = marginColor_;
    out.background = backgroundColor_;

    compositor_->setParallel(incremental_);
    const rt::Matrix toFrame = rt::Matrix::translation(stageX, stageY) * rt::Matrix::scaling(scale, scale);
    lastUnderlay_ = 0;
    DamageTracker& damage = *out.damage;
    damage.track(stage, toFrame, width, height, whole);
    out.damaged.clear();
    if (damage.nothingDirty()) {
        lastRedrawn_ = 0;
        return *out.frame;
    }
    // Even a frame dirty all over is drawn in patches: what lies under an opaque panel drawn
    // later (a popup's) is then left out.
    lastRedrawn_ = 1;

    rt::BitmapData& frame = *out.frame;
    const rt::Rectangle viewport{0, 0, double(width), double(height)};
    struct Shared {
        Workers& w;
        ~Shared() { w.setAlone(false); }
    } shared{compositor_->workers()};
    const double bx = stageX, by = stageY, bw = stage.stageWidth() * scale, bh = stage.stageHeight() * scale;
    if (whole) {
        SurfacePtr surface = wrapBitmap(frame);
        ContextPtr context(cairo_create(surface.get()));
        cairo_t* cr = context.get();
        setRgb(cr, marginColor_);
        cairo_paint(cr);
        setRgb(cr, backgroundColor_);
        cairo_rectangle(cr, bx, by, bw, bh);
        cairo_fill(cr);
        // The stage's own place and colour are not the game's to change: it is drawn as is.
        compositor_->drawTree(cr, stage, toFrame, rt::ColorTransform{}, frame.pixels().data(), &viewport);
        context.reset();
        cairo_surface_flush(surface.get());
        out.damaged.push_back({0, 0, width, height});
    } else {
        // Drawn again over the dirty tiles, straight onto the frame.
        const std::vector<PixelRect> dirty = damage.dirtyRects();
        for (const PixelRect& r : dirty) out.damaged.push_back({r.x0, r.y0, r.x1, r.y1});
        const int64_t redrawn = pixelsIn(dirty);
        lastRedrawn_ = double(redrawn) / (double(width) * height);
        const std::vector<const rt::DisplayObject*>* split = damage.split();
        // In two parts: the underlay brought up to date where it changed (all of it when it
        // is new), then the frame drawn over it.
        std::vector<PixelRect> under;
        if (split) {
            const bool kept = out.under && out.under->width() == width && out.under->height() == height;
            if (!kept) {
                out.under = std::make_unique<rt::BitmapData>(width, height, false, 0xFF000000u);
                damage.drawUnderWhole();
            }
            under = damage.underRects();
        }
        const int64_t underPixels = pixelsIn(under);
        shared.w.setAlone(redrawn + underPixels <= kAlonePixels && compositor_->lastFrameWork() <= kAloneWork);
        if (split) {
            const bool fresh = damage.splitFresh();
            lastUnderlay_ = double(underPixels) / (double(width) * height);
            if (!under.empty()) {
                struct View {
                    DamageTracker& d;
                    ~View() { d.viewUnder(false); }
                } view{damage};
                damage.viewUnder(true);
                patch(stage, out, *out.under, under, FramePart::under, toFrame, viewport);
            }
            patch(stage, out, frame, dirty, FramePart::over, toFrame, viewport);
            // Worth it only while the underlay is drawn again over a small part of what the
            // frame is: given up for a while when it comes to much.
            if (!fresh && redrawn > 0) {
                out.underShare = out.underShare * 0.875 + 0.125 * (lastUnderlay_ / lastRedrawn_);
                if (++out.splitFrames >= kSplitTrial && out.underShare > kMostUnderShare)
                    damage.dropSplit(kSplitRest);
            }
        } else {
            out.underShare = 0;
            out.splitFrames = 0;
            patch(stage, out, frame, dirty, FramePart::whole, toFrame, viewport);
        }
    }
    compositor_->endPass();
    frame.markChanged();
    return frame;
}

void StageRenderer::patch(const rt::Stage& stage, Output& out, rt::BitmapData& target,
                          const std::vector<PixelRect>& rects, FramePart part, const rt::Matrix& toFrame,
                          const rt::Rectangle& viewport) {
    const int width = target.width(), height = target.height();
    DamageTracker& damage = *out.damage;
    // Shared out by bands of rows when there is much of it.
    const int64_t pixels = pixelsIn(rects);
    auto copy = [&](const rt::BitmapData& from, rt::BitmapData& to) {
        const int bands = int(std::clamp<int64_t>(pixels / kCopyBandPixels, 1, compositor_->workers().size()));
        compositor_->workers().run(bands, [&](int, int band) {
            const int top = int(int64_t(height) * band / bands), bottom = int(int64_t(height) * (band + 1) / bands);
            for (const PixelRect& r : rects)
                detail::copyRows(reinterpret_cast<unsigned char*>(to.pixels().data()), width * 4,
                                 reinterpret_cast<const unsigned char*>(from.pixels().data()), width * 4, r, top,
                                 bottom);
        });
    };
    // Drawn straight onto the target: everything the compositor lays lands inside the
    // rectangles, and what Cairo draws itself goes through a scratch frame (see setCulling).
    // Over the underlay the frame starts from it (see setBase below).
    if (part != FramePart::over) {
        // Otherwise from the stage's backing. It lands on the same pixels however it is
        // clipped only when its edges lie on whole pixels; otherwise it is painted whole,
        // on a scratch frame.
        const double bx = out.stageX, by = out.stageY, bw = out.stageWidth * out.scale,
                     bh = out.stageHeight * out.scale;
        const bool onPixels =
            std::floor(bx) == bx && std::floor(by) == by && std::floor(bw) == bw && std::floor(bh) == bh;
        if (!onPixels && (!out.scratch || out.scratch->width() != width || out.scratch->height() != height))
            out.scratch = std::make_unique<rt::BitmapData>(width, height, false, 0xFF000000u);
        rt::BitmapData& backed = onPixels ? target : *out.scratch;
        SurfacePtr surface = wrapBitmap(backed);
        ContextPtr context(cairo_create(surface.get()));
        cairo_t* cr = context.get();
        for (const PixelRect& r : rects) cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        // The margin, opaque, under a backing as opaque that lands on whole pixels and
        // holds every rectangle, would be painted over at once: then it is left out.
        const bool allOnStage = onPixels && std::all_of(rects.begin(), rects.end(), [&](const PixelRect& r) {
            return r.x0 >= bx && r.y0 >= by && r.x1 <= bx + bw && r.y1 <= by + bh;
        });
        cairo_save(cr);
        cairo_clip(cr);
        if (!allOnStage) {
            setRgb(cr, marginColor_);
            cairo_paint(cr);
        }
        if (!onPixels) cairo_restore(cr);
        setRgb(cr, backgroundColor_);
        cairo_rectangle(cr, bx, by, bw, bh);
        cairo_fill(cr);
        if (onPixels) cairo_restore(cr);
        context.reset();
        cairo_surface_flush(surface.get());
        if (!onPixels) copy(*out.scratch, target);
    }
    SurfacePtr surface = wrapBitmap(target);
    ContextPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    struct Reset {
        Compositor& c;
        ~Reset() {
            c.setCulling(nullptr, nullptr);
            c.setPart(FramePart::whole, nullptr);
            c.setHeldCover(nullptr);
            c.setBase(nullptr);
        }
    } reset{*compositor_};
    compositor_->setBase(part == FramePart::over ? out.under.get() : nullptr);
    compositor_->setCulling(&damage, &rects);
    compositor_->setPart(part, damage.split());
    // Over the underlay, a cover found unchanged stands in for the search (one inside the
    // underlay hides nothing drawn over it).
    compositor_->setHeldCover(part == FramePart::over && !damage.coverInUnderlay() ? damage.heldCover() : nullptr);
    compositor_->drawTree(cr, stage, toFrame, rt::ColorTransform{}, out.frame->pixels().data(), &viewport);
    if (part != FramePart::under) {
        DamageTracker::Cover cover;
        if (compositor_->takeCover(cover)) damage.setCover(std::move(cover));
    }
    context.reset();
    cairo_surface_flush(surface.get());
}

StageRenderer::Output::Output() : damage(std::make_unique<DamageTracker>()) {}
StageRenderer::Output::~Output() = default;

}  // namespace render
