#pragma once
// The arithmetic of showing frames in the window, kept apart from SDL: which parts of a
// frame differ from the one already on screen, where the frame lies in a window of some
// size, and the bilinear scaling of parts of it into a window's own 32-bit surface.
//
// A frame is opaque 32-bit ARGB (as the renderer makes it); the surface is 32-bit xRGB of
// the same channel order, so pixels pass through without swizzling.
#include <cstdint>
#include <vector>

namespace platform {

// A box of pixels, x0 and y0 in it, x1 and y1 just past it.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int64_t area() const { return int64_t(x1 - x0) * (y1 - y0); }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelBox&) const = default;
};

// The frame last shown, to tell what the next one changes.
class FrameChanges {
public:
    // The boxes that hold every pixel in which `pixels` differs from the frame last given
    // (all of it the first time, or when the size changes); empty when nothing differs.
    // The frame is then kept as the one shown.
    const std::vector<PixelBox>& update(const uint32_t* pixels, int width, int height);
    // The same when the maker of the frame knows where it changed: only `changed` (clipped
    // to the frame) is compared and taken over; given back are boxes inside it that hold
    // every pixel of it that differs. Without a kept frame of that size, all of it is.
    const std::vector<PixelBox>& take(const uint32_t* pixels, int width, int height,
                                      const std::vector<PixelBox>& changed);
    // The frame kept as shown (null before the first update).
    const uint32_t* shown() const { return shown_.empty() ? nullptr : shown_.data(); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::vector<uint32_t> shown_;
    int width_ = 0, height_ = 0;
    std::vector<PixelBox> boxes_;
};

// Where a frame lies in an area of a window: shown whole, as large as fits, centred; the
// rest of the area is the letterbox.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    double scale = 1;
};
Viewport fitViewport(int frameWidth, int frameHeight, int areaWidth, int areaHeight);

// Where a column (or row) of a viewport samples the frame: between frame pixel `from` and
// the next, `weight` (of 128) towards the next.
struct ScaleTap {
    int from = 0;
    int weight = 0;
};

// Draws parts of a frame into a surface at a viewport, bilinearly (each surface pixel
// from the four frame pixels around its centre, the frame's edge pixels held past its
// edges), so a part drawn alone gives the same pixels as the whole frame drawn at once. At
// scale 1 the pixels are copied. Not for use by two threads at once.
class FrameScaler {
public:
    void setUp(int frameWidth, int frameHeight, const Viewport& viewport);
    const Viewport& viewport() const { return viewport_; }
    // The box of the surface whose pixels a change inside `frameBox` can reach (inside
    // the viewport).
    PixelBox reach(const PixelBox& frameBox) const;
    // Draws the surface's pixels inside `surfaceBox` (clipped to the viewport) from the
    // frame. `pitch`: the surface's row length in pixels.
    void draw(const uint32_t* frame, uint32_t* surface, int pitch, const PixelBox& surfaceBox) const;

private:
    static std::vector<ScaleTap> tapsOf(int frameSize, int viewSize);

    int frameWidth_ = 0, frameHeight_ = 0;
    Viewport viewport_;
    std::vector<ScaleTap> columns_, rows_;
    // Each column's two weights (of the pixel and of the next, 16 bits each), once for
    // each of its four channels.
    std::vector<int32_t> columnWeights_;
    // One row of the frame blended between the two rows a surface row samples: 16 bits a
    // channel, and one pixel more than the frame is wide (its last again).
    mutable std::vector<uint16_t> blended_;
};

}  // namespace platform
