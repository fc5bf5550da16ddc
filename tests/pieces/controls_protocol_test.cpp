// The frame protocol the owners of the placed controls rely on, driven on the virtual
// runtime: hit boxes under real taps through the tap manager, the resting frames their
// owners open them from, the stretches that close by themselves, the snail's eating, the
// summary panel's cues, the title's start lettering and logo sounds, the idle rain, the
// layout guides and the "!" mark's shared phase.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "pieces/hud_controls.h"
#include "pieces/placed_buttons.h"
#include "pieces/staging_controls.h"
#include "rt/geometry.h"
#include "rt/stage.h"
#include "util/tutility.h"

namespace {

using controls_test::ControlsTest;

// Whether `obj` or anything below it that shows draws at a stage point (its hit box and
// hidden parts left out).
bool drawsAt(const rt::DisplayObject& obj, const rt::DisplayObject* box, double x, double y) {
    // The box is matched by identity. Returning here drops the whole subtree, so a visible child
    // of a hidden or fully transparent parent never counts as drawn.
    if (&obj == box || !obj.visible() || obj.alpha() <= 0) return false;
    // The point stays in stage coordinates through the recursion and is converted afresh for each
    // object, so nested positions and scales need no tracking here.
    rt::Point local = obj.globalToLocal({x, y});
    if (obj.hitTestLocalContent(local.x, local.y, true)) return true;
    if (const auto* c = obj.asContainer()) {
        // The content test above covers the object's own drawing, so children are searched one by
        // one. A child serving as this object's mask is skipped, since a mask shapes the picture
        // without being drawn itself.
        for (const auto& child : c->children())
            if (child.get() != obj.mask().get() && drawsAt(*child, box, x, y)) return true;
    }
    return false;
}

bool inside(const rt::Rectangle& r, double x, double y, double margin) {
    // The margin widens the rectangle when positive and shrinks it when negative. For x = 100 and
    // width = 50, a margin of 3 accepts 97 < x < 153 and a margin of -3 accepts 103 < x < 147.
    // Edges are excluded.
    return x > r.x - margin && x < r.x + r.width + margin && y > r.y - margin && y < r.y + r.height + margin;
}

struct TapCase {
    std::string name;
    std::string hitOwner;  // "" the control itself, else the child that owns the box
    // Brings the clip to the pose under test once it is staged and placed. Null leaves it as it
    // was made.
    std::function<void(rt::MovieClip&)> setup;
};

class HitBoxTest : public ControlsTest {};

// Finds two stage points for each button by scanning its art: one where something is drawn outside
// the box, one inside the box where nothing is drawn. The first tap must not count and the second
// must, which shows that the box alone decides and not the drawn shape.
TEST_F(HitBoxTest, ATapCountsOnlyInsideTheBoxWhereverTheArtLies) {
    const std::vector<TapCase> cases = {
        {"KirifukiButton", "", nullptr},
        {"KirifukiButton", "", [](rt::MovieClip& c) { c.gotoAndStop(3); }},
        {"OrderButton", "", nullptr},
        {"OrderButton", "", [](rt::MovieClip& c) { c.gotoAndStop(3); }},
        {"MokuhyouButton", "", nullptr},
        {"KinokoSyutsugenButton", "", nullptr},
        {"FeverButton", "", [](rt::MovieClip& c) { c.gotoAndPlay(3); }},
        {"Gomi", "", nullptr},
        {"Gomi", "", [](rt::MovieClip& c) { c.gotoAndStop("eat"); }},
        {"GomiFukidashi", "fukidashi",
         [](rt::MovieClip& c) {
             // This bubble rests hidden on frame 2, so it has to be shown and moved to its open
             // pose, frame 14, before there is any art to scan or tap.
             c.setVisible(true);
             c.gotoAndStop(14);
             static_cast<GomiFukidashi&>(c).fukidashi->gotoAndStop(2);
         }},
        {"FriendButton", "", nullptr},
        {"OrderPopButton", "", [](rt::MovieClip& c) { c.gotoAndStop(2); }},
        {"DougaButton", "", nullptr},
        {"KirifukiDougaButton", "", [](rt::MovieClip& c) { c.gotoAndStop(2); }},
        {"MatomeShareButton", "", nullptr},
        {"MatomeOkButton", "", nullptr},
    };
    for (const TapCase& tc : cases) {
        SCOPED_TRACE(tc.name + (tc.setup ? " (after its owner moved it)" : ""));
        auto clip = staged(tc.name);
        ASSERT_TRUE(clip);
        // Every case stands at the same spot, so a clip left over from an earlier case would lie
        // under the next one's taps. The removal at the end of the loop prevents that.
        clip->setPosition(320, 560);
        if (tc.setup) tc.setup(*clip);
        step(3);
        int taps = 0;
        // The listener goes on the clip even when a child owns the box, as with GomiFukidashi, so
        // a tap in the child's box must reach the outer control.
        main->myClickManager->addEventListener(*clip, [&](rt::MouseEvent&) { ++taps; });
        main->myClickManager->setDownMeido(*clip, 0);

        // Both branches have to give the same pointer type, hence the cast of the clip to a
        // display object.
        auto owner = tc.hitOwner.empty() ? std::static_pointer_cast<rt::DisplayObject>(clip)
                                         : pieces::childAtPath(*clip, tc.hitOwner);
        ASSERT_TRUE(owner);
        auto box = owner->asContainer()->getChildByName("dummy");
        ASSERT_TRUE(box);
        // Both rectangles are taken in stage coordinates, the same space the scan and the
        // simulated pointer use. They are read after the setup and the three ticks, so they belong
        // to the pose being tapped.
        const rt::Rectangle boxRect = box->getBounds(&runtime.stage());
        const rt::Rectangle all = clip->getBounds(&runtime.stage());

        // Visible art outside the box, and a transparent spot inside it (its centre if the
        // art covers the whole box).
        bool artOutside = false, clearInside = false;
        // The inside point starts at the centre of the box and keeps that value if the scan finds
        // no transparent spot there. The outside point has no such fallback.
        double ox = 0, oy = 0, ix = boxRect.x + boxRect.width / 2, iy = boxRect.y + boxRect.height / 2;
        // Walks the clip's bounds on a grid of 2 units, row by row, and keeps the first match of
        // each kind.
        for (double y = all.y; y <= all.y + all.height; y += 2) {
            for (double x = all.x; x <= all.x + all.width; x += 2) {
                // The margin of 3 keeps the chosen point clear of the box's edge, so rounding at
                // the border cannot decide the result.
                if (!artOutside && !inside(boxRect, x, y, 3) && drawsAt(*clip, box.get(), x, y)) {
                    artOutside = true;
                    ox = x;
                    oy = y;
                }
                // The negative margin asks for a point at least 3 units within the box. Hidden
                // parts and the box itself do not count as art here.
                if (!clearInside && inside(boxRect, x, y, -3) && !drawsAt(*clip, box.get(), x, y)) {
                    clearInside = true;
                    ix = x;
                    iy = y;
                }
            }
        }
        // Has to be fatal: without a match the outside point would still be 0,0, and the zero-tap
        // check below would pass without testing anything.
        ASSERT_TRUE(artOutside) << "the art shows beyond the box somewhere";
        tapAt(ox, oy);
        EXPECT_EQ(taps, 0) << "a tap on the art at " << ox << "," << oy << " outside the box";
        tapAt(ix, iy);
        // The counter is not reset between the two taps, so 1 means that the second tap counted
        // once and the first added nothing, even late.
        EXPECT_EQ(taps, 1) << "a tap in the box at " << ix << "," << iy;

        runtime.stage().removeChild(*clip);
    }
}

// ---- resting frames ----

struct OpenCase {
    std::string name;
    // Where playing from frame 3 comes to a stop by itself.
    int openFrame;
};

// Frame 2 is both the resting frame and the command to hide: an owner closes the clip by sending
// it there, from the open pose or from the middle of the opening. Visibility is checked right
// after the jump, with no tick between, so the hiding must happen within the jump itself.
TEST_F(ControlsTest, GoingToFrameTwoHidesWhatTheOwnerOpens) {
    for (const OpenCase& oc : std::vector<OpenCase>{{"KirifukiFukidashi", 14},
                                                    {"KinokoSyutsugenRankMaxButton", 14},
                                                    {"FeverDougaButton", 24},
                                                    {"GomiFukidashi", 14}}) {
        SCOPED_TRACE(oc.name);
        auto clip = staged(oc.name);
        ASSERT_TRUE(clip);
        ASSERT_EQ(clip->currentFrame(), 2) << "the owner opens it only from its resting frame";
        EXPECT_FALSE(clip->visible());

        // Opened: shown, played from 3, it holds on its open pose.
        clip->setVisible(true);
        // Starting at 3 steps over frame 2, whose arrival would hide the clip again.
        clip->gotoAndPlay(3);
        runUntilStopped(*clip);
        EXPECT_EQ(clip->currentFrame(), oc.openFrame);
        EXPECT_TRUE(clip->visible());
        clip->gotoAndStop(2);
        EXPECT_FALSE(clip->visible()) << "closed from its open pose";

        // Sent back in the middle of its opening, and hidden whatever it showed.
        clip->setVisible(true);
        clip->gotoAndPlay(3);
        // Three ticks from frame 3 lead to about frame 6, well short of the open poses at 14 and
        // 24, so the clip is still moving when it is sent back.
        step(3);
        clip->gotoAndStop(2);
        EXPECT_FALSE(clip->visible()) << "closed while opening";
        // Further ticks show that the interrupted opening does not carry on from frame 2.
        step(5);
        EXPECT_EQ(clip->currentFrame(), 2);
        EXPECT_FALSE(clip->visible());
    }
}

// Frame 25 follows the open pose at 24 and begins the closing stretch. Started on a button that
// was never shown, it must run through to frame 2 without making the button or its badge visible
// on the way.
TEST_F(ControlsTest, FeverVideoButtonClosedWhileHiddenRunsOnUnseen) {
    auto button = staged<FeverDougaButton>("FeverDougaButton");
    ASSERT_TRUE(button && button->h1);
    ASSERT_EQ(button->currentFrame(), 2);
    button->gotoAndPlay(25);
    // The cap of 30 ticks keeps a button that never stops from hanging the test; the checks after
    // the loop then report it.
    for (int i = 0; i < 30 && button->isPlaying(); ++i) {
        EXPECT_FALSE(button->visible()) << "frame " << button->currentFrame();
        step();
    }
    EXPECT_EQ(button->currentFrame(), 2);
    EXPECT_FALSE(button->isPlaying());
    EXPECT_FALSE(button->visible());
    EXPECT_FALSE(button->h1->visible());
}

TEST_F(ControlsTest, FeverVideoButtonShowsItsBadgeOnlyWhileOpen) {
    auto button = staged<FeverDougaButton>("FeverDougaButton");
    ASSERT_TRUE(button && button->h1);
    button->setVisible(true);
    button->gotoAndPlay(3);
    while (button->isPlaying()) {
        // The badge is tied to the frame and not to the opening as a whole: still hidden on 17,
        // shown from 18 up to the open pose on 24.
        EXPECT_EQ(button->h1->visible(), button->currentFrame() >= 18) << "frame " << button->currentFrame();
        step();
    }
    EXPECT_EQ(button->currentFrame(), 24);
    EXPECT_TRUE(button->h1->visible());
    button->gotoAndPlay(25);
    // No tick has passed since the jump to 25, so the badge has to go at the very start of
    // closing.
    EXPECT_FALSE(button->h1->visible());
    runUntilStopped(*button);
    EXPECT_EQ(button->currentFrame(), 2);
    EXPECT_FALSE(button->visible());
}

// ---- stretches that end by themselves ----

struct StretchCase {
    std::string name;
    int from;
    int endFrame;
    // Tells the stretches that hide their clip at the end from those that leave it standing in
    // view.
    bool endVisible;
};

TEST_F(ControlsTest, StretchesEndWhereTheOwnersLookForThem) {
    for (const StretchCase& sc : std::vector<StretchCase>{
             {"KinokoSyutsugenRankMaxButton", 15, 2, false},  // closed: back hidden on 2 at 18
             {"BookRankUpMC", 3, 45, false},                  // the glow hides itself on 45
             {"CharaFukidashi", 3, 2, false},                 // the greeting comes back to 2
             {"FeverButton", 3, 14, true},                    // the bounce holds on 14
             {"MatomeSyea", 2, 14, true},
             {"MatomeOk", 3, 14, true},
             {"MatomeRogo", 2, 30, true},
             {"MatomeKinoko", 2, 24, true},
             {"AmeTsubu", 3, 2, true}}) {
        SCOPED_TRACE(sc.name);
        auto clip = staged(sc.name);
        ASSERT_TRUE(clip);
        // Frame 15 marks this one case in the table. Its opening runs from 3 to the hold on 14
        // first, so that closing starts from the state an owner would find.
        if (sc.from == 15) {  // the top-rank button is closed from its open pose
            clip->setVisible(true);
            clip->gotoAndPlay(3);
            runUntilStopped(*clip);
        }
        // Shown beforehand in every case, so a clip that ends up hidden was hidden by its own
        // stretch and not by its resting state.
        clip->setVisible(true);
        clip->gotoAndPlay(sc.from);
        const int ticks = runUntilStopped(*clip);
        // The helper gives up at 400 ticks, so a smaller count means the clip stopped by itself. A
        // clip that never started would give 0 and be caught by the frame check.
        EXPECT_LT(ticks, 400) << "it stops";
        EXPECT_EQ(clip->currentFrame(), sc.endFrame);
        EXPECT_EQ(clip->visible(), sc.endVisible);
    }
}

TEST_F(ControlsTest, TheSnailsEatingEndsStandingOnStay) {
    auto gomi = staged<Gomi>("Gomi");
    ASSERT_TRUE(gomi);
    for (const char* label : {"stay", "sleep", "eat", "eat2"})
        EXPECT_GT(gomi->frameOfLabel(label), 0) << label;
    // The eating counts as finished when the clip stands on frame 1, 2 or its last one. The stay
    // label must therefore lie on one of those, or the end of the eating would go unnoticed.
    const int stay = gomi->frameOfLabel("stay");
    EXPECT_TRUE(stay == 1 || stay == 2 || stay == gomi->totalFrames())
        << "the screen takes the eating as over there";
    for (const char* pose : {"sleep", "eat", "stay"}) {
        gomi->gotoAndStop(pose);
        step(5);
        EXPECT_EQ(gomi->currentFrame(), gomi->frameOfLabel(pose)) << pose << " holds";
    }
    // Unlike the three poses above, which are held with a stop, this label is played and has to
    // find its own way back to stay.
    gomi->gotoAndPlay("eat2");
    // While it eats it is not yet over by the screen's test.
    for (int i = 0; i < 20; ++i) {
        step();
        const int f = gomi->currentFrame();
        if (!gomi->isPlaying()) break;
        // Touching one of the three finishing frames while still playing would end the eating too
        // early for whoever watches for them.
        EXPECT_FALSE(f == 1 || f == 2 || f == gomi->totalFrames()) << "frame " << f;
    }
    runUntilStopped(*gomi);
    EXPECT_EQ(gomi->currentFrame(), stay);
    EXPECT_LE(gomi->totalFrames(), 35 + 0) << "frame 35 stops: nothing lies beyond the eat pose";
}

// ---- the sprayer ----

TEST_F(ControlsTest, SprayerGaugeAndRefillTimeFollowTheButtonsFrames) {
    auto button = staged<KirifukiButton>("KirifukiButton");
    ASSERT_TRUE(button && button->kirifukiMask && button->kirifukiKaifukuTimeText);
    button->kirifukiMask->setScaleY(0.25);  // ten charges of forty
    struct Want {
        int frame;
        double maskY;
        bool timeShown;
    };
    // The list returns to frame 1 after frame 3, so the refill time must also disappear again and
    // the mask must go back, not merely be right on a fresh button.
    for (const Want& w :
         {Want{1, KirifukiButton::MASK_Y_READY, false}, Want{2, KirifukiButton::MASK_Y_PRESSED, false},
          Want{3, KirifukiButton::MASK_Y_READY, true}, Want{1, KirifukiButton::MASK_Y_READY, false}}) {
        button->gotoAndStop(w.frame);
        step(2);
        EXPECT_EQ(button->currentFrame(), w.frame);
        EXPECT_NEAR(button->kirifukiMask->y(), w.maskY, 1e-9) << "frame " << w.frame;
        // The frames move the mask by its y alone. The scale carries the charge and belongs to the
        // game, so a frame that reset it would lose the gauge's level.
        EXPECT_DOUBLE_EQ(button->kirifukiMask->scaleY(), 0.25) << "the charge the game set stays";
        EXPECT_EQ(button->kirifukiKaifukuTimeText->visible(), w.timeShown) << "frame " << w.frame;
        EXPECT_FALSE(button->kirifukiKaifukuTimeText->mouseEnabled());
    }
}

TEST_F(ControlsTest, RefillVideoButtonShowsTheTicketsOnlyInItsTicketLook) {
    auto button = staged<KirifukiDougaButton>("KirifukiDougaButton");
    ASSERT_TRUE(button);
    // Begins in the ticket look, leaves it and comes back, so both hiding and showing again are
    // covered.
    for (int frame : {2, 1, 2}) {
        button->gotoAndStop(frame);
        step();
        // The three parts are held through different pointer types; casting each to the display
        // object base lets one list hold them.
        for (rt::DisplayObject* o : {static_cast<rt::DisplayObject*>(button->kirifukiTicketWaku.get()),
                                     static_cast<rt::DisplayObject*>(button->kirifukiTicketXText.get()),
                                     static_cast<rt::DisplayObject*>(button->kirifukiTicketText.get())})
            EXPECT_EQ(o->visible(), frame == 2) << o->name() << " on frame " << frame;
    }
}

TEST_F(ControlsTest, VideoRewardButtonsTextNeverTakesATouch) {
    auto button = staged<DougaButton>("DougaButton");
    ASSERT_TRUE(button && button->xText);
    EXPECT_FALSE(button->xText->mouseEnabled());
}

TEST_F(ControlsTest, FeverButtonsFaceWaitsOrShinesWithoutComingBackToWaiting) {
    auto button = staged<FeverButton>("FeverButton");
    ASSERT_TRUE(button && button->mc);
    EXPECT_EQ(button->mc->currentFrame(), 1);
    step(10);
    EXPECT_EQ(button->mc->currentFrame(), 1) << "waiting holds";
    button->mc->gotoAndPlay(2);
    // A long run of 120 ticks gives the shining time to repeat. Its loop must return to frame 2 or
    // later, because frame 1 is the waiting pose and holds.
    for (int i = 0; i < 120; ++i) {
        step();
        EXPECT_GE(button->mc->currentFrame(), 2);
        EXPECT_TRUE(button->mc->isPlaying());
    }
}

// ---- the new-kind card's summary ----

TEST_F(ControlsTest, SummaryPanelCuesItsShareAndOkHoldersAndHoldsOnItsLastFrame) {
    auto m = staged<NewKinokoMatome>("NewKinokoMatome");
    ASSERT_TRUE(m && m->syea && m->ok && m->rogo && m->kinoko && m->hikari);
    EXPECT_EQ(m->totalFrames(), 73);
    step(10);
    EXPECT_EQ(m->currentFrame(), 1) << "it waits for the card";
    // The holders wait on frame 1, except the OK holder, which rests on 2 and is started from 3.
    for (auto& c : {m->rogo, m->kinoko, m->hikari, m->syea}) EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_EQ(m->ok->currentFrame(), 2);

    m->gotoAndPlay(2);
    // The panel's own frames cue the share and OK holders. The other three are started by hand
    // here, in the role of the panel's owner.
    for (auto& c : {m->rogo, m->kinoko, m->hikari}) c->gotoAndPlay(2);
    while (m->isPlaying()) {
        // A holder cued by the panel's script starts in that tick (it may already have moved
        // on by one frame, as children advance after their parent).
        const int f = m->currentFrame();
        if (f < NewKinokoMatome::SYEA_FRAME) {
            EXPECT_EQ(m->syea->currentFrame(), 1) << "panel frame " << f;
        } else if (f == NewKinokoMatome::SYEA_FRAME) {
            // The holder is cued from frame 2, so it is seen on 2, or on 3 if it has already
            // advanced in the same tick.
            EXPECT_GE(m->syea->currentFrame(), 2);
            EXPECT_LE(m->syea->currentFrame(), 3);
            EXPECT_TRUE(m->syea->isPlaying());
        }
        if (f < NewKinokoMatome::OK_FRAME) {
            EXPECT_EQ(m->ok->currentFrame(), 2) << "panel frame " << f;
        } else if (f == NewKinokoMatome::OK_FRAME) {
            // One frame later than for the share holder, since this one is played from 3.
            EXPECT_GE(m->ok->currentFrame(), 3);
            EXPECT_LE(m->ok->currentFrame(), 4);
            EXPECT_TRUE(m->ok->isPlaying());
            // What the card does on this frame: share and OK take taps from now on.
            Tutility::toEnabled(*m->syea, true);
            Tutility::toEnabled(*m->ok, true);
        }
        step();
    }
    EXPECT_EQ(m->currentFrame(), 73);
    step(5);
    EXPECT_EQ(m->currentFrame(), 73) << "it holds";
    EXPECT_GE(m->hikari->currentFrame(), 2) << "the glow loops without going back to wait";

    // The OK button takes the tap once the card has switched it on.
    int taps = 0;
    main->myClickManager->addEventListener(*m->okButton, [&](rt::MouseEvent&) { ++taps; });
    // The OK holder may still be moving when the panel stops. Its button's box is measured after
    // it has settled, otherwise the tap could land where the box no longer is.
    runUntilStopped(*m->ok);
    auto box = m->okButton->getChildByName("dummy");
    ASSERT_TRUE(box);
    const rt::Rectangle r = box->getBounds(&runtime.stage());
    tapAt(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_EQ(taps, 1);
}

// ---- the title ----

TEST_F(ControlsTest, TitlesStartLetteringReachesFrameFourOnlyAfterFrame53) {
    auto title = staged<TitleMC>("TitleMC");
    ASSERT_TRUE(title && title->start && title->rogo);
    step(24);
    EXPECT_EQ(title->currentFrame(), 1) << "it waits for the title screen";
    EXPECT_FALSE(title->start->visible());
    EXPECT_FALSE(title->start->isPlaying());

    title->play();
    int startReady = 0;
    for (int i = 0; i < 120; ++i) {
        step();
        if (title->currentFrame() >= 2 && title->currentFrame() < 53) {
            EXPECT_TRUE(title->rogo->isPlaying()) << "the logo plays from frame 2";
        }
        // The tick number doubles as the "already seen" flag, so this block runs at the first
        // sighting. Zero means not yet, which is why the check after the loop asks for more than
        // 0.
        if (title->start->currentFrame() >= 4 && !startReady) {
            startReady = i;
            EXPECT_EQ(title->currentFrame(), TitleMC::START_FRAME);
            EXPECT_FALSE(title->isPlaying());
            EXPECT_TRUE(title->start->visible());
        }
        if (title->currentFrame() < TitleMC::START_FRAME) {
            EXPECT_FALSE(title->start->visible()) << "title frame " << title->currentFrame();
            EXPECT_LT(title->start->currentFrame(), 4);
        }
    }
    EXPECT_GT(startReady, 0);
    EXPECT_GE(title->start->currentFrame(), 4) << "the lettering never falls back below frame 4";
}

TEST_F(ControlsTest, EachLogoSoundFrameComesOncePerTitle) {
    auto title = staged<TitleMC>("TitleMC");
    ASSERT_TRUE(title && title->rogo);
    title->play();
    // Records the logo's frame after every tick, repeats included. A loop that went back over a
    // sound frame, or a pause on one, would raise its count above 1 and play the sound again.
    std::multiset<int> seen;
    for (int i = 0; i < 600; ++i) {
        step();
        seen.insert(title->rogo->currentFrame());
    }
    // The sound frames lie six apart, from 5 to 41, so the endless swaying that follows has to
    // loop beyond 41.
    for (int frame : {5, 11, 17, 23, 29, 35, 41}) EXPECT_EQ(seen.count(frame), 1u) << "logo frame " << frame;
    EXPECT_TRUE(title->rogo->isPlaying()) << "the logo sways on after its letters";
}

TEST_F(ControlsTest, BefriendedCustomersStandOnTheTitle) {
    auto title = staged<TitleMC>("TitleMC");
    ASSERT_TRUE(title);
    for (auto& c : {title->orderChara1, title->orderChara2, title->orderChara3, title->orderChara4,
                    title->orderChara5}) {
        ASSERT_TRUE(c);
        // Nothing in this test starts them: the customers must already be playing once the title
        // is made.
        EXPECT_TRUE(c->isPlaying()) << c->name() << " plays its stretch";
        EXPECT_GT(c->frameOfLabel("stay"), 0);
    }
}

// ---- the idle rain ----

TEST_F(ControlsTest, IdleRainStartsTwoRowsOfDropsTwentyFramesApartAndLoops) {
    auto rain = staged<HouchiAme>("HouchiAme");
    ASSERT_TRUE(rain);
    // Builds the child names the art uses, such as rain1_3 for the third drop of the first row.
    auto drop = [&](int row, int i) {
        return rain->getChildByNameAs<rt::MovieClip>("rain" + std::to_string(row) + "_" + std::to_string(i));
    };
    for (int row : {1, 2})
        for (int i = 1; i <= HouchiAme::DROPS; ++i) ASSERT_TRUE(drop(row, i)) << row << "_" << i;
    int loops = 0, last = rain->currentFrame();
    for (int t = 0; t < 140; ++t) {
        step();
        const int f = rain->currentFrame();
        EXPECT_GE(f, 2) << "frame 1 is only the start";
        EXPECT_LT(f, 45) << "45 goes straight back to 2";
        // The frame number falls only when the rain wraps from 44 to 2. That loop is 43 ticks
        // long, so 140 ticks hold three wraps, and the check at the end asks for at least two.
        if (f < last) ++loops;
        last = f;
        // A drop cued in this tick has started its fall (children advance after their parent).
        auto justStarted = [](const rt::MovieClip& d) {
            // A drop rests on 2 and is cued from 3, so it is found on 3 or 4 just after its cue.
            return d.isPlaying() && d.currentFrame() >= 3 && d.currentFrame() <= 4;
        };
        if (f == 3) {
            for (int i = 1; i <= HouchiAme::DROPS; ++i) {
                EXPECT_TRUE(justStarted(*drop(1, i))) << "rain1_" << i;
                // The second row was last cued on frame 23 of the round before, 23 ticks earlier,
                // so it must be well into its fall or back at rest by now.
                EXPECT_FALSE(justStarted(*drop(2, i))) << "rain2_" << i;
            }
        }
        // Twenty frames after the first row's cue on 3.
        if (f == 23) {
            for (int i = 1; i <= HouchiAme::DROPS; ++i)
                EXPECT_TRUE(justStarted(*drop(2, i))) << "rain2_" << i;
        }
    }
    EXPECT_GE(loops, 2);
}

// ---- layout guides ----

TEST_F(ControlsTest, TheBackgroundGuideLeavesItsParentTheOthersStayHidden) {
    // The guides are nested by a layout made from art, as they would be placed in a screen, with
    // one ordinary shape beside them to show that the rest of the layout is kept.
    library->loadString(R"({"symbols": [{"name": "GuideTestLayout", "layers": [
        {"name": "ad", "symbol": "AdGuide"},
        {"name": "ad600", "symbol": "Ad600x500Guide"},
        {"name": "bg", "symbol": "HaikeiGuide"},
        {"name": "art", "shape": {"type": "rect", "width": 10, "height": 10, "fill": "#FFFFFF"}}]}]})",
                        "guide test");
    auto layout = make("GuideTestLayout");
    ASSERT_TRUE(layout);
    onStage(layout);
    step();
    EXPECT_FALSE(layout->getChildByName("bg")) << "gone after its first frame";
    for (const char* name : {"ad", "ad600"}) {
        auto guide = layout->getChildByName(name);
        ASSERT_TRUE(guide) << name;
        EXPECT_FALSE(guide->visible()) << name;
    }
    step(5);
    // Four layers less the background guide: the two hidden guides stay as children and so does
    // the shape.
    EXPECT_EQ(layout->numChildren(), 3);

    // A guide put into a container by code leaves it too.
    auto holder = std::make_shared<rt::Sprite>();
    auto bg = make("HaikeiGuide");
    // This holder is never put on the stage, so the guide has to leave its parent even where
    // nothing is displayed.
    holder->addChild(bg);
    step();
    EXPECT_EQ(holder->numChildren(), 0);
}

