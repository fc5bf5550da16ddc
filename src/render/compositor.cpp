#include "render/compositor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "render/compositor_parts.h"
#include "render/damage.h"
#include "render/draw_rules.h"
#include "render/text_engine.h"
#include "render/vector_paint.h"
#include "render/workers.h"
#include "rt/sprite.h"
#include "rt/text_field.h"

// The walk of the display list: what each object draws, its cached pictures, its layers
// and masks. What goes straight onto an image frame is handed on (compositor_lay.cpp).

namespace render {

namespace {

using detail::bytesOf;
using detail::copySurface;
using detail::outside;
using detail::paintSurface;
using detail::ColorSplit;
using detail::split;
using detail::toCairo;

// Cached pictures are dropped after this many frames unused (two seconds of play).
constexpr uint64_t kKeepPasses = 48;
// What a pixel of a faded group's buffer costs to draw beside one of a plain copy.
constexpr int64_t kGroupWork = 3;
// Faded groups of up to this many pixels are drawn by the walk itself.
constexpr int64_t kGroupHereMost = 64 * 64;
// Placed drawings, and drawings seen once, are kept longer: an effect whose parts loop at
// their own pace comes back to the same picture only after several of its rounds.
constexpr uint64_t kPlacedKeepPasses = 192;
// The caches are looked over every this many frames, the placed drawings (kept four times
// as long, and many) every fourth time.
constexpr uint64_t kSweepEvery = 8;
constexpr uint64_t kPlacedSweepEvery = 4 * kSweepEvery;
// A content raster larger than this (pixels) keeps only the part that can be seen (the
// screen-sized blocker rectangles behind popups, drawn far past the stage).
constexpr double kMaxRasterPixels = 4.0 * 1024 * 1024;
constexpr double kMaxRasterSide = 8192;  // Cairo's surfaces stop at 32767
constexpr int kVisibleStep = 256;
// Shared vector pictures no object shows are dropped sooner past this many bytes.
constexpr std::size_t kPictureBudget = std::size_t(64) << 20;
// While one is known, the tree is searched for a picture that hides more every this many
// frames (once a second).
constexpr uint64_t kCoverSearchEvery = 24;

void applyColor(cairo_surface_t* surface, const rt::ColorTransform& ct) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool keepClear = !(ct.alphaOffset > 0);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            if (row[x] == 0 && keepClear) continue;
            row[x] = rt::premultiply(ct.apply(rt::unpremultiply(row[x])));
        }
    }
    cairo_surface_mark_dirty(surface);
}

SurfacePtr tintedCopy(cairo_surface_t* surface, const rt::ColorTransform& color) {
    cairo_surface_flush(surface);
    SurfacePtr copy =
        copySurface(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                    cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface));
    applyColor(copy.get(), color);
    return copy;
}

// Everything a text field's picture is drawn from, written out byte for byte: fields that
// show the same text the same way share one picture (the labels of an effect that plays
// several times at once, the steps of its tween as they come round again).
std::string textSignature(const rt::TextField& field) {
    std::string out = "T";
    auto number = [&out](double v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
    auto word = [&out](uint64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
    auto text = [&](const std::string& t) {
        word(t.size());
        out += t;
    };
    auto style = [&](const rt::TextStyle& st) {
        text(st.font);
        number(st.size);
        word(st.color);
        word(st.bold);
    };
    number(field.boxWidth());
    number(field.boxHeight());
    word(field.background() ? 0x100000000ull | field.backgroundColor() : 0);
    word(field.border() ? 0x100000000ull | field.borderColor() : 0);
    const rt::TextLayoutRequest request = field.layoutRequest();
    style(request.emptyStyle);
    number(request.width);
    word(uint64_t(request.wordWrap) | uint64_t(request.multiline) << 1 | uint64_t(request.align) << 2);
    number(request.leading);
    word(request.runs.size());
    for (const rt::TextRun& run : request.runs) {
        text(run.text);
        style(run.style);
    }
    return out;
}

// The one vector shape a mask is made of, and its place within the mask; false when the
// mask draws anything else or more than one shape.
bool soleShape(const rt::DisplayObject& obj, const rt::Matrix& m, bool isRoot, const rt::Graphics*& found,
               rt::Matrix& foundM) {
    if (!isRoot && !obj.visible()) return true;
    if (hasOwnContent(obj)) {
        const rt::Graphics* g = obj.ownGraphics();
        if (!g || found) return false;
        found = g;
        foundM = m;
    }
    if (const rt::DisplayObjectContainer* c = obj.asContainer()) {
        for (const auto& child : c->children()) {
            if (!soleShape(*child, m * child->matrix(), false, found, foundM)) return false;
        }
    }
    return true;
}

}  // namespace

SurfacePtr wrapBitmap(const rt::BitmapData& bitmap) {
    auto* pixels = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(bitmap.pixels().data()));
    return SurfacePtr(cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, bitmap.width(),
                                                          bitmap.height(), bitmap.width() * 4));
}

Compositor::Compositor(std::shared_ptr<PangoTextLayout> text) : text_(std::move(text)) {}

