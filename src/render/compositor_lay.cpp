#include "render/compositor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "render/blend.h"
#include "render/compositor_parts.h"
#include "render/workers.h"

// Laying pictures onto the frame: what the walk listed, laid down in its order after it,
// runs of plain copies shared out a band of rows per drawing thread.

namespace render {

using detail::copyRows;

namespace detail {

SurfacePtr copySurface(const void* pixels, int width, int height, int stride) {
    // Pixels of its own, not cleared first (Cairo clears those it makes): every one is
    // copied over at once.
    static const cairo_user_data_key_t kOwnPixels{};
    const int dstStride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    auto* dst = dstStride > 0 && height > 0
                    ? static_cast<unsigned char*>(std::malloc(std::size_t(dstStride) * std::size_t(height)))
                    : nullptr;
    if (!dst) return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    const auto* src = static_cast<const unsigned char*>(pixels);
    for (int y = 0; y < height; ++y) {
        std::memcpy(dst + std::ptrdiff_t(y) * dstStride, src + std::ptrdiff_t(y) * stride,
                    std::size_t(width) * 4);
    }
    SurfacePtr s(cairo_image_surface_create_for_data(dst, CAIRO_FORMAT_ARGB32, width, height, dstStride));
    if (cairo_surface_set_user_data(s.get(), &kOwnPixels, dst, std::free) != CAIRO_STATUS_SUCCESS) {
        // Not tied to the surface (it is in error): freed here.
        std::free(dst);
        return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    }
    return s;
}

SurfacePtr copySurface(const rt::BitmapData& data) {
    return copySurface(data.pixels().data(), data.width(), data.height(), data.width() * 4);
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

}  // namespace detail

namespace {

using detail::paintSurface;
using detail::wrapView;

// A band of rows is given about this much work (pixels of plain copies): a frame with little
// to lay wakes few threads, or none.
constexpr int64_t kBandWork = 256 * 256;
// What a pixel of a scaled, and of a turned, picture costs to draw beside one of a plain copy.
constexpr int64_t kScaledWork = 3;
constexpr int64_t kTurnedWork = 7;
// Pictures smaller than this are not looked over for being of one colour.
constexpr double kMinSolidPixels = 128 * 128;

}  // namespace

void Compositor::defer(cairo_surface_t* surface, const rt::Matrix& m, int x0, int y0, double scale,
                       double alpha, bool copy, const std::shared_ptr<const void>& source, uint64_t version,
                       Picture* picture) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return;  // it would draw nothing
    cairo_surface_flush(surface);
    Op op;
    op.view = ImageView::of(surface);
    op.m = m;
    op.x0 = x0, op.y0 = y0;
    op.beneath = occluder_.object && !occluder_.passed;
    if (copy) {
        const int dx = int(m.tx + x0), dy = int(m.ty + y0);
        op.kind = Op::Kind::lay;
        op.area = {dx, dy, dx + op.view.width, dy + op.view.height};
        if (picture && alpha >= 1 && double(op.area.x1 - op.area.x0) * (op.area.y1 - op.area.y0) >= kMinSolidPixels) {
            findSolid(*picture);
            if (picture->clear) return;  // lays nothing
            if (!picture->solid.empty()) {
                const PixelRect& s = picture->solid;
                op.solid = {dx + s.x0, dy + s.y0, dx + s.x1, dy + s.y1};
                op.solidPixel = picture->solidPixel;
            }
        }
    } else {
        if (source) {
            // Drawn at the same place, size and alpha lately: laid down as it came out then
            // (it landed then, as it would now).
            if (const Placed* p = keptAt(placedKey(source, version, m, x0, y0, scale, alpha), source)) {
                if (p->drawn.pixels)
                    defer(p->drawn.pixels.get(), rt::Matrix::translation(p->drawn.x, p->drawn.y), 0, 0, 1, 1, true,
                          nullptr, 0, nullptr);
                return;
            }
        }
        switch (op.picture.prepare(op.view, m, x0, y0, scale, alpha, frameWidth_, frameHeight_,
                                   turnedRows(picture, m))) {
            case TransformedPicture::Fit::nowhere:
                return;
            case TransformedPicture::Fit::unfit:
                // Drawn by Cairo in its turn, unclipped, as a whole frame draws it.
                op.kind = Op::Kind::paint;
                op.area = {0, 0, frameWidth_, frameHeight_};
                break;
            case TransformedPicture::Fit::lands:
                op.kind = Op::Kind::draw;
                op.area = op.picture.reach();
                break;
        }
    }
    op.surface.reset(cairo_surface_reference(surface));
    op.scale = scale;
    op.alpha = alpha;
    if (op.kind != Op::Kind::paint && cut_) {
        op.clipped = true;
        if (!cutRects(op.area, op.beneath, op.rects)) return;
    }
    if (op.kind == Op::Kind::draw && source) {
        const PlacedKey key = placedKey(source, version, m, x0, y0, scale, alpha);
        const PixelRect& reach = op.picture.reach();
        const std::size_t bytes = std::size_t(reach.x1 - reach.x0) * std::size_t(reach.y1 - reach.y0) * 4;
        const bool keep = sighting(key, bytes);
        if (keep) {
            // Drawn on a buffer of its own by a helper: as much work as drawing it here.
            frameWork_ += int64_t(bytes / 4) * (op.picture.turned() ? kTurnedWork : kScaledWork);
            op.kind = Op::Kind::keep;
            op.key = key;
            op.source = source;
            op.made = made_.size();
            Made& kept = made_.emplace_back();
            workers().post([&kept, picture = op.picture](int) { kept = drawKept(picture); });
        }
    }
    ops_.push_back(std::move(op));
}

Workers& Compositor::workers() {
    if (!workers_) workers_ = std::make_unique<Workers>(Workers::sparedHelpers());
    return *workers_;
}

void Compositor::runOps(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    // The turned and scaled pictures to keep and the faded groups were handed to the threads
    // as they came, each drawn on a buffer of its own: laid down as plain copies (the groups
    // with their alpha), the pictures kept.
    if (!made_.empty()) workers().drain();
    for (Op& op : ops_) {
        if (op.kind == Op::Kind::group) {
            Made& group = made_[op.made];
            op.kind = group.made && group.pixels ? Op::Kind::lay : Op::Kind::none;
            if (op.kind == Op::Kind::none) continue;
            op.surface = std::move(group.pixels);
            op.view = ImageView::of(op.surface.get());
            continue;
        }
        if (op.kind != Op::Kind::keep) continue;
        Made& kept = made_[op.made];
        if (!kept.made) {  // drawn onto the frame instead
            op.kind = Op::Kind::draw;
            continue;
        }
        keepPlaced(op.key, op.source, kept);
        op.kind = Op::Kind::none;
        if (!kept.pixels) continue;
        cairo_surface_t* pixels = kept.pixels.get();
        op.surface.reset(cairo_surface_reference(pixels));
        op.view = ImageView::of(pixels);
        op.area = {kept.x, kept.y, kept.x + op.view.width, kept.y + op.view.height};
        op.solid = {};
        op.m = rt::Matrix::translation(kept.x, kept.y);
        op.x0 = op.y0 = 0;
        op.scale = op.alpha = 1;
        if (cut_ && !cutRects(op.area, op.beneath, op.rects)) continue;
        op.kind = Op::Kind::lay;
    }
    made_.clear();
    // Then everything in its order: runs of plain copies and transformed pictures shared out
    // by rows, the rest drawn here.
    cairo_surface_flush(target);
    std::size_t i = 0;
    auto banded = [](Op::Kind k) { return k == Op::Kind::lay || k == Op::Kind::draw || k == Op::Kind::none; };
    while (i < ops_.size()) {
        std::size_t j = i;
        while (j < ops_.size() && banded(ops_[j].kind)) ++j;
        if (j > i) layOps(target, i, j);
        if (j < ops_.size()) {
            cairo_surface_mark_dirty(target);
            Op& op = ops_[j];
            auto run = [&](cairo_t* on) {
                if (op.kind == Op::Kind::call) {
                    op.run(on);
                } else {
                    paintSurface(on, op.surface.get(), op.m, op.x0, op.y0, op.scale, op.alpha);
                }
            };
            if (cut_) {
                spilled(target, op.area, run);
            } else {
                run(cr);
            }
            cairo_surface_flush(target);
            ++j;
        }
        i = j;
    }
    cairo_surface_mark_dirty(target);
    ops_.clear();
}

void Compositor::spilled(cairo_surface_t* target, const PixelRect& reach,
                         const std::function<void(cairo_t*)>& draw) {
    // Where it can land that is drawn again.
    std::vector<PixelRect> parts;
    for (const PixelRect& r : *cut_) {
        const PixelRect in{std::max(r.x0, reach.x0), std::max(r.y0, reach.y0), std::min(r.x1, reach.x1),
                           std::min(r.y1, reach.y1)};
        if (!in.empty()) parts.push_back(in);
    }
    if (parts.empty()) return;
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    if (!spill_ || cairo_image_surface_get_width(spill_.get()) != width ||
        cairo_image_surface_get_height(spill_.get()) != height) {
        spill_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        if (cairo_surface_status(spill_.get()) != CAIRO_STATUS_SUCCESS) {
            spill_.reset();
            return;
        }
    }
    auto copy = [&](cairo_surface_t* from, cairo_surface_t* to) {
        cairo_surface_flush(from);
        cairo_surface_flush(to);
        for (const PixelRect& r : parts) {
            copyRows(cairo_image_surface_get_data(to), cairo_image_surface_get_stride(to),
                     cairo_image_surface_get_data(from), cairo_image_surface_get_stride(from),
                     {std::clamp(r.x0, 0, width), r.y0, std::clamp(r.x1, 0, width), r.y1}, 0, height);
        }
        cairo_surface_mark_dirty(to);
    };
    copy(target, spill_.get());
    {
        ContextPtr context(cairo_create(spill_.get()));
        draw(context.get());
    }
    copy(spill_.get(), target);
}

void Compositor::layOps(cairo_surface_t* target, std::size_t from, std::size_t to) {
    const int width = frameWidth_, height = frameHeight_;
    // The work on each row, to share the rows out evenly: a pixel of a turned picture costs
    // several of a plain copy.
    std::vector<int64_t>& work = rowWork_;
    work.assign(std::size_t(height) + 1, 0);
    auto count = [&](const PixelRect& r, int64_t weight) {
        const int y0 = std::clamp(r.y0, 0, height), y1 = std::clamp(r.y1, 0, height);
        const int w = std::clamp(r.x1, 0, width) - std::clamp(r.x0, 0, width);
        if (y1 <= y0 || w <= 0) return;
        work[std::size_t(y0)] += w * weight;
        work[std::size_t(y1)] -= w * weight;
    };
    // The underlay copied in is not counted in the frame's work (see lastFrameWork()): a copy
    // costs little beside laying pictures.
    int64_t copied = 0;
    for (std::size_t k = from; k < to; ++k) {
        const Op& op = ops_[k];
        if (op.kind == Op::Kind::none) continue;
        if (op.replace) {
            for (const PixelRect& r : op.rects) copied += int64_t(r.x1 - r.x0) * (r.y1 - r.y0);
        }
        const int64_t weight = op.kind == Op::Kind::lay ? 1 : op.picture.turned() ? kTurnedWork : kScaledWork;
        if (!op.clipped) {
            count(op.area, weight);
            continue;
        }
        for (const PixelRect& r : op.rects) count(r, weight);
    }
    int64_t pixels = 0, row = 0;
    for (int y = 0; y < height; ++y) {
        row += work[std::size_t(y)];
        work[std::size_t(y)] = row;
        pixels += row;
    }
    frameWork_ += pixels - copied;
    if (pixels == 0) return;
    Workers& pool = workers();
    // Up to twice as many bands as threads: one that finishes early takes another.
    const int bands = int(std::clamp<int64_t>(pixels / kBandWork, 1, std::min(height, 2 * pool.size())));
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
        // Plain copies and transformed pictures are laid down by pixman itself: Cairo's clip
        // and pattern for every picture cost more than laying most of them. Pixels of
        // another kind go through Cairo.
        PixmanPtr dst(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, reinterpret_cast<uint32_t*>(data),
                                               stride));
        SurfacePtr frame;
        ContextPtr context;
        for (std::size_t k = from; k < to; ++k) {
            const Op& op = ops_[k];
            if (op.kind == Op::Kind::none || op.area.y1 <= top || op.area.y0 >= bottom) continue;
            if (op.kind == Op::Kind::draw) {
                if (!dst) continue;
                auto draw = [&](const PixelRect& r) {
                    op.picture.draw(dst.get(), 0, 0, {r.x0, std::max(r.y0, top), r.x1, std::min(r.y1, bottom)});
                };
                if (op.clipped) {
                    for (const PixelRect& r : op.rects) draw(r);
                } else {
                    draw(op.area);
                }
                continue;
            }
            if (op.replace) {  // the underlay, of the frame's size
                for (const PixelRect& r : op.rects)
                    copyRows(data, stride, op.view.data, op.view.stride,
                             {std::max(r.x0, 0), r.y0, std::min(r.x1, width), r.y1}, top, bottom);
                continue;
            }
            if (dst && op.view.format == CAIRO_FORMAT_ARGB32) {
                auto lay = [&](const PixelRect& r) {
                    layCopy(dst.get(), op.view, op.area, op.alpha, op.solid, op.solidPixel,
                            {std::max(r.x0, 0), std::max(r.y0, top), std::min(r.x1, width), std::min(r.y1, bottom)});
                };
                if (op.clipped) {
                    for (const PixelRect& r : op.rects) lay(r);
                } else {
                    lay(op.area);
                }
                continue;
            }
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
            // Cairo keeps state in a surface it samples: each thread has its own.
            SurfacePtr own = worker == 0 ? SurfacePtr(cairo_surface_reference(op.surface.get()))
                                         : wrapView(op.view);
            cairo_save(c);
            cairo_clip(c);
            paintSurface(c, own.get(), op.m, op.x0, op.y0, op.scale, op.alpha);
            cairo_restore(c);
        }
    });
}

