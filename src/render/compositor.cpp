#include "render/compositor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "render/damage.h"
#include "render/draw_rules.h"
#include "render/text_engine.h"
#include "render/vector_paint.h"
#include "render/workers.h"
#include "rt/sprite.h"
#include "rt/text_field.h"

namespace render {

namespace {

// Cached pictures are dropped after this many frames unused (two seconds of play).
constexpr uint64_t kKeepPasses = 48;
// Placed drawings, and drawings seen once, are kept longer: an effect whose parts loop at
// their own pace comes back to the same picture only after several of its rounds.
constexpr uint64_t kPlacedKeepPasses = 192;
// The placed drawings are looked over every this many frames.
constexpr uint64_t kSweepEvery = 8;
// A content raster larger than this (pixels) keeps only the part that can be seen (the
// screen-sized blocker rectangles behind popups, drawn far past the stage).
constexpr double kMaxRasterPixels = 4.0 * 1024 * 1024;
constexpr double kMaxRasterSide = 8192;  // Cairo's surfaces stop at 32767
constexpr int kVisibleStep = 256;
// Shared vector pictures no object shows are dropped sooner past this many bytes.
constexpr std::size_t kPictureBudget = std::size_t(64) << 20;
// Placed drawings are not kept past this many bytes (the fever's looping sparkles fit).
constexpr std::size_t kPlacedBudget = std::size_t(128) << 20;
// The spare pixels kept around where a placed drawing can reach (sampling and
// anti-aliasing reach half a pixel past the picture's edge).
constexpr int kPlacedMargin = 2;
// Runs of plain copies covering fewer pixels than this are laid down by one thread.
constexpr int64_t kSharedLayPixels = 256 * 256;
// While one is known, the tree is searched for a picture that hides more every this many
// frames (once a second).
constexpr uint64_t kCoverSearchEvery = 24;
// A picture smaller than this (pixels) is not looked at as covering what lies beneath.
constexpr double kMinOccluderPixels = 64 * 64;
// Pictures smaller than this are not looked over for being of one colour.
constexpr double kMinSolidPixels = 128 * 128;

std::size_t bytesOf(cairo_surface_t* s) {
    return std::size_t(cairo_image_surface_get_stride(s)) * std::size_t(cairo_image_surface_get_height(s));
}

cairo_matrix_t toCairo(const rt::Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

// The part of a colour transform baked into pixels, and the alpha left for painting.
struct ColorSplit {
    rt::ColorTransform pixels;
    double alpha = 1;
};

ColorSplit split(const rt::ColorTransform& ct) {
    ColorSplit s{ct, 1};
    if (ct.alphaOffset == 0 && ct.alphaMultiplier <= 1) {
        s.alpha = std::max(0.0, ct.alphaMultiplier);
        s.pixels.alphaMultiplier = 1;
    }
    return s;
}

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

SurfacePtr copySurface(const void* pixels, int width, int height, int stride) {
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_surface_flush(s.get());
    unsigned char* dst = cairo_image_surface_get_data(s.get());
    const int dstStride = cairo_image_surface_get_stride(s.get());
    const auto* src = static_cast<const unsigned char*>(pixels);
    for (int y = 0; y < height; ++y) {
        std::memcpy(dst + std::ptrdiff_t(y) * dstStride, src + std::ptrdiff_t(y) * stride,
                    std::size_t(width) * 4);
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

SurfacePtr copySurface(const rt::BitmapData& data) {
    return copySurface(data.pixels().data(), data.width(), data.height(), data.width() * 4);
}

SurfacePtr tintedCopy(cairo_surface_t* surface, const rt::ColorTransform& color) {
    cairo_surface_flush(surface);
    SurfacePtr copy =
        copySurface(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                    cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface));
    applyColor(copy.get(), color);
    return copy;
}

// Paints a surface whose pixel (0, 0) sits at raster pixel (x0, y0) of an object drawn
// through `m` at raster scale `scale`, and leaves the context's matrix and source clear.
// Upright, the picture's edge is the geometric edge of its rectangle (anti-aliased) and the
// sampling runs on to the edge pixels, so scaled pictures keep solid borders and pictures
// laid side by side show no seams. Turned, the sampling itself softens the edge (clipping a
// turned rectangle would cost a mask per picture).
void paintSurface(cairo_t* cr, cairo_surface_t* surface, const rt::Matrix& m, int x0, int y0, double scale,
                  double alpha) {
    // A surface Cairo could not make (a bitmap past its size limit) would spoil the frame.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return;
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
    if (scale != 1) cairo_scale(cr, 1 / scale, 1 / scale);
    cairo_set_source_surface(cr, surface, x0, y0);
    cairo_pattern_t* source = cairo_get_source(cr);
    cairo_pattern_set_filter(source, CAIRO_FILTER_BILINEAR);
    const bool upright = m.b == 0 && m.c == 0;
    if (upright) {
        cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, x0, y0, cairo_image_surface_get_width(surface),
                        cairo_image_surface_get_height(surface));
        if (alpha >= 1) {
            cairo_fill(cr);
        } else {
            cairo_save(cr);
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
        }
    } else if (alpha >= 1) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_identity_matrix(cr);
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

// The parts of `a` outside `o`: left and right whole, above and below between them.
std::array<PixelRect, 4> outside(const PixelRect& a, const PixelRect& o) {
    if (std::max(a.x0, o.x0) >= std::min(a.x1, o.x1) || std::max(a.y0, o.y0) >= std::min(a.y1, o.y1))
        return {a, PixelRect{}, PixelRect{}, PixelRect{}};
    return {PixelRect{a.x0, a.y0, std::min(a.x1, o.x0), a.y1},
            PixelRect{std::max(a.x0, o.x1), a.y0, a.x1, a.y1},
            PixelRect{std::max(a.x0, o.x0), a.y0, std::min(a.x1, o.x1), std::min(a.y1, o.y0)},
            PixelRect{std::max(a.x0, o.x0), std::max(a.y0, o.y1), std::min(a.x1, o.x1), a.y1}};
}

}  // namespace

SurfacePtr wrapBitmap(const rt::BitmapData& bitmap) {
    auto* pixels = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(bitmap.pixels().data()));
    return SurfacePtr(cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, bitmap.width(),
                                                          bitmap.height(), bitmap.width() * 4));
}

Compositor::ImageView Compositor::ImageView::of(cairo_surface_t* s) {
    return ImageView{cairo_image_surface_get_data(s), cairo_image_surface_get_format(s),
                     cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                     cairo_image_surface_get_stride(s)};
}

SurfacePtr Compositor::ImageView::wrap() const {
    return SurfacePtr(cairo_image_surface_create_for_data(data, format, width, height, stride));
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
            if (!c.drawings_.empty()) {
                // Drawings still under way write to what is about to go.
                try {
                    c.workers_->drain();
                } catch (...) {
                }
                c.drawings_.clear();
            }
            c.deferring_ = false;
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
    if (parallel_ && image && cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32 &&
        cairo_surface_status(target) == CAIRO_STATUS_SUCCESS) {
        double offsetX = 0, offsetY = 0;
        cairo_surface_get_device_offset(target, &offsetX, &offsetY);
        deferring_ = offsetX == 0 && offsetY == 0;
    }
    // A clear frame for each thread, made the first time that thread draws on one.
    if (deferring_) clearFrames_.resize(std::size_t(workers().size()));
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
    cairo_save(cr);
    cairo_identity_matrix(cr);
    drawNode(cr, root, m, ct, nullptr);
    if (deferring_) runOps(cr);
    cairo_restore(cr);
    occluder_ = Occluder{};
}

bool Compositor::takeCover(DamageTracker::Cover& out) {
    if (cover_.path.empty()) return false;
    out = std::move(cover_);
    cover_ = DamageTracker::Cover{};
    return true;
}

void Compositor::findOccluder(const rt::DisplayObject& obj, const rt::Matrix& m, const rt::ColorTransform& ct,
                              std::vector<const rt::DisplayObject*>& path) {
    // Walked as drawNode draws, into what is painted straight onto the frame only: a
    // masked or fading tree is painted through a layer, where nothing covers the frame.
    if (!drawable(m) || transparent(ct) || int(path.size()) >= kMaxDepth || obj.mask() ||
        paintsAsLayer(obj, ct)) {
        return;
    }
    path.push_back(&obj);
    // Drawing over the underlay: only what is drawn over it hides anything.
    const bool counts = part_ != Part::over || occPast_;
    const rt::Graphics* g = counts && m.b == 0 && m.c == 0 ? obj.ownGraphics() : nullptr;
    const Raster* raster = g && !g->empty() ? rasters_.find(&obj) : nullptr;
    if (raster && raster->picture && double(raster->x1 - raster->x0) * (raster->y1 - raster->y0) >= kMinOccluderPixels) {
        const ColorSplit cs = split(ct);
        const double scale = rasterScale(m);
        double bx0, by0, bx1, by1;
        // Its picture as this frame will find it, laid down as a plain copy.
        if (cs.alpha >= 1 && cs.pixels.isIdentity() && m.a == scale && m.d == scale &&
            rasterBox(obj, m, scale, bx0, by0, bx1, by1) &&
            raster->current(obj, scale, int(bx0), int(by0), int(bx1), int(by1))) {
            const double dx = m.tx + bx0, dy = m.ty + by0;
            Picture& picture = *raster->picture;
            // The whole tiles inside a part of it (a tile cut by the frame's edge counts
            // whole where the part inside the frame is covered).
            const int t = DamageTracker::kTile;
            auto up = [t](int v) { return v <= 0 ? 0 : (v + t - 1) / t * t; };
            auto down = [t](int v, int edge) { return v >= edge ? edge : v / t * t; };
            auto tilesOf = [&](const PixelRect& o) {
                const int x0 = int(dx) + o.x0, y0 = int(dy) + o.y0, x1 = int(dx) + o.x1, y1 = int(dy) + o.y1;
                return PixelRect{up(x0), up(y0), down(x1, frameWidth_), down(y1, frameHeight_)};
            };
            const auto size = [](const PixelRect& r) {
                return r.empty() ? 0.0 : double(r.x1 - r.x0) * (r.y1 - r.y0);
            };
            const int w = cairo_image_surface_get_width(picture.surface.get());
            const int h = cairo_image_surface_get_height(picture.surface.get());
            const bool onPixels =
                std::floor(dx) == dx && std::floor(dy) == dy && std::fabs(dx) < 1e6 && std::fabs(dy) < 1e6;
            // Its opaque part is looked for only if, all opaque, it would be taken.
            const double most = onPixels ? size(tilesOf(PixelRect{0, 0, w, h})) : 0;
            if (most > 0 && (most * 4 >= size(occluder_.area) || most * 2 >= size(cover_.tiles))) {
                const PixelRect& o = opaqueArea(picture);
                const PixelRect tiles = tilesOf(o);
                const bool hides = !o.empty() && size(tiles) > 0;
                // A later one hides more of what is drawn before it: it is taken unless
                // it is much the smaller.
                if (hides && size(tiles) * 4 >= size(occluder_.area)) {
                    occluder_.object = &obj;
                    occluder_.area = tiles;
                    occluder_.path.assign(path.begin(), path.end());
                }
                // For the damage of the frames after this one: the same, but a smaller
                // one drawn later is taken only if it hides half as much (what lies
                // beneath a popup's panel changes; what lies on it seldom does).
                if (hides && size(tiles) * 2 >= size(cover_.tiles)) {
                    cover_.owner = obj.weak_from_this();
                    cover_.path.assign(path.begin(), path.end());
                    cover_.tiles = tiles;
                }
            }
        }
    }
    if (const rt::DisplayObjectContainer* c = obj.asContainer()) {
        for (const auto& child : c->children()) {
            if (!child->visible() || child->maskedObject()) continue;
            const Way way = part_ == Part::over && !occPast_ ? partWay(*child, occDepth_) : Way::off;
            if (way == Way::split) occPast_ = true;
            if (way == Way::down) ++occDepth_;
            // A tree off the tiles drawn again covers none of them.
            if (const PixelRect* area = cull_->treeArea(*child); !area || cull_->touches(*area))
                findOccluder(*child, m * child->matrix(), ct.concatInner(child->colorTransform()), path);
            if (way == Way::down) occPast_ = true;
        }
    }
    path.pop_back();
}

const PixelRect& Compositor::opaqueArea(Picture& picture) {
    if (picture.opaqueKnown) return picture.opaque;
    picture.opaqueKnown = true;
    cairo_surface_t* s = picture.surface.get();
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    if (!data || w < 1 || h < 1) return picture.opaque;
    // The largest rectangle of fully opaque pixels: row by row, the run of opaque pixels
    // above each column, and the widest rectangle under those heights. Columns of one
    // height side by side are taken as one (a panel's rows are mostly one long run), and a
    // row where nothing opaque ends is passed over, so a picture as large as the frame is
    // scanned in a moment.
    std::vector<int> height(std::size_t(w), 0);
    struct Bar {
        int x, height;  // where it starts, and how high it stands
    };
    std::vector<Bar> stack;
    double best = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + std::ptrdiff_t(y) * stride);
        int any = 0;
        for (int x = 0; x < w; ++x) {
            height[std::size_t(x)] = (row[x] >> 24) == 0xFF ? height[std::size_t(x)] + 1 : 0;
            any |= height[std::size_t(x)];
        }
        if (!any) continue;
        stack.clear();
        for (int x = 0; x <= w;) {
            const int hx = x < w ? height[std::size_t(x)] : 0;
            int end = x + 1;
            while (end < w && height[std::size_t(end)] == hx) ++end;
            int from = x;
            while (!stack.empty() && stack.back().height >= hx) {
                const Bar top = stack.back();
                stack.pop_back();
                if (double(top.height) * (x - top.x) > best) {
                    best = double(top.height) * (x - top.x);
                    picture.opaque = {top.x, y + 1 - top.height, x, y + 1};
                }
                from = top.x;
            }
            stack.push_back({from, hx});
            x = end;
        }
    }
    return picture.opaque;
}

