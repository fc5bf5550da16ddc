#pragma once
// What the loopback stand-in answers for each of the game's requests, with switchable
// failures and delays by path prefix and a log of every request.
#include <httplib.h>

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

struct Options {
    std::string blockList;  // reply of the advert block list (fragments joined by CR LF)
    std::string analyticsSwitch = "1";
    std::string attributionSwitch = "1";
    std::string assetDir;                         // the build's assets: the pictures of the advert pages
    std::vector<Rule> rules;                      // first matching rule wins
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
