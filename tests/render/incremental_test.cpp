// Frames drawn again only where something changed are pixel for pixel the frames a whole
// redraw gives: the title with its animations, every effect clip of the library, and long
// runs of random changes to a display list, compared every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "rt/library.h"
#include "rt/movie_clip.h"
#include "rt/sprite.h"
#include "rt/text_field.h"
#include "shell/boot_fixture.h"

namespace {

using render_test::RenderTest;
using render_test::solid;

// Where two frames differ, and by how many pixels.
::testing::AssertionResult samePixels(const rt::BitmapData& patched, const rt::BitmapData& whole) {
    if (patched.width() != whole.width() || patched.height() != whole.height())
        return ::testing::AssertionFailure() << "sizes differ";
    const auto& a = patched.pixels();
    const auto& b = whole.pixels();
    std::size_t differ = 0, first = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && differ++ == 0) first = i;
    }
    if (differ == 0) return ::testing::AssertionSuccess();
    const int w = whole.width();
    char buf[160];
    std::snprintf(buf, sizeof buf, "%zu pixels differ; first at (%d, %d): 0x%08X patched, 0x%08X whole",
                  differ, int(first % std::size_t(w)), int(first / std::size_t(w)), a[first], b[first]);
    return ::testing::AssertionFailure() << buf;
}

// A renderer that patches its frames beside one that draws every frame whole, both at the
// stage's size and at a display size that scales it (with letterbox margins).
struct Pair {
    Pair() { whole.setIncremental(false); }

    ::testing::AssertionResult compare(const rt::Stage& stage, int displayWidth = 0, int displayHeight = 0) {
        if (displayWidth > 0) {
            return samePixels(patched.renderFrame(stage, displayWidth, displayHeight),
                              whole.renderFrame(stage, displayWidth, displayHeight));
        }
        return samePixels(patched.renderStage(stage), whole.renderStage(stage));
    }

    render::StageRenderer patched;
    render::StageRenderer whole;
};

// ---- The tracker's own work: little for little changes, none for none ----

class Patching : public RenderTest {};

TEST_F(Patching, AnUnchangedFrameDrawsNothingAndASmallChangeLittle) {
    auto back = std::make_shared<rt::Shape>();
    back->graphics().beginFill(0x88CC88);
    back->graphics().drawRect(0, 0, 640, 1120);
    add(back);
    auto piece = addBitmap(40, 40, render_test::kRed, 100, 100);
    auto label = add(std::make_shared<rt::TextField>());
    label->setText("きのこ");
    label->setPosition(300, 600);

    Pair pair;
    ASSERT_TRUE(pair.compare(stage));
    const uint64_t rasterised = pair.patched.rasterizations();
    ASSERT_TRUE(pair.compare(stage));
    EXPECT_EQ(pair.patched.lastRedrawnShare(), 0);
    EXPECT_EQ(pair.patched.rasterizations(), rasterised);

    piece->setX(104);
    ASSERT_TRUE(pair.compare(stage));
    EXPECT_GT(pair.patched.lastRedrawnShare(), 0);
    EXPECT_LT(pair.patched.lastRedrawnShare(), 0.01);

    // New pixels under a view that did not move.
    piece->bitmapData()->fillRect({0, 0, 20, 20}, render_test::kBlue);
    ASSERT_TRUE(pair.compare(stage));
    EXPECT_GT(pair.patched.lastRedrawnShare(), 0);
    EXPECT_LT(pair.patched.lastRedrawnShare(), 0.01);

    // The whole stage fading draws it whole.
    back->setAlpha(0.5);
    ASSERT_TRUE(pair.compare(stage));
    EXPECT_EQ(pair.patched.lastRedrawnShare(), 1);
}

// ---- An opaque panel over changing things: what changes beneath it is not drawn again ----

