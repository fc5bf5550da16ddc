#include "render/transformed.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define KINOKO_SAMPLER_AVX2 1
#endif

#include "rt/cpu.h"

namespace render {

namespace {

struct PixmanUnref {
    void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using Image = std::unique_ptr<pixman_image_t, PixmanUnref>;

// Past this, pixman's 16.16 numbers do not hold a picture's coordinates.
constexpr double kMostFixed = 30000;

// A run of rows or columns of a rectangle's edge and how much of each pixel it covers.
struct Span {
    int from, to;
    double cover;
};

// The pixels from lo to hi: the partly covered first and last ones apart.
int spansOf(double lo, double hi, std::array<Span, 3>& out) {
    const int a = int(std::floor(lo)), b = int(std::ceil(hi));
    if (b - a <= 1) {
        out[0] = {a, a + 1, hi - lo};
        return 1;
    }
    int n = 0;
    const double first = a + 1 - lo, last = hi - (b - 1);
    int inner0 = a, inner1 = b;
    if (first < 1) {
        out[n++] = {a, a + 1, first};
        inner0 = a + 1;
    }
    if (last < 1) inner1 = b - 1;
    if (inner1 > inner0) out[n++] = {inner0, inner1, 1};
    if (last < 1) out[n++] = {b - 1, b, last};
    return n;
}

pixman_fixed_t fixed(double v) {
    return pixman_fixed_t(std::llround(v * 65536.0));
}

// A turned picture's reach is looked at in strips this many rows high, and its rows in
// blocks this many high, for where it lands.
constexpr int kStripRows = 8;
constexpr int kBlockRows = 4;
// An upright picture landing on at most this many pixels is laid through a mask of its
// edges' covers in one composite, a larger one piece by piece.
constexpr int64_t kMostMaskedPixels = 96 * 96;

// How much of each of the four picture pixels around a sample goes into it, in 256ths
// (256 in all at full alpha): the two rows split first, then each row's two pixels, so the
// four always add up to the fade.
struct Weights {
    uint32_t topLeft, topRight, bottomLeft, bottomRight;
};
inline Weights weightsOf(int wx, int wy, int fade) {
    const int top = ((256 - wy) * fade + 128) >> 8, bottom = fade - top;
    const int topLeft = (top * (256 - wx) + 128) >> 8, bottomLeft = (bottom * (256 - wx) + 128) >> 8;
    return {uint32_t(topLeft), uint32_t(top - topLeft), uint32_t(bottomLeft), uint32_t(bottom - bottomLeft)};
}

#if defined(__SSE2__)
// The same sums as below, two pixels' four channels at once.
inline uint32_t weighOver(uint64_t top, uint64_t bottom, const Weights& w, uint32_t under) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i t = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(top)), zero);
    const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(bottom)), zero);
    const __m128i all = _mm_cvtsi64_si128(int64_t(w.topLeft | w.topRight << 16 | uint64_t(w.bottomLeft) << 32 |
                                                  uint64_t(w.bottomRight) << 48));
    const __m128i pairs = _mm_unpacklo_epi16(all, all);
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(t, _mm_unpacklo_epi32(pairs, pairs)),
                                    _mm_mullo_epi16(b, _mm_unpackhi_epi32(pairs, pairs)));
    const __m128i s = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_srli_si128(v, 8)), half), 8);
    // Over what is there: that times (255 - its alpha) / 255, rounded.
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(under)), zero);
    const __m128i m = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(s, 0xFF))), half);
    const __m128i kept = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_epi16(m, 8)), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(s, kept), zero)));
}
#else
// Channels of a premultiplied ARGB pixel spread to 16 bits each (blue, red, green, alpha from
// the low end), so all four are weighed in one 64-bit number.
inline uint64_t spread(uint32_t p) {
    return uint64_t(p & 0x00FF00FFu) | uint64_t(p & 0xFF00FF00u) << 24;
}
// The pixel sampled from the pixels `top` (left, right) and `bottom` by `w`, laid over
// `under`.
inline uint32_t weighOver(uint64_t top, uint64_t bottom, const Weights& w, uint32_t under) {
    constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull, kHalves = 0x0080008000800080ull;
    const uint64_t s = ((spread(uint32_t(top)) * w.topLeft + spread(uint32_t(top >> 32)) * w.topRight +
                         spread(uint32_t(bottom)) * w.bottomLeft + spread(uint32_t(bottom >> 32)) * w.bottomRight +
                         kHalves) >> 8) & kLanes;
    const uint64_t m = spread(under) * (255 - (s >> 48)) + kHalves;
    const uint64_t v = s + (((m + (m >> 8 & kLanes)) >> 8) & kLanes);
    return uint32_t(v & 0x00FF00FFu) | uint32_t(v >> 24 & 0xFF00FF00u);
}
#endif

}  // namespace

