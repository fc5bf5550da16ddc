// Every popup and card of the game screen, opened the way the game opens it (its buttons,
// its steps, its own fields and layer markers), played into its open pose and drawn as the
// binary draws it. The pictures go to build/screenshots/popups/, one each and a contact
// sheet (popups.png), for a look. The amounts of the idle bonus are checked on the way:
// each digit box holds its text whole, the boxes stand one after the other without
// overlapping, and the row stays inside its panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "popups/book_popups.h"
#include "popups/fever_popups.h"
#include "popups/houchi_bonus_pop.h"
#include "popups/kinoko_syutsugen_pop.h"
#include "popups/kirifuki_kaifuku_pop.h"
#include "popups/notices.h"
#include "popups/order_popups.h"
#include "popups/panel_parts.h"
#include "popups/popup_host.h"
#include "popups/staging_cards.h"
#include "progress_fixture.h"
#include "render/render.h"
#include "rt/bitmap.h"
#include "shell/main.h"

namespace {

namespace fs = std::filesystem;
using progress_test::ProgressGame;

class PopupPoses : public ProgressGame {
protected:
    PopupPoses() {
        configure = [](rt::VirtualPlatform& p) { render::installRenderServices(p.services, rt::defaultAssetDir()); };
        fs::create_directories(shots);
    }

    // A fresh game screen over the same save, for the next popup.
    void reboot() {
        restart();
        enterGame();
    }

    // The stage now, written as <name>.png and kept for the sheet.
    void shoot(const std::string& name) {
        const rt::BitmapData& frame = renderer.renderStage(stage());
        ASSERT_TRUE(render::writePng((shots / (name + ".png")).string(), frame));
        pictures.push_back({name, frame.clone()});
    }

    // The pictures side by side at a quarter of their area, four a row.
    void writeSheet() {
        constexpr int columns = 4, w = 320, h = 560;
        const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
        rt::BitmapData sheet(columns * w, rows * h, false, 0xFF404040);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            rt::Bitmap view(pictures[i].second, true);
            const rt::Matrix m{0.5, 0, 0, 0.5, double(i % columns) * w, double(i / columns) * h};
            sheet.draw(view, &m);
        }
        EXPECT_TRUE(render::writePng((shots / "popups.png").string(), sheet));
    }

    render::StageRenderer renderer{render::sharedTextLayout()};
    fs::path shots = fs::path(KINOKO_BINARY_DIR) / "screenshots" / "popups";
    std::vector<std::pair<std::string, std::shared_ptr<rt::BitmapData>>> pictures;
};

// The fields of a big number that show, left to right.
std::vector<rt::TextField*> shown(const popups::BigNumber& n) {
    std::vector<rt::TextField*> out;
    for (const auto& f : {n.whole, n.point, n.decimals, n.unit})
        if (f && f->visible()) out.push_back(f.get());
    return out;
}

// Where a field's glyphs stand on the stage, left and right, by its alignment in its box.
std::pair<double, double> glyphs(const rt::TextField& f, rt::Stage& stage) {
    const rt::Rectangle r = f.getBounds(&stage);
    const double g = rt::TextField::kGutter, tw = f.textWidth();
    switch (f.align()) {
        case rt::TextAlign::Right:
            return {r.x + r.width - g - tw, r.x + r.width - g};
        case rt::TextAlign::Center:
            return {r.x + (r.width - tw) / 2, r.x + (r.width + tw) / 2};
        default:
            return {r.x + g, r.x + g + tw};
    }
}

// Every digit of the number inside its box, the glyphs in a row, the row inside `box`.
void expectInPlace(const std::string& what, const std::vector<rt::TextField*>& fields, const rt::DisplayObject& box,
                   rt::Stage& stage) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(fields.empty());
    const rt::Rectangle outer = box.getBounds(&stage);
    double lastRight = -1e9;
    for (rt::TextField* f : fields) {
        SCOPED_TRACE(f->name() + " \"" + f->text() + "\"");
        EXPECT_LE(f->textWidth() + 2 * rt::TextField::kGutter, f->boxWidth() + 0.01) << "cut by its box";
        const auto [left, right] = glyphs(*f, stage);
        EXPECT_GE(left, lastRight - 0.01) << "over the field before";
        lastRight = right;
        EXPECT_GE(left, outer.x);
        EXPECT_LE(right, outer.x + outer.width);
    }
}

