#pragma once
// The compositor: draws a display sub-tree into a Cairo context, keeping rasterised vector
// shapes, text and colour-transformed bitmaps between frames.
//
// Each object is drawn with its transform to the device (pixels) and its colour transform
// concatenated down the tree. An object's own content (a Graphics, a text field) is
// rasterised in its local space at a scale close to the one it is shown at (a step of an
// eighth of an octave, so a tween re-rasterises only now and then and an object at rest
// never), and is kept until its content version, raster scale or colour transform changes.
// The colour part of a colour transform (everything but a plain alpha multiplier) is baked
// into those pixels; for bitmaps into a copy shared by every view of that bitmap with that
// colour. Plain alpha is applied while painting. A container with alpha and more than one
// drawn thing inside is painted as one layer, so its insides do not show through one
// another while it fades. Masks clip: a mask made of one vector fill is a clip path, any
// other mask is painted as an alpha layer. Sources are sampled bilinearly.
//
// Straight onto an image frame (not inside a layer), pictures are laid by pixman the same
// way whether the frame is drawn whole or in parts (see TransformedPicture); inside layers
// and masks, by Cairo. The parts: compositor.cpp walks the tree, compositor_cover.cpp finds
// what hides what on the frame's tiles, compositor_lay.cpp lays what the walk listed,
// compositor_kept.cpp keeps turned pictures that come back to the same place, and
// workers.cpp holds the drawing threads.
#include <cairo.h>
#include <pixman.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/address_map.h"
#include "render/damage.h"
#include "render/render.h"
#include "render/transformed.h"
#include "rt/bitmap.h"
#include "rt/display_object.h"
#include "rt/geometry.h"

namespace rt {
class TextField;
class Graphics;
}  // namespace rt

namespace render {

class DamageTracker;
class Workers;

struct SurfaceDestroy {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;
struct ContextDestroy {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDestroy>;
struct PixmanUnref {
    void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using PixmanPtr = std::unique_ptr<pixman_image_t, PixmanUnref>;

// A Cairo surface over a bitmap's own pixels (premultiplied ARGB32 is Cairo's format).
SurfacePtr wrapBitmap(const rt::BitmapData& bitmap);

class Compositor {
public:
    // `text` null: the process's shared text layout, made when text is first drawn.
    explicit Compositor(std::shared_ptr<PangoTextLayout> text = nullptr);
    ~Compositor();

    // Draws `root` and its descendants into `cr`, the root through `m` (root space to
    // device pixels) and with `ct`, in place of its own transform, colour transform and
    // visibility. `targetPixels` are the pixels `cr` draws into, if they belong to a bitmap
    // that may appear in the tree (it is then read from a copy).
    // `viewport` (device pixels) is the part of the target that can show: a vector shape
    // too large to rasterise whole keeps only the part inside it; null: the clip of `cr`.
    void drawTree(cairo_t* cr, const rt::DisplayObject& root, const rt::Matrix& m,
                  const rt::ColorTransform& ct, const void* targetPixels = nullptr,
                  const rt::Rectangle* viewport = nullptr);
    // Drawing again over the dirty parts of a frame: while set, a sub-tree whose covered
    // pixels (as `damage` measured them this frame) miss the dirty tiles is not drawn, and
    // what goes straight onto the frame (see setParallel) is laid inside `cut` only. What
    // Cairo draws itself (a masked tree, a picture pixman cannot place) is drawn whole,
    // unclipped, for Cairo's sampling and layers depend on where a clip lets a drawing start:
    // on a scratch frame over a copy of the parts of `cut` it can reach, copied back inside
    // them. Nothing lands outside `cut`. Null: a frame drawn whole.
    void setCulling(const DamageTracker* damage, const std::vector<PixelRect>* cut) {
        cull_ = damage;
        cut_ = cut;
    }
    // Drawing over the underlay: the opaque picture `damage` found as it was (see
    // takeCover), taken as the one that hides what is drawn before it, so that the tree need
    // not be searched for one every frame. Null: it is searched for.
    void setHeldCover(const DamageTracker::Cover* cover) { heldCover_ = cover; }
    // Drawing again in parts (see setCulling) over what `base` holds (the underlay, of the
    // frame's size): it is copied in first, inside the parts and outside the opaque cover,
    // in the same passes over the rows as what is laid over it. Null: nothing is.
    void setBase(const rt::BitmapData* base) { base_ = base; }
    // Drawing a frame in two parts (see DamageTracker::split), `path` leading from the root
    // to the first object of the part over the underlay: `under` draws what comes before it,
    // `over` that object and what comes after. `whole`: everything.
    using Part = FramePart;
    void setPart(Part part, const std::vector<const rt::DisplayObject*>* path) {
        part_ = path ? part : Part::whole;
        partPath_ = path;
    }
    // Drawing a frame several parts at once: while on, what goes straight onto an image
    // frame is listed as the tree is walked and laid down after it by a few threads, a band
    // of rows each: plain copies, and turned or scaled pictures drawn by pixman (see
    // TransformedPicture). A group faded as one is drawn on a buffer of its own by one of
    // those threads while the walk goes on, and laid down in its turn; a masked tree is drawn
    // in its turn by the calling thread. The pixels are the same as drawing everything in
    // order: each lands on the same pixels however its rows are shared out. A turned or
    // scaled picture drawn at the same place, size and alpha as in a recent frame is copied
    // from what it drew then (see Placed). Off: everything is drawn in order from its source.
    void setParallel(bool on) { parallel_ = on; }
    // Ends a frame: cached pictures unused for a while, or of objects gone, are dropped.
    void endPass();
    // The largest opaque picture the last frame drawn in patches laid as a plain copy, for
    // the damage of the frames after it; false when it found none.
    bool takeCover(DamageTracker::Cover& out);