void Compositor::findSolid(Picture& picture) {
    if (picture.solidKnown) return;
    picture.solidKnown = true;
    cairo_surface_t* s = picture.surface.get();
    cairo_surface_flush(s);
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    if (!data || w < 1 || h < 1) return;
    // Every pixel clear or of the one colour (most pictures fail at their first soft edge),
    // and those of the colour filling their bounds.
    uint32_t colour = 0;
    PixelRect box{w, h, 0, 0};
    int64_t count = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            if (p == 0) continue;
            if (colour == 0) colour = p;
            if (p != colour) return;
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
            ++count;
        }
    }
    if (colour == 0 || count != int64_t(box.x1 - box.x0) * (box.y1 - box.y0)) return;
    picture.solid = box;
    picture.solidPixel = colour;
}

void Compositor::endPass() {
    ++pass_;
    // The caches are looked over every few frames (a frame's worth of pictures is not worth
    // walking them all each time), the shared pictures at once while over their budget.
    const bool sweep = pass_ % kSweepEvery == 0;
    const bool over = pictureBytes_ > kPictureBudget;
    if (!sweep && !over) return;
    if (sweep) {
        // Pictures of objects on the stage stay while unused: a frame drawn again in
        // patches skips what has not changed, and that must not cost a new raster later.
        rasters_.eraseIf([&](const void* obj, const Raster& r) {
            return r.owner.expired() ||
                   (r.lastUse + kKeepPasses < pass_ && !static_cast<const rt::DisplayObject*>(obj)->onStage());
        });
    }
    // A shared picture lives while an object holds it, and a while after: an effect that
    // plays again soon finds its pictures still there.
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.use_count() == 1 && (over || it->second->lastUse + kKeepPasses < pass_)) {
            pictureBytes_ -= bytesOf(it->second->surface.get());
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    if (sweep) {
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
    if (deferring_ && depth_ == 0) {
        // Drawn in its turn among what lies beneath and above it. Nothing inside it covers
        // the frame for what lies beneath (the occluder is never inside a layer), so the
        // walk so far is all it needs to know.
        Op op;
        op.kind = Op::Kind::call;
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
    const ColorSplit cs = split(ct);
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
    r.picture->lastUse = pass_;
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
    r.lastUse = pass_;
    paint(cr, (*shown)->surface.get(), m, x0, y0, scale, cs.alpha, *shown, 0, shown->get());
}

void Compositor::paint(cairo_t* cr, cairo_surface_t* surface, const rt::Matrix& m, int x0, int y0,
                       double scale, double alpha, const std::shared_ptr<const void>& source,
                       uint64_t version, Picture* picture) {
    // Straight onto the frame (not in a layer, a masked tree or a mask, all of which count
    // in the depth), while the frame is listed: laid down after the walk.
    if (depth_ == 0 && deferring_) {
        const double dx = m.tx + x0, dy = m.ty + y0;
        const bool copy = m.b == 0 && m.c == 0 && m.a == scale && m.d == scale && std::floor(dx) == dx &&
                          std::floor(dy) == dy && std::fabs(dx) <= 1e9 && std::fabs(dy) <= 1e9;
        defer(surface, m, x0, y0, scale, alpha, copy, source, version, picture);
        return;
    }
    paintSurface(cr, surface, m, x0, y0, scale, alpha);
}

bool Compositor::cutRects(const PixelRect& area, bool beneath, std::vector<PixelRect>& out) const {
    out.clear();
    for (const PixelRect& r : *cut_) {
        const PixelRect in{std::max(r.x0, area.x0), std::max(r.y0, area.y0), std::min(r.x1, area.x1),
                           std::min(r.y1, area.y1)};
        if (in.empty()) continue;
        if (beneath) {
            for (const PixelRect& piece : outside(in, occluder_.area)) {
                if (!piece.empty()) out.push_back(piece);
            }
            continue;
        }
        out.push_back(in);
    }
    return !out.empty();
}

void Compositor::defer(cairo_surface_t* surface, const rt::Matrix& m, int x0, int y0, double scale,
                       double alpha, bool copy, const std::shared_ptr<const void>& source, uint64_t version,
                       Picture* picture) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return;  // it would draw nothing
    cairo_surface_flush(surface);
    Op op;
    op.surface.reset(cairo_surface_reference(surface));
    op.view = ImageView::of(surface);
    op.m = m;
    op.x0 = x0, op.y0 = y0;
    op.scale = scale;
    op.alpha = alpha;
    op.beneath = occluder_.object && !occluder_.passed;
    if (copy) {
        const int dx = int(m.tx + x0), dy = int(m.ty + y0);
        op.kind = Op::Kind::lay;
        op.area = {dx, dy, dx + cairo_image_surface_get_width(surface), dy + cairo_image_surface_get_height(surface)};
        if (picture && alpha >= 1 && double(op.area.x1 - op.area.x0) * (op.area.y1 - op.area.y0) >= kMinSolidPixels) {
            findSolid(*picture);
            if (!picture->solid.empty()) {
                const PixelRect& s = picture->solid;
                op.solid = {dx + s.x0, dy + s.y0, dx + s.x1, dy + s.y1};
                op.solidPixel = picture->solidPixel;
            }
        }
        if (cut_) {
            op.clipped = true;
            if (!cutRects(op.area, op.beneath, op.rects)) return;
        }
        ops_.push_back(std::move(op));
        return;
    }
    if (source) {
        const PlacedKey key{source.get(), version, m.a,   m.b, m.c, m.d,          m.tx,
                            m.ty,         alpha,   scale, x0,  y0,  frameWidth_, frameHeight_};
        bool keep = false;
        if (const Placed* p = sighting(key, source, keep)) {
            if (p->pixels)
                defer(p->pixels.get(), rt::Matrix::translation(p->x, p->y), 0, 0, 1, 1, true, nullptr, 0, nullptr);
            return;
        }
        op.keep = keep;
        op.key = key;
        op.source = source;
    }
    op.kind = Op::Kind::draw;
    op.drawing = drawings_.size();
    Drawing& drawing = drawings_.emplace_back();
    workers().post([this, &drawing, view = op.view, m, x0, y0, scale, alpha](int worker) {
        SurfacePtr own = view.wrap();
        std::vector<uint32_t>& clear = clearFrames_[std::size_t(worker)];
        const std::size_t pixels = std::size_t(frameWidth_) * std::size_t(frameHeight_);
        if (clear.size() != pixels) clear.assign(pixels, 0u);
        drawing.made = drawOnClear(clear.data(), frameWidth_, frameHeight_, own.get(), m, x0, y0, scale, alpha,
                                   drawing.out);
    });
    ops_.push_back(std::move(op));
}

Workers& Compositor::workers() {
    if (!workers_) workers_ = std::make_unique<Workers>(Workers::sparedHelpers());
    return *workers_;
}

void Compositor::runOps(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    // The turned and scaled pictures were handed to the threads as they came, each drawn on
    // a clear frame of the thread's own.
    if (!drawings_.empty()) workers().drain();
    for (Op& op : ops_) {
        if (op.kind != Op::Kind::draw) continue;
        Drawing& drawing = drawings_[op.drawing];
        // One that reached further than reckoned is drawn onto the frame in its turn.
        if (!drawing.made) continue;
        if (op.keep) keepPlaced(op.key, op.source, drawing.out);
        op.kind = Op::Kind::none;
        if (!drawing.out.pixels) continue;
        cairo_surface_t* pixels = drawing.out.pixels.get();
        op.surface.reset(cairo_surface_reference(pixels));
        op.view = ImageView::of(pixels);
        op.m = rt::Matrix::translation(drawing.out.x, drawing.out.y);
        op.x0 = op.y0 = 0;
        op.scale = op.alpha = 1;
        op.area = {drawing.out.x, drawing.out.y, drawing.out.x + cairo_image_surface_get_width(pixels),
                   drawing.out.y + cairo_image_surface_get_height(pixels)};
        if (cut_) {
            op.clipped = true;
            if (!cutRects(op.area, op.beneath, op.rects)) continue;
        }
        op.kind = Op::Kind::lay;
    }
    drawings_.clear();
    // Then everything in its order: runs of plain copies shared out by rows, the rest
    // drawn here.
    cairo_surface_flush(target);
    std::size_t i = 0;
    while (i < ops_.size()) {
        std::size_t j = i;
        while (j < ops_.size() && (ops_[j].kind == Op::Kind::lay || ops_[j].kind == Op::Kind::none)) ++j;
        if (j > i) layOps(target, i, j);
        if (j < ops_.size()) {
            cairo_surface_mark_dirty(target);
            Op& op = ops_[j];
            if (op.kind == Op::Kind::call) {
                op.run(cr);
            } else {
                paintSurface(cr, op.surface.get(), op.m, op.x0, op.y0, op.scale, op.alpha);
            }
            cairo_surface_flush(target);
            ++j;
        }
        i = j;
    }
    cairo_surface_mark_dirty(target);
    ops_.clear();
}

void Compositor::layOps(cairo_surface_t* target, std::size_t from, std::size_t to) {
    const int width = frameWidth_, height = frameHeight_;
    // The pixels each row lays down, to share the rows out evenly.
    std::vector<int64_t>& work = rowWork_;
    work.assign(std::size_t(height) + 1, 0);
    auto count = [&](const PixelRect& r) {
        const int y0 = std::clamp(r.y0, 0, height), y1 = std::clamp(r.y1, 0, height);
        const int w = std::clamp(r.x1, 0, width) - std::clamp(r.x0, 0, width);
        if (y1 <= y0 || w <= 0) return;
        work[std::size_t(y0)] += w;
        work[std::size_t(y1)] -= w;
    };
    for (std::size_t k = from; k < to; ++k) {
        const Op& op = ops_[k];
        if (op.kind != Op::Kind::lay) continue;
        if (!op.clipped) {
            count(op.area);
            continue;
        }
        for (const PixelRect& r : op.rects) count(r);
    }
    int64_t pixels = 0, row = 0;
    for (int y = 0; y < height; ++y) {
        row += work[std::size_t(y)];
        work[std::size_t(y)] = row;
        pixels += row;
    }
    if (pixels == 0) return;
    Workers& pool = workers();
    // More bands than threads: one that finishes early takes another.
    const int bands = pixels < kSharedLayPixels ? 1 : std::min(height, 2 * pool.size());
    std::vector<int> edges{0};
    int64_t done = 0;
    for (int y = 0; y < height && int(edges.size()) < bands; ++y) {
        done += work[std::size_t(y)];
        if (done * bands >= pixels * int64_t(edges.size())) edges.push_back(y + 1);
    }
    edges.push_back(height);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    pool.run(int(edges.size()) - 1, [&](int worker, int band) {
        const int top = edges[std::size_t(band)], bottom = edges[std::size_t(band) + 1];
        if (bottom <= top) return;
        // A picture of full alpha is laid down by pixman itself, as Cairo lays it for a
        // plain copy (an OVER of its pixels at a whole-pixel offset, box by box): Cairo's
        // clip and pattern for every picture cost more than laying most of them. The rest
        // (a copy faded by a plain alpha, pixels of another kind) goes through Cairo.
        PixmanPtr dst(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, reinterpret_cast<uint32_t*>(data),
                                               stride));
        SurfacePtr frame;
        ContextPtr context;
        for (std::size_t k = from; k < to; ++k) {
            const Op& op = ops_[k];
            if (op.kind != Op::Kind::lay || op.area.y1 <= top || op.area.y0 >= bottom) continue;
            if (op.alpha >= 1 && dst && layDirect(dst.get(), op, top, bottom)) continue;
            if (!context) {
                frame.reset(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride));
                context.reset(cairo_create(frame.get()));
            }
            cairo_t* c = context.get();
            cairo_new_path(c);
            bool any = false;
            auto add = [&](const PixelRect& r) {
                const int y0 = std::max(r.y0, top), y1 = std::min(r.y1, bottom);
                if (y1 <= y0 || r.x1 <= r.x0) return;
                cairo_rectangle(c, r.x0, y0, r.x1 - r.x0, y1 - y0);
                any = true;
            };
            if (op.clipped) {
                for (const PixelRect& r : op.rects) add(r);
            } else {
                add(PixelRect{0, top, width, bottom});
            }
            if (!any) continue;
            SurfacePtr own = worker == 0 ? SurfacePtr(cairo_surface_reference(op.surface.get())) : op.view.wrap();
            cairo_save(c);
            cairo_clip(c);
            paintSurface(c, own.get(), op.m, op.x0, op.y0, op.scale, op.alpha);
            cairo_restore(c);
        }
    });
}

