#include "shell/main.h"

#include "rt/runtime.h"
#include "rt/settings.h"

namespace {
rt::Settings runningSettings() {
    if (rt::Runtime* runtime = rt::Runtime::currentOrNull())
        if (const auto& s = runtime->services().settings) return *s;
    return rt::Settings{};
}
}  // namespace

Main::Main() : Main(runningSettings()) {}

Main::Main(const rt::Settings& settings) {
    // There is one root for the life of the process; a second one changes nothing.
    if (_instance != nullptr) return;
    _instance = this;

    TEST_FLAG = settings.test;
    appID = settings.appId;
    appName = settings.appName;
    appPrefix = settings.appPrefix;
    push_app_id = "qv-" + appPrefix;
    // A host written without a scheme is reached over https; one that is no web address
    // at all falls back to the local stand-in rather than to a malformed request.
    auto base = [](const std::string& host) {
        return rt::normalizeServerBase(host).value_or(rt::kDefaultServerBase);
    };
    domain = base(settings.adHost);
    push_domain = base(settings.pushHost);
    switch_domain = base(settings.switchHost);
    web_domain = base(settings.webHost);
}

Main::~Main() {
    if (_instance == this) _instance = nullptr;
}
