#pragma once
// The renderer: composes the game's display list into pixels with Cairo, lays out and
// draws text with Pango and the shipped gothic font, and encodes and decodes pictures.
//
// Usage (the desktop platform):
//
//   render::installRenderServices(services);           // textLayout + rasterizer, before the
//                                                       // runtime is built from `services`
//   library.setBitmapSource(render::packagedBitmaps());  // bitmaps/<name>.png of the assets
//   render::StageRenderer renderer;
//   ...each frame (the runtime's render hook):
//   const rt::BitmapData& frame = renderer.renderFrame(stage, frameWidth, frameHeight);
//   window.present(frame);                              // opaque premultiplied ARGB32
//   ...a screenshot of the stage alone, or of the whole frame:
//   render::writePng(path, renderer.renderStage(stage));
//   render::writePng(path, frame);
//
// Vector shapes and text are rasterised once and kept until they change (or are drawn at a
// clearly different scale; copies of one drawing share their pictures); colour transforms
// (silhouettes, the press darkening) are baked into cached copies, so they cost a frame no
// more than a plain bitmap. A scaled or turned picture drawn where it was drawn lately is
// laid down from what it drew then. A frame is drawn over the last one, again only where
// something changed (see damage.h); it is pixel for pixel the frame a full redraw straight
// from the sources gives. The same stage always gives the same pixels.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/bitmap.h"
#include "rt/image_codec.h"
#include "rt/library.h"
#include "rt/rasterizer.h"
#include "rt/services.h"
#include "rt/stage.h"
#include "rt/text_layout.h"

namespace render {

class Compositor;
class DamageTracker;
struct PixelRect;
// Which part of a frame split in two is drawn (see damage.h): all of it, what lies before
// the split, or the rest over it.
enum class FramePart { whole, under, over };

// ---- Text ----

// Text laid out with Pango and the one shipped Japanese gothic (a private font set: no
// system font is ever used, for ASCII either) at 72 dpi, so a point is a stage unit.
// Hinting is off, so the layout is the same on every machine and at every scale.
class PangoTextLayout : public rt::TextLayout {
public:
    // Throws std::runtime_error when the font file cannot be read.
    explicit PangoTextLayout(const std::string& fontFile);
    ~PangoTextLayout() override;
    PangoTextLayout(const PangoTextLayout&) = delete;
    PangoTextLayout& operator=(const PangoTextLayout&) = delete;

    rt::TextLayoutResult layout(const rt::TextLayoutRequest& request) override;

    // Characters of the text the font has no glyph for (they would show as boxes).
    int unknownGlyphs(const rt::TextLayoutRequest& request);
    // The families of the fonts the laid-out text actually uses.
    std::vector<std::string> fontFamilies(const rt::TextLayoutRequest& request);
    // The shipped font's family name.
    const std::string& family() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// The shipped font in an asset folder ("" = the build's asset folder, or KINOKO_ASSET_DIR).
std::string fontFile(const std::string& assetDir = "");

// One text layout per font file for the whole process (the font is read once).
std::shared_ptr<PangoTextLayout> sharedTextLayout(const std::string& assetDir = "");

// ---- Drawing into bitmaps (BitmapData.draw) ----

// Draws display sub-trees into bitmaps (share pictures, captures) with the same compositor
// as the stage: the source's own transform, colour transform and visibility are not used,
// only `m`.
class CairoRasterizer : public rt::Rasterizer {
public:
    explicit CairoRasterizer(std::shared_ptr<PangoTextLayout> text = nullptr);
    ~CairoRasterizer() override;
    void draw(rt::BitmapData& target, const rt::DisplayObject& source, const rt::Matrix& m,
              const rt::Rectangle* clip) override;

private:
    std::unique_ptr<Compositor> compositor_;
};

// Sets services.textLayout, services.rasterizer and services.imageCodec. The font and the
// packaged bitmaps come from `assetDir`, else from services.settings->assetDir when set,
// else from the build's asset folder.
void installRenderServices(rt::Services& services, const std::string& assetDir = "");

// ---- The stage ----

class StageRenderer {
public:
    explicit StageRenderer(std::shared_ptr<PangoTextLayout> text = nullptr);
    ~StageRenderer();
    StageRenderer(const StageRenderer&) = delete;
    StageRenderer& operator=(const StageRenderer&) = delete;

    // The frame for a display of displayWidth x displayHeight pixels: the stage shown whole
    // at the largest scale that fits (1 when the display is the stage's size in units),
    // centred on whole pixels; the margins filled with the margin colour. What the game
    // places beyond the stage's edges shows in the margins (the controls it pushes out on
    // tall phones). Sizes below 1 mean the stage's own size. The frame is opaque and stays
    // valid until the next call.
    const rt::BitmapData& renderFrame(const rt::Stage& stage, int displayWidth, int displayHeight);
    // The stage alone at one pixel per unit (screenshots). Shares the caches with frames.
    const rt::BitmapData& renderStage(const rt::Stage& stage);

