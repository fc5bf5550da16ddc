#include "devserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "process.h"

namespace e2e {

namespace {

constexpr const char* kAnnounce = "kinoko_devserver on http://127.0.0.1:";

#ifdef KINOKO_DEVSERVER
constexpr const char* kProgram = KINOKO_DEVSERVER;
#else
constexpr const char* kProgram = "";
#endif

// The path of a logged request line: the word after the method.
std::string pathOf(const std::string& line) {
    auto get = line.find(" GET ");
    if (get == std::string::npos) return "";
    auto start = get + 5;
    auto end = line.find(' ', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::vector<std::string> hostArgs(const std::string& base) {
    return {"--host-ad", base, "--host-push", base, "--host-switch", base, "--host-web", base};
}

ClosedPort::ClosedPort(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    // A port its server has just left may still have connections winding down on it.
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    port_ = ntohs(a.sin_port);
}

ClosedPort::~ClosedPort() {
    if (fd_ >= 0) ::close(fd_);
}

std::string ClosedPort::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> quietServerArgs() {
    static const ClosedPort closed;
    // Port 9 (discard) is not served on a test machine, should no socket be had.
    return hostArgs(closed.held() ? closed.base() : "http://127.0.0.1:9");
}

bool Devserver::available() {
    return *kProgram != '\0';
}

Devserver::Devserver(std::vector<std::string> extraArgs) {
    if (!available()) {
        why_ = "this build has no kinoko_devserver";
        return;
    }
    std::vector<std::string> argv{kProgram, "--port", "0"};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    child_ = std::make_unique<Child>(argv);
    if (!child_->started()) {
        why_ = "kinoko_devserver did not start";
        child_.reset();
        return;
    }
    // The first line names the port it took.
    const auto first = child_->readLine(std::chrono::seconds(10));
    if (!first || first->rfind(kAnnounce, 0) != 0) {
        why_ =
            "kinoko_devserver did not come up: " + first.value_or("(nothing)") + "\n" + child_->transcript();
        stop();
        return;
    }
    port_ = std::stoi(first->substr(std::char_traits<char>::length(kAnnounce)));
    // Every request is a line on its output: read them as they come, so the pipe never fills.
    reader_ = std::thread([this, child = child_.get()] {
        while (auto line = child->readLine(std::chrono::hours(24))) {
            std::lock_guard lock(mutex_);
            lines_.push_back(*line);
        }
    });
}

Devserver::~Devserver() {
    stop();
}

std::string Devserver::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> Devserver::gameArgs() const {
    return hostArgs(base());
}

bool Devserver::stop() {
    if (!child_) return true;
    child_->signal(SIGTERM);
    const auto code = child_->wait(std::chrono::seconds(5));
    if (!code) {
        child_->signal(SIGKILL);
        child_->wait(std::chrono::seconds(5));
    }
    // The output has ended with the process, so the reader sees its end.
    if (reader_.joinable()) reader_.join();
    child_.reset();
    if (port_ > 0) closed_ = std::make_unique<ClosedPort>(port_);
    return code == 0;
}

std::vector<std::string> Devserver::requests() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Devserver::asked(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
        if (pathOf(line).rfind(prefix, 0) == 0) return true;
    return false;
}

bool Devserver::waitFor(const std::string& prefix, std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!asked(prefix)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace e2e