// ---- shared blocks ----

TEST_F(ControlsTest, EveryAttentionMarkBlinksInOneSharedPhase) {
    // The game screen counts 2..64 and starts each mark it shows on the count.
    for (int start : {2, 3, 10, 33, 62, 63, 64}) {
        auto mark = staged("Bikkuri");
        ASSERT_TRUE(mark);
        ASSERT_EQ(mark->totalFrames(), 64);
        mark->gotoAndPlay(start);
        int at = 0;
        for (int n : {1, 20, 61, 62, 63, 130}) {
            // The list gives total ticks since the start, so each round steps the difference: 1,
            // 19, 41, 1, 1 and 67.
            step(n - at);
            at = n;
            // Frames 2 to 64 form a loop of 63. From 64 after 1 tick: (62 + 1) % 63 = 0, so frame
            // 2. From 33 after 130 ticks: (31 + 130) % 63 = 35, so frame 37. After 63 ticks a mark
            // is back on its starting frame.
            EXPECT_EQ(mark->currentFrame(), 2 + (start - 2 + n) % 63) << "from " << start << " after " << n;
            EXPECT_TRUE(mark->isPlaying());
        }
        runtime.stage().removeChild(*mark);
    }
}

TEST_F(ControlsTest, TwoFrameBlocksStandUpUntilTheirOwnerPressesThem) {
    library->loadString(R"({"symbols": [{"name": "BlockTestLayout", "layers": [
        {"name": "pill", "symbol": "CommonPillOrange"},
        {"name": "round", "symbol": "CommonRoundGreen"},
        {"name": "close", "symbol": "CommonCloseButton"}]}]})",
                        "block test");
    auto layout = make("BlockTestLayout");
    onStage(layout);
    // An odd number of ticks matters with two frames: a block left running would stand on frame 2
    // after seven, while an even number would bring it back to 1 and hide the mistake.
    step(7);
    for (const char* name : {"pill", "round", "close"}) {
        auto button = layout->getChildByNameAs<rt::MovieClip>(name);
        ASSERT_TRUE(button) << name;
        EXPECT_EQ(button->currentFrame(), 1) << name;
        button->gotoAndStop(2);
        // Odd again, so a pressed block that kept alternating would be found on frame 1.
        step(3);
        EXPECT_EQ(button->currentFrame(), 2) << name;
    }
}

}  // namespace