    uint64_t rasterizations() const { return rasterizations_; }
    // The drawing the last frame laid straight onto the frame, in pixels of plain copies (a
    // pixel of a scaled or turned picture counts as several): what sharing it out would spare.
    int64_t lastFrameWork() const { return lastFrameWork_; }
    // The threads that share out the drawing of a frame (made when first asked for).
    Workers& workers();

private:
    // A drawing rasterised at one scale. Vector drawings with the same commands, and text
    // fields showing the same text the same way, share one (the copies of an effect that
    // play at once, the steps of a tween that comes round again).
    struct Picture {
        SurfacePtr surface;
        uint64_t lastUse = 0;
        bool opaqueKnown = false;
        PixelRect opaque;  // the largest rectangle of fully opaque pixels, once looked for
        // A picture of one colour over a rectangle and clear around it (a shade, a tint), once
        // looked for: laid down as that colour alone.
        bool solidKnown = false;
        PixelRect solid;  // empty: not such a picture
        uint32_t solidPixel = 0;
        bool clear = false;  // every pixel clear, once looked for with `solid`
        // Where each row is clear, once looked for (when it is first drawn turned).
        bool rowsKnown = false;
        std::vector<RowSpan> rows;
    };
    // The rows of a picture drawn turned; null when not one of the cached pictures.
    static const std::vector<RowSpan>* turnedRows(Picture* picture, const rt::Matrix& m);
    // The largest picture drawn straight onto the frame as a plain copy with a fully
    // opaque part: what is drawn before it and shows, among the tiles drawn again, only
    // under that part, is not drawn at all (the opaque pixels take the place of whatever
    // lay there).
    struct Occluder {
        const rt::DisplayObject* object = nullptr;
        PixelRect area;                              // frame pixels, whole tiles
        std::vector<const rt::DisplayObject*> path;  // the object and its ancestors
        bool passed = false;                         // drawing has reached it
    };
    struct Raster {
        std::weak_ptr<const rt::EventDispatcher> owner;
        uint64_t version = 0;
        double scale = 1;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // raster pixels covered by the surface
        std::shared_ptr<Picture> picture;    // the content as drawn
        std::string signature;               // of the drawing or text at `signedVersion`
        uint64_t signedVersion = 0;
        rt::ColorTransform tint;          // the colour of `tinted`
        std::shared_ptr<Picture> tinted;  // the content through a colour transform
        uint64_t lastUse = 0;

