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
#include "popups/popup_host.h"
#include "screens/story_popups.h"
#include "data/tables.h"
#include "rt/library.h"
#include "rt/number.h"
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
    // 1-2. The root, and whether a game has been saved.
    setMouseEnabled(false);
    loadOK = main->so ? main->so->data.get("loadOK").toInt32() : 0;
    // 3. A muted player stays muted.
    if (main->so && main->so->data.get("soundNg").toInt32() == 1 && main->soundMaster) {
        main->soundMaster->volOffBGM();
        main->soundMaster->volOffSE();
    }
    // 4. The frame handler runs from the next frame on, under the curtain already.
    loop_.add();
    // 5. The idle advert after a minute without a touch, and the resume interstitial.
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
    // 6. The margins of a taller display: the top controls go up, the bottom ones down.
    saUe = -main->pro->getStdY();
    saShita = saUe;
    auto moveBy = [](const auto& obj, double dy) {
        if (obj) obj->setY(obj->y() + dy);
    };
    moveBy(header, -saUe);
    moveBy(feverButton, -saUe);
    moveBy(footer, saShita);
    moveBy(kiriMC, saShita);
    moveBy(kinokoSyutsugenButton, saShita);
    moveBy(kinokoSyutsugenRankMaxButton, saShita);
    // 7. Taps of the screen and of every placed control.
    hookInput();
    // 8. The saved game, or a new one saved at once.
    if (loadOK == 1) {
        dataLoad();
    } else {
        newGame();
        dataSave();
    }
    // 9. The shared blink phase of the "!" marks.
    bikkuriFrame = 2;
    buildShelf();
    buildBoard();
    buildHud();
    // 30. Before the sprayer tutorial is done no time away is applied at all.
    if ((tutorialEvent & TUTORIAL_KIRIFUKI) == 0) main->pro->setTitleSceneToMainScene(0);
    // 31. A spawn level below the highest brings the button that sets it back.
    if (pageNo < pageNoMax && kinokoSyutsugenRankMaxButton &&
        kinokoSyutsugenRankMaxButton->currentFrame() == 2) {
        kinokoSyutsugenRankMaxButton->setVisible(true);
        kinokoSyutsugenRankMaxButton->gotoAndPlay(3);
        Tutility::toEnabled(*kinokoSyutsugenRankMaxButton, true);
    }
    // 32. The snail's pieces: the one it keeps (large), the one it gives back (no label) and
    // the one that falls out of it.
    if (kinokoGomi1) {
        kinokoGomi1->changeBig();
        kinokoGomi1->setVisible(false);
        gomiShellX = kinokoGomi1->x();
    }
    if (kinokoGomi2) {
        kinokoGomi2->change();
        kinokoGomi2->setVisible(false);
        if (auto label = kinokoGomi2->rankHyouji()) {
            Tutility::_stopAllClips(*label);
            label->setVisible(false);
            label->removeChildren();
            if (label->parent()) label->parent()->removeChild(*label);
        }
    }
    if (kinokoGomiOchiru) {
        kinokoGomiOchiru->change();
        kinokoGomiOchiru->setVisible(false);
    }
    // 33. The undo button, and the snail's bubble from its count.
    if (gomiCancelButton) gomiCancelButton->setVisible(false);
    gomiFukidashiUpdate(false);
    // 34. The skip button stays only while the opening is replayed.
    if (main->pro->getPlayOpening() != 1 && openingSkipButton) {
        main->myClickManager->removeEventListenerAll(*openingSkipButton);
        freeClip(openingSkipButton);
    }
    // 35. From the title: the time away of everything but money (money follows in the loop).
    if (main->pro->getTitleSceneToMainScene() == 1) houchiOther();
    // 36. The one review prompt of an install.
    if (main->adManager && main->adManager->sinsaCheck() && main->so &&
        main->so->data.get("review").toInt32() == 0 && pageNoMax >= 10) {
        if (auto pop = popups::make<ReviewPop1>(ReviewPop1::CLASS_NAME)) {
            insertBelow(pop, layerPopDummy);
            pop->_start(*this);
            reviewPop1 = pop;
            main->so->data.set("review", Value(int32_t{1}));
            main->so->flush();
        }
    }
    // 37. The build's credits and time away are saved with it.
    dataSave();
    // 38. Parts that never take a touch.
    for (rt::DisplayObject* obj : std::initializer_list<rt::DisplayObject*>{
             header ? header->header.get() : nullptr, kinokoGomi1.get(), kinokoGomi2.get(), kiriMC.get(),
             layerCellDummy.get(), layerMapDummy.get(), layerKinokoTempDummy.get(),
             layerKinokoMergeMCDummy.get(), layerComboDummy.get(), layerFeverDummy.get(),
             layerKiriDummy.get(), layerWindowKeyDummy.get(), layerOrderBoxDummy.get(),
             layerEnsyutsuDummy.get(), layerPopDummy.get()})
        if (obj) Tutility::toEnabled(*obj, false);
    if (footer && footer->orderButton) {
        if (footer->orderButton->mark) Tutility::toEnabled(*footer->orderButton->mark, false);
        if (footer->orderButton->bikkuri) Tutility::toEnabled(*footer->orderButton->bikkuri, false);
    }
    if (footer && footer->mokuhyouButton && footer->mokuhyouButton->bikkuri)
        Tutility::toEnabled(*footer->mokuhyouButton->bikkuri, false);
    if (footer && footer->kirifukiButton && footer->kirifukiButton->kirifukiKaifukuTimeText)
        footer->kirifukiButton->kirifukiKaifukuTimeText->setMouseEnabled(false);
}