bool Compositor::layDirect(pixman_image_t* dst, const Op& op, int top, int bottom) {
    if (op.view.format != CAIRO_FORMAT_ARGB32) return false;
    if (!op.view.data || op.view.width < 1 || op.view.height < 1) return true;  // nothing to lay
    // A picture of one colour is laid as that colour, where it has it (it is clear around).
    const bool solid = !op.solid.empty();
    PixmanPtr src;
    if (solid) {
        auto channel = [&](int shift) { return uint16_t(((op.solidPixel >> shift) & 0xFF) * 0x101); };
        const pixman_color_t colour{channel(16), channel(8), channel(0), channel(24)};
        src.reset(pixman_image_create_solid_fill(&colour));
    } else {
        src.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, op.view.width, op.view.height,
                                           reinterpret_cast<uint32_t*>(op.view.data), op.view.stride));
    }
    if (!src) return false;
    // The picture's pixel (0, 0) lands on the top-left corner of its area.
    const int dx = op.area.x0, dy = op.area.y0;
    const PixelRect& within = solid ? op.solid : op.area;
    auto lay = [&](const PixelRect& r) {
        const int x0 = std::max({r.x0, within.x0, 0}), x1 = std::min({r.x1, within.x1, frameWidth_});
        const int y0 = std::max({r.y0, within.y0, top}), y1 = std::min({r.y1, within.y1, bottom});
        if (x1 <= x0 || y1 <= y0) return;
        pixman_image_composite32(PIXMAN_OP_OVER, src.get(), nullptr, dst, solid ? 0 : x0 - dx, solid ? 0 : y0 - dy,
                                 0, 0, x0, y0, x1 - x0, y1 - y0);
    };
    if (op.clipped) {
        for (const PixelRect& r : op.rects) lay(r);
    } else {
        lay(op.area);
    }
    return true;
}