        // Whether the picture is `obj`'s content as it is now, at `scale` over those pixels.
        bool current(const rt::DisplayObject& obj, double atScale, int bx0, int by0, int bx1, int by1) const {
            return picture && owner.lock().get() == &obj && version == obj.contentVersion() &&
                   scale == atScale && x0 == bx0 && y0 == by0 && x1 == bx1 && y1 == by1;
        }
    };
    struct Tinted {
        std::weak_ptr<const rt::BitmapData> source;
        uint64_t version = 0;
        rt::ColorTransform color;
        std::shared_ptr<Picture> picture;
        uint64_t lastUse = 0;
    };
    // A turned or scaled picture drawn at the same place, size and alpha as in a recent
    // frame: what it drew then, on a clear buffer of its own (drawn over clear pixels it
    // keeps its own colours, and laid over the frame on whole pixels it blends with it as
    // drawing it there directly does).
    struct PlacedKey {
        const void* source = nullptr;
        uint64_t version = 0;
        double a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0, alpha = 0, scale = 0;
        int x0 = 0, y0 = 0, width = 0, height = 0;
        bool operator==(const PlacedKey& o) const;
    };
    struct PlacedHash {
        std::size_t operator()(const PlacedKey& k) const;
    };
    // What a drawing left on a clear buffer of its own.
    struct Made {
        bool made = false;  // false: not drawn (no room for the buffer)
        SurfacePtr pixels;  // null: nothing lands
        int x = 0, y = 0;   // frame pixel of pixels' (0, 0)
    };
    struct Placed {
        std::weak_ptr<const void> source;
        Made drawn;
        std::size_t bytes = 0;
        uint64_t lastUse = 0;
    };

    // A part of the frame, listed while the tree is walked (see setParallel).
    struct Op {
        enum class Kind {
            lay,    // `surface` laid down on whole pixels (a plain copy)
            draw,   // `picture` drawn through its transform
            keep,   // `picture` drawn on a buffer of its own by a helper, then laid down
            group,  // `paints` drawn on a buffer of its own by a helper, then laid down faded
            paint,  // `surface` drawn through a transform by Cairo in its turn
            call,   // `run` drawn in its turn by the calling thread
            none,   // lands nothing
        };
        Kind kind = Kind::none;
        SurfacePtr surface;
        ImageView view;  // surface's pixels, for another thread
        rt::Matrix m;
        int x0 = 0, y0 = 0;
        double scale = 1, alpha = 1;
        PixelRect area;                // lay, draw: the frame pixels it covers; call, paint: can cover
        PixelRect solid;               // lay: where it is all solidPixel (clear elsewhere)
        uint32_t solidPixel = 0;
        bool clipped = false;          // lay, draw: only inside `rects`
        bool replace = false;          // lay: its pixels put in place of the frame's, not over
        std::vector<PixelRect> rects;  // lay, draw
        bool beneath = false;          // drawn before the occluder
        TransformedPicture picture;    // draw, keep
        std::size_t made = 0;          // keep, group: its place in made_
        PlacedKey key;                 // keep
        std::weak_ptr<const void> source;
        std::function<void(cairo_t*)> run;  // call
    };
    // Draws `picture` on a clear buffer of its own, trimmed of clear pixels.
    static Made drawKept(const TransformedPicture& picture);
    // What a faded group paints inside it, in its order, as the walk found it.
    struct GroupPaint {
        SurfacePtr surface;
        ImageView view;
        rt::Matrix m;
        int x0 = 0, y0 = 0;
        double scale = 1, alpha = 1;
        bool copy = false;  // laid on whole pixels
    };
    // A faded group's buffer as its insides are drawn on it, over the frame pixels `area`:
    // what lies straight in the group is drawn the way the frame draws it, whatever else the
    // group holds; what lies in layers inside it, by Cairo.
    class GroupCanvas {
    public:
        bool open(const PixelRect& area);
        // A context over the buffer in frame pixels (made when first asked for).
        cairo_t* cairo();
        void paint(const GroupPaint& p);
        Made close();

