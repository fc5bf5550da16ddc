#include "ads/ad.h"

Ad::Ad(std::string page, int32_t width, int32_t height, int32_t reloadSec)
    : page(std::move(page)), width(width), height(height), reloadSec(reloadSec) {}

void Ad::_start() {
    startFlg = true;
    chudanFlg = false;
}

void Ad::_stop() {
    const bool was = startFlg;
    startFlg = false;
    chudanFlg = false;
    if (was) {
        rt::Event e(DISPLAY_NG);
        dispatchEvent(e);
    }
}

void Ad::_chudan() {
    chudanFlg = true;
}

void Ad::_active() {
    chudanFlg = false;
}

void Ad::_onActive() {
    chudanFlg = false;
}