TEST_F(Patching, WhatChangesBeneathAnOpaquePanelIsLeftAsItIs) {
    auto back = std::make_shared<rt::Shape>();
    back->graphics().beginFill(0x88CC88);
    back->graphics().drawRect(0, 0, 640, 1120);
    add(back);
    // Puffs drifting over the whole stage, some of them straight on the stage beside the
    // popup, as an effect adds them.
    auto field = add(std::make_shared<rt::Sprite>());
    std::vector<std::shared_ptr<rt::Shape>> puffs;
    auto puff = [&](rt::DisplayObjectContainer& parent, double x, double y) {
        auto p = std::make_shared<rt::Shape>();
        p->graphics().beginFill(0xFFFFFF, 0.5);
        p->graphics().drawCircle(0, 0, 100);
        p->setPosition(x, y);
        parent.addChild(p);
        puffs.push_back(p);
    };
    for (int i = 0; i < 24; ++i) puff(*field, 80 + (i % 4) * 160, 90 + (i / 4) * 190);
    auto loose = std::make_shared<rt::Shape>();
    loose->graphics().beginFill(0xFF8800, 0.7);
    loose->graphics().drawCircle(0, 0, 50);
    loose->setPosition(320, 500);
    add(loose);
    auto shade = add(std::make_shared<rt::Shape>());
    shade->graphics().beginFill(0x000000, 0.4);
    shade->graphics().drawRect(0, 0, 640, 1120);
    auto popup = add(std::make_shared<rt::Sprite>());
    auto panel = std::make_shared<rt::Shape>();
    panel->graphics().beginFill(0xFFF4DC);
    panel->graphics().drawRoundRect(0, 0, 560, 800, 40);
    panel->setPosition(40, 160);
    popup->addChild(panel);
    auto label = std::make_shared<rt::TextField>();
    label->setText("あそびかた");
    label->setPosition(200, 400);
    popup->addChild(label);
    auto above = add(std::make_shared<rt::Shape>());  // drawn over the popup
    above->graphics().beginFill(0x3366FF, 0.6);
    above->graphics().drawCircle(0, 0, 30);
    above->setPosition(300, 600);

    Pair pair;
    int frame = 0;
    auto play = [&](int frames) -> ::testing::AssertionResult {
        for (int i = 0; i < frames; ++i, ++frame) {
            for (std::size_t k = 0; k < puffs.size(); ++k)
                puffs[k]->setPosition(puffs[k]->x() + ((k + frame) % 3) - 1, puffs[k]->y() + 3);
            loose->setX(loose->x() + 2);
            runtime.step(1);
            if (auto same = pair.compare(stage); !same) return same << " at frame " << frame;
        }
        return ::testing::AssertionSuccess();
    };
    // The puffs dirty the whole frame, but once the panel is found what they do beneath it
    // leaves it as it is: only the frame around it is drawn again.
    ASSERT_TRUE(play(1));
    EXPECT_GT(pair.patched.lastRedrawnShare(), 0.95);
    ASSERT_TRUE(play(2));
    EXPECT_LT(pair.patched.lastRedrawnShare(), 0.5);

    // Each change to the panel, to where it stands or to what lies over it, with the puffs
    // still drifting, frame by frame as a whole redraw gives it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moves a pixel", [&] { panel->setX(41); }},
        {"moves half a pixel", [&] { panel->setX(41.5); }},
        {"back on whole pixels", [&] { panel->setX(40); }},
        {"changes colour", [&] {
             panel->graphics().clear();
             panel->graphics().beginFill(0xDCF4FF);
             panel->graphics().drawRoundRect(0, 0, 560, 800, 40);
         }},
        {"fades a little", [&] { popup->setAlpha(0.97); }},
        {"shows again whole", [&] { popup->setAlpha(1); }},
        {"its label changes", [&] { label->setText("ずかん"); }},
        {"what lay over it goes", [&] { stage.removeChild(*above); }},
        {"a puff from beneath goes", [&] { stage.removeChild(*loose); }},
        {"a puff comes over it", [&] { puff(stage, 320, 560); }},
        {"a puff comes beneath it", [&] { puff(*field, 320, 560); }},
        {"it is sent beneath the puffs", [&] { stage.setChildIndex(*popup, 1); }},
        {"the shade comes over it", [&] { stage.setChildIndex(*shade, stage.numChildren() - 1); }},
        {"it comes back on top", [&] { stage.setChildIndex(*popup, stage.numChildren() - 1); }},
        {"its holder moves", [&] { popup->setY(8); }},
        {"its holder moves far", [&] { popup->setY(300); }},
        {"its holder comes back", [&] { popup->setY(0); }},
        {"its holder fades out", [&] { popup->setAlpha(0); }},
        {"its holder shows", [&] { popup->setAlpha(1); }},
        {"it turns a little", [&] { panel->setRotation(1); }},
        {"it stands straight", [&] { panel->setRotation(0); }},
        {"it hides", [&] { panel->setVisible(false); }},
        {"it shows", [&] { panel->setVisible(true); }},
        {"it goes", [&] { popup->removeChild(*panel); }},
        {"it comes back", [&] { popup->addChildAt(panel, 1); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        ASSERT_TRUE(play(4));
    }
}

// ---- Mist over the whole screen: what lies beneath it is kept, drawn again where it changes ----

// The game screen's parts as the mist tests lay them out: a backing over the whole stage, a
// row of five cells, and the mist's 24 puffs.
std::shared_ptr<rt::Shape> addBacking(rt::DisplayObjectContainer& screen) {
    auto back = std::make_shared<rt::Shape>();
    back->graphics().beginGradientFill(rt::GradientType::linear, {0xFFF0C0, 0x90C070}, {1, 1}, {0, 255},
                                       rt::GradientStyle::createGradientBox(640, 1120, M_PI / 2));
    back->graphics().drawRect(0, 0, 640, 1120);
    screen.addChild(back);
    return back;
}

std::vector<std::shared_ptr<rt::Shape>> addCells(rt::DisplayObjectContainer& screen, double alpha) {
    std::vector<std::shared_ptr<rt::Shape>> cells;
    for (int i = 0; i < 5; ++i) {
        auto cell = std::make_shared<rt::Shape>();
        cell->graphics().beginFill(0xC89858, alpha);
        cell->graphics().drawRoundRect(0, 0, 100, 100, 16);
        cell->setPosition(20 + i * 122, 500);
        screen.addChild(cell);
        cells.push_back(cell);
    }
    return cells;
}

std::vector<std::shared_ptr<rt::Shape>> addPuffs(rt::DisplayObjectContainer& into) {
    std::vector<std::shared_ptr<rt::Shape>> puffs;
    for (int i = 0; i < 24; ++i) {
        auto p = std::make_shared<rt::Shape>();
        p->graphics().beginFill(0xFFE0F0, 0.45);
        p->graphics().drawCircle(0, 0, 100);
        p->setPosition(80 + (i % 4) * 160, 90 + (i / 4) * 190);
        into.addChild(p);
        puffs.push_back(p);
    }
    return puffs;
}

TEST_F(Patching, UnderDriftingMistOnlyWhatChangedBeneathIsDrawnAgain) {
    // One container holds the whole screen, as the game screen does: a backing, a row of
    // cells, a walker that moves now and then, the mist's puffs, and a footer over them.
    auto screen = add(std::make_shared<rt::Sprite>());
    addBacking(*screen);
    const std::vector<std::shared_ptr<rt::Shape>> cells = addCells(*screen, 1);
    auto tile = std::make_shared<rt::Bitmap>(solid(60, 60, 0xFF4070A0));
    tile->setPosition(40, 300);
    screen->addChild(tile);
    auto walker = std::make_shared<rt::Shape>();
    walker->graphics().beginFill(0xE04040);
    walker->graphics().drawCircle(0, 0, 24);
    walker->setPosition(100, 420);
    screen->addChild(walker);
    const std::vector<std::shared_ptr<rt::Shape>> puffs = addPuffs(*screen);
    auto footer = std::make_shared<rt::Shape>();
    footer->graphics().beginFill(0x604020, 0.8);
    footer->graphics().drawRect(0, 1000, 640, 120);
    screen->addChild(footer);

    Pair pair;
    int frame = 0;
    double underlay = 0;
    auto play = [&](int frames) -> ::testing::AssertionResult {
        underlay = 0;
        for (int i = 0; i < frames; ++i, ++frame) {
            for (std::size_t k = 0; k < puffs.size(); ++k)
                puffs[k]->setPosition(puffs[k]->x() + ((k + frame) % 3) - 1, puffs[k]->y() + 2);
            if (frame % 2 == 0) walker->setX(walker->x() + 3);
            runtime.step(1);
            if (auto same = pair.compare(stage); !same) return same << " at frame " << frame;
            underlay += pair.patched.lastUnderlayShare();
        }
        return ::testing::AssertionSuccess();
    };
    // The puffs change the whole frame; what lies beneath them is drawn again only where the
    // walker went.
    ASSERT_TRUE(play(3));
    ASSERT_TRUE(play(6));
    EXPECT_GT(pair.patched.lastRedrawnShare(), 0.95);
    EXPECT_GT(underlay, 0);
    EXPECT_LT(underlay / 6, 0.05);

    // Each change beneath the mist, to the mist, or to where it stands, frame by frame as a
    // whole redraw gives it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a cell changes colour", [&] {
             cells[2]->graphics().clear();
             cells[2]->graphics().beginFill(0x58A8C8);
             cells[2]->graphics().drawRoundRect(0, 0, 100, 100, 16);
         }},
        {"a cell moves far", [&] { cells[1]->setY(800); }},
        {"a cell hides", [&] { cells[3]->setVisible(false); }},
        {"a cell goes while another hides", [&] {
             screen->removeChild(*cells[4]);
             cells[0]->setVisible(false);
         }},
        {"they come back", [&] {
             screen->addChildAt(cells[4], 5);
             cells[0]->setVisible(true);
             cells[3]->setVisible(true);
         }},
        {"new pixels in a picture beneath", [&] { tile->bitmapData()->fillRect({0, 0, 30, 30}, 0xFFFFFF00u); }},
        {"a cell comes beneath", [&] {
             auto cell = std::make_shared<rt::Shape>();
             cell->graphics().beginFill(0x302010);
             cell->graphics().drawRect(0, 0, 300, 80);
             cell->setPosition(100, 700);
             screen->addChildAt(cell, 1);
         }},
        {"the walker stops", [&] { walker->setVisible(false); }},
        {"the walker walks again", [&] { walker->setVisible(true); }},
        {"the walker goes", [&] { screen->removeChild(*walker); }},
        {"the walker comes back over the mist", [&] { screen->addChild(walker); }},
        {"the walker goes beneath again", [&] { screen->setChildIndex(*walker, 7); }},
        {"a puff goes", [&] { screen->removeChild(*puffs[0]); }},
        {"the footer goes", [&] { screen->removeChild(*footer); }},
        {"the screen moves a pixel", [&] { screen->setX(1); }},
        {"the screen moves half a pixel", [&] { screen->setX(1.5); }},
        {"the screen fades a little", [&] { screen->setAlpha(0.9); }},
        {"the screen shows whole", [&] { screen->setAlpha(1); }},
        {"the screen is masked", [&] {
             auto mask = std::make_shared<rt::Shape>();
             mask->graphics().beginFill(0);
             mask->graphics().drawRect(0, 0, 600, 1000);
             screen->setMask(mask);
         }},
        {"and unmasked", [&] { screen->setMask(nullptr); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        ASSERT_TRUE(play(4));
    }
}