Compositor::~Compositor() = default;

PangoTextLayout& Compositor::text() {
    if (!text_) text_ = sharedTextLayout();
    return *text_;
}

void Compositor::drawTree(cairo_t* cr, const rt::DisplayObject& root, const rt::Matrix& m,
                          const rt::ColorTransform& ct, const void* targetPixels,
                          const rt::Rectangle* viewport) {
    struct Reset {
        Compositor& c;
        ~Reset() {
            c.targetPixels_ = nullptr;
            c.depth_ = 0;
            c.drawingMask_ = 0;
            if (!c.made_.empty()) {
                // Drawings still under way write to what is about to go.
                try {
                    c.workers_->drain();
                } catch (...) {
                }
                c.made_.clear();
            }
            c.deferring_ = c.direct_ = false;
            c.ops_.clear();
        }
    } reset{*this};
    targetPixels_ = targetPixels;
    if (viewport) {
        viewport_ = *viewport;
    } else {
        double x0, y0, x1, y1;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        viewport_ = {x0, y0, x1 - x0, y1 - y0};
    }
    occluder_ = Occluder{};
    cairo_surface_t* target = cairo_get_target(cr);
    const bool image = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE;
    if (image) {
        frameWidth_ = cairo_image_surface_get_width(target);
        frameHeight_ = cairo_image_surface_get_height(target);
    }
    findFrameClip(cr);
    // Drawn again in parts, what goes onto the frame is always listed: laid inside the parts,
    // nothing lands outside them.
    deferring_ = (parallel_ || cut_) && direct_ && frameClip_.size() == 1 &&
                 frameClip_.front() == PixelRect{0, 0, frameWidth_, frameHeight_};
    cover_ = DamageTracker::Cover{};
    // The root stands first on the way to the split.
    partDepth_ = occDepth_ = 1;
    partReached_ = occPast_ = false;
    if (part_ != Part::whole && (!partPath_ || partPath_->size() < 2 || partPath_->front() != &root)) {
        part_ = Part::whole;
    }
    if (part_ == Part::under) {
        // What hides parts of the underlay is not looked for.
    } else if (cut_ && image && part_ == Part::over && heldCover_ && !heldCover_->path.empty() &&
               pass_ % kCoverSearchEvery != 0) {
        // Unchanged since it was found: still laid down opaque over the same tiles.
        occluder_.object = heldCover_->path.back();
        occluder_.area = heldCover_->tiles;
        occluder_.path = heldCover_->path;
        if (!cull_->touches(occluder_.area)) occluder_ = Occluder{};
    } else if (cut_ && image) {
        std::vector<const rt::DisplayObject*> path;
        findOccluder(root, m, ct, path);
        // Only tiles that must be drawn again count.
        if (occluder_.object && !cull_->touches(occluder_.area)) occluder_ = Occluder{};
    }
    const bool based = cut_ && base_ && image && base_->width() == frameWidth_ && base_->height() == frameHeight_;
    if (based && deferring_) {
        Op op;
        op.kind = Op::Kind::lay;
        op.replace = true;
        op.view = {reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(base_->pixels().data())),
                   CAIRO_FORMAT_ARGB32, frameWidth_, frameHeight_, frameWidth_ * 4};
        op.area = {0, 0, frameWidth_, frameHeight_};
        op.beneath = occluder_.object != nullptr;
        op.clipped = true;
        if (cutRects(op.area, op.beneath, op.rects)) ops_.push_back(std::move(op));
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    drawNode(cr, root, m, ct, nullptr);
    if (deferring_) runOps(cr);
    cairo_restore(cr);
    occluder_ = Occluder{};
}

void Compositor::endPass() {
    if (flat_) flat_->endPass();
    ++pass_;
    lastFrameWork_ = frameWork_;
    frameWork_ = 0;
    // The caches are looked over every few frames (a frame's worth of pictures is not worth
    // walking them all each time), the shared pictures at once when new ones take them over
    // their budget (pictures the stage holds may keep them over it: not walked again until
    // more come).
    const bool sweep = pass_ % kSweepEvery == 0;
    const bool over = pictureBytes_ > kPictureBudget && pictureBytes_ > sweptBytes_;
    if (!sweep && !over) return;
    if (sweep) {
        // Pictures of objects on the stage stay while unused: a frame drawn again in
        // patches skips what has not changed, and that must not cost a new raster later.
        auto unused = [&](const void* obj, const Raster& r) {
            return r.owner.expired() ||
                   (r.lastUse + kKeepPasses < pass_ && !static_cast<const rt::DisplayObject*>(obj)->onStage());
        };
        rasters_.eraseIf(unused);
        flats_.eraseIf([&](const void* obj, const Flat& f) {
            return unused(obj, f.sizes[0].lastUse >= f.sizes[1].lastUse ? f.sizes[0] : f.sizes[1]);
        });
    }
    // A shared picture lives while an object holds it, and a while after: an effect that
    // plays again soon finds its pictures still there.
    const bool overBudget = pictureBytes_ > kPictureBudget;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.use_count() == 1 && (overBudget || it->second->lastUse + kKeepPasses < pass_)) {
            pictureBytes_ -= bytesOf(it->second->surface.get());
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    sweptBytes_ = pictureBytes_;
    if (pass_ % kPlacedSweepEvery == 0) {
        for (auto it = placed_.begin(); it != placed_.end();) {
            if (it->second.lastUse + kPlacedKeepPasses < pass_ || it->second.source.expired()) {
                placedBytes_ -= it->second.bytes;
                it = placed_.erase(it);
            } else {
                ++it;
            }
        }
        std::erase_if(sighted_, [&](const auto& kv) { return kv.second + kPlacedKeepPasses < pass_; });
    }
    for (auto it = tinted_.begin(); it != tinted_.end();) {
        auto& list = it->second;
        std::erase_if(list,
                      [&](const Tinted& t) { return t.lastUse + kKeepPasses < pass_ || t.source.expired(); });
        it = list.empty() ? tinted_.erase(it) : std::next(it);
    }
}

