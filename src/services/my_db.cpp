/*
 * Sends one install registration at a time and records a success in the store under "install". The
 * reply and a timer compete: whichever comes first runs close(), which stops the other, and sets
 * install_chu back to 0 so that _install can be called again.
 */
#include "services/my_db.h"

#include "rt/http.h"
#include "rt/runtime.h"
#include "store/my_sql_lite.h"
#include "util/my_util.h"

MyDB::MyDB() = default;

MyDB::~MyDB() {
    close();
}

void MyDB::_install(const std::string& domain, const std::string& appPrefix, std::shared_ptr<MySqlLite> store,
                    int32_t os) {
    if (install_chu == 1) return;
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().http) return;
    // Set only once the HTTP service is known to exist, so that the early return above leaves a
    // later call free to try.
    install_chu = 1;
    so = std::move(store);
    const std::string url = domain + "/install/" + appPrefix +
                            "_install.php?ram=" + std::to_string(MyUtil::xGetRandom(1, 99999)) +
                            "&os=" + std::to_string(os);
    std::weak_ptr<const void> alive = alive_;
    timer_ = rt::callLater(
        TIMEOUT_MS, [this] { onTimeout(); }, alive);
    myLoader = runtime->services().http->get(url, 0, REPLY_MAX_BYTES, [this, alive](const rt::HttpResponse& response) {
        if (!alive.expired()) onReply(response);
    });
}

void MyDB::onReply(const rt::HttpResponse& response) {
    close();
    install_chu = 0;
    // An error page is an answer too, but not a registration: only a success counts.
    if (response.outcome != rt::HttpOutcome::completed || response.status < 200 || response.status > 299)
        return;
    if (!so) return;
    // Reached by a completed reply with, say, status 204; a 404 or a failed transfer has returned
    // above and leaves the store as it was.
    so->data.set("install", Value(int32_t{1}));
    so->flush();
}

void MyDB::onTimeout() {
    // This timer has already fired, so its id is cleared before close() would cancel it.
    timer_ = 0;
    close();
    install_chu = 0;
}

void MyDB::close() {
    // The destructor comes through here too, so the runtime is checked before the timer is
    // cancelled.
    if (timer_ != 0 && rt::Runtime::currentOrNull()) rt::cancelCallLater(timer_);
    timer_ = 0;
    if (myLoader) myLoader->cancel();
    myLoader.reset();
}
