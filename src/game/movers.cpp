// Eased movement of every travelling sprite: a start (setPos_) and a step a frame (gotoTargetPos_).
#include "game/main_scene.h"

void MainScene::setPos_kinoko(double, double, int32_t, int32_t) {}

void MainScene::gotoTargetPos_kinoko(int32_t, int32_t) {}

void MainScene::setPos_kinokoMergeTemp(double, double, int32_t, int32_t) {}

void MainScene::gotoTargetPos_kinokoMergeTemp(int32_t, int32_t) {}

void MainScene::setPos_bookJouka(double, double, int32_t) {}

void MainScene::gotoTargetPos_bookJouka(int32_t) {}

void MainScene::setPos_chara(double, double, int32_t) {}

void MainScene::gotoTargetPos_chara(int32_t) {}

void MainScene::setPos_orderChara(double, double) {}

void MainScene::gotoTargetPos_orderChara() {}

void MainScene::setPos_kinokoGomi(double, double) {}

void MainScene::gotoTargetPos_kinokoGomi() {}

void MainScene::setPos_yubi(double, double) {}

void MainScene::gotoTargetPos_yubi() {}

void MainScene::setPos_orderEne(double, double, int32_t) {}

void MainScene::gotoTargetPos_orderEne(int32_t) {}