Compositor::Way Compositor::partWay(const rt::DisplayObject& child, std::size_t depth) const {
    if (!partPath_ || depth >= partPath_->size() || (*partPath_)[depth] != &child) return Way::off;
    return depth + 1 == partPath_->size() ? Way::split : Way::down;
}

void Compositor::drawChild(cairo_t* cr, const rt::DisplayObject& child, const rt::Matrix& parentM,
                           const rt::ColorTransform& parentCt) {
    // A mask is not drawn where it stands; a hidden object (a hit area box too) not at all.
    if (!child.visible() || child.maskedObject()) return;
    if (part_ == Part::whole) {
        drawChildIn(cr, child, parentM, parentCt);
        return;
    }
    if (partReached_) {
        // Past the split: all of it is over the underlay.
        if (part_ == Part::over) drawChildIn(cr, child, parentM, parentCt);
        return;
    }
    switch (partWay(child, partDepth_)) {
        case Way::off:
            // Before the split: in the underlay.
            if (part_ == Part::under) drawChildIn(cr, child, parentM, parentCt);
            return;
        case Way::split:
            partReached_ = true;
            if (part_ == Part::over) drawChildIn(cr, child, parentM, parentCt);
            return;
        case Way::down:
            // Its own drawing lies in the underlay, what it holds on both sides of the split.
            ++partDepth_;
            drawChildIn(cr, child, parentM, parentCt);
            // Whatever was drawn of it, what comes after it comes after the split.
            partReached_ = true;
            return;
    }
}

void Compositor::drawChildIn(cairo_t* cr, const rt::DisplayObject& child, const rt::Matrix& parentM,
                             const rt::ColorTransform& parentCt) {
    if (cull_ && drawingMask_ == 0) {
        // From the occluder on, everything is drawn on top of it.
        if (&child == occluder_.object) occluder_.passed = true;
        const PixelRect* area = cull_->treeArea(child);
        if (area && !cull_->touches(*area)) return;
        if (occluder_.object && !occluder_.passed) {
            if (area && hidden(*area) &&
                std::find(occluder_.path.begin(), occluder_.path.end(), &child) == occluder_.path.end()) {
                return;
            }
        }
    }
    drawNode(cr, child, parentM * child.matrix(), parentCt.concatInner(child.colorTransform()), &parentM);
}

