// The tutorials after the opening: the merge tutorial's page, pieces and end, the order of
// the later tutorials, the trash snail's condition, and which controls each mask locks.
#include "story_fixture.h"

#include "game/screen_parts.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"
#include "pieces/placed_buttons.h"
#include "popups/staging_cards.h"
#include "screens/story_popups.h"
#include "util/tutility.h"
#include "rt/runtime.h"

namespace {

using story_test::StoryScreen;

// Checks the tutorials that follow the opening by loading saves with chosen `tutorialEvent` bits
// and stepping the screen. A set bit means a tutorial is done, while fields such as
// `tutorialMerge` and `tutorialGomi` hold the step of one that is running. Some tests pose those
// fields or a card's frame by hand to reach a single transition, and `MergeByHand` goes through
// the same tutorial with real pointer input. Locked controls are recognised by their mouse switch,
// which the mask methods of the screen turn off and on.
class Tutorials : public StoryScreen {
protected:
    std::shared_ptr<TutorialPop> page() { return story::as<TutorialPop>(screen()->tutorialPop); }
    int shownPage() { return page() ? page()->pop->currentFrame() : 0; }
    // Null and objects that are not interactive give false, the same answer as a locked control.
    // The cast is there because `asInteractive` is called on a non-const object; nothing is
    // changed through it.
    static bool takes(const rt::DisplayObject* obj) {
        auto* io = obj ? const_cast<rt::DisplayObject*>(obj)->asInteractive() : nullptr;
        return io && io->mouseEnabled();
    }
    // Closes the open page with its OK and lets it go.
    void pressOk() {
        // Gives the page time to play its opening before its OK is tapped.
        step(20);
        tapChild(screen()->tutorialPop, "pop.okButton");
        stepUntil([&] { return !screen()->tutorialPop; }, 40);
    }
};

TEST_F(Tutorials, AfterTheOpeningPageSixShowsThreeSecondsThenThreeMushroomsComeHalfASecondApart) {
    start();
    settle();
    store().data.set("loadOK", Value(int32_t{1}));
    store().data.set("tutorialEvent", Value(int32_t{MainScene::TUTORIAL_OPENING}));
    store().flush();
    // The scene is entered by hand so that the loop below can watch the frames from the switch on,
    // including those in which there is no screen yet.
    controller().toScene(sceneClass<MainScene>());
    int frame = 0, opened = 0, closing = 0;
    std::map<int, int> placed;  // flat cell -> frame its mushroom came
    while (frame < 400 && placed.size() < 3) {
        step();
        ++frame;
        auto s = screen();
        if (!s) continue;
        if (!opened && shownPage() == 6) opened = frame;
        // The page stands open at frame 16, so 17 or later is the first sign of its closing; the
        // `!closing` test keeps the first such frame.
        if (opened && !closing && page() && page()->currentFrame() >= 17) closing = frame;
        // Each cell's arrival is noted once, the first time a mushroom of rank 1 is seen there;
        // the count of noted cells also ends the loop.
        for (int key : {12, 13, 19})
            if (!placed.count(key) && s->kinoko[game::keyRow(key)][game::keyColumn(key)] &&
                s->kinoko[game::keyRow(key)][game::keyColumn(key)]->rank == 1)
                placed[key] = frame;
    }
    ASSERT_TRUE(opened);
    EXPECT_TRUE(curtainOpen());
    // `opened` is itself a frame on which the page already shows, so the distance is one short of
    // three seconds: at 24 frames a second, 72 - 1 = 71.
    EXPECT_EQ(closing - opened, 3 * main().fps - 1) << "page 6 stands three seconds";
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[13] - placed[12], main().fps / 2);
    EXPECT_EQ(placed[19] - placed[13], main().fps / 2);
    step();
    EXPECT_EQ(shownPage(), 1) << "then the drag hint with the finger";
    EXPECT_TRUE(screen()->yubi1);
}