    private:
        PixelRect area_;
        SurfacePtr surface_;
        PixmanPtr dst_;
        ContextPtr context_;
    };
    // Draws what a faded group paints on a clear buffer over the frame pixels `area`.
    static Made drawGroup(const PixelRect& area, const std::vector<GroupPaint>& paints);
    // A group faded as one, drawn straight onto the frame: its insides on a buffer of their
    // own (by a helper while the frame is listed), laid down with the group's alpha.
    void drawFaded(cairo_t* cr, const rt::DisplayObject& obj, const rt::Matrix& m, const rt::ColorTransform& inner,
                   double alpha);
    // Lays a plain copy of ARGB pixels over `area` onto `dst` (frame pixels, its pixel (0, 0)
    // the frame's (dx, dy)) inside `within`, faded by `alpha`, as that colour where it is all
    // `solidPixel` (`solid`, when not empty).
    static void layCopy(pixman_image_t* dst, const ImageView& view, const PixelRect& area, double alpha,
                        const PixelRect& solid, uint32_t solidPixel, const PixelRect& within, int dx = 0,
                        int dy = 0);
    // A turned or scaled drawing of `source` (at `version`) onto this frame.
    PlacedKey placedKey(const std::shared_ptr<const void>& source, uint64_t version, const rt::Matrix& m, int x0,
                        int y0, double scale, double alpha) const {
        return {source.get(), version, m.a, m.b, m.c, m.d, m.tx, m.ty, alpha, scale, x0, y0, frameWidth_, frameHeight_};
    }
    // The placed drawing kept under `key` for `source`, or null.
    const Placed* keptAt(const PlacedKey& key, const std::shared_ptr<const void>& source);
    // Whether a drawing not kept, of at most `bytes`, is to be kept: the second time it is
    // seen lately, with room for it in the budget (one that would not fit is drawn onto the
    // frame, not on a buffer to be thrown away).
    bool sighting(const PlacedKey& key, std::size_t bytes);
    void keepPlaced(const PlacedKey& key, const std::weak_ptr<const void>& source, const Made& drawn);
    // Where a plain copy over `area` is drawn: the dirty tiles, and drawn before the occluder
    // only what it leaves uncovered; false: nowhere.
    bool cutRects(const PixelRect& area, bool beneath, std::vector<PixelRect>& out) const;
    void defer(cairo_surface_t* surface, const rt::Matrix& m, int x0, int y0, double scale, double alpha,
               bool copy, const std::shared_ptr<const void>& source, uint64_t version, Picture* picture);
    void runOps(cairo_t* cr);
    void layOps(cairo_surface_t* target, std::size_t from, std::size_t to);
    // Drawing again in parts (see setCulling): `draw` given a context on spill_ over a copy
    // of `target` inside the parts `reach` meets, copied back there.
    void spilled(cairo_surface_t* target, const PixelRect& reach, const std::function<void(cairo_t*)>& draw);

    void drawChild(cairo_t* cr, const rt::DisplayObject& child, const rt::Matrix& parentM,
                   const rt::ColorTransform& parentCt);
    void drawChildIn(cairo_t* cr, const rt::DisplayObject& child, const rt::Matrix& parentM,
                     const rt::ColorTransform& parentCt);
    // Whether `child` stands on the way down to the split (and is not the split itself).
    enum class Way { off, down, split };
    Way partWay(const rt::DisplayObject& child, std::size_t depth) const;
    void drawNode(cairo_t* cr, const rt::DisplayObject& obj, const rt::Matrix& m,
                  const rt::ColorTransform& ct, const rt::Matrix* parentM);
    void drawContent(cairo_t* cr, const rt::DisplayObject& obj, const rt::Matrix& m,
                     const rt::ColorTransform& ct);
    void drawBitmap(cairo_t* cr, const rt::Bitmap& bitmap, const rt::Matrix& m, const rt::ColorTransform& ct);
    // A container drawn as one picture (see drawnAsOne): its insides drawn by flat_ onto a
    // raster kept while they stay as they are, then that drawn like any raster; false when
    // the raster would be too large (it is drawn as its insides are).
    bool drawAsOne(cairo_t* cr, const rt::DisplayObjectContainer& obj, const rt::Matrix& m,
                   const rt::ColorTransform& ct);
    // Draws the raster `r` holds through `m`, with the colour transform `ct` (a tinted copy
    // kept beside it).
    void showRaster(cairo_t* cr, Raster& r, const rt::Matrix& m, const rt::ColorTransform& ct);
    void drawRaster(cairo_t* cr, const rt::DisplayObject& obj, const rt::Graphics* graphics,
                    const rt::TextField* text, const rt::Matrix& m, const rt::ColorTransform& ct);
    // `source` owns the surface's pixels (and `version` tells them apart) when they may be
    // reused from an earlier frame; null: the surface is drawn, never kept.
    // `picture`: the cached picture the surface belongs to, if it is one.
    void paint(cairo_t* cr, cairo_surface_t* surface, const rt::Matrix& m, int x0, int y0, double scale,
               double alpha, const std::shared_ptr<const void>& source = nullptr, uint64_t version = 0,
               Picture* picture = nullptr);
    // Draws a turned or scaled picture straight onto the frame inside its clip, as the frame
    // listed draws it; false when it is left to Cairo.
    bool drawTransformed(cairo_t* cr, cairo_surface_t* surface, const rt::Matrix& m, int x0, int y0, double scale,
                         double alpha, Picture* picture);
    // Lays a plain copy straight onto the frame inside its clip, as the frame listed lays it.
    void layOnFrame(cairo_t* cr, const ImageView& view, const PixelRect& area, double alpha);
    // Whether what goes straight onto `cr`'s target can be drawn there by pixman (an image
    // frame clipped to whole-pixel rectangles), and those rectangles.
    void findFrameClip(cairo_t* cr);
    // The raster pixels a content raster covers at `scale` through `m`; false: nothing.
    bool rasterBox(const rt::DisplayObject& obj, const rt::Matrix& m, double scale, double& bx0, double& by0,
                   double& bx1, double& by1) const;
    void findOccluder(const rt::DisplayObject& obj, const rt::Matrix& m, const rt::ColorTransform& ct,
                      std::vector<const rt::DisplayObject*>& path);
    static const PixelRect& opaqueArea(Picture& picture);
    static void findSolid(Picture& picture);
    // Whether every dirty tile `area` touches lies under the occluder.
    bool hidden(const PixelRect& area) const;
    void paintRaster(const rt::Graphics* graphics, const rt::TextField* text, cairo_surface_t* surface,
                     int x0, int y0, double scale);
    bool clipToMaskPath(cairo_t* cr, const rt::DisplayObject& mask, const rt::Matrix& maskM);
    const std::shared_ptr<Picture>& tinted(const std::shared_ptr<rt::BitmapData>& data,
                                           const rt::ColorTransform& color);
    PangoTextLayout& text();