void Compositor::drawNode(cairo_t* cr, const rt::DisplayObject& obj, const rt::Matrix& m,
                          const rt::ColorTransform& ct, const rt::Matrix* parentM) {
    if (!drawable(m) || transparent(ct) || depth_ >= kMaxDepth) return;
    const rt::DisplayObject* mask = obj.mask().get();

    // Drawn as one picture, faded and tinted as a whole.
    if (!flattening_ && drawnAsOne(obj) && drawAsOne(cr, *obj.asContainer(), m, ct)) return;
    rt::ColorTransform inner = ct;
    double groupAlpha = 1;
    if (paintsAsLayer(obj, ct)) {
        groupAlpha = ct.alphaMultiplier;
        inner.alphaMultiplier = 1;
    }
    if (!mask && groupAlpha == 1) {
        drawContent(cr, obj, m, inner);
        return;
    }
    if (recording_) {
        // A layer or a mask inside a faded group: the group is drawn as it is walked.
        recordBroken_ = true;
        return;
    }
    if (!mask && direct_ && depth_ == 0) {
        drawFaded(cr, obj, m, inner, groupAlpha);
        return;
    }
    if (deferring_ && depth_ == 0) {
        // Drawn in its turn among what lies beneath and above it. Nothing inside it covers
        // the frame for what lies beneath (the occluder is never inside a layer), so the
        // walk so far is all it needs to know.
        Op op;
        op.kind = Op::Kind::call;
        op.area = {0, 0, frameWidth_, frameHeight_};
        if (cut_) {
            if (const PixelRect* tree = cull_->treeArea(obj)) op.area = *tree;
        }
        const bool passed = occluder_.passed;
        const bool hasParent = parentM != nullptr;
        const rt::Matrix pm = hasParent ? *parentM : rt::Matrix{};
        const rt::DisplayObject* node = &obj;
        op.run = [this, node, m, ct, pm, hasParent, passed](cairo_t* c) {
            struct Back {
                Compositor& self;
                bool passed;
                Part part;
                ~Back() {
                    self.deferring_ = true;
                    self.occluder_.passed = passed;
                    self.part_ = part;
                }
            } back{*this, occluder_.passed, part_};
            deferring_ = false;
            occluder_.passed = passed;
            // A layer lies wholly on one side of the split (none stands on its way): it was
            // listed for the part being drawn, so all of it is drawn.
            part_ = Part::whole;
            drawNode(c, *node, m, ct, hasParent ? &pm : nullptr);
        };
        ops_.push_back(std::move(op));
        return;
    }

    ++depth_;
    cairo_save(cr);
    rt::Matrix maskM;
    bool pathMask = false;
    if (mask) {
        maskM = maskMatrix(obj, m, parentM, *mask);
        if (!drawable(maskM)) {  // a mask of no size shows nothing
            cairo_restore(cr);
            --depth_;
            return;
        }
        pathMask = clipToMaskPath(cr, *mask, maskM);
    }
    const bool layer = groupAlpha < 1 || (mask && !pathMask);
    if (layer) {
        // The layer covers only what the object (and the mask) can cover.
        rt::Rectangle area = m.transformRect(obj.getBounds(&obj));
        if (mask && !pathMask) area = area.intersection(maskM.transformRect(mask->getBounds(mask)));
        if (area.isEmpty()) {
            cairo_restore(cr);
            --depth_;
            return;
        }
        double x0 = std::floor(area.x), y0 = std::floor(area.y);
        cairo_rectangle(cr, x0, y0, std::ceil(area.right()) - x0, std::ceil(area.bottom()) - y0);
        cairo_clip(cr);
        cairo_push_group(cr);
    }
    drawContent(cr, obj, m, inner);
    if (layer) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        if (mask && !pathMask) {
            cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
            rt::ColorTransform maskCt;
            maskCt.alphaMultiplier = groupAlpha;
            ++drawingMask_;
            drawNode(cr, *mask, maskM, maskCt, nullptr);
            --drawingMask_;
            cairo_pattern_t* coverage = cairo_pop_group(cr);
            cairo_set_source(cr, content);
            cairo_mask(cr, coverage);
            cairo_pattern_destroy(coverage);
        } else {
            cairo_set_source(cr, content);
            cairo_paint_with_alpha(cr, groupAlpha);
        }
        cairo_pattern_destroy(content);
    }
    cairo_restore(cr);
    --depth_;
}

