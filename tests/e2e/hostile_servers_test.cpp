// The game against servers gone bad (tools/devserver --hostile): every route answering a
// gzip body that inflates to hundreds of MiB, a body without end, or a proxy's page in
// Shift_JIS; and a start over a platform store that an older build filled with a 50 MB block
// list. The whole game runs as the desktop binary runs it (the desktop's services, real
// time, the title screen and its requests), in a child process under an address-space
// limit, so a regression ends that child instead of taking the machine's memory. It must
// keep its frames coming (no gap above 100 ms), stay under 300 MB, and keep what it stores
// small.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "devserver.h"
#include "platform/desktop_platform.h"
#include "render/render.h"
#include "rt/runtime.h"
#include "rt/settings.h"
#include "rt/stage.h"
#include "shell/game_setup.h"
#include "shell/main.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // AddressSanitizer reserves terabytes: no address-space limit
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// How long the game plays against the server: every request of its start-up, the advert
// pages among them, has gone out and come back.
constexpr double kPlaySeconds = 8;
// The child's address space: room for the game and its libraries, far less than the
// replies would take if they were read whole.
constexpr rlim_t kAddressSpace = 1536ull << 20;
constexpr long kMaxResidentKb = 300 * 1024;
// The longest gap between two frames the game may cause. The frames are paced a frame
// interval apart, and a frame whose work runs longer is followed by the next at once, so
// the gap the game causes is its slowest frame's work (or the interval, when longer): that
// is what is measured, leaving out how late a loaded machine wakes the loop from its wait.
constexpr double kMaxGapMs = 100;
// What the server may send in all, whatever the client does with it.
constexpr int kByteBudgetMib = 768;

struct Measured {
    long ticks = 0;
    double longestTickMs = 0;  // real time of the slowest frame's work
    double longestGapMs = 0;   // real time between two frames' starts, waking included
};

double monotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The child: the desktop's services over `dataDir`, the game's root, frames on real time.
[[noreturn]] void playAgainst(const std::string& base, const std::string& dataDir, int out) {
    Measured m;
    {
        std::vector<std::string> args{"--data-dir", dataDir, "--seed", "7"};
        for (const auto& a : e2e::hostArgs(base)) args.push_back(a);
        rt::ResolvedSettings resolved = rt::resolveSettings(args);
        if (!resolved.error.empty()) _exit(3);
        platform::DesktopPlatform desktop = platform::makeDesktopPlatform(resolved.settings, false);
        render::installRenderServices(desktop.services, resolved.settings.assetDir);
        rt::Runtime runtime(desktop.services);
        for (auto& p : desktop.pollables()) runtime.addPollable(p);
        runtime.stage().setFrameRate(resolved.settings.fps);
        std::shared_ptr<Main> root = startGame(runtime);
        double lastStart = 0;
        const double until = monotonicMs() + kPlaySeconds * 1000;
        while (monotonicMs() < until) {
            const double start = monotonicMs();
            runtime.tickRealTime();
            const double end = monotonicMs();
            if (m.ticks > 0) m.longestGapMs = std::max(m.longestGapMs, start - lastStart);
            m.longestTickMs = std::max(m.longestTickMs, end - start);
            lastStart = start;
            ++m.ticks;
            const double wait = runtime.msUntilNextTick();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
        }
    }
    const bool written = ::write(out, &m, sizeof m) == static_cast<ssize_t>(sizeof m);
    _exit(written ? 0 : 4);
}

struct Outcome {
    bool exited = false;
    int code = -1;
    int signal = 0;
    long maxResidentKb = 0;
    bool measured = false;
    Measured m;
};