void MainScene::buildShelf() {
    // 10. The spawn-level button's digits.
    if (kinokoSyutsugenButton)
        for (auto* d : {&kinokoSyutsugenButton->rank1_1, &kinokoSyutsugenButton->rank1_2,
                        &kinokoSyutsugenButton->rank1_3, &kinokoSyutsugenButton->rank2_1,
                        &kinokoSyutsugenButton->rank2_2, &kinokoSyutsugenButton->rank2_3})
            if (*d) (*d)->change();
    // 11-12. The shelf: character i shows rank i below spawn level 5, else pageNo - 5 + i.
    for (int i = 1; i <= PAGE_CHARA_MAX; ++i) {
        if (!chara[i]) continue;
        const int32_t rank = shelfRank(i);
        chara[i]->change(setCharaMC(rank));
        chara[i]->setVisible(pageNo >= i);
        if (pageNo >= i) kinokoUsed[rank] = 1;
        main->myClickManager->addEventListener(*chara[i], [this](rt::MouseEvent& e) { onChara(e); });
        main->myClickManager->setKey(*chara[i], i);
        main->myClickManager->setDownMeido(*chara[i], 0);
    }
    // 13. The bubbles take no touch; then the shelf is laid out.
    for (int i = 1; i <= PAGE_CHARA_MAX; ++i)
        if (charaFukidashi[i]) Tutility::toEnabled(*charaFukidashi[i], false);
    setCharaXY();
}