bool Compositor::clipToMaskPath(cairo_t* cr, const rt::DisplayObject& mask, const rt::Matrix& maskM) {
    const rt::Graphics* g = nullptr;
    rt::Matrix gm;
    if (!soleShape(mask, maskM, true, g, gm)) return false;
    cairo_new_path(cr);
    if (g) {
        if (!drawable(gm)) {
            g = nullptr;  // flattened: masks everything away
        } else {
            cairo_matrix_t cm = toCairo(gm);
            cairo_set_matrix(cr, &cm);
            bool single = appendSingleFillPath(cr, *g);
            cairo_identity_matrix(cr);
            if (!single) {
                cairo_new_path(cr);
                return false;
            }
        }
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    return true;
}

void Compositor::drawContent(cairo_t* cr, const rt::DisplayObject& obj, const rt::Matrix& m,
                             const rt::ColorTransform& ct) {
    // A container the split stands in: its own drawing lies in the underlay.
    const bool ownInUnderlay = part_ == Part::over && !partReached_;
    if (ownInUnderlay) {
        if (const rt::DisplayObjectContainer* c = obj.asContainer()) {
            for (const auto& child : c->children()) drawChild(cr, *child, m, ct);
        }
        return;
    }
    if (const rt::Bitmap* bitmap = obj.asBitmap()) {
        drawBitmap(cr, *bitmap, m, ct);
        return;
    }
    if (const rt::TextField* field = obj.asTextField()) {
        drawRaster(cr, obj, nullptr, field, m, ct);
        return;
    }
    if (const rt::Graphics* g = obj.ownGraphics(); g && !g->empty()) drawRaster(cr, obj, g, nullptr, m, ct);
    if (const rt::DisplayObjectContainer* c = obj.asContainer()) {
        for (const auto& child : c->children()) drawChild(cr, *child, m, ct);
    }
}

void Compositor::drawBitmap(cairo_t* cr, const rt::Bitmap& bitmap, const rt::Matrix& m,
                            const rt::ColorTransform& ct) {
    const std::shared_ptr<rt::BitmapData>& data = bitmap.bitmapData();
    if (!data || data->disposed() || data->width() < 1 || data->height() < 1) return;
    ColorSplit cs = split(ct);
    if (!cs.pixels.isIdentity()) {
        const std::shared_ptr<Picture>& t = tinted(data, cs.pixels);
        paint(cr, t->surface.get(), m, 0, 0, 1, cs.alpha, t);
        return;
    }
    // A bitmap drawn into itself is read from a copy.
    if (data->pixels().data() == targetPixels_) {
        paint(cr, copySurface(*data).get(), m, 0, 0, 1, cs.alpha);
        return;
    }
    paint(cr, wrapBitmap(*data).get(), m, 0, 0, 1, cs.alpha, data, data->version());
}

const std::shared_ptr<Compositor::Picture>& Compositor::tinted(const std::shared_ptr<rt::BitmapData>& data,
                                                               const rt::ColorTransform& color) {
    std::vector<Tinted>& list = tinted_[data.get()];
    // Entries of an earlier bitmap that lived at the same address go.
    std::erase_if(list, [&](const Tinted& t) { return t.source.lock() != data; });
    for (Tinted& t : list) {
        if (t.color != color) continue;
        if (t.version != data->version()) {
            t.picture = std::make_shared<Picture>();
            t.picture->surface = tintedCopy(wrapBitmap(*data).get(), color);
            t.version = data->version();
            ++rasterizations_;
        }
        t.lastUse = pass_;
        return t.picture;
    }
    Tinted t;
    t.source = data;
    t.version = data->version();
    t.color = color;
    t.picture = std::make_shared<Picture>();
    t.picture->surface = tintedCopy(wrapBitmap(*data).get(), color);
    t.lastUse = pass_;
    ++rasterizations_;
    list.push_back(std::move(t));
    return list.back().picture;
}

bool Compositor::rasterBox(const rt::DisplayObject& obj, const rt::Matrix& m, double scale, double& bx0,
                           double& by0, double& bx1, double& by1) const {
    const rt::Rectangle bounds = obj.localContentBounds();
    if (bounds.isEmpty()) return false;
    // The raster pixels the content covers, one spare pixel around for the soft edges.
    bx0 = std::floor(bounds.x * scale) - 1, by0 = std::floor(bounds.y * scale) - 1;
    bx1 = std::ceil(bounds.right() * scale) + 1, by1 = std::ceil(bounds.bottom() * scale) + 1;
    if (!std::isfinite(bx0 + by0 + bx1 + by1)) return false;
    if ((bx1 - bx0) * (by1 - by0) > kMaxRasterPixels || bx1 - bx0 > kMaxRasterSide ||
        by1 - by0 > kMaxRasterSide) {
        // Only the part that can show, on a coarse grid so that small moves keep it. Not
        // the part inside the clip: a frame drawn again in patches keeps the same raster.
        rt::Matrix toRaster = rt::Matrix::scaling(scale, scale) * m.inverted();
        rt::Rectangle seen = toRaster.transformRect(viewport_);
        bx0 = std::max(bx0, std::floor(seen.x / kVisibleStep) * kVisibleStep);
        by0 = std::max(by0, std::floor(seen.y / kVisibleStep) * kVisibleStep);
        bx1 = std::min(bx1, std::ceil(seen.right() / kVisibleStep) * kVisibleStep);
        by1 = std::min(by1, std::ceil(seen.bottom() / kVisibleStep) * kVisibleStep);
        if (!(bx1 > bx0) || !(by1 > by0) || bx1 - bx0 > 4 * kMaxRasterSide ||
            by1 - by0 > 4 * kMaxRasterSide) {
            return false;
        }
    }
    return true;
}

void Compositor::drawRaster(cairo_t* cr, const rt::DisplayObject& obj, const rt::Graphics* graphics,
                            const rt::TextField* text, const rt::Matrix& m, const rt::ColorTransform& ct) {
    const double scale = rasterScale(m);
    double bx0, by0, bx1, by1;
    if (!rasterBox(obj, m, scale, bx0, by0, bx1, by1)) return;
    const int x0 = int(bx0), y0 = int(by0), x1 = int(bx1), y1 = int(by1);

    Raster& r = rasters_[&obj];
    if (!r.current(obj, scale, x0, y0, x1, y1)) {
        if (r.owner.lock().get() != &obj) r.signedVersion = 0;
        r.owner = obj.weak_from_this();
        r.version = obj.contentVersion();
        r.scale = scale;
        r.x0 = x0, r.y0 = y0, r.x1 = x1, r.y1 = y1;
        r.picture.reset();
        r.tinted.reset();
        std::string key;
        if (graphics || text) {
            if (r.signedVersion != r.version) {
                r.signature = graphics ? "G" + graphicsSignature(*graphics) : textSignature(*text);
                r.signedVersion = r.version;
            }
            key = r.signature;
            for (double v : {scale, bx0, by0, bx1, by1})
                key.append(reinterpret_cast<const char*>(&v), sizeof v);
            if (auto it = pictures_.find(key); it != pictures_.end()) r.picture = it->second;
        }
        if (!r.picture) {
            r.picture = std::make_shared<Picture>();
            r.picture->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0));
            paintRaster(graphics, text, r.picture->surface.get(), x0, y0, scale);
            ++rasterizations_;
            if (graphics || text) {
                pictureBytes_ += bytesOf(r.picture->surface.get());
                pictures_.emplace(std::move(key), r.picture);
            }
        }
    }
    showRaster(cr, r, m, ct);
}

