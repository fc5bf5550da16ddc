// The mist sprayer: a spray, the refill and its balloon.
#include "game/main_scene.h"

void MainScene::kirifukiStart() {}

void MainScene::kirifukiKaifukuTimeUpdate() {}

void MainScene::kirifukiKaifukuKanryou() {}

void MainScene::kirifukiFukidashiUpdate() {}

void MainScene::kirifukiKaifukuStep() {}

void MainScene::loopKirifukiButtonDown() {}

void MainScene::loopKirifukiButtonUp() {}
