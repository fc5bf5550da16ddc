/*
 * Turns text from the environment, a settings file and the command line into one Settings record.
 * File entries and flags alike go through applySetting, which checks the text and writes a field
 * only once the value has passed. Errors travel back as strings, empty meaning success, and each
 * caller may put its own context, a line number or a path, in front. resolveSettings drives the
 * whole: folders from the environment first, then the file, then the flags, so that a later source
 * overwrites an earlier one.
 */
#include "rt/settings.h"

#include "rt/printable.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "rt/device.h"

namespace rt {

namespace {

// Changes only A to Z, whatever the locale; other bytes, such as those of UTF-8 text, pass through
// as they are.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view trimAscii(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Letter case does not matter, so "Yes" is true and "OFF" is false. Other text, the empty one
// included, gives nothing, which lets the caller report it instead of taking it for false.
std::optional<bool> parseBool(std::string_view v) {
    std::string l = lower(v);
    if (l == "1" || l == "true" || l == "yes" || l == "on") return true;
    if (l == "0" || l == "false" || l == "no" || l == "off") return false;
    return std::nullopt;
}

// The whole text must be one number that fits T. from_chars stops at the first character it cannot
// use, so for "24x" it leaves r.ptr before the 'x' and the end check refuses it; a number too
// large for T is refused through r.ec. Blanks and a leading '+' are not accepted either.
template <class T>
std::optional<T> parseInteger(std::string_view v) {
    T out{};
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return std::nullopt;
    return out;
}

bool isWordText(std::string_view v, std::string_view extra) {
    if (v.empty()) return false;
    for (char c : v) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  extra.find(c) != std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

// Keys that are switches: on the command line they take no separate value.
bool isSwitch(std::string_view key) {
    // These keys must be the ones applySetting reads with parseBool, because applyCommandLine
    // gives a bare switch the value "true".
    return key == "test" || key == "virtual-time";
}

}  // namespace

std::optional<std::string> normalizeServerBase(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        // The cast matters where char is signed: the bytes of UTF-8 text would be negative there
        // and count as control characters.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return std::nullopt;
    }
    std::string scheme = "https";
    std::string_view rest = text;
    std::size_t sep = text.find("://");
    if (sep != std::string_view::npos) {
        scheme = lower(text.substr(0, sep));
        if (scheme != "http" && scheme != "https") return std::nullopt;
        rest = text.substr(sep + 3);
    }
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    if (rest.empty() || rest.front() == '/') return std::nullopt;
    // The authority is a host ("[v6]" allowed) with an optional numeric port; anything
    // else ("mailto:x", "javascript:...") is not a server of ours.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // hostEnd is the index just past the host. An IPv6 host has colons of its own, so its end is
    // found by the bracket: in "[::1]:8080" the ']' is at 4, hostEnd becomes 5 and the port text
    // is ":8080". For other hosts the first ':' ends the host, which is how "mailto:x" fails: its
    // port would be "x".
    std::size_t hostEnd = 0;
    if (authority.front() == '[') {
        hostEnd = authority.find(']');
        if (hostEnd == std::string_view::npos) return std::nullopt;
        ++hostEnd;
    } else {
        hostEnd = authority.find(':');
        if (hostEnd == std::string_view::npos) hostEnd = authority.size();
    }
    if (hostEnd == 0) return std::nullopt;
    std::string_view port = authority.substr(hostEnd);
    if (!port.empty()) {
        if (port.front() != ':' || port.size() == 1) return std::nullopt;
        for (char c : port.substr(1))
            if (c < '0' || c > '9') return std::nullopt;
    }
    // A user name before the host is refused. "user@host" has no colon, so it would get past the
    // port check above.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string out = scheme + "://" + std::string(rest);
    return out;
}

// Each branch checks before it assigns, so a refused value leaves the field as it was. A new key
// needs a branch here, and also an entry in kFlags if it is to work on the command line.
std::string applySetting(Settings& s, std::string_view key, std::string_view value) {
    auto bad = [&](std::string_view why) {
        return "bad value for " + printablePrefix(key) + ": \"" + printablePrefix(value) + "\" (" +
               std::string(why) + ")";
    };
    // Stores the normalized address, not the given text, since paths are appended to the field
    // directly and a trailing '/' would be doubled.
    auto host = [&](std::string& field) -> std::string {
        auto base = normalizeServerBase(value);
        if (!base) return bad("an http or https address");
        field = *base;
        return {};
    };
    if (key == "host-ad") return host(s.adHost);
    if (key == "host-push") return host(s.pushHost);
    if (key == "host-switch") return host(s.switchHost);
    if (key == "host-web") return host(s.webHost);
    if (key == "attribution-key") {
        // The attribution service's key: 32 upper-case letters and digits, or none.
        if (!value.empty() && (value.size() != 32 || value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") !=
                                                         std::string_view::npos))
            return bad("32 upper-case letters and digits");
        s.attributionKey = std::string(value);
        return {};
    }
    if (key == "ca-bundle") {
        if (value.empty()) return bad("a file of certificates");
        s.caBundle = std::string(value);
        return {};
    }
    if (key == "data-dir" || key == "asset-dir") {
        if (value.empty()) return bad("a folder");
        (key == "data-dir" ? s.dataDir : s.assetDir) = std::string(value);
        return {};
    }
    if (key == "device") {
        if (!deviceProfile(value)) return bad("desktop, ios or android");
        s.device = std::string(value);
        return {};
    }
    if (key == "lang") {
        // The length limit comes on top of the character check: "zh-Hant" passes, an empty text or
        // one of 17 letters does not.
        if (!isWordText(value, "-_") || value.size() > 16) return bad("a language code");
        s.language = std::string(value);
        return {};
    }
    if (key == "seed") {
        auto v = parseInteger<uint64_t>(value);
        if (!v) return bad("an unsigned integer");
        s.seed = *v;
        return {};
    }
    if (key == "fps") {
        auto v = parseInteger<int>(value);
        // Both ends are allowed: 1 and 240 pass, 0 and 241 are refused.
        if (!v || *v < 1 || *v > 240) return bad("frames per second from 1 to 240");
        s.fps = *v;
        return {};
    }
    if (key == "test" || key == "virtual-time") {
        auto v = parseBool(value);
        if (!v) return bad("true or false");
        (key == "test" ? s.test : s.virtualTime) = *v;
        return {};
    }
    if (key == "app-id") {
        auto v = parseInteger<int>(value);
        if (!v || *v <= 0) return bad("a positive integer");
        s.appId = *v;
        return {};
    }
    if (key == "app-prefix") {
        // It names the save files and server paths: letters, digits and '_' only.
        if (!isWordText(value, "_")) return bad("letters, digits and _");
        s.appPrefix = std::string(value);
        return {};
    }
    if (key == "app-name") {
        if (value.empty()) return bad("a name");
        s.appName = std::string(value);
        return {};
    }
    return "unknown setting: " + printablePrefix(key);
}

// The trimmed body only decides between the two formats. The key=value branch goes back to the
// full text, so that leading blank lines still count in the line numbers of its errors.
std::string applySettingsText(Settings& s, std::string_view text) {
    std::string_view body = trimAscii(text);
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body = trimAscii(body.substr(3));
    if (!body.empty() && body.front() == '{') {
        // The last argument turns exceptions off: broken JSON comes back as a discarded value and
        // is reported as text like other errors here.
        nlohmann::json j = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) return "settings file is not a JSON object";
        for (auto& [key, v] : j.items()) {
            // Each JSON value is turned back into text so that the file obeys the same checks as
            // the flags: 24 becomes "24" and true becomes "true". Unsigned numbers are asked for
            // first because is_number_integer holds for them too, and a seed above the int64_t
            // range would come out negative. Fractions, null, arrays and objects are refused.
            std::string value;
            if (v.is_string())
                value = v.get<std::string>();
            else if (v.is_boolean())
                value = v.get<bool>() ? "true" : "false";
            else if (v.is_number_unsigned())
                value = std::to_string(v.get<uint64_t>());
            else if (v.is_number_integer())
                value = std::to_string(v.get<int64_t>());
            else
                return "bad value for " + printablePrefix(key) + " (a text, number or Boolean)";
            if (auto err = applySetting(s, key, value); !err.empty()) return err;
        }
        return {};
    }
    // Text that ends in a newline yields one last empty line, which is skipped; the loop leaves at
    // the first line without a newline after it.
    std::size_t lineNo = 0, start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++lineNo;
        // Needed again here because this loop reads the untrimmed text; left in place, the mark
        // would become part of the first key.
        if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        line = trimAscii(line);
        if (!line.empty() && line.front() != '#') {
            // Splits at the first '=', so a value may hold more of them: "app-name=a=b" sets the
            // name "a=b".
            std::size_t eq = line.find('=');
            if (eq == std::string_view::npos)
                return "line " + std::to_string(lineNo) + ": expected key=value";
            if (auto err = applySetting(s, trimAscii(line.substr(0, eq)), trimAscii(line.substr(eq + 1)));
                !err.empty())
                return "line " + std::to_string(lineNo) + ": " + err;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {};
}

std::string applySettingsFile(Settings& s, const std::string& path) {
    // Binary mode hands over the bytes unchanged; the '\r' of a CRLF line is removed later by
    // trimAscii.
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read settings file " + printablePrefix(path, 200);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto err = applySettingsText(s, text);
    return err.empty() ? err : printablePrefix(path, 200) + ": " + err;
}

// Goes through all arguments even after an error, so `rest` is complete and in its given order,
// and `error` keeps the first problem only.
CommandLine applyCommandLine(Settings& s, const std::vector<std::string>& args) {
    // The flags taken from the command line. A "--" argument not listed here goes to `rest`
    // untouched, as do app-id, app-prefix and app-name, which applySetting accepts from a file.
    static const char* const kFlags[] = {"data-dir",    "asset-dir", "device",       "lang",    "seed",
                                         "fps",         "test",      "virtual-time", "host-ad", "host-push",
                                         "host-switch", "host-web",  "settings", "attribution-key", "ca-bundle"};
    CommandLine out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            out.rest.push_back(arg);
            continue;
        }
        std::string_view body = std::string_view(arg).substr(2);
        std::size_t eq = body.find('=');
        std::string_view key = body.substr(0, eq);
        bool known = false;
        for (const char* f : kFlags) known = known || key == f;
        if (!known) {
            out.rest.push_back(arg);
            continue;
        }
        std::string value;
        if (eq != std::string_view::npos) {
            value = std::string(body.substr(eq + 1));
        } else if (isSwitch(key)) {
            // A bare switch leaves the next argument alone: "--test 0" turns test on and hands "0"
            // back in `rest`. Turning it off takes "--test=0".
            value = "true";
        } else if (i + 1 < args.size()) {
            // The next argument is used up as the value whatever it looks like, even when it
            // begins with "--".
            value = args[++i];
        } else {
            if (out.error.empty()) out.error = "--" + printablePrefix(key) + " needs a value";
            continue;
        }
        if (key == "settings") {
            // Only remembered, since reading the file is the caller's part; if the flag is
            // repeated, the last one counts. applySetting has no such key, so a settings file
            // cannot name another one.
            out.settingsFile = value;
            continue;
        }
        if (auto err = applySetting(s, key, value); !err.empty() && out.error.empty()) out.error = err;
    }
    return out;
}