class HostileServers : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::Devserver::available()) GTEST_SKIP() << "this build has no kinoko_devserver";
        dir = fs::temp_directory_path() /
              ("kinoko-hostile-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The game in a child process, forked before the server starts (the child holds no
    // thread of the test's), given the server's address once it is up.
    Outcome play(const std::vector<std::string>& serverArgs) {
        std::fflush(nullptr);  // nothing buffered is written twice
        int toChild[2], fromChild[2];
        // Not inherited by the server's process, which would hold them open.
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return {};
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            if (!kSanitized) {
                rlimit limit{kAddressSpace, kAddressSpace};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            std::string base;
            char c = 0;
            while (::read(toChild[0], &c, 1) == 1 && c != '\n') base += c;
            if (c != '\n') _exit(5);  // no server came up
            // Whatever goes wrong ends the child here, never in the test's own code.
            try {
                playAgainst(base, (dir / "data").string(), fromChild[1]);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "the game stopped: %s\n", e.what());
            } catch (...) {
            }
            _exit(6);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        Outcome o;
        {
            std::vector<std::string> args = serverArgs;
            args.insert(args.end(), {"--byte-budget-mib", std::to_string(kByteBudgetMib)});
            e2e::Devserver server(args);
            if (!server.started()) {
                ADD_FAILURE() << server.why();
                ::kill(pid, SIGKILL);
            } else {
                const std::string base = server.base() + "\n";
                [[maybe_unused]] const ssize_t sent = ::write(toChild[1], base.data(), base.size());
            }
            ::close(toChild[1]);
            int status = 0;
            rusage usage{};
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(static_cast<int>(kPlaySeconds) + 40);
            pid_t done = 0;
            while ((done = ::wait4(pid, &status, WNOHANG, &usage)) == 0 &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(20ms);
            if (done == 0) {
                ::kill(pid, SIGKILL);
                ::wait4(pid, &status, 0, &usage);
                ADD_FAILURE() << "the game did not end its run in time";
            }
            o.exited = WIFEXITED(status);
            o.code = o.exited ? WEXITSTATUS(status) : -1;
            o.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            o.maxResidentKb = usage.ru_maxrss;
            o.measured = ::read(fromChild[0], &o.m, sizeof o.m) == static_cast<ssize_t>(sizeof o.m);
            requests = server.requests();
        }
        ::close(fromChild[0]);
        return o;
    }

    // Whether the server was asked for a path.
    bool asked(const std::string& path) const {
        return std::any_of(requests.begin(), requests.end(),
                           [&](const std::string& line) { return line.find(" " + path) != std::string::npos; });
    }

    void expectTheGamePlayedOn(const Outcome& o) {
        ASSERT_TRUE(o.exited && o.code == 0) << "the game's run ended with code " << o.code << ", signal "
                                             << o.signal << " (resident " << o.maxResidentKb / 1024 << " MB)";
        ASSERT_TRUE(o.measured);
        const double expected = kPlaySeconds * 24;
        EXPECT_GE(o.m.ticks, expected * 0.8) << "frames stopped coming";
        EXPECT_LT(o.m.longestTickMs, kMaxGapMs)
            << "a frame held the next back; the longest gap between frames was " << o.m.longestGapMs << " ms";
        if (!kSanitized) {
            EXPECT_LT(o.maxResidentKb, kMaxResidentKb);
        }
        // The replies did reach the game: every route of the start-up was asked.
        for (const char* path : {"/api_v1/ad_ng_list.php", "/api_v1/get_reword_ver2.php", "/install/",
                                 "/firebase/get_firebase_stat.php", "/ad/"})
            EXPECT_TRUE(asked(path)) << path;
    }

    // The size of the platform store the run left (0 when there is none).
    std::uintmax_t storeBytes() const {
        std::error_code ec;
        const auto size = fs::file_size(dir / "data" / platform::kKeyValueFileName, ec);
        return ec ? 0 : size;
    }

    fs::path dir;
    std::vector<std::string> requests;
};

// What the block list may leave on disk: its reply's limit, written out.
constexpr std::uintmax_t kMaxStoreBytes = 1 << 20;

TEST_F(HostileServers, ARouteThatInflatesWithoutEndIsStoppedAndTheFramesKeepComing) {
    // Without an address-space limit (under the sanitizers) a smaller bomb keeps what a
    // regression could take in bounds; it still inflates to 256 times the largest reply.
    const Outcome o = play({"--hostile", "gzip-bomb", "--bomb-mib", kSanitized ? "64" : "256"});
    expectTheGamePlayedOn(o);
    EXPECT_LE(storeBytes(), kMaxStoreBytes);
}

TEST_F(HostileServers, ABodyWithoutEndIsStoppedAndTheFramesKeepComing) {
    const Outcome o = play({"--hostile", "endless"});
    expectTheGamePlayedOn(o);
    EXPECT_LE(storeBytes(), kMaxStoreBytes);
}

TEST_F(HostileServers, ShiftJisRepliesOnEveryRouteAreUnreadableNotFatal) {
    // A block list from an earlier run stays in force.
    {
        std::ofstream out(dir / "data" / platform::kKeyValueFileName, std::ios::binary);
        out << "ng_ad_string.ngArray\t[\"earlier.example\"]\n";
    }
    const Outcome o = play({"--hostile", "shift-jis"});
    expectTheGamePlayedOn(o);
    std::ifstream in(dir / "data" / platform::kKeyValueFileName, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "ng_ad_string.ngArray\t[\"earlier.example\"]\n");
}

TEST_F(HostileServers, AnOversizedStoreFromAnOlderBuildIsDroppedAtTheStart) {
    {
        // One 50 MB block list, as an older build stored it.
        std::ofstream out(dir / "data" / platform::kKeyValueFileName, std::ios::binary);
        out << "ng_ad_string.ngArray\t[\"";
        const std::string piece(1 << 20, 'x');
        for (int i = 0; i < 50; ++i) out << piece << (i < 49 ? "\",\"" : "");
        out << "\"]\n";
    }
    const Outcome o = play({});
    expectTheGamePlayedOn(o);
    EXPECT_LE(storeBytes(), kMaxStoreBytes) << "the oversized list was left in place";
}

}  // namespace
