#pragma once
// What the processor can do beyond the build's baseline, asked once.

namespace rt {

// Whether the processor has 256-bit integer vectors (AVX2): the pixel loops that use them
// are built for it alongside the plain ones and chosen at run time.
inline bool haveAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return have;
#else
    return false;
#endif
}

}  // namespace rt