TEST_F(Tutorials, TheMergeTutorialEndsWithTheNewKindsCard) {
    toGame(savedGame(1, MainScene::TUTORIAL_OPENING));
    auto s = screen();
    stepUntil([&] { return s->tutorialMerge >= 3; });
    // Jumps to the tutorial's last step without a merge, after the three mushrooms have been
    // placed, so the card's frames alone decide what happens next.
    s->tutorialMerge = 7;
    auto card = popups::make<NewKinokoEnsyutsu>(NewKinokoEnsyutsu::CLASS_NAME);
    s->mc->addChild(card);
    s->newKinokoEnsyutsu = card;
    card->_start(*s, 2);  // a card present is a started one: the screen frees one that is not
    // Frame 16 is one short of the frame that removes the page, so the two checks around it pin
    // the change to exactly 17.
    card->gotoAndStop(16);
    step();
    EXPECT_TRUE(page()) << "the page waits for the card to stand open";
    card->gotoAndStop(17);
    step(2);
    EXPECT_FALSE(s->tutorialPop) << "at the card's frame 17 the page goes without its closing";
    // Page and tutorial end at different moments: the bit stays clear and the menu locked until
    // the card reaches its last frame.
    EXPECT_EQ(s->tutorialEvent & MainScene::TUTORIAL_MERGE, 0);
    EXPECT_FALSE(takes(s->header->menuButton.get()));
    card->gotoAndStop(card->totalFrames());
    step();
    EXPECT_EQ(s->tutorialEvent & MainScene::TUTORIAL_MERGE, MainScene::TUTORIAL_MERGE);
    EXPECT_TRUE(takes(s->header->menuButton.get())) << "the merge mask is released";
    s->newKinokoEnsyutsu.reset();
}

TEST_F(Tutorials, TheMergeMaskIsRenewedOnlyWhileTheMushroomsArePlaced) {
    toGame(savedGame(1, MainScene::TUTORIAL_OPENING));
    auto s = screen();
    stepUntil([&] { return s->tutorialMerge >= 3; });
    // The steps are posed one after another: 2 must lock the two buttons again, while 3 to 7 must
    // leave them as they were just set.
    for (int state = 2; state <= 7; ++state) {
        s->tutorialMerge = state;
        // Cleared so that no step starts with frames counted in the one before it.
        s->tutorialMergeKeikaFrame = 0;
        // The end of a merge group gives the heads-up display its touches back...
        Tutility::toEnabled(*s->header->menuButton, true);
        Tutility::toEnabled(*s->footer->kirifukiButton, true);
        step();
        // ...which the placing of the three mushrooms takes again, and the later steps leave.
        const bool locked = state <= 2;
        EXPECT_EQ(takes(s->header->menuButton.get()), !locked) << "state " << state;
        EXPECT_EQ(takes(s->footer->kirifukiButton.get()), !locked) << "state " << state;
    }
}