    std::shared_ptr<PangoTextLayout> text_;
    AddressMap<Raster> rasters_;
    struct Flat {
        std::array<Raster, 2> sizes;  // of a container drawn as one picture (see drawAsOne)
    };
    AddressMap<Flat> flats_;
    // Vector pictures by signature, scale and covered pixels.
    std::unordered_map<std::string, std::shared_ptr<Picture>> pictures_;
    std::size_t pictureBytes_ = 0;
    std::size_t sweptBytes_ = 0;  // pictureBytes_ after the pictures were last looked over
    std::unordered_map<PlacedKey, Placed, PlacedHash> placed_;
    std::unordered_map<PlacedKey, uint64_t, PlacedHash> sighted_;  // drawn once, in that pass
    std::size_t placedBytes_ = 0;
    Occluder occluder_;
    DamageTracker::Cover cover_;  // see takeCover; none found while its path is empty
    const DamageTracker::Cover* heldCover_ = nullptr;
    Part part_ = Part::whole;
    const std::vector<const rt::DisplayObject*>* partPath_ = nullptr;
    std::size_t partDepth_ = 0;  // objects of the path the walk stands in
    bool partReached_ = false;   // the walk has come to the split, or past it
    std::size_t occDepth_ = 0;   // the same for the search of the occluder
    bool occPast_ = false;
    int frameWidth_ = 0, frameHeight_ = 0;
    std::unordered_map<const rt::BitmapData*, std::vector<Tinted>> tinted_;
    uint64_t pass_ = 1;
    uint64_t rasterizations_ = 0;
    int64_t frameWork_ = 0, lastFrameWork_ = 0;  // see lastFrameWork()
    const void* targetPixels_ = nullptr;
    int depth_ = 0;
    rt::Rectangle viewport_;
    const DamageTracker* cull_ = nullptr;
    const std::vector<PixelRect>* cut_ = nullptr;
    int drawingMask_ = 0;
    bool parallel_ = false;
    bool direct_ = false;     // this drawTree draws onto the frame's pixels (see findFrameClip)
    std::vector<PixelRect> frameClip_;
    bool deferring_ = false;  // this drawTree lists what goes onto the frame
    std::vector<Op> ops_;
    // The turned and scaled pictures to keep and the faded groups, drawn by the threads in
    // this drawTree (a deque: the threads write to them while more are added).
    std::deque<Made> made_;
    // While a faded group's insides are walked: what they paint; broken when they hold a
    // layer or a mask of their own (the group is then drawn as it is walked).
    std::vector<GroupPaint>* recording_ = nullptr;
    bool recordBroken_ = false;
    GroupCanvas* groupCanvas_ = nullptr;  // a broken group's, while it is walked again
    std::unique_ptr<Workers> workers_;
    std::vector<int64_t> rowWork_;                   // scratch
    SurfacePtr spill_;                               // see spilled()
    std::unique_ptr<Compositor> flat_;               // draws the insides of those drawn as one
    bool flattening_ = false;                        // this is a flat_
    const rt::BitmapData* base_ = nullptr;
};

}  // namespace render
