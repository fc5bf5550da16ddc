/*
 * Starts the opener program for a page and collects its exit status later.
 * DesktopBrowser::launch() hands its Spawner a two-element argument vector; the posix one notes
 * each started pid in a mutex-guarded list, which the next spawn sweeps first.
 */
#include "platform/desktop_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <mutex>

extern char** environ;

namespace platform {

namespace {

std::mutex childrenMutex;
std::vector<pid_t> children;

void reapFinishedChildren() {
    std::lock_guard lock(childrenMutex);
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        // Zero means the child still runs, so its pid stays; a collected child or an error drops
        // it. WNOHANG keeps the sweep from waiting.
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace

Spawner posixSpawner() {
    return [](const std::vector<std::string>& argv) {
        reapFinishedChildren();
        if (argv.empty()) return false;
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        // The vector must end in a null pointer; the other entries borrow argv's strings, which
        // outlive the call.
        args.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
        std::lock_guard lock(childrenMutex);
        children.push_back(pid);
        return true;
    };
}

DesktopBrowser::DesktopBrowser(Spawner spawner, std::string program)
    : spawner_(std::move(spawner)), program_(std::move(program)) {}

bool DesktopBrowser::launch(const std::string& url) {
    // Re-checked here so a subclass or a future caller of launch() cannot skip the test.
    if (!rt::isWebAddress(url) || !spawner_) return false;
    return spawner_({program_, url});
}

}  // namespace platform
