#include "platform/script.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>

namespace platform {

namespace {

bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

struct Shape {
    ScriptCommand::Kind kind;
    int minArgs;
    int maxArgs;
};

const std::map<std::string, Shape>& shapes() {
    using K = ScriptCommand::Kind;
    static const std::map<std::string, Shape> m = {
        {"wait", {K::wait, 1, 1}},       {"tap", {K::tap, 2, 2}},
        {"press", {K::press, 2, 2}},     {"move", {K::move, 2, 2}},
        {"release", {K::release, 2, 2}}, {"drag", {K::drag, 4, 5}},
        {"suspend", {K::suspend, 0, 0}}, {"resume", {K::resume, 0, 0}},
        {"away", {K::away, 1, 1}},       {"screenshot", {K::screenshot, 1, 1}},
        {"exit", {K::exit, 0, 0}},
    };
    return m;
}

}  // namespace

ParsedScript parseScript(const std::string& text, const std::string& baseDir) {
    ParsedScript out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            out.error = "line " + std::to_string(lineNo) + ": " + why;
            out.commands.clear();
            return out;
        };
        auto it = shapes().find(w[0]);
        if (it == shapes().end()) return fail("unknown command \"" + w[0] + "\"");
        const Shape& shape = it->second;
        const int args = static_cast<int>(w.size()) - 1;
        if (args < shape.minArgs || args > shape.maxArgs) return fail("wrong number of values for " + w[0]);
        ScriptCommand c;
        c.kind = shape.kind;
        c.line = lineNo;
        if (c.kind == ScriptCommand::Kind::screenshot) {
            c.path = (w[1].front() == '/' || baseDir.empty()) ? w[1] : baseDir + "/" + w[1];
        } else {
            double v[5] = {0, 0, 0, 0, 0};
            for (int i = 0; i < args; ++i) {
                if (!parseNumber(w[static_cast<size_t>(i) + 1], v[i]))
                    return fail("not a number: " + w[i + 1]);
            }
            c.a = v[0];
            c.b = v[1];
            c.c = v[2];
            c.d = v[3];
            // Frame counts must fit the int they are kept in.
            constexpr double kMaxFrames = std::numeric_limits<int>::max();
            if (c.kind == ScriptCommand::Kind::wait) {
                if (v[0] < 0 || v[0] != std::floor(v[0]) || v[0] > kMaxFrames)
                    return fail("wait takes a whole number of frames");
                c.frames = static_cast<int>(v[0]);
            }
            if (c.kind == ScriptCommand::Kind::drag) {
                if (args == 5 && (v[4] < 1 || v[4] != std::floor(v[4]) || v[4] > kMaxFrames))
                    return fail("drag takes a whole number of frames from 1");
                c.frames = args == 5 ? static_cast<int>(v[4]) : 6;
            }
            if (c.kind == ScriptCommand::Kind::away && v[0] < 0) return fail("away takes a time from 0");
        }
        out.commands.push_back(std::move(c));
    }
    return out;
}

void ScriptRunner::beforeFrame(ScriptHost& host) {
    using K = ScriptCommand::Kind;
    while (pc_ < commands_.size()) {
        const ScriptCommand& c = commands_[pc_];
        auto next = [&] {
            ++pc_;
            phase_ = 0;
        };
        switch (c.kind) {
            case K::suspend:
                host.suspend();
                next();
                continue;
            case K::resume:
                host.resume();
                next();
                continue;
            case K::away:
                host.away(c.a);
                next();
                continue;
            case K::screenshot:
                host.screenshot(c.path);
                next();
                continue;
            case K::exit:
                host.exit();
                next();
                return;
            case K::wait:
                if (phase_ >= c.frames) {
                    next();
                    continue;
                }
                if (++phase_ >= c.frames) next();
                return;
            case K::press:
                host.pointerDown(c.a, c.b);
                next();
                return;
            case K::move:
                host.pointerMove(c.a, c.b);
                next();
                return;
            case K::release:
                host.pointerUp(c.a, c.b);
                next();
                return;
            case K::tap:
                if (phase_ == 0) {
                    host.pointerDown(c.a, c.b);
                    phase_ = 1;
                } else {
                    host.pointerUp(c.a, c.b);
                    next();
                }
                return;
            case K::drag: {
                // Frame 0 presses, frames 1..N move along the line, frame N+1 releases.
                if (phase_ == 0) {
                    host.pointerDown(c.a, c.b);
                } else if (phase_ <= c.frames) {
                    const double t = static_cast<double>(phase_) / c.frames;
                    host.pointerMove(c.a + (c.c - c.a) * t, c.b + (c.d - c.b) * t);
                } else {
                    host.pointerUp(c.c, c.d);
                    next();
                    return;
                }
                ++phase_;
                return;
            }
        }
    }
}

}  // namespace platform