void Compositor::layCopy(pixman_image_t* dst, const ImageView& view, const PixelRect& area, double alpha,
                         const PixelRect& solid, uint32_t solidPixel, const PixelRect& within, int dx, int dy) {
    if (!view.data || view.width < 1 || view.height < 1 || !(alpha > 0)) return;  // nothing to lay
    // A picture of one colour is laid as that colour, where it has it (it is clear around).
    const bool one = !solid.empty();
    const PixelRect& lands = one ? solid : area;
    const int x0 = std::max(within.x0, lands.x0), x1 = std::min(within.x1, lands.x1);
    const int y0 = std::max(within.y0, lands.y0), y1 = std::min(within.y1, lands.y1);
    if (x1 <= x0 || y1 <= y0) return;
    // A fade is that alpha over all of it, taken to eight bits as pixman takes it.
    const uint32_t fade = alpha < 1 ? uint32_t(std::lround(alpha * 65535)) >> 8 : 255;
    if (blend::fast()) {
        auto* frame = reinterpret_cast<unsigned char*>(pixman_image_get_data(dst));
        const std::ptrdiff_t stride = pixman_image_get_stride(dst);
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(frame + std::ptrdiff_t(y - dy) * stride) + (x0 - dx);
            if (one) {
                blend::overColourRow(row, solidPixel, x1 - x0, fade);
            } else {
                const auto* from = reinterpret_cast<const uint32_t*>(view.data + std::ptrdiff_t(y - area.y0) * view.stride) +
                                   (x0 - area.x0);
                blend::overRow(row, from, x1 - x0, fade);
            }
        }
        return;
    }
    PixmanPtr src;
    if (one) {
        auto channel = [&](int shift) { return uint16_t(((solidPixel >> shift) & 0xFF) * 0x101); };
        const pixman_color_t colour{channel(16), channel(8), channel(0), channel(24)};
        src.reset(pixman_image_create_solid_fill(&colour));
    } else {
        src.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, view.width, view.height,
                                           reinterpret_cast<uint32_t*>(view.data), view.stride));
    }
    // A fade is a mask of that alpha over all of it.
    PixmanPtr mask;
    if (alpha < 1) {
        const pixman_color_t a{0, 0, 0, uint16_t(std::lround(alpha * 65535))};
        mask.reset(pixman_image_create_solid_fill(&a));
    }
    if (!src || (alpha < 1 && !mask)) return;
    // The picture's pixel (0, 0) lands on the top-left corner of its area.
    pixman_image_composite32(PIXMAN_OP_OVER, src.get(), mask.get(), dst, one ? 0 : x0 - area.x0,
                             one ? 0 : y0 - area.y0, 0, 0, x0 - dx, y0 - dy, x1 - x0, y1 - y0);
}

