#pragma once
// Registration for remote notifications (iOS only): asks the system for a subscription at
// most once a minute, and sends the device token it answers with to the push server. The
// push environment ("production" or "development") comes from the application descriptor;
// without one nothing is registered. The scene controller keeps that it has asked (pushFlg);
// the server's answer changes nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class HttpRequest;
class PushNotifier;
}  // namespace rt

class KxPushIOS {
public:
    KxPushIOS(std::string app_id, std::string client_id, std::string domain);
    ~KxPushIOS();
    KxPushIOS(const KxPushIOS&) = delete;
    KxPushIOS& operator=(const KxPushIOS&) = delete;

    void _regist();

    // The push environment named by a descriptor's text ("" when it names none).
    static std::string pushEnvironment(const std::string& descriptor);

    // The server's reply is not read; a longer one than this counts as no registration.
    static constexpr std::size_t REPLY_MAX_BYTES = 256 * 1024;

    std::string app_id;
    std::string client_id;
    std::string apn_div;
    std::string domain;
    int64_t regDate = 0;
    std::shared_ptr<rt::HttpRequest> request;

private:
    void onToken(const std::string& token);
    std::shared_ptr<rt::PushNotifier> notifier_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};