bool Compositor::hidden(const PixelRect& a) const {
    // Drawn again only where the opaque picture drawn later lays down its own pixels.
    for (const PixelRect& r : outside(a, occluder_.area)) {
        if (!r.empty() && cull_->touches(r)) return false;
    }
    return true;
}

bool Compositor::PlacedKey::operator==(const PlacedKey& o) const {
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    return source == o.source && version == o.version && bits(a) == bits(o.a) && bits(b) == bits(o.b) &&
           bits(c) == bits(o.c) && bits(d) == bits(o.d) && bits(tx) == bits(o.tx) && bits(ty) == bits(o.ty) &&
           bits(alpha) == bits(o.alpha) && bits(scale) == bits(o.scale) && x0 == o.x0 && y0 == o.y0 &&
           width == o.width && height == o.height;
}

std::size_t Compositor::PlacedHash::operator()(const PlacedKey& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(reinterpret_cast<uintptr_t>(k.source));
    mix(k.version);
    for (double v : {k.a, k.b, k.c, k.d, k.tx, k.ty, k.alpha, k.scale}) mix(std::bit_cast<uint64_t>(v));
    mix(uint64_t(uint32_t(k.x0)) << 32 | uint32_t(k.y0));
    mix(uint64_t(uint32_t(k.width)) << 32 | uint32_t(k.height));
    return std::size_t(h);
}

