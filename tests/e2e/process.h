#pragma once
// Child processes for the end-to-end tests: the kinoko binary, Xvfb and xdotool, started
// with an argument vector (no shell), their output read line by line with a time limit.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Whether a program is on PATH.
bool onPath(const std::string& program);

class Child {
public:
    // Starts argv with the environment changed by `env` (an empty value removes a name).
    // With captureStdout, the child's output can be read with readLine. extraFd: a pipe
    // whose write end the child gets as descriptor 3 (Xvfb's -displayfd 3); read it with
    // readExtraLine.
    // stderrFile: where the child's error output goes (kept as it is when empty).
    Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
          bool captureStdout = true, bool extraFd = false, const std::string& stderrFile = "");
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // The next line of output, or nothing when none comes in time (or the output ended).
    std::optional<std::string> readLine(std::chrono::milliseconds limit);
    std::optional<std::string> readExtraLine(std::chrono::milliseconds limit);
    // Everything read so far, for failure messages.
    const std::string& transcript() const { return transcript_; }
    void signal(int sig);
    // The exit code (or 128 + signal), or nothing when it is still running after `limit`.
    std::optional<int> wait(std::chrono::milliseconds limit);

private:
    std::optional<std::string> readFrom(int fd, std::string& buffer, std::chrono::milliseconds limit);

    pid_t pid_ = -1;
    int out_ = -1;
    int extra_ = -1;
    std::string outBuffer_;
    std::string extraBuffer_;
    std::string transcript_;
    std::optional<int> status_;
};

// Runs a program to its end; its exit code and output.
struct RunResult {
    int code = -1;
    std::string output;
    std::string errors;  // the error output, when asked for
};
RunResult run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
              std::chrono::milliseconds limit = std::chrono::seconds(10), bool captureStderr = false);

}  // namespace e2e