// ---- Mist over a board that changes much beneath it: the backdrop alone is kept ----

TEST_F(Patching, UnderMistOverABusyBoardTheBackdropAloneIsKept) {
    // The game screen in a fever with merges all over the board: a backdrop and cells that
    // stay, walkers that move every frame, then the puffs.
    auto screen = add(std::make_shared<rt::Sprite>());
    addBacking(*screen);
    addCells(*screen, 0.8);
    std::vector<std::shared_ptr<rt::Shape>> walkers;
    for (int i = 0; i < 12; ++i) {
        auto w = std::make_shared<rt::Shape>();
        w->graphics().beginFill(0xE04040 + i * 8);
        w->graphics().drawCircle(0, 0, 60);
        w->setPosition(80 + (i % 4) * 160, 200 + (i / 4) * 300);
        screen->addChild(w);
        walkers.push_back(w);
    }
    // The puffs in a clip of their own over a tint that stays, as the fever's mist is.
    auto mist = std::make_shared<rt::Sprite>();
    screen->addChild(mist);
    auto tint = std::make_shared<rt::Shape>();
    tint->graphics().beginFill(0xFF9ED8, 0.13);
    tint->graphics().drawRect(0, 0, 640, 1120);
    mist->addChild(tint);
    const std::vector<std::shared_ptr<rt::Shape>> puffs = addPuffs(*mist);

    Pair pair;
    std::vector<double> underlay;
    for (int frame = 0; frame < 60; ++frame) {
        for (std::size_t k = 0; k < puffs.size(); ++k)
            puffs[k]->setPosition(puffs[k]->x() + ((k + frame) % 3) - 1, puffs[k]->y() + (frame % 2 ? 2 : -2));
        for (std::size_t k = 0; k < walkers.size(); ++k) walkers[k]->setX(walkers[k]->x() + (frame % 2 ? 5 : -5));
        runtime.step(1);
        ASSERT_TRUE(pair.compare(stage)) << "at frame " << frame;
        EXPECT_GT(pair.patched.lastRedrawnShare(), 0.9) << frame;
        underlay.push_back(pair.patched.lastUnderlayShare());
    }
    // Kept beneath the puffs at first (drawn whole once), the underlay is drawn again over
    // much of the frame as the walkers move; then the backdrop alone is the underlay: drawn
    // whole once, and never again.
    auto whole = [](double u) { return u > 0.99; };
    ASSERT_EQ(std::count_if(underlay.begin(), underlay.end(), whole), 2);
    const auto last = std::find_if(underlay.rbegin(), underlay.rend(), whole).base() - 1;
    EXPECT_TRUE(std::any_of(underlay.begin(), last, [](double u) { return u > 0.1 && u < 0.99; }));
    EXPECT_TRUE(std::all_of(last + 1, underlay.end(), [](double u) { return u == 0; }));
}

