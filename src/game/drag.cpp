// Drag and drop of a piece, the merge guide and the box-overlap test.
#include "game/main_scene.h"

bool MainScene::collision(const rt::DisplayObject&, const rt::DisplayObject&) {
    return false;
}

void MainScene::kinokoMergeGuide(int32_t, int32_t) {}

void MainScene::kinokoChange(Kinoko&, Kinoko&, int32_t) {}

void MainScene::kinokoCatch() {}

void MainScene::loopButtonDown() {}

void MainScene::loopButtonUp() {}

void MainScene::loopCellMarkBlink() {}

void MainScene::loopKinokoChange() {}

void MainScene::loopMergeGuideWobble() {}