// A turned picture is sampled here rather than by pixman, whose general bilinear path for
// turned pictures costs several times as much per pixel as a plain scale. Each frame pixel
// comes from its own place in the picture, found in whole fixed-point steps from the
// transform alone, so a band drawn by itself has the pixels of the whole drawing.
namespace {

#if defined(KINOKO_SAMPLER_AVX2)
// Four frame pixels' samples weighed, as two registers of two samples each (samples 0 and 2
// in `even`, 1 and 3 in `odd`, a 128-bit half each, its left and right picture pixels' four
// channels side by side): the left and right parts added, and laid over the four frame pixels
// at `out` (what is there times 255 minus their alpha, over 255, rounded).
__attribute__((target("avx2"))) inline void layFour(uint32_t* out, __m256i even, __m256i odd) {
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(128), full = _mm256_set1_epi16(255);
    // Lanes: samples 0, 1 | 2, 3.
    const __m256i sum = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(even, odd), _mm256_unpackhi_epi64(even, odd)), half),
        8);
    auto* at = reinterpret_cast<__m128i*>(out);
    const __m256i d = _mm256_cvtepu8_epi16(_mm_loadu_si128(at));
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sum, 0xFF), 0xFF);
    const __m256i m = _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(full, a)), half);
    const __m256i kept = _mm256_srli_epi16(_mm256_add_epi16(m, _mm256_srli_epi16(m, 8)), 8);
    const __m256i laid = _mm256_packus_epi16(_mm256_add_epi16(sum, kept), zero);
    _mm_storeu_si128(at, _mm256_castsi256_si128(_mm256_permute4x64_epi64(laid, 0x08)));
}
#endif

// A turned picture's pixels, sampled for one frame pixel at a time.
struct TurnedSource {
    const unsigned char* pixels;
    int stride, w, h, fade;

    uint32_t texel(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return reinterpret_cast<const uint32_t*>(pixels + std::ptrdiff_t(y) * stride)[x];
    }
    // The sample at picture place (sx, sy) laid over `d`.
    void lay(uint32_t& d, int64_t sx, int64_t sy) const {
        const int64_t ix = sx >> 17, iy = sy >> 17;
        if (ix < -1 || iy < -1 || ix >= w || iy >= h) return;
        const int x = int(ix), y = int(iy);
        // The two picture pixels side by side above the sample and the two below.
        uint64_t top, bottom;
        if (x >= 0 && y >= 0 && x + 1 < w && y + 1 < h) {
            const unsigned char* at = pixels + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * 4;
            std::memcpy(&top, at, 8);
            std::memcpy(&bottom, at + stride, 8);
        } else {
            top = texel(x, y) | uint64_t(texel(x + 1, y)) << 32;
            bottom = texel(x, y + 1) | uint64_t(texel(x + 1, y + 1)) << 32;
        }
        if ((top | bottom) == 0) return;
        d = weighOver(top, bottom, weightsOf(int(sx >> 9 & 0xFF), int(sy >> 9 & 0xFF), fade), d);
    }
};