// ---- Many small things all moving over a still sky: the sky is kept, not drawn again ----

TEST_F(Patching, AStillSkyUnderManyLittleMoversIsKept) {
    // As the title stands: a sky and hills that never move, then figures, letters and
    // clouds that each move a little, none of them over much of the frame.
    auto screen = add(std::make_shared<rt::Sprite>());
    auto sky = std::make_shared<rt::Shape>();
    sky->graphics().beginGradientFill(rt::GradientType::linear, {0x9FDCFF, 0xFFF6DE}, {1, 1}, {0, 255},
                                      rt::GradientStyle::createGradientBox(640, 1120, M_PI / 2));
    sky->graphics().drawRect(-20, -20, 680, 1160);
    screen->addChild(sky);
    auto hills = std::make_shared<rt::Bitmap>(solid(640, 300, 0xFF9ED676));
    hills->setPosition(0, 820);
    screen->addChild(hills);
    auto movers = std::make_shared<rt::Sprite>();
    screen->addChild(movers);
    std::vector<std::shared_ptr<rt::Shape>> clouds;
    for (int i = 0; i < 24; ++i) {
        auto c = std::make_shared<rt::Shape>();
        c->graphics().beginFill(0xFFFFFF, 0.8);
        c->graphics().drawCircle(0, 0, 60);
        c->setPosition(80 + (i % 4) * 160, 90 + (i / 4) * 170);
        movers->addChild(c);
        clouds.push_back(c);
    }

    Pair pair;
    int frame = 0;
    double underlay = 0;
    bool keptOnce = false;
    auto play = [&](int frames) -> ::testing::AssertionResult {
        underlay = 0;
        for (int i = 0; i < frames; ++i, ++frame) {
            for (std::size_t k = 0; k < clouds.size(); ++k)
                clouds[k]->setPosition(clouds[k]->x() + ((k + frame) % 3) - 1, clouds[k]->y() + 0.5);
            runtime.step(1);
            if (auto same = pair.compare(stage); !same) return same << " at frame " << frame;
            underlay += pair.patched.lastUnderlayShare();
            // The first frame of the two parts draws the kept part whole.
            keptOnce = keptOnce || pair.patched.lastUnderlayShare() == 1;
        }
        return ::testing::AssertionSuccess();
    };
    ASSERT_TRUE(play(3));
    ASSERT_TRUE(play(12));
    EXPECT_TRUE(keptOnce);
    EXPECT_EQ(underlay, 0);  // once kept, the still sky is never drawn again
    EXPECT_GT(pair.patched.lastRedrawnShare(), 0.3);

    // Changes to what is kept, and to where the first mover stands, frame by frame as a
    // whole redraw gives them.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"new pixels in the hills", [&] { hills->bitmapData()->fillRect({0, 0, 40, 40}, 0xFF3070A0u); }},
        {"the sky changes colour", [&] {
             sky->graphics().clear();
             sky->graphics().beginFill(0xFFE0C0);
             sky->graphics().drawRect(-20, -20, 680, 1160);
         }},
        {"the hills move", [&] { hills->setY(800); }},
        {"the first cloud goes", [&] { movers->removeChild(*clouds[0]); }},
        {"it comes back beneath the hills", [&] { screen->addChildAt(clouds[0], 1); }},
        {"the clouds move as one", [&] { movers->setX(2); }},
        {"the clouds fade a little", [&] { movers->setAlpha(0.9); }},
        {"the clouds show whole", [&] { movers->setAlpha(1); }},
        {"the sky hides", [&] { sky->setVisible(false); }},
        {"the sky shows", [&] { sky->setVisible(true); }},
        {"the screen moves half a pixel", [&] { screen->setX(0.5); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        ASSERT_TRUE(play(4));
    }
}

// ---- A group fading as one: its insides drawn alike whatever else it holds ----

TEST_F(Patching, AFadingGroupDrawsItsInsidesAlikeWhileALayerInsideComesAndGoes) {
    auto back = std::make_shared<rt::Shape>();
    back->graphics().beginFill(0x88CC88);
    back->graphics().drawRect(0, 0, 640, 1120);
    add(back);
    // Turned, scaled and plain pictures in a group that fades, and a pair inside it that may
    // fade on its own (a layer inside the layer).
    auto group = add(std::make_shared<rt::Sprite>());
    group->setAlpha(0.7);
    auto turned = std::make_shared<rt::Bitmap>(solid(80, 50, 0xFFD04060), true);
    turned->setPosition(120.4, 300.2);
    turned->setRotation(23);
    group->addChild(turned);
    auto scaled = std::make_shared<rt::Bitmap>(solid(60, 60, 0xC04060D0), true);
    scaled->setPosition(300.5, 420.25);
    scaled->setScale(1.37);
    group->addChild(scaled);
    group->addChild(std::make_shared<rt::Bitmap>(solid(40, 40, 0xFF206020))).setPosition(200, 600);
    auto pair = std::make_shared<rt::Sprite>();
    pair->addChild(std::make_shared<rt::Bitmap>(solid(30, 30, 0xFF2040A0)));
    pair->addChild(std::make_shared<rt::Bitmap>(solid(30, 30, 0xFFA04020))).setPosition(15, 15);
    pair->setPosition(420, 200);
    group->addChild(pair);
    auto walker = std::make_shared<rt::Shape>();  // moves over the group now and then
    walker->graphics().beginFill(0xE0E040, 0.8);
    walker->graphics().drawCircle(0, 0, 20);
    add(walker);

    Pair frames;
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the pair fades on its own", [&] { pair->setAlpha(0.5); }},
        {"the walker moves", [&] { walker->setPosition(150, 320); }},
        {"the pair shows whole", [&] { pair->setAlpha(1); }},
        {"the pair is masked", [&] {
             auto mask = std::make_shared<rt::Shape>();
             mask->graphics().beginFill(0);
             mask->graphics().drawCircle(20, 20, 18);
             pair->setMask(mask);
         }},
        {"the turned one turns on", [&] { turned->setRotation(31); }},
        {"the pair is unmasked", [&] { pair->setMask(nullptr); }},
        {"the group fades further", [&] { group->setAlpha(0.4); }},
    };
    ASSERT_TRUE(frames.compare(stage));
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        runtime.step(1);
        ASSERT_TRUE(frames.compare(stage));
        ASSERT_TRUE(frames.compare(stage, 810, 1360));
    }
}

