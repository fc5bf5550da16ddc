#pragma once
// The settings of a run: where the game's servers are, where its files live, which device
// it plays as, and the switches for tests. Defaults need no file: every server points at
// the loopback stand-in on one fixed port. Order of precedence: command-line flags over the
// settings file over these defaults.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

inline constexpr const char* kDefaultServerBase = "http://127.0.0.1:8765";

struct Settings {
    // Server base addresses, each with its scheme and without a trailing '/'; a path is
    // appended directly ("http://127.0.0.1:8765" + "/api_v1/ad_ng_list.php").
    std::string adHost = kDefaultServerBase;      // adverts, promotion, install, share pages
    std::string pushHost = kDefaultServerBase;    // push registration
    std::string switchHost = kDefaultServerBase;  // analytics and attribution switches
    std::string webHost = kDefaultServerBase;     // the maker's web pages (privacy)
    // The attribution service's key (a secret of the app: never logged); none keeps
    // attribution off.
    std::string attributionKey;
    // A file of the certificate authorities trusted for https (PEM); none trusts the
    // system's store. Certificate and host name checks stay on either way.
    std::string caBundle;

    int appId = 154;
    std::string appPrefix = "tavi";
    std::string appName = "もふりんタケ";

    std::string dataDir;             // the app's private storage folder
    std::string assetDir;            // the install folder (the build's asset folder)
    std::string device = "desktop";  // device profile: desktop, ios, android
    std::string language = "ja";
    std::optional<uint64_t> seed;  // none: the platform picks one
    int fps = 24;
    bool test = false;         // test build switch (the state viewer, test branches)
    bool virtualTime = false;  // drive the game on a virtual clock
};

// A server address as given: with "http://" or "https://" kept (scheme in lower case),
// without a scheme given https; trailing '/' removed. Nothing for an empty text, another
// scheme, or white space inside.
std::optional<std::string> normalizeServerBase(std::string_view text);

// Sets one setting by its key (the flag's name without "--": "host-ad", "fps", "test"...).
// Returns an error text, empty on success.
std::string applySetting(Settings& s, std::string_view key, std::string_view value);

// A settings file: JSON (an object of those keys) when it starts with '{', else lines of
// key=value ('#' starts a comment line; blank lines are skipped). Returns an error text,
// empty on success; on error the settings are left partly applied.
std::string applySettingsText(Settings& s, std::string_view text);

// Reads a settings file and applies it; an error text when it cannot be read or parsed.
std::string applySettingsFile(Settings& s, const std::string& path);

struct CommandLine {
    std::vector<std::string> rest;  // arguments that are not settings, for the caller
    std::string settingsFile;       // --settings FILE, if given
    std::string error;              // first bad flag or value; empty when all went well
};

// Reads the settings flags (--data-dir, --asset-dir, --device, --lang, --seed, --fps,
// --test, --virtual-time, --host-ad, --host-push, --host-switch, --host-web, --ca-bundle,
// --attribution-key, --settings),
// each as "--flag value" or "--flag=value" (--test and --virtual-time take no value, or
// =1/=0/=true/=false). Other arguments are handed back in `rest`.
CommandLine applyCommandLine(Settings& s, const std::vector<std::string>& args);

// The settings of a run: defaults, then the folders from the environment
// (KINOKO_ASSET_DIR, else the build's asset folder; XDG_DATA_HOME or HOME for the storage
// folder), then the settings file named by --settings, then the flags. `getenv` is
// injectable for tests.
struct ResolvedSettings {
    Settings settings;
    std::vector<std::string> rest;
    std::string error;
};
ResolvedSettings resolveSettings(const std::vector<std::string>& args,
                                 const std::function<std::optional<std::string>(const char*)>& getenv = {});

}  // namespace rt
