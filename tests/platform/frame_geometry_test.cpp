// Where the stage sits in the frame for each device profile, and the window's fit.
#include <gtest/gtest.h>

#include "platform/frame_geometry.h"

namespace {

// Checks the arithmetic that places the 640 by 1120 stage in a frame of the screen's proportions
// and then fits that frame into a window. phone() builds a device from a screen size alone, so
// each case is plain numbers in and out. The frame grows past the stage in one direction only, and
// the stage is centred in the extra space.
rt::DeviceInfo phone(int w, int h) {
    rt::DeviceInfo d;
    d.profile = "ios";
    d.screenWidth = w;
    d.screenHeight = h;
    return d;
}

TEST(FrameGeometry, TheVisibleAreaFollowsTheScreensProportions) {
    // Fractions are dropped at both steps. 900 by 1600 gives 640 * 1600 / 900 = 1137.8, so 1137,
    // and a stageY of 17 / 2 = 8. The tablet widens instead: 1120 * 1536 / 2048 = 840, and stageX
    // is 200 / 2 = 100.
    struct Case {
        const char* what;
        rt::DeviceInfo device;
        int width, height, stageX, stageY;
    } cases[] = {
        {"9:16, fraction dropped", phone(900, 1600), 640, 1137, 0, 8},
        {"9:19.5 keeps its full height (the game caps its own layout)", phone(1179, 2556), 640, 1387, 0, 133},
        {"3:4 tablet is wider", phone(1536, 2048), 840, 1120, 100, 0},
        {"the stage's own proportions", phone(640, 1120), 640, 1120, 0, 0},
        {"a landscape report is read as portrait", phone(2400, 1080), 640, 1422, 0, 151},
        {"no screen size", phone(0, 0), 640, 1120, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = platform::frameGeometry(c.device);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(g.stageX, c.stageX);
        EXPECT_EQ(g.stageY, c.stageY);
    }
}

TEST(FrameGeometry, TheDesktopShowsExactlyTheStageOnAnyMonitor) {
    auto desktop = rt::deviceProfile("desktop");  // a landscape monitor
    ASSERT_TRUE(desktop.has_value());
    auto g = platform::frameGeometry(*desktop);
    EXPECT_EQ(g.width, 640);
    EXPECT_EQ(g.height, 1120);
    EXPECT_EQ(g.toStageX(10), 10);
    auto ios = platform::frameGeometry(*rt::deviceProfile("ios"));
    // The frame row where the stage begins is row 0 of the stage, whatever margin lies above it.
    EXPECT_DOUBLE_EQ(ios.toStageY(ios.stageY), 0);
}

TEST(FrameGeometry, TheWindowFitsTheScreenAndNeverGrowsPastTheFrame) {
    platform::FrameGeometry f;  // 640 x 1120
    // The tighter side decides, and fractions are dropped: at 1920 by 1040 the height limits,
    // giving 640 * 1040 / 1120 = 594; at 300 by 2000 the width limits, giving 1120 * 300 / 640 =
    // 525.
    struct Case {
        int areaW, areaH, w, h;
    } cases[] = {
        {1920, 1040, 594, 1040},                         // a 1080p monitor less its panel
        {3840, 2100, 640, 1120},                         // room to spare: one pixel per stage unit
        {800, 600, 342, 600},    {300, 2000, 300, 525},  // narrow
        {0, 0, 640, 1120},                               // the screen size is unknown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.areaW) + "x" + std::to_string(c.areaH));
        auto s = platform::fitWindow(f, c.areaW, c.areaH);
        EXPECT_EQ(s.width, c.w);
        EXPECT_EQ(s.height, c.h);
    }
}

}  // namespace