TEST_F(Tutorials, EachMaskLocksItsOwnControls) {
    toGame(savedGame());
    auto s = screen();
    // With a cool-down running the fever button would stay locked even after a mask is released,
    // which would blur the table's fever column.
    s->feverInterval = 0;
    struct Case {
        const char* name;
        // A pointer to the mask method lets one loop run all five; called with false it locks its
        // controls, with true it releases them.
        void (MainScene::*mask)(bool);
        bool pieces, menu, fever, zukan, kirifuki, order;  // locked?
    } cases[] = {
        {"merge", &MainScene::setTutorialMergeMouseEnabled, false, true, true, true, true, true},
        {"sprayer", &MainScene::setTutorialKirifukiMouseEnabled, true, true, true, true, false, true},
        {"unlock", &MainScene::setTutorialKaihouMouseEnabled, false, true, false, false, false, false},
        {"units", &MainScene::setTutorialTaniMouseEnabled, true, true, true, true, true, true},
        {"snail", &MainScene::setTutorialGomiMouseEnabled, true, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        // Releases all five masks first, so that a case shows its own locks alone. The sprayer's
        // mask locks the pieces, for example, and without this they would still be locked in the
        // unlock case, which expects them free.
        for (const auto& m : cases) (s.get()->*m.mask)(true);
        (s.get()->*c.mask)(false);
        EXPECT_EQ(!takes(s->kinoko[3][3].get()), c.pieces) << c.name << ": pieces";
        EXPECT_EQ(!takes(s->header->menuButton.get()), c.menu) << c.name << ": menu";
        // Help has no column of its own: in these five masks it goes with the menu.
        EXPECT_EQ(!takes(s->header->helpButton.get()), c.menu) << c.name << ": help";
        EXPECT_EQ(!takes(s->feverButton.get()), c.fever) << c.name << ": fever";
        EXPECT_EQ(!takes(s->zukanButton.get()), c.zukan) << c.name << ": picture book";
        EXPECT_EQ(!takes(s->footer->kirifukiButton.get()), c.kirifuki) << c.name << ": sprayer";
        EXPECT_EQ(!takes(s->footer->orderButton.get()), c.order) << c.name << ": orders";
    }
    // The fever button comes back only once its cool-down is over.
    s->feverInterval = 30;
    s->setTutorialTaniMouseEnabled(false);
    s->setTutorialTaniMouseEnabled(true);
    EXPECT_FALSE(takes(s->feverButton.get()));
    // The same release frees the picture book, so the locked fever button is due to the cool-down
    // and not to a mask left on.
    EXPECT_TRUE(takes(s->zukanButton.get()));
}

TEST_F(Tutorials, TheFirstDueLaterTutorialWins) {
    // The rows set rivals against each other. With 2e6 and rank 7 both units and fever are due,
    // and units wins; with 10 and rank 7 fever comes before the orders. Once fever is done, rank 6
    // is enough for the orders and rank 5 is not, so nothing starts.
    struct Case {
        double money;
        int32_t bestRank;
        int32_t alsoDone;   // bits done besides the first four
        const char* first;  // "units", "fever" or "order"
    } cases[] = {
        {2e6, 7, 0, "units"},
        {10, 7, 0, "fever"},
        {10, 6, MainScene::TUTORIAL_FEVER, "order"},
        {10, 5, MainScene::TUTORIAL_FEVER, ""},
    };
    for (const auto& c : cases) {
        restart();
        const int32_t done = MainScene::TUTORIAL_OPENING | MainScene::TUTORIAL_MERGE |
                             MainScene::TUTORIAL_KIRIFUKI | MainScene::TUTORIAL_KAIHOU | c.alsoDone;
        toGame([&](MySqlLite& so) {
            savedGame(2, done)(so);
            // Written after `savedGame` has filled the save, so that these two values replace the
            // ones it chose.
            so.data.set("money", Value(c.money));
            so.data.set("kinokoMaxRank", Value(c.bestRank));
        });
        auto s = screen();
        step(2);
        const std::string first = s->tutorialTani > 0    ? "units"
                                  : s->tutorialFever > 0 ? "fever"
                                  : s->tutorialOrder > 0 ? "order"
                                                         : "";
        EXPECT_EQ(first, c.first) << "money " << c.money << ", best rank " << c.bestRank;
        // The chain above stops at its first match and would hide a second tutorial running beside
        // it; adding up the three conditions brings that out.
        EXPECT_LE((s->tutorialTani > 0) + (s->tutorialFever > 0) + (s->tutorialOrder > 0), 1)
            << "one at a time";
        if (first == "units") {
            EXPECT_EQ(shownPage(), 4);
            pressOk();
            step(2);
            EXPECT_TRUE(s->tutorialEvent & MainScene::TUTORIAL_TANI);
            // Rank 7 had made the fever due all along; it was held back until the units bit was
            // set.
            EXPECT_GT(s->tutorialFever, 0) << "the fever notice comes next";
        }
    }
}

TEST_F(Tutorials, TheSnailWaitsWhileAFullBoardStillHasThreeOfAKind) {
    // Three equal mushrooms hold the snail back while the best rank is 5. At rank 6 it comes in
    // spite of them, and without them it comes at 5 too.
    struct Case {
        bool threeOfAKind;
        int32_t bestRank;
        bool starts;
    } cases[] = {{true, 5, false}, {true, 6, true}, {false, 5, true}};
    for (const auto& c : cases) {
        restart();
        // Everything is marked done except the snail, so no other tutorial can step in first.
        const int32_t done = MainScene::TUTORIAL_END & ~MainScene::TUTORIAL_GOMI;
        toGame([&](MySqlLite& so) { savedGame(5, done)(so); });
        auto s = screen();
        // Set on the running screen and not in the save, as are the ranks below, so the board is
        // posed after loading.
        s->kinokoMaxRank = c.bestRank;
        int n = 0;
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j)
                if (s->map[i][j] == 1 && s->kinoko[i][j])
                    s->kinoko[i][j]->rank = c.threeOfAKind ? 1 : 1 + n++;
        ASSERT_TRUE(s->gomiCancelButton);
        // The test adds no mushrooms; moving this button to its frame 2 is how it brings about the
        // full-board situation for the next step.
        s->gomiCancelButton->gotoAndStop(2);
        step();
        EXPECT_EQ(s->tutorialGomi > 0, c.starts)
            << "three of a kind " << c.threeOfAKind << ", best " << c.bestRank;
        if (c.starts) {
            step();
            EXPECT_EQ(shownPage(), 5);
        }
    }
}

}  // namespace