#if defined(KINOKO_SAMPLER_AVX2)
// Frame pixels `from` to `to` of a row of a turned picture, the first sampled at (sx, sy) and
// each next one a step on: four at a step while all four sample inside the picture, with
// the same sums as one at a time, lane for lane; the others one at a time.
__attribute__((target("avx2"))) void turnedRowAvx2(const TurnedSource& src, uint32_t* out, int from, int to, int64_t sx,
                                                   int64_t sy, int64_t stepX, int64_t stepY) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i stepsX = _mm256_setr_epi64x(0, stepX, 2 * stepX, 3 * stepX);
    const __m256i stepsY = _mm256_setr_epi64x(0, stepY, 2 * stepY, 3 * stepY);
    // Inside: 0 <= s < (side - 1) << 17, so the pixel right of (or below) it is there too.
    const __m256i limitX = _mm256_set1_epi64x(int64_t(src.w - 1) << 17);
    const __m256i limitY = _mm256_set1_epi64x(int64_t(src.h - 1) << 17);
    const __m256i below = _mm256_set1_epi64x(-1), bytes = _mm256_set1_epi64x(0xFF);
    const __m256i rowBytes = _mm256_set1_epi64x(src.stride), whole = _mm256_set1_epi64x(256);
    const __m256i fade = _mm256_set1_epi64x(src.fade), round = _mm256_set1_epi64x(128);
    const auto* base = reinterpret_cast<const long long*>(src.pixels);
    const auto* nextRow = reinterpret_cast<const long long*>(src.pixels + src.stride);
    int fx = from;
    for (; fx + 4 <= to; fx += 4, sx += 4 * stepX, sy += 4 * stepY) {
        const __m256i x = _mm256_add_epi64(_mm256_set1_epi64x(sx), stepsX);
        const __m256i y = _mm256_add_epi64(_mm256_set1_epi64x(sy), stepsY);
        const __m256i inside = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpgt_epi64(x, below), _mm256_cmpgt_epi64(limitX, x)),
            _mm256_and_si256(_mm256_cmpgt_epi64(y, below), _mm256_cmpgt_epi64(limitY, y)));
        if (_mm256_movemask_epi8(inside) != -1) {
            for (int k = 0; k < 4; ++k) src.lay(out[fx + k], sx + k * stepX, sy + k * stepY);
            continue;
        }
        const __m256i ix = _mm256_srli_epi64(x, 17), iy = _mm256_srli_epi64(y, 17);
        const __m256i at = _mm256_add_epi64(_mm256_mul_epu32(iy, rowBytes), _mm256_slli_epi64(ix, 2));
        const __m256i t = _mm256_i64gather_epi64(base, at, 1), b = _mm256_i64gather_epi64(nextRow, at, 1);
        if (_mm256_testz_si256(_mm256_or_si256(t, b), _mm256_or_si256(t, b))) continue;  // only clear pixels
        // The weights of the four picture pixels, as weightsOf gives them.
        const __m256i wx = _mm256_and_si256(_mm256_srli_epi64(x, 9), bytes);
        const __m256i wy = _mm256_and_si256(_mm256_srli_epi64(y, 9), bytes);
        const __m256i upper =
            _mm256_srli_epi64(_mm256_add_epi64(_mm256_mul_epu32(_mm256_sub_epi64(whole, wy), fade), round), 8);
        const __m256i lower = _mm256_sub_epi64(fade, upper);
        const __m256i across = _mm256_sub_epi64(whole, wx);
        const __m256i topLeft = _mm256_srli_epi64(_mm256_add_epi64(_mm256_mul_epu32(upper, across), round), 8);
        const __m256i bottomLeft = _mm256_srli_epi64(_mm256_add_epi64(_mm256_mul_epu32(lower, across), round), 8);
        const __m256i w = _mm256_or_si256(
            _mm256_or_si256(topLeft, _mm256_slli_epi64(_mm256_sub_epi64(upper, topLeft), 16)),
            _mm256_or_si256(_mm256_slli_epi64(bottomLeft, 32), _mm256_slli_epi64(_mm256_sub_epi64(lower, bottomLeft), 48)));
        // "a": samples 0 and 2 (one a 128-bit half), "b": 1 and 3; each with its two pixels'
        // four channels, and the weights of its top and bottom pairs spread to match.
        const __m256i pairsA = _mm256_unpacklo_epi16(w, w), pairsB = _mm256_unpackhi_epi16(w, w);
        const __m256i va = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi32(pairsA, pairsA)),
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), _mm256_unpackhi_epi32(pairsA, pairsA)));
        const __m256i vb = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), _mm256_unpacklo_epi32(pairsB, pairsB)),
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), _mm256_unpackhi_epi32(pairsB, pairsB)));
        layFour(out + fx, va, vb);
    }
    for (; fx < to; ++fx, sx += stepX, sy += stepY) src.lay(out[fx], sx, sy);
}
#endif

}  // namespace