// ---- Random changes of every kind a game makes ----

class RandomChanges : public RenderTest {
protected:
    std::mt19937 rng;
    std::vector<std::shared_ptr<rt::DisplayObject>> all;
    std::vector<std::shared_ptr<rt::DisplayObjectContainer>> containers;
    bool fadeEveryThird = false;  // in place of drawing them as one picture
    std::vector<std::shared_ptr<rt::BitmapData>> pictures;
    std::shared_ptr<rt::Shape> looseMask;  // a mask on no display list

    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); }
    template <class T>
    T& any(std::vector<T>& v) {
        return v[pick(v.size())];
    }

    std::shared_ptr<rt::BitmapData> roundPicture(int size, uint32_t rgb) {
        auto b = std::make_shared<rt::BitmapData>(size, size, true, 0);
        const double r = size / 2.0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
                if (d < 1) b->setPixel32(x, y, (uint32_t(255 * std::min(1.0, (1 - d) * 4)) << 24) | rgb);
            }
        return b;
    }

    void drawSomething(rt::Graphics& g) {
        g.clear();
        switch (pick(3)) {
            case 0:
                g.beginFill(uint32_t(rng()) & 0xFFFFFF, real(0.3, 1));
                g.drawCircle(real(-20, 20), real(-20, 20), real(5, 60));
                break;
            case 1:
                g.lineStyle(real(1, 6), uint32_t(rng()) & 0xFFFFFF);
                g.beginFill(uint32_t(rng()) & 0xFFFFFF);
                g.drawRoundRect(real(-40, 0), real(-40, 0), real(10, 120), real(10, 120), 16);
                break;
            default:
                g.beginGradientFill(rt::GradientType::radial, {uint32_t(rng()) & 0xFFFFFF, 0xFFFFFF}, {1, 0},
                                    {0, 255}, rt::GradientStyle::createGradientBox(100, 100, 0, -50, -50));
                g.drawEllipse(-50, -30, 100, 60);
                break;
        }
    }

    std::shared_ptr<rt::DisplayObject> makeObject() {
        switch (pick(5)) {
            case 0: {
                auto b = std::make_shared<rt::Bitmap>(any(pictures), true);
                return b;
            }
            case 1: {
                auto s = std::make_shared<rt::Shape>();
                drawSomething(s->graphics());
                return s;
            }
            case 2: {
                auto t = std::make_shared<rt::TextField>();
                rt::TextFormat f;
                f.size = real(12, 36);
                f.color = uint32_t(rng()) & 0xFFFFFF;
                t->setDefaultTextFormat(f);
                t->setAutoSize(rt::TextFieldAutoSize::Left);
                t->setText(pick(2) ? "森のきのこ" : "Lv.12 9,999円");
                return t;
            }
            default: {
                auto s = std::make_shared<rt::Sprite>();
                if (pick(2)) drawSomething(s->graphics());
                // Every third drawn as one picture, with whatever comes into it, or faded.
                if (containers.size() % 3 == 0) {
                    if (fadeEveryThird) {
                        s->setAlpha(0.9);
                    } else {
                        s->setDrawnAsOne(true);
                    }
                }
                containers.push_back(s);
                return s;
            }
        }
    }

    void place(rt::DisplayObject& o) {
        o.setPosition(real(-60, 600), real(-60, 1100));
        if (pick(3) == 0) o.setScale(real(0.3, 2.2));
        if (pick(4) == 0) o.setRotation(real(-180, 180));
    }

    void build() {
        for (int i = 0; i < 4; ++i)
            pictures.push_back(roundPicture(24 + 20 * i, 0x204080u * uint32_t(i + 1)));
        auto back = std::make_shared<rt::Shape>();
        back->graphics().beginGradientFill(rt::GradientType::linear, {0xFFF0C0, 0x90C070}, {1, 1}, {0, 255},
                                           rt::GradientStyle::createGradientBox(640, 1120, M_PI / 2));
        back->graphics().drawRect(0, 0, 640, 1120);
        add(back);
        containers.push_back(stage.runtime()->stagePtr());
        for (int i = 0; i < 60; ++i) {
            auto parent = any(containers);
            auto o = makeObject();
            place(*o);
            parent->addChild(o);
            all.push_back(o);
        }
        looseMask = std::make_shared<rt::Shape>();
        looseMask->graphics().beginFill(0);
        looseMask->graphics().drawCircle(0, 0, 120);
    }

    bool isStage(const rt::DisplayObject& o) const { return &o == &stage; }

    // One change picked at random; what the game does to its display list, every kind.
    void change() {
        rt::DisplayObject& o = *any(all);
        switch (pick(20)) {
            case 0:
                o.setPosition(o.x() + real(-30, 30), o.y() + real(-30, 30));
                break;
            case 1:
                o.setScale(real(0.2, 2.5));
                break;
            case 2:
                o.setRotation(real(-180, 180));
                break;
            case 3:
                o.setAlpha(pick(4) == 0 ? 0 : real(0.1, 1));
                break;
            case 4:
                o.setVisible(!o.visible());
                break;
            case 5: {
                rt::ColorTransform ct;
                if (pick(2)) {
                    ct.setColor(uint32_t(rng()) & 0xFFFFFF);
                } else {
                    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 0.6;
                }
                ct.alphaMultiplier = o.alpha();
                o.setColorTransform(pick(3) ? ct : rt::ColorTransform{});
                break;
            }
            case 6: {  // a new object somewhere
                auto parent = any(containers);
                auto n = makeObject();
                place(*n);
                parent->addChildAt(n, int(pick(std::size_t(parent->numChildren()) + 1)));
                all.push_back(n);
                break;
            }
            case 7:  // taken off, perhaps to come back later
                if (o.parent()) o.parent()->removeChild(o);
                break;
            case 8: {  // brought up or sent down among its siblings
                rt::DisplayObjectContainer* p = o.parent();
                if (p && p->numChildren() > 1) p->setChildIndex(o, int(pick(std::size_t(p->numChildren()))));
                break;
            }
            case 9: {  // moved to another container (or back on)
                rt::DisplayObjectContainer& to = *any(containers);
                auto* asContainer = o.asContainer();
                if (asContainer && asContainer->contains(&to)) break;
                if (&to == &o) break;
                to.addChild(std::static_pointer_cast<rt::DisplayObject>(o.shared_from_this()));
                break;
            }
            case 10:
                if (auto* s = dynamic_cast<rt::Shape*>(&o)) drawSomething(s->graphics());
                if (auto* s = dynamic_cast<rt::Sprite*>(&o)) drawSomething(s->graphics());
                break;
            case 11:
                if (auto* t = dynamic_cast<rt::TextField*>(&o))
                    t->setText(std::to_string(rng() % 100000) + " 円");
                break;
            case 12: {  // new pixels in a picture many views share
                rt::BitmapData& p = *any(pictures);
                p.fillRect({real(0, p.width()), real(0, p.height()), real(2, 20), real(2, 20)},
                           0xFF000000u | (uint32_t(rng()) & 0xFFFFFF));
                break;
            }
            case 13:
                if (auto* b = dynamic_cast<rt::Bitmap*>(&o)) b->setBitmapData(any(pictures));
                break;
            case 14: {  // masked by a sibling, by a shape on no list, or unmasked
                if (isStage(o)) break;
                switch (pick(3)) {
                    case 0:
                        o.setMask(nullptr);
                        break;
                    case 1:
                        o.setMask(looseMask);
                        break;
                    default: {
                        auto& m = any(all);
                        if (m.get() != &o && !m->mask() && !m->maskedObject()) o.setMask(m);
                    }
                }
                break;
            }
            case 15:
                looseMask->setPosition(real(0, 640), real(0, 1120));
                break;
            case 16: {
                rt::Matrix m = o.matrix();
                m.c = real(-0.5, 0.5);
                o.setMatrix(m);
                break;
            }
            case 17: {  // a whole group fades (painted as one layer)
                rt::DisplayObjectContainer& c = *any(containers);
                if (!isStage(c)) c.setAlpha(real(0.2, 0.95));
                break;
            }
            case 18:
                o.setScaleX(pick(5) == 0 ? 0 : real(-1.5, 1.5));
                break;
            default: {  // a container moves with everything inside
                rt::DisplayObjectContainer& c = *any(containers);
                if (!isStage(c)) c.setPosition(c.x() + real(-40, 40), c.y() + real(-40, 40));
                break;
            }
        }
    }

    void run(unsigned seed, int frames, int displayWidth, int displayHeight) {
        rng.seed(seed);
        build();
        Pair pair;
        for (int frame = 0; frame < frames; ++frame) {
            const int changes = int(pick(5));
            for (int i = 0; i < changes; ++i) change();
            runtime.step(1);
            ASSERT_TRUE(pair.compare(stage, displayWidth, displayHeight))
                << "seed " << seed << ", frame " << frame;
        }
    }
};

