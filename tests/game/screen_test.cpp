// The game screen built from a new game or a save written with plain SQL, its frame loop's
// ticks and gate, and its saves.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "popups/kinoko_syutsugen_pop.h"
#include "popups/popup_host.h"
#include "rt/runtime.h"
#include "shell/log_scene.h"
#include "pieces/board_marks.h"
#include "pieces/chara.h"
#include "pieces/chara_n.h"
#include "pieces/hud_controls.h"
#include "pieces/library_clip.h"
#include "pieces/picture_holders.h"
#include "pieces/placed_buttons.h"
#include "rt/number.h"
#include "rt/virtual_sound.h"
#include "store/error_screen.h"
#include "store/game_state.h"
#include "store/store_fixture.h"

namespace {

using game_test::GameScreen;
namespace fs = std::filesystem;

// The slot of a "VI" row as the file holds it (one line per slot).
int viSlot(const std::string& text, int index) {
    // Each pass moves to the character after the next line break, so after `index` passes `at`
    // stands at the wanted slot. In "4\n7\n9" slot 1 starts at position 2 and gives 7. The index
    // must lie within the list.
    std::size_t at = 0;
    for (int i = 0; i < index; ++i) at = text.find('\n', at) + 1;
    return std::stoi(text.substr(at, text.find('\n', at) - at));
}

TEST_F(GameScreen, TheFirstGameStartsOnTheSmallDeskAndIsSavedAtOnce) {
    // No save is prepared here, so the screen is built from new-game values.
    enterGame();
    MainScene& g = game();
    int cells = 0;
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) {
            // The small desk opens rows 2 to 4 and columns 2 to 5, which gives the 3 * 4 = 12
            // cells summed below.
            const bool open = i >= 2 && i <= 4 && j >= 2;
            // (the opening story that plays over a first game hides the board itself)
            EXPECT_EQ(g.map[i][j], open ? 1 : 0) << i << "," << j;
            cells += g.map[i][j];
            EXPECT_EQ(g.kinoko[i][j]->rank, 0);
            EXPECT_FALSE(g.kinoko[i][j]->visible());
        }
    EXPECT_EQ(cells, 12);
    ASSERT_TRUE(g.chara[1]);
    auto first = std::dynamic_pointer_cast<CharaN>(g.chara[1]->mc());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->charaRank(), 1);
    EXPECT_EQ(g.visibleCharaCount() <= 1, true);
    for (int i = 2; i <= 5; ++i) EXPECT_FALSE(g.chara[i]->visible()) << i;
    // The shelf is centred on this point, so a single kind stands exactly on it. With three kinds
    // the second one has this place.
    EXPECT_EQ(g.chara[1]->x(), 430);
    EXPECT_EQ(g.chara[1]->y(), 355);
    EXPECT_EQ(g.footer->orderButton->currentFrame(), 3) << "orders are locked";
    EXPECT_EQ(g.footer->rankHyoujiButton->currentFrame(), 2) << "rank labels off";
    EXPECT_FALSE(g.openingSkipButton) << "the first opening cannot be skipped";
    EXPECT_FALSE(find("openingSkipButton"));
    EXPECT_EQ(g.kirifuki, 40);
    EXPECT_EQ(g.footer->kirifukiButton->currentFrame(), 1);
    EXPECT_FALSE(g.feverButton->visible());
    EXPECT_FALSE(g.footer->mokuhyouButton->bikkuri->visible());
    EXPECT_EQ(g.header->money1Text->text(), "0");
    EXPECT_FALSE(g.header->moneyPointText->visible());

    // Every key of the game is in the file with its tag, and the game loads from now on.
    for (const auto& key : store_test::gameKeys()) {
        auto row = savedRow(key.key);
        ASSERT_TRUE(row) << key.key;
        // The tag tells the reader how to take the value apart: VI for a list with one line per
        // slot, P for a single value.
        EXPECT_EQ(row->type, key.listLength > 0 ? "VI" : "P") << key.key;
    }
    EXPECT_EQ(savedRow("loadOK")->value, "1");
    EXPECT_EQ(savedRow("kirifuki")->value, "40");
    EXPECT_EQ(savedRow("kinokoHasseiJisseki")->value, "3");
    EXPECT_EQ(viSlot(savedRow("kinokoUsed")->value, 1), 1);
}

TEST_F(GameScreen, RewardsLeftPendingAreCreditedAndSavedByTheBuild) {
    prepareGame({{"money", "10"}, {"orderHousyuuTemp", "100"}, {"feverBonus", "50"}});
    enterGame();
    // 10 + 100 + 50. Both pending amounts must be saved as 0 along with the new money, or the next
    // build would pay them a second time.
    EXPECT_EQ(game().money, 160);
    EXPECT_EQ(savedRow("money")->value, "160");
    EXPECT_EQ(savedRow("orderHousyuuTemp")->value, "0");
    EXPECT_EQ(savedRow("feverBonus")->value, "0");
}

