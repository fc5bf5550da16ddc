#include "game/main_scene.h"

#include "ads/ad_manager.h"
#include "ads/inter_ad_mc.h"
#include "game/screen_parts.h"
#include "pieces/board_marks.h"
#include "pieces/chara.h"
#include "pieces/fever_effects.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"
#include "pieces/kinoko_gomi_ochiru.h"
#include "pieces/library_clip.h"
#include "pieces/merge_effects.h"
#include "pieces/notice_effects.h"
#include "pieces/placed_buttons.h"
#include "pieces/placed_control.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "shell/pro.h"
#include "sound/sound_master.h"
#include "store/my_sql_lite.h"
#include "util/tutility.h"

MainScene::MainScene() : main(Main::getInstance()) {
    build();
}

MainScene::~MainScene() = default;

void MainScene::build() {
    // The screen itself is no pointer target; its children are.
    setMouseEnabled(false);
    loadOK = main->so ? main->so->data.get("loadOK").toInt32() : 0;
    if (main->so && main->so->data.get("soundNg").toInt32() == 1 && main->soundMaster) {
        main->soundMaster->volOffBGM();
        main->soundMaster->volOffSE();
    }
    loop_.add();
    if (main->adManager && main->adManager->interAdMC) {
        main->adManager->interAdMC->setHouchiOn(true);
        main->adManager->interAdMC->setHouchiDispSec(60);
        main->adManager->interAdMC->setChudanFukkiOn(true);
    }
    if (auto* library = rt::Runtime::current().services().library.get()) mc = library->create(ART_NAME);
    if (!mc) mc = std::make_shared<rt::MovieClip>();
    addChild(mc);
    pieces::ChildLinker bind(pieces::ChildLinker::Mode::Bind, *mc);
    linkChildren(bind);
    saUe = -main->pro->getStdY();
    saShita = saUe;
    if (header) header->setY(header->y() - saUe);
    if (footer) footer->setY(footer->y() + saShita);
    hookInput();
    if (loadOK == 1) {
        dataLoad();
    } else {
        newGame();
        dataSave();
    }
    bikkuriFrame = 2;
    dataSave();
}

void MainScene::insertBelow(const std::shared_ptr<rt::DisplayObject>& clip,
                            const std::shared_ptr<rt::DisplayObject>& marker) {
    if (!clip || !marker || !marker->parent()) return;
    rt::DisplayObjectContainer& layer = *marker->parent();
    if (clip->parent() == &layer) layer.removeChild(*clip);
    layer.addChildAt(clip, layer.getChildIndex(*marker));
}

void MainScene::freeDisplay(rt::DisplayObject& clip) {
    Tutility::_stopAllClips(clip);
    clip.setVisible(false);
    pieces::deleteDisplay(clip);
    if (clip.parent()) clip.parent()->removeChild(clip);
}

rt::Point MainScene::cellPosition(int32_t row, int32_t column) {
    return {MAP_X_INIT + (row - 1) * MAP_NEXT_LANE_CELL_X + (column - 1) * MAP_CELL_X,
            MAP_Y_INIT + (row - 1) * MAP_NEXT_LANE_CELL_Y + (column - 1) * MAP_CELL_Y};
}

