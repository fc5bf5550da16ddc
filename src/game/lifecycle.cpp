// The screen's meeting points with the outside: the scene contract's lifecycle hooks and
// the input handlers, which only latch codes for the next frame.
#include <cmath>

#include "ads/ad.h"
#include "ads/ad_manager.h"
#include "game/main_scene.h"
#include "pieces/library_clip.h"
#include "rt/runtime.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "shell/pro.h"
#include "store/my_sql_lite.h"
#include "util/tutility.h"

// Hooks stop, park or resume loop_ as the scene changes state, and the two that end or interrupt
// play also save. An interruption stamps the idle clocks through stampIdleClock, and the return in
// _active settles the time away. Touch handlers run no game rule themselves: they leave a code,
// sometimes with a position or key, for the button phases of play_loop. All codes in onButtonFlg
// share one slot, so a second tap before the next frame replaces the first.
void MainScene::_start() {
    if (main && main->ad_fotter) main->ad_fotter->_start();
}

void MainScene::_remove() {
    loop_.stopForSwitch(*main);
    dataSave();
}

void MainScene::_delete() {
    pieces::releaseRoot(*this, main);
    teardown();
}

void MainScene::_taiki() {
    loop_.park(*main);
}

void MainScene::_fukki() {
    loop_.add();
}

void MainScene::_chudan() {
    loop_.remove();
    stampIdleClock("chudanTimeMoney", main->pro->getChudanOK_money(), chudanTimeMoney);
    stampIdleClock("chudanTimeOther", main->pro->getChudanOK_other(), chudanTimeOther);
    dataSave();
}

// Time away pays money only when no reward flag is set and no fever runs; houchiOther is called in
// either case.
void MainScene::_active() {
    loop_.restart();
    if (getRewardKirifuki == 0 && getRewardFever == 0 && getRewardOrder == 0 && getRewardOrderHousyuu == 0 &&
        feverEvent == 0)
        houchiBonus();
    houchiOther();
}

// Loads the saved stamp into field, then replaces it with the current time if allowed is 1 or no
// number was stored. With 5000 stored and allowed 0, field becomes 5000 and the store is
// untouched.
void MainScene::stampIdleClock(const char* key, int32_t allowed, double& field) {
    if (!main->so) return;
    const Value stored = main->so->data.get(key);
    field = stored.number();
    // An absence not yet settled keeps its stamp, so the next return measures from it.
    if (allowed != 1 && !std::isnan(field)) return;
    field = rt::Runtime::current().clock().wallMs();
    main->so->data.set(key, Value(field));
    main->so->flush();
}

// ---------------------------------------------------------------- input latches
void MainScene::onDown(rt::MouseEvent& e) {
    onButtonDownFlg = 1;
    catchX = e.stageX();
    catchY = e.stageY();
}
void MainScene::onMove(rt::MouseEvent& e) {
    onButtonDownFlg = 2;
    catchX = e.stageX();
    catchY = e.stageY();
}
void MainScene::onUp(rt::MouseEvent&) {
    onButtonUpFlg = 1;
}
void MainScene::onOut(rt::MouseEvent&) {
    onButtonUpFlg = 2;
}
// loopKirifukiButtonDown clears this latch even when it starts no spray, so a refused press is
// dropped, not queued.
void MainScene::onKirifukiButtonDown(rt::MouseEvent&) {
    onKirifukiButtonDownFlg = 1;
}
void MainScene::onKirifukiButtonUp(rt::MouseEvent&) {
    onKirifukiButtonUpFlg = 1;
}
// Sliding off counts as a release too: loopKirifukiButtonUp accepts any code above 0.
void MainScene::onKirifukiButtonOut(rt::MouseEvent&) {
    onKirifukiButtonUpFlg = 2;
}
void MainScene::onMenuButton(rt::MouseEvent&) {
    onButtonFlg = 1;
}
void MainScene::onJisyaButton(rt::MouseEvent&) {
    onButtonFlg = 2;
}
void MainScene::onKinoko(rt::MouseEvent& e) {
    onButtonFlg = 3;
    onButtonNo = main->myClickManager->getKey(e);
}
// The key is the shelf slot, not the rank; shelfRank converts it, so slot 2 at pageNo 8 is rank 5.
void MainScene::onChara(rt::MouseEvent& e) {
    onButtonFlg = 10;
    onButtonNo = main->myClickManager->getKey(e);
}
void MainScene::onOrderButton(rt::MouseEvent&) {
    onButtonFlg = 11;
}
void MainScene::onMokuhyouButton(rt::MouseEvent&) {
    onButtonFlg = 12;
}
void MainScene::onKinokoSyutsugenButton(rt::MouseEvent&) {
    onButtonFlg = 13;
}
void MainScene::onZukanButton(rt::MouseEvent&) {
    onButtonFlg = 14;
}
void MainScene::onFeverButton(rt::MouseEvent&) {
    onButtonFlg = 15;
}
void MainScene::onFeverDougaButton(rt::MouseEvent&) {
    onButtonFlg = 16;
}
void MainScene::onHelpButton(rt::MouseEvent&) {
    onButtonFlg = 17;
}
void MainScene::onKinokoSyutsugenRankMaxButton(rt::MouseEvent&) {
    onButtonFlg = 18;
}
void MainScene::onOrderChara(rt::MouseEvent&) {
    onButtonFlg = 19;
}
void MainScene::onGomiCancelButton(rt::MouseEvent&) {
    onButtonFlg = 20;
}
void MainScene::onRankHyoujiButton(rt::MouseEvent&) {
    onButtonFlg = 21;
}
// Arrives only during an opening replay, since build otherwise removes the button and its
// listeners.
void MainScene::onOpeningSkipButton(rt::MouseEvent&) {
    onButtonFlg = 22;
}
void MainScene::onKirifukiFukidashi(rt::MouseEvent&) {
    onButtonFlg = 23;
}
void MainScene::onGomiFukidashi(rt::MouseEvent&) {
    onButtonFlg = 24;
}
void MainScene::onGomi(rt::MouseEvent&) {
    onButtonFlg = 25;
}
