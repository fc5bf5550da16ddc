// The opening story.
#include "game/main_scene.h"

void MainScene::openingSkipAction() {}

void MainScene::loopOpeningTaps() {}
