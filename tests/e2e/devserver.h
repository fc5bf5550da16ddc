#pragma once
// The game's servers on the loopback for the end-to-end runs: tools/devserver started on a
// free port of 127.0.0.1 (and stopped again), and the binary's arguments that point every
// host of the game at it. Once stopped, nothing listens on its port, so the same arguments
// then give a game whose servers are gone.
//
//   e2e::Devserver server;                 // up, or a failed test when it cannot start
//   stage("...", play, server.gameArgs());
//   server.stop();                         // down: connections to the port are refused
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class Child;

// The game's flags that name one server base for every host (adverts, push, switches, web).
std::vector<std::string> hostArgs(const std::string& base);

// A loopback port that nothing listens on for as long as this lives: a socket bound to it
// and never listening, so a connection there is refused at once and no other program can
// start listening there meanwhile. Runs that want no servers point the game at it.
class ClosedPort {
public:
    // port 0 takes a free one; a given port is taken when nothing listens there.
    explicit ClosedPort(int port = 0);
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    bool held() const { return fd_ >= 0; }
    int port() const { return port_; }
    std::string base() const;

private:
    int fd_ = -1;
    int port_ = 0;
};

// Host flags for the game that name a loopback port where nothing listens, held for the
// test program's life: a run given them never reaches a server someone left running on the
// game's default port, so the end-to-end runs see no advert unless they start their own
// server (whose flags, given later, take over).
std::vector<std::string> quietServerArgs();

class Devserver {
public:
    // Whether this build has the server (it needs cpp-httplib); a test skips without it.
    static bool available();

    // Starts the server; `extraArgs` go to it (--fail, --delay, --hang, --block-list...).
    // started() tells whether it came up; why() what went wrong.
    explicit Devserver(std::vector<std::string> extraArgs = {});
    ~Devserver();
    Devserver(const Devserver&) = delete;
    Devserver& operator=(const Devserver&) = delete;

    bool started() const { return port_ > 0; }
    const std::string& why() const { return why_; }
    bool running() const { return child_ != nullptr; }
    int port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string base() const;
    // The game's flags naming this server for every host (adverts, push, switches, web).
    std::vector<std::string> gameArgs() const;

    // Stops the server and waits for it to end; its port stays known, and is then held
    // closed (a ClosedPort), so nothing answers there afterwards. Does nothing when it is
    // not running. True when it ended as asked (SIGTERM), false when it had to be killed.
    bool stop();

    // The request lines logged so far ("HH:MM:SS GET /path?query STATUS").
    std::vector<std::string> requests() const;
    // Whether some request's path starts with `prefix` ("/ad/", "/api_v1/get_reword_ver2.php").
    bool asked(const std::string& prefix) const;
    // Waits (real time) until a request's path starts with `prefix`; false after `limit`.
    bool waitFor(const std::string& prefix, std::chrono::milliseconds limit) const;

private:
    std::unique_ptr<Child> child_;
    std::unique_ptr<ClosedPort> closed_;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int port_ = 0;
    std::string why_;
};

}  // namespace e2e