void TransformedPicture::drawTurned(uint32_t* dst, int stride, int dx, int dy, const PixelRect& part) const {
    const int64_t m00 = transform_.matrix[0][0], m01 = transform_.matrix[0][1], m02 = transform_.matrix[0][2];
    const int64_t m10 = transform_.matrix[1][0], m11 = transform_.matrix[1][1], m12 = transform_.matrix[1][2];
    const TurnedSource src{reinterpret_cast<const unsigned char*>(source_.data), source_.stride, source_.width,
                           source_.height, int(std::lround(alpha_ * 256))};
#if defined(KINOKO_SAMPLER_AVX2)
    const bool fourAtAStep = rt::haveAvx2();  // four frame pixels at a step
#endif
    for (int fy = part.y0; fy < part.y1; ++fy) {
        // Picture coordinates of the middle of each pixel in 1/131072ths, less half a
        // picture pixel: bilinear samples are centred on picture pixels.
        const int64_t u = 2 * int64_t(part.x0 - originX_) + 1, v = 2 * int64_t(fy - originY_) + 1;
        int64_t sx = m00 * u + m01 * v + 2 * m02 - 65536;
        int64_t sy = m10 * u + m11 * v + 2 * m12 - 65536;
        const int64_t stepX = 2 * m00, stepY = 2 * m10;
        uint32_t* out = reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(dst) +
                                                    std::ptrdiff_t(fy - dy) * stride) - dx;
#if defined(KINOKO_SAMPLER_AVX2)
        if (fourAtAStep) {
            turnedRowAvx2(src, out, part.x0, part.x1, sx, sy, stepX, stepY);
            continue;
        }
#endif
        for (int fx = part.x0; fx < part.x1; ++fx, sx += stepX, sy += stepY) src.lay(out[fx], sx, sy);
    }
}

// An upright picture is sampled here too: scaled along the axes, the picture column and its
// weights depend on the frame column alone and the picture rows and theirs on the frame row,
// so each is found once for the part, in the same whole fixed-point steps as a turned
// picture's, and each pixel is the two rows weighed together, then the two columns. The
// sampling runs on past the picture's outermost pixels (they are repeated), and the edge of
// its rectangle is anti-aliased: a frame pixel the edge crosses takes as much of the fade as
// the rectangle covers of it (the row's share in the row weights, the column's and the fade
// in the column weights).
namespace {

// A frame column of an upright picture: the picture columns `left` and `left + 1` are
// sampled, weighed by `weights` (the left one's four channels, then the right one's).
struct UprightColumn {
    int left;
    uint16_t weights[8];
};

#if defined(KINOKO_SAMPLER_AVX2)

// Two picture pixels side by side under each of four frame columns: columns 0 and 1 in the
// low half, 2 and 3 in the high half.
__attribute__((target("avx2"))) inline __m256i uprightPairs(const uint32_t* row, const UprightColumn* c) {
    const __m128i lo = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c[0].left)),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c[1].left)));
    const __m128i hi = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c[2].left)),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c[3].left)));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

__attribute__((target("avx2"))) inline __m256i uprightWeights(const UprightColumn& a, const UprightColumn& b) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.weights))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.weights)), 1);
}

// A frame row of an upright picture, four pixels at a step, as the two-at-a-step loop below
// draws it: the two picture rows weighed together (`above`, `below`), then the two columns,
// then laid over what is there. Returns how many pixels it drew (a multiple of four).
__attribute__((target("avx2"))) int uprightRowAvx2(uint32_t* out, const uint32_t* upper, const uint32_t* lower,
                                                   const UprightColumn* columns, int n, uint16_t above,
                                                   uint16_t below) {
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(128);
    const __m256i wa = _mm256_set1_epi16(short(above)), wb = _mm256_set1_epi16(short(below));
    int i = 0;
    for (; i + 3 < n; i += 4) {
        const UprightColumn* c = columns + i;
        const __m256i t = uprightPairs(upper, c), b = uprightPairs(lower, c);
        if (_mm256_testz_si256(_mm256_or_si256(t, b), _mm256_or_si256(t, b))) continue;  // only clear pixels
        // v0: frame columns 0 and 2, v1: 1 and 3, each with its two picture columns.
        const __m256i t0 = _mm256_unpacklo_epi8(t, zero), b0 = _mm256_unpacklo_epi8(b, zero);
        const __m256i t1 = _mm256_unpackhi_epi8(t, zero), b1 = _mm256_unpackhi_epi8(b, zero);
        const __m256i v0 = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(t0, wa), _mm256_mullo_epi16(b0, wb)), half), 8);
        const __m256i v1 = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(t1, wa), _mm256_mullo_epi16(b1, wb)), half), 8);
        const __m256i x0 = _mm256_mullo_epi16(v0, uprightWeights(c[0], c[2]));
        const __m256i x1 = _mm256_mullo_epi16(v1, uprightWeights(c[1], c[3]));
        layFour(out + i, x0, x1);
    }
    return i;
}
#endif

// A share from 0 to 1 in 256ths, rounded half up: what std::lround gives for it, without a
// call for every column and row.
inline int roundedShare(double share) {
    const double v = share * 256;
    const int whole = int(v);
    return v - whole >= 0.5 ? whole + 1 : whole;
}

}  // namespace

