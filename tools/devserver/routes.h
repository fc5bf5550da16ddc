#pragma once
// What the loopback stand-in answers for each of the game's requests, with switchable
// failures and delays by path prefix and a log of every request.
#include <httplib.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace devserver {

struct Rule {
    std::string prefix;  // matched against the path
    int status = 0;      // a status to answer with instead (0: the normal reply)
    int delayMs = 0;     // wait this long before answering
    bool hang = false;   // answer only after the client has long given up
};

// Servers gone bad, for trying the game against them: every route answers the same way.
enum class Hostile {
    none,
    gzipBomb,  // a small gzip body that inflates to bombBytes of zeros
    endless,   // a body that never ends
    shiftJis,  // a proxy's page in Shift_JIS (not UTF-8) with status 200
};

// "gzip-bomb", "endless", "shift-jis"; false for any other name.
bool parseHostile(const std::string& name, Hostile& out);

struct Options {
    std::string blockList;  // reply of the advert block list (fragments joined by CR LF)
    std::string analyticsSwitch = "1";
    std::string attributionSwitch = "1";
    std::string assetDir;                         // the build's assets: the pictures of the advert pages
    std::vector<Rule> rules;                      // first matching rule wins
    Hostile hostile = Hostile::none;
    std::uint64_t bombBytes = 1ull << 30;  // what the gzip bomb inflates to
    // The most body bytes the hostile replies send in all (0: no limit); past it every
    // hostile reply is cut off, so a client that does not stop reading cannot take more.
    std::uint64_t byteBudget = 0;
    std::function<void(const std::string&)> log;  // one line per request
};

// One request as logged: method, path with query, status.
std::string logLine(const httplib::Request& req, int status);

// Installs the game's routes on a server.
void installRoutes(httplib::Server& server, Options options);

// Lets every request held by a hang rule go at once (the server is stopping).
void releaseHeld();

// "PREFIX=VALUE" into its two parts; false when there is no '='.
bool splitRule(const std::string& text, std::string& prefix, std::string& value);

}  // namespace devserver