bool Compositor::GroupCanvas::open(const PixelRect& area) {
    area_ = area;
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.x1 - area.x0, area.y1 - area.y0));
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) return false;
    const ImageView buffer = ImageView::of(surface_.get());
    dst_.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, buffer.width, buffer.height,
                                        reinterpret_cast<uint32_t*>(buffer.data), buffer.stride));
    return dst_ != nullptr;
}

cairo_t* Compositor::GroupCanvas::cairo() {
    if (!context_) {
        // Its pixel (0, 0) is the frame's at the top-left of the area.
        cairo_surface_set_device_offset(surface_.get(), -area_.x0, -area_.y0);
        context_.reset(cairo_create(surface_.get()));
    }
    return context_.get();
}

void Compositor::GroupCanvas::paint(const GroupPaint& p) {
    cairo_surface_flush(surface_.get());
    struct Dirty {
        cairo_surface_t* s;
        ~Dirty() { cairo_surface_mark_dirty(s); }
    } dirty{surface_.get()};
    if (p.copy && p.view.format == CAIRO_FORMAT_ARGB32) {
        const int x = int(p.m.tx + p.x0), y = int(p.m.ty + p.y0);
        layCopy(dst_.get(), p.view, {x, y, x + p.view.width, y + p.view.height}, p.alpha, {}, 0, area_, area_.x0,
                area_.y0);
        return;
    }
    if (!p.copy) {
        TransformedPicture picture;
        const auto fit = picture.prepare(p.view, p.m, p.x0, p.y0, p.scale, p.alpha, area_.x1, area_.y1);
        if (fit == TransformedPicture::Fit::nowhere) return;
        if (fit == TransformedPicture::Fit::lands) {
            picture.draw(dst_.get(), area_.x0, area_.y0, area_);
            return;
        }
    }
    // Cairo keeps state in a surface it samples: each drawing wraps its own.
    SurfacePtr own = wrapView(p.view);
    paintSurface(cairo(), own.get(), p.m, p.x0, p.y0, p.scale, p.alpha);
}

Compositor::Made Compositor::GroupCanvas::close() {
    context_.reset();
    cairo_surface_flush(surface_.get());
    cairo_surface_set_device_offset(surface_.get(), 0, 0);
    return Made{true, std::move(surface_), area_.x0, area_.y0};
}

Compositor::Made Compositor::drawGroup(const PixelRect& area, const std::vector<GroupPaint>& paints) {
    GroupCanvas canvas;
    if (!canvas.open(area)) return {};
    for (const GroupPaint& p : paints) canvas.paint(p);
    return canvas.close();
}

}  // namespace render