void TransformedPicture::drawUpright(uint32_t* dst, int stride, int dx, int dy, const PixelRect& part) const {
    const int64_t m00 = transform_.matrix[0][0], m02 = transform_.matrix[0][2];
    const int64_t m11 = transform_.matrix[1][1], m12 = transform_.matrix[1][2];
    const int w = source_.width, h = source_.height;
    auto cover = [](int at, double lo, double hi) {
        return std::clamp(std::min(at + 1.0, hi) - std::max(double(at), lo), 0.0, 1.0);
    };
    // Weights of the first and second of two pixels `t` 256ths of the way from the first,
    // in 256ths of `whole`.
    auto split = [](int t, int whole) {
        const int first = ((256 - t) * whole + 128) >> 8;
        return std::pair<uint16_t, uint16_t>{uint16_t(first), uint16_t(whole - first)};
    };
    thread_local std::vector<UprightColumn> columns;
    const int n = part.x1 - part.x0;
    columns.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        // As drawTurned: the middle of the pixel in 1/131072ths, less half a picture pixel.
        const int64_t sx = m00 * (2 * int64_t(part.x0 + i - originX_) + 1) + 2 * m02 - 65536;
        const int64_t ix = sx >> 17;
        const int whole = roundedShare(cover(part.x0 + i, x0_, x1_) * alpha_);
        UprightColumn& c = columns[std::size_t(i)];
        auto [l, r] = split(int(sx >> 9 & 0xFF), whole);
        // Past a side the outermost column is repeated: all of the weight on it, beside
        // its neighbour inside, so every sample reads two columns side by side.
        if (ix < 0) {
            c.left = 0, l = uint16_t(whole), r = 0;
        } else if (ix >= w - 1) {
            c.left = w - 2, l = 0, r = uint16_t(whole);
        } else {
            c.left = int(ix);
        }
        std::fill(c.weights, c.weights + 4, l);
        std::fill(c.weights + 4, c.weights + 8, r);
    }
    const auto* pixels = reinterpret_cast<const unsigned char*>(source_.data);
#if defined(KINOKO_SAMPLER_AVX2)
    const bool fourAtAStep = rt::haveAvx2();  // four frame pixels at a step
#endif
    for (int fy = part.y0; fy < part.y1; ++fy) {
        const int64_t sy = m11 * (2 * int64_t(fy - originY_) + 1) + 2 * m12 - 65536;
        const int64_t iy = sy >> 17;
        const auto [above, below] = split(int(sy >> 9 & 0xFF), roundedShare(cover(fy, y0_, y1_)));
        if (above + below == 0) continue;
        const auto* upper = reinterpret_cast<const uint32_t*>(
            pixels + std::ptrdiff_t(std::clamp<int64_t>(iy, 0, h - 1)) * source_.stride);
        const auto* lower = reinterpret_cast<const uint32_t*>(
            pixels + std::ptrdiff_t(std::clamp<int64_t>(iy + 1, 0, h - 1)) * source_.stride);
        uint32_t* out = reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(dst) +
                                                    std::ptrdiff_t(fy - dy) * stride) + (part.x0 - dx);
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), full = _mm_set1_epi16(255);
        const __m128i wa = _mm_set1_epi16(short(above)), wb = _mm_set1_epi16(short(below));
        auto pair = [](const uint32_t* row, int at) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + at));
        };
        // A picture pixel's two rows weighed together, two pixels' four channels at once.
        auto rows = [&](__m128i t8, __m128i b8) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(t8, wa), _mm_mullo_epi16(b8, wb)), half), 8);
        };
        // v0 and v1: frame columns i and j's two picture columns each, rows weighed together;
        // those weighed across, then laid over what is there (that times (255 - its alpha)
        // / 255, rounded).
        auto over = [&](__m128i v0, __m128i v1, const UprightColumn& c, const UprightColumn& e, __m128i under) {
            const __m128i x0 = _mm_mullo_epi16(v0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.weights)));
            const __m128i x1 = _mm_mullo_epi16(v1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(e.weights)));
            const __m128i s = _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(x0, x1), _mm_unpackhi_epi64(x0, x1)), half), 8);
            const __m128i d = _mm_unpacklo_epi8(under, zero);
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
            const __m128i m = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), half);
            const __m128i kept = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_epi16(m, 8)), 8);
            return _mm_packus_epi16(_mm_add_epi16(s, kept), zero);
        };
        // Two frame pixels at once, of frame columns i and j (clear where it samples only
        // clear pixels).
        auto sample = [&](int i, int j, __m128i under) {
            const UprightColumn &c = columns[std::size_t(i)], &e = columns[std::size_t(j)];
            const __m128i t = _mm_unpacklo_epi64(pair(upper, c.left), pair(upper, e.left));
            const __m128i b = _mm_unpacklo_epi64(pair(lower, c.left), pair(lower, e.left));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(t, b), zero)) == 0xFFFF) return under;
            return over(rows(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero)),
                        rows(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero)), c, e, under);
        };
        int i = 0;
