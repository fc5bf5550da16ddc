/*
 * Asks a server whether a service may run, starts it if so and passes events on to it. Each
 * subclass constructor calls begin; the reply comes to handleReply, and only the allowing answer
 * leads to setUp, which sets isSupport and createFlg. The clients' sending methods return at once
 * while isSupport is false, so events sent before that are dropped, not kept for later. Standard
 * exceptions in setUp and in sending are caught, so a failing service does not stop the caller.
 */
#include "services/analytics.h"

#include "rt/device.h"
#include "rt/phone.h"
#include "rt/runtime.h"
#include "rt/settings.h"
#include "shell/main.h"
#include "util/my_util.h"

namespace {

rt::DeviceInfo device() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (runtime && runtime->services().device) return *runtime->services().device;
    return rt::DeviceInfo{};
}

bool onPhone() {
    const std::string m = device().manufacturer;
    return m.find("iOS") != std::string::npos || m.find("Android") != std::string::npos;
}

rt::PhoneServices* phone() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    return runtime ? runtime->services().phone.get() : nullptr;
}

// App 7 on Android asks with app_id=7 and os=android. On another system os is left empty, and
// without a Main the domain is empty and the id 0.
std::string switchUrl(const char* path) {
    Main* main = Main::getInstance();
    const std::string m = device().manufacturer;
    const std::string os = m.find("iOS") != std::string::npos       ? "ios"
                           : m.find("Android") != std::string::npos ? "android"
                                                                    : "";
    return (main ? main->switch_domain : std::string()) + path +
           "?app_id=" + std::to_string(main ? main->appID : 0) + "&os=" + os;
}

}  // namespace

// The request is not started here: while a base constructor runs, a virtual call would reach the
// empty setUp of this class and not the subclass's.
AnalyticsBase::AnalyticsBase(std::string name, std::string checkUrl, std::string language)
    : ServerFetch(Main::getInstance()),
      main(Main::getInstance()),
      name(std::move(name)),
      checkUrl(std::move(checkUrl)),
      _language(std::move(language)) {}

void AnalyticsBase::begin() {
    // An empty _language lifts the restriction, and the service then runs for every device
    // language.
    if (!_language.empty() && device().language != _language) {
        done = true;  // off for the run: no switch request is ever sent
        return;
    }
    start();
}

// Trimming lets a "1" followed by a line break count as permission. The result is true for a
// refusal as well, so any reply is reported as handled.
bool AnalyticsBase::handleReply(const std::string& body) {
    if (MyUtil::trim(body) == std::to_string(ADD_OK)) setUp();
    return true;
}

void AnalyticsBase::_fukki() {
    if (createFlg) {
        chudanFlg = 0;
        return;
    }
    ServerFetch::_fukki();
}

MyFireBase::MyFireBase() : AnalyticsBase("FireBase", switchUrl("/firebase/get_firebase_stat.php"), "ja") {
    begin();
}

void MyFireBase::setUp() {
    if (!onPhone()) return;
    rt::PhoneServices* p = phone();
    try {
        isSupport = p && p->analytics && p->analytics->isSupported();
        if (!isSupport) return;
        p->analytics->initialise();
        // Set only after initialise has returned. If it throws, createFlg stays false and
        // isSupport goes back to false, which turns send off.
        createFlg = true;
    } catch (const std::exception&) {
        isSupport = false;
    }
}

void MyFireBase::send(const std::string& _name, const std::map<std::string, std::string>& _para) {
    if (!isSupport) return;
    rt::PhoneServices* p = phone();
    try {
        if (p && p->analytics) p->analytics->logEvent(_name, _para);
    } catch (const std::exception&) {
    }
}

bool TenjinExtension::isSupported() {
    return onPhone();
}

void TenjinExtension::init(const std::string& key) {
    if (!isSupported()) return;  // "Unsupported platform. All calls will be ignored."
    rt::PhoneServices* p = phone();
    // If no extension opens, context_ is null and the sending methods below do nothing.
    context_ = p && p->extensions ? p->extensions->open(EXTENSION_ID) : nullptr;
    if (!context_) return;
    context_->onStatus([](const std::string&, const std::string&) {});
    context_->call("tenjin_init", {key});
    if (rt::Runtime* runtime = rt::Runtime::currentOrNull()) {
        // An id of 0 means no listener is held. One held from an earlier init is taken off before
        // the new one is added.
        if (activateListener_) runtime->application().removeEventListener(activateListener_);
        activateListener_ = runtime->application().addEventListener(rt::Event::ACTIVATE, [](rt::Event&) {
            try {
                // context_ is read when the event arrives, not when the listener is added, so
                // after reset the listener finds null and does nothing.
                if (context_) context_->call("tenjin_appActivated", {});
            } catch (const std::exception&) {
            }
        });
    }
}

void TenjinExtension::sendEvent(const std::string& name) {
    if (context_) context_->call("tenjin_sendEvent", {name});
}

void TenjinExtension::sendEventWithValue(const std::string& name, int32_t value) {
    // The extension takes text arguments, so a value of 120 is passed as "120".
    if (context_) context_->call("tenjin_sendEventWithValue", {name, std::to_string(value)});
}

void TenjinExtension::reset() {
    context_.reset();
    activateListener_ = 0;
}

MyTenjin::MyTenjin() : AnalyticsBase("Tenjin", switchUrl("/tenjin/get_tenjin_stat.php"), "ja") {
    begin();
}

void MyTenjin::setUp() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    const std::string key =
        runtime && runtime->services().settings ? runtime->services().settings->attributionKey : "";
    // Without a key of its own the app sends no attribution at all.
    if (key.empty()) return;
    try {
        TenjinExtension::init(key);
        // This tells only that the system is a phone. If the extension did not open, isSupport is
        // still true and events end at the context_ check in TenjinExtension.
        isSupport = TenjinExtension::isSupported();
        if (!isSupport) return;
        createFlg = true;
    } catch (const std::exception&) {
        isSupport = false;
    }
}

void MyTenjin::sendEvent(const std::string& _eventName) {
    if (!isSupport) return;
    try {
        TenjinExtension::sendEvent(_eventName);
    } catch (const std::exception&) {
    }
}

void MyTenjin::sendEventWithValue(const std::string& _eventName, int32_t _value) {
    if (!isSupport) return;
    try {
        TenjinExtension::sendEventWithValue(_eventName, _value);
    } catch (const std::exception&) {
    }
}