TEST_F(GameScreen, APieceOfTheSaveStandsOnItsCellAndAHeldPieceIsSavedThere) {
    prepareGame({{"bookRank", "14"}});
    // Row 4, column 3 is slot (4 - 1) * 5 + 3 = 18, the number that returns in the piece's name
    // and in the saved lists below.
    prepareList("kinokoRank", board({{4, 3, 7}}));
    prepareList("kinokoTime", board({{4, 3, 12}}));
    enterGame();
    Kinoko& piece = *game().kinoko[4][3];
    EXPECT_EQ(piece.rank, 7);
    EXPECT_EQ(piece.time, 12);
    EXPECT_TRUE(piece.visible());
    EXPECT_EQ(piece.picture()->currentFrame, 7);
    EXPECT_EQ(find("kinoko_18"), &piece);
    EXPECT_DOUBLE_EQ(piece.x(), 275.1);
    EXPECT_DOUBLE_EQ(piece.y(), 659.7);

    // Held: the piece follows the finger while its cell keeps its rank.
    game().catchFlg = 1;
    game().kinokoTemp->rank = 7;
    game().kinokoTemp->setVisible(true);
    piece.setVisible(false);
    suspend();
    // The save takes the rank from the cell's own piece even while it is hidden. Leaving hidden
    // pieces out would lose the held one if the app were closed during the drag.
    EXPECT_EQ(viSlot(savedRow("kinokoRank")->value, 18), 7);
    EXPECT_EQ(viSlot(savedRow("kinokoTime")->value, 18), piece.time);
    resume();
}

TEST_F(GameScreen, EveryPieceEarnsItsKindsOutputEachSecondOfPlay) {
    prepareGame({{"money", "1000"}, {"bookRank", "14"}});
    prepareList("kinokoRank", board({{1, 1, 1}, {2, 2, 2}, {5, 5, 7}}));
    enterGame();
    // A kind earns three to the power of its rank less one: 1 for rank 1, 3 for rank 2 and 3^6 =
    // 729 for rank 7, together 733 a second.
    const double perSecond = 1 + 3 + 729;
    EXPECT_EQ(game().boardOutput, perSecond);
    // Read here instead of assuming 1000, because frames have already run while the screen
    // settled.
    const double before = game().money;
    seconds(1);
    EXPECT_EQ(game().money, before + perSecond);
    seconds(2);
    EXPECT_EQ(game().money, before + 3 * perSecond);
    const auto text = GameState::getMoneySpecStringText(game().money);
    EXPECT_EQ(game().header->money1Text->text(), text[0]);
    EXPECT_EQ(game().header->money2Text->text(), text[1]);
    EXPECT_EQ(game().header->money3Text->text(), "A");
    EXPECT_TRUE(game().header->moneyPointText->visible());
    EXPECT_EQ(game().header->money1Text->x(), -63) << "the long form";
}

TEST_F(GameScreen, TheSpawnTickComesTwiceASecondAtAnEvenAndAnOddRate) {
    prepareGame();
    enterGame();
    // At 25 frames half a second is 12.5 frames, so ticks at a fixed whole number of frames would
    // drift. Two ticks must still fall in every 25 frames.
    for (int fps : {24, 25}) {
        main().fps = fps;
        // The tick count and the frame count of play both start from 0, so the steps below begin
        // on a whole second. The count is not cleared again, so 8 stands for all four seconds.
        game().kinokoSyutsugenTime = 0;
        game().playFlgOnKeikaFrame = 0;
        step(fps);
        EXPECT_EQ(game().kinokoSyutsugenTime, 2) << fps << " frames a second";
        step(fps * 3);
        EXPECT_EQ(game().kinokoSyutsugenTime, 8) << fps << " frames a second";
    }
}

TEST_F(GameScreen, ThePlayGateHoldsTheEconomy) {
    prepareGame();
    enterGame();
    MainScene& g = game();
    EXPECT_TRUE(g.playFlgCheck());
    struct Hold {
        const char* what;
        std::function<void(MainScene&)> set;
    };
    // Each entry must close the gate by itself. The tutorial entries take one bit out of a full
    // 255. For 4 the missing bit is enough, while 16 and 128 also need their own counter above 0,
    // which means that the tutorial is under way.
    const std::vector<Hold> holds = {
        {"desk rank-up", [](MainScene& m) { m.bookRankUpEvent = 1; }},
        {"new kind", [](MainScene& m) { m.newKinokoEvent = 2; }},
        {"fever result", [](MainScene& m) { m.feverEvent = 8; }},
        {"snail gives back", [](MainScene& m) { m.gomiCancelEvent = 1; }},
        {"sprayer tutorial", [](MainScene& m) { m.tutorialEvent = 255 - 4; }},
        {"unit tutorial", [](MainScene& m) { m.tutorialEvent = 255 - 16, m.tutorialTani = 1; }},
        {"snail tutorial", [](MainScene& m) { m.tutorialEvent = 255 - 128, m.tutorialGomi = 2; }},
        {"opening replay", [this](MainScene&) { main().pro->setPlayOpening(1); }},
    };
    for (const auto& hold : holds) {
        hold.set(g);
        EXPECT_FALSE(g.playFlgCheck()) << hold.what;
        // Everything an entry may have set is undone before the next one, and the open gate is
        // checked again, so no entry can pass because of an earlier one. The opening replay is
        // kept outside the screen and has its own reset.
        g.bookRankUpEvent = g.newKinokoEvent = g.feverEvent = g.gomiCancelEvent = 0;
        g.tutorialEvent = 255;
        g.tutorialTani = g.tutorialGomi = 0;
        main().pro->setPlayOpening(0);
        EXPECT_TRUE(g.playFlgCheck()) << "after " << hold.what;
    }
    // A later tutorial waiting for its trigger holds nothing.
    g.tutorialEvent = 255 - 16;
    EXPECT_TRUE(g.playFlgCheck());

    // Held: no income, while the play clock goes on.
    g.money = 0;
    // Rank 1 is a kind that earns in play, so the money staying at 0 is not just the result of an
    // empty board.
    g.kinoko[3][3]->rank = 1;
    g.bookRankUpEvent = 1;
    const int playTime = g.playTime;
    seconds(2);
    EXPECT_EQ(g.money, 0);
    EXPECT_EQ(g.playTime, playTime + 2);
}

