/*
 * Blends rows of premultiplied pixels in integer arithmetic, by AVX2 where the processor has it
 * and by a scalar loop otherwise. The vector rows finish their last zero to seven pixels with the
 * scalar helpers, so both ways must round alike. A change to mul or overFaded therefore needs its
 * match in mul16 or over8.
 */
#include "render/blend.h"

#include "rt/cpu.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Only says that the AVX2 functions are compiled in; rt::haveAvx2 decides at run time whether they
// are called.
#define KINOKO_BLEND_AVX2 1
#endif

namespace render::blend {

namespace {

// x * y / 255, rounded as pixman rounds, for x and y in 0..255.
inline uint32_t mul(uint32_t x, uint32_t y) {
    // For 200 * 127 (99.6 after the division) t is 25528, and (25528 + 99) >> 8 gives 100.
    const uint32_t t = x * y + 0x80;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t fade(uint32_t pixel, uint32_t mask) {
    // Alpha is scaled along with the colours, which keeps the pixel premultiplied.
    if (mask >= 255) return pixel;
    return mul(pixel >> 24, mask) << 24 | mul((pixel >> 16) & 0xFF, mask) << 16 | mul((pixel >> 8) & 0xFF, mask) << 8 |
           mul(pixel & 0xFF, mask);
}

// `src` already faded.
inline uint32_t overFaded(uint32_t dst, uint32_t src) {
    const uint32_t keep = 255 - (src >> 24);
    if (keep == 0) return src;
    if (src == 0) return dst;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t v = mul((dst >> shift) & 0xFF, keep) + ((src >> shift) & 0xFF);
        // The cap acts only when a source channel exceeds its alpha: at alpha 100 a destination of
        // 255 keeps 155, which leaves room for 100.
        out |= (v > 255 ? 255 : v) << shift;
    }
    return out;
}

#ifdef KINOKO_BLEND_AVX2

// Eight pixels widened to 16 bits a channel, as two halves.
struct Wide {
    __m256i lo, hi;
};

// Unpacking works within each 128-bit half, so lo holds pixels 0, 1, 4, 5 and hi holds 2, 3, 6, 7;
// the pack in narrow restores the order.
__attribute__((target("avx2"))) inline Wide widen(__m256i v) {
    const __m256i zero = _mm256_setzero_si256();
    return {_mm256_unpacklo_epi8(v, zero), _mm256_unpackhi_epi8(v, zero)};
}

__attribute__((target("avx2"))) inline __m256i narrow(const Wide& w) {
    return _mm256_packus_epi16(w.lo, w.hi);
}

// x * y / 255 in every 16-bit lane, rounded as pixman rounds.
__attribute__((target("avx2"))) inline __m256i mul16(__m256i x, __m256i y) {
    // The largest sum, 255 * 255 + 128 = 65153, still fits an unsigned 16-bit lane. The high half
    // of t * 257 equals (t + (t >> 8)) >> 8, the scalar formula.
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(0x80));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x0101));
}

// Each pixel's alpha in its four lanes.
__attribute__((target("avx2"))) inline __m256i alphas(__m256i w) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(w, 0xFF), 0xFF);
}

// 255 minus each pixel's alpha in its four lanes.
__attribute__((target("avx2"))) inline __m256i keeps(__m256i w) {
    // For values up to 255 the exclusive or is the subtraction: 100 becomes 155.
    return _mm256_xor_si256(alphas(w), _mm256_set1_epi16(0xFF));
}

// Eight faded source pixels over eight of the destination.
__attribute__((target("avx2"))) inline __m256i over8(__m256i dst, __m256i src, const Wide& s) {
    // s must be src widened, since the alphas come from s while src itself is added.
    const Wide d = widen(dst);
    const Wide kept{mul16(d.lo, keeps(s.lo)), mul16(d.hi, keeps(s.hi))};
    return _mm256_adds_epu8(narrow(kept), src);
}

__attribute__((target("avx2"))) void overRowAvx2(uint32_t* dst, const uint32_t* src, int width, uint32_t mask) {
    const __m256i m = _mm256_set1_epi16(short(mask));
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (_mm256_testz_si256(s, s)) continue;  // clear: leaves the frame as it is
        auto* at = reinterpret_cast<__m256i*>(dst + i);
        Wide w = widen(s);
        if (mask < 255) {
            w = {mul16(w.lo, m), mul16(w.hi, m)};
            // Packed again because over8 needs the faded pixels in both forms.
            s = narrow(w);
        } else if (_mm256_testc_si256(s, opaque)) {  // every alpha 255: the source as it is
            _mm256_storeu_si256(at, s);
            continue;
        }
        _mm256_storeu_si256(at, over8(_mm256_loadu_si256(at), s, w));
    }
    // A width of 19 takes two vector steps and leaves three pixels here.
    for (; i < width; ++i) dst[i] = overFaded(dst[i], fade(src[i], mask));
}

// The colour must arrive already faded, as no mask is applied here.
__attribute__((target("avx2"))) void overColourRowAvx2(uint32_t* dst, uint32_t colour, int width) {
    const __m256i s = _mm256_set1_epi32(int(colour));
    const Wide w = widen(s);
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(dst + i);
        _mm256_storeu_si256(at, over8(_mm256_loadu_si256(at), s, w));
    }
    for (; i < width; ++i) dst[i] = overFaded(dst[i], colour);
}

#endif

}  // namespace

bool fast() {
    return rt::haveAvx2();
}

uint32_t over(uint32_t dst, uint32_t src, uint32_t mask) {
    return overFaded(dst, fade(src, mask));
}

void overRow(uint32_t* dst, const uint32_t* src, int width, uint32_t mask) {
    if (mask == 0 || width <= 0) return;
#ifdef KINOKO_BLEND_AVX2
    if (rt::haveAvx2()) {
        overRowAvx2(dst, src, width, mask);
        return;
    }
#endif
    for (int i = 0; i < width; ++i) dst[i] = overFaded(dst[i], fade(src[i], mask));
}

void overColourRow(uint32_t* dst, uint32_t colour, int width, uint32_t mask) {
    if (mask == 0 || width <= 0) return;
    // Faded once for the whole row, before the opaque test: 0xFFFF0000 at mask 128 becomes
    // 0x80800000 and has to be blended.
    colour = fade(colour, mask);
    if (colour == 0) return;
    if (colour >> 24 == 255) {
        for (int i = 0; i < width; ++i) dst[i] = colour;
        return;
    }
#ifdef KINOKO_BLEND_AVX2
    if (rt::haveAvx2()) {
        overColourRowAvx2(dst, colour, width);
        return;
    }
#endif
    for (int i = 0; i < width; ++i) dst[i] = overFaded(dst[i], colour);
}

}  // namespace render::blend
