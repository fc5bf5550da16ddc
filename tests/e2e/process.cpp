/*
 * Starts child programs with posix_spawnp and talks to them through pipes, with a deadline on each
 * read and wait. The constructor builds the environment and the pipes, readFrom cuts what arrives
 * into lines for both pipes, and wait collects the exit status. That status, kept in status_,
 * tells the other methods that the pid is no longer theirs to signal. run puts these steps
 * together for a program that is to run to its end.
 */
#include "process.h"

#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

Child::Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             bool captureStdout, bool extraFd, const std::string& stderrFile) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string kv(*e);
        auto eq = kv.find('=');
        if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : env) {
        if (v.empty()) {
            vars.erase(k);
        } else {
            vars[k] = v;
        }
    }
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : vars) envStrings.push_back(k + "=" + v);
    // envp points into the strings' own storage, so it is filled only once envStrings has stopped
    // growing; a later push_back could move them and leave the pointers dangling.
    std::vector<char*> envp;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& a : args) argp.push_back(a.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int outPipe[2] = {-1, -1}, extraPipe[2] = {-1, -1};
    // O_CLOEXEC closes the pipe's original descriptors in the child, while the copy dup2 makes on
    // descriptor 1 stays open.
    if (captureStdout && ::pipe2(outPipe, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    }
    if (extraFd && ::pipe2(extraPipe, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&actions, extraPipe[1], 3);
    }
    if (!stderrFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    // posix_spawnp returns an error number on failure; a pid_ of -1 then makes started() false and
    // keeps the destructor from signalling.
    if (::posix_spawnp(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or reads would never see the end of the output after
    // the child exits.
    if (outPipe[1] >= 0) ::close(outPipe[1]);
    if (extraPipe[1] >= 0) ::close(extraPipe[1]);
    out_ = outPipe[0];
    extra_ = extraPipe[0];
}

Child::~Child() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int st = 0;
        ::waitpid(pid_, &st, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (extra_ >= 0) ::close(extra_);
}

std::optional<std::string> Child::readFrom(int fd, std::string& buffer, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // One read can bring several lines: from "a\nb\nc" this returns "a", the next call returns
        // "b" without reading, and "c" waits for its newline. Buffered lines come out even when
        // the limit is already zero or negative.
        if (auto nl = buffer.find('\n'); nl != std::string::npos) {
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            return line;
        }
        if (fd < 0) return std::nullopt;
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // A negative timeout would make poll wait for ever, so the deadline is checked first.
        if (left.count() <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;  // the output ended
        buffer.append(chunk, static_cast<size_t>(n));
        if (fd == out_) transcript_.append(chunk, static_cast<size_t>(n));
    }
}

std::optional<std::string> Child::readLine(std::chrono::milliseconds limit) {
    return readFrom(out_, outBuffer_, limit);
}

std::optional<std::string> Child::readExtraLine(std::chrono::milliseconds limit) {
    return readFrom(extra_, extraBuffer_, limit);
}

void Child::signal(int sig) {
    // Once wait has reaped the child, the system may give its pid to another process.
    if (pid_ > 0 && !status_) ::kill(pid_, sig);
}

std::optional<int> Child::wait(std::chrono::milliseconds limit) {
    if (status_) return status_;
    if (pid_ <= 0) return std::nullopt;
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int st = 0;
        pid_t r = ::waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            // Exit code 3 gives 3; death by SIGKILL (9) gives 137. The result is stored because a
            // child can be reaped only once.
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return status_;
        }
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

RunResult run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
              std::chrono::milliseconds limit, bool captureStderr) {
    std::string errFile;
    if (captureStderr) {
        char name[] = "/tmp/kinoko-e2e-stderr-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0) {
            ::close(fd);
            errFile = name;
        }
    }
    // Declared before the Child, so destroyed after it: the child is killed and reaped before its
    // error file is removed.
    struct Remove {
        const std::string& f;
        ~Remove() {
            if (!f.empty()) ::unlink(f.c_str());
        }
    } remove{errFile};
    Child c(argv, env, true, false, errFile);
    RunResult r;
    if (!c.started()) return r;
    auto end = std::chrono::steady_clock::now() + limit;
    // Output is drained before waiting, since a child blocked on a full pipe could not exit.
    // Reading and waiting share one deadline.
    while (auto line = c.readLine(std::chrono::duration_cast<std::chrono::milliseconds>(
               end - std::chrono::steady_clock::now()))) {
        r.output += *line + "\n";
    }
    auto code =
        c.wait(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
    // -1 also stands for a run out of time; the Child's destructor then kills the program on
    // return.
    r.code = code ? *code : -1;
    if (!errFile.empty()) {
        std::ifstream in(errFile);
        r.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return r;
}

}  // namespace e2e
