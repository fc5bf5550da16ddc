/*
 * Opens the system share sheet and keeps the app suspended around it. The constructor decides once
 * whether sharing is possible and sets the sheet's handlers; shareStrImage suspends the app and
 * opens the sheet; a close, an error or a thrown exception then leads to resume(). The flag open_
 * ties a suspension to a single resumption.
 */
#include "services/my_share.h"

#include "ads/ad_manager.h"
#include "rt/bitmap.h"
#include "rt/device.h"
#include "rt/phone.h"
#include "rt/runtime.h"
#include "shell/main.h"
#include "shell/main_shori.h"

namespace {
rt::ShareSheet* sheet() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().phone) return nullptr;
    return runtime->services().phone->shareSheet.get();
}
}  // namespace

MyShare::MyShare() : main(Main::getInstance()) {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    rt::ShareSheet* s = sheet();
    if (!runtime || !s || !runtime->services().device) return;
    try {
        if (!s->isSupported()) return;
        const std::string m = runtime->services().device->manufacturer;
        // The name "Linux" can also match a desktop machine, which isDesktop() rules out below.
        const bool phone = m.find("iOS") != std::string::npos || m.find("Android") != std::string::npos ||
                           m.find("Linux") != std::string::npos;
        if (!phone || runtime->services().device->isDesktop()) return;
        std::weak_ptr<const void> alive = alive_;
        rt::ShareSheet::Handlers h;
        h.close = [this, alive] {
            if (!alive.expired()) resume();
        };
        // A sheet that could not open sends no close: the app must not stay suspended.
        h.error = [this, alive](const std::string&) {
            if (!alive.expired()) resume();
        };
        s->setHandlers(std::move(h));
        // Set last, so that sharing stays off if any call above throws.
        _isSupported = true;
    } catch (const std::exception&) {
        _isSupported = false;
    }
}

void MyShare::shareStrImage(const std::string& _msg, const std::shared_ptr<rt::BitmapData>& _img,
                            const std::string& _url) {
    if (!_isSupported || !main) return;
    // _chudan runs with the flag at 1; resume() puts it back to 0 before it calls _active.
    MainShori::chudanSystemFlg = 1;
    MainShori::_chudan(*main);
    // Raised before share(), because resume() ignores calls while it is false and an error may be
    // reported before share() returns.
    open_ = true;
    try {
        if (rt::ShareSheet* s = sheet()) s->share(_msg, _img.get(), _url);
    } catch (const std::exception&) {
        resume();
    }
}

void MyShare::resume() {
    if (!open_ || !main) return;
    // Lowered first, so that an error followed by a close resumes the app only once.
    open_ = false;
    MainShori::chudanSystemFlg = 0;
    if (main->adManager) main->adManager->fukki_no_ad = 1;
    MainShori::_active(*main);
}
