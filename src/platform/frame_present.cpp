#include "platform/frame_present.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Rows compared as one band: a change is boxed per band, tight to its rows and columns.
constexpr int kBandRows = 16;

// Two boxes of neighbouring bands are sent as one when that adds little.
bool worthJoining(const PixelBox& a, const PixelBox& b) {
    const PixelBox u{std::min(a.x0, b.x0), a.y0, std::max(a.x1, b.x1), b.y1};
    return u.area() <= (a.area() + b.area()) * 5 / 4 + 1024;
}

// a + (b - a) * w / 256 on each of the four channels.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    const uint32_t rb = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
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
    const std::size_t rowBytes = std::size_t(width) * 4;
    for (int band = 0; band < height; band += kBandRows) {
        PixelBox box{width, -1, -1, -1};
        for (int y = band; y < std::min(band + kBandRows, height); ++y) {
            const uint32_t* now = pixels + std::size_t(y) * width;
            uint32_t* was = shown_.data() + std::size_t(y) * width;
            if (std::memcmp(now, was, rowBytes) == 0) continue;
            int left = 0, right = width - 1;
            while (now[left] == was[left]) ++left;
            while (now[right] == was[right]) --right;
            std::memcpy(was + left, now + left, std::size_t(right - left + 1) * 4);
            box.x0 = std::min(box.x0, left);
            box.x1 = std::max(box.x1, right + 1);
            if (box.y0 < 0) box.y0 = y;
            box.y1 = y + 1;
        }
        if (box.y0 < 0) continue;
        if (!boxes_.empty() && boxes_.back().y1 == box.y0 && worthJoining(boxes_.back(), box)) {
            PixelBox& last = boxes_.back();
            last = {std::min(last.x0, box.x0), last.y0, std::max(last.x1, box.x1), box.y1};
        } else {
            boxes_.push_back(box);
        }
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

std::vector<FrameScaler::Tap> FrameScaler::taps(int from, int to) {
    std::vector<Tap> out(std::size_t(std::max(to, 0)));
    const double step = double(from) / to;
    for (int i = 0; i < to; ++i) {
        const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, double(from - 1));
        const int a = std::min(int(at), from - 1);
        const int b = std::min(a + 1, from - 1);
        out[std::size_t(i)] = {a, b, uint32_t(std::lround((at - a) * 256))};
    }
    return out;
}

void FrameScaler::setUp(int frameWidth, int frameHeight, const Viewport& viewport) {
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    viewport_ = viewport;
    columns_ = taps(frameWidth, viewport.width);
    rows_ = taps(frameHeight, viewport.height);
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
    const int x0 = std::max(box.x0, v.x) - v.x, x1 = std::min(box.x1, v.x + v.width) - v.x;
    const int y0 = std::max(box.y0, v.y) - v.y, y1 = std::min(box.y1, v.y + v.height) - v.y;
    if (x1 <= x0 || y1 <= y0) return;
    const bool same = v.width == frameWidth_ && v.height == frameHeight_;
    for (int y = y0; y < y1; ++y) {
        uint32_t* out = surface + std::size_t(v.y + y) * std::size_t(pitch) + std::size_t(v.x);
        if (same) {
            std::memcpy(out + x0, frame + std::size_t(y) * frameWidth_ + x0, std::size_t(x1 - x0) * 4);
            continue;
        }
        const Tap& r = rows_[std::size_t(y)];
        const uint32_t* top = frame + std::size_t(r.a) * frameWidth_;
        const uint32_t* bottom = frame + std::size_t(r.b) * frameWidth_;
        for (int x = x0; x < x1; ++x) {
            const Tap& c = columns_[std::size_t(x)];
            const uint32_t upper = lerp(top[c.a], top[c.b], c.w);
            const uint32_t lower = lerp(bottom[c.a], bottom[c.b], c.w);
            out[x] = lerp(upper, lower, r.w);
        }
    }
}

}  // namespace platform
