#include "platform/frame_present.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <pixman.h>

namespace platform {

namespace {

// Rows compared as one band: a change is boxed per band, tight to its rows and columns.
constexpr int kBandRows = 16;

// Two boxes of neighbouring bands are sent as one when that adds little.
bool worthJoining(const PixelBox& a, const PixelBox& b) {
    const PixelBox u{std::min(a.x0, b.x0), a.y0, std::max(a.x1, b.x1), b.y1};
    return u.area() <= (a.area() + b.area()) * 5 / 4 + 1024;
}

// Where a row first and last differs from the one shown, between x0 and x1, given that it
// does: looked for a block of pixels at a time (most of a box drawn again comes out as it
// was, and a pixel at a time the search costs more than the comparing of the whole row).
constexpr int kBlock = 16;

int firstDiffering(const uint32_t* now, const uint32_t* was, int x0, int x1) {
    int x = x0;
    while (x + kBlock <= x1 && std::memcmp(now + x, was + x, kBlock * 4) == 0) x += kBlock;
    while (now[x] == was[x]) ++x;
    return x;
}

int lastDiffering(const uint32_t* now, const uint32_t* was, int x0, int x1) {
    int x = x1;  // just past the pixels still to look at
    while (x - kBlock >= x0 && std::memcmp(now + x - kBlock, was + x - kBlock, kBlock * 4) == 0) x -= kBlock;
    --x;
    while (now[x] == was[x]) --x;
    return x;
}

// Takes over what differs from the frame shown inside one box of the frame, boxed per band
// tight to its rows and columns, and adds those boxes to out.
void takeChangesIn(const uint32_t* pixels, uint32_t* shown, int width, const PixelBox& b,
                   std::vector<PixelBox>& out) {
    const std::size_t first = out.size();
    for (int band = b.y0; band < b.y1; band += kBandRows) {
        PixelBox box{b.x1, -1, -1, -1};
        for (int y = band; y < std::min(band + kBandRows, b.y1); ++y) {
            const uint32_t* now = pixels + std::size_t(y) * width;
            uint32_t* was = shown + std::size_t(y) * width;
            if (std::memcmp(now + b.x0, was + b.x0, std::size_t(b.x1 - b.x0) * 4) == 0) continue;
            const int left = firstDiffering(now, was, b.x0, b.x1);
            const int right = lastDiffering(now, was, b.x0, b.x1);
            std::memcpy(was + left, now + left, std::size_t(right - left + 1) * 4);
            box.x0 = std::min(box.x0, left);
            box.x1 = std::max(box.x1, right + 1);
            if (box.y0 < 0) box.y0 = y;
            box.y1 = y + 1;
        }
        if (box.y0 < 0) continue;
        if (out.size() > first && out.back().y1 == box.y0 && worthJoining(out.back(), box)) {
            PixelBox& last = out.back();
            last = {std::min(last.x0, box.x0), last.y0, std::max(last.x1, box.x1), box.y1};
        } else {
            out.push_back(box);
        }
    }
}

}  // namespace

const std::vector<PixelBox>& FrameChanges::update(const uint32_t* pixels, int width, int height) {
    boxes_.clear();
    if (width <= 0 || height <= 0) return boxes_;
    const std::size_t n = std::size_t(width) * std::size_t(height);
    if (width != width_ || height != height_ || shown_.size() != n) {
        shown_.assign(pixels, pixels + n);
        width_ = width;
        height_ = height;
        boxes_.push_back({0, 0, width, height});
        return boxes_;
    }
    takeChangesIn(pixels, shown_.data(), width, {0, 0, width, height}, boxes_);
    return boxes_;
}

const std::vector<PixelBox>& FrameChanges::take(const uint32_t* pixels, int width, int height,
                                                const std::vector<PixelBox>& changed) {
    if (width != width_ || height != height_ || shown_.size() != std::size_t(width) * std::size_t(height) ||
        width <= 0 || height <= 0)
        return update(pixels, width, height);
    boxes_.clear();
    // The renderer's damage comes in whole tiles, and much of a tile drawn again comes out
    // as it was (a piece bobbing by a pixel, a figure of the money changing one digit):
    // inside each box, only what differs from the frame shown is sent, boxed per band as
    // update() does. Comparing is far cheaper than scaling into the window.
    for (PixelBox b : changed) {
        b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, width), std::min(b.y1, height)};
        if (b.empty()) continue;
        takeChangesIn(pixels, shown_.data(), width, b, boxes_);
    }
    return boxes_;
}