TEST_F(GameScreen, ThePlayClockStartsAgainAboveItsCap) {
    // The cap itself still loads as a valid value; the next second would pass it. Unlike the
    // counters of jissekiAdd, which stay at their cap, the clock goes back to 0.
    prepareGame({{"playTime", "999999999"}});
    enterGame();
    // Puts the play clock at the start of a second, so that exactly one tick falls into the second
    // that follows.
    game().playKeikaFrame = 0;
    seconds(1);
    EXPECT_EQ(game().playTime, 0);
}

TEST_F(GameScreen, TheMarksBlinkTogetherOnOnePhase) {
    prepareGame();
    enterGame();
    // Set close to the end of the cycle to reach its turn quickly: 64 is followed by 2, not by 0
    // or 1.
    game().bikkuriFrame = 62;
    step();
    EXPECT_EQ(game().bikkuriFrame, 63);
    step();
    EXPECT_EQ(game().bikkuriFrame, 64);
    step();
    EXPECT_EQ(game().bikkuriFrame, 2);
    auto* mark = game().zukanButton->bikkuri.get();
    game().bikkuriVisible(mark, true);
    EXPECT_TRUE(mark->visible());
    // The mark takes the shared phase when it is shown, here 2, instead of starting its own
    // animation. Marks shown at different moments therefore blink in step.
    EXPECT_EQ(mark->currentFrame(), 2);
    EXPECT_FALSE(mark->mouseEnabled());
}

TEST_F(GameScreen, EveryShelfGreetingStaysOnTheStage) {
    prepareGame({{"pageNo", "12"}, {"pageNoMax", "12"}, {"kinokoMaxRank", "12"}});
    enterGame();
    MainScene& g = game();
    for (int i = 1; i <= 5; ++i) {
        auto& bubble = g.charaFukidashi[i];
        ASSERT_TRUE(bubble && g.chara[i]->visible()) << i;
        // The bounds depend on the current frame, so the bubble has to be open before it is
        // measured. The width check below keeps a small, closed bubble from passing the edge
        // checks unnoticed.
        bubble->gotoAndStop(20);  // fully open
        // Bounds are taken in stage coordinates, where the visible width runs from 0 to 640
        // wherever the bubble's parent stands.
        const rt::Rectangle box = bubble->getBounds(&runtime->stage());
        EXPECT_GE(box.x, 0) << "greeting " << i;
        EXPECT_LE(box.x + box.width, 640) << "greeting " << i;
        EXPECT_GT(box.width, 150) << "greeting " << i << " is open";
    }
}

