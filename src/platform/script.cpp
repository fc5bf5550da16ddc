/*
 * Turns script text into a list of checked commands, then plays that list against a ScriptHost,
 * one call of beforeFrame() for each frame of the game. Parsing stops at the first bad line and
 * hands back no commands, so a script with a mistake in it does nothing at all. While running, pc_
 * is the index of the current command and phase_ the frames spent on it; a command either loops on
 * to the next at once or returns to let a frame run. Names stay text until their command runs,
 * because the objects they mean may come, go or move in between.
 */
#include "platform/script.h"

#include "rt/printable.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>

namespace platform {

namespace {

// A word that reads as a number in full (a coordinate, or a NaN/infinity that is refused);
// anything else is a name.
bool readsAsNumber(const std::string& word) {
    // For an empty word strtod leaves end on the terminator, so without this test it would pass as
    // a number.
    if (word.empty()) return false;
    char* end = nullptr;
    (void)std::strtod(word.c_str(), &end);
    // strtod stops at the first character it cannot use: "12px" leaves end on the p and is a name,
    // while "1e3", "nan" and "inf" are used up and count as numbers.
    return end && *end == '\0';
}

// True only for a finite number. out is written even when a word such as "inf" is then refused, so
// callers must go by the result.
bool parseNumber(const std::string& word, double& out) {
    if (!readsAsNumber(word)) return false;
    out = std::strtod(word.c_str(), nullptr);
    return std::isfinite(out);
}

// The fewest and most words allowed after the command word, both ends included.
struct Shape {
    ScriptCommand::Kind kind;
    int minArgs;
    int maxArgs;
};

// Counts are of words, not places: a name is one word and a point two, so drag runs from 2 (two
// names) to 5 (two points and a frame count). This is a first sieve; parseScript still has to
// check how the words divide.
const std::map<std::string, Shape>& shapes() {
    using K = ScriptCommand::Kind;
    static const std::map<std::string, Shape> m = {
        {"wait", {K::wait, 1, 1}},       {"tap", {K::tap, 1, 2}},         {"tapif", {K::tapIf, 1, 2}},
        {"press", {K::press, 1, 2}},     {"move", {K::move, 1, 2}},
        {"release", {K::release, 1, 2}}, {"drag", {K::drag, 2, 5}},
        {"suspend", {K::suspend, 0, 0}}, {"resume", {K::resume, 0, 0}},
        {"away", {K::away, 1, 1}},       {"screenshot", {K::screenshot, 1, 1}},
        {"exit", {K::exit, 0, 0}},
    };
    return m;
}

bool takesPlaces(ScriptCommand::Kind k) {
    using K = ScriptCommand::Kind;
    return k == K::tap || k == K::tapIf || k == K::press || k == K::move || k == K::release || k == K::drag;
}

}  // namespace

ParsedScript parseScript(const std::string& text, const std::string& baseDir) {
    ParsedScript out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // A # cuts the line wherever it stands, even inside a word, so no name or path can contain
        // one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.empty()) continue;
        // Drops the commands already read, so a caller never gets half a script along with an
        // error.
        auto fail = [&](const std::string& why) {
            out.error = "line " + std::to_string(lineNo) + ": " + why;
            out.commands.clear();
            return out;
        };
        auto it = shapes().find(w[0]);
        if (it == shapes().end()) return fail("unknown command \"" + rt::printablePrefix(w[0]) + "\"");
        const Shape& shape = it->second;
        const int args = static_cast<int>(w.size()) - 1;
        const std::string wrongCount = "wrong number of values for " + w[0];
        if (args < shape.minArgs || args > shape.maxArgs) return fail(wrongCount);
        ScriptCommand c;
        c.kind = shape.kind;
        c.line = lineNo;
        // Frame counts must fit the int they are kept in.
        constexpr double kMaxFrames = std::numeric_limits<int>::max();
        if (c.kind == ScriptCommand::Kind::screenshot) {
            c.path = (w[1].front() == '/' || baseDir.empty()) ? w[1] : baseDir + "/" + w[1];
        } else if (takesPlaces(c.kind)) {
            // One place, or two for a drag, each a point or a name; then a drag's frames.
            std::size_t at = 1;
            // Held back until the places are read, so that a wrong count is reported ahead of a
            // bad number.
            std::string badNumber;
            // Reads one place from w[at] and moves at past it: one word for a name, two for a
            // point. In "drag a 10 20 8" the name takes at from 1 to 2 and the point takes it to
            // 4, which leaves the 8 as the frame count.
            auto readPlace = [&](double& x, double& y, std::string& name) {
                if (at >= w.size()) return false;
                if (!readsAsNumber(w[at])) {
                    name = w[at++];
                    return true;
                }
                // A number opens a point, so a second word must follow; "tap 10" fails here
                // although its word count passed.
                if (at + 1 >= w.size()) return false;
                for (std::size_t k = at; k <= at + 1; ++k) {
                    if (badNumber.empty() && !parseNumber(w[k], k == at ? x : y)) badNumber = w[k];
                }
                at += 2;
                return true;
            };
            if (!readPlace(c.a, c.b, c.target)) return fail(wrongCount);
            if (c.kind == ScriptCommand::Kind::tapIf && c.target.empty()) return fail("tapif takes a name");
            if (c.kind == ScriptCommand::Kind::drag && !readPlace(c.c, c.d, c.target2))
                return fail(wrongCount);
            if (!badNumber.empty()) return fail("not a number: " + rt::printablePrefix(badNumber));
            c.frames = 6;
            // Exactly one word left after both places is the frame count; more than one falls
            // through to the check of leftover words.
            if (c.kind == ScriptCommand::Kind::drag && at + 1 == w.size()) {
                double n = 0;
                // The range is tested before the cast below, since casting a double that does not
                // fit an int is undefined.
                if (!parseNumber(w[at], n) || n < 1 || n != std::floor(n) || n > kMaxFrames)
                    return fail("drag takes a whole number of frames from 1");
                c.frames = static_cast<int>(n);
                ++at;
            }
            // Catches what the word count lets through: "tap a b" has two words, but the name a
            // uses only one.
            if (at != w.size()) return fail(wrongCount);
        } else {
            double v = 0;
            // suspend, resume and exit have no value, so v stays 0 for them.
            if (args == 1 && !parseNumber(w[1], v)) return fail("not a number: " + rt::printablePrefix(w[1]));
            c.a = v;
            if (c.kind == ScriptCommand::Kind::wait) {
                if (v < 0 || v != std::floor(v) || v > kMaxFrames)
                    return fail("wait takes a whole number of frames");
                c.frames = static_cast<int>(v);
            }
            if (c.kind == ScriptCommand::Kind::away && v < 0) return fail("away takes a time from 0");
        }
        out.commands.push_back(std::move(c));
    }
    return out;
}

