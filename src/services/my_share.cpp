#include "services/my_share.h"

#include "shell/main.h"

MyShare::MyShare() : main(Main::getInstance()) {}

void MyShare::shareStrImage(const std::string&, const std::shared_ptr<rt::BitmapData>&, const std::string&) {
    if (!_isSupported) return;
}