#if defined(KINOKO_SAMPLER_AVX2)
        // Four at a step where the processor has AVX2 (the same sums, lane for lane).
        if (fourAtAStep) i = uprightRowAvx2(out, upper, lower, columns.data(), n, above, below);
#endif
        for (; i + 1 < n; i += 2) {
            auto* at = reinterpret_cast<__m128i*>(out + i);
            _mm_storel_epi64(at, sample(i, i + 1, _mm_loadl_epi64(at)));
        }
        if (i < n) out[i] = uint32_t(_mm_cvtsi128_si32(sample(i, i, _mm_cvtsi32_si128(int(out[i])))));
#else
        for (int i = 0; i < n; ++i) {
            const UprightColumn& c = columns[std::size_t(i)];
            const uint64_t top = upper[c.left] | uint64_t(upper[c.left + 1]) << 32;
            const uint64_t bottom = lower[c.left] | uint64_t(lower[c.left + 1]) << 32;
            if ((top | bottom) == 0) continue;
            uint32_t sum = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                auto at = [&](uint64_t p, int right) { return uint32_t(p >> (shift + 32 * right) & 0xFF); };
                const uint32_t l = (at(top, 0) * above + at(bottom, 0) * below + 128) >> 8;
                const uint32_t r = (at(top, 1) * above + at(bottom, 1) * below + 128) >> 8;
                sum |= ((l * c.weights[0] + r * c.weights[4] + 128) >> 8) << shift;
            }
            const uint32_t keep = 255 - (sum >> 24);
            uint32_t laid = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t m = (out[i] >> shift & 0xFF) * keep + 128;
                laid |= ((sum >> shift & 0xFF) + ((m + (m >> 8)) >> 8)) << shift;
            }
            out[i] = laid;
        }
#endif
    }
}

std::vector<RowSpan> rowSpansOf(const ImageView& source) {
    std::vector<RowSpan> rows(std::size_t(std::max(0, source.height)));
    if (source.format != CAIRO_FORMAT_ARGB32 || !source.data) return rows;
    for (int y = 0; y < source.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(source.data + std::ptrdiff_t(y) * source.stride);
        int from = 0, to = source.width;
        while (from < to && row[from] == 0) ++from;
        while (to > from && row[to - 1] == 0) --to;
        rows[std::size_t(y)] = {from, to};
    }
    return rows;
}

ImageView ImageView::of(cairo_surface_t* s) {
    return ImageView{cairo_image_surface_get_data(s), cairo_image_surface_get_format(s),
                     cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                     cairo_image_surface_get_stride(s)};
}

