// Fuzz target: the --script files of the kinoko binary (platform/script.h).
//
// Input: a script.
// What holds for every input:
// - a script either parses whole or fails with "line N: ..." for a line N it has, and then
//   gives no commands;
// - parsed commands come in line order with finite points (or names), whole frame counts (wait from
//   0, drag from 1) and a time away from 0;
// - the commands written back as a script parse to the same commands;
// - run frame by frame, a script ends after the frames its commands take, and presses and
//   releases the pointer once for each tap and drag (a drag releasing on its end point).
#include <cmath>
#include <cstdio>
#include <string>

#include "fuzz_check.h"
#include "platform/script.h"

namespace {

using Kind = platform::ScriptCommand::Kind;

const char* nameOf(Kind k) {
    switch (k) {
        case Kind::wait:
            return "wait";
        case Kind::tap:
            return "tap";
        case Kind::tapIf:
            return "tapif";
        case Kind::press:
            return "press";
        case Kind::move:
            return "move";
        case Kind::release:
            return "release";
        case Kind::drag:
            return "drag";
        case Kind::suspend:
            return "suspend";
        case Kind::resume:
            return "resume";
        case Kind::away:
            return "away";
        case Kind::screenshot:
            return "screenshot";
        case Kind::exit:
            return "exit";
    }
    return "?";
}

std::string number(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// A place as written: the name path, or the point.
std::string place(const std::string& name, double x, double y) {
    return name.empty() ? number(x) + " " + number(y) : name;
}

std::string write(const platform::ScriptCommand& c) {
    std::string out = nameOf(c.kind);
    switch (c.kind) {
        case Kind::wait:
            out += " " + std::to_string(c.frames);
            break;
        case Kind::tap:
        case Kind::tapIf:
        case Kind::press:
        case Kind::move:
        case Kind::release:
            out += " " + place(c.target, c.a, c.b);
            break;
        case Kind::drag:
            out += " " + place(c.target, c.a, c.b) + " " + place(c.target2, c.c, c.d) + " " +
                   std::to_string(c.frames);
            break;
        case Kind::away:
            out += " " + number(c.a);
            break;
        case Kind::screenshot:
            out += " " + c.path;
            break;
        default:
            break;
    }
    return out;
}

bool same(const platform::ScriptCommand& x, const platform::ScriptCommand& y) {
    auto eq = [](double p, double q) { return p == q; };
    return x.kind == y.kind && eq(x.a, y.a) && eq(x.b, y.b) && eq(x.c, y.c) && eq(x.d, y.d) &&
           x.frames == y.frames && x.path == y.path && x.target == y.target && x.target2 == y.target2;
}

// Frames a command holds the game for, as the script format describes them.
long framesOf(const platform::ScriptCommand& c) {
    switch (c.kind) {
        case Kind::wait:
            return c.frames;
        case Kind::tap:
        case Kind::tapIf:  // the recorder shows every name
            return 2;
        case Kind::press:
        case Kind::move:
        case Kind::release:
        case Kind::exit:
            return 1;
        case Kind::drag:
            return static_cast<long>(c.frames) + 2;
        default:
            return 0;
    }
}

struct Recorder : platform::ScriptHost {
    void pointerDown(double, double) override { ++downs; }
    void pointerMove(double, double) override { ++moves; }
    void pointerUp(double x, double y) override {
        ++ups;
        lastUpX = x;
        lastUpY = y;
    }
    void suspend() override { ++others; }
    void resume() override { ++others; }
    void away(double) override { ++others; }
    void screenshot(const std::string&) override { ++others; }
    void exit() override { ++others; }
    // Every name is on the stage, at one place.
    std::optional<rt::Point> locate(const std::string&) override { return kNamed; }
    std::optional<rt::Point> locateShown(const std::string&) override { return kNamed; }
    void fail(const std::string&) override { ++failures; }
    static constexpr rt::Point kNamed{7, 9};
    long failures = 0;
    long downs = 0, moves = 0, ups = 0, others = 0;
    double lastUpX = 0, lastUpY = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::asText(data, size));
    const platform::ParsedScript parsed = platform::parseScript(text, "");

    long lineCount = 1;
    for (char c : text) lineCount += c == '\n';
    if (!parsed.error.empty()) {
        FUZZ_CHECK(parsed.commands.empty());
        FUZZ_CHECK_MSG(parsed.error.rfind("line ", 0) == 0, parsed.error);
        const long line = std::strtol(parsed.error.c_str() + 5, nullptr, 10);
        FUZZ_CHECK_MSG(line >= 1 && line <= lineCount, parsed.error);
        return 0;
    }

    int lastLine = 0;
    long expectedFrames = 0, expectedDowns = 0, expectedUps = 0, expectedOthers = 0;
    bool zeroFrameTail = false;
    std::string written;
    for (const auto& c : parsed.commands) {
        FUZZ_CHECK(c.line > lastLine && c.line <= lineCount);
        lastLine = c.line;
        FUZZ_CHECK(std::isfinite(c.a) && std::isfinite(c.b) && std::isfinite(c.c) && std::isfinite(c.d));
        if (c.kind == Kind::wait) FUZZ_CHECK(c.frames >= 0 && c.a == c.frames);
        if (c.kind == Kind::drag) FUZZ_CHECK(c.frames >= 1);
        if (c.kind == Kind::away) FUZZ_CHECK(c.a >= 0);
        if (c.kind == Kind::screenshot) FUZZ_CHECK(!c.path.empty());
        written += write(c) + "\n";

        const long frames = framesOf(c);
        expectedFrames += frames;
        zeroFrameTail = frames == 0;
        const bool taps = c.kind == Kind::tap || c.kind == Kind::tapIf;
        expectedDowns += taps || c.kind == Kind::press || c.kind == Kind::drag;
        expectedUps += taps || c.kind == Kind::release || c.kind == Kind::drag;
        expectedOthers += c.kind == Kind::suspend || c.kind == Kind::resume || c.kind == Kind::away ||
                          c.kind == Kind::screenshot || c.kind == Kind::exit;
    }

    const platform::ParsedScript again = platform::parseScript(written, "");
    FUZZ_CHECK_MSG(again.error.empty(), again.error + " in " + fuzz::show(written));
    FUZZ_CHECK(again.commands.size() == parsed.commands.size());
    for (std::size_t i = 0; i < again.commands.size(); ++i) {
        FUZZ_CHECK_MSG(same(again.commands[i], parsed.commands[i]), write(parsed.commands[i]));
    }

    // Commands that take no frame after the last one that does act on one more call.
    const long calls = expectedFrames + (zeroFrameTail ? 1 : 0);
    if (calls > 20000) return 0;  // a long wait: nothing more to learn from running it
    platform::ScriptRunner runner(parsed.commands);
    Recorder host;
    long made = 0;
    while (!runner.finished() && made <= calls) {
        runner.beforeFrame(host);
        ++made;
    }
    FUZZ_CHECK_MSG(made == calls, std::to_string(made) + " calls, expected " + std::to_string(calls));
    FUZZ_CHECK(host.downs == expectedDowns && host.ups == expectedUps && host.others == expectedOthers);
    FUZZ_CHECK(host.failures == 0);
    if (!parsed.commands.empty() && parsed.commands.back().kind == Kind::drag) {
        const auto& last = parsed.commands.back();
        const rt::Point end = last.target2.empty() ? rt::Point{last.c, last.d} : Recorder::kNamed;
        FUZZ_CHECK(host.lastUpX == end.x && host.lastUpY == end.y);
    }
    return 0;
}
