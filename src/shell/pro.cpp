#include "shell/pro.h"

#include <algorithm>

#include "shell/main.h"

Pro::Pro(Main* main) : main(main) {}

int32_t Pro::getStdY() {
    // Integer halves cut toward zero, as the screens have always placed their controls.
    stdY = (Main::stageHeight - main->displaynHeight) / 2;
    stdY = std::max(stdY, (Main::stageHeight - main->displayHeightMax) / 2);
    return stdY;
}

int32_t Pro::getStdX() {
    stdX = (Main::stageWidth - main->displayWidth) / 2;
    stdX = std::max(stdX, (Main::stageWidth - (Main::stageWidth + 240)) / 2);
    return stdX;
}
