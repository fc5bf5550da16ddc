#include "platform/frame_present.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "rt/cpu.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KINOKO_PRESENT_AVX2 1
#endif

namespace platform {

namespace {

#ifdef KINOKO_PRESENT_AVX2
using rt::haveAvx2;
#endif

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

std::vector<ScaleTap> FrameScaler::tapsOf(int frameSize, int viewSize) {
    std::vector<ScaleTap> taps(std::size_t(std::max(viewSize, 0)));
    for (int i = 0; i < viewSize; ++i) {
        // The centre of viewport pixel i, taken back into the frame.
        const double at = (i + 0.5) * frameSize / viewSize - 0.5;
        int from = int(std::floor(at));
        int weight = int(std::lround((at - from) * 128));
        if (weight == 128) {
            ++from;
            weight = 0;
        }
        // Past an edge the edge pixel is held: all of the weight on it.
        if (from < 0) {
            from = 0;
            weight = 0;
        } else if (from >= frameSize - 1) {
            from = frameSize - 1;
            weight = 0;
        }
        taps[std::size_t(i)] = {from, weight};
    }
    return taps;
}

void FrameScaler::setUp(int frameWidth, int frameHeight, const Viewport& viewport) {
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    viewport_ = viewport;
    columns_ = tapsOf(frameWidth, viewport.width);
    rows_ = tapsOf(frameHeight, viewport.height);
    columnWeights_.resize(columns_.size() * 4);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        std::fill_n(columnWeights_.begin() + std::ptrdiff_t(i * 4), 4, columns_[i].weight << 16 | (128 - columns_[i].weight));
    blended_.assign(std::size_t(std::max(frameWidth, 0) + 1) * 4, 0);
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

namespace {

#ifdef KINOKO_PRESENT_AVX2

__attribute__((target("avx2"))) int blendRowsAvx2(const uint32_t* a, const uint32_t* b, int w, int c, int c1,
                                                 uint16_t* out) {
    const __m256i wa = _mm256_set1_epi16(int16_t(128 - w)), wb = _mm256_set1_epi16(int16_t(w));
    const __m256i zero = _mm256_setzero_si256();
    for (; c + 8 <= c1; c += 8) {
        // Unpacking works in the two halves: pixels 0, 1, 4, 5 come out in `lo`, 2, 3, 6, 7 in `hi`.
        const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + c));
        const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + c));
        const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(pa, zero), wa),
                                            _mm256_mullo_epi16(_mm256_unpacklo_epi8(pb, zero), wb));
        const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(pa, zero), wa),
                                            _mm256_mullo_epi16(_mm256_unpackhi_epi8(pb, zero), wb));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + std::size_t(c) * 4), _mm256_permute2x128_si256(lo, hi, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + std::size_t(c) * 4 + 16),
                            _mm256_permute2x128_si256(lo, hi, 0x31));
    }
    return c;
}

// Four surface pixels from the blended row: the two blended pixels around each one's
// centre, against their weights.
__attribute__((target("avx2"))) inline __m256i spreadTwo(const uint16_t* line, int from0, int from1,
                                                        const int32_t* weights) {
    const __m256i two = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + std::size_t(from0) * 4))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + std::size_t(from1) * 4)), 1);
    const __m256i pairs = _mm256_unpacklo_epi16(two, _mm256_srli_si256(two, 8));
    const __m256i sums = _mm256_madd_epi16(pairs, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights)));
    return _mm256_srai_epi32(_mm256_add_epi32(sums, _mm256_set1_epi32(1 << 13)), 14);
}

__attribute__((target("avx2"))) int spreadAvx2(const uint16_t* line, const ScaleTap* taps, const int32_t* weights,
                                              int n, uint32_t* out) {
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256i p01 = spreadTwo(line, taps[i].from, taps[i + 1].from, weights + std::size_t(i) * 4);
        const __m256i p23 = spreadTwo(line, taps[i + 2].from, taps[i + 3].from, weights + std::size_t(i + 2) * 4);
        const __m256i words = _mm256_packs_epi32(p01, p23);  // halves: 0 2, 1 3
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(words, words), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm256_castsi256_si128(_mm256_or_si256(bytes, opaque)));
    }
    return i;
}

#endif

// out[c] = a[c] * (128 - w) + b[c] * w for each channel of the pixels c0..c1 of two rows.
void blendRows(const uint32_t* a, const uint32_t* b, int w, int c0, int c1, uint16_t* out) {
    int c = c0;
#ifdef KINOKO_PRESENT_AVX2
    if (haveAvx2()) c = blendRowsAvx2(a, b, w, c, c1, out);
#endif
    for (; c < c1; ++c) {
        for (int k = 0; k < 4; ++k) {
            const uint32_t ca = (a[c] >> (8 * k)) & 0xFF, cb = (b[c] >> (8 * k)) & 0xFF;
            out[std::size_t(c) * 4 + std::size_t(k)] = uint16_t(ca * uint32_t(128 - w) + cb * uint32_t(w));
        }
    }
}

}  // namespace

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
    // Each row of the frame between the two a surface row samples is blended first (with
    // the row's weight), then each surface pixel from the two blended pixels around its
    // centre's column: the same pixel whatever box it is drawn in.
    const ScaleTap* columns = columns_.data() + (x0 - v.x);
    const int n = x1 - x0;
    const int c0 = columns[0].from, c1 = std::min(columns[n - 1].from + 2, frameWidth_);
    uint16_t* line = blended_.data();
    for (int y = y0; y < y1; ++y) {
        const ScaleTap row = rows_[std::size_t(y - v.y)];
        const uint32_t* a = frame + std::size_t(row.from) * std::size_t(frameWidth_);
        const uint32_t* b = row.weight ? a + frameWidth_ : a;
        blendRows(a, b, row.weight, c0, c1, line);
        if (c1 == frameWidth_) {  // the last pixel held past the edge
            std::memcpy(line + std::size_t(frameWidth_) * 4, line + std::size_t(frameWidth_ - 1) * 4, 8);
        }
        uint32_t* out = surface + std::size_t(y) * std::size_t(pitch) + std::size_t(x0);
        int i = 0;
#ifdef KINOKO_PRESENT_AVX2
        if (haveAvx2()) i = spreadAvx2(line, columns, columnWeights_.data() + std::size_t(x0 - v.x) * 4, n, out);
#endif
        for (; i < n; ++i) {
            const ScaleTap& t = columns[i];
            const uint16_t* p = line + std::size_t(t.from) * 4;
            uint32_t pixel = 0xFF000000u;
            for (int k = 0; k < 3; ++k) {
                const uint32_t sum = uint32_t(p[k]) * uint32_t(128 - t.weight) + uint32_t(p[k + 4]) * uint32_t(t.weight);
                pixel |= ((sum + (1u << 13)) >> 14) << (8 * k);
            }
            out[i] = pixel;
        }
    }
}

}  // namespace platform