void Compositor::showRaster(cairo_t* cr, Raster& r, const rt::Matrix& m, const rt::ColorTransform& ct) {
    const ColorSplit cs = split(ct);
    r.picture->lastUse = pass_;
    r.lastUse = pass_;
    const std::shared_ptr<Picture>* shown = &r.picture;
    if (!cs.pixels.isIdentity()) {
        // Kept beside the plain picture: a colour that comes and goes (a press) or changes
        // (a blink) is tinted again without drawing the content again.
        if (!r.tinted || r.tint != cs.pixels) {
            r.tinted = std::make_shared<Picture>();
            r.tinted->surface = tintedCopy(r.picture->surface.get(), cs.pixels);
            r.tint = cs.pixels;
            ++rasterizations_;
        }
        shown = &r.tinted;
    }
    paint(cr, (*shown)->surface.get(), m, r.x0, r.y0, r.scale, cs.alpha, *shown, 0, shown->get());
}

namespace {
void mixInto(uint64_t& h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

void stampInside(const rt::DisplayObjectContainer& in, int depth, uint64_t& h) {
    mixInto(h, in.children().size());
    for (const auto& child : in.children()) {
        const rt::DisplayObject& o = *child;
        mixInto(h, reinterpret_cast<uintptr_t>(&o));
        mixInto(h, uint64_t(o.visible()));
        mixInto(h, o.contentVersion());
        const rt::Matrix& m = o.matrix();
        const rt::ColorTransform& ct = o.colorTransform();
        for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier,
                         ct.alphaMultiplier, ct.redOffset, ct.greenOffset, ct.blueOffset, ct.alphaOffset})
            mixInto(h, std::bit_cast<uint64_t>(v));
        if (const rt::Bitmap* b = o.asBitmap()) {
            const rt::BitmapData* data = b->bitmapData().get();
            mixInto(h, reinterpret_cast<uintptr_t>(data));
            mixInto(h, data ? data->version() : 0);
        }
        if (const rt::DisplayObjectContainer* inner = o.asContainer(); inner && depth < kMaxDepth)
            stampInside(*inner, depth + 1, h);
    }
}

// What a container drawn as one picture holds, as it stands inside it: anything that
// changes in there changes this.
uint64_t insideStamp(const rt::DisplayObjectContainer& c) {
    uint64_t h = 1469598103934665603ull;
    stampInside(c, 1, h);
    mixInto(h, c.contentVersion());
    return h;
}
}  // namespace

bool Compositor::drawAsOne(cairo_t* cr, const rt::DisplayObjectContainer& obj, const rt::Matrix& m,
                           const rt::ColorTransform& ct) {
    const double scale = rasterScale(m);
    const rt::Rectangle bounds = obj.getBounds(&obj);
    if (bounds.isEmpty()) return true;  // nothing to draw
    // The raster pixels it covers, one spare pixel around for the soft edges.
    const double bx0 = std::floor(bounds.x * scale) - 1, by0 = std::floor(bounds.y * scale) - 1;
    const double bx1 = std::ceil(bounds.right() * scale) + 1, by1 = std::ceil(bounds.bottom() * scale) + 1;
    if (!std::isfinite(bx0 + by0 + bx1 + by1) || (bx1 - bx0) * (by1 - by0) > kMaxRasterPixels ||
        bx1 - bx0 > kMaxRasterSide || by1 - by0 > kMaxRasterSide) {
        return false;  // drawn as its insides are
    }
    const int x0 = int(bx0), y0 = int(by0), x1 = int(bx1), y1 = int(by1);
    const uint64_t stamp = insideStamp(obj);
    // Two sizes kept: one that pulses about a raster size is not drawn again each time.
    Flat& flat = flats_[&obj];
    Raster* found = nullptr;
    for (Raster& r : flat.sizes) {
        if (r.picture && r.owner.lock().get() == &obj && r.version == stamp && r.scale == scale && r.x0 == x0 &&
            r.y0 == y0 && r.x1 == x1 && r.y1 == y1)
            found = &r;
    }
    Raster& r = found ? *found : *std::min_element(flat.sizes.begin(), flat.sizes.end(), [](const Raster& a, const Raster& b) {
        return a.lastUse < b.lastUse;
    });
    if (!found) {
        r.owner = obj.weak_from_this();
        r.version = stamp;
        r.scale = scale;
        r.x0 = x0, r.y0 = y0, r.x1 = x1, r.y1 = y1;
        r.tinted.reset();
        r.picture = std::make_shared<Picture>();
        r.picture->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0));
        if (cairo_surface_status(r.picture->surface.get()) == CAIRO_STATUS_SUCCESS) {
            if (!flat_) {
                flat_ = std::make_unique<Compositor>(text_);
                flat_->flattening_ = true;
            }
            ContextPtr context(cairo_create(r.picture->surface.get()));
            flat_->drawTree(context.get(), obj, rt::Matrix::translation(-x0, -y0) * rt::Matrix::scaling(scale, scale),
                            rt::ColorTransform{});
            context.reset();
            cairo_surface_flush(r.picture->surface.get());
        }
        ++rasterizations_;
    }
    showRaster(cr, r, m, ct);
    return true;
}