// The new-kind card's output row stands in its strip, and the strip inside the card's inner
// panel, clear of its edge.
void expectOutputInItsStrip(const std::string& what, MainScene& g, rt::Stage& stage) {
    SCOPED_TRACE(what);
    auto card = popups::as<NewKinokoEnsyutsu>(g.newKinokoEnsyutsu);
    ASSERT_TRUE(card);
    auto m = card->summary();
    ASSERT_TRUE(m && m->book);
    auto strip = m->book->getChildByName("specWaku");
    auto inner = m->book->getChildByName("inner");
    ASSERT_TRUE(strip && inner);
    const rt::Rectangle s = strip->getBounds(&stage), b = inner->getBounds(&stage);
    constexpr double clear = 6;
    EXPECT_GE(s.x, b.x + clear);
    EXPECT_GE(s.y, b.y + clear);
    EXPECT_LE(s.x + s.width, b.x + b.width - clear);
    EXPECT_LE(s.y + s.height, b.y + b.height - clear);
    std::vector<rt::TextField*> row;
    for (const auto& f : {m->spec1Text, m->specPointText, m->spec2Text, m->spec3Text, m->spec4Text})
        if (f && f->visible()) row.push_back(f.get());
    expectInPlace("output", row, *strip, stage);
}

TEST_F(PopupPoses, EveryPopupAndCardInItsOpenPose) {
    // A board some way into the game: six kinds unlocked, the seventh merged.
    auto prepare = [this](MainScene& g) {
        g.kinokoMaxRank = 7;
        g.pageNoMax = 6;
        g.money = 1234567;
        g.kirifukiTicket = 3;
        g.feverInterval = 3000;
    };
    struct Shot {
        std::string name;
        std::function<void(MainScene&)> open;
        int frames;
    };
    const std::vector<Shot> list = {
        {"DougaMissPop", [](MainScene& g) { g.openDougaMissPop(); }, 20},
        {"FeverKaihouPop",
         [](MainScene& g) { popups::openAs<FeverKaihouPop>(g.feverKaihouPop, g, *g.layerPopDummy); }, 20},
        {"TicketGomiPop",
         [](MainScene& g) { popups::openAs<TicketGomiPop>(g.ticketGomiPop, g, *g.layerPopDummy); }, 20},
        {"KinokoSyutsugenPop", [](MainScene& g) { g.onButtonFlg = 13; }, 24},
        {"KinokoKaihouKakuninPop",
         [](MainScene& g) {
             g.money = 1e9;
             popups::openAs<KinokoKaihouKakuninPop>(g.kinokoKaihouKakuninPop, g, *g.layerPopDummy);
         },
         20},
        {"KinokoKaihouKanryouPop",
         [](MainScene& g) {
             popups::openAs<KinokoKaihouKanryouPop>(g.kinokoKaihouKanryouPop, g, *g.layerPopDummy, 7);
         },
         100},
        {"KirifukiKaifukuPop",
         [](MainScene& g) {
             g.kirifuki = 0;
             popups::openAs<KirifukiKaifukuPop>(g.kirifukiKaifukuPop, g, *g.layerPopDummy);
         },
         40},
        {"KirifukiKaifukuDougaPop",
         [](MainScene& g) {
             popups::openAs<KirifukiKaifukuDougaPop>(g.kirifukiKaifukuDougaPop, g, *g.layerPopDummy);
         },
         20},
        {"FeverDougaPop", [](MainScene& g) { g.onButtonFlg = 16; }, 20},
        {"FeverResult",
         [](MainScene& g) {
             g.feverKinokoMergeNum = 42;
             g.feverKinokoSyutsugenNum = 118;
             g.feverComboNum = 7;
             g.feverKinokoMergeNew = 1;
             g.feverBonus = 987654321;
             popups::openAs<FeverResult>(g.feverResult, g, *g.layerEnsyutsuDummy);
         },
         100},
        {"NewKinokoEnsyutsu",
         [](MainScene& g) {
             g.kinokoMaxRank = 12;
             g.newKinokoEvent = 2;
         },
         95},
        {"BookRankUpEnsyutsu", [](MainScene& g) { g.bookRankUpStart(); }, 165},
        {"EndingEnsyutsu",
         [](MainScene& g) { popups::openAs<EndingEnsyutsu>(g.endingEnsyutsu, g, *g.layerEnsyutsuDummy); }, 120},
        {"JissekiPop", [](MainScene& g) { g.onButtonFlg = 12; }, 20},
        // The board with a reached goal chosen: its picture, its text and the share bubble.
        {"JissekiPop_chosen",
         [](MainScene& g) {
             g.jissekiFlg[3] = 1;
             g.onButtonFlg = 12;
         },
         -3},
        {"ZukanPop", [](MainScene& g) { g.onButtonFlg = 14; }, 22},
        // Two order popups with amounts of their own.
        {"OrderPop",
         [](MainScene& g) {
             g.orderInterval = 0;
             g.orderButtonAction();
         },
         20},
        {"OrderHousyuuPop",
         [](MainScene& g) {
             g.orderHousyuu = 45678912;
             popups::openAs<OrderHousyuuPop>(g.orderHousyuuPop, g, *g.layerPopDummy);
         },
         20},
        {"ZukanSyousaiPop",
         [](MainScene& g) { popups::openAs<ZukanSyousaiPop>(g.zukanSyousaiPop, g, *g.layerPopDummy, 5); }, 20},
    };
    for (const Shot& s : list) {
        SCOPED_TRACE(s.name);
        reboot();
        prepare(game());
        s.open(game());
        if (s.frames < 0) {
            // Opened, then the goal `-frames` chosen as a tap on it would.
            step(20);
            auto board = popups::as<JissekiPop>(game().jissekiPop);
            ASSERT_TRUE(board);
            board->jissekiUpdate(-s.frames);
            step(12);
        } else {
            step(s.frames);
        }
        shoot(s.name);
        if (s.name == "JissekiPop_chosen") {
            // The share bubble stands clear of the hint under it.
            auto board = popups::as<JissekiPop>(game().jissekiPop);
            ASSERT_TRUE(board && board->pop);
            auto bubble = board->pop->getChildByName("fukidashi");
            auto hint = board->pop->getChildByNameAs<rt::TextField>("hintText");
            ASSERT_TRUE(bubble && bubble->visible() && hint);
            const rt::Rectangle b = bubble->getBounds(&stage()), h = hint->getBounds(&stage());
            EXPECT_LE(b.y + b.height, h.y + (h.height - hint->textHeight()) / 2)
                << "the bubble reaches into the hint's line";
        }
        if (s.name == "NewKinokoEnsyutsu") expectOutputInItsStrip(s.name, game(), stage());
    }

    // The two advert cards in their advert layout, an advert page having passed the check.
    for (const Shot& s : list) {
        if (s.name != "NewKinokoEnsyutsu" && s.name != "BookRankUpEnsyutsu") continue;
        SCOPED_TRACE(s.name);
        reboot();
        main().adManager->checkOKFlg = 1;
        prepare(game());
        s.open(game());
        step(s.frames);
        shoot(s.name + "_advert");
        if (s.name == "NewKinokoEnsyutsu") expectOutputInItsStrip(s.name + "_advert", game(), stage());
    }

    // The idle bonus for a small amount, six digits, and big-number units up to the cap.
    for (auto [name, amount] : {std::pair{"HouchiBonusPop_small", 345.0},
                                {"HouchiBonusPop_6digits", 123456.0},
                                {"HouchiBonusPop_units", 987654321987.0},
                                {"HouchiBonusPop_max", MainScene::MONEY_MAX}}) {
        SCOPED_TRACE(name);
        reboot();
        prepare(game());
        game().money = 10;
        game().houchiMoney = amount;
        game().houchiBonusPopOpen();
        step(60);
        shoot(name);
        auto pop = popups::as<HouchiBonusPop>(game().houchiBonusPop);
        ASSERT_TRUE(pop && pop->pop);
        auto panel = pop->pop;
        auto waku = panel->getChildByNameAs<rt::MovieClip>("waku");
        auto jouhou = panel->getChildByNameAs<rt::MovieClip>("jouhouWaku");
        auto hint = panel->getChildByNameAs<rt::MovieClip>("kaihouWaku");
        ASSERT_TRUE(waku && jouhou && hint);
        auto fukidashi = hint->getChildByNameAs<rt::MovieClip>("fukidashi");
        ASSERT_TRUE(fukidashi);
        // Each box is the art's first layer: the amount's frame and the hint's bubble; the
        // doubled amount stands on the panel itself.
        expectInPlace("bonus", shown(popups::BigNumber(*waku, "houchiBonus", 0)), *waku->getChildAt(0), stage());
        expectInPlace("doubled", shown(popups::BigNumber(*jouhou, "houchiBonusDouga", 0)), *panel->getChildAt(0),
                      stage());
        if (hint->visible())
            expectInPlace("price", shown(popups::BigNumber(*fukidashi, "newKinokoPrice", 0)),
                          *fukidashi->getChildAt(0), stage());
    }
    // The fever bonus, alone and with a unit, its whole part of one to three digits: the
    // point follows the last digit closely and the row stays on its strip.
    for (auto [name, amount] : {std::pair{"FeverResult_small", 345.0},
                                {"FeverResult_one", 5797000.0},
                                {"FeverResult_three", 505008.0},
                                {"FeverResult_max", MainScene::MONEY_MAX}}) {
        SCOPED_TRACE(name);
        reboot();
        prepare(game());
        game().feverBonus = amount;
        popups::openAs<FeverResult>(game().feverResult, game(), *game().layerEnsyutsuDummy);
        step(100);
        shoot(name);
        auto card = popups::as<FeverResult>(game().feverResult);
        ASSERT_TRUE(card && card->pop);
        auto strip = card->pop->getChildByName("bonusWaku");
        ASSERT_TRUE(strip);
        const popups::BigNumber bonus(*card->pop, "bonus", 0);
        const auto row = shown(bonus);
        expectInPlace("bonus", row, *strip, stage());
        if (row.size() > 1) {
            EXPECT_LE(glyphs(*row[1], stage()).first - glyphs(*row[0], stage()).second, 6.0);
        }
    }
    writeSheet();
}

}  // namespace