TransformedPicture::Fit TransformedPicture::prepare(const ImageView& source, const rt::Matrix& m, int x0, int y0, double scale,
                                 double alpha, int width, int height, const std::vector<RowSpan>* rows) {
    if (source.format != CAIRO_FORMAT_ARGB32) return Fit::unfit;
    if (!source.data || source.width < 1 || source.height < 1 || !(alpha > 0)) return Fit::nowhere;
    const double det = m.a * m.d - m.b * m.c;
    if (!(scale > 0) || !std::isfinite(det) || std::fabs(det) < 1e-12) return Fit::nowhere;
    source_ = source;
    upright_ = m.b == 0 && m.c == 0;
    alpha_ = std::min(1.0, alpha);
    // Where the picture lands: turned, a picture pixel past its edge still samples it.
    const double edge = upright_ ? 0 : 1;
    const rt::Matrix toFrame = m * rt::Matrix::scaling(1 / scale, 1 / scale) * rt::Matrix::translation(x0, y0);
    const rt::Rectangle lands =
        toFrame.transformRect({-edge, -edge, source.width + 2 * edge, source.height + 2 * edge});
    if (!std::isfinite(lands.x + lands.y + lands.width + lands.height)) return Fit::unfit;
    x0_ = lands.x, y0_ = lands.y, x1_ = lands.right(), y1_ = lands.bottom();
    auto fit = [](double v, int hi) { return int(std::clamp(v, 0.0, double(hi))); };
    reach_ = {fit(std::floor(x0_), width), fit(std::floor(y0_), height), fit(std::ceil(x1_), width),
              fit(std::ceil(y1_), height)};
    if (reach_.empty()) return Fit::nowhere;
    // Frame pixels are counted from the middle of where it lands, so pixman's fixed-point
    // numbers stay small and exact enough all over the picture.
    originX_ = (reach_.x0 + reach_.x1) / 2;
    originY_ = (reach_.y0 + reach_.y1) / 2;
    const rt::Matrix back = toFrame.inverted() * rt::Matrix::translation(originX_, originY_);
    for (double v : {back.a, back.b, back.c, back.d, back.tx, back.ty}) {
        if (!std::isfinite(v) || std::fabs(v) > kMostFixed) return Fit::unfit;
    }
    if (reach_.x1 - reach_.x0 > kMostFixed || reach_.y1 - reach_.y0 > kMostFixed) return Fit::unfit;
    pixman_transform_init_identity(&transform_);
    transform_.matrix[0][0] = fixed(back.a);
    transform_.matrix[0][1] = fixed(back.c);
    transform_.matrix[0][2] = fixed(back.tx);
    transform_.matrix[1][0] = fixed(back.b);
    transform_.matrix[1][1] = fixed(back.d);
    transform_.matrix[1][2] = fixed(back.ty);
    strips_.clear();
    if (!upright_ && rows && int(rows->size()) == source.height) {
        // Where each block of rows lands, a pixel of the picture past its spans on every side
        // (bilinear sampling reaches half a pixel past a pixel): outside all of them, the
        // frame samples only clear pixels, and laying those changes nothing.
        const int strips = (reach_.y1 - reach_.y0 + kStripRows - 1) / kStripRows;
        strips_.assign(std::size_t(strips), RowSpan{reach_.x1, reach_.x0});
        for (int y = 0; y < source.height; y += kBlockRows) {
            int from = source.width, to = 0;
            for (int r = y; r < std::min(source.height, y + kBlockRows); ++r) {
                const RowSpan& span = (*rows)[std::size_t(r)];
                if (span.to <= span.from) continue;
                from = std::min(from, span.from);
                to = std::max(to, span.to);
            }
            if (to <= from) continue;
            const rt::Rectangle block = toFrame.transformRect(
                {double(from - 1), double(y - 1), double(to - from + 2), double(std::min(kBlockRows, source.height - y) + 2)});
            const int bx0 = std::max(reach_.x0, int(std::floor(block.x)) - 1);
            const int bx1 = std::min(reach_.x1, int(std::ceil(block.right())) + 1);
            const int by0 = std::max(reach_.y0, int(std::floor(block.y)) - 1);
            const int by1 = std::min(reach_.y1, int(std::ceil(block.bottom())) + 1);
            if (bx1 <= bx0 || by1 <= by0) continue;
            for (int s = (by0 - reach_.y0) / kStripRows; s <= (by1 - 1 - reach_.y0) / kStripRows; ++s) {
                RowSpan& strip = strips_[std::size_t(s)];
                strip = {std::min(strip.from, bx0), std::max(strip.to, bx1)};
            }
        }
    }
    return Fit::lands;
}

