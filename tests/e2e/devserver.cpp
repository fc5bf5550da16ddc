#include "devserver.h"

#include <signal.h>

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
    const std::string b = base();
    return {"--host-ad", b, "--host-push", b, "--host-switch", b, "--host-web", b};
}

void Devserver::stop() {
    if (!child_) return;
    child_->signal(SIGTERM);
    // A request held by --hang keeps the server for up to a minute: do not wait for it.
    if (!child_->wait(std::chrono::seconds(3))) {
        child_->signal(SIGKILL);
        child_->wait(std::chrono::seconds(5));
    }
    // The output has ended with the process, so the reader sees its end.
    if (reader_.joinable()) reader_.join();
    child_.reset();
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
