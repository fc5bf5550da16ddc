// Popup handling and the kind chooser.
#include "game/main_scene.h"

void MainScene::kinokoSyutsugenPopRow() {}

void MainScene::kinokoKaihouKakuninPopRow() {}

void MainScene::kinokoKaihouKanryouPopRow() {}

void MainScene::kirifukiKaifukuPopRow() {}

void MainScene::kirifukiKaifukuDougaPopRow() {}

void MainScene::feverDougaPopRow() {}

void MainScene::feverKaihouPopRow() {}

void MainScene::dougaMissPopRow() {}

void MainScene::ticketGomiPopRow() {}

bool MainScene::kirifukiKaifukuPopWaterRunning() {
    return false;
}
