// The trash snail.
#include "game/main_scene.h"

void MainScene::gomiFukidashiUpdate(bool) {}

void MainScene::gomiCancelButtonAction() {}

void MainScene::gomiFukidashiAction() {}

void MainScene::gomiAction() {}

void MainScene::loopGomi() {}

void MainScene::loopGomiCancel() {}

void MainScene::loopGomiFukidashi() {}