namespace {

// Adds real dragging to the tutorial tests: the merge comes from pointer events sent to the
// runtime, where the tests above set the steps themselves.
class MergeByHand : public Tutorials {
protected:
    rt::Point centre(const rt::DisplayObject& obj) {
        // Measured in the stage's coordinates, because the pointer events are given in them,
        // whatever clips the object is nested in.
        const auto b = obj.getBounds(&runtime->stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // Presses on `from`, moves in steps to `to` and releases there, a frame each.
    void drag(const rt::DisplayObject& from, const rt::DisplayObject& to) {
        // Both points are taken before the press, so the path stays fixed even though the dragged
        // mushroom moves along it.
        const rt::Point a = centre(from), b = centre(to);
        runtime->pointerDown(a.x, a.y);
        step(2);
        for (int i = 1; i <= 8; ++i) {
            // Eight equal parts of the way, one a frame: over 80 units the pointer moves 10 at a
            // time, and at i = 8 it is exactly on the target before the release.
            runtime->pointerMove(a.x + (b.x - a.x) * i / 8, a.y + (b.y - a.y) * i / 8);
            step();
        }
        runtime->pointerUp(b.x, b.y);
        step();
    }
};

TEST_F(MergeByHand, DraggingTheThirdMushroomOntoTheOthersEndsTheTutorial) {
    toGame(savedGame(1, MainScene::TUTORIAL_OPENING));
    auto s = screen();
    ASSERT_LT(stepUntil([&] { return s->tutorialMerge >= 3; }, 400), 400);
    // The mushroom at row 4, column 4 is the last of the three to be placed, the one in flat cell
    // 19.
    drag(*s->kinoko[4][4], *s->cell[3][3]);
    EXPECT_EQ(s->kinoko[4][4]->rank, 0) << "the third mushroom left its cell";
    ASSERT_LT(stepUntil([&] { return s->kinokoMaxRank >= 2; }, 200), 200) << "the three merged";
    // The first merge makes kind 2: its card opens, and the page goes as the card stands open.
    ASSERT_LT(
        stepUntil([&] { return s->newKinokoEnsyutsu && s->newKinokoEnsyutsu->currentFrame() == 17; }, 600),
        600);
    // The finger finishes its two glides; then the page goes, the card still open.
    ASSERT_LT(stepUntil([&] { return s->tutorialMerge == 7; }, 600), 600);
    // The same two frames as in the test with the posed card: the page and the finger go, while
    // the tutorial's bit still waits for the card's end.
    step(2);
    EXPECT_FALSE(s->tutorialPop);
    EXPECT_FALSE(s->yubi1);
    EXPECT_EQ(s->tutorialEvent & MainScene::TUTORIAL_MERGE, 0) << "the tutorial ends with the card";
    // The card's close, as its OK gives it, reaches its last frame.
    s->newKinokoEnsyutsu->gotoAndStop(s->newKinokoEnsyutsu->totalFrames());
    step();
    EXPECT_EQ(s->tutorialEvent & MainScene::TUTORIAL_MERGE, MainScene::TUTORIAL_MERGE);
}

TEST_F(MergeByHand, AMergeEndedWhileTheFingerShowsGivesTheButtonsBackButHelp) {
    // Kind 2 was made before: no card holds the group, which ends while the finger glides.
    toGame(savedGame(2, MainScene::TUTORIAL_OPENING));
    auto s = screen();
    ASSERT_LT(stepUntil([&] { return s->tutorialMerge >= 3; }, 400), 400);
    EXPECT_FALSE(takes(s->header->menuButton.get())) << "locked while the mushrooms came";
    drag(*s->kinoko[4][4], *s->cell[3][3]);
    // True while a merge group is still at work; the groups are numbered from 1, so the loop
    // includes the maximum.
    auto anyGroup = [&] {
        for (int g = 1; g <= MainScene::KINOKO_MERGE_GROUP_MAX; ++g)
            if (s->kinokoMergeFlg[g]) return true;
        return false;
    };
    // A best rank of 2 proves little here, since kind 2 was made before. The merge is over when
    // the target cell holds rank 2 and no group is flagged any more.
    ASSERT_LT(stepUntil([&] { return s->kinokoMaxRank >= 2 && s->kinoko[3][3]->rank == 2 && !anyGroup(); }, 200),
              200);
    step(3);
    // Needed for the checks below: at step 7 the tutorial could be ending, and its own release of
    // the mask would free the same buttons.
    ASSERT_LT(s->tutorialMerge, 7) << "the finger still shows";
    EXPECT_EQ(s->tutorialEvent & MainScene::TUTORIAL_MERGE, 0);
    EXPECT_TRUE(takes(s->header->menuButton.get()));
    EXPECT_TRUE(takes(s->footer->kirifukiButton.get()));
    EXPECT_TRUE(takes(s->zukanButton.get()));
    EXPECT_FALSE(takes(s->header->helpButton.get())) << "the end of a group leaves help alone";
    // The tutorial still ends in its last step, a merge having taken place.
    ASSERT_LT(stepUntil([&] { return (s->tutorialEvent & MainScene::TUTORIAL_MERGE) != 0; }, 400), 400);
    // Help comes back with the end of the tutorial, which releases the whole mask, and not with
    // the end of the merge group.
    EXPECT_TRUE(takes(s->header->helpButton.get()));
}

}  // namespace
