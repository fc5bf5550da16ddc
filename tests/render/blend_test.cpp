#include "render/blend.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Premultiplied pixels of every kind a picture holds: clear, opaque, and translucent ones
// (with runs of each, so that whole vector steps of one kind come up too).
std::vector<uint32_t> pictureRow(std::mt19937& rng, int width) {
    std::vector<uint32_t> row(static_cast<std::size_t>(width));
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 3), run(1, 12);
    int left = 0, k = 0;
    for (auto& p : row) {
        if (left-- <= 0) {
            left = run(rng);
            k = kind(rng);
        }
        const uint32_t a = k == 0 ? 0 : k == 1 ? 255 : uint32_t(byte(rng));
        auto channel = [&] { return uint32_t(byte(rng)) * a / 255; };
        p = a << 24 | channel() << 16 | channel() << 8 | channel();
    }
    return row;
}

// What pixman's OVER gives for one row, faded by `mask` (255: no fade) as the compositor
// fades: a solid mask of that alpha.
std::vector<uint32_t> pixmanOver(std::vector<uint32_t> dst, const uint32_t* src, bool solid, uint32_t colour,
                                 uint32_t mask) {
    const int width = int(dst.size());
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, 1, dst.data(), width * 4);
    pixman_image_t* s = nullptr;
    if (solid) {
        auto channel = [&](int shift) { return uint16_t(((colour >> shift) & 0xFF) * 0x101); };
        const pixman_color_t c{channel(16), channel(8), channel(0), channel(24)};
        s = pixman_image_create_solid_fill(&c);
    } else {
        s = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, 1, const_cast<uint32_t*>(src), width * 4);
    }
    pixman_image_t* m = nullptr;
    if (mask < 255) {
        const pixman_color_t a{0, 0, 0, uint16_t(mask << 8 | 0x7F)};
        m = pixman_image_create_solid_fill(&a);
    }
    pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, 0, 0, 0, 0, 0, 0, width, 1);
    pixman_image_unref(d);
    pixman_image_unref(s);
    if (m) pixman_image_unref(m);
    return dst;
}

// Rows of pictures and of one colour laid over a frame, faded or not, give pixman's pixels to
// the bit, at every width about a vector step and at any place in the row.
TEST(Blend, RowsGivePixmansOver) {
    std::mt19937 rng(11);
    for (int width : {0, 1, 7, 8, 9, 15, 16, 17, 31, 64, 333}) {
        for (uint32_t mask : {255u, 254u, 128u, 77u, 1u}) {
            for (int round = 0; round < 4; ++round) {
                const std::vector<uint32_t> frame = pictureRow(rng, width);
                const std::vector<uint32_t> opaqueFrame = [&] {
                    std::vector<uint32_t> o = frame;
                    for (auto& p : o) p |= 0xFF000000u;
                    return o;
                }();
                const std::vector<uint32_t> src = pictureRow(rng, width);
                for (const auto* under : {&frame, &opaqueFrame}) {
                    std::vector<uint32_t> ours = *under;
                    render::blend::overRow(ours.data(), src.data(), width, mask);
                    EXPECT_EQ(ours, pixmanOver(*under, src.data(), false, 0, mask))
                        << "width " << width << " mask " << mask;
                    const uint32_t colour = src.empty() ? 0x80402010u : src[std::size_t(round) % src.size()];
                    for (uint32_t c : {colour, 0xFF336699u, 0x20100804u, 0u}) {
                        std::vector<uint32_t> filled = *under;
                        render::blend::overColourRow(filled.data(), c, width, mask);
                        EXPECT_EQ(filled, pixmanOver(*under, nullptr, true, c, mask))
                            << "width " << width << " mask " << mask << " colour " << std::hex << c;
                    }
                }
            }
        }
    }
}

// The single pixel agrees with the rows (it ends them).
TEST(Blend, OnePixelAgreesWithTheRow) {
    std::mt19937 rng(5);
    const std::vector<uint32_t> dst = pictureRow(rng, 256), src = pictureRow(rng, 256);
    for (uint32_t mask : {255u, 200u, 3u}) {
        std::vector<uint32_t> row = dst;
        render::blend::overRow(row.data(), src.data(), int(row.size()), mask);
        for (std::size_t i = 0; i < row.size(); ++i)
            ASSERT_EQ(row[i], render::blend::over(dst[i], src[i], mask)) << i << " mask " << mask;
    }
}

}  // namespace