TEST_F(GameScreen, TheShelfShowsTheSpawnWindowAndNewKindsWalkIn) {
    prepareGame({{"pageNo", "3"}, {"pageNoMax", "12"}, {"kinokoMaxRank", "12"}});
    enterGame();
    MainScene& g = game();
    auto at = [&](int i) { return std::pair{g.chara[i]->x(), g.chara[i]->y()}; };
    // Neighbours stand 76 apart across and 23 down, and the row is centred on (430, 355). Three
    // kinds start at 430 - 76 = 354. Four start at 430 - 1.5 * 76 = 316 and end at 544.
    EXPECT_EQ(at(1), (std::pair{354.0, 332.0}));
    EXPECT_EQ(at(2), (std::pair{430.0, 355.0}));
    EXPECT_EQ(at(3), (std::pair{506.0, 378.0}));
    EXPECT_FALSE(g.chara[4]->visible());
    EXPECT_TRUE(g.kinokoSyutsugenRankMaxButton->visible()) << "below the highest level";

    g.changeSyutsugenKinoko(4);
    EXPECT_EQ(at(1), (std::pair{316.0, 320.5}));
    EXPECT_EQ(at(3), (std::pair{468.0, 366.5}));
    // A new kind starts 640 left of its place and 94 above it, so it is outside the stage at
    // first. The kinds already on the shelf move to their new places directly.
    EXPECT_EQ(at(4), (std::pair{544.0 - 640, 389.5 - 94})) << "rank 4 walks in";
    // Slots 1 to 5 stand for the places on the shelf and slot 0 stays unused. Only the fourth
    // place holds a kind that was not there before.
    EXPECT_EQ(g.kinokoUseEvent, (game::IntList<6>{0, 0, 0, 0, 1, 0}));

    // The walk-in marks are cleared by hand before each change, so that the next comparison shows
    // only what that change has set.
    g.kinokoUseEvent.fill(0);
    g.changeSyutsugenKinoko(5);
    g.kinokoUseEvent.fill(0);
    // The window holds at most five kinds and ends at the chosen level: level 5 shows ranks 1 to 5
    // and level 12 shows 8 to 12. The two have no kind in common.
    g.changeSyutsugenKinoko(12);
    EXPECT_EQ(g.kinokoUseEvent, (game::IntList<6>{0, 1, 1, 1, 1, 1})) << "ranks 8 to 12 are all new";
    for (int i = 1; i <= 5; ++i) {
        auto clip = std::dynamic_pointer_cast<CharaN>(g.chara[i]->mc());
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->charaRank(), 7 + i);
    }
    // The spawn-level button shows the window's ends.
    EXPECT_TRUE(g.kinokoSyutsugenButton->rank1_1->visible());
    EXPECT_FALSE(g.kinokoSyutsugenButton->rank1_2->visible());
    EXPECT_EQ(g.kinokoSyutsugenButton->rank1_1->x(), -29);
    EXPECT_EQ(g.kinokoSyutsugenButton->rank2_1->x(), 36);
    EXPECT_EQ(g.kinokoSyutsugenButton->rank2_2->x(), 50);
}

TEST_F(GameScreen, BadgesAndTheDeskRankInDigits) {
    prepareGame({{"kinokoMaxRank", "10"}, {"bookRank", "9"}});
    prepareList("kinokoRank", board({{2, 2, 9}, {2, 3, 10}}));
    enterGame();
    MainScene& g = game();
    auto badge = [&](int i, int j) {
        return std::dynamic_pointer_cast<RankHyouji>(g.kinoko[i][j]->rankHyouji());
    };
    auto nine = badge(2, 2), ten = badge(2, 3);
    // Frame 2 marks a piece whose rank equals kinokoMaxRank, which is 10 in this save, so the 9
    // keeps the plain frame 1.
    EXPECT_EQ(nine->currentFrame(), 1);
    EXPECT_EQ(nine->rank1->x(), 0);
    EXPECT_FALSE(nine->rank2->visible());
    EXPECT_EQ(ten->currentFrame(), 2) << "the best rank made";
    EXPECT_EQ(ten->rank1->x(), -8);
    EXPECT_EQ(ten->rank2->x(), 8);
    // A digit's picture is on the frame one above its value, as frames count from 1: the 1 of ten
    // is on frame 2 and the 0 on frame 1.
    EXPECT_EQ(ten->rank1->sprite()->currentFrame, 2);
    EXPECT_EQ(ten->rank2->sprite()->currentFrame, 1);

    struct DeskCase {
        int rank;
        bool twoDigits, top;
        double firstX;
    };
    // One digit is centred at -92.5, while two digits move the first to -100 to make room for the
    // second. Rank 24 shows the top mark instead of digits, so its firstX is a filler that is not
    // compared.
    for (const DeskCase& c : {DeskCase{9, false, false, -92.5},
                              {10, true, false, -100},
                              {23, true, false, -100},
                              {24, false, true, 0}}) {
        g.bookRank = c.rank;
        g.setBookRankMC();
        EXPECT_EQ(g.header->bookRankMax->visible(), c.top) << c.rank;
        EXPECT_EQ(g.header->bookRank1->visible(), !c.top) << c.rank;
        EXPECT_EQ(g.header->bookRank2->visible(), c.twoDigits) << c.rank;
        if (!c.top) {
            EXPECT_EQ(g.header->bookRank1->x(), c.firstX) << c.rank;
        }
    }
}

TEST_F(GameScreen, AnEmptySprayerIsBuiltRefilling) {
    prepareGame({{"kirifuki", "0"}, {"kirifukiKaifukuTime", "300"}});
    enterGame();
    // The save prepared here holds only an empty sprayer and a remaining time. The build has to
    // start the refill from them, or the sprayer would stay at 0 after a restart.
    EXPECT_EQ(game().kirifukiKaifukuFlg, 1);
    EXPECT_EQ(game().kirifukiKaifukuTimeMax, 900);
    EXPECT_EQ(game().footer->kirifukiButton->currentFrame(), 3);
    EXPECT_EQ(game().footer->kirifukiText->text(), "0");
}

