// kinoko_devserver: the game's servers on the loopback, for desktop play.
//
//   kinoko_devserver [--port N] [--log FILE] [--block-list FILE] [--asset-dir DIR]
//                    [--analytics 0|1] [--attribution 0|1]
//                    [--fail PREFIX=STATUS] [--delay PREFIX=MS] [--hang PREFIX]
//                    [--hostile gzip-bomb|endless|shift-jis] [--bomb-mib N] [--byte-budget-mib N]
//
// The default port is the one the game's default settings point at (8765); --port 0 takes
// a free one, named in the first line printed. Every request
// is logged to stdout (and to --log FILE). --fail answers requests whose path starts with
// PREFIX with that status, --delay holds them back, --hang answers only after a minute
// (or when the server is stopped);
// each may be given several times, and the first matching one wins. --hostile makes every
// route answer as a server gone bad: a gzip body that inflates to --bomb-mib MiB of zeros
// (1024 unless given), a body without end, or a proxy's page in Shift_JIS; --byte-budget-mib
// cuts those replies off once that much has been sent in all.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "routes.h"

namespace {

bool readNumber(const std::string& text, int& out, int min, int max) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < min || v > max) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8765;
    std::string logPath;
    devserver::Options options;
#ifdef KINOKO_ASSET_DIR
    options.assetDir = KINOKO_ASSET_DIR;
#endif
    if (const char* env = std::getenv("KINOKO_ASSET_DIR"); env && *env) options.assetDir = env;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        std::string prefix, value;
        if (a == "--port") {
            if (!readNumber(next(), port, 0, 65535)) return std::fprintf(stderr, "bad --port\n"), 2;
        } else if (a == "--log") {
            logPath = next();
        } else if (a == "--asset-dir") {
            options.assetDir = next();
        } else if (a == "--block-list") {
            std::ifstream in(next(), std::ios::binary);
            if (!in) return std::fprintf(stderr, "cannot read the block list\n"), 2;
            options.blockList.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else if (a == "--analytics" || a == "--attribution") {
            std::string v = next();
            if (v != "0" && v != "1") return std::fprintf(stderr, "%s takes 0 or 1\n", a.c_str()), 2;
            (a == "--analytics" ? options.analyticsSwitch : options.attributionSwitch) = v;
        } else if (a == "--fail" || a == "--delay") {
            devserver::Rule rule;
            int n = 0;
            if (!devserver::splitRule(next(), prefix, value) ||
                !readNumber(value, n, a == "--fail" ? 100 : 0, a == "--fail" ? 599 : 600000))
                return std::fprintf(stderr, "%s takes PREFIX=%s\n", a.c_str(),
                                    a == "--fail" ? "STATUS" : "MS"),
                       2;
            rule.prefix = prefix;
            (a == "--fail" ? rule.status : rule.delayMs) = n;
            options.rules.push_back(rule);
        } else if (a == "--hostile") {
            if (!devserver::parseHostile(next(), options.hostile))
                return std::fprintf(stderr, "--hostile takes gzip-bomb, endless or shift-jis\n"), 2;
        } else if (a == "--bomb-mib" || a == "--byte-budget-mib") {
            int n = 0;
            if (!readNumber(next(), n, 1, 1 << 20)) return std::fprintf(stderr, "bad %s\n", a.c_str()), 2;
            (a == "--bomb-mib" ? options.bombBytes : options.byteBudget) = static_cast<std::uint64_t>(n) << 20;
        } else if (a == "--hang") {
            devserver::Rule rule;
            rule.prefix = next();
            rule.hang = true;
            if (rule.prefix.empty()) return std::fprintf(stderr, "--hang takes a PREFIX\n"), 2;
            options.rules.push_back(rule);
        } else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    std::ofstream logFile;
    if (!logPath.empty()) logFile.open(logPath, std::ios::app);
    options.log = [&logFile](const std::string& line) {
        std::cout << line << std::endl;
        if (logFile) logFile << line << std::endl;
    };
    // SIGINT and SIGTERM are taken by one thread that stops the server; the server's own
    // threads, started later, inherit the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    httplib::Server server;
    devserver::installRoutes(server, options);
    std::thread stopper([&server, stopSignals] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        devserver::releaseHeld();
        server.stop();
    });
    stopper.detach();
    if (port == 0) {
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) return std::fprintf(stderr, "cannot listen on a free port of 127.0.0.1\n"), 1;
    } else if (!server.bind_to_port("127.0.0.1", port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("kinoko_devserver on http://127.0.0.1:%d\n", port);
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}