int32_t MainScene::shelfRank(int32_t slot) const {
    return pageNo < PAGE_CHARA_MAX ? slot : pageNo - PAGE_CHARA_MAX + slot;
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

namespace {

template <class T>
std::shared_ptr<T> makeClip(const char* name) {
    return std::dynamic_pointer_cast<T>(pieces::createClip(name));
}

// A new invisible box of the given size, hidden.
std::shared_ptr<DummyMC> makeBox(double width, double height) {
    auto box = makeClip<DummyMC>("DummyMC");
    if (!box) return nullptr;
    box->setWidth(width);
    box->setHeight(height);
    box->setVisible(false);
    return box;
}

}  // namespace

int32_t MainScene::mapTableInt(int32_t row, int32_t column) {
    return main->_tables ? rt::toInt32(rt::stringToNumber(main->_tables->getMapData(row, column))) : 0;
}

void MainScene::buildBoard() {
    // 14. The moss patches are bound by the layout's list (kokeVec, in desk-rank order).
    // 15. Cells row by row, then their guide marks and their drag marks, so marks draw over cells.
    for (int i = 1; i <= MAP_Y_MAX; ++i)
        for (int j = 1; j <= MAP_X_MAX; ++j) {
            cell[i][j] = makeClip<Cell>("Cell");
            placeAt(cell[i][j], i, j, layerCellDummy);
            // Scripts and tests reach the board by its flat index.
            if (cell[i][j]) cell[i][j]->setName("cell_" + std::to_string(game::flatIndex(i, j)));
        }
    for (int i = 1; i <= MAP_Y_MAX; ++i)
        for (int j = 1; j <= MAP_X_MAX; ++j) {
            cellMark[i][j] = makeClip<CellMark>("CellMark");
            placeAt(cellMark[i][j], i, j, layerCellDummy);
            if (cellMark[i][j]) cellMark[i][j]->setVisible(false);
        }
    for (int i = 1; i <= MAP_Y_MAX; ++i)
        for (int j = 1; j <= MAP_X_MAX; ++j) {
            cellMark2[i][j] = makeClip<CellMark2>("CellMark2");
            placeAt(cellMark2[i][j], i, j, layerCellDummy);
            if (cellMark2[i][j]) cellMark2[i][j]->setVisible(false);
        }
    // 16. The held piece, above the board, with the box of the drop test.
    kinokoTemp = makeClip<Kinoko>("Kinoko");
    if (kinokoTemp) {
        insertBelow(kinokoTemp, layerKinokoTempDummy);
        kinokoTemp->rank = 1;
        kinokoTemp->change();
        if (auto picture = kinokoTemp->picture()) picture->gotoFrame(1);
        kinokoTemp->setScale(1.2);
        kinokoTemp->dummyMC = makeBox(98, 98);
        if (kinokoTemp->dummyMC) kinokoTemp->addChild(kinokoTemp->dummyMC);
        kinokoTemp->setVisible(false);
        setRankHyouji(*kinokoTemp);
    }
    // 17. The board pieces row by row, so nearer rows draw over those behind.
    for (int i = 1; i <= MAP_Y_MAX; ++i)
        for (int j = 1; j <= MAP_X_MAX; ++j) {
            auto piece = makeClip<Kinoko>("Kinoko");
            kinoko[i][j] = piece;
            if (!piece) continue;
            piece->setName("kinoko_" + std::to_string(game::flatIndex(i, j)));
            piece->dummyMC = makeBox(93, 83);
            if (piece->dummyMC) {
                piece->dummyMC->setPosition(0, 5);
                piece->addChild(piece->dummyMC);
                piece->setHitArea(piece->dummyMC);
            }
            placeAt(piece, i, j, layerMapDummy);
            piece->rank = kinokoRank[game::flatIndex(i, j)];
            piece->time = kinokoTime[game::flatIndex(i, j)];
            piece->placeX = j;
            piece->placeY = i;
            piece->change();
            showPiece(*piece);
            main->myClickManager->addEventListenerDown(*piece, [this](rt::MouseEvent& e) { onKinoko(e); });
            main->myClickManager->setKey(*piece, game::flatIndex(i, j));
            main->myClickManager->setDownMeido(*piece, 0);
            setRankHyouji(*piece);
        }
    // 18. The ghost pieces, over all board pieces, taking no touch.
    for (int i = 1; i <= MAP_Y_MAX; ++i)
        for (int j = 1; j <= MAP_X_MAX; ++j) {
            auto ghost = makeClip<Kinoko>("Kinoko");
            kinokoMergeTemp[i][j] = ghost;
            if (!ghost) continue;
            placeAt(ghost, i, j, layerMapDummy);
            ghost->rank = 0;
            ghost->time = 0;
            ghost->placeX = j;
            ghost->placeY = i;
            ghost->change();
            if (auto picture = ghost->picture()) picture->gotoFrame(1);
            ghost->setVisible(false);
            setRankHyouji(*ghost);
            Tutility::toEnabled(*ghost, false);
        }
    // 19. The experience particles, hidden until a merge sends them.
    for (int k = 1; k <= BOOK_JOUKA_MAX; ++k) {
        bookJouka[k] = makeClip<BookJouka>("BookJouka");
        if (!bookJouka[k]) continue;
        insertBelow(bookJouka[k], layerKinokoTempDummy);
        bookJouka[k]->setVisible(false);
    }
}

void MainScene::placeAt(const std::shared_ptr<rt::DisplayObject>& clip, int32_t row, int32_t column,
                        const std::shared_ptr<rt::DisplayObject>& marker) {
    if (!clip) return;
    insertBelow(clip, marker);
    const rt::Point p = cellPosition(row, column);
    clip->setPosition(p.x, p.y);
}

void MainScene::showPiece(Kinoko& piece) {
    if (auto picture = piece.picture()) picture->gotoFrame(piece.rank > 0 ? piece.rank : 1);
    piece.setVisible(piece.rank > 0);
}

void MainScene::buildHud() {
    // 20. The desk rank in the header.
    if (header) {
        if (header->bookRank1) header->bookRank1->change();
        if (header->bookRank2) header->bookRank2->change();
    }
    setBookRankMC();
    // 21. Experience toward the next desk rank (the top rank has no next).
    if (bookRank < BOOK_RANK_MAX) {
        nextExp = mapTableInt((bookRank - 1) * 7, 1);
        if (header && header->meter)
            header->meter->setScaleX(nextExp > 0 ? std::min(1.0, static_cast<double>(exp) / nextExp) : 1.0);
    } else {
        exp = 0;
        if (header && header->meter) header->meter->setScaleX(1);
    }
    // 22. The cells of this desk rank.
    for (int i = 1; i <= MAP_Y_MAX; ++i)
        for (int j = 1; j <= MAP_X_MAX; ++j) {
            map[i][j] = mapTableInt((bookRank - 1) * 7 + i + 1, j);
            if (cell[i][j]) cell[i][j]->setVisible(map[i][j] != 0);
        }
    for (auto& row : feverEfMap) row.fill(0);
    // 23. The moss of every desk rank already passed is gone.
    int k = 1;
    for (int r = 1; r < static_cast<int>(KOKE_MAX.size()); ++r)
        for (int n = 1; n <= KOKE_MAX[r]; ++n, ++k)
            if (r < bookRank && kokeVec[k]) kokeVec[k]->setVisible(false);
    // 24. The work lists and paths start empty with the record.
    // 25. Rewards the last screen left pending are credited now.
    if (orderHousyuuTemp > 0) money += orderHousyuuTemp;
    orderHousyuuTemp = 0;
    if (feverBonus > 0) money += feverBonus;
    feverBonus = 0;
    setMoney();
    setSpec();
    // 26. The sprayer: its size at this desk rank, its charges, and the refill if it is empty.
    kirifukiMax = kirifukiMaxForRank();
    kirifukiGaugeUpdate();
    kirifukiKaifukuFlg = kirifuki <= 0 ? 1 : 0;
    if (footer && footer->kirifukiButton) {
        KirifukiButton& button = *footer->kirifukiButton;
        if (kirifukiKaifukuFlg == 1) {
            kirifukiKaifukuTimeMax = KIRIFUKI_KAIFUKU_MOKUHYOU_TIME;
            button.gotoAndStop(3);
            kirifukiKaifukuTimeUpdate();
        } else {
            kirifukiKaifukuTimeMax = 0;
            button.gotoAndStop(1);
            if (button.kirifukiMask) button.kirifukiMask->setY(KirifukiButton::MASK_Y_READY);
            if (button.kirifukiKaifukuTimeText) button.kirifukiKaifukuTimeText->setVisible(false);
        }
    } else {
        kirifukiKaifukuTimeMax = kirifukiKaifukuFlg == 1 ? KIRIFUKI_KAIFUKU_MOKUHYOU_TIME : 0;
    }
    kirifukiFukidashiUpdate();
    // 27. The fever video button sits just below the fever button, which waits for rank 3.
    if (feverButton && feverDougaButton)
        feverDougaButton->setPosition(feverButton->x(), feverButton->y() + 4);
    feverButtonLook();
    if (feverButton && kinokoMaxRank < FEVER_KAIHOU_KINOKO_MAX_RANK) feverButton->setVisible(false);
    // 28. The order button and, while an order runs, its views.
    OrderButton* orderButton = footer ? footer->orderButton.get() : nullptr;
    if (orderButton) bikkuriVisible(orderButton->bikkuri.get(), false);
    if (orderFlg > 0) {
        orderViewsStart();
    } else {
        if (orderButton && orderButton->mark) orderButton->mark->setVisible(false);
        if (kinokoMaxRank < ORDER_KAIHOU_KINOKO_MAX_RANK) {
            if (orderButton) orderButton->gotoAndStop(3);
        } else {
            if (main->pro->getTitleSceneToMainScene() > 0) orderHousyuuUpdate();
            if (orderInterval > 0) {
                if (orderButton) orderButton->gotoAndStop(2);
            } else if (orderButtonBikkuriVisibleKanryouFlg == 0 && orderButton) {
                bikkuriVisible(orderButton->bikkuri.get(), true);
            }
        }
    }
    // 29. The picture book's mark, the rank-label switch and the goals' mark.
    if (zukanButton) bikkuriVisible(zukanButton->bikkuri.get(), zukanBikkuriVisibleFlg > 0);
    if (footer && footer->rankHyoujiButton) footer->rankHyoujiButton->gotoAndStop(rankHyoujiFlg > 0 ? 1 : 2);
    bool unseen = false;
    for (int n = 1; n <= JISSEKI_MAX; ++n) unseen = unseen || jissekiFlg[n] == 1;
    if (footer && footer->mokuhyouButton) bikkuriVisible(footer->mokuhyouButton->bikkuri.get(), unseen);
}
