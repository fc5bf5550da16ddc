// Every popup and card of the game screen, reached the way a player reaches it (its
// buttons and their answers, the screen's own steps, from a state the game gets into),
// played into its open pose and drawn as the binary draws it. The pictures go to
// build/screenshots/popups/, one each and a contact sheet (popups.png), for a look.
//
// Each pose is checked on the way: no control of a popup lies over another (a tap meant for
// one can never land on its neighbour); the big numbers stand whole in their boxes, one
// after the other and inside their panel; the fever result's rows, the next kind of the
// chooser and the book's locked kinds show what they are meant to show.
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
#include "popups/video_popup.h"
#include "progress_fixture.h"
#include "pieces/chara.h"
#include "pieces/kinoko.h"
#include "render/render.h"
#include "screens/popup_field.h"
#include "screens/story_popups.h"
#include "rt/bitmap.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"

namespace {

namespace fs = std::filesystem;
using progress_test::ProgressGame;

void expectNoControlOverAnother(const std::string& what, rt::DisplayObjectContainer& layer, MyClickManager& taps,
                                rt::Stage& stage);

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

    void expectNoControls(const std::string& what) {
        auto* layer = game().layerPopDummy ? game().layerPopDummy->parent() : nullptr;
        ASSERT_TRUE(layer && main().myClickManager);
        expectNoControlOverAnother(what, *layer, *main().myClickManager, stage());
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


// A control of a popup as the player meets it: an object below the popup that the tap
// manager hears, shown (visible and not transparent up to the popup), and where it takes
// touches on the stage (its hit area when it has one).
struct Control {
    std::string name;
    const rt::DisplayObject* object;
    rt::Rectangle box;
};

bool within(const rt::DisplayObject& obj, const rt::DisplayObject& top) {
    for (const rt::DisplayObject* o = &obj; o; o = o->parent())
        if (o == &top) return true;
    return false;
}

// Where an object takes touches on the stage: its hit area when it has one, else what it and
// its shown children draw (a hidden child takes no touch).
rt::Rectangle touchBounds(const rt::DisplayObject& obj, const rt::Stage& stage) {
    if (const rt::InteractiveObject* io = obj.asInteractive(); io && io->hitArea())
        return io->hitArea()->getBounds(&stage);
    rt::Rectangle box;
    const rt::Rectangle own = obj.localContentBounds();
    if (!own.isEmpty()) box = obj.concatenatedMatrix().transformRect(own);
    if (const rt::DisplayObjectContainer* c = obj.asContainer())
        for (const auto& child : c->children())
            if (child->visible() && !child->maskedObject()) box = box.unionWith(touchBounds(*child, stage));
    return box;
}

std::vector<Control> controlsOf(const rt::DisplayObject& popup, MyClickManager& taps, rt::Stage& stage) {
    std::vector<Control> out;
    for (const auto& c : taps.myClickArr) {
        const rt::DisplayObject* obj = c ? c->object() : nullptr;
        if (!obj || !obj->onStage() || !within(*obj, popup)) continue;
        if (!(c->func1Flg || c->func2Flg || c->func3Flg || c->func4Flg || c->func5Flg)) continue;
        bool shown = true;
        std::string name;
        for (const rt::DisplayObject* o = obj; o && o != popup.parent(); o = o->parent()) {
            shown = shown && o->visible() && o->alpha() > 0;
            if (o != &popup) name = (o->name().empty() ? "?" : o->name()) + (name.empty() ? "" : "." + name);
        }
        if (!shown) continue;
        out.push_back({name, obj, touchBounds(*obj, stage)});
    }
    return out;
}

// No control of any popup or card on the screen lies over another of the same popup: a
// tap meant for one can never land on its neighbour. A control inside another (a button on
// a tappable entry) is the inner one's by design and not counted.
void expectNoControlOverAnother(const std::string& what, rt::DisplayObjectContainer& layer, MyClickManager& taps,
                                rt::Stage& stage) {
    SCOPED_TRACE(what);
    int popupsSeen = 0;
    for (int i = 0; i < layer.numChildren(); ++i) {
        auto* popup = dynamic_cast<Popup*>(layer.getChildAt(i).get());
        if (!popup || popup->stat != 1) continue;
        ++popupsSeen;
        const std::vector<Control> controls = controlsOf(*popup, taps, stage);
        EXPECT_FALSE(controls.empty()) << popup->name() << " shows no control";
        for (std::size_t a = 0; a < controls.size(); ++a)
            for (std::size_t b = a + 1; b < controls.size(); ++b) {
                const Control &p = controls[a], &q = controls[b];
                if (within(*p.object, *q.object) || within(*q.object, *p.object)) continue;
                const rt::Rectangle over = p.box.intersection(q.box);
                EXPECT_TRUE(over.isEmpty()) << p.name << " and " << q.name << " overlap by " << over.width << " x "
                                            << over.height << " at " << over.x << ", " << over.y;
            }
    }
    EXPECT_GT(popupsSeen, 0) << "no popup open";
}

// Where the first line of a field's text stands on the stage: its baseline.
double baseline(const rt::TextField& f) {
    const auto& lines = f.lastLayout().lines;
    const double y = lines.empty() ? 0 : lines.front().y + lines.front().ascent;
    return f.localToGlobal({0, rt::TextField::kGutter + y}).y;
}

// The fever result's count rows: the character above the first of them, each count on the
// line of its unit, each record mark inside its row.
void expectCountRows(MainScene& g, rt::Stage& stage) {
    auto card = popups::as<FeverResult>(g.feverResult);
    ASSERT_TRUE(card && card->pop);
    auto chara = card->pop->getChildByNameAs<CharaHolder>("chara");
    auto first = card->pop->getChildByName("kinokoMergeWaku");
    ASSERT_TRUE(chara && chara->mc() && first);
    // The character itself, its body and feet (its light behind it may reach further).
    for (const char* part : {"mc", "footL", "footR"}) {
        auto p = chara->mc()->getChildByName(part);
        ASSERT_TRUE(p) << part;
        EXPECT_LE(touchBounds(*p, stage).bottom(), first->getBounds(&stage).top()) << part;
    }
    for (const std::string row : {"kinokoMerge", "kinokoSyutsugen", "combo"}) {
        SCOPED_TRACE(row);
        auto waku = card->pop->getChildByName(row + "Waku");
        auto count = card->pop->getChildByNameAs<rt::TextField>(row + "Text");
        auto unit = card->pop->getChildByNameAs<rt::TextField>(row + "Unit");
        auto mark = card->pop->getChildByName(row + "New");
        ASSERT_TRUE(waku && count && unit && mark);
        EXPECT_TRUE(count->visible());
        EXPECT_NEAR(baseline(*unit), baseline(*count), 0.5) << "the unit off the count's line";
        const rt::Rectangle box = waku->getBounds(&stage), m = mark->getBounds(&stage);
        EXPECT_TRUE(m.x >= box.x && m.right() <= box.right() && m.y >= box.y && m.bottom() <= box.bottom())
            << "the record mark crosses its row's border";
    }
}

// How much of a mushroom's picture shows beside the silhouette standing over it: the share
// of the picture's box outside the silhouette's body and feet.
double shownBeside(const Kinoko& piece, const CharaHolder& silhouette, const rt::Stage& stage) {
    const auto picture = piece.picture();
    if (!picture || !silhouette.mc()) return 0;
    const rt::Rectangle p = touchBounds(*picture, stage);
    rt::Rectangle body;
    for (const char* part : {"mc", "footL", "footR"})
        if (auto c = silhouette.mc()->getChildByName(part)) body = body.unionWith(touchBounds(*c, stage));
    const rt::Rectangle over = p.intersection(body);
    return p.isEmpty() ? 0 : 1 - (over.width * over.height) / (p.width * p.height);
}

// A kind made but not yet unlocked, in the book: its silhouette over its picture, both seen,
// inside the entry's frame and without the light of a kind the player has.
void expectSilhouetteOverPicture(rt::MovieClip& entry, const rt::Stage& stage) {
    auto chara = entry.getChildByNameAs<CharaHolder>("chara");
    auto piece = entry.getChildByNameAs<Kinoko>("kinoko");
    auto waku = entry.getChildByName("waku");
    ASSERT_TRUE(chara && chara->mc() && piece && waku);
    EXPECT_TRUE(chara->visible() && piece->visible());
    EXPECT_GT(entry.getChildIndex(*chara), entry.getChildIndex(*piece)) << "the silhouette stands under the picture";
    EXPECT_EQ(chara->colorTransform().redOffset, 0x42) << "not a silhouette";
    EXPECT_GE(shownBeside(*piece, *chara, stage), 0.5) << "the picture hides under the silhouette";
    const rt::Rectangle frame = waku->getBounds(&stage), shape = touchBounds(*chara, stage);
    EXPECT_TRUE(shape.x >= frame.x && shape.right() <= frame.right() && shape.y >= frame.y &&
                shape.bottom() <= frame.bottom())
        << "the silhouette reaches out of its entry";
}

TEST_F(PopupPoses, EveryPopupAndCardInItsOpenPose) {
    // A board some way into the game: six kinds unlocked and chosen, the seventh merged, a
    // few pieces earning on the desk.
    auto prepare = [this](MainScene& g) {
        g.kinokoMaxRank = 7;
        g.pageNoMax = 6;
        g.pageNo = 6;
        g.money = 1234567;
        g.kirifukiTicket = 3;
        g.feverInterval = 3000;
        int cell = 0;
        for (int32_t rank : {7, 6, 6, 5, 4, 4, 3, 2}) {
            Kinoko* piece = g.kinoko[1 + cell / 5][1 + cell % 5].get();
            ASSERT_TRUE(piece);
            piece->rank = rank;
            if (auto picture = piece->picture()) picture->gotoFrame(rank);
            piece->setVisible(true);
            ++cell;
        }
        g.setSpec();
        ASSERT_GT(g.specHiScore, 0);
    };
    // A tap on a popup's button as its handler latches it, answered in the next frame.
    auto press = [this](std::shared_ptr<rt::MovieClip>& field, int32_t code, int32_t no = 0) {
        auto* popup = dynamic_cast<Popup*>(field.get());
        ASSERT_TRUE(popup) << "the popup to press on is not open";
        popup->onButtonFlg = code;
        popup->onButtonNo = no;
        step();
    };
    // The player's way to an order on offer, accepted, and delivered.
    auto offer = [this](MainScene& g) {
        g.orderInterval = 0;
        g.orderButtonAction();
        step(20);
    };
    auto accepted = [&](MainScene& g) {
        offer(g);
        press(g.orderPop, OrderPop::CODE_ORDER);
        step(30);
        ASSERT_EQ(g.orderFlg, 1);
    };
    auto delivered = [&](MainScene& g) {
        accepted(g);
        g.orderKanryou();
        step(20);
    };
    // The chooser open, then its OK: the confirmation of the next kind.
    auto confirming = [&](MainScene& g) {
        g.money = 1e9;
        g.onButtonFlg = 13;
        step(24);
        press(g.kinokoSyutsugenPop, KinokoSyutsugenPop::OK);
    };
    struct Shot {
        std::string name;
        std::function<void(MainScene&)> open;
        int frames;
    };
    const std::vector<Shot> list = {
        // A video pressed with none ready, over the popup that offered it.
        {"DougaMissPop",
         [&](MainScene& g) {
             g.onButtonFlg = 16;
             step(20);
             press(g.feverDougaPop, VideoPopup::CODE_VIDEO);
             ASSERT_TRUE(g.dougaMissPop) << "a video was ready";
         },
         20},
        {"FeverKaihouPop",
         [](MainScene& g) { popups::openAs<FeverKaihouPop>(g.feverKaihouPop, g, *g.layerPopDummy); }, 20},
        {"TicketGomiPop",
         [](MainScene& g) { popups::openAs<TicketGomiPop>(g.ticketGomiPop, g, *g.layerPopDummy); }, 20},
        // The next kind reached but too dear; not yet made on the desk; every kind bought.
        {"KinokoSyutsugenPop", [](MainScene& g) { g.onButtonFlg = 13; }, 24},
        {"KinokoSyutsugenPop_unreached",
         [](MainScene& g) {
             g.kinokoMaxRank = 6;
             g.onButtonFlg = 13;
         },
         24},
        {"KinokoSyutsugenPop_all",
         [](MainScene& g) {
             g.kinokoMaxRank = g.pageNoMax = g.pageNo = MainScene::KINOKO_MAX;
             g.onButtonFlg = 13;
         },
         24},
        {"KinokoKaihouKakuninPop", confirming, 20},
        {"KinokoKaihouKanryouPop",
         [&](MainScene& g) {
             confirming(g);
             step(20);
             press(g.kinokoKaihouKakuninPop, KinokoKaihouKakuninPop::YES);
         },
         100},
        // The window of a refill under way: the last charge sprayed a while ago.
        {"KirifukiKaifukuPop",
         [this](MainScene& g) {
             g.kirifuki = 1;
             g.kirifukiStart();
             step(24 * 75);
             g.onButtonFlg = 23;
         },
         40},
        {"KirifukiKaifukuDougaPop",
         [&](MainScene& g) {
             g.kirifuki = 1;
             g.kirifukiStart();
             step(24 * 75);
             g.onButtonFlg = 23;
             step(40);
             press(g.kirifukiKaifukuPop, KirifukiKaifukuPop::QUICK);
         },
         20},
        {"FeverDougaPop", [](MainScene& g) { g.onButtonFlg = 16; }, 20},
        {"FeverResult",
         [](MainScene& g) {
             g.feverKinokoMergeNum = 42;
             g.feverKinokoSyutsugenNum = 118;
             g.feverComboNum = 7;
             g.feverKinokoMergeNew = g.feverKinokoSyutsugenNew = g.feverComboNew = 1;
             g.feverBonus = 987654321;
             popups::openAs<FeverResult>(g.feverResult, g, *g.layerEnsyutsuDummy);
         },
         100},
        {"NewKinokoEnsyutsu",
         [](MainScene& g) {
             g.kinokoMaxRank = 8;
             g.newKinokoEvent = 2;
         },
         95},
        {"BookRankUpEnsyutsu", [](MainScene& g) { g.bookRankUpStart(); }, 165},
        {"EndingEnsyutsu",
         [](MainScene& g) {
             g.kinokoMaxRank = g.pageNoMax = MainScene::KINOKO_MAX;
             popups::openAs<EndingEnsyutsu>(g.endingEnsyutsu, g, *g.layerEnsyutsuDummy);
         },
         120},
        {"JissekiPop", [](MainScene& g) { g.onButtonFlg = 12; }, 20},
        // The board with a reached goal chosen: its picture, its text and the share bubble.
        {"JissekiPop_chosen",
         [&](MainScene& g) {
             g.jissekiFlg[3] = 1;
             g.onButtonFlg = 12;
             step(20);
             press(g.jissekiPop, 3, 3);
         },
         12},
        {"ZukanPop", [](MainScene& g) { g.onButtonFlg = 14; }, 22},
        // The book's entries of a kind unlocked and of one made but not yet unlocked.
        {"ZukanSyousaiPop",
         [&](MainScene& g) {
             g.onButtonFlg = 14;
             step(22);
             press(g.zukanPop, 1, 5);
         },
         20},
        {"ZukanSyousaiPop_locked",
         [&](MainScene& g) {
             g.onButtonFlg = 14;
             step(22);
             press(g.zukanPop, 1, 7);
         },
         20},
        // The order popups, each on the player's way to it.
        {"OrderKaihouPop",
         [](MainScene& g) { popups::openAs<OrderKaihouPop>(g.orderKaihouPop, g, *g.layerPopDummy); }, 20},
        {"OrderPop", offer, 0},
        {"OrderPop_running",
         [&](MainScene& g) {
             accepted(g);
             g.orderButtonAction();
         },
         20},
        {"OrderCancelPop",
         [&](MainScene& g) {
             accepted(g);
             g.orderButtonAction();
             step(20);
             press(g.orderPop, OrderPop::CODE_ORDER);
         },
         20},
        {"OrderIrainushiPop",
         [&](MainScene& g) {
             offer(g);
             press(g.orderPop, OrderPop::CODE_IRAINUSHI);
         },
         20},
        {"OrderDougaPop",
         [](MainScene& g) {
             g.orderInterval = 600;
             g.orderButtonAction();
         },
         20},
        {"OrderHousyuuPop", delivered, 0},
        {"OrderHousyuuDougaPop",
         [&](MainScene& g) {
             delivered(g);
             press(g.orderHousyuuPop, OrderHousyuuPop::CODE_DOUGA);
         },
         20},
        // The eighth point of the customer served: a friend now.
        {"OrderFriendPop",
         [&](MainScene& g) {
             for (int i = 1; i <= 5; ++i) g.orderCharaFriendPoint[i] = 7;
             delivered(g);
             press(g.orderHousyuuPop, OrderHousyuuPop::CODE_OK);
         },
         20},
        // The menu and what it leads to, the review prompts, a tutorial page.
        {"MenuPop", [](MainScene& g) { g.onButtonFlg = 1; }, 20},
        {"HelpPop", [](MainScene& g) { g.onButtonFlg = 17; }, 20},
        {"SharePop",
         [&](MainScene& g) {
             g.onButtonFlg = 1;
             step(20);
             press(g.menuPop, MenuPop::CODE_SHARE);
         },
         20},
        {"ReviewPop1", [](MainScene& g) { story::open<ReviewPop1>(g.reviewPop1, g, g.layerPopDummy); }, 20},
        {"ReviewPop2",
         [&](MainScene& g) {
             story::open<ReviewPop1>(g.reviewPop1, g, g.layerPopDummy);
             step(20);
             press(g.reviewPop1, 1);
         },
         20},
        {"ReviewPop3",
         [&](MainScene& g) {
             story::open<ReviewPop1>(g.reviewPop1, g, g.layerPopDummy);
             step(20);
             press(g.reviewPop1, 2);
         },
         20},
        {"TutorialPop", [](MainScene& g) { g.tutorialPopOpen(7, -128, true); }, 20},
    };
    for (const Shot& s : list) {
        SCOPED_TRACE(s.name);
        reboot();
        prepare(game());
        s.open(game());
        step(s.frames);
        shoot(s.name);
        expectNoControls(s.name);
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
        if (s.name == "FeverResult") expectCountRows(game(), stage());
        if (s.name.rfind("JissekiPop", 0) == 0) {
            // The picture's frame and the selection come with the first goal chosen; the
            // corner characters stand clear of the close button.
            auto board = popups::as<JissekiPop>(game().jissekiPop);
            ASSERT_TRUE(board && board->pop);
            const bool chosen = s.name == "JissekiPop_chosen";
            for (const char* part : {"jissekiWaku", "jissekiSelect", "jissekiMC0"}) {
                auto p = board->pop->getChildByName(part);
                ASSERT_TRUE(p) << part;
                EXPECT_EQ(p->visible(), chosen) << part;
            }
            auto close = board->pop->getChildByName("closeButton");
            ASSERT_TRUE(close);
            for (const char* name : {"chara1", "chara2"}) {
                auto chara = board->pop->getChildByNameAs<CharaHolder>(name);
                ASSERT_TRUE(chara && chara->mc()) << name;
                auto body = chara->mc()->getChildByName("mc");
                ASSERT_TRUE(body);
                EXPECT_FALSE(touchBounds(*body, stage()).intersects(close->getBounds(&stage())))
                    << name << " under the close button";
            }
        }
        if (s.name == "ZukanPop") {
            // Rank 7 made, six unlocked: the seventh entry as a silhouette over its picture,
            // the sixth in colour without a picture.
            auto book = popups::as<ZukanPop>(game().zukanPop);
            ASSERT_TRUE(book && book->zukan[6] && book->zukan[7]);
            expectSilhouetteOverPicture(*book->zukan[7], stage());
            auto piece6 = book->zukan[6]->getChildByName("kinoko");
            ASSERT_TRUE(piece6);
            EXPECT_FALSE(piece6->visible());
        }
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
        expectNoControls(s.name + "_advert");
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
        expectNoControls(name);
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
        expectNoControls(name);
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
