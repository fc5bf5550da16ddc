/*
 * Chooses the advertising id by platform and opens a tweet page in the browser. MyTweet owns one
 * wrapper for each native helper; a wrapper opens its extension when constructed and keeps a null
 * context if that fails, so get_ad_id can ask either one without checking first. Exceptions from
 * calls into the helpers are caught and come back as a message, an empty string or false.
 */
#include "services/my_tweet.h"

#include <cstdlib>

#include "rt/device.h"
#include "rt/phone.h"
#include "rt/runtime.h"
#include "shell/main.h"
#include "shell/main_shori.h"
#include "store/my_sql_lite.h"
#include "util/my_util.h"

namespace {

rt::DeviceInfo currentDevice() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (runtime && runtime->services().device) return *runtime->services().device;
    return rt::DeviceInfo{};
}

std::shared_ptr<rt::NativeExtension> openExtension(const char* id) {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().phone || !runtime->services().phone->extensions) return nullptr;
    try {
        return runtime->services().phone->extensions->open(id);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

TweetExtension::TweetExtension() : context_(openExtension(EXTENSION_ID)) {
    if (!context_) return;
    // Set before the first call, so that a status raised by that call is not missed. The lambda
    // captures nothing and therefore does not depend on the life of this wrapper.
    context_->onStatus([](const std::string& code, const std::string& level) { onStatus(code, level); });
    try {
        // A failure here is dropped and the context kept; get_adid makes its own call later and
        // reports its own error.
        context_->call("adid_func", {"adid_init"});
    } catch (const std::exception&) {
    }
}

void TweetExtension::onStatus(const std::string& code, const std::string&) {
    if (code != CLOSE_CODE) return;
    // The player's game is kept as when the app goes to the background, then the app ends.
    if (Main* main = Main::getInstance()) {
        // Suspending and flushing must both come before std::exit, which ends the process without
        // returning to the callers or destroying their local objects.
        MainShori::_chudan(*main);
        if (main->so) main->so->flush();
    }
    std::exit(0);
}

std::string TweetExtension::get_adid() {
    try {
        // Thrown to share the handler below, so that a missing context also gives a message and
        // not an empty string.
        if (!context_) throw std::runtime_error("The extension context is not available.");
        return context_->call("adid_func", {"adid_get"});
    } catch (const std::exception& e) {
        return e.what();
    }
}

TweetExtensionIOS::TweetExtensionIOS() : context_(openExtension(EXTENSION_ID)) {}

bool TweetExtensionIOS::isSupportedIDFA() {
    if (!context_ || currentDevice().manufacturer.find("iOS") == std::string::npos) return false;
    try {
        return context_->call("isSupportedIDFA", {}) == "true";
    } catch (const std::exception&) {
        return false;
    }
}

std::string TweetExtensionIOS::get_adid() {
    if (currentDevice().manufacturer.find("iOS") == std::string::npos) return "";
    try {
        // isSupportedIDFA() is false without a context, so context_ is not null when getUUID is
        // called.
        return isSupportedIDFA() ? context_->call("getUUID", {}) : "";
    } catch (const std::exception&) {
        return "";
    }
}

MyTweet::MyTweet(std::string domain, std::string appName, std::string appPrefix)
    : domain(std::move(domain)), appName(std::move(appName)), appPrefix(std::move(appPrefix)) {}

std::string MyTweet::get_ad_id() {
    const rt::DeviceInfo device = currentDevice();
    // Tested first, so that neither helper is asked on a desktop, whatever its manufacturer string
    // holds.
    if (device.isDesktop()) return "windows dummy ad_id";
    if (device.manufacturer.find("iOS") == std::string::npos) return tweetExtension.get_adid();
    return tweetExtensionIOS.get_adid();
}

void MyTweet::_send_for_image(const std::string& text, const std::shared_ptr<rt::BitmapData>&) {
    // The post is three lines: the game's name, the text and a link. Its line breaks and Japanese
    // characters have to be encoded below, as the whole post travels in one query value.
    const std::string post = appName + "\n" + text + "\n" + "アプリ→" + domain + "/qv-" + appPrefix;
    MyUtil::webOpen(domain + "/api_v1/tw_common.php?in_msg=" + MyUtil::encodeQueryValue(post));
}
