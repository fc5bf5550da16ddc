/*
 * Reads the push environment out of the application descriptor, asks the system for a push
 * subscription and reports the resulting device token to a server. The constructor sets the token
 * handler, _regist asks the notifier to subscribe, and a token then arrives in onToken, which
 * sends it with a GET. When the descriptor names no environment or there is no notifier, notifier_
 * stays null and _regist has nothing to call.
 */
#include "services/kx_push_ios.h"

#include "ads/ad_manager.h"
#include "rt/http.h"
#include "rt/phone.h"
#include "rt/runtime.h"
#include "shell/app_descriptor.h"
#include "util/my_util.h"

std::string KxPushIOS::pushEnvironment(const std::string& descriptor) {
    // Whitespace is dropped first, so that a tag or comment that is indented or broken over lines
    // still matches the fixed strings below.
    std::string text;
    for (std::size_t i = 0; i < descriptor.size(); ++i) {
        const char c = descriptor[i];
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') continue;
        if (descriptor.compare(i, 3, "\xE3\x80\x80") == 0) {  // the ideographic space
            // The character is three bytes long in UTF-8: two are skipped here and the third by
            // the loop's own step.
            i += 2;
            continue;
        }
        text += c;
    }
    // Entries that are commented out must go before the searches, which would otherwise find the
    // string inside the comment.
    for (const char* commented :
         {"<!--<string>development</string>-->", "<!--<string>production</string>-->"})
        if (auto at = text.find(commented); at != std::string::npos)
            text.erase(at, std::string(commented).size());
    // Production is tested first, so it wins when both strings remain.
    if (text.find("<string>production</string>") != std::string::npos) return "production";
    if (text.find("<string>development</string>") != std::string::npos) return "development";
    return "";
}

KxPushIOS::KxPushIOS(std::string app_id, std::string client_id, std::string domain)
    : app_id(std::move(app_id)), client_id(std::move(client_id)), domain(std::move(domain)) {
    auto descriptor = readApplicationDescriptor();
    apn_div = descriptor ? pushEnvironment(*descriptor) : "";
    if (apn_div.empty()) return;  // "ERROR:app.xml": no registration on this object
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().phone) return;
    notifier_ = runtime->services().phone->push;
    if (!notifier_) return;
    // The handler holds a bare `this`; the weak pointer expires with the object and turns a late
    // token into a no-op.
    std::weak_ptr<const void> alive = alive_;
    rt::PushNotifier::Handlers h;
    h.token = [this, alive](const std::string& token) {
        if (!alive.expired()) onToken(token);
    };
    notifier_->setHandlers(std::move(h));
}

KxPushIOS::~KxPushIOS() {
    // Empty handlers replace the one that points at this object.
    if (notifier_) notifier_->setHandlers({});
    if (request) request->cancel();
}

void KxPushIOS::_regist() {
    const int64_t now = AdManager::nowSec();
    // A regDate of 0 means not asked yet. After a request at second 1000, a call at 1059 returns
    // here and one at 1060 goes through.
    if (regDate != 0 && now - regDate < 60) return;
    regDate = now;
    if (notifier_ && !notifier_->supportedStyles().empty()) notifier_->subscribe();
}

void KxPushIOS::onToken(const std::string& token) {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().http) return;
    const std::string url = domain + "/APN/regist.php?registration_id=" + MyUtil::encodeQueryValue(token) +
                            "&app_id=" + MyUtil::encodeQueryValue(app_id) +
                            "&client_id=" + MyUtil::encodeQueryValue(client_id) +
                            "&apn_div=" + MyUtil::encodeQueryValue(apn_div);
    std::weak_ptr<const void> alive = alive_;
    // The reply is not read: whatever it says, the install has been asked once.
    request = runtime->services().http->get(url, 10000, REPLY_MAX_BYTES, [this, alive](const rt::HttpResponse&) {
        if (alive.expired()) return;
        // Drops the finished request, so the destructor has nothing to cancel.
        request.reset();
    });
}
