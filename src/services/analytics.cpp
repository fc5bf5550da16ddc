#include "services/analytics.h"

#include "shell/main.h"

AnalyticsBase::AnalyticsBase(std::string name, std::string checkUrl, std::string language)
    : main(Main::getInstance()),
      name(std::move(name)),
      checkUrl(std::move(checkUrl)),
      _language(std::move(language)) {}

void AnalyticsBase::_fukki() {
    chudanFlg = 0;
}

namespace {
std::string switchBase() {
    Main* main = Main::getInstance();
    return main ? main->switch_domain : std::string();
}
}  // namespace

MyFireBase::MyFireBase()
    : AnalyticsBase("FireBase", switchBase() + "/firebase/get_firebase_stat.php", "ja") {}

void MyFireBase::send(const std::string&, const std::map<std::string, std::string>&) {
    if (!isSupport) return;
}

MyTenjin::MyTenjin() : AnalyticsBase("Tenjin", switchBase() + "/tenjin/get_tenjin_stat.php", "ja") {}

void MyTenjin::sendEvent(const std::string&) {
    if (!isSupport) return;
}

void MyTenjin::sendEventWithValue(const std::string&, int32_t) {
    if (!isSupport) return;
}