TEST_F(GameScreen, DeskRanksAboveFourteenOpenTheWholeBoardAndGrowTheSprayer) {
    for (auto [rank, size] : {std::pair{24, 50}, {15, 41}}) {
        // The running app is stopped before the next save is written, so that each round builds
        // its screen from its own rank.
        stop();
        prepareGame({{"bookRank", std::to_string(rank)}, {"exp", "500"}});
        enterGame();
        MainScene& g = game();
        EXPECT_EQ(g.kirifukiMax, size);
        EXPECT_EQ(g.footer->kirifukiMaxText->text(), std::to_string(size));
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j) EXPECT_TRUE(g.cell[i][j]->visible());
        for (int k = 1; k <= 36; ++k) EXPECT_FALSE(g.kokeVec[k]->visible()) << k;
        // At the top desk rank there is nothing left to collect experience for: the stored 500 is
        // dropped and the meter is drawn full.
        if (rank == 24) {
            EXPECT_EQ(g.exp, 0);
            EXPECT_EQ(g.header->meter->scaleX(), 1);
        }
    }
}

TEST_F(GameScreen, MossStaysOnTheCellsThatAreStillClosed) {
    prepareGame({{"bookRank", "3"}});
    enterGame();
    // Ranks 1 and 2 cleared three patches each.
    for (int k = 1; k <= 36; ++k) EXPECT_EQ(game().kokeVec[k]->visible(), k > 6) << k;
}

TEST_F(GameScreen, AGoalIsEarnedOnceWithItsSoundToastAndMark) {
    prepareGame();
    enterGame();
    MainScene& g = game();
    auto sounds = [&] {
        // Counts over the whole sound log, so the expected numbers add up through the test: 1
        // after the first goal, still 1 after its repeat and 3 after two more.
        int n = 0;
        for (const auto& e : platform.sound->log())
            if (e.kind == rt::SoundLogEntry::Kind::play && e.name == "se_jissekiGet") ++n;
        return n;
    };
    // Goal 5 is reached at 1000, and reaching it exactly is enough: 999 leaves the flag at 0.
    g.jissekiUpdate(5, 999);
    EXPECT_EQ(g.jissekiFlg[5], 0);
    EXPECT_EQ(sounds(), 0);
    g.jissekiUpdate(5, 1000);
    EXPECT_EQ(g.jissekiFlg[5], 1);
    EXPECT_EQ(sounds(), 1);
    EXPECT_TRUE(g.footer->mokuhyouButton->bikkuri->visible());
    ASSERT_TRUE(g.jissekiOshirase);
    EXPECT_EQ(g.jissekiOshirase->currentFrame(), 3);
    EXPECT_EQ(g.jissekiOshirase->y(), 821 + g.saShita);
    // A notice only: taps go through it to what it passes over.
    EXPECT_FALSE(g.jissekiOshirase->mouseEnabled());
    EXPECT_FALSE(g.jissekiOshirase->mouseChildren());
    // The value is far over the limit again, but the flag is already set, so neither the sound nor
    // the toast may come a second time.
    g.jissekiUpdate(5, 5000);
    EXPECT_EQ(sounds(), 1) << "earned once";

    // Two goals in one step: both sound, the toast shows the last.
    g.jissekiUpdate(6, 10000);
    g.jissekiUpdate(19, 15);
    EXPECT_EQ(sounds(), 3);
    EXPECT_EQ(g.jissekiFlg[6], 1);
    EXPECT_EQ(g.jissekiFlg[19], 1);
    auto name = pieces::childAtPathAs<rt::TextField>(*g.jissekiOshirase, "mc.jissekiNameText");
    EXPECT_EQ(name->text(), "奇跡の結晶");
    // The placeholders past 24 are never earned.
    g.jissekiUpdate(30, 999999999);
    EXPECT_EQ(g.jissekiFlg[30], 0);

    // The goals' mark comes back with the save (made when the app is suspended).
    suspend();
    stop();
    start();
    settle();
    controller().toScene(sceneClass<MainScene>());
    settle();
    EXPECT_TRUE(game().footer->mokuhyouButton->bikkuri->visible());
}

TEST_F(GameScreen, AStoredGameWithBrokenKeysLoadsTheRest) {
    prepareGame(
        {{"money", "abc"}, {"bookRank", "x"}, {"kirifuki", "12"}, {"pageNo", "2"}, {"pageNoMax", "2"}});
    // Twenty slots instead of 26. The list must not be loaded in part, so all 25 cells are
    // expected empty below.
    saveRow("kinokoRank", game_test::viText(std::vector<int>(20, 5)), "VI");
    enterGame();
    MainScene& g = game();
    EXPECT_EQ(g.money, 0);
    EXPECT_EQ(g.header->money1Text->text(), "0");
    EXPECT_EQ(g.bookRank, 1);
    EXPECT_EQ(g.kirifuki, 12);
    EXPECT_EQ(g.pageNo, 2);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) EXPECT_EQ(g.kinoko[i][j]->rank, 0);
    // The next save is whole again.
    EXPECT_EQ(savedRow("money")->value, "0");
    const std::string board = savedRow("kinokoRank")->value;
    // Every slot ends with a line break, so 26 of them mean a list of full length.
    EXPECT_EQ(std::count(board.begin(), board.end(), '\n'), 26);
}

