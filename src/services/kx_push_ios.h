#pragma once
// Registration for remote notifications and the sending of the device token to the push
// server. This build has no notification service: no style is ever supported, so a
// registration asks for nothing and no token ever arrives.
#include <cstdint>
#include <string>

class KxPushIOS {
public:
    KxPushIOS(std::string app_id, std::string client_id, std::string domain);

    // Asks for a subscription, at most once per 60 seconds per object.
    void _regist();

    std::string app_id;
    std::string client_id;
    std::string apn_div;  // "production" or "development"; "" when the descriptor names neither
    std::string domain;
    int64_t regDate = 0;  // whole seconds since 1970 of the last subscribe request
};