void TransformedPicture::draw(pixman_image_t* dst, int dx, int dy, const PixelRect& within) const {
    const PixelRect area{std::max(within.x0, reach_.x0), std::max(within.y0, reach_.y0),
                         std::min(within.x1, reach_.x1), std::min(within.y1, reach_.y1)};
    if (area.empty()) return;
    const bool ours = pixman_image_get_format(dst) == PIXMAN_a8r8g8b8;
    // (A picture one pixel wide has no two columns side by side to sample: pixman draws it.)
    if (ours && upright_ && source_.width > 1) {
        drawUpright(pixman_image_get_data(dst), pixman_image_get_stride(dst), dx, dy, area);
        return;
    }
    if (ours && !upright_) {
        uint32_t* bits = pixman_image_get_data(dst);
        const int stride = pixman_image_get_stride(dst);
        if (strips_.empty()) {
            drawTurned(bits, stride, dx, dy, area);
            return;
        }
        const int first = (area.y0 - reach_.y0) / kStripRows, last = (area.y1 - 1 - reach_.y0) / kStripRows;
        for (int s = first; s <= last; ++s) {
            const RowSpan& strip = strips_[std::size_t(s)];
            const int top = reach_.y0 + s * kStripRows;
            const PixelRect part{std::max(strip.from, area.x0), std::max(top, area.y0), std::min(strip.to, area.x1),
                                 std::min(top + kStripRows, area.y1)};
            if (!part.empty()) drawTurned(bits, stride, dx, dy, part);
        }
        return;
    }
    // pixman keeps state in an image it samples: each drawing makes its own.
    Image src(pixman_image_create_bits(PIXMAN_a8r8g8b8, source_.width, source_.height,
                                       reinterpret_cast<uint32_t*>(source_.data), source_.stride));
    if (!src) return;
    pixman_image_set_transform(src.get(), &transform_);
    pixman_image_set_filter(src.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src.get(), upright_ ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    auto lay = [&](const PixelRect& part, double cover) {
        const int x0 = std::max(part.x0, area.x0), y0 = std::max(part.y0, area.y0);
        const int x1 = std::min(part.x1, area.x1), y1 = std::min(part.y1, area.y1);
        if (x1 <= x0 || y1 <= y0) return;
        const double a = cover * alpha_;
        Image mask;
        if (a < 1) {
            const pixman_color_t c{0, 0, 0, uint16_t(std::lround(a * 65535))};
            mask.reset(pixman_image_create_solid_fill(&c));
        }
        pixman_image_composite32(PIXMAN_OP_OVER, src.get(), mask.get(), dst, x0 - originX_, y0 - originY_, 0, 0,
                                 x0 - dx, y0 - dy, x1 - x0, y1 - y0);
    };
    if (!upright_) {
        if (strips_.empty()) {
            lay(area, 1);
            return;
        }
        // Strip by strip, only where it may land (pixman's pixels do not depend on where a
        // drawing starts).
        const int first = (area.y0 - reach_.y0) / kStripRows, last = (area.y1 - 1 - reach_.y0) / kStripRows;
        for (int s = first; s <= last; ++s) {
            const RowSpan& strip = strips_[std::size_t(s)];
            if (strip.to <= strip.from) continue;
            const int top = reach_.y0 + s * kStripRows;
            lay(PixelRect{strip.from, top, strip.to, top + kStripRows}, 1);
        }
        return;
    }
    // Upright: inside its rectangle, the pixels its edges cross covered in part.
    std::array<Span, 3> columns, rows;
    const int nc = spansOf(x0_, x1_, columns), nr = spansOf(y0_, y1_, rows);
    const int64_t pixels = int64_t(reach_.x1 - reach_.x0) * (reach_.y1 - reach_.y0);
    if (pixels <= kMostMaskedPixels && nc * nr > 1) {
        // A small one is laid at once through a mask of those covers (each pixel's the
        // same as laid piece by piece): a composite for each piece costs more than it lays.
        const int w = area.x1 - area.x0, h = area.y1 - area.y0;
        const int stride = (w + 3) & ~3;
        std::vector<uint8_t> covers(std::size_t(stride) * std::size_t(h), 0);
        auto coverOf = [](const std::array<Span, 3>& spans, int n, int v) {
            for (int i = 0; i < n; ++i)
                if (v >= spans[i].from && v < spans[i].to) return spans[i].cover;
            return 0.0;
        };
        auto level = [](double c) { return uint8_t(std::lround(c * 65535) >> 8); };
        std::vector<double> across(static_cast<std::size_t>(w));
        std::vector<uint8_t> inner(static_cast<std::size_t>(w));  // a row its edges do not cross
        for (int x = 0; x < w; ++x) {
            across[std::size_t(x)] = coverOf(columns, nc, area.x0 + x) * alpha_;
            inner[std::size_t(x)] = level(across[std::size_t(x)]);
        }
        for (int y = 0; y < h; ++y) {
            const double down = coverOf(rows, nr, area.y0 + y);
            uint8_t* row = covers.data() + std::size_t(y) * std::size_t(stride);
            if (down == 1) {
                std::copy(inner.begin(), inner.end(), row);
                continue;
            }
            for (int x = 0; x < w; ++x) row[x] = level(across[std::size_t(x)] * down);
        }
        Image mask(pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(covers.data()), stride));
        if (!mask) return;
        pixman_image_composite32(PIXMAN_OP_OVER, src.get(), mask.get(), dst, area.x0 - originX_, area.y0 - originY_, 0,
                                 0, area.x0 - dx, area.y0 - dy, w, h);
        return;
    }
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c)
            lay(PixelRect{columns[c].from, rows[r].from, columns[c].to, rows[r].to}, columns[c].cover * rows[r].cover);
}

}  // namespace render