TEST_F(GameScreen, StoredValuesOutOfRangeStartAsInANewGameAndAreSavedSo) {
    prepareGame({{"money", "-1e+18"},
                 {"exp", "-5"},
                 {"feverTime", "-1000000000000000000"},
                 {"feverInterval", "4294967306"},
                 {"kirifukiTicket", "2147483648"},
                 {"kinokoMaxRank", "5"},
                 {"bookRank", "3"}});
    std::vector<int> times(26, 0);
    // Slot 7 is row 2, column 2, the cell of the rank 4 piece prepared below. Each list is judged
    // on its own: the times are refused as a whole while the ranks load, so the piece stays and
    // its time starts at 0.
    times[7] = -1;
    prepareList("kinokoTime", times);
    prepareList("kinokoRank", board({{2, 2, 4}}));
    enterGame();
    MainScene& g = game();
    EXPECT_EQ(g.money, 0);
    EXPECT_EQ(g.header->money1Text->text(), "0");
    EXPECT_EQ(g.exp, 0);
    EXPECT_EQ(g.feverTime, 0);
    // The stored 4294967306 would be 10 if it were cut to 32 bits, so a 0 here shows that it was
    // refused and not wrapped.
    EXPECT_EQ(g.feverInterval, 0);
    EXPECT_EQ(g.feverEvent, 0) << "no fever runs";
    EXPECT_EQ(g.kirifukiTicket, 0);
    EXPECT_EQ(g.kinoko[2][2]->time, 0);
    // What loaded in range stays.
    EXPECT_EQ(g.bookRank, 3);
    EXPECT_EQ(g.kinokoMaxRank, 5);
    EXPECT_EQ(g.kinoko[2][2]->rank, 4);
    // The build's save writes the new-game values back.
    for (const char* key : {"money", "exp", "feverTime", "feverInterval", "kirifukiTicket"})
        EXPECT_EQ(savedRow(key)->value, "0") << key;
    EXPECT_EQ(savedRow("kinokoTime")->value, game_test::viText(std::vector<int>(26, 0)));
}

TEST_F(GameScreen, ASaveEmptiedToNothingNeverCostsTheGameItsBackup) {
    prepareGame({{"bookRank", "12"}, {"money", "5000"}});
    enterGame();  // the switch copies the game to the backup
    stop();
    const fs::path backup = dataDir() / "taviDB_BACKUP.db";
    // The backup is made an hour older, so that the emptied save is plainly the newer of the two
    // files.
    fs::last_write_time(backup, fs::last_write_time(backup) - std::chrono::hours(1));
    fs::resize_file(saveFile(), 0);

    enterGame();
    OneSQL& owner = store().oneSQL;
    ASSERT_TRUE(owner.dead());
    // rfind with position 0 looks at the start of the text only, so this checks the prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(owner.errorMessage().rfind("<br> エラーコード：1", 0), 0u) << owner.errorMessage();
    ASSERT_TRUE(owner.errorScreen()->errBtn->visible());
    // Under the screen a new game runs, and the next switch copies nothing over the backup.
    EXPECT_EQ(game().bookRank, 1);
    // A switch of screens normally copies the save to the backup. With the store dead it must not,
    // or the new game would replace the only good copy.
    controller().toScene(sceneClass<MainScene>());
    settle();
    EXPECT_EQ(store_test::readRows(backup.string())["bookRank"].value, "12");

    // The restore works on the files and its message asks for a restart, so the app is stopped and
    // built again before the old game can be expected.
    owner._backup();
    EXPECT_EQ(owner.errorMessage(), "バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。");
    stop();
    enterGame();
    EXPECT_FALSE(store().oneSQL.dead()) << store().oneSQL.errorMessage();
    EXPECT_EQ(game().bookRank, 12);
    EXPECT_EQ(game().money, 5000);
}

TEST_F(GameScreen, AVideoRewardIsSavedAtOnce) {
    prepareGame({{"orderInterval", "500"}, {"kinokoMaxRank", "6"}, {"orderCharaNo", "2"}});
    enterGame();
    suspend();  // the video suspends the app: the screen saves before the reward
    EXPECT_EQ(savedRow("orderInterval")->value, "500");
    // The save of the suspension has already been made with the old interval. The reward therefore
    // has to write its own changes; if the app were closed before it resumed, they would be lost.
    game().setRewardOrder();
    EXPECT_EQ(savedRow("orderInterval")->value, "0") << "saved while the app is still suspended";
    EXPECT_EQ(savedRow("dougaJisseki")->value, "1");
    resume();
}

