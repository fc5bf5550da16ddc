#include "services/my_tweet.h"

#include "rt/device.h"
#include "rt/runtime.h"
#include "util/my_util.h"

namespace {
rt::DeviceInfo currentDevice() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (runtime && runtime->services().device) return *runtime->services().device;
    return rt::DeviceInfo{};
}
}  // namespace

TweetExtension::TweetExtension() = default;

std::string TweetExtension::get_adid() {
    return "";
}

TweetExtensionIOS::TweetExtensionIOS() = default;

bool TweetExtensionIOS::isSupportedIDFA() {
    return false;
}

std::string TweetExtensionIOS::get_adid() {
    // Without a native context the identifier is never allowed.
    return "";
}

MyTweet::MyTweet(std::string domain, std::string appName, std::string appPrefix)
    : domain(std::move(domain)), appName(std::move(appName)), appPrefix(std::move(appPrefix)) {}

std::string MyTweet::get_ad_id() {
    const rt::DeviceInfo device = currentDevice();
    if (device.isDesktop()) return "windows dummy ad_id";
    if (device.manufacturer.find("iOS") == std::string::npos) return tweetExtension.get_adid();
    return tweetExtensionIOS.get_adid();
}

void MyTweet::_send_for_image(const std::string& text, const std::shared_ptr<rt::BitmapData>&) {
    // Neither helper is here to take the picture: the post text goes to the tweet page.
    const std::string post = appName + "\n" + text + "\n" + "アプリ→" + domain + "/qv-" + appPrefix;
    MyUtil::webOpen(domain + "/api_v1/tw_common.php?in_msg=" + MyUtil::encodeQueryValue(post));
}