const Compositor::Placed* Compositor::sighting(const PlacedKey& key, const std::shared_ptr<const void>& source,
                                               bool& keep) {
    keep = false;
    if (auto it = placed_.find(key); it != placed_.end()) {
        if (it->second.source.lock() == source) {
            it->second.lastUse = pass_;
            return &it->second;
        }
        placedBytes_ -= it->second.bytes;  // of an earlier picture at the same address
        placed_.erase(it);
    }
    // A drawing seen once is not kept: most never come again (a piece dragged about).
    if (auto [it, added] = sighted_.try_emplace(key, pass_); added || it->second == pass_) {
        it->second = pass_;
        return nullptr;
    } else {
        sighted_.erase(it);
    }
    keep = placedBytes_ < kPlacedBudget;
    return nullptr;
}

void Compositor::keepPlaced(const PlacedKey& key, const std::weak_ptr<const void>& source, ClearDrawing& drawing) {
    const std::size_t kept = drawing.pixels ? bytesOf(drawing.pixels.get()) : 0;
    if (placedBytes_ + kept > kPlacedBudget) return;
    Placed& p = placed_[key];
    placedBytes_ -= p.bytes;
    p.source = source;
    p.pixels.reset(drawing.pixels ? cairo_surface_reference(drawing.pixels.get()) : nullptr);
    p.x = drawing.x;
    p.y = drawing.y;
    p.bytes = kept;
    p.lastUse = pass_;
    placedBytes_ += kept;
}

