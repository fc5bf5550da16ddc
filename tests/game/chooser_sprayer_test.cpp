// The kind chooser's hold repeat and the unlock, the sprayer window's rubbing and its one
// jar, the book's pages and the interstitial after a card.
#include <gtest/gtest.h>

#include "popups/book_popups.h"
#include "popups/kinoko_syutsugen_pop.h"
#include "popups/kirifuki_kaifuku_pop.h"
#include "popups/panel_parts.h"
#include "popups/popup_host.h"
#include "ads/ad.h"
#include "ads/ad_manager.h"
#include "pieces/chara.h"
#include "pieces/kinoko.h"
#include "progress_fixture.h"

namespace {

using progress_test::ProgressGame;

// Adds nothing to ProgressGame; it gives the chooser, unlock, book and interstitial tests a suite
// name of their own.
class Progress : public ProgressGame {};

TEST_F(Progress, HeldPlusStepsOnThePressThreeFramesLaterThenEveryFour) {
    MainScene& g = game();
    // With 20 kinds to page through, the climb from 5 to 9 stays well below the top, so only the
    // repeat timing shapes the result.
    g.pageNoMax = 20;
    g.pageNo = 5;
    auto chooser = popups::openAs<KinokoSyutsugenPop>(g.kinokoSyutsugenPop, g, *g.layerPopDummy);
    ASSERT_TRUE(chooser);
    step(16);
    // Set once and not touched again by the test, so every later step in the loop comes from the
    // hold and not from a fresh press.
    chooser->onButtonFlg = KinokoSyutsugenPop::PLUS_DOWN;
    std::vector<int> levels;
    for (int i = 0; i < 12; ++i) {
        step();
        levels.push_back(chooser->nextPage);
    }
    // Entry 0 is the press's own frame: 5 becomes 6 at once, 7 comes at entry 3, then 8 at entry 7
    // and 9 at entry 11.
    EXPECT_EQ(levels, (std::vector<int>{6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 9}));
}

// The confirm window is opened directly, without the OK that leads to it, so the test can set the
// money at the moment of the yes. The two halves stand on either side of the limit: one unit
// short, then exactly enough.
TEST_F(Progress, TheUnlockTakesThePriceAgainAtYes) {
    MainScene& g = game();
    g.pageNoMax = 1;
    g.kinokoMaxRank = 2;
    // The kind priced here is number 2, the one the purchase adds when pageNoMax goes from 1 to 2.
    const double price = popups::kinokoNumber(2, 3);
    // Money gone between the OK and the yes: nothing is bought.
    g.money = price - 1;
    auto confirm = popups::openAs<KinokoKaihouKakuninPop>(g.kinokoKaihouKakuninPop, g, *g.layerPopDummy);
    ASSERT_TRUE(confirm);
    confirm->onButtonFlg = KinokoKaihouKakuninPop::YES;
    step();
    EXPECT_EQ(g.pageNoMax, 1);
    EXPECT_DOUBLE_EQ(g.money, price - 1);
    EXPECT_FALSE(g.kinokoKaihouKanryouPop);
    // A refused yes still closes the window. The field has to be empty again before the second
    // half opens a new window into it.
    EXPECT_LE(stepUntil([&] { return !g.kinokoKaihouKakuninPop; }, 60), 60);

    // Money equal to the price buys the kind and leaves nothing.
    g.money = price;
    confirm = popups::openAs<KinokoKaihouKakuninPop>(g.kinokoKaihouKakuninPop, g, *g.layerPopDummy);
    confirm->onButtonFlg = KinokoKaihouKakuninPop::YES;
    step();
    EXPECT_EQ(g.pageNoMax, 2);
    // An exact comparison is fine here, since a double minus an equal double is exactly zero.
    EXPECT_EQ(g.money, 0);
    EXPECT_TRUE(popups::as<KinokoKaihouKanryouPop>(g.kinokoKaihouKanryouPop));
}

class Sprayer : public ProgressGame {
protected:
    // Opens the window at the very start of a 900 s wait, then runs 40 frames before handing it
    // over. The result may be null, so each caller asserts it first.
    std::shared_ptr<KirifukiKaifukuPop> openWindow() {
        MainScene& g = game();
        g.kirifukiKaifukuFlg = 1;
        g.kirifukiKaifukuTime = 0;
        g.kirifukiKaifukuTimeMax = 900;
        auto window = popups::openAs<KirifukiKaifukuPop>(g.kirifukiKaifukuPop, g, *g.layerPopDummy);
        step(40);
        return window;
    }
};

TEST_F(Sprayer, OneTouchTakesEveryDropletUnderIt) {
    auto window = openWindow();
    ASSERT_TRUE(window);
    // Three droplets on one spot, nothing else shown.
    for (int i = 1; i <= KirifukiKaifukuPop::SUITEKI_MAX; ++i) window->suiteki[i]->setVisible(false);
    // The droplets are numbered from 1, up to and including SUITEKI_MAX. Droplet 1 stays hidden
    // and only lends its position as the shared spot.
    for (int i : {4, 5, 6}) {
        window->suiteki[i]->setVisible(true);
        window->suiteki[i]->setPosition(window->suiteki[1]->x(), window->suiteki[1]->y());
    }
    // The touch is given in stage coordinates, so the droplet's origin is converted. It is read
    // before the step, because a droplet that has been taken moves away.
    const rt::Point at = window->suiteki[4]->localToGlobal({0, 0});
    // Only the difference is checked below, so sounds played while the window opened do not count.
    const int before = played("se_suiteki");
    window->onButtonDownFlg = 1;
    window->moveX = at.x;
    window->moveY = at.y;
    step();
    for (int i : {4, 5, 6}) EXPECT_GE(window->suitekiEvent[i], 1) << i;
    EXPECT_EQ(played("se_suiteki") - before, 3);
    // They fly into the gauge and each takes 2 s off the wait.
    EXPECT_LE(stepUntil([&] { return game().kirifukiKaifukuTime >= 6; }, 100), 100);
    EXPECT_EQ(game().suitekiKaisyuuJisseki, 3);
}

TEST_F(Sprayer, TheEndOfTheWaitStartsOneJarAndRubbingThenTakesNothing) {
    auto window = openWindow();
    ASSERT_TRUE(window);
    MainScene& g = game();
    // The wait is put at its full 900 s and the update called by hand, so the jar starts without a
    // frame passing in between.
    g.kirifukiKaifukuTime = g.kirifukiKaifukuTimeMax;
    window->kirifukiKaifukuTimeUpdate();
    auto jar = g.waterMC1;
    ASSERT_TRUE(jar);
    window->kirifukiKaifukuTimeUpdate();  // a second way of ending the wait in the same moment
    // The same pointer shows that the second call neither replaced the jar nor started another;
    // waterEvent staying at 1 shows that it did not move the first one on.
    EXPECT_EQ(g.waterMC1, jar);
    EXPECT_EQ(window->waterEvent, 1);
    const int before = played("se_suiteki");
    // One showing droplet is enough. It is touched in the same way as in the test above, where the
    // touch does play the sound.
    for (int i = 1; i <= KirifukiKaifukuPop::SUITEKI_MAX; ++i)
        if (window->suiteki[i]->visible()) {
            const rt::Point at = window->suiteki[i]->localToGlobal({0, 0});
            window->onButtonDownFlg = 1;
            window->moveX = at.x;
            window->moveY = at.y;
            break;
        }
    step();
    EXPECT_EQ(played("se_suiteki"), before);
}

TEST_F(Progress, TheBookHasAPageForEveryNineKindsMade) {
    MainScene& g = game();
    // The page count is the best kind divided by nine, rounded up: 9 still fits on one page, 10
    // needs a second and 99 fills 11. The first pair spells out its type so that the list's
    // element type can be deduced.
    for (auto [best, pages] : {std::pair{1, 1}, {9, 1}, {10, 2}, {99, 11}}) {
        SCOPED_TRACE(best);
        g.kinokoMaxRank = best;
        // The field is used again for each book, so the one from the previous round is released
        // first.
        popups::release(g.zukanPop);
        auto book = popups::openAs<ZukanPop>(g.zukanPop, g, *g.layerPopDummy);
        ASSERT_TRUE(book);
        EXPECT_EQ(book->pageCount(), pages);
        EXPECT_EQ(book->panelChild("nextButton")->visible(), pages > 1);
        // From page 1 it takes pages - 1 calls to reach the last: ten for 99 kinds, none for a
        // single page.
        for (int p = 1; p < pages; ++p) book->next();
        EXPECT_EQ(book->pageNo, pages);
        EXPECT_FALSE(book->panelChild("nextButton")->visible());
    }
}

TEST_F(Progress, TheInterstitialAfterACardWaitsNinetySeconds) {
    MainScene& g = game();
    ASSERT_TRUE(main().ad_fotter);
    main().ad_fotter->loaded = true;  // an advert page has passed the check
    // The last row is the one that shows. The first three each spoil one of its conditions: a
    // second too few, a fever running, or a best kind below 5. The fourth shows that the result
    // form still has to wait the 90 s.
    struct Case {
        int since;
        int fever;
        int best;
        bool resultForm;
        bool shown;
    } cases[] = {{89, 0, 5, false, false},
                 {90, 1, 5, false, false},
                 {90, 0, 4, false, false},
                 {89, 8, 5, true, false},
                 {90, 0, 5, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.since << " s, fever " << c.fever << ", best " << c.best);
        settle();
        // lastCMTime is in whole seconds while the clock gives milliseconds. It is worked out anew
        // for each case, after settle(), so that frames already run do not lengthen the wait.
        main().adManager->lastCMTime = static_cast<int64_t>(runtime->clock().wallMs() / 1000) - c.since;
        g.feverEvent = c.fever;
        g.kinokoMaxRank = c.best;
        const int curtain = curtainFrame();
        g.stagingInter(c.resultForm);
        step();
        // The advert is recognised by the curtain's frame, which differs from the one noted before
        // the call only when the interstitial starts.
        EXPECT_EQ(curtainFrame() != curtain, c.shown);
    }
}

TEST_F(Progress, TheFeverResultsInterstitialSkipsTheFeverTest) {
    MainScene& g = game();
    main().ad_fotter->loaded = true;
    main().adManager->lastCMTime = static_cast<int64_t>(runtime->clock().wallMs() / 1000) - 90;
    // The same fever value as in the 89 s row above; with 90 s gone and the result form asked for,
    // it no longer holds the advert back.
    g.feverEvent = 8;
    g.kinokoMaxRank = 5;
    const int curtain = curtainFrame();
    g.stagingInter(true);
    step();
    EXPECT_NE(curtainFrame(), curtain);
}

}  // namespace

