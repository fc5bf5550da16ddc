#pragma once
// Opening a page outside the app (store review, the friend page, the privacy page). Only
// web addresses leave the app: anything else (other apps' schemes, files, scripts) is
// refused here, once, for every platform.
#include <string>
#include <string_view>

namespace rt {

// "http://" or "https://" (any letter case) followed by a host, and no white space or
// control characters anywhere.
inline bool isWebAddress(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    std::size_t rest;
    if (startsWithNoCase("http://")) {
        rest = 7;
    } else if (startsWithNoCase("https://")) {
        rest = 8;
    } else {
        return false;
    }
    if (url.size() == rest || url[rest] == '/') return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

class Browser {
public:
    virtual ~Browser() = default;
    // Opens a web address in the system browser; false when refused or it could not start.
    bool open(const std::string& url) { return isWebAddress(url) && launch(url); }

protected:
    // Called only with addresses that passed isWebAddress.
    virtual bool launch(const std::string& url) = 0;
};

}  // namespace rt