    // Where the stage lay in the last frame (pixels) and at what scale.
    rt::Rectangle stageArea() const { return stageArea_; }
    double stageScale() const { return stageScale_; }

    void setMarginColor(uint32_t rgb) { marginColor_ = rgb & 0xFFFFFF; }
    void setBackgroundColor(uint32_t rgb) { backgroundColor_ = rgb & 0xFFFFFF; }

    // How many pictures have been rasterised (vector shapes, text, colour-transformed
    // copies) since the renderer was made: what the caches could not serve.
    uint64_t rasterizations() const;

    // Off: every frame is drawn whole, every picture straight from its source (the
    // reference the patched frames are held to).
    void setIncremental(bool on) { incremental_ = on; }
    // The share of the last frame's pixels that were drawn again (0 when it was left as
    // it was, 1 when drawn whole).
    double lastRedrawnShare() const { return lastRedrawn_; }
    // Where the last renderFrame drew again, in pixels (x0, y0 in, x1, y1 just past): none
    // when the frame was left as it was, all of it when drawn whole. No pixel outside
    // changed.
    struct Box {
        int x0, y0, x1, y1;
    };
    const std::vector<Box>& lastFrameDamage() const { return frame_.damaged; }
    // The share of the last frame's pixels its underlay was drawn again over (0 for a
    // frame not drawn in two parts; see damage.h).
    double lastUnderlayShare() const { return lastUnderlay_; }

private:
    struct Output {
        Output();
        ~Output();
        std::unique_ptr<rt::BitmapData> frame;
        std::unique_ptr<rt::BitmapData> scratch;  // where a backing off whole pixels is painted
        std::unique_ptr<rt::BitmapData> under;    // what is drawn before the split (see damage.h)
        double underShare = 0;                    // of the underlay drawn again, to the frame's
        int splitFrames = 0;
        std::unique_ptr<DamageTracker> damage;
        std::vector<Box> damaged;  // where the last compose drew
        // What the frame was drawn for: another size, place or colour draws it whole.
        double scale = 0, stageX = 0, stageY = 0, stageWidth = 0, stageHeight = 0;
        uint32_t margin = 0, background = 0;
    };
    const rt::BitmapData& compose(const rt::Stage& stage, Output& out, int width, int height, double scale,
                                  double stageX, double stageY);
    // Draws `part` of the stage again inside `rects` of `target` (the frame or the underlay).
    void patch(const rt::Stage& stage, Output& out, rt::BitmapData& target, const std::vector<PixelRect>& rects,
               FramePart part, const rt::Matrix& toFrame, const rt::Rectangle& viewport);

    std::unique_ptr<Compositor> compositor_;
    Output frame_;
    Output stageOnly_;
    bool incremental_ = true;
    double lastRedrawn_ = 1;
    double lastUnderlay_ = 0;
    rt::Rectangle stageArea_;
    double stageScale_ = 1;
    uint32_t marginColor_ = 0x000000;
    uint32_t backgroundColor_ = 0xFFFFFF;
};

// ---- Pictures ----

// PNG of a bitmap (straight alpha; RGB without alpha when every pixel is opaque). `fast`
// trades size for speed (in-game share pictures); screenshots use the normal level. Empty
// on failure or for a disposed bitmap.
std::vector<uint8_t> encodePng(const rt::BitmapData& bitmap, bool fast = false);
// Writes the PNG through a temporary file renamed into place; false on failure.
bool writePng(const std::string& path, const rt::BitmapData& bitmap, bool fast = false);
// Decodes a PNG into a premultiplied bitmap; null for data that is not a PNG, or a picture
// too large to be one of ours.
std::shared_ptr<rt::BitmapData> decodePng(const void* data, std::size_t size);
std::shared_ptr<rt::BitmapData> loadPng(const std::string& path);

// JPEG (quality 1..100) of a bitmap; transparent parts are laid over `background`
// (0xRRGGBB). Empty on failure.
std::vector<uint8_t> encodeJpeg(const rt::BitmapData& bitmap, int quality = 90,
                                uint32_t background = 0xFFFFFF);

// The packaged bitmaps of an asset folder ("" = the build's), for Library::setBitmapSource:
// a name makes bitmaps/<name>.png. A name that could leave the folder (a path separator,
// "..") makes nothing.
rt::Library::BitmapSource packagedBitmaps(const std::string& assetDir = "");

// The packaged bitmaps of an asset folder and the PNG/JPEG encoders as the runtime's image
// service (what installRenderServices puts into services.imageCodec).
std::shared_ptr<rt::ImageCodec> makeImageCodec(const std::string& assetDir = "");

}  // namespace render
