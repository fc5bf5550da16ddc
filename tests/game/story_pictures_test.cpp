// What the player reads of the story: the opening told line by line, every tutorial page
// with its finger and mask, the menu, the help pages, the review prompt and the share
// popup, each drawn as the binary draws it and written to build/screenshots/story/ for a
// look. At every picture no text on the stage runs out of its box: a line wider than its
// field or more lines than it has room for would be cut off in the picture.
#include <filesystem>
#include <sstream>

#include "game/screen_parts.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"
#include "popups/kinoko_syutsugen_pop.h"
#include "popups/staging_cards.h"
#include "render/render.h"
#include "rt/text_field.h"
#include "screens/opening_pieces.h"
#include "screens/share_pop.h"
#include "screens/story_popups.h"
#include "story_fixture.h"

namespace {

using story_test::StoryScreen;

class StoryPictures : public StoryScreen {
protected:
    void SetUp() override {
        StoryScreen::SetUp();
        // Text measured and drawn with the shipped font, as in the binary.
        configure = [](rt::VirtualPlatform& p) {
            auto text = render::sharedTextLayout(rt::defaultAssetDir());
            p.services.textLayout = text;
            p.services.rasterizer = std::make_shared<render::CairoRasterizer>(text);
        };
        std::filesystem::create_directories(shots);
    }

    // The visible text fields under `obj` whose text runs out of their box, with their
    // name paths.
    static void overflowing(const rt::DisplayObject& obj, const std::string& path, std::ostringstream& out) {
        if (!obj.visible()) return;
        const std::string here = path.empty() ? obj.name() : path + "." + obj.name();
        if (auto* field = dynamic_cast<const rt::TextField*>(&obj)) {
            const bool wide = field->textWidth() > field->boxWidth() - 2 * rt::TextField::kGutter + 0.5;
            const bool tall = field->textHeight() > field->boxHeight() - 2 * rt::TextField::kGutter + 0.5;
            if (!field->text().empty() && field->autoSize() == rt::TextFieldAutoSize::None && (wide || tall))
                out << here << " \"" << field->text() << "\" " << field->textWidth() << "x" << field->textHeight()
                    << " in " << field->boxWidth() << "x" << field->boxHeight() << "\n";
            return;
        }
        if (const auto* box = obj.asContainer())
            for (int i = 0; i < box->numChildren(); ++i) overflowing(*box->getChildAt(i), here, out);
    }

    // The stage drawn into the screenshot folder; no text of the story's pieces and popups
    // on it cut off.
    void picture(const std::string& name) {
        SCOPED_TRACE(name);
        render::writePng((shots / (name + ".png")).string(), renderer.renderStage(stage()));
        auto s = screen();
        ASSERT_TRUE(s);
        std::ostringstream out;
        for (const auto* part : {&s->openingChara, &s->openingFukidashi, &s->openingButton, &s->tutorialPop,
                                 &s->moji, &s->feverKaihouPop, &s->orderKaihouPop, &s->menuPop, &s->helpPop,
                                 &s->reviewPop1, &s->reviewPop2, &s->reviewPop3, &s->sharePop})
            if (*part) overflowing(**part, "", out);
        EXPECT_EQ(out.str(), "") << name << ": text cut off";
    }

    std::shared_ptr<TutorialPop> page() { return story::as<TutorialPop>(screen()->tutorialPop); }
    int shownPage() { return page() ? page()->pop->currentFrame() : 0; }
    // The page stands open (its opening played), then its picture.
    void pagePicture(int n, const std::string& name) {
        ASSERT_LT(stepUntil([&] { return shownPage() == n && page()->currentFrame() == 16; }), 400) << name;
        step(4);
        picture(name);
    }
    void pressOk() {
        tapChild(screen()->tutorialPop, "pop.okButton");
        stepUntil([&] { return !screen()->tutorialPop; }, 40);
    }
    void waitOpen(const std::shared_ptr<rt::MovieClip>& popup) {
        ASSERT_TRUE(popup);
        stepUntil([&] { return popup->currentFrame() == 16; }, 60);
        step(4);
    }

    // A tap on `button` of `from` opens `to`: once it stands open, its picture.
    void tapOpens(const std::shared_ptr<rt::MovieClip>& from, const std::string& button,
                  const std::shared_ptr<rt::MovieClip>& to, const std::string& name) {
        tapChild(from, button);
        step();
        waitOpen(to);
        picture(name);
    }
    // A tap on `button` closes `popup`, and it leaves.
    void tapCloses(const std::shared_ptr<rt::MovieClip>& popup, const std::string& button) {
        tapChild(popup, button);
        stepUntil([&] { return !popup; }, 40);
    }