void MainScene::linkChildren(pieces::ChildLinker& link) {
    link(header, "header");
    link(footer, "footer");
    for (int i = 1; i <= PAGE_CHARA_MAX; ++i) {
        link(chara[i], "chara" + std::to_string(i));
        link(charaFukidashi[i], "charaFukidashi" + std::to_string(i));
    }
    link(kinokoSyutsugenButton, "kinokoSyutsugenButton");
    link(kinokoSyutsugenRankMaxButton, "kinokoSyutsugenRankMaxButton");
    link(zukanButton, "zukanButton");
    link(feverButton, "feverButton");
    link(feverDougaButton, "feverDougaButton");
    link(kiriMC, "kiriMC");
    link(koke, "koke");
    // The moss patches in desk-rank order: KOKE_MAX[r] patches of rank r, r = 1..13.
    int k = 1;
    for (int r = 1; r < static_cast<int>(KOKE_MAX.size()); ++r)
        for (int n = 1; n <= KOKE_MAX[r]; ++n)
            link(kokeVec[k++], "koke.k" + std::to_string(r) + "_" + std::to_string(n));
    link(gomi, "gomi");
    link(gomiFukidashi, "gomiFukidashi");
    link(gomiCancelButton, "gomiCancelButton");
    link(kinokoGomi1, "kinokoGomi1");
    link(kinokoGomi2, "kinokoGomi2");
    link(kinokoGomiOchiru, "kinokoGomiOchiru");
    link(orderChara, "orderChara");
    link(orderCharaFukidashi, "orderCharaFukidashi");
    link(haikei, "haikei");
    link(openingSkipButton, "openingSkipButton");
    link(layerCellDummy, "layerCellDummy");
    link(layerMapDummy, "layerMapDummy");
    link(layerKinokoTempDummy, "layerKinokoTempDummy");
    link(layerKinokoMergeMCDummy, "layerKinokoMergeMCDummy");
    link(layerComboDummy, "layerComboDummy");
    link(layerFeverDummy, "layerFeverDummy");
    link(layerKiriDummy, "layerKiriDummy");
    link(layerWindowKeyDummy, "layerWindowKeyDummy");
    link(layerOrderBoxDummy, "layerOrderBoxDummy");
    link(layerEnsyutsuDummy, "layerEnsyutsuDummy");
    link(layerPopDummy, "layerPopDummy");
}

std::vector<pieces::NamedChild> MainScene::namedChildren() {
    pieces::ChildLinker linker(pieces::ChildLinker::Mode::Declare, *this);
    linkChildren(linker);
    return linker.declared();
}

void MainScene::kirifukiGaugeUpdate() {
    if (!footer) return;
    if (footer->kirifukiButton && footer->kirifukiButton->kirifukiMask)
        footer->kirifukiButton->kirifukiMask->setScaleY(
            kirifukiMax > 0 ? static_cast<double>(kirifuki) / kirifukiMax : 0);
    if (footer->kirifukiText) footer->kirifukiText->setText(std::to_string(kirifuki));
    if (footer->kirifukiMaxText) footer->kirifukiMaxText->setText(std::to_string(kirifukiMax));
}

void MainScene::teardown() {
    // Objects the screen made and still holds, each through its own teardown.
    auto freeAll = [this](auto& list) {
        for (auto& clip : list) freeClip(clip);
    };
    auto freeGrid = [&](auto& grid) {
        for (auto& row : grid) freeAll(row);
    };
    freeClip(kinokoTemp);
    for (auto* popup : {&newKinokoEnsyutsu,
                        &kinokoSyutsugenPop,
                        &bookRankUpEnsyutsu,
                        &kinokoKaihouKakuninPop,
                        &kinokoKaihouKanryouPop,
                        &zukanPop,
                        &zukanSyousaiPop,
                        &kirifukiKaifukuPop,
                        &kirifukiKaifukuDougaPop,
                        &tutorialPop,
                        &menuPop,
                        &sharePop,
                        &houchiBonusPop,
                        &dougaMissPop,
                        &reviewPop1,
                        &reviewPop2,
                        &reviewPop3,
                        &feverDougaPop,
                        &orderPop,
                        &orderHousyuuPop,
                        &orderHousyuuDougaPop,
                        &orderCancelPop,
                        &orderIrainushiPop,
                        &orderKaihouPop,
                        &jissekiPop,
                        &orderDougaPop,
                        &feverKaihouPop,
                        &orderFriendPop,
                        &helpPop,
                        &endingEnsyutsu,
                        &ticketGomiPop,
                        &feverResult,
                        &orderBox,
                        &orderSyousaiWaku,
                        &orderStart,
                        &newKinokoHikari,
                        &waterMC1,
                        &waterMC2,
                        &feverNokoriMC,
                        &feverNokoriFive,
                        &kiri,
                        &windowKey,
                        &yubi1,
                        &yubi2,
                        &moji,
                        &tutorialHaikei1,
                        &jissekiOshirase,
                        &openingChara,
                        &openingFukidashi,
                        &openingButton})
        freeClip(*popup);
    freeGrid(cell);
    freeGrid(cellMark);
    freeGrid(cellMark2);
    freeGrid(kinoko);
    freeGrid(kinokoMergeTemp);
    freeAll(bookJouka);
    freeAll(bookJoukaEnsyutsu);
    freeAll(comboMC);
    freeAll(comboBonus);
    freeAll(feverEf);
    freeAll(orderEne);
    freeAll(kinokoMergeMC);
    // The placed children go with the layout; only the references are dropped here.
    chara.fill(nullptr);
    charaFukidashi.fill(nullptr);
    kokeVec.fill(nullptr);
    if (mc) {
        pieces::ChildLinker release(pieces::ChildLinker::Mode::Release, *mc);
        linkChildren(release);
        pieces::deleteDisplay(*mc);
        mc.reset();
    }
    removeChildren();
}

