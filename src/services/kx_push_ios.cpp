#include "services/kx_push_ios.h"

#include "ads/ad_manager.h"

KxPushIOS::KxPushIOS(std::string app_id, std::string client_id, std::string domain)
    : app_id(std::move(app_id)), client_id(std::move(client_id)), domain(std::move(domain)) {}

void KxPushIOS::_regist() {
    const int64_t now = AdManager::nowSec();
    if (regDate != 0 && now - regDate < 60) return;
    regDate = now;
    // No notification style is supported here, so nothing is subscribed.
}