TEST_F(RandomChanges, AtTheStageSize) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        run(seed, 150, 0, 0);
        if (HasFatalFailure()) return;
    }
}

TEST_F(RandomChanges, ScaledWithMargins) {
    run(7, 200, 810, 1360);
}

TEST_F(RandomChanges, WithFadedGroupsFromTheStart) {
    // Faded groups split off a still underlay often; one found in a frame that draws
    // nothing must still be drawn whole before it is used.
    fadeEveryThird = true;
    run(1, 150, 0, 0);
}

// ---- The library's effect clips, playing ----

class EffectFrames : public RenderTest {
protected:
    // The symbols a clip file defines (each opens a line of its own, two spaces in).
    static std::vector<std::string> symbolsOf(const std::string& file) {
        std::ifstream in(file);
        std::vector<std::string> names;
        const std::string open = "  {\"name\": \"";
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(open, 0) == 0)
                names.push_back(line.substr(open.size(), line.find('"', open.size()) - open.size()));
        }
        return names;
    }
};

TEST_F(EffectFrames, EveryEffectClipPlaysAlike) {
    rt::Library library;
    library.setBitmapSource(render::packagedBitmaps());
    const std::string clips = std::string(KINOKO_SOURCE_DIR) + "/assets/clips/";
    library.loadFolder(clips);
    const std::vector<std::string> files = {"effects_blocks",  "effects_board",   "effects_fever",
                                            "effects_merge",   "effects_notice",  "effects_overlays",
                                            "effects_sprayer", "effects_tutorial"};

    auto back = std::make_shared<rt::Shape>();
    back->graphics().beginFill(0x5A8F4A);
    back->graphics().drawRect(0, 0, 640, 1120);
    add(back);
    Pair pair;
    int shown = 0;
    for (const std::string& f : files) {
        std::vector<std::shared_ptr<rt::MovieClip>> playing;
        int longest = 1, i = 0;
        for (const std::string& name : symbolsOf(clips + f + ".json")) {
            auto clip = library.create(name);
            if (!clip) continue;
            clip->setPosition(80 + (i % 4) * 160, 100 + (i / 4 % 8) * 130);
            ++i;
            stage.addChild(clip);
            clip->play();
            playing.push_back(clip);
            longest = std::max(longest, clip->totalFrames());
        }
        shown += int(playing.size());
        for (int frame = 0; frame < std::min(longest + 2, 100); ++frame) {
            runtime.step(1);
            ASSERT_TRUE(pair.compare(stage, 800, 1400)) << f << ", frame " << frame;
        }
        for (auto& clip : playing) stage.removeChild(*clip);
        ASSERT_TRUE(pair.compare(stage, 800, 1400)) << f << " taken off";
    }
    EXPECT_GT(shown, 60);
}