void Compositor::paint(cairo_t* cr, cairo_surface_t* surface, const rt::Matrix& m, int x0, int y0,
                       double scale, double alpha, const std::shared_ptr<const void>& source,
                       uint64_t version, Picture* picture) {
    const double dx = m.tx + x0, dy = m.ty + y0;
    const bool copy = m.b == 0 && m.c == 0 && m.a == scale && m.d == scale && std::floor(dx) == dx &&
                      std::floor(dy) == dy && std::fabs(dx) <= 1e9 && std::fabs(dy) <= 1e9;
    if ((recording_ || groupCanvas_) && depth_ == 1) {
        // Straight inside a faded group: painted on its buffer (after the walk, unless the
        // group is walked again to be drawn).
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return;  // it would draw nothing
        cairo_surface_flush(surface);
        GroupPaint p{SurfacePtr(cairo_surface_reference(surface)), ImageView::of(surface), m, x0, y0, scale, alpha,
                     copy};
        if (groupCanvas_) {
            groupCanvas_->paint(p);
        } else {
            recording_->push_back(std::move(p));
        }
        return;
    }
    // Straight onto the frame (not in a layer, a masked tree or a mask, all of which count
    // in the depth), while the frame is listed: laid down after the walk.
    if (depth_ == 0 && direct_) {
        if (deferring_) {
            defer(surface, m, x0, y0, scale, alpha, copy, source, version, picture);
            return;
        }
        // Drawn by pixman, as the frame listed draws it.
        if (copy) {
            if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return;
            cairo_surface_flush(surface);
            const ImageView view = ImageView::of(surface);
            if (view.format == CAIRO_FORMAT_ARGB32) {
                const PixelRect area{int(dx), int(dy), int(dx) + view.width, int(dy) + view.height};
                layOnFrame(cr, view, area, alpha);
                return;
            }
        } else if (drawTransformed(cr, surface, m, x0, y0, scale, alpha, picture)) {
            return;
        }
    }
    paintSurface(cr, surface, m, x0, y0, scale, alpha);
}

void Compositor::layOnFrame(cairo_t* cr, const ImageView& view, const PixelRect& area, double alpha) {
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    PixmanPtr dst(pixman_image_create_bits(PIXMAN_a8r8g8b8, frameWidth_, frameHeight_,
                                           reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target)),
                                           cairo_image_surface_get_stride(target)));
    if (!dst) return;
    for (const PixelRect& r : frameClip_) layCopy(dst.get(), view, area, alpha, PixelRect{}, 0, r);
    cairo_surface_mark_dirty(target);
}

void Compositor::drawFaded(cairo_t* cr, const rt::DisplayObject& obj, const rt::Matrix& m,
                           const rt::ColorTransform& inner, double alpha) {
    // The group covers only what the object can cover, inside the frame.
    const rt::Rectangle bounds = m.transformRect(obj.getBounds(&obj));
    if (bounds.isEmpty() || !std::isfinite(bounds.x + bounds.y + bounds.width + bounds.height)) return;
    PixelRect clip;
    for (const PixelRect& r : frameClip_) clip = clip.unite(r);
    auto fit = [](double v, int lo, int hi) { return int(std::clamp(v, double(lo), double(hi))); };
    const PixelRect area{fit(std::floor(bounds.x), clip.x0, clip.x1), fit(std::floor(bounds.y), clip.y0, clip.y1),
                         fit(std::ceil(bounds.right()), clip.x0, clip.x1),
                         fit(std::ceil(bounds.bottom()), clip.y0, clip.y1)};
    if (area.empty()) return;
    // A group lies wholly on one side of the split (none stands on its way): it was reached
    // in the part being drawn, so all of it is drawn.
    struct Back {
        Compositor& self;
        Part part;
        ~Back() {
            self.recording_ = nullptr;
            self.groupCanvas_ = nullptr;
            self.part_ = part;
        }
    } back{*this, part_};
    part_ = Part::whole;
    std::vector<GroupPaint> paints;
    recording_ = &paints;
    recordBroken_ = false;
    ++depth_;
    drawContent(cr, obj, m, inner);
    --depth_;
    recording_ = nullptr;
    Made group;
    if (recordBroken_) {
        // Walked again to be drawn, layers and masks and all.
        GroupCanvas canvas;
        if (!canvas.open(area)) return;
        groupCanvas_ = &canvas;
        ++depth_;
        drawContent(canvas.cairo(), obj, m, inner);
        --depth_;
        groupCanvas_ = nullptr;
        group = canvas.close();
    } else if (paints.empty()) {
        return;
    } else if (!deferring_ || int64_t(area.x1 - area.x0) * (area.y1 - area.y0) <= kGroupHereMost) {
        // A small group costs less drawn here than handed to a helper woken for it.
        group = drawGroup(area, paints);
    }
    if (!deferring_) {
        if (group.made && group.pixels) layOnFrame(cr, ImageView::of(group.pixels.get()), area, alpha);
        return;
    }
    Op op;
    op.area = area;
    op.alpha = alpha;
    op.m = rt::Matrix::translation(area.x0, area.y0);
    op.beneath = occluder_.object && !occluder_.passed;
    if (cut_) {
        op.clipped = true;
        if (!cutRects(op.area, op.beneath, op.rects)) return;
    }
    if (group.made) {
        op.kind = Op::Kind::lay;
        op.surface = std::move(group.pixels);
        op.view = ImageView::of(op.surface.get());
    } else {
        op.kind = Op::Kind::group;
        op.made = made_.size();
        Made& made = made_.emplace_back();
        auto list = std::make_shared<std::vector<GroupPaint>>(std::move(paints));
        // Its insides drawn on a buffer of its own by a helper, as scaled pictures at most.
        frameWork_ += int64_t(area.x1 - area.x0) * (area.y1 - area.y0) * kGroupWork;
        workers().post([&made, area, list](int) { made = drawGroup(area, *list); });
    }
    ops_.push_back(std::move(op));
}

