// Answers of the staging cards and the interstitial rule.
#include "game/main_scene.h"

void MainScene::newKinokoEnsyutsuRow() {}

void MainScene::bookRankUpEnsyutsuRow() {}

void MainScene::feverResultRow() {}

void MainScene::endingEnsyutsuRow() {}
