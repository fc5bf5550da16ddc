#pragma once
// Laying premultiplied ARGB pixels over others (Porter-Duff OVER), a row at a time, eight
// pixels at a step where the processor has 256-bit integer vectors (AVX2).
//
// The pixels are those pixman's OVER gives, to the bit: a fade `mask` (0..255) scales the
// source's four channels first (x * m / 255, rounded as pixman rounds), then each channel is
// the source's plus the destination's times 255 minus the source's alpha (rounded the same
// way), saturated at 255. Frames drawn in part by these rows and in part by pixman match.
#include <cstdint>

namespace render::blend {

// Whether the rows below are drawn by the vector code. Without it they are drawn a pixel at
// a time, slower than pixman's own vector code: the frame's copies are then laid by pixman.
bool fast();

// dst[i] = src[i] faded by `mask`, over dst[i], for `width` pixels.
void overRow(uint32_t* dst, const uint32_t* src, int width, uint32_t mask);
// dst[i] = `colour` faded by `mask`, over dst[i], for `width` pixels.
void overColourRow(uint32_t* dst, uint32_t colour, int width, uint32_t mask);

// The same for one pixel, by plain arithmetic (the rows' ends, and the tests' reference).
uint32_t over(uint32_t dst, uint32_t src, uint32_t mask);

}  // namespace render::blend
