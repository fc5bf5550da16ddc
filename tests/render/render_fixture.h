#pragma once
// A runtime on the virtual platform with the real renderer's services, a stage to build on,
// and pixel probes of what the renderer makes of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "render/render.h"
#include "rt/bitmap.h"
#include "rt/runtime.h"
#include "rt/stage.h"
#include "rt/virtual_platform.h"

namespace render_test {

inline std::shared_ptr<rt::BitmapData> solid(int w, int h, uint32_t argb) {
    return std::make_shared<rt::BitmapData>(w, h, true, argb);
}

inline int channel(uint32_t argb, int shift) {
    return int((argb >> shift) & 0xFF);
}

// Straight colours within `tolerance` per channel.
inline ::testing::AssertionResult colourNear(uint32_t actual, uint32_t expected, int tolerance = 3) {
    for (int shift : {24, 16, 8, 0}) {
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance) {
            char buf[80];
            std::snprintf(buf, sizeof buf, "got 0x%08X, expected 0x%08X (+-%d)", actual, expected, tolerance);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

inline rt::Services renderServices() {
    rt::Services services = rt::makeVirtualServices();
    render::installRenderServices(services);
    return services;
}

class RenderTest : public ::testing::Test {
protected:
    RenderTest() : runtime(renderServices()), stage(runtime.stage()) {}

    // The stage alone, one pixel a unit, over a white background.
    const rt::BitmapData& frame() { return renderer.renderStage(stage); }
    uint32_t probe(int x, int y) { return frame().getPixel32(x, y); }

    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> child) {
        stage.addChild(child);
        return child;
    }
    std::shared_ptr<rt::Bitmap> addBitmap(int w, int h, uint32_t argb, double x = 0, double y = 0) {
        auto b = add(std::make_shared<rt::Bitmap>(solid(w, h, argb)));
        b->setPosition(x, y);
        return b;
    }

    rt::Runtime runtime;
    rt::Stage& stage;
    render::StageRenderer renderer;
};

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

}  // namespace render_test