namespace {

// Once every kind is bought, the next-kind panel gives way to the all-bought clip: the star,
// both frames with their labels and coins, and the OK go; one kind short, they all stand.
TEST_F(Progress, TheNextKindPanelGivesWayOnceEveryKindIsBought) {
    // Kind 99 is the last, so 98 is the nearest case in which the panel must still stand.
    for (const int bought : {98, 99}) {
        MainScene& g = game();
        g.pageNoMax = bought;
        g.pageNo = bought;
        g.kinokoMaxRank = 99;
        std::shared_ptr<rt::MovieClip> field;
        auto chooser = popups::openAs<KinokoSyutsugenPop>(field, g, *g.layerPopDummy);
        ASSERT_TRUE(chooser);
        step(20);
        auto pop = chooser->getChildByNameAs<rt::DisplayObjectContainer>("pop");
        ASSERT_TRUE(pop);
        const bool all = bought == 99;
        for (const char* part : {"rankStar", "specWaku", "specLabel", "specCoin", "priceWaku", "priceLabel",
                                 "priceCoin", "okButton"}) {
            auto child = pop->getChildByName(part);
            ASSERT_TRUE(child) << part;
            EXPECT_EQ(child->visible(), !all) << part << " with " << bought << " kinds bought";
        }
        EXPECT_EQ(pop->getChildByName("rankMaxMC")->visible(), all) << bought << " kinds bought";
        // The chooser was opened into a local field and not the game's own, so it is taken off its
        // layer by hand before the next round opens another.
        chooser->parent()->removeChild(*chooser);
    }
}

// The next kind: made on the board (reached), its silhouette stands over its mushroom's
// picture, stepped aside so that most of the picture shows; not yet made, the picture is
// hidden and the silhouette stands alone, 14 units to the right.
TEST_F(Progress, TheNextKindShowsItsPictureBesideItsSilhouetteOnceReached) {
    double reachedX = 0;
    // The next kind is 7 in both rounds, one past pageNoMax. Best 7 has reached it and best 6 has
    // not. The reached case must run first, because it records the x that the other is measured
    // from.
    for (const int32_t best : {7, 6}) {
        SCOPED_TRACE(best);
        MainScene& g = game();
        g.pageNoMax = 6;
        g.pageNo = 6;
        g.kinokoMaxRank = best;
        std::shared_ptr<rt::MovieClip> field;
        auto chooser = popups::openAs<KinokoSyutsugenPop>(field, g, *g.layerPopDummy);
        ASSERT_TRUE(chooser);
        step(24);
        auto picture = std::dynamic_pointer_cast<Kinoko>(popups::findChild(*chooser, "newKinoko"));
        auto holder = std::dynamic_pointer_cast<CharaHolder>(popups::findChild(*chooser, "newChara"));
        ASSERT_TRUE(picture && picture->picture() && holder && holder->mc());
        auto body = popups::findChild(*holder->mc(), "art");
        ASSERT_TRUE(body);
        EXPECT_TRUE(holder->visible());
        EXPECT_EQ(holder->colorTransform().redOffset, 0x42) << "not a silhouette";
        if (best == 7) {
            ASSERT_TRUE(picture->visible());
            // Child indexes can only be compared within one parent; there the higher index is
            // drawn on top.
            ASSERT_EQ(picture->parent(), holder->parent());
            EXPECT_GT(holder->parent()->getChildIndex(*holder), holder->parent()->getChildIndex(*picture));
            // Both boxes are taken in stage coordinates so that they can be intersected. The
            // silhouette is measured by its "art" child alone, not by the whole holder.
            const rt::Rectangle p = picture->picture()->getBounds(&stage()), b = body->getBounds(&stage());
            const rt::Rectangle over = p.intersection(b);
            // At most half of the picture's box may be covered: a 100 by 80 picture allows an
            // overlap of 4000 square units.
            EXPECT_LE(over.width * over.height, 0.5 * p.width * p.height) << "the picture hides under the silhouette";
            reachedX = holder->x();
        } else {
            EXPECT_FALSE(picture->visible());
            EXPECT_DOUBLE_EQ(holder->x(), reachedX + 14);
        }
        chooser->parent()->removeChild(*chooser);
    }
}

}  // namespace