TEST_F(GameScreen, EveryPlacedChildIsInTheLayoutWithItsKind) {
    prepareGame();
    enterGame();
    MainScene& g = game();
    // The layout as the library makes it, before the build takes anything out of it.
    auto art = scenario::sharedLibrary()->create(MainScene::ART_NAME);
    ASSERT_TRUE(art);
    std::vector<pieces::NamedChild> children = g.namedChildren();
    // A lower bound, so that the loop below cannot pass just because the list came back short or
    // empty.
    EXPECT_GE(children.size(), 70u);
    for (const auto& child : children) {
        auto found = pieces::childAtPath(*art, child.path);
        ASSERT_TRUE(found) << child.path;
        EXPECT_TRUE(child.isRightKind(found.get())) << child.path << " is not a " << child.kind;
        // A child that is a library clip has named children of its own. These are looked up from
        // that clip and not from the screen, one level down.
        if (auto* part = dynamic_cast<const LibraryClip*>(found.get()))
            for (const auto& inner : part->namedChildren()) {
                auto innerFound = pieces::childAtPath(*part, inner.path);
                ASSERT_TRUE(innerFound) << child.path << "." << inner.path;
                EXPECT_TRUE(inner.isRightKind(innerFound.get())) << child.path << "." << inner.path;
            }
    }
    // The markers stand in their order, so each layer draws over the ones before it.
    int last = -1;
    for (const auto& marker :
         {g.layerCellDummy, g.layerMapDummy, g.layerKinokoTempDummy, g.layerKinokoMergeMCDummy,
          g.layerComboDummy, g.layerFeverDummy, g.layerKiriDummy, g.layerWindowKeyDummy, g.layerOrderBoxDummy,
          g.layerPopDummy, g.layerEnsyutsuDummy}) {
        // All markers must be children of the same clip for their indices to be comparable. A
        // strictly rising index also rules out the same marker standing for two layers.
        const int index = g.mc->getChildIndex(*marker);
        EXPECT_GT(index, last) << marker->name();
        last = index;
        ASSERT_TRUE(marker->asInteractive());
        // The markers take no mouse input, so they cannot catch a tap meant for something under
        // them.
        EXPECT_FALSE(marker->asInteractive()->mouseEnabled()) << marker->name();
    }
    // A clip made at run time goes in just below its marker, above the one put there before.
    auto a = std::make_shared<rt::MovieClip>(), b = std::make_shared<rt::MovieClip>();
    g.insertBelow(a, g.layerPopDummy);
    g.insertBelow(b, g.layerPopDummy);
    // Read upwards the order is a, b, marker: the later clip is drawn over the earlier one, and
    // both stay below whatever lies above the marker.
    EXPECT_EQ(g.mc->getChildIndex(*b) + 1, g.mc->getChildIndex(*g.layerPopDummy));
    EXPECT_EQ(g.mc->getChildIndex(*a) + 1, g.mc->getChildIndex(*b));
}

TEST_F(GameScreen, LeavingTheScreenSavesAndFreesItsClips) {
    prepareGame({{"money", "5"}});
    prepareList("kinokoRank", board({{3, 3, 4}}));
    enterGame();
    // Weak pointers watch the objects without keeping them alive; a shared pointer held here would
    // itself prevent the release that is checked at the end.
    std::weak_ptr<Kinoko> piece = game().kinoko[3][3];
    std::weak_ptr<rt::MovieClip> art = game().mc;
    // Changed in memory only, after the load. The 6 found in slot (3 - 1) * 5 + 3 = 13 therefore
    // proves that leaving the screen made a save.
    game().kinoko[3][3]->rank = 6;
    controller().toScene(sceneClass<MainScene>());
    settle();
    EXPECT_EQ(viSlot(savedRow("kinokoRank")->value, 13), 6);
    EXPECT_EQ(game().kinoko[3][3]->rank, 6) << "the new screen loads the save";
    // Both stay alive if anything still owns them after the switch, such as a listener or two
    // clips that hold each other.
    EXPECT_TRUE(piece.expired());
    EXPECT_TRUE(art.expired());
}

}  // namespace

namespace {

TEST_F(GameScreen, OnlyATestBuildKeepsItsStatisticsWithTheGame) {
    for (bool test : {false, true}) {
        stop();
        // Set while no app is running, so that the whole build and its first save see the same
        // kind of build.
        testFlag = test;
        prepareGame();
        enterGame();
        EXPECT_EQ(savedRow("playTimeLog").has_value(), test);
        EXPECT_EQ(savedRow("houchiTimeLogOnly").has_value(), test);
        if (test) {
            const std::string log = savedRow("kinokoMaxRankLog")->value;
            // One line for each slot: the log has 100 slots and is saved whole even when nothing
            // has been logged yet.
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 100);
        }
    }
    testFlag = false;
}

}  // namespace

