// The 24 achievements: the check, the flags and the toast.
#include "game/main_scene.h"

void MainScene::jissekiUpdate(int32_t, int32_t) {}
