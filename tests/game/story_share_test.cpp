// Sharing from the game screen's popups and cards: each share button opens the one share
// popup above its opener with the line of that screen, a desktop keeps the picture and the
// text beside the save, a second press opens nothing more, and a share sheet that fails
// gives the game back.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "data/tables.h"
#include "popups/book_popups.h"
#include "popups/kinoko_syutsugen_pop.h"
#include "popups/staging_cards.h"
#include "render/render.h"
#include "rt/bitmap.h"
#include "rt/phone.h"
#include "screens/share_pop.h"
#include "shell/main_shori.h"
#include "story_fixture.h"

namespace {

using story_test::StoryScreen;

std::string kindName(Main& m, int32_t rank) { return m._tables->getKinokoData(rank, 1); }

class ShareFrom : public StoryScreen {
protected:
    static std::string lineOf(const std::string& text) { return text.substr(text.rfind('\n') + 1); }

    // The index of a display object among its parent's children.
    static int indexOf(const rt::DisplayObject& obj) {
        return obj.parent() ? obj.parent()->getChildIndex(obj) : -1;
    }
    // The share popups among the layers of the screen's popups and cards.
    int sharePopsOnScreen() {
        auto* layers = screen()->layerPopDummy->parent();
        int n = 0;
        for (int i = 0; i < layers->numChildren(); ++i)
            n += std::dynamic_pointer_cast<SharePop>(layers->getChildAt(i)) != nullptr;
        return n;
    }
    // Taps the opener's button until it is live and the share popup has opened.
    std::shared_ptr<SharePop> shareThrough(const std::shared_ptr<rt::MovieClip>& opener,
                                           const std::string& button) {
        auto part = opener ? pieces::childAtPath(*opener, button) : nullptr;
        EXPECT_TRUE(part) << button;
        if (!part) return nullptr;
        for (int i = 0; i < 200 && !screen()->sharePop; ++i) tap(*part);
        step();
        return story::as<SharePop>(screen()->sharePop);
    }
    std::string fileText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

struct Path {
    const char* what;
    int32_t pageNoMax;
    // Opens the opener the way the game does and returns it.
    std::function<std::shared_ptr<rt::MovieClip>(MainScene&)> open;
    std::vector<const char*> buttons;
    bool overStaging;
    std::function<std::string(Main&)> line;
    int pictureSize;
    int32_t shareCode;  // the opener's code of its share button
};

TEST_F(ShareFrom, EveryShareButtonOpensTheOneSharePopupWithItsScreensLine) {
    const std::vector<Path> paths = {
        {"the unlock completion", 3,
         [](MainScene& s) {
             return popups::openAs<KinokoKaihouKanryouPop>(s.kinokoKaihouKanryouPop, s, *s.layerPopDummy, 3);
         },
         {"pop.shareButton", "pop.twitterButton", "pop.lineButton"}, false,
         [](Main& m) { return kindName(m, 3) + "君が仲間になったよ！"; }, 200, KinokoKaihouKanryouPop::SHARE},
        {"the picture book's page", 3,
         [](MainScene& s) {
             return popups::openAs<ZukanSyousaiPop>(s.zukanSyousaiPop, s, *s.layerPopDummy, 7);
         },
         {"pop.shareButton", "pop.twitterButton", "pop.lineButton"}, false,
         [](Main& m) { return "キノコランク7  " + kindName(m, 7); }, 200, ZukanSyousaiPop::SHARE},
        {"the achievements board", 3,
         [](MainScene& s) -> std::shared_ptr<rt::MovieClip> {
             s.jissekiFlg[2] = 1;
             auto board = popups::openAs<JissekiPop>(s.jissekiPop, s, *s.layerPopDummy);
             // The bubble comes out once an earned achievement is chosen.
             if (board) board->jissekiUpdate(2);
             return board;
         },
         {"pop.fukidashi"}, false,
         [](Main& m) { return "「" + m._tables->getJissekiData(2, 1) + "」"; }, 48,
         JissekiPop::SHARE},
        {"the new kind's card", 4,
         [](MainScene& s) -> std::shared_ptr<rt::MovieClip> {
             auto card = popups::make<NewKinokoEnsyutsu>(NewKinokoEnsyutsu::CLASS_NAME);
             s.newKinokoEnsyutsu = card;
             popups::insertAtMarker(card, *s.layerEnsyutsuDummy);
             card->_start(s, 4);
             return card;
         },
         {"matome.syea.shareButton"}, true, [](Main& m) { return kindName(m, 4) + "を見つけたよ！"; },
         200, NewKinokoEnsyutsu::SHARE},
        {"the ending card", 99,
         [](MainScene& s) {
             return popups::openAs<EndingEnsyutsu>(s.endingEnsyutsu, s, *s.layerEnsyutsuDummy);
         },
         {"matome.shareButton"}, true, [](Main&) { return std::string("全てのキノコ君を仲間にしたよ！"); },
         640, EndingEnsyutsu::SHARE},
    };
    const auto picture = dataDir() / story::SHARE_PICTURE_FILE;
    const auto text = dataDir() / story::SHARE_TEXT_FILE;
    for (const Path& path : paths) {
        SCOPED_TRACE(path.what);
        restart();
        toGame(savedGame(path.pageNoMax));
        auto s = screen();
        auto opener = path.open(*s);
        ASSERT_TRUE(opener);
        for (const char* button : path.buttons) {
            SCOPED_TRACE(button);
            std::filesystem::remove(picture);
            const uint64_t sound = playSeq("se_button");
            auto share = shareThrough(opener, button);
            ASSERT_TRUE(share);
            EXPECT_GT(playSeq("se_button"), sound);
            EXPECT_EQ(lineOf(share->str), path.line(main()));
            const auto& marker = path.overStaging ? s->layerEnsyutsuDummy : s->layerPopDummy;
            EXPECT_EQ(indexOf(*share), indexOf(*marker) - 1) << "directly below its marker";
            EXPECT_LT(indexOf(*opener), indexOf(*share)) << "above its opener";
            if (std::dynamic_pointer_cast<NewKinokoEnsyutsu>(opener)) {
                EXPECT_FALSE(pieces::childAtPath(*opener, "matome.rectan540")->visible())
                    << "the card's advert makes way for the share";
            }

            // A second press of the opener's button while the share is open opens nothing.
            std::dynamic_pointer_cast<Popup>(opener)->onButtonFlg = path.shareCode;
            step(2);
            EXPECT_EQ(s->sharePop, share);
            EXPECT_EQ(sharePopsOnScreen(), 1);

            // Shared on the desktop: the picture and the text are kept beside the save.
            stepUntil([&] { return share->currentFrame() == 16; }, 40);
            tapChild(share, "pop.shareButton");
            step();
            ASSERT_TRUE(std::filesystem::exists(picture));
            auto png = render::loadPng(picture.string());
            ASSERT_TRUE(png);
            EXPECT_EQ(png->width(), path.pictureSize);
            EXPECT_EQ(png->height(), path.pictureSize);
            EXPECT_EQ(fileText(text), share->str);
            EXPECT_EQ(s->sharePop, share) << "the popup stays for another share";

            tapChild(share, "pop.closeButton");
            stepUntil([&] { return !s->sharePop; }, 40);
            EXPECT_FALSE(s->sharePop);
            EXPECT_EQ(std::dynamic_pointer_cast<Popup>(opener)->stat, 1) << "the opener stays open";
            if (std::dynamic_pointer_cast<NewKinokoEnsyutsu>(opener)) {
                EXPECT_TRUE(pieces::childAtPath(*opener, "matome.rectan540")->visible())
                    << "the card's advert comes back";
            }
        }
    }
}

// A sheet that cannot open: an error and never a close.
struct FailingSheet : rt::ShareSheet {
    Handlers handlers;
    int shares = 0;
    bool isSupported() const override { return true; }
    void setHandlers(Handlers h) override { handlers = std::move(h); }
    void share(const std::string&, const rt::BitmapData*, const std::string&) override {
        ++shares;
        if (handlers.error) handlers.error("no app to share with");
    }
};

TEST_F(ShareFrom, ASheetThatFailsGivesTheGameBack) {
    device = "android";
    auto sheet = std::make_shared<FailingSheet>();
    configure = [sheet](rt::VirtualPlatform& p) {
        auto phone = std::make_shared<rt::PhoneServices>();
        phone->shareSheet = sheet;
        p.services.phone = phone;
    };
    toGame(savedGame(3));
    auto s = screen();
    auto done = popups::openAs<KinokoKaihouKanryouPop>(s->kinokoKaihouKanryouPop, *s, *s->layerPopDummy, 3);
    auto share = shareThrough(done, "pop.shareButton");
    ASSERT_TRUE(share);
    stepUntil([&] { return share->currentFrame() == 16; }, 40);
    tapChild(share, "pop.twitterButton");
    step();
    EXPECT_EQ(sheet->shares, 1);
    EXPECT_EQ(MainShori::chudanSystemFlg, 0);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / story::SHARE_PICTURE_FILE))
        << "a phone hands the picture to its sheet";
    // The game runs on: the share popup closes on its own frames.
    tapChild(share, "pop.closeButton");
    EXPECT_GT(stepUntil([&] { return !s->sharePop; }, 40), 0);
    EXPECT_FALSE(s->sharePop);
}

}  // namespace