const std::vector<RowSpan>* Compositor::turnedRows(Picture* picture, const rt::Matrix& m) {
    if (!picture || (m.b == 0 && m.c == 0)) return nullptr;
    if (!picture->rowsKnown) {
        picture->rowsKnown = true;
        cairo_surface_flush(picture->surface.get());
        picture->rows = rowSpansOf(ImageView::of(picture->surface.get()));
    }
    return &picture->rows;
}

bool Compositor::drawTransformed(cairo_t* cr, cairo_surface_t* surface, const rt::Matrix& m, int x0, int y0,
                                 double scale, double alpha, Picture* cached) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return true;  // it would draw nothing
    cairo_surface_flush(surface);
    TransformedPicture picture;
    switch (picture.prepare(ImageView::of(surface), m, x0, y0, scale, alpha, frameWidth_, frameHeight_,
                            turnedRows(cached, m))) {
        case TransformedPicture::Fit::nowhere:
            return true;
        case TransformedPicture::Fit::unfit:
            return false;
        case TransformedPicture::Fit::lands:
            break;
    }
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    PixmanPtr dst(pixman_image_create_bits(PIXMAN_a8r8g8b8, frameWidth_, frameHeight_,
                                           reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target)),
                                           cairo_image_surface_get_stride(target)));
    if (!dst) return false;
    for (const PixelRect& r : frameClip_) picture.draw(dst.get(), 0, 0, r);
    cairo_surface_mark_dirty(target);
    return true;
}

void Compositor::findFrameClip(cairo_t* cr) {
    direct_ = false;
    frameClip_.clear();
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 ||
        cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    if (offsetX != 0 || offsetY != 0) return;
    // Drawn straight onto the frame only inside a clip of whole-pixel rectangles.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    bool whole = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; whole && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        const PixelRect p{int(r.x), int(r.y), int(r.x + r.width), int(r.y + r.height)};
        whole = p.x0 == r.x && p.y0 == r.y && p.x1 == r.x + r.width && p.y1 == r.y + r.height;
        const PixelRect in{std::max(p.x0, 0), std::max(p.y0, 0), std::min(p.x1, frameWidth_),
                           std::min(p.y1, frameHeight_)};
        if (!in.empty()) frameClip_.push_back(in);
    }
    cairo_rectangle_list_destroy(list);
    direct_ = whole;
    if (!whole) frameClip_.clear();
}

void Compositor::paintRaster(const rt::Graphics* graphics, const rt::TextField* field,
                             cairo_surface_t* surface, int x0, int y0, double scale) {
    ContextPtr context(cairo_create(surface));
    cairo_t* rc = context.get();
    cairo_translate(rc, -x0, -y0);
    cairo_scale(rc, scale, scale);
    if (graphics) paintGraphics(rc, *graphics, 1 / scale);
    if (field) {
        const double w = field->boxWidth(), h = field->boxHeight();
        if (field->background()) {
            uint32_t c = field->backgroundColor();
            cairo_set_source_rgb(rc, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                 (c & 0xFF) / 255.0);
            cairo_rectangle(rc, 0, 0, w, h);
            cairo_fill(rc);
        }
        // Text shows inside its box only.
        cairo_save(rc);
        cairo_rectangle(rc, 0, 0, w, h);
        cairo_clip(rc);
        ShapedText shaped = text().impl().shape(field->layoutRequest());
        PangoTextLayout::Impl::draw(rc, shaped, rt::TextField::kGutter, rt::TextField::kGutter);
        cairo_restore(rc);
        if (field->border() && w > 1 && h > 1) {
            uint32_t c = field->borderColor();
            cairo_set_source_rgb(rc, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                 (c & 0xFF) / 255.0);
            cairo_set_line_width(rc, 1);
            cairo_rectangle(rc, 0.5, 0.5, w - 1, h - 1);
            cairo_stroke(rc);
        }
    }
    context.reset();
    cairo_surface_flush(surface);
}

}  // namespace render