namespace {

TEST_F(GameScreen, ATestBuildLogsItsPlayAndIdleTimeAndEachUnlock) {
    for (bool test : {false, true}) {
        SCOPED_TRACE(test ? "test build" : "release build");
        stop();
        // The second round must not find rows or a backup left by the first, so the whole data
        // directory goes while the app is stopped.
        std::filesystem::remove_all(dataDir());
        testFlag = test;
        // An empty board earns no idle bonus, so no popup holds play back.
        prepareGame({{"pageNoMax", "1"}, {"pageNo", "1"}, {"kinokoMaxRank", "3"}, {"bookRank", "4"},
                     {"money", "1000000000"}});
        enterGame();
        MainScene& g = game();
        seconds(5);
        if (test) {
            // Play ticks fall on whole seconds counted from the screen's own start, so the five
            // seconds driven here may hold only four full ones.
            EXPECT_GE(g.playTimeLogOnly, 4) << "a second of play each";
            EXPECT_LE(g.playTimeLogOnly, 5);
        } else {
            EXPECT_EQ(g.playTimeLogOnly, 0);
        }
        // The departure is put 7200 seconds, given in milliseconds, before now. houchiBonus
        // measures the absence from this stamp, so no real waiting is needed.
        store().data.set("chudanTimeMoney", Value(rt::Runtime::current().clock().wallMs() - 7200 * 1000.0));
        g.houchiBonus();
        EXPECT_EQ(g.houchiTimeLogOnly, test ? 7200 : 0) << "the idle seconds";

        auto confirm = popups::openAs<KinokoKaihouKakuninPop>(g.kinokoKaihouKakuninPop, g, *g.layerPopDummy);
        ASSERT_TRUE(confirm);
        // The answer is set as a tap on the button would leave it, and the next frame acts on it.
        confirm->onButtonFlg = KinokoKaihouKakuninPop::YES;
        step();
        ASSERT_EQ(g.pageNoMax, 2);
        // Read after the frame that made the purchase, since that frame may itself have completed
        // a second of play.
        const int32_t played = g.playTimeLogOnly;
        // The figures of the moment kind 2 was bought, in its slot.
        EXPECT_EQ(g.kinokoMaxRankLog[2], test ? 3 : 0);
        EXPECT_EQ(g.playTimeLog[2], test ? played : 0);
        EXPECT_EQ(g.houchiTimeLog[2], test ? 7200 : 0);
        EXPECT_EQ(g.joukaRankLog[2], test ? 4 : 0);
        EXPECT_EQ(g.kinokoMaxRankLog[1] + g.kinokoMaxRankLog[3], 0) << "no other slot";
        if (!test) continue;

        // The state viewer shows the four lists from slot 0, as the game screen left them.
        controller().toScene(sceneClass<LogScene>());
        settle();
        auto viewer = std::dynamic_pointer_cast<LogScene>(controller().targetScene);
        ASSERT_TRUE(viewer);
        auto row = [&](int n) {
            std::string text = viewer->contentList[n]->rankMaxText->text();
            // Zero-width spaces are taken out before comparing. In UTF-8 each one is three bytes
            // long, hence the 3.
            for (std::size_t at; (at = text.find("\u200B")) != std::string::npos;) text.erase(at, 3);
            return text;
        };
        // Builds the text of a 100-slot list with one figure: slots 0 and 1, then slot 2, then 97
        // more zeros.
        auto list = [](int32_t slot2) {
            std::string text = "0,0," + std::to_string(slot2);
            for (int i = 3; i < 100; ++i) text += ",0";
            return text;
        };
        EXPECT_EQ(row(54), list(3));
        EXPECT_EQ(row(55), list(played));
        EXPECT_EQ(row(56), list(7200));
        EXPECT_EQ(row(57), list(4));
    }
    testFlag = false;
}

TEST_F(GameScreen, ASuspensionStampsTheIdleClocksOnlyWhereItMay) {
    prepareGame();
    enterGame();
    // A flag of 0 says that the last absence is not settled yet. It protects a stamp that already
    // exists; with no stamp stored, the suspension writes one all the same.
    main().pro->setChudanOK_money(0);
    main().pro->setChudanOK_other(0);
    suspend();
    // The harness clock moves only when frames are driven, so the time read after the suspension
    // equals the time stamped during it.
    const double first = rt::Runtime::current().clock().wallMs();
    EXPECT_EQ(saved("chudanTimeMoney").number(), first) << "no stamp yet: both are written";
    EXPECT_EQ(saved("chudanTimeOther").number(), first);
    resume();
    seconds(5);
    // An absence not yet settled keeps its stamp; the other clock may be stamped again.
    main().pro->setChudanOK_money(0);
    main().pro->setChudanOK_other(1);
    suspend();
    EXPECT_EQ(saved("chudanTimeMoney").number(), first);
    EXPECT_GT(saved("chudanTimeOther").number(), first);
    EXPECT_EQ(savedRow("chudanTimeMoney")->value, rt::numberToString(first)) << "flushed at once";
    resume();
}

}  // namespace

namespace {

TEST_F(GameScreen, TheIdleBonusVideoPaysTheBonusTwiceOnce) {
    prepareGame({{"money", "10"}});
    enterGame();
    // The bonus amount is set directly, so no absence has to be played through. The reward adds it
    // twice: 10 + 2 * 100 = 210.
    game().houchiMoney = 100;
    main().pro->setChudanOK_money(0);
    suspend();
    game().setRewardHouchiBonus();
    EXPECT_EQ(game().money, 210);
    EXPECT_EQ(game().getRewardHouchiBonus, 1);
    EXPECT_EQ(main().pro->getChudanOK_money(), 1) << "the absence is settled";
    // The app is still suspended at this point, so the reward has to save by itself. The flag
    // checked above marks it as given.
    EXPECT_EQ(savedRow("money")->value, "210");
    EXPECT_EQ(savedRow("dougaJisseki")->value, "1");
    EXPECT_EQ(game().jissekiFlg[24], 1) << "the first paid video earns its goal";
    resume();
}

}  // namespace
