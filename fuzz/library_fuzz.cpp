// Fuzz target: the clip library's files (rt/library_load.h, rt/library.h): the JSON that
// describes the game's timeline art.
//
// Input: the text of one library file.
// What holds for every input:
// - loading either gives symbols or fails with a LibraryError naming this file; nothing else
//   is ever thrown;
// - loaded symbols have unique, non-empty names, 1..100000 frames, labels on their frames,
//   layers on frames from..to within the symbol, keyframes going forward within the
//   symbol, masks naming another layer, finite numbers, 24-bit colours, gradients whose
//   ratios do not go down, and paths that start with a move;
// - the library loads the same symbols, and every symbol it makes is a clip of its frame
//   count standing on frame 1, which goes to each of its frames and labels on request (a
//   nested name the library cannot make fails with a LibraryError instead).
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "fuzz_check.h"
#include "rt/library.h"
#include "rt/library_load.h"

namespace {

const std::string kSource = "fuzz.json";

bool finite(const std::optional<double>& v) {
    return !v || std::isfinite(*v);
}

void checkProperties(const rt::clip::Properties& p) {
    FUZZ_CHECK(finite(p.x) && finite(p.y) && finite(p.scaleX) && finite(p.scaleY) && finite(p.rotation));
    FUZZ_CHECK(!p.alpha || (*p.alpha >= 0 && *p.alpha <= 1));
    if (p.color) {
        const rt::ColorTransform& c = *p.color;
        for (double v : {c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.redOffset, c.greenOffset,
                         c.blueOffset, c.alphaOffset}) {
            FUZZ_CHECK(std::isfinite(v));
        }
    }
    if (p.frame) FUZZ_CHECK(p.frame->label.empty() ? p.frame->number >= 1 : p.frame->number == 0);
}

void checkPrimitive(const rt::clip::Primitive& p) {
    using Type = rt::clip::Primitive::Type;
    for (double v : {p.x, p.y, p.width, p.height, p.radius, p.ellipseWidth, p.ellipseHeight})
        FUZZ_CHECK(std::isfinite(v));
    FUZZ_CHECK(p.width >= 0 && p.height >= 0 && p.radius >= 0);
    FUZZ_CHECK(p.fill || p.line);
    if (p.type == Type::Path) {
        FUZZ_CHECK(!p.path.empty() && p.path.front().op == rt::clip::PathCommand::Op::Move);
        for (const auto& c : p.path) {
            for (double v : c.v) FUZZ_CHECK(std::isfinite(v));
        }
    }
    if (p.fill) {
        const rt::clip::Fill& f = *p.fill;
        FUZZ_CHECK(f.color <= 0xFFFFFF && f.alpha >= 0 && f.alpha <= 1);
        if (f.gradient) {
            FUZZ_CHECK(f.colors.size() >= 2);
            FUZZ_CHECK(f.alphas.size() == f.colors.size() && f.ratios.size() == f.colors.size());
            for (std::size_t i = 0; i < f.colors.size(); ++i) {
                FUZZ_CHECK(f.colors[i] <= 0xFFFFFF);
                FUZZ_CHECK(f.alphas[i] >= 0 && f.alphas[i] <= 1);
                FUZZ_CHECK(f.ratios[i] >= 0 && f.ratios[i] <= 255);
                if (i > 0) FUZZ_CHECK(f.ratios[i] >= f.ratios[i - 1]);
            }
            FUZZ_CHECK(std::isfinite(f.rotation) && f.focalPointRatio >= -1 && f.focalPointRatio <= 1);
        }
    }
    if (p.line) FUZZ_CHECK(p.line->width >= 0 && p.line->color <= 0xFFFFFF);
}

void checkSymbol(const rt::clip::Symbol& s) {
    FUZZ_CHECK(!s.name.empty());
    FUZZ_CHECK(s.file == kSource);
    FUZZ_CHECK(s.frames >= 1 && s.frames <= 100000);
    for (const auto& l : s.labels) FUZZ_CHECK(!l.name.empty() && l.frame >= 1 && l.frame <= s.frames);
    std::set<std::string> names;
    for (const auto& l : s.layers) {
        if (!l.name.empty()) names.insert(l.name);
    }
    for (const auto& l : s.layers) {
        FUZZ_CHECK(l.from >= 1 && l.from <= l.to && l.to <= s.frames);
        if (!l.mask.empty()) FUZZ_CHECK(l.mask != l.name && names.count(l.mask) == 1);
        checkProperties(l.base);
        int last = 0;
        for (const auto& k : l.keys) {
            FUZZ_CHECK(k.at > last && k.at <= s.frames);
            last = k.at;
            checkProperties(k.values);
        }
        using Kind = rt::clip::Layer::Kind;
        if (l.kind == Kind::Shape) FUZZ_CHECK(!l.shapes.empty());
        for (const auto& p : l.shapes) checkPrimitive(p);
        if (l.kind == Kind::Symbol) FUZZ_CHECK(!l.symbol.empty());
        if (l.kind == Kind::Bitmap) FUZZ_CHECK(!l.bitmap.empty());
        if (l.kind == Kind::HitBox) FUZZ_CHECK(l.hitBox.width > 0 && l.hitBox.height > 0);
        if (l.kind == Kind::Text) {
            const auto& f = l.text.format;
            FUZZ_CHECK(!f.size || (*f.size >= 1 && *f.size <= 1000));
            FUZZ_CHECK(!f.color || *f.color <= 0xFFFFFF);
            FUZZ_CHECK(std::isfinite(l.text.width) && std::isfinite(l.text.height));
        }
    }
}

// How many clips making the symbol makes, nested ones included (capped).
long clipsMade(const std::map<std::string, const rt::clip::Symbol*>& symbols, const std::string& name,
               std::map<std::string, long>& memo, int depth) {
    if (depth > 64) return 1000000;
    auto m = memo.find(name);
    if (m != memo.end()) return m->second;
    long total = 1;
    auto it = symbols.find(name);
    if (it != symbols.end()) {
        for (const auto& l : it->second->layers) {
            if (l.kind == rt::clip::Layer::Kind::Symbol)
                total += clipsMade(symbols, l.symbol, memo, depth + 1);
            if (total > 1000000) total = 1000000;
        }
    }
    memo[name] = total;
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    std::vector<rt::clip::Symbol> symbols;
    try {
        symbols = rt::clip::parseLibraryText(text, kSource);
    } catch (const rt::LibraryError& e) {
        FUZZ_CHECK(e.file() == kSource);
        FUZZ_CHECK(!e.message().empty());
        return 0;
    }
    std::map<std::string, const rt::clip::Symbol*> byName;
    for (const auto& s : symbols) {
        checkSymbol(s);
        FUZZ_CHECK_MSG(byName.emplace(s.name, &s).second, s.name);
    }

    rt::Library library;
    try {
        library.loadString(text, kSource);
    } catch (const rt::LibraryError& e) {
        // Only the nesting of symbols is checked across the library: a symbol that contains
        // itself.
        FUZZ_CHECK_MSG(e.message().find("contains itself") != std::string::npos, e.what());
        return 0;
    }
    FUZZ_CHECK(library.symbolNames().size() == symbols.size());

    std::map<std::string, long> memo;
    int made = 0;
    for (const auto& s : symbols) {
        // Art that nests thousands of clips is fine to load; making it here only takes time.
        if (made >= 16 || clipsMade(byName, s.name, memo, 0) > 400) continue;
        ++made;
        std::shared_ptr<rt::MovieClip> clip;
        try {
            clip = library.create(s.name);
        } catch (const rt::LibraryError& e) {
            FUZZ_CHECK_MSG(std::string(e.what()).find("no symbol or class named") != std::string::npos ||
                               std::string(e.what()).find("has no label") != std::string::npos,
                           e.what());
            continue;
        }
        FUZZ_CHECK(clip != nullptr);
        FUZZ_CHECK(clip->totalFrames() == s.frames);
        FUZZ_CHECK(clip->currentFrame() == 1);
        FUZZ_CHECK(clip->numChildren() <= static_cast<int>(s.layers.size()));
        const int last = std::min(s.frames, 30);
        for (int f : {last, s.frames, 1}) {
            clip->gotoAndStop(f);
            FUZZ_CHECK(clip->currentFrame() == f);
        }
        for (int f = 2; f <= last; ++f) {
            clip->nextFrame();
            FUZZ_CHECK(clip->currentFrame() == f);
        }
        for (const auto& label : s.labels) {
            clip->gotoAndStop(label.name);
            FUZZ_CHECK(clip->currentFrame() == label.frame);
        }
    }
    return 0;
}