void MainScene::hookInput() {
    MyClickManager& taps = *main->myClickManager;
    using Handler = void (MainScene::*)(rt::MouseEvent&);
    auto bound = [this](Handler h) { return [this, h](rt::MouseEvent& e) { (this->*h)(e); }; };
    auto tap = [&](rt::DisplayObject* obj, Handler h) {
        if (!obj) return;
        taps.addEventListener(*obj, bound(h));
        taps.setDownMeido(*obj, 0);
    };
    // The screen's own press, move, release and leave, reached by every child's touch.
    taps.addEventListenerDownUp(*this, bound(&MainScene::onDown), bound(&MainScene::onUp));
    taps.addEventListenerMove(*this, bound(&MainScene::onMove));
    taps.addEventListenerOut(*this, bound(&MainScene::onOut));
    taps.setDownMeido(*this, 0);
    if (header) {
        tap(header->menuButton.get(), &MainScene::onMenuButton);
        tap(header->jisyaButton.get(), &MainScene::onJisyaButton);
        tap(header->helpButton.get(), &MainScene::onHelpButton);
    }
    if (footer) {
        if (auto& b = footer->kirifukiButton) {
            taps.addEventListenerDownUp(*b, bound(&MainScene::onKirifukiButtonDown),
                                        bound(&MainScene::onKirifukiButtonUp));
            taps.addEventListenerOut(*b, bound(&MainScene::onKirifukiButtonOut));
            taps.setDownMeido(*b, 0);
        }
        tap(footer->orderButton.get(), &MainScene::onOrderButton);
        tap(footer->mokuhyouButton.get(), &MainScene::onMokuhyouButton);
        tap(footer->rankHyoujiButton.get(), &MainScene::onRankHyoujiButton);
        tap(footer->kirifukiFukidashi.get(), &MainScene::onKirifukiFukidashi);
    }
    tap(kinokoSyutsugenButton.get(), &MainScene::onKinokoSyutsugenButton);
    tap(kinokoSyutsugenRankMaxButton.get(), &MainScene::onKinokoSyutsugenRankMaxButton);
    tap(zukanButton.get(), &MainScene::onZukanButton);
    tap(feverButton.get(), &MainScene::onFeverButton);
    tap(feverDougaButton.get(), &MainScene::onFeverDougaButton);
    tap(orderChara.get(), &MainScene::onOrderChara);
    tap(gomiCancelButton.get(), &MainScene::onGomiCancelButton);
    tap(openingSkipButton.get(), &MainScene::onOpeningSkipButton);
    tap(gomiFukidashi.get(), &MainScene::onGomiFukidashi);
    tap(gomi.get(), &MainScene::onGomi);
}