// An empty name means the parser stored a point. When a name is not found the script is ended
// here, so a caller that gets nothing must return without touching pc_ or phase_.
std::optional<rt::Point> ScriptRunner::place(ScriptHost& host, const ScriptCommand& c, bool second) {
    const std::string& name = second ? c.target2 : c.target;
    if (name.empty()) return second ? rt::Point{c.c, c.d} : rt::Point{c.a, c.b};
    if (auto p = host.locate(name)) return p;
    host.fail("line " + std::to_string(c.line) + ": no \"" + rt::printablePrefix(name) + "\" on the stage");
    pc_ = commands_.size();
    phase_ = 0;
    return std::nullopt;
}

void ScriptRunner::beforeFrame(ScriptHost& host) {
    using K = ScriptCommand::Kind;
    // In this loop, continue runs the next command before the same frame and return lets the frame
    // go by.
    while (pc_ < commands_.size()) {
        const ScriptCommand& c = commands_[pc_];
        // phase_ must be cleared whenever pc_ moves, or the next command would start part way
        // through.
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
                // Only "wait 0" gets in here, and it costs no frame. "wait 3" returns from three
                // calls, moving on in the third, so the next command acts in the fourth.
                if (phase_ >= c.frames) {
                    next();
                    continue;
                }
                if (++phase_ >= c.frames) next();
                return;
            case K::press:
            case K::move:
            case K::release: {
                auto p = place(host, c, false);
                if (!p) return;
                if (c.kind == K::press) host.pointerDown(p->x, p->y);
                if (c.kind == K::move) host.pointerMove(p->x, p->y);
                if (c.kind == K::release) host.pointerUp(p->x, p->y);
                next();
                return;
            }
            case K::tapIf:
            case K::tap:
                if (phase_ == 0) {
                    // tapif moves on when nothing of that name can be seen; tap waits for it.
                    auto p = c.kind == K::tapIf ? host.locateShown(c.target) : place(host, c, false);
                    if (!p && c.kind == K::tapIf) {
                        next();
                        continue;
                    }
                    if (!p) return;
                    from_ = *p;
                    host.pointerDown(from_.x, from_.y);
                    phase_ = 1;
                } else {
                    // Releases at the point stored on the press, even if the object has moved
                    // since.
                    host.pointerUp(from_.x, from_.y);
                    next();
                }
                return;
            case K::drag: {
                // Frame 0 presses, frames 1..N move along the line, frame N+1 releases.
                if (phase_ == 0) {
                    auto a = place(host, c, false);
                    if (!a) return;
                    // Looked up before the press, so a missing second name cannot leave the
                    // pointer held down.
                    auto b = place(host, c, true);
                    if (!b) return;
                    from_ = *a;
                    to_ = *b;
                    host.pointerDown(from_.x, from_.y);
                } else if (phase_ <= c.frames) {
                    // t reaches exactly 1 at the last move. From x 0 to 60 in 6 frames the moves
                    // go to 10, 20 and so on up to 60, and the release comes in the eighth call.
                    const double t = static_cast<double>(phase_) / c.frames;
                    host.pointerMove(from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t);
                } else {
                    host.pointerUp(to_.x, to_.y);
                    next();
                    return;
                }
                // Shared by the press and the moves. The release returns before it, as next() has
                // already set phase_ to 0 for the following command.
                ++phase_;
                return;
            }
        }
    }
}

}  // namespace platform