// ---- The busiest board: every cell filled, merges and a fever looping, a popup open ----

TEST_F(EffectFrames, TheBusiestBoardPlaysAlikeRoundAfterRound) {
    rt::Library library;
    library.setBitmapSource(render::packagedBitmaps());
    library.loadFolder(std::string(KINOKO_SOURCE_DIR) + "/assets/clips/");
    auto back = std::make_shared<rt::Shape>();
    back->graphics().beginGradientFill(rt::GradientType::linear, {0xBFE6FF, 0x9CCB74}, {1, 1}, {0, 255},
                                       rt::GradientStyle::createGradientBox(640, 1120, M_PI / 2));
    back->graphics().drawRect(0, 0, 640, 1120);
    add(back);
    auto board = add(std::make_shared<rt::Sprite>());
    board->setPosition(320, 560);
    int started = 0;
    // Effects start again from the top as new merges come, each at its own point.
    auto loop = [&](rt::DisplayObjectContainer& parent, const std::string& name, double x, double y) {
        auto clip = library.create(name);
        ASSERT_TRUE(clip) << name;
        clip->setPosition(x, y);
        parent.addChild(clip);
        rt::MovieClip* raw = clip.get();
        clip->addFrameScript(clip->totalFrames(), [raw] { raw->gotoAndPlay(1); });
        clip->gotoAndPlay(1 + started++ * 7 % clip->totalFrames());
    };
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const double x = (col - row) * 54.0, y = (col + row - 4) * 38.0;
            auto cell = library.create("Cell");
            ASSERT_TRUE(cell);
            cell->setPosition(x, y);
            board->addChild(cell);
            auto piece = std::make_shared<rt::Bitmap>(
                library.bitmap("kinoko_" + std::to_string(1 + row * 15 + col)), true);
            piece->setScale(0.55);
            piece->setPosition(x - piece->width() / 2, y - 30 - piece->height() / 2);
            board->addChild(piece);
            if ((row + col) % 2 == 0) loop(*board, "FxTwinklePink", x + 14, y - 58);
        }
    }
    for (int i = 0; i < 5; ++i) loop(*board, "KinokoMergeMC", (i - 2) * 54.0, (i - 2) * 38.0);
    for (int i = 0; i < 12; ++i)
        loop(*board, "FeverEf", 290 * std::cos(i * M_PI / 6), 210 * std::sin(i * M_PI / 6));
    auto mist = library.create("Kiri");
    ASSERT_TRUE(mist);
    mist->setPosition(320, 560);
    add(mist);
    mist->gotoAndStop(43);
    auto popup = add(std::make_shared<rt::Sprite>());
    popup->setPosition(70, 300);
    popup->graphics().beginFill(0x000000, 0.35);
    popup->graphics().drawRect(-70, -300, 640, 1120);
    popup->graphics().beginFill(0xFFF8E8);
    popup->graphics().lineStyle(6, 0x8A5A2B);
    popup->graphics().drawRoundRect(0, 0, 500, 420, 48);
    auto title = std::make_shared<rt::TextField>();
    title->setText("フィーバー！");
    title->setPosition(130, 30);
    popup->addChild(title);

    Pair pair;
    for (int frame = 0; frame < 110; ++frame) {  // the merges' rounds come again and again
        runtime.step(1);
        ASSERT_TRUE(pair.compare(stage)) << "frame " << frame;
        if (frame == 70) board->setX(board->x() + 0.5);  // the whole board moves half a pixel
    }
}

// ---- The title, from the start-up curtain through its animations ----

class TitleFrames : public boot::GameBoot {};

TEST_F(TitleFrames, TheTitleAnimatesAlike) {
    configure = [](rt::VirtualPlatform& p) { render::installRenderServices(p.services); };
    start();
    Pair atStage, scaled;
    double redrawn = 0;
    for (int frame = 0; frame < 120; ++frame) {
        step();
        ASSERT_TRUE(atStage.compare(runtime->stage())) << "frame " << frame;
        ASSERT_TRUE(scaled.compare(runtime->stage(), 900, 1500)) << "frame " << frame;
        redrawn += atStage.patched.lastRedrawnShare();
    }
    // The title's still parts are not drawn every frame.
    EXPECT_LT(redrawn / 120, 0.9);
}

}  // namespace
