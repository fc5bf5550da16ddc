/*
 * Checks what the renderer paints by building small display lists on the fixture's stage, drawing
 * them and comparing single pixels with colours worked out by hand. The transform and letterbox
 * tests run over tables of cases. The tests about reuse read the renderer's running count of
 * rasterizations after a frame, change one thing, draw again and compare the counts, so their
 * steps depend on their order. Probes taken right after a change already expect to see it, without
 * a call to frame() in between. The last tests draw into plain bitmaps and compare a container
 * drawn as one picture with its parts drawn singly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "render_fixture.h"
#include "rt/sprite.h"
#include "rt/text_field.h"

namespace {

using namespace render_test;

// A pixel position. The transform cases use it for points on the stage, while the letterbox cases
// use it for a point of the whole frame, margins included.
struct Probe {
    int x, y;
};

// One row of the transform table. The bitmap must show red at the inside points and leave the
// white stage visible at the outside points.
struct TransformCase {
    const char* name;
    std::function<void(rt::Bitmap&)> place;  // on a 20 x 10 red bitmap
    std::vector<Probe> inside;
    std::vector<Probe> outside;
};

class BitmapTransform : public RenderTest, public ::testing::WithParamInterface<TransformCase> {};

// The outside points lie close to the edges, or where the bitmap would be without its transform,
// so a rectangle that is too large, shifted or left untransformed fails at one of them.
TEST_P(BitmapTransform, CoversExactlyItsTransformedRectangle) {
    const TransformCase& c = GetParam();
    auto b = addBitmap(20, 10, kRed);
    c.place(*b);
    for (Probe p : c.inside) EXPECT_TRUE(colourNear(probe(p.x, p.y), kRed)) << "at " << p.x << "," << p.y;
    for (Probe p : c.outside) EXPECT_TRUE(colourNear(probe(p.x, p.y), kWhite)) << "at " << p.x << "," << p.y;
}

// The translated bitmap covers x 100 to 119 and y 200 to 209. Its right and bottom edges are
// exclusive, so (119, 209) is its last pixel, and x 120 and y 210 are already outside.
INSTANTIATE_TEST_SUITE_P(
    Render, BitmapTransform,
    ::testing::Values(TransformCase{"translate",
                                    [](rt::Bitmap& b) { b.setPosition(100, 200); },
                                    {{100, 200}, {105, 205}, {119, 209}},
                                    {{99, 205}, {120, 205}, {105, 199}, {105, 210}}},
                      TransformCase{"scale",
                                    [](rt::Bitmap& b) {
                                        // Scaling grows the bitmap from its top-left corner: 100 +
                                        // 20 * 2 = 140 and 200 + 10 * 3 = 230. Hence 139 and 229
                                        // are inside, while 141 and 231 are outside.
                                        b.setPosition(100, 200);
                                        b.setScaleX(2);
                                        b.setScaleY(3);
                                    },
                                    {{101, 201}, {139, 229}, {120, 215}},
                                    {{141, 205}, {105, 231}, {98, 215}}},
                      TransformCase{"rotate",  // a quarter turn clockwise: x runs down, y runs left
                                    [](rt::Bitmap& b) {
                                        // A point (x, y) of the bitmap lands at (300 - y, 300 +
                                        // x), so the 20 x 10 picture covers x 290 to 300 and y 300
                                        // to 320. The outside point (305, 305) is where it would
                                        // show without the turn.
                                        b.setPosition(300, 300);
                                        b.setRotation(90);
                                    },
                                    {{295, 315}, {291, 301}, {298, 318}},
                                    {{305, 305}, {295, 322}, {287, 305}, {295, 297}}},
                      TransformCase{"mirror",
                                    [](rt::Bitmap& b) {
                                        // The negative scale flips the bitmap about its own left
                                        // edge, not its middle, so it covers x 280 to 300. The
                                        // point (305, 305) would be red without the mirroring.
                                        b.setPosition(300, 300);
                                        b.setScaleX(-1);
                                    },
                                    {{285, 305}},
                                    {{305, 305}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Half red over white keeps red at 255 and brings green and blue to 255 * 0.5, about 0x80. In the
// second part the alphas of child and container multiply: 0.5 * 0.5 = 0.25, so red and green keep
// three quarters of white, 191 or 0xBF.
TEST_F(RenderTest, AlphaBlendsOverWhatIsBelow) {
    addBitmap(20, 20, kRed, 10, 10)->setAlpha(0.5);
    EXPECT_TRUE(colourNear(probe(20, 20), 0xFFFF8080));
    auto container = add(std::make_shared<rt::Sprite>());
    container->setAlpha(0.5);
    auto inner = std::make_shared<rt::Bitmap>(solid(20, 20, kBlue));
    inner->setAlpha(0.5);
    inner->setPosition(100, 10);
    container->addChild(inner);
    EXPECT_TRUE(colourNear(probe(110, 20), 0xFFBFBFFF)) << "a quarter of the blue";
}

TEST_F(RenderTest, ColourTransformsMakeSilhouettesAndDarkening) {
    // Left half opaque red, right half clear.
    auto data = solid(20, 20, 0);
    data->fillRect({0, 0, 10, 20}, kRed);
    auto silhouette = add(std::make_shared<rt::Bitmap>(data));
    silhouette->setPosition(10, 10);
    rt::ColorTransform flat;
    // setColor replaces the colour but leaves the pixel's alpha in force. The red half therefore
    // turns blue, and the clear half still lets the stage through.
    flat.setColor(0x0000FF);
    silhouette->setColorTransform(flat);

    auto faded = add(std::make_shared<rt::Bitmap>(data));
    faded->setPosition(50, 10);
    // The same transform object is changed after it was given to the silhouette, which must still
    // show full blue. The test relies on setColorTransform keeping a value of its own.
    flat.alphaMultiplier = 0.5;
    faded->setColorTransform(flat);

    auto pressed = add(std::make_shared<rt::Bitmap>(data));
    pressed->setPosition(90, 10);
    rt::ColorTransform dark;
    // The multipliers scale the colour towards black: 255 * 0.5 gives 0x80 for red. Alpha is not
    // touched, so the result is an opaque dark red and not a paler one.
    dark.redMultiplier = dark.greenMultiplier = dark.blueMultiplier = 0.5;
    pressed->setColorTransform(dark);

    EXPECT_TRUE(colourNear(probe(15, 20), kBlue));
    EXPECT_TRUE(colourNear(probe(25, 20), kWhite)) << "clear pixels stay clear";
    EXPECT_TRUE(colourNear(probe(55, 20), 0xFF8080FF));
    EXPECT_TRUE(colourNear(probe(65, 20), kWhite));
    EXPECT_TRUE(colourNear(probe(95, 20), 0xFF800000));

    // A parent's colour transform reaches its children.
    auto parent = add(std::make_shared<rt::Sprite>());
    // The transform sits on the container, and the bitmap inside has none of its own. The probe at
    // (135, 20) falls in the bitmap's opaque left half, x 130 to 139.
    rt::ColorTransform green;
    green.setColor(0x00FF00);
    parent->setColorTransform(green);
    auto child = std::make_shared<rt::Bitmap>(data);
    child->setPosition(130, 10);
    parent->addChild(child);
    EXPECT_TRUE(colourNear(probe(135, 20), kGreen));
}

TEST_F(RenderTest, VectorMaskClipsAndIsNotDrawn) {
    addBitmap(100, 100, kGreen, 100, 100)->setMask(nullptr);
    // The bitmap was the first object put on this stage, so index 0 finds it. Adding something
    // before it would hand the mask to the wrong object.
    auto content = stage.getChildAt(0);
    auto mask = add(std::make_shared<rt::Shape>());
    // The mask is on the display list and has a red fill, so the green expected inside the window
    // also shows that the mask itself is not painted.
    mask->graphics().beginFill(0xFF0000);
    mask->graphics().drawRect(0, 0, 50, 50);
    // The window spans 125 to 175 on both axes, within content that spans 100 to 200. The point
    // (110, 110) belongs to the content but lies outside the window, and (150, 177) is just below
    // it.
    mask->setPosition(125, 125);
    content->setMask(mask);
    EXPECT_TRUE(colourNear(probe(150, 150), kGreen));
    EXPECT_TRUE(colourNear(probe(126, 126), kGreen));
    EXPECT_TRUE(colourNear(probe(110, 110), kWhite));
    EXPECT_TRUE(colourNear(probe(190, 150), kWhite));
    EXPECT_TRUE(colourNear(probe(150, 177), kWhite));

    // Moving the mask moves the window.
    mask->setPosition(100, 100);
    // The window now spans 100 to 150, so (110, 110) appears and (160, 160), which lay inside the
    // old window, is hidden.
    EXPECT_TRUE(colourNear(probe(110, 110), kGreen));
    EXPECT_TRUE(colourNear(probe(160, 160), kWhite));
}

TEST_F(RenderTest, BitmapMaskShowsContentWhereTheMaskIsOpaque) {
    auto content = addBitmap(100, 100, kBlue, 0, 0);
    auto shape = solid(100, 100, 0);
    // The mask counts by its alpha and not its colour: black pixels let the blue through
    // unchanged, while the clear right half hides it.
    shape->fillRect({0, 0, 50, 100}, kBlack);
    auto mask = add(std::make_shared<rt::Bitmap>(shape));
    content->setMask(mask);
    EXPECT_TRUE(colourNear(probe(25, 50), kBlue));
    EXPECT_TRUE(colourNear(probe(75, 50), kWhite));
}

TEST_F(RenderTest, MaskInsideScaledContainerFollowsIt) {
    auto holder = add(std::make_shared<rt::Sprite>());
    holder->setPosition(200, 200);
    // The scale applies to content and mask alike. The circle's centre lands at 200 + 2 * 25 = 250
    // and its radius becomes 20, so y 268 is 18 pixels away and inside, and y 272 is 22 away and
    // outside. The point (205, 205) is in the content, but outside the circle.
    holder->setScale(2);
    auto content = std::make_shared<rt::Bitmap>(solid(50, 50, kRed));
    auto mask = std::make_shared<rt::Shape>();
    mask->graphics().beginFill(0);
    mask->graphics().drawCircle(25, 25, 10);
    holder->addChild(content);
    holder->addChild(mask);
    content->setMask(mask);
    EXPECT_TRUE(colourNear(probe(250, 250), kRed)) << "the circle's centre";
    EXPECT_TRUE(colourNear(probe(250, 268), kRed));
    EXPECT_TRUE(colourNear(probe(250, 272), kWhite)) << "past its radius of 20 pixels";
    EXPECT_TRUE(colourNear(probe(205, 205), kWhite));
}

TEST_F(RenderTest, ScaledChildInScaledParent) {
    auto parent = add(std::make_shared<rt::Sprite>());
    parent->setPosition(100, 100);
    parent->setScale(2);
    auto child = std::make_shared<rt::Bitmap>(solid(10, 10, kRed));
    // The child's position is in the parent's units, so the parent's scale doubles this offset,
    // but the child's own scale does not affect it. The probes stay about two pixels off the
    // resulting edges.
    child->setPosition(10, 10);
    child->setScale(1.5);
    parent->addChild(child);
    // 100 + 2 * (10 + 1.5 * [0, 10]) = 120 .. 150
    EXPECT_TRUE(colourNear(probe(121, 121), kRed));
    EXPECT_TRUE(colourNear(probe(148, 148), kRed));
    EXPECT_TRUE(colourNear(probe(118, 135), kWhite));
    EXPECT_TRUE(colourNear(probe(152, 135), kWhite));
    EXPECT_TRUE(colourNear(probe(135, 152), kWhite));
}

TEST_F(RenderTest, GradientFillsRunBetweenTheirColours) {
    auto bar = add(std::make_shared<rt::Shape>());
    // The ratios 0 and 255 put the two colours at the ends of a box as wide as the bar. The bar
    // starts at x 100, so x 200 is halfway, where red and blue are each near 128.
    bar->graphics().beginGradientFill(rt::GradientType::linear, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                                      rt::GradientStyle::createGradientBox(200, 20));
    bar->graphics().drawRect(0, 0, 200, 20);
    bar->setPosition(100, 500);
    EXPECT_TRUE(colourNear(probe(101, 510), kRed, 8));
    EXPECT_TRUE(colourNear(probe(298, 510), kBlue, 8));
    uint32_t mid = probe(200, 510);
    EXPECT_NEAR(channel(mid, 16), 128, 10);
    EXPECT_NEAR(channel(mid, 0), 128, 10);
    EXPECT_TRUE(colourNear(probe(200, 522), kWhite));

    auto ball = add(std::make_shared<rt::Shape>());
    // The box is shifted by -50 on both axes to centre the gradient on the shape's origin, the
    // same point the circle is drawn around. The rim probe is 47 of 50 pixels out, where red has
    // fallen to about 255 * 0.06 = 15 while green stays full.
    ball->graphics().beginGradientFill(rt::GradientType::radial, {0xFFFFFF, 0x00FF00}, {1, 1}, {0, 255},
                                       rt::GradientStyle::createGradientBox(100, 100, 0, -50, -50));
    ball->graphics().drawCircle(0, 0, 50);
    ball->setPosition(300, 700);
    EXPECT_TRUE(colourNear(probe(300, 700), kWhite, 8)) << "the centre colour";
    uint32_t rim = probe(300, 747);
    EXPECT_GT(channel(rim, 8), 200);
    EXPECT_LT(channel(rim, 16), 60) << "near the rim the outer colour";
}

TEST_F(RenderTest, FillsAndLinesFollowTheDrawingRules) {
    auto s = add(std::make_shared<rt::Shape>());
    auto& g = s->graphics();
    // A ring: a circle inside a square is a hole (even-odd).
    g.beginFill(0x0000FF);
    // Both outlines go into one fill before endFill, which makes the circle count as a hole. The
    // hole shows the white stage at (150, 150).
    g.drawRect(0, 0, 100, 100);
    g.drawCircle(50, 50, 20);
    g.endFill();
    // An open path filled is closed for the fill, and its line is drawn over it.
    g.lineStyle(4, 0xFF0000);
    g.beginFill(0x00FF00);
    g.moveTo(200, 0);
    // With the shape moved by 100, the corners are (300, 100), (400, 100) and (400, 200), and the
    // closing edge runs along y = x - 200. At x 390 the fill reaches down to y 190, so 130 is
    // inside. At x 330 it ends at y 130, so 170 is outside.
    g.lineTo(300, 0);
    g.lineTo(300, 100);
    g.endFill();
    s->setPosition(100, 100);
    EXPECT_TRUE(colourNear(probe(110, 110), kBlue));
    EXPECT_TRUE(colourNear(probe(150, 150), kWhite)) << "the hole";
    EXPECT_TRUE(colourNear(probe(390, 130), kGreen)) << "inside the closed triangle";
    EXPECT_TRUE(colourNear(probe(330, 170), kWhite)) << "outside it";
    // A line of width 4 straddles its path, two pixels to each side, so the probes on the edges y
    // 100 and x 400 land in its middle, over the green fill.
    EXPECT_TRUE(colourNear(probe(350, 100), kRed)) << "the line along the top";
    EXPECT_TRUE(colourNear(probe(400, 150), kRed)) << "the line down the side";
}

// One display size with the frame size, stage offset and scale expected for it. The offset is in
// frame pixels, and the scale is the number of frame pixels to one stage unit.
struct LetterboxCase {
    int displayW, displayH;
    int frameW, frameH;
    double stageX, stageY, scale;
    Probe margin;  // a point of the frame outside the stage (x < 0: none)
};

class Letterbox : public RenderTest, public ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(Letterbox, StageIsCentredAndMarginsFilled) {
    const LetterboxCase& c = GetParam();
    addBitmap(10, 10, kRed, 0, 0);
    addBitmap(10, 10, kBlue, 630, 1110);
    const rt::BitmapData& f = renderer.renderFrame(stage, c.displayW, c.displayH);
    // The size checks stop the test at once on failure, because the later reads use positions that
    // assume a frame of this size.
    ASSERT_EQ(f.width(), c.frameW);
    ASSERT_EQ(f.height(), c.frameH);
    // Exact comparison works here because the scales in the table are exact as doubles. For
    // example 1080 / 640 is 1.6875, which gives a stage area of exactly 1080 x 1890.
    EXPECT_EQ(renderer.stageArea(), (rt::Rectangle{c.stageX, c.stageY, 640 * c.scale, 1120 * c.scale}));
    EXPECT_DOUBLE_EQ(renderer.stageScale(), c.scale);
    // Turns stage coordinates into a frame pixel, dropping the fraction. At scale 1.6875 with an
    // offset of 225 down, the stage point (5, 5) is read at (8, 233), still inside the small red
    // square.
    auto at = [&](double sx, double sy) {
        return f.getPixel32(int(c.stageX + sx * c.scale), int(c.stageY + sy * c.scale));
    };
    EXPECT_TRUE(colourNear(at(5, 5), kRed)) << "the stage's top-left corner";
    EXPECT_TRUE(colourNear(at(635, 1115), kBlue)) << "its bottom-right corner";
    EXPECT_TRUE(colourNear(at(320, 560), kWhite)) << "the stage background";
    if (c.margin.x >= 0) {
        EXPECT_TRUE(colourNear(f.getPixel32(c.margin.x, c.margin.y), kBlack)) << "the margin";
    }
    // The assertion ends the test at the first pixel that is not opaque. An expectation could
    // report millions of failures for one frame, as the 1280 x 2240 case alone has over 2.8
    // million pixels.
    for (uint32_t p : f.pixels()) ASSERT_EQ(p >> 24, 0xFFu) << "frames are opaque";
}

// The stage is 640 x 1120, takes the largest scale at which it fits, and splits the space left
// over evenly. For 1080 x 2340 the width decides: the stage is 1890 high, leaving (2340 - 1890) /
// 2 = 225 above and below. A display of 0 x 0 gives a frame of the stage's own size.
INSTANTIATE_TEST_SUITE_P(Render, Letterbox,
                         ::testing::Values(LetterboxCase{640, 1120, 640, 1120, 0, 0, 1, {-1, -1}},
                                           LetterboxCase{800, 1120, 800, 1120, 80, 0, 1, {40, 500}},
                                           LetterboxCase{700, 1120, 700, 1120, 30, 0, 1, {685, 10}},
                                           LetterboxCase{640, 1386, 640, 1386, 0, 133, 1, {300, 60}},
                                           LetterboxCase{1280, 2240, 1280, 2240, 0, 0, 2, {-1, -1}},
                                           LetterboxCase{
                                               1080, 2340, 1080, 2340, 0, 225, 1080.0 / 640, {500, 100}},
                                           LetterboxCase{0, 0, 640, 1120, 0, 0, 1, {-1, -1}}));

TEST_F(RenderTest, WhatLiesBeyondTheStageShowsInTheMargins) {
    // On an 800 wide display the stage starts at x 80, so this bitmap covers frame x 40 to 69,
    // wholly in the left margin. The margin around it stays black.
    addBitmap(30, 30, kRed, -40, 100);  // pushed out past the left edge
    const rt::BitmapData& f = renderer.renderFrame(stage, 800, 1120);
    EXPECT_TRUE(colourNear(f.getPixel32(55, 110), kRed));
    EXPECT_TRUE(colourNear(f.getPixel32(20, 110), kBlack));
    // The reads through f come before this call, so the test does not depend on the earlier frame
    // surviving another render.
    EXPECT_TRUE(colourNear(frame().getPixel32(5, 110), kWhite)) << "the stage picture keeps to the stage";
}

TEST_F(RenderTest, HiddenAndTransparentObjectsAreNotDrawn) {
    addBitmap(10, 10, kRed, 10, 10)->setVisible(false);
    addBitmap(10, 10, kRed, 30, 10)->setAlpha(0);
    auto hidden = add(std::make_shared<rt::Sprite>());
    hidden->setVisible(false);
    // The bitmap is visible by its own flag. What keeps it off the screen is the hidden container
    // it sits in.
    auto inside = std::make_shared<rt::Bitmap>(solid(10, 10, kRed));
    inside->setPosition(50, 10);
    hidden->addChild(inside);
    // A button's hit area: a hidden box that still takes the touches.
    auto button = add(std::make_shared<rt::Sprite>());
    auto box = std::make_shared<rt::Sprite>();
    box->graphics().beginFill(0xFF0000);
    box->graphics().drawRect(70, 10, 10, 10);
    box->setVisible(false);
    button->addChild(box);
    button->setHitArea(box);
    for (int x : {15, 35, 55, 75}) EXPECT_TRUE(colourNear(probe(x, 15), kWhite)) << "at x " << x;
    // The target is the button and not the box. A touch on the hit area counts for the sprite that
    // owns it, even though the box is hidden.
    ASSERT_EQ(rt::findPointerTarget(stage, 75, 15), button.get()) << "the box still takes input";
}

TEST_F(RenderTest, FadingContainerIsOneLayer) {
    auto group = add(std::make_shared<rt::Sprite>());
    auto red = std::make_shared<rt::Bitmap>(solid(40, 20, kRed));
    auto blue = std::make_shared<rt::Bitmap>(solid(40, 20, kBlue));
    // Red covers x 100 to 140 and blue 120 to 160, so they overlap at x 130. If the children were
    // faded one by one, the overlap would come out near 0xFF8040C0, with red showing through.
    // Fading the finished group gives plain half blue.
    blue->setX(20);
    group->addChild(red);
    group->addChild(blue);
    group->setPosition(100, 100);
    group->setAlpha(0.5);
    EXPECT_TRUE(colourNear(probe(110, 110), 0xFFFF8080));
    EXPECT_TRUE(colourNear(probe(130, 110), 0xFF8080FF)) << "the red beneath does not show through";
    EXPECT_TRUE(colourNear(probe(150, 110), 0xFF8080FF));
}

TEST_F(RenderTest, ShapesAreRasterisedOnlyWhenTheyChange) {
    auto s = add(std::make_shared<rt::Shape>());
    s->graphics().beginFill(0x00FF00);
    s->graphics().drawRoundRect(0, 0, 80, 40, 16);
    frame();
    // The base for the counts below, which build on one another: the changed shape, the tint and
    // the larger size add one apiece. A step put in between can shift the later numbers.
    const uint64_t first = renderer.rasterizations();
    EXPECT_GE(first, 1u);

    s->setPosition(200, 300);
    s->setAlpha(0.7);
    s->setRotation(30);
    frame();
    frame();
    EXPECT_EQ(renderer.rasterizations(), first) << "moving, fading and turning reuse the picture";

    // Drawing one more circle changes the shape's commands, so the kept picture no longer fits,
    // although the rest of the drawing is the same.
    s->graphics().drawCircle(100, 20, 10);
    frame();
    EXPECT_EQ(renderer.rasterizations(), first + 1) << "a changed shape is drawn again";

    rt::ColorTransform tint;
    tint.setColor(0x333333);
    s->setColorTransform(tint);
    frame();
    frame();
    EXPECT_EQ(renderer.rasterizations(), first + 2) << "a new colour once";

    // An empty transform brings back the plain colours. The count stays put, which shows that
    // tinting did not replace the untinted picture.
    s->setColorTransform({});
    frame();
    EXPECT_EQ(renderer.rasterizations(), first + 2) << "the plain picture was kept beside the tinted one";

    s->setScale(2);
    frame();
    EXPECT_EQ(renderer.rasterizations(), first + 3) << "a much larger size is drawn sharp";
}

TEST_F(RenderTest, CopiesOfOneDrawingShareAPictureUntilOneChanges) {
    // The copies of an effect that play at once draw the same shapes.
    std::vector<std::shared_ptr<rt::Shape>> copies;
    for (int i = 0; i < 6; ++i) {
        // Six separate shapes receive the same drawing commands and differ in position alone. One
        // rasterization for all six shows that pictures are matched by what is drawn and not by
        // which object draws it.
        auto s = add(std::make_shared<rt::Shape>());
        s->graphics().beginFill(0xFF0000);
        s->graphics().drawCircle(20, 20, 20);
        s->setPosition(10 + i * 100, 10);
        copies.push_back(s);
    }
    frame();
    const uint64_t first = renderer.rasterizations();
    EXPECT_EQ(first, 1u);

    // One copy is drawn anew: the others keep the picture they showed.
    copies[2]->graphics().clear();
    copies[2]->graphics().beginFill(0x0000FF);
    copies[2]->graphics().drawRect(0, 0, 40, 40);
    // Copy 2 starts at x 210, so (212, 12) is a corner of its new square. The same spot on copy 1,
    // (112, 12), is about 25 pixels from a circle centre of radius 20 and must stay clear, which
    // shows that the shared picture was not overwritten.
    EXPECT_TRUE(colourNear(probe(212, 12), kBlue));
    EXPECT_TRUE(colourNear(probe(112, 12), kWhite)) << "the circle's clear corner";
    EXPECT_TRUE(colourNear(probe(130, 30), kRed));
    EXPECT_EQ(renderer.rasterizations(), first + 1);

    // Drawn back the way the others are, it finds their picture again.
    copies[2]->graphics().clear();
    copies[2]->graphics().beginFill(0xFF0000);
    copies[2]->graphics().drawCircle(20, 20, 20);
    EXPECT_TRUE(colourNear(probe(230, 30), kRed));
    EXPECT_TRUE(colourNear(probe(212, 12), kWhite));
    // The count has not moved: the restored commands match the picture the other copies still use.
    EXPECT_EQ(renderer.rasterizations(), first + 1);

    // The same commands with one number changed are another drawing.
    copies[4]->graphics().clear();
    copies[4]->graphics().beginFill(0xFF0000);
    copies[4]->graphics().drawCircle(20, 20, 10);
    // Copy 4 has its centre at (430, 30). This probe is 15 pixels to the left, inside the old
    // radius of 20 but outside the new one of 10, so reusing the old picture would show red here.
    EXPECT_TRUE(colourNear(probe(410 + 5, 10 + 20), kWhite));
    EXPECT_TRUE(colourNear(probe(410 + 20, 10 + 20), kRed));
}

TEST_F(RenderTest, TintedBitmapsShareOneCopy) {
    auto data = solid(30, 30, kRed);
    rt::ColorTransform flat;
    flat.setColor(0x000000);
    for (int i = 0; i < 10; ++i) {
        auto b = addBitmap(1, 1, 0);
        // The one-pixel bitmap is only a placeholder. Giving the ten views the same data lets them
        // share a tinted copy.
        b->setBitmapData(data);
        b->setPosition(i * 40, 0);
        b->setColorTransform(flat);
    }
    frame();
    const uint64_t after = renderer.rasterizations();
    frame();
    EXPECT_EQ(renderer.rasterizations(), after) << "a second frame costs no tinting";
    EXPECT_TRUE(colourNear(probe(370, 15), kBlack));

    data->fillRect({0, 0, 30, 15}, kWhite);  // the picture changes: tinted again, once
    flat.setColor(0x00FF00);
    // The child comes back as a general display object, so it is cast to a bitmap. It is the first
    // one added, at x 0. The other nine keep the black tint, although flat itself now holds green.
    std::dynamic_pointer_cast<rt::Bitmap>(stage.getChildAt(0))->setColorTransform(flat);
    frame();
    // Two more in all: one black copy of the changed data for nine views, and one green copy for
    // the first. The count covers tinted bitmaps as well as drawn shapes.
    EXPECT_EQ(renderer.rasterizations(), after + 2);
    EXPECT_TRUE(colourNear(probe(15, 20), kGreen));
    EXPECT_TRUE(colourNear(probe(55, 20), kBlack));
}

TEST_F(RenderTest, SameStageSamePixels) {
    for (int i = 0; i < 30; ++i) {
        // Translucent squares at fractional positions, turned, scaled and overlapping, make the
        // result depend on resampling and on the order of blending, where small differences
        // between runs would show.
        auto b = addBitmap(40, 40, 0xC0336699, i * 17.3, i * 31.7);
        b->setRotation(i * 11);
        b->setScale(0.5 + i * 0.05);
        b->setAlpha(0.4 + i * 0.02);
    }
    auto s = add(std::make_shared<rt::Shape>());
    s->graphics().lineStyle(3, 0x884422);
    s->graphics().beginFill(0xFFCC00, 0.8);
    s->graphics().drawEllipse(100.25, 200.5, 300, 120);
    // The pixels are copied into a vector, so the later renders cannot change what they are
    // compared with.
    const std::vector<uint32_t> once = frame().pixels();
    EXPECT_EQ(frame().pixels(), once);
    // A new renderer starts with no kept pictures, so equal pixels mean that the result does not
    // depend on what was drawn before.
    render::StageRenderer other;
    EXPECT_EQ(other.renderStage(stage).pixels(), once);
}

TEST_F(RenderTest, DegenerateObjectsDoNotSpoilTheFrame) {
    // A scale of zero leaves a transform that cannot be inverted, and the bitmap covers no area.
    // The white expected at (15, 15) checks that nothing is smeared there.
    addBitmap(10, 10, kRed, 10, 10)->setScaleX(0);
    addBitmap(10, 10, kRed, NAN, 10);
    auto s = add(std::make_shared<rt::Shape>());
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, NAN, 10);
    s->graphics().lineTo(NAN, INFINITY);
    auto flat = add(std::make_shared<rt::Shape>());
    flat->graphics().beginGradientFill(rt::GradientType::linear, {0x00FF00, 0x00FF00}, {1, 1}, {0, 255},
                                       rt::Matrix{0, 0, 0, 0, 0, 0});
    flat->graphics().drawRect(200, 10, 10, 10);
    auto empty = add(std::make_shared<rt::Sprite>());
    empty->setMask(std::make_shared<rt::Shape>());  // a mask with nothing in it hides all
    empty->addChild(std::make_shared<rt::Bitmap>(solid(10, 10, kRed)));
    auto line = add(std::make_shared<rt::Shape>());  // longer than any surface may be
    line->graphics().beginFill(0x00FF00);
    // The bar runs from x -30000 to 30000 at y 600 to 602. The probe at (300, 601) expects the
    // part on the stage to be drawn even though the whole is too long for one surface.
    line->graphics().drawRect(-30000, 600, 60000, 2);
    addBitmap(40000, 1, kRed, 0, 700);
    // Added last so that it is painted after the awkward objects. If one of them stopped the frame
    // early, this square would be missing.
    addBitmap(10, 10, kBlue, 100, 10);
    EXPECT_TRUE(colourNear(probe(105, 15), kBlue)) << "later objects are still drawn";
    EXPECT_TRUE(colourNear(probe(300, 601), kGreen));
    EXPECT_TRUE(colourNear(probe(15, 15), kWhite));
    EXPECT_TRUE(colourNear(probe(205, 15), kGreen)) << "a gradient of no size takes its end colour";
    EXPECT_TRUE(colourNear(probe(5, 5), kWhite)) << "the masked-out sprite";
}

TEST_F(RenderTest, HugeShapesKeepToWhatCanBeSeen) {
    // The dimmer behind a popup: far larger than any screen.
    auto dim = add(std::make_shared<rt::Shape>());
    dim->graphics().beginFill(0x000000, 0.5);
    dim->graphics().drawRect(-20000, -20000, 40000, 40000);
    // Half black over white gives 128 per channel, 0x80. The centre and two opposite corners are
    // probed to show that the cover reaches across the whole stage.
    EXPECT_TRUE(colourNear(probe(320, 560), 0xFF808080));
    EXPECT_TRUE(colourNear(probe(0, 0), 0xFF808080));
    EXPECT_TRUE(colourNear(probe(639, 1119), 0xFF808080));
    const uint64_t n = renderer.rasterizations();
    frame();
    EXPECT_EQ(renderer.rasterizations(), n) << "kept while it stands still";
    // The rectangle now spans x -17000 to 23000 and still covers the stage, so the grey must stay.
    // A picture cut to the earlier view and simply moved along would leave the stage bare.
    dim->setX(dim->x() + 3000);
    EXPECT_TRUE(colourNear(probe(320, 560), 0xFF808080));
}

TEST_F(RenderTest, LabelsShowingTheSameTextShareAPicture) {
    // The labels of an effect that plays several times at once.
    std::vector<std::shared_ptr<rt::TextField>> labels;
    for (int i = 0; i < 4; ++i) {
        auto label = add(std::make_shared<rt::TextField>());
        // A fixed box gives the labels equal sizes, so their pixels can be compared one for one.
        // They start at x 10, 160, 310 and 460 and do not overlap.
        label->setBoxSize(120, 30);
        label->setText("コンボ");
        label->setPosition(10 + i * 150, 10);
        labels.push_back(label);
    }
    // Draws a frame and returns a copy of one label's 120 x 30 box. Two such results can be
    // compared because neither refers to the renderer's own pixels.
    auto pixelsOf = [&](int i) {
        std::vector<uint32_t> out;
        const rt::BitmapData& f = frame();
        for (int y = 10; y < 40; ++y)
            for (int x = 10 + i * 150; x < 130 + i * 150; ++x) out.push_back(f.getPixel32(x, y));
        return out;
    };
    frame();
    const uint64_t first = renderer.rasterizations();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(pixelsOf(0), pixelsOf(3));

    // Another text, or the same text on a background, is a picture of its own.
    labels[1]->setText("ボーナス");
    labels[2]->setBackground(true);
    labels[2]->setBackgroundColor(0x00FF00);
    frame();
    // One new picture for the changed text and one for the label with a background. Labels 0 and 3
    // cost nothing more.
    EXPECT_EQ(renderer.rasterizations(), first + 2);
    EXPECT_NE(pixelsOf(1), pixelsOf(0));
    // The probe is 115 pixels across and 25 down in the box, near its bottom right corner, where
    // the background shows and not the lettering. The same spot on label 0 is white.
    EXPECT_TRUE(colourNear(probe(10 + 2 * 150 + 115, 35), kGreen));
    EXPECT_TRUE(colourNear(probe(10 + 0 * 150 + 115, 35), kWhite));
    EXPECT_EQ(pixelsOf(0), pixelsOf(3));

    // Back to the others' text, it finds their picture again.
    labels[1]->setText("コンボ");
    EXPECT_EQ(pixelsOf(1), pixelsOf(0));
    // The comparison above has already drawn the restored text, so an extra rasterization would
    // show in this count.
    EXPECT_EQ(renderer.rasterizations(), first + 2);
}

TEST_F(RenderTest, TextFieldBackgroundAndBorder) {
    auto field = add(std::make_shared<rt::TextField>());
    field->setBoxSize(100, 40);
    field->setBackground(true);
    field->setBackgroundColor(0x00FF00);
    field->setBorder(true);
    field->setBorderColor(0x0000FF);
    field->setPosition(100, 100);
    // The box covers x 100 to 200 and y 100 to 140. This point lies inside it, clear of the
    // border, and y 141 further down lies past its lower edge.
    EXPECT_TRUE(colourNear(probe(150, 120), kGreen));
    EXPECT_TRUE(colourNear(probe(150, 100), kBlue, 40)) << "the border along the top";
    EXPECT_TRUE(colourNear(probe(150, 141), kWhite));
}

// ---- BitmapData.draw ----

TEST_F(RenderTest, DrawingIntoABitmapUsesTheMatrixAndClipOnly) {
    auto source = std::make_shared<rt::Sprite>();
    source->setPosition(500, 500);  // the source's own place does not count
    // The exact red expected below shows that this alpha is left out as well as the position.
    source->setAlpha(0.1);
    source->addChild(std::make_shared<rt::Bitmap>(solid(50, 50, kRed)));
    rt::BitmapData target(100, 100, true, 0);
    rt::Matrix m = rt::Matrix::translation(20, 20);
    // The clip is measured in the target, not in the source. The picture lands on x 20 to 70 and
    // the clip ends at 40, so (50, 30) stays clear. Measured in the source, the clip would reach x
    // 60 and that point would be red.
    rt::Rectangle clip{0, 0, 40, 100};
    target.draw(*source, &m, &clip);
    EXPECT_EQ(target.getPixel32(30, 30), kRed);
    EXPECT_EQ(target.getPixel32(50, 30), 0u) << "clipped";
    EXPECT_EQ(target.getPixel32(10, 10), 0u);

    rt::BitmapData scaled(100, 100, false, 0xFFFFFFFF);
    rt::Matrix half = rt::Matrix::scaling(0.5, 0.5);
    // With no clip given, the matrix alone decides: the 50 pixel square shrinks to 25, so 20 is
    // red and 30 keeps the white the target was made with.
    scaled.draw(*source, &half);
    EXPECT_EQ(scaled.getPixel32(20, 20), kRed);
    EXPECT_EQ(scaled.getPixel32(30, 30), kWhite);
}

TEST_F(RenderTest, BitmapDrawnIntoItself) {
    auto data = solid(40, 40, 0);
    data->fillRect({0, 0, 10, 10}, kBlue);
    rt::Bitmap view(data);
    rt::Matrix m = rt::Matrix::translation(20, 20);
    // The view shows the same data it is drawn into, so source and target share their pixels. The
    // square from 0 to 10 must also appear at 20 to 30, the original must stay, and the gap
    // between them must remain clear.
    data->draw(view, &m);
    EXPECT_EQ(data->getPixel32(5, 5), kBlue);
    EXPECT_EQ(data->getPixel32(25, 25), kBlue);
    EXPECT_EQ(data->getPixel32(15, 15), 0u);
}

}  // namespace

namespace {

// Lettering outlined by copies of itself: four dark copies around a light one.
std::shared_ptr<rt::Sprite> outlined() {
    // The dark copies go in first and the light shape last, so that it is painted on top. A later
    // test fetches it as the last child and relies on this order.
    auto lettering = std::make_shared<rt::Sprite>();
    for (auto [dx, dy] : {std::pair{-3, 0}, std::pair{3, 0}, std::pair{0, -3}, std::pair{0, 3}}) {
        auto copy = std::make_shared<rt::Shape>();
        copy->graphics().beginFill(0x602000);
        copy->graphics().drawRoundRect(0, 0, 120, 40, 12);
        copy->setPosition(dx, dy);
        lettering->addChild(copy);
    }
    auto top = std::make_shared<rt::Shape>();
    top->graphics().beginFill(0xFFE080);
    top->graphics().drawRoundRect(0, 0, 120, 40, 12);
    lettering->addChild(top);
    return lettering;
}

}  // namespace

TEST_F(RenderTest, AContainerDrawnAsOnePictureLandsWhereItsInsidesWould) {
    // However it stands (moved, grown, turned, mirrored, faded), one drawn as one picture
    // covers what its insides drawn one by one cover, in nearly the same colours.
    struct Pose {
        double x, y, scaleX, scaleY, rotation, alpha;
    };
    for (const Pose& p : {Pose{100, 100, 1, 1, 0, 1}, Pose{300, 420, 1.07, 1.07, 0, 1}, Pose{320, 300, -0.62, -0.62, 0, 0.63},
                          Pose{200, 700, 0.8, 1.3, 25, 1}, Pose{400, 900, -1, 1, -10, 0.5}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << " scale " << p.scaleX << "x" << p.scaleY << " turn "
                                        << p.rotation << " alpha " << p.alpha);
        // Separate runtimes give the two versions a stage apiece, so they can stand at the same
        // place without covering each other.
        rt::Runtime runtimeA(render_test::renderServices()), runtimeB(render_test::renderServices());
        std::shared_ptr<rt::Sprite> one = outlined(), each = outlined();
        one->setDrawnAsOne(true);
        // The pairs hold copies of the shared pointers, so setting the pose here reaches the same
        // sprites that one and each point to.
        for (auto& [s, r] : {std::pair{one, &runtimeA}, std::pair{each, &runtimeB}}) {
            s->setPosition(p.x, p.y);
            s->setScaleX(p.scaleX);
            s->setScaleY(p.scaleY);
            s->setRotation(p.rotation);
            s->setAlpha(p.alpha);
            r->stage().addChild(s);
        }
        render::StageRenderer a, b;
        const rt::BitmapData& fa = a.renderStage(runtimeA.stage());
        const rt::BitmapData& fb = b.renderStage(runtimeB.stage());
        int far = 0, drawn = 0;
        for (int y = 0; y < fa.height(); ++y) {
            for (int x = 0; x < fa.width(); ++x) {
                const uint32_t pa = fa.getPixel32(x, y), pb = fb.getPixel32(x, y);
                // The reference frame, with the insides drawn one by one, decides how many pixels
                // count as drawn. Differences are counted over the whole stage, so paint landing
                // outside the lettering counts too.
                if (pb != kWhite) ++drawn;
                if (!colourNear(pa, pb, 40)) ++far;
            }
        }
        // Guards the next check: with nothing drawn in either frame, no pixel would differ and the
        // comparison would pass without testing anything.
        EXPECT_GT(drawn, 1000);
        // Up to one drawn pixel in fifty may differ by more than the tolerance, since resampling a
        // finished picture changes its edges slightly. For 2000 drawn pixels that allows 40.
        EXPECT_LE(far, drawn / 50) << "pixels far from the insides' own";
    }
}

TEST_F(RenderTest, AContainerDrawnAsOnePictureIsDrawnAgainOnlyWhenItsInsidesChange) {
    auto lettering = add(outlined());
    lettering->setDrawnAsOne(true);
    lettering->setPosition(200, 300);
    frame();
    // A frame at 1 and one at 1.05 come before the base count is taken, so the pictures for both
    // sizes exist before the pulse below runs through them.
    lettering->setScale(1.05);
    frame();
    const uint64_t first = renderer.rasterizations();

    // Its pulse across two raster sizes, a move, a turn and a fade reuse the pictures.
    for (double s : {1.0, 1.02, 1.05, 1.07, 1.0, 1.03}) {
        lettering->setScale(s);
        lettering->setX(lettering->x() + 7);
        lettering->setRotation(s * 10);
        lettering->setAlpha(s - 0.2);
        frame();
    }
    EXPECT_EQ(renderer.rasterizations(), first);
    // With the turn undone, the point 60 right and 20 down from the container's origin lies near
    // the middle of the light shape, so the colours before and after the change can be compared
    // there.
    lettering->setRotation(0);
    frame();
    const uint32_t before = probe(lettering->x() + 60, 320);

    // A copy inside that moves, or changes colour, is drawn again at once.
    auto top = std::static_pointer_cast<rt::Shape>(lettering->getChildAt(lettering->numChildren() - 1));
    // This is the light shape that outlined() adds last. It is redrawn at the same size in another
    // colour, so only its commands tell that the container's picture is out of date.
    top->graphics().clear();
    top->graphics().beginFill(0x2080FF);
    top->graphics().drawRoundRect(0, 0, 120, 40, 12);
    frame();
    // One more in all, not one for each of the five shapes inside.
    EXPECT_EQ(renderer.rasterizations(), first + 1);
    EXPECT_FALSE(colourNear(probe(lettering->x() + 60, 320), before, 40)) << "the new colour shows";

    // A mask inside: its insides are drawn one by one, exactly as without the flag.
    auto hole = std::make_shared<rt::Shape>();
    hole->graphics().beginFill(0);
    hole->graphics().drawRect(0, 0, 60, 40);
    lettering->addChild(hole);
    top->setMask(hole);
    // The frame is copied while the flag is still set, then compared exactly with one drawn
    // without it. The earlier test allows a tolerance, but here both frames must take the same
    // path and agree to the pixel.
    const std::vector<uint32_t> asked = frame().pixels();
    lettering->setDrawnAsOne(false);
    EXPECT_EQ(frame().pixels(), asked);
}
