// Fuzz target: the settings of a run (rt/settings.h): the settings file (JSON or key=value
// lines), the command-line flags and the server addresses in them.
//
// Input: any text. It is applied as a settings file, then its lines as command-line
// arguments, then the whole text and each line as a server address.
// What holds for every input:
// - a server address, once normalised, has its scheme (http or https) and no trailing '/'
//   or blank, and normalising it again changes nothing;
// - settings that were applied without an error are valid (every host normalised, fps in
//   1..240, a prefix of letters, digits and _, a language code of at most 16), and written
//   out as a JSON settings file they read back as the very same settings (when their texts
//   are UTF-8, which JSON needs).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "rt/device.h"
#include "rt/settings.h"

namespace {

void checkServerBase(std::string_view text) {
    auto base = rt::normalizeServerBase(text);
    if (!base) return;
    const std::string& b = *base;
    FUZZ_CHECK_MSG(b.rfind("http://", 0) == 0 || b.rfind("https://", 0) == 0, fuzz::show(b));
    FUZZ_CHECK(b.back() != '/');
    for (char c : b) FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20 && c != 0x7F);
    FUZZ_CHECK_MSG(rt::normalizeServerBase(b) == b, fuzz::show(b));
}

bool wordText(const std::string& v, std::string_view extra) {
    if (v.empty()) return false;
    for (char c : v) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  extra.find(c) != std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

nlohmann::json asJson(const rt::Settings& s) {
    nlohmann::json j = {{"host-ad", s.adHost},   {"host-push", s.pushHost}, {"host-switch", s.switchHost},
                        {"host-web", s.webHost}, {"app-id", s.appId},       {"app-prefix", s.appPrefix},
                        {"app-name", s.appName}, {"device", s.device},      {"lang", s.language},
                        {"fps", s.fps},          {"test", s.test},          {"virtual-time", s.virtualTime}};
    if (!s.dataDir.empty()) j["data-dir"] = s.dataDir;
    if (!s.assetDir.empty()) j["asset-dir"] = s.assetDir;
    if (s.seed) j["seed"] = *s.seed;
    return j;
}

void checkValid(const rt::Settings& s) {
    for (const std::string* host : {&s.adHost, &s.pushHost, &s.switchHost, &s.webHost}) {
        FUZZ_CHECK_MSG(rt::normalizeServerBase(*host) == *host, fuzz::show(*host));
    }
    FUZZ_CHECK(s.fps >= 1 && s.fps <= 240);
    FUZZ_CHECK(s.appId > 0);
    FUZZ_CHECK(wordText(s.appPrefix, "_"));
    FUZZ_CHECK(wordText(s.language, "-_") && s.language.size() <= 16);
    FUZZ_CHECK(!s.appName.empty());
    FUZZ_CHECK(rt::deviceProfile(s.device).has_value());

    // The same settings through a settings file of our own writing (JSON holds UTF-8 only;
    // a key=value file may give any bytes).
    std::string file;
    try {
        file = asJson(s).dump();
    } catch (const nlohmann::json::type_error&) {
        return;
    }
    rt::Settings again;
    const std::string error = rt::applySettingsText(again, file);
    FUZZ_CHECK_MSG(error.empty(), error);
    FUZZ_CHECK_MSG(asJson(again) == asJson(s), file);
    FUZZ_CHECK(again.seed == s.seed && again.dataDir == s.dataDir && again.assetDir == s.assetDir);
}

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::asText(data, size);

    rt::Settings fromFile;
    if (rt::applySettingsText(fromFile, text).empty()) checkValid(fromFile);

    const std::vector<std::string> args = lines(text);
    rt::Settings fromFlags;
    rt::CommandLine line = rt::applyCommandLine(fromFlags, args);
    if (line.error.empty()) checkValid(fromFlags);
    FUZZ_CHECK(line.rest.size() <= args.size());

    checkServerBase(text);
    for (const auto& arg : args) checkServerBase(arg);
    return 0;
}