    render::StageRenderer renderer{render::sharedTextLayout(rt::defaultAssetDir())};
    std::filesystem::path shots = std::filesystem::path(KINOKO_BINARY_DIR) / "screenshots" / "story";
};

TEST_F(StoryPictures, TheOpeningAndTheFirstTwoTutorials) {
    start();
    settle();
    controller().toScene(sceneClass<MainScene>());
    stepUntil([&] { return screen() && screen()->openingChara; });
    settle();
    step(10);
    auto s = screen();
    picture("opening_01_the_mushroom_waits");

    auto bubble = story::as<OpeningFukidashi>(s->openingFukidashi);
    ASSERT_TRUE(bubble);
    tap(*s->openingChara);
    for (int n = 1; n <= 4; ++n) {
        step(8);
        picture("opening_0" + std::to_string(n + 1) + "_line_" + std::to_string(n) + "_typing");
        ASSERT_LT(stepUntil([&] { return bubble->tapMC->visible(); }), 400);
        picture("opening_0" + std::to_string(n + 1) + "_line_" + std::to_string(n));
        tap(*bubble);
    }
    ASSERT_LT(stepUntil([&] { return s->tutorialOpening == 14; }), 400);
    stepUntil([&] { return !bubble->textWrite->isStart(); });
    step(10);
    picture("opening_06_the_plea_and_the_answer");
    tap(*s->openingButton);
    step();
    settle();

    // The merge tutorial: the welcome page, then the finger over the three mushrooms.
    pagePicture(6, "merge_01_page6_welcome");
    ASSERT_LT(stepUntil([&] { return screen()->tutorialMerge == 3; }), 400);
    step(12);
    picture("merge_02_page1_finger");
    s = screen();
    drag("kinoko_19", "cell_13", 8);
    ASSERT_LT(stepUntil([&] { return s->newKinokoEnsyutsu && s->newKinokoEnsyutsu->currentFrame() == 17; }), 400);
    step(80);
    picture("merge_03_new_kind_card");
    tapChild(s->newKinokoEnsyutsu, "matome.ok.okButton");
    ASSERT_LT(stepUntil([&] { return !s->newKinokoEnsyutsu; }), 200);

    // The sprayer tutorial: its page with the sprayer's finger, then two pages with OK.
    pagePicture(2, "sprayer_01_page2_finger");
    for (int i = 0; i < 60 && s->getMapAki() > 0; ++i) {
        tap(*s->footer->kirifukiButton);
        step(6);
    }
    ASSERT_EQ(s->getMapAki(), 0);
    pagePicture(7, "sprayer_02_page7");
    pressOk();
    pagePicture(8, "sprayer_03_page8");
    pressOk();
    step(2);
    EXPECT_NE(s->tutorialEvent & MainScene::TUTORIAL_KIRIFUKI, 0);
}

TEST_F(StoryPictures, TheLaterTutorials) {
    const int32_t first = MainScene::TUTORIAL_OPENING | MainScene::TUTORIAL_MERGE | MainScene::TUTORIAL_KIRIFUKI;
    // Unlocking a kind: the page over the chooser once the money is there.
    toGame([&](MySqlLite& so) {
        savedGame(1, first | MainScene::TUTORIAL_TANI | MainScene::TUTORIAL_FEVER | MainScene::TUTORIAL_ORDER |
                         MainScene::TUTORIAL_GOMI)(so);
        so.data.set("money", Value(1e5));
        so.data.set("kinokoMaxRank", Value(int32_t{3}));  // kind 2 found: it can be unlocked
    });
    auto s = screen();
    tap(*s->kinokoSyutsugenButton);
    pagePicture(3, "later_01_page3_unlock");

    // Unit letters, once money reaches its second letter.
    restart();
    toGame([&](MySqlLite& so) {
        savedGame(1, MainScene::TUTORIAL_END & ~MainScene::TUTORIAL_TANI)(so);
        so.data.set("money", Value(2e6));
    });
    pagePicture(4, "later_02_page4_units");

    // The fever's and the orders' notices.
    restart();
    toGame(savedGame(3, MainScene::TUTORIAL_END & ~MainScene::TUTORIAL_FEVER));
    ASSERT_LT(stepUntil([&] { return screen()->feverKaihouPop != nullptr; }), 200);
    waitOpen(screen()->feverKaihouPop);
    picture("later_03_fever_notice");
    restart();
    toGame(savedGame(6, MainScene::TUTORIAL_END & ~MainScene::TUTORIAL_ORDER));
    ASSERT_LT(stepUntil([&] { return screen()->orderKaihouPop != nullptr; }), 200);
    waitOpen(screen()->orderKaihouPop);
    picture("later_04_order_notice");

    // The trash snail's page, once the board is full, nothing on it can merge and no
    // mushroom can be given back.
    restart();
    toGame([&](MySqlLite& so) {
        savedGame(3, MainScene::TUTORIAL_END & ~MainScene::TUTORIAL_GOMI)(so);
        auto board = std::make_shared<IntVector>(26, 0);
        for (int i = 1; i <= 24; ++i) (*board)[i] = i + 1;
        so.data.set("kinokoRank", Value(board));
        so.data.set("kinokoMaxRank", Value(int32_t{25}));
        so.data.set("bookRank", Value(int32_t{MainScene::MAP_MAX_BOOK_RANK}));
    });
    // The last free cell filled by the sprayer.
    tap(*screen()->footer->kirifukiButton);
    pagePicture(5, "later_05_page5_snail");
}

// A sprayer that fills the board on a big desk reaches the full-board goal: the goal's
// notice and the sprayer's "full" bubble come up together, and the notice stands clear of
// the bubble so its name can be read.
TEST_F(StoryPictures, TheGoalNoticeStandsClearOfTheFullBoardBubble) {
    toGame([&](MySqlLite& so) {
        savedGame(3, MainScene::TUTORIAL_END)(so);
        auto board = std::make_shared<IntVector>(26, 0);
        for (int i = 1; i <= 24; ++i) (*board)[i] = i + 1;
        so.data.set("kinokoRank", Value(board));
        so.data.set("kinokoMaxRank", Value(int32_t{25}));
        so.data.set("bookRank", Value(int32_t{MainScene::MAP_MAX_BOOK_RANK}));
    });
    auto s = screen();
    tap(*s->footer->kirifukiButton);
    step(30);
    picture("board_full_goal_notice");
    ASSERT_TRUE(s->jissekiOshirase && s->footer->kirifukiFukidashi);
    ASSERT_TRUE(s->footer->kirifukiFukidashi->visible());
    auto notice = s->jissekiOshirase->getChildByName("mc");
    ASSERT_TRUE(notice && notice->visible());
    const rt::Rectangle n = notice->getBounds(&stage()), b = s->footer->kirifukiFukidashi->getBounds(&stage());
    const bool apart = n.x + n.width <= b.x || b.x + b.width <= n.x || n.y + n.height <= b.y || b.y + b.height <= n.y;
    EXPECT_TRUE(apart) << "notice " << n.x << "," << n.y << " " << n.width << "x" << n.height << "; bubble " << b.x
                       << "," << b.y << " " << b.width << "x" << b.height;
}

TEST_F(StoryPictures, TheMenuHelpReviewAndSharePopups) {
    toGame(savedGame(12));
    auto s = screen();
    tap(*s->header->menuButton);
    waitOpen(s->menuPop);
    picture("menu_01_menu");
    tapOpens(s->menuPop, "pop.shareButton", s->sharePop, "menu_02_share");
    tapCloses(s->sharePop, "pop.closeButton");
    tapCloses(s->menuPop, "pop.closeButton");

    tap(*s->header->helpButton);
    waitOpen(s->helpPop);
    for (int n = 1; n <= HelpPop::PAGE_MAX; ++n) {
        picture("help_0" + std::to_string(n));
        if (n < HelpPop::PAGE_MAX) {
            tapChild(s->helpPop, "pop.nextButton");
            step(6);
        }
    }
    tapCloses(s->helpPop, "pop.closeButton");

    story::open<ReviewPop1>(s->reviewPop1, *s, s->layerPopDummy);
    waitOpen(s->reviewPop1);
    picture("review_01_question");
    tapOpens(s->reviewPop1, "pop.reviewButton1", s->reviewPop2, "review_02_ask");
    tapOpens(s->reviewPop2, "pop.noButton", s->reviewPop3, "review_03_thanks");
    tapCloses(s->reviewPop3, "pop.closeButton");

    // Shared from a kind just unlocked and from the ending card.
    popups::openAs<KinokoKaihouKanryouPop>(s->kinokoKaihouKanryouPop, *s, *s->layerPopDummy, 12);
    waitOpen(s->kinokoKaihouKanryouPop);
    tapOpens(s->kinokoKaihouKanryouPop, "pop.shareButton", s->sharePop, "share_01_unlocked_kind");
    tapCloses(s->sharePop, "pop.closeButton");
    popups::release(s->kinokoKaihouKanryouPop);

    popups::openAs<EndingEnsyutsu>(s->endingEnsyutsu, *s, *s->layerEnsyutsuDummy);
    waitOpen(s->endingEnsyutsu);
    tapOpens(s->endingEnsyutsu, "matome.shareButton", s->sharePop, "share_02_ending");
}

}  // namespace