bool Compositor::drawOnClear(uint32_t* clear, int width, int height, cairo_surface_t* surface,
                             const rt::Matrix& m, int x0, int y0, double scale, double alpha, ClearDrawing& out) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    // Where it can land on the frame.
    const double w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const rt::Rectangle reach = m.transformRect({x0 / scale, y0 / scale, w / scale, h / scale});
    if (!std::isfinite(reach.x + reach.y + reach.width + reach.height)) return false;
    const double rx0 = std::max(0.0, std::floor(reach.x) - kPlacedMargin);
    const double ry0 = std::max(0.0, std::floor(reach.y) - kPlacedMargin);
    const double rx1 = std::min(double(width), std::ceil(reach.right()) + kPlacedMargin);
    const double ry1 = std::min(double(height), std::ceil(reach.bottom()) + kPlacedMargin);
    if (!(rx1 > rx0) || !(ry1 > ry0)) return false;
    const PixelRect area{int(rx0), int(ry0), int(rx1), int(ry1)};

    // Drawn on a clear frame of the same size, exactly as it would be drawn on the frame.
    const std::size_t rowPixels = std::size_t(area.x1 - area.x0);
    auto at = [&](int x, int y) { return clear + std::size_t(y) * std::size_t(width) + std::size_t(x); };
    for (int y = area.y0; y < area.y1; ++y) std::fill_n(at(area.x0, y), rowPixels, 0u);
    {
        SurfacePtr frame(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(clear),
                                                             CAIRO_FORMAT_ARGB32, width, height, width * 4));
        ContextPtr context(cairo_create(frame.get()));
        paintSurface(context.get(), surface, m, x0, y0, scale, alpha);
        context.reset();
        cairo_surface_flush(frame.get());
    }
    // The margin stays clear unless the drawing reached further than reckoned: then it
    // is not kept.
    for (int x = area.x0; x < area.x1; ++x) {
        if ((area.y0 > 0 && *at(x, area.y0) != 0) || (area.y1 < height && *at(x, area.y1 - 1) != 0))
            return false;
    }
    for (int y = area.y0; y < area.y1; ++y) {
        if ((area.x0 > 0 && *at(area.x0, y) != 0) || (area.x1 < width && *at(area.x1 - 1, y) != 0))
            return false;
    }
    // Kept without the clear pixels around it: laid over the frame they leave it as it is.
    PixelRect used{area.x1, area.y1, area.x0, area.y0};
    for (int y = area.y0; y < area.y1; ++y) {
        const uint32_t* row = at(0, y);
        int x = area.x0;
        while (x < area.x1 && row[x] == 0) ++x;
        if (x == area.x1) continue;
        int last = area.x1 - 1;
        while (row[last] == 0) --last;
        used = {std::min(used.x0, x), std::min(used.y0, y), std::max(used.x1, last + 1), y + 1};
    }
    out = ClearDrawing{};
    if (used.empty()) return true;
    out.pixels = copySurface(at(used.x0, used.y0), used.x1 - used.x0, used.y1 - used.y0, width * 4);
    if (cairo_surface_status(out.pixels.get()) != CAIRO_STATUS_SUCCESS) return false;
    out.x = used.x0;
    out.y = used.y0;
    return true;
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