ResolvedSettings resolveSettings(const std::vector<std::string>& args,
                                 const std::function<std::optional<std::string>(const char*)>& getenv) {
    // For the process environment a variable set to an empty text counts as unset, so an empty
    // XDG_DATA_HOME falls through to HOME.
    auto env = [&](const char* name) -> std::optional<std::string> {
        if (getenv) return getenv(name);
        const char* v = std::getenv(name);
        if (!v || !*v) return std::nullopt;
        return std::string(v);
    };
    ResolvedSettings r;
    Settings& s = r.settings;
    if (auto dir = env("KINOKO_ASSET_DIR")) {
        s.assetDir = *dir;
    } else {
#ifdef KINOKO_ASSET_DIR
        s.assetDir = KINOKO_ASSET_DIR;
#endif
    }
    if (auto xdg = env("XDG_DATA_HOME"))
        s.dataDir = *xdg + "/kinoko";
    else if (auto home = env("HOME"))
        s.dataDir = *home + "/.local/share/kinoko";
    else
        s.dataDir = "kinoko-data";

    // The file named on the command line comes under the flags, so read the flags twice:
    // once to find it, once over it.
    Settings scratch = s;
    // This pass works on a copy and only its settingsFile is used; its errors come up again in the
    // second pass. With fps=30 in the file and --fps=60 as a flag, the file sets 30 and the second
    // pass then sets 60.
    CommandLine first = applyCommandLine(scratch, args);
    if (!first.settingsFile.empty()) r.error = applySettingsFile(s, first.settingsFile);
    CommandLine flags = applyCommandLine(s, args);
    // An error from the file goes before one from the flags. The flags are applied in either case.
    if (r.error.empty()) r.error = flags.error;
    r.rest = std::move(flags.rest);
    return r;
}

}  // namespace rt
