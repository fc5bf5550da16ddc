// The tutorial sequence.
#include "game/main_scene.h"

void MainScene::loopTutorial() {}

void MainScene::tutorialPopRow() {}

void MainScene::orderKaihouPopRow() {}