Viewport fitViewport(int frameWidth, int frameHeight, int areaWidth, int areaHeight) {
    Viewport v;
    if (frameWidth <= 0 || frameHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return v;
    v.scale = std::min(double(areaWidth) / frameWidth, double(areaHeight) / frameHeight);
    v.width = std::clamp(int(std::lround(frameWidth * v.scale)), 1, areaWidth);
    v.height = std::clamp(int(std::lround(frameHeight * v.scale)), 1, areaHeight);
    v.x = (areaWidth - v.width) / 2;
    v.y = (areaHeight - v.height) / 2;
    return v;
}

void FrameScaler::setUp(int frameWidth, int frameHeight, const Viewport& viewport) {
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    viewport_ = viewport;
}

PixelBox FrameScaler::reach(const PixelBox& f) const {
    const Viewport& v = viewport_;
    if (f.empty() || v.width <= 0 || v.height <= 0) return {};
    // A surface pixel reads the frame pixels on either side of its centre's place.
    const double sx = double(v.width) / frameWidth_, sy = double(v.height) / frameHeight_;
    const int x0 = std::max(0, int(std::floor((f.x0 - 0.5) * sx - 0.5)) - 1);
    const int y0 = std::max(0, int(std::floor((f.y0 - 0.5) * sy - 0.5)) - 1);
    const int x1 = std::min(v.width, int(std::ceil((f.x1 + 0.5) * sx + 0.5)) + 1);
    const int y1 = std::min(v.height, int(std::ceil((f.y1 + 0.5) * sy + 0.5)) + 1);
    return {v.x + x0, v.y + y0, v.x + x1, v.y + y1};
}

void FrameScaler::draw(const uint32_t* frame, uint32_t* surface, int pitch, const PixelBox& box) const {
    const Viewport& v = viewport_;
    const int x0 = std::max(box.x0, v.x), x1 = std::min(box.x1, v.x + v.width);
    const int y0 = std::max(box.y0, v.y), y1 = std::min(box.y1, v.y + v.height);
    if (x1 <= x0 || y1 <= y0 || frameWidth_ <= 0 || frameHeight_ <= 0) return;
    if (v.width == frameWidth_ && v.height == frameHeight_) {
        for (int y = y0; y < y1; ++y) {
            std::memcpy(surface + std::size_t(y) * std::size_t(pitch) + std::size_t(x0),
                        frame + std::size_t(y - v.y) * std::size_t(frameWidth_) + std::size_t(x0 - v.x),
                        std::size_t(x1 - x0) * 4);
        }
        return;
    }
    // Each surface pixel's centre, taken back into the frame, is sampled there: the same
    // pixel whatever box it is drawn in. The frame's edge pixels reach past its edges.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, frameWidth_, frameHeight_,
                                                   const_cast<uint32_t*>(frame), frameWidth_ * 4);
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, v.x + v.width, v.y + v.height, surface, pitch * 4);
    if (src && dst) {
        pixman_transform_t t;
        pixman_transform_init_scale(&t, pixman_double_to_fixed(double(frameWidth_) / v.width),
                                    pixman_double_to_fixed(double(frameHeight_) / v.height));
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, x0 - v.x, y0 - v.y, 0, 0, x0, y0, x1 - x0,
                                 y1 - y0);
    }
    if (src) pixman_image_unref(src);
    if (dst) pixman_image_unref(dst);
}

}  // namespace platform
