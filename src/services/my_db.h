#pragma once
// The install registration: one GET to the advert server, answered once per install. It
// gives up after 3 seconds; only a success reply (2xx) marks the install registered, so a
// registration that failed or timed out is sent again at the next start.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "rt/timer.h"

namespace rt {
class HttpRequest;
struct HttpResponse;
}  // namespace rt
class MySqlLite;

class MyDB {
public:
    MyDB();
    ~MyDB();
    MyDB(const MyDB&) = delete;
    MyDB& operator=(const MyDB&) = delete;

    // Sends "/install/" + prefix + "_install.php?ram=" + 1..99999 + "&os=" + os to the server
    // base `domain` (with its scheme), unless a registration is already under way.
    void _install(const std::string& domain, const std::string& appPrefix, std::shared_ptr<MySqlLite> so,
                  int32_t os);

    static constexpr double TIMEOUT_MS = 3000;
    // The reply is not read; a longer one than this is no answer of the server's and counts
    // as a failed registration.
    static constexpr std::size_t REPLY_MAX_BYTES = 256 * 1024;

    std::shared_ptr<MySqlLite> so;
    int32_t install_chu = 0;  // a registration request is in flight
    std::shared_ptr<rt::HttpRequest> myLoader;

private:
    void onReply(const rt::HttpResponse& response);
    void onTimeout();
    void close();

    rt::TimerId timer_ = 0;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};
