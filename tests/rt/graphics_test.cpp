/*
 * Checks what drawing commands leave behind: the bounding box, the answers of hitTest, the command
 * list and the owning sprite's content version. hitTest takes a flag: with true a point must be on
 * the drawn shape, with false it only has to be inside the bounds. A table covers the kinds of
 * shape, each entry drawn on a fresh Graphics, and strokes get tests of their own for switching
 * off and for exact edges.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rt/sprite.h"

namespace {

// A filled rectangle has no point inside its bounds and off the shape, so that entry gives one
// outside the bounds, and the check of the box test allows for it.
struct ShapeCase {
    const char* what;
    std::function<void(rt::Graphics&)> draw;
    rt::Rectangle bounds;
    rt::Point on;        // on the shape
    rt::Point offShape;  // within the bounds, off the shape
};

TEST(Graphics, BoundsAndExactShapeOfEachKindOfDrawing) {
    const ShapeCase cases[] = {
        {"rectangle",
         [](rt::Graphics& g) {
             g.beginFill(0);
             g.drawRect(10, 20, 30, 40);
         },
         {10, 20, 30, 40},
         {11, 59},
         {-1, -1}},
        {"circle",
         [](rt::Graphics& g) {
             g.beginFill(0);
             // (7, 7) is 9.9 from the centre and inside the radius of 10; (9, 9) is 12.7 away, in
             // a corner of the box.
             g.drawCircle(0, 0, 10);
         },
         {-10, -10, 20, 20},
         {7, 7},
         {9, 9}},
        {"ellipse",
         [](rt::Graphics& g) {
             g.beginFill(0);
             g.drawEllipse(0, 0, 40, 20);
         },
         {0, 0, 40, 20},
         {20, 10},
         {2, 2}},
        {"rounded rectangle",
         [](rt::Graphics& g) {
             g.beginFill(0);
             g.drawRoundRect(0, 0, 100, 50, 40);
         },
         {0, 0, 100, 50},
         {50, 1},
         {1, 1}},
        {"triangle path",
         [](rt::Graphics& g) {
             g.beginFill(0);
             g.moveTo(0, 0);
             g.lineTo(100, 0);
             g.lineTo(0, 100);
             g.endFill();
         },
         {0, 0, 100, 100},
         {10, 10},
         {90, 90}},
        {"quadratic curve",
         [](rt::Graphics& g) {
             g.beginFill(0);
             g.moveTo(0, 0);
             // The curve peaks at half the height of its control point, 2 * 0.5 * 0.5 * 100 = 50,
             // so the bounds must follow the curve and not the control point.
             g.curveTo(50, 100, 100, 0);
         },
         {0, 0, 100, 50},
         {50, 40},
         {5, 40}},
        {"cubic curve",
         [](rt::Graphics& g) {
             g.beginFill(0);
             g.moveTo(0, 0);
             // Here the peak is 300 * 0.5 * 0.5 = 75, again below the control points at 100.
             g.cubicCurveTo(0, 100, 100, 100, 100, 0);
         },
         {0, 0, 100, 75},
         {50, 70},
         {5, 70}},
        {"line only",
         [](rt::Graphics& g) {
             // A width of 4 reaches 2 to each side and past the ends. The ends are round: (-1.9,
             // -1.9) is in the box but 2.7 from the end point.
             g.lineStyle(4, 0xFF0000);
             g.moveTo(0, 0);
             g.lineTo(100, 0);
         },
         {-2, -2, 104, 4},
         {50, 1.5},
         {-1.9, -1.9}},
        {"ring: even-odd leaves a hole",
         [](rt::Graphics& g) {
             g.beginFill(0);
             g.drawCircle(0, 0, 20);
             // The centre lies in both circles, an even count, so it is outside the fill.
             g.drawCircle(0, 0, 10);
         },
         {-20, -20, 40, 40},
         {15, 0},
         {0, 0}},
        {"outlined rectangle",
         [](rt::Graphics& g) {
             g.lineStyle(2);
             g.drawRect(0, 0, 10, 10);
         },
         {-1, -1, 12, 12},
         {10.5, 5},
         {5, 5}},
    };
    for (const auto& k : cases) {
        rt::Graphics g;
        k.draw(g);
        rt::Rectangle b = g.bounds();
        EXPECT_NEAR(b.x, k.bounds.x, 0.5) << k.what;
        EXPECT_NEAR(b.y, k.bounds.y, 0.5) << k.what;
        EXPECT_NEAR(b.width, k.bounds.width, 0.5) << k.what;
        EXPECT_NEAR(b.height, k.bounds.height, 0.5) << k.what;
        EXPECT_TRUE(g.hitTest(k.on.x, k.on.y, true)) << k.what;
        EXPECT_FALSE(g.hitTest(k.offShape.x, k.offShape.y, true)) << k.what;
        EXPECT_TRUE(g.hitTest(k.offShape.x, k.offShape.y, false) ||
                    !k.bounds.contains(k.offShape.x, k.offShape.y))
            << k.what << ": the box test counts the whole bounds";
        EXPECT_FALSE(g.hitTest(k.bounds.right() + 5, k.bounds.bottom() + 5, false)) << k.what;
    }
}

TEST(Graphics, CommandListIsKeptForTheRendererAndClearEmptiesIt) {
    rt::Sprite s;
    rt::Graphics& g = s.graphics();
    uint64_t v0 = s.contentVersion();
    g.beginGradientFill(rt::GradientType::radial, {0xFF0000, 0x0000FF}, {1, 0.5}, {0, 255},
                        rt::GradientStyle::createGradientBox(100, 100));
    g.drawRect(0, 0, 100, 100);
    g.endFill();
    ASSERT_EQ(g.commands().size(), 3u);
    // The pointer leads into the command list, so it is used only before clear() empties that
    // list.
    const auto* fill = std::get_if<rt::gfx::BeginGradientFill>(&g.commands()[0]);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->style->type, rt::GradientType::radial);
    EXPECT_EQ(fill->style->colors[1], 0x0000FFu);
    EXPECT_NEAR(fill->style->matrix.tx, 50, 1e-9);
    EXPECT_GT(s.contentVersion(), v0) << "renderer caches see the change";
    EXPECT_NEAR(s.width(), 100, 1e-9);

    uint64_t v1 = s.contentVersion();
    g.clear();
    EXPECT_TRUE(g.empty());
    EXPECT_TRUE(g.bounds().isEmpty());
    EXPECT_FALSE(s.hitTestPoint(50, 50, true));
    EXPECT_GT(s.contentVersion(), v1);
    EXPECT_EQ(s.width(), 0);
}

TEST(Graphics, LinesOffTurnsLaterLinesOff) {
    rt::Graphics g;
    g.lineStyle(10);
    g.moveTo(0, 0);
    g.lineTo(100, 0);
    g.lineStyle();  // no line from here
    g.moveTo(0, 50);
    g.lineTo(100, 50);
    EXPECT_TRUE(g.hitTest(50, 4, true));
    EXPECT_FALSE(g.hitTest(50, 50, true));
    // Width 10 reaches 5 below the first line and the bounds end there, so the line at 50 adds
    // nothing to them either.
    EXPECT_NEAR(g.bounds().bottom(), 5, 1e-9);
}

}  // namespace

namespace {

// A line is hit out to its half width on every side, its right and bottom edges too, and
// nowhere past them.
TEST(Graphics, LinesAreHitToTheirEdgesAndNoFurther) {
    rt::Graphics g;
    g.lineStyle(4);
    g.moveTo(10, 10);
    g.lineTo(100, 60);
    g.lineTo(30, 90);
    // The points that hit lie exactly 2, half the width, from a vertex; 0.01 more must miss.
    EXPECT_TRUE(g.hitTest(30, 92, true)) << "the bottom edge";
    EXPECT_TRUE(g.hitTest(102, 60, true)) << "the right edge";
    EXPECT_TRUE(g.hitTest(8, 10, true)) << "the left edge";
    EXPECT_TRUE(g.hitTest(10, 8, true)) << "the top edge";
    EXPECT_FALSE(g.hitTest(30, 92.01, true));
    EXPECT_FALSE(g.hitTest(102.01, 60, true));
    EXPECT_FALSE(g.hitTest(200, 60, true));
    EXPECT_FALSE(g.hitTest(-50, -50, true));
    // At x 60 the two segments pass at about y 38 and y 77, so y 60 is in the gap between them.
    EXPECT_FALSE(g.hitTest(60, 60, true)) << "inside the bounds, off the line";
}

}  // namespace
