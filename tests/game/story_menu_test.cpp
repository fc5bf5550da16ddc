// The game screen's menu, help, review prompt and share popup: what each button does to
// the game and what the share texts say on each screen.
#include "story_fixture.h"

#include "ads/ad_manager.h"
#include "data/tables.h"
#include "game/screen_parts.h"
#include "popups/book_popups.h"
#include "popups/kinoko_syutsugen_pop.h"
#include "popups/staging_cards.h"
#include "rt/bitmap.h"
#include "screens/share_pop.h"
#include "screens/story_popups.h"

namespace {

using story_test::StoryScreen;

class Menu : public StoryScreen {
protected:
    // A missing header or button gives a null result instead of a failure here, so each caller
    // checks the returned popup with ASSERT_TRUE. The 20 frames let the popup come up before its
    // children are read or tapped.
    std::shared_ptr<MenuPop> openMenu() {
        if (!screen()->header || !screen()->header->menuButton) return nullptr;
        tap(*screen()->header->menuButton);
        step(20);
        return story::as<MenuPop>(screen()->menuPop);
    }
    // Needs the menu to be open, since the popup is dereferenced unchecked. Frame 1 is sound on
    // and frame 2 is muted.
    int soundFrame() {
        return story::as<MenuPop>(screen()->menuPop)
            ->pop->getChildByNameAs<rt::MovieClip>("soundButton")
            ->currentFrame();
    }
};

TEST_F(Menu, MutingSurvivesARestart) {
    toGame(savedGame());
    ASSERT_TRUE(openMenu());
    EXPECT_EQ(soundFrame(), 1);
    tapChild(screen()->menuPop, "pop.soundButton");
    step();
    EXPECT_EQ(soundFrame(), 2);
    EXPECT_EQ(main().soundMaster->sm->mySoundBGMArr.at("bgm_main1")->offFlg, 1);
    EXPECT_EQ(savedAfterRestart("soundNg").toInt32(), 1);

    // With no prepare step nothing is written to the store, so the mute found below can only come
    // from what the first run saved.
    toGame();
    EXPECT_EQ(main().soundMaster->sm->mySoundSEArr.at("se_button")->offFlg, 1)
        << "the new screen starts muted";
    ASSERT_TRUE(openMenu());
    EXPECT_EQ(soundFrame(), 2);
    tapChild(screen()->menuPop, "pop.soundButton");
    step();
    EXPECT_EQ(soundFrame(), 1);
    EXPECT_EQ(store().data.get("soundNg").toInt32(), 0);
    EXPECT_EQ(main().soundMaster->sm->mySoundSEArr.at("se_button")->offFlg, 0);
}

TEST_F(Menu, TheEndingIsOfferedOnlyOnceEveryKindIsUnlocked) {
    // 98 and 99 stand on either side of the limit. Each count gets its own restart, so the second
    // pass takes nothing over from the first.
    for (int32_t kinds : {98, 99}) {
        restart();
        toGame(savedGame(kinds));
        auto menu = openMenu();
        ASSERT_TRUE(menu);
        auto ending = menu->pop->getChildByName("endingButton");
        EXPECT_EQ(ending->visible(), kinds == 99) << kinds << " kinds";
        if (kinds != 99) continue;
        tap(*ending);
        step();
        ASSERT_TRUE(screen()->endingEnsyutsu) << "the ending card opens over the menu";
        EXPECT_TRUE(screen()->menuPop);
        auto* layer = screen()->layerEnsyutsuDummy->parent();
        // The card must lie directly beneath the dummy that marks its layer: with the dummy at
        // index 8, the card has to be at 7.
        EXPECT_EQ(layer->getChildIndex(*screen()->endingEnsyutsu) + 1,
                  layer->getChildIndex(*screen()->layerEnsyutsuDummy));
    }
}

TEST_F(Menu, HelpTurnsItsSixPagesAndStopsAtBothEnds) {
    toGame(savedGame());
    ASSERT_TRUE(screen()->header->helpButton);
    tap(*screen()->header->helpButton);
    step(20);
    auto help = story::as<HelpPop>(screen()->helpPop);
    ASSERT_TRUE(help);
    // Both buttons are looked up once and tapped on every page, so the same two objects have to
    // survive the panel's frame changes.
    auto next = help->pop->getChildByName("nextButton"), prev = help->pop->getChildByName("prevButton");
    EXPECT_FALSE(prev->visible());
    // Help opens on page 1, so five taps reach page 6. The panel's frame number has to equal the
    // page number all the way.
    for (int page = 2; page <= 6; ++page) {
        tap(*next);
        step();
        EXPECT_EQ(help->pageNo, page);
        EXPECT_EQ(help->pop->currentFrame(), page);
    }
    EXPECT_FALSE(next->visible()) << "no next page after the sixth";
    EXPECT_TRUE(prev->visible());
    for (int page = 5; page >= 1; --page) {
        tap(*prev);
        step();
        EXPECT_EQ(help->pageNo, page);
    }
    EXPECT_FALSE(prev->visible());
    EXPECT_TRUE(next->visible());
}

class Review : public StoryScreen {};

// Only the first row meets all three conditions. Each other row breaks exactly one: 9 kinds
// instead of 10, no advert passed, or a review value already at 1.
TEST_F(Review, IsAskedOnceOfAPlayerWithTenKindsAfterAnAdvertPassed) {
    struct Case {
        bool advertPassed;
        int32_t pageNoMax;
        int32_t review;
        bool asked;
    } cases[] = {
        {true, 10, 0, true},
        {true, 9, 0, false},
        {false, 10, 0, false},
        {true, 12, 1, false},
    };
    for (const auto& c : cases) {
        restart();
        settle();
        // Set after the restart, because the flag lives in the running app, and before toGame,
        // because the prompt is looked for as soon as the game screen has settled.
        main().adManager->checkOKFlg = c.advertPassed ? 1 : 0;
        toGame([&](MySqlLite& so) {
            savedGame(c.pageNoMax)(so);
            so.data.set("review", Value(c.review));
        });
        EXPECT_EQ(bool(screen()->reviewPop1), c.asked)
            << "advert " << c.advertPassed << ", kinds " << c.pageNoMax << ", review " << c.review;
        // Being asked turns the stored 0 into 1. In the other rows the value stays as prepared, so
        // the last row keeps its 1.
        EXPECT_EQ(store().data.get("review").toInt32(), c.asked ? 1 : c.review);
        if (c.asked) {
            EXPECT_EQ(savedAfterRestart("review").toInt32(), 1) << "saved before any answer";
        }
    }
}

TEST_F(Review, TheAnswersLeadToTheReviewPageOrStraightToTheThanks) {
    // Answer 1 goes through the second question, answer 2 skips it, and both end at the thanks.
    // The second pass expects an empty list of opened pages, so it relies on the restart to drop
    // the page opened in the first.
    for (int answer : {1, 2}) {
        restart();
        settle();
        main().adManager->checkOKFlg = 1;
        toGame([](MySqlLite& so) {
            savedGame(10)(so);
            so.data.set("review", Value(int32_t{0}));
        });
        step(20);
        auto s = screen();
        tapChild(s->reviewPop1, "pop.reviewButton" + std::to_string(answer));
        step();
        if (answer == 1) {
            ASSERT_TRUE(s->reviewPop2);
            EXPECT_TRUE(s->reviewPop1) << "the first question stays beneath the second";
            EXPECT_FALSE(s->reviewPop3);
            step(20);
            tapChild(s->reviewPop2, "pop.yesButton");
            step();
            EXPECT_EQ(platform.browser->opened().size(), 1u) << "yes opens the store review page";
        }
        ASSERT_TRUE(s->reviewPop3);
        // The wait gives up after 40 frames and its result is not used; the two checks after it
        // are what fail if a question stays open.
        stepUntil([&] { return !s->reviewPop1 && !s->reviewPop2; }, 40);
        EXPECT_FALSE(s->reviewPop1);
        EXPECT_FALSE(s->reviewPop2);
        if (answer == 2) {
            EXPECT_TRUE(platform.browser->opened().empty());
        }

        step(20);
        // Taken just before the tap, because the counters also move with earlier button sounds;
        // only a change from here on belongs to the close button.
        const uint64_t button = playSeq("se_button"), close = playSeq("se_closeButton");
        tapChild(s->reviewPop3, "pop.closeButton");
        step();
        EXPECT_GT(playSeq("se_button"), button) << "the thanks closes with the button sound";
        EXPECT_EQ(playSeq("se_closeButton"), close);
        stepUntil([&] { return !s->reviewPop3; }, 40);
        EXPECT_FALSE(s->reviewPop3);
    }
}

class Share : public StoryScreen {
protected:
    std::string kindName(int32_t rank) { return main()._tables->getKinokoData(rank, 1); }
    // Puts a popup straight into the screen's field without going through the screen's own opening
    // steps. The field and the returned pointer share ownership, so the caller can fill in typed
    // members and later end the case by resetting the field.
    template <class T>
    std::shared_ptr<T> fake(std::shared_ptr<rt::MovieClip>& field) {
        auto clip = popups::make<T>(T::CLASS_NAME);
        field = clip;
        return clip;
    }
    // Gives the text after the last line feed: "A\rB\nC" yields "C". Without a line feed, rfind
    // returns npos, adding 1 wraps to 0, and the whole string comes back.
    std::string lineOf(const SharePop& pop) { return pop.str.substr(pop.str.rfind('\n') + 1); }
};

TEST_F(Share, TheLineAndThePictureFollowTheOpenScreen) {
    toGame(savedGame(2));
    auto s = screen();
    // Uses EXPECT_TRUE because ASSERT_TRUE cannot stand in a lambda that returns a value.
    auto share = [&] {
        s->sharePopOpen();
        step();
        auto pop = story::as<SharePop>(s->sharePop);
        EXPECT_TRUE(pop);
        return pop;
    };
    // Releases the popup and empties the field, so that the next share() starts with no share
    // popup open.
    auto done = [&] {
        if (auto pop = story::as<SharePop>(s->sharePop)) popups::release(pop);
        s->sharePop.reset();
    };

    auto own = share();
    EXPECT_EQ(lineOf(*own), "#" + main().appName) << "the game's own line from the menu";
    // The index of the first CR equals the length of the name in bytes, so the text must begin
    // with the name and break right after it.
    EXPECT_EQ(own->str.find('\r'), main().appName.size()) << "the first break is a CR";
    EXPECT_EQ(own->photoBitmapData->width(), 200);
    done();

    auto page = fake<ZukanSyousaiPop>(s->zukanSyousaiPop);
    // The save has 2 kinds unlocked, so kind 5 is above them and its character must stay hidden.
    page->kinokoRank = 5;
    auto book = share();
    EXPECT_EQ(lineOf(*book), "キノコランク5  " + kindName(5));
    EXPECT_FALSE(book->pop->getChildByName("picture")->asContainer()->getChildByName("chara")->visible())
        << "a kind above the unlocked ones shows without its character";
    done();

    // The book page is still set here, so this case also shows that the unlock popup wins over it.
    auto unlocked = fake<KinokoKaihouKanryouPop>(s->kinokoKaihouKanryouPop);
    unlocked->kinokoRank = 2;
    EXPECT_EQ(lineOf(*share()), kindName(2) + "君が仲間になったよ！");
    done();

    auto card = fake<NewKinokoEnsyutsu>(s->newKinokoEnsyutsu);
    card->kinokoRank = 3;
    EXPECT_EQ(lineOf(*share()), kindName(3) + "を見つけたよ！") << "the new kind's card wins over the others";
    done();
    // All three are cleared before the medal case, as a field left set could decide the line in
    // its place.
    s->newKinokoEnsyutsu.reset();
    s->kinokoKaihouKanryouPop.reset();
    s->zukanSyousaiPop.reset();

    auto board = fake<JissekiPop>(s->jissekiPop);
    ASSERT_TRUE(board);
    // The expected line is this text in corner brackets, so the share has to read the name from
    // the popup's own text field.
    board->pop->getChildByNameAs<rt::TextField>("jissekiNameText")->setText("はじめの一歩");
    auto medal = share();
    EXPECT_EQ(lineOf(*medal), "「はじめの一歩」");
    EXPECT_EQ(medal->photoBitmapData->width(), 48);
    done();
    s->jissekiPop.reset();

    auto ending = fake<EndingEnsyutsu>(s->endingEnsyutsu);
    s->mc->addChild(ending);
    auto last = share();
    EXPECT_EQ(lineOf(*last), "全てのキノコ君を仲間にしたよ！");
    EXPECT_EQ(last->photoBitmapData->width(), 640);
    EXPECT_EQ(last->photoBitmapData->height(), 640);
    done();
}

}  // namespace
