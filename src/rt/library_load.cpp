// Reading the clip library's JSON files (format: assets/clips/README.md). Every field is
// checked: a typo in the art would otherwise silently do nothing, so unknown fields,
// wrong types and values out of range all fail with the file, the symbol and the field.
#include "rt/library_load.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "rt/html_text.h"

namespace rt::clip {

namespace {

using nlohmann::json;

// Carries the place an error belongs to through the reading functions. The file is held by
// reference, so the string given must outlive the Where; the symbol is a copy, so a name worked
// out on the spot, as for a family member, can be passed in.
struct Where {
    const std::string& file;
    std::string symbol;

    // Being noreturn is what lets callers use a pointer or a parsed value straight after its
    // check, and lets color() end without a return statement.
    [[noreturn]] void fail(const std::string& field, const std::string& message) const {
        throw LibraryError(file, symbol, field, message);
    }
};

// Quotes the offending value in a message. A long one, such as a whole layer given where a number
// belongs, is cut to 37 bytes plus three dots, 40 in total.
std::string describe(const json& j) {
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Rejects a non-object and any key found in none of the groups. The groups are only joined here:
// that fields of two groups exclude each other is for the caller to check. Taking several lists
// lets layers and keyframes share kPropertyNames next to their own fields.
void checkObject(const Where& w, const json& j, const std::string& path,
                 std::initializer_list<std::initializer_list<const char*>> allowedGroups) {
    if (!j.is_object()) w.fail(path, "must be an object, not " + describe(j));
    for (const auto& item : j.items()) {
        bool known = false;
        for (const auto& group : allowedGroups) {
            for (const char* name : group) {
                if (item.key() == name) known = true;
            }
        }
        // At the root of the file the path is empty, and the key then stands alone without a
        // leading dot.
        if (!known) w.fail(path.empty() ? item.key() : path + "." + item.key(), "unknown field");
    }
}

std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
std::string index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// The type check must come first, because get<double>() on a text or an object would throw the
// JSON library's own exception, without file, symbol or field.
double number(const Where& w, const json& j, const std::string& path) {
    if (!j.is_number()) w.fail(path, "must be a number, not " + describe(j));
    double v = j.get<double>();
    // Parsing already refuses a literal like 1e999, but a family value worked out as start + step
    // * k can still overflow to infinity and arrive here through a template.
    if (!std::isfinite(v)) w.fail(path, "must be a finite number");
    return v;
}

// Both ends of the range are allowed.
double number(const Where& w, const json& j, const std::string& path, double low, double high) {
    double v = number(w, j, path);
    if (v < low || v > high) {
        w.fail(path, "must be from " + formatTextSize(low) + " to " + formatTextSize(high) + ", not " +
                         describe(j));
    }
    return v;
}

// Goes through double, so 3, 3.0 and 3e0 all read as 3. Family templates rely on this: a lone
// "{n}" is replaced by a floating-point number, and it must still do as a frame number.
int integer(const Where& w, const json& j, const std::string& path, int low, int high) {
    double v = number(w, j, path);
    if (v != std::floor(v)) w.fail(path, "must be a whole number, not " + describe(j));
    // The range has to be checked on the double, before the cast: converting a double that does
    // not fit an int is undefined behaviour.
    if (v < low || v > high) {
        w.fail(path, "must be from " + std::to_string(low) + " to " + std::to_string(high) + ", not " +
                         describe(j));
    }
    return static_cast<int>(v);
}

bool boolean(const Where& w, const json& j, const std::string& path) {
    if (!j.is_boolean()) w.fail(path, "must be true or false, not " + describe(j));
    return j.get<bool>();
}

// Empty texts are refused unless the caller asks otherwise, since elsewhere in this file an empty
// string stands for "not given", as with a layer's name or mask. Only a text field's content and
// font pass allowEmpty.
std::string string(const Where& w, const json& j, const std::string& path, bool allowEmpty = false) {
    if (!j.is_string()) w.fail(path, "must be a text, not " + describe(j));
    std::string s = j.get<std::string>();
    if (s.empty() && !allowEmpty) w.fail(path, "must not be empty");
    return s;
}

// Takes only a text that parseTextColor understands; a plain number such as 16711680 falls through
// to the same message as a misspelt colour.
uint32_t color(const Where& w, const json& j, const std::string& path) {
    if (j.is_string()) {
        if (auto c = parseTextColor(j.get<std::string>())) return *c;
    }
    w.fail(path, "must be a colour \"#RRGGBB\", not " + describe(j));
}

// Returns a pointer into j, good only as long as j lives unchanged, or nullptr when the key is
// absent. A key written with the value null is present: "x": null therefore fails as not a number
// instead of counting as left out.
const json* member(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// ---- Colour transforms ----

ColorTransform colorTransform(const Where& w, const json& j, const std::string& path) {
    // Null and "none" give a default transform, not an absent one. The caller stores the result in
    // an optional, so a keyframe with "color": "none" sets the colour back, while a keyframe
    // without the field leaves it alone.
    ColorTransform ct;
    if (j.is_null() || (j.is_string() && j.get<std::string>() == "none")) return ct;
    if (j.is_string()) {
        uint32_t c = color(w, j, path);
        ct.setColor(c);
        return ct;
    }
    checkObject(w, j, path,
                {{"tint", "amount", "brightness"},
                 {"redMultiplier", "greenMultiplier", "blueMultiplier", "redOffset", "greenOffset",
                  "blueOffset", "alphaOffset"}});
    // An amount alone also selects the tint form, so that forgetting the colour is reported as a
    // missing tint and not silently ignored.
    bool tint = j.contains("tint") || j.contains("amount");
    bool brightness = j.contains("brightness");
    bool channels = false;
    for (const char* k : {"redMultiplier", "greenMultiplier", "blueMultiplier", "redOffset", "greenOffset",
                          "blueOffset", "alphaOffset"}) {
        channels = channels || j.contains(k);
    }
    // checkObject has let through any mix of known fields; the three forms write the same
    // multipliers and offsets, so only one may be given. An empty object is none of them and ends
    // in the last branch, which then changes nothing.
    if (int(tint) + int(brightness) + int(channels) > 1) {
        w.fail(path, "give one of a tint, a brightness or channel values");
    }
    if (tint) {
        const json* t = member(j, "tint");
        if (!t) w.fail(join(path, "tint"), "missing (the tint colour)");
        uint32_t c = color(w, *t, join(path, "tint"));
        // operator[] on a const json must not be used with a missing key, hence the contains()
        // test in front. Without an amount the tint covers the colour fully.
        double amount = j.contains("amount") ? number(w, j["amount"], join(path, "amount"), 0, 1) : 1.0;
        // Mixes the old colour with the tint: each channel keeps 1 - amount of itself and gets
        // amount of the tint. For "#FF8000" at 0.5 the multipliers are 0.5 and the offsets 127.5,
        // 64 and 0, so a red of 200 becomes 100 + 127.5 = 227.5.
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 - amount;
        ct.redOffset = ((c >> 16) & 0xFF) * amount;
        ct.greenOffset = ((c >> 8) & 0xFF) * amount;
        ct.blueOffset = (c & 0xFF) * amount;
    } else if (brightness) {
        double b = number(w, j["brightness"], join(path, "brightness"), -1, 1);
        // Brightness scales towards black or white. At 0.4 the multiplier is 0.6 and the offset
        // 102, so black becomes 102 and white stays 153 + 102 = 255. At -0.4 the multiplier is
        // again 0.6 but the offset is 0, so white drops to 153 and black stays black.
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 - std::fabs(b);
        double offset = b > 0 ? 255 * b : 0;
        ct.redOffset = ct.greenOffset = ct.blueOffset = offset;
    } else {
        // Writes the target only when the field is there, so channels not mentioned keep the
        // default transform's values.
        auto read = [&](const char* k, double& target, double low, double high) {
            if (const json* v = member(j, k)) target = number(w, *v, join(path, k), low, high);
        };
        read("redMultiplier", ct.redMultiplier, -10, 10);
        read("greenMultiplier", ct.greenMultiplier, -10, 10);
        read("blueMultiplier", ct.blueMultiplier, -10, 10);
        read("redOffset", ct.redOffset, -255, 255);
        read("greenOffset", ct.greenOffset, -255, 255);
        read("blueOffset", ct.blueOffset, -255, 255);
        read("alphaOffset", ct.alphaOffset, -255, 255);
    }
    return ct;
}

// ---- Properties of a layer's child ----

constexpr std::initializer_list<const char*> kPropertyNames = {
    "x", "y", "scaleX", "scaleY", "scale", "rotation", "alpha", "visible", "color", "frame", "play"};

// Used for a layer's base values and for each keyframe. It fills in only what j contains and
// leaves the other optionals unset, which is how "not given" stays different from a given 0 or
// false. Unknown fields are the caller's concern, because j also holds fields that are not
// properties.
void properties(const Where& w, const json& j, const std::string& path, Properties& p) {
    auto num = [&](const char* k, std::optional<double>& target) {
        if (const json* v = member(j, k)) target = number(w, *v, join(path, k));
    };
    num("x", p.x);
    num("y", p.y);
    if (const json* v = member(j, "scale")) {
        // This test has to come before the assignment, since scaleX and scaleY are read further
        // down and would quietly replace one half of the scale.
        if (j.contains("scaleX") || j.contains("scaleY"))
            w.fail(join(path, "scale"), "give scale or scaleX/scaleY");
        p.scaleX = p.scaleY = number(w, *v, join(path, "scale"));
    }
    num("scaleX", p.scaleX);
    num("scaleY", p.scaleY);
    num("rotation", p.rotation);
    if (const json* v = member(j, "alpha")) p.alpha = number(w, *v, join(path, "alpha"), 0, 1);
    if (const json* v = member(j, "visible")) p.visible = boolean(w, *v, join(path, "visible"));
    if (const json* v = member(j, "color")) p.color = colorTransform(w, *v, join(path, "color"));
    if (const json* v = member(j, "frame")) {
        FrameRef f;
        // The JSON type decides: 3 is a frame number, while "3" is a label that happens to be a
        // digit. In a family a lone "{n}" has become a number by now and so means a frame. Neither
        // the label nor the number is compared with the nested symbol's frames here.
        if (v->is_string()) {
            f.label = string(w, *v, join(path, "frame"));
        } else {
            f.number = integer(w, *v, join(path, "frame"), 1, 1000000);
        }
        p.frame = f;
    }
    if (const json* v = member(j, "play")) p.play = boolean(w, *v, join(path, "play"));
}

// ---- Shapes ----

std::vector<PathCommand> parsePath(const Where& w, const std::string& d, const std::string& path) {
    // Turns path text in the style of SVG path data into commands with absolute coordinates. It
    // knows M, L, H, V, Q, C and Z in both cases, where a small letter means relative to the
    // current point. H, V and Z come out as plain lines, so users of the result meet only four
    // kinds of command.
    std::vector<PathCommand> out;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < d.size() && (d[i] == ' ' || d[i] == ',' || d[i] == '\t' || d[i] == '\n' || d[i] == '\r'))
            ++i;
    };
    // The position counts from 1. It is right only while i stands on the offending character, so i
    // is moved past something only after that has been accepted.
    auto bad = [&](const std::string& what) {
        w.fail(path, what + " at character " + std::to_string(i + 1) + " of the path");
    };
    auto readNumber = [&]() {
        skip();
        double v = 0;
        const char* begin = d.data() + i;
        const char* end = d.data() + d.size();
        // from_chars accepts a leading minus but not a plus, so the plus is stepped over by hand.
        if (begin < end && *begin == '+') ++begin;
        auto [ptr, ec] = std::from_chars(begin, end, v);
        // from_chars also reads words like "inf" and "nan", which are turned away here.
        if (ec != std::errc() || !std::isfinite(v)) bad("a number expected");
        // The number ends where from_chars stopped, so separators are optional where the text is
        // clear without them: "10-5" reads as 10 and then -5.
        i = static_cast<std::size_t>(ptr - d.data());
        return v;
    };
    // Moves i past blanks and commas as a side effect; the check at the end of the loop counts on
    // that when it looks at d[i] afterwards.
    auto numberAhead = [&] {
        skip();
        return i < d.size() &&
               (std::isdigit(static_cast<unsigned char>(d[i])) || d[i] == '-' || d[i] == '+' || d[i] == '.');
    };
    // The current point (cx, cy) is the base for relative commands, and (sx, sy) is the start of
    // the current subpath, to which Z returns.
    double cx = 0, cy = 0, sx = 0, sy = 0;
    bool started = false;
    char op = 0;
    while (true) {
        skip();
        if (i >= d.size()) break;
        // A letter sets the command; without one the previous command repeats with new numbers, so
        // "L 1 2 3 4" makes two lines. With op at 0, at the start or after a Z, there is nothing
        // to repeat.
        if (std::isalpha(static_cast<unsigned char>(d[i]))) {
            op = d[i++];
        } else if (!op) {
            bad("a command letter expected");
        }
        bool rel = std::islower(static_cast<unsigned char>(op));
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(op)));
        // The offset is taken once, before any number of the command is read. The cases update cx
        // and cy while still reading, and the later pairs of a relative curve must still count
        // from the point where the command began.
        double ox = rel ? cx : 0, oy = rel ? cy : 0;
        PathCommand c;
        switch (upper) {
            case 'M': {
                double x = readNumber() + ox, y = readNumber() + oy;
                c.op = PathCommand::Op::Move;
                c.v[0] = cx = sx = x;
                c.v[1] = cy = sy = y;
                started = true;
                // "m 10 10 5 0" from the origin is thus a move to (10, 10) and then a line to (15,
                // 10).
                op = rel ? 'l' : 'L';  // further pairs are lines
                break;
            }
            case 'L':
            case 'H':
            case 'V': {
                // Starting from the current point lets H and V change one coordinate and keep the
                // other: after "M 10 20", "H 50" gives a line to (50, 20).
                double x = cx, y = cy;
                if (upper == 'L') {
                    x = readNumber() + ox;
                    y = readNumber() + oy;
                } else if (upper == 'H') {
                    x = readNumber() + ox;
                } else {
                    y = readNumber() + oy;
                }
                c.op = PathCommand::Op::Line;
                c.v[0] = cx = x;
                c.v[1] = cy = y;
                break;
            }
            case 'Q': {
                c.op = PathCommand::Op::Curve;
                c.v[0] = readNumber() + ox;
                c.v[1] = readNumber() + oy;
                c.v[2] = cx = readNumber() + ox;
                c.v[3] = cy = readNumber() + oy;
                break;
            }
            case 'C': {
                c.op = PathCommand::Op::Cubic;
                // The two control points and the end point are each relative to the start of the
                // curve, not to one another. Only the last pair becomes the new current point.
                for (int k = 0; k < 6; k += 2) {
                    c.v[k] = readNumber() + ox;
                    c.v[k + 1] = readNumber() + oy;
                }
                cx = c.v[4];
                cy = c.v[5];
                break;
            }
            case 'Z': {
                c.op = PathCommand::Op::Line;
                // Closing moves the current point as well, so a relative command after Z counts
                // from the start of the subpath and not from the last point drawn.
                c.v[0] = cx = sx;
                c.v[1] = cy = sy;
                // Z takes no numbers, so it cannot repeat; a number directly after it is reported
                // as a missing command letter.
                op = 0;
                break;
            }
            default:
                // The letter has already been consumed; stepping back makes the message point at
                // it.
                --i;
                bad(std::string("unknown command '") + op + "'");
        }
        // Tested after the switch because M itself sets the flag. A path that begins with another
        // command has its numbers read first and is then refused.
        if (!started) bad("the path must start with M");
        out.push_back(c);
        // Catches a stray character, such as a semicolon, right after a finished command, where
        // the next round would only say that a number is expected. Z is left out because op is 0
        // by then and the next round gives its own message.
        if (upper != 'Z' && !numberAhead() && i < d.size() &&
            !std::isalpha(static_cast<unsigned char>(d[i]))) {
            bad("unexpected character");
        }
    }
    // Reached for a text made only of blanks or commas, which is not empty as a string but holds
    // no command.
    if (out.empty()) w.fail(path, "the path is empty");
    return out;
}

Fill fill(const Where& w, const json& j, const std::string& path) {
    Fill f;
    // A bare colour is the short form of a solid fill; its alpha keeps the default of 1.
    if (j.is_string()) {
        f.color = color(w, j, path);
        return f;
    }
    checkObject(w, j, path,
                {{"color", "alpha"}, {"gradient", "colors", "alphas", "ratios", "box", "rotation", "focal"}});
    if (!j.contains("gradient")) {
        const json* c = member(j, "color");
        if (!c) w.fail(join(path, "color"), "missing");
        f.color = color(w, *c, join(path, "color"));
        if (const json* a = member(j, "alpha")) f.alpha = number(w, *a, join(path, "alpha"), 0, 1);
        // These names passed checkObject because a gradient may use them. Refusing them here
        // catches a gradient whose "gradient" field was forgotten, which would otherwise draw as a
        // flat colour.
        for (const char* k : {"colors", "alphas", "ratios", "box", "rotation", "focal"}) {
            if (j.contains(k)) w.fail(join(path, k), "only for a gradient");
        }
        return f;
    }
    if (j.contains("color") || j.contains("alpha")) w.fail(path, "a gradient takes colors and alphas");
    f.gradient = true;
    std::string type = string(w, j["gradient"], join(path, "gradient"));
    if (type == "linear") {
        f.type = GradientType::linear;
    } else if (type == "radial") {
        f.type = GradientType::radial;
    } else {
        w.fail(join(path, "gradient"), "must be \"linear\" or \"radial\", not \"" + type + "\"");
    }
    const json* colors = member(j, "colors");
    // Two colours are the least a gradient can have, and the evenly spaced ratios below divide by
    // n - 1, which this keeps above 0.
    if (!colors || !colors->is_array() || colors->size() < 2) {
        w.fail(join(path, "colors"), "must list two colours or more");
    }
    for (std::size_t i = 0; i < colors->size(); ++i)
        f.colors.push_back(color(w, (*colors)[i], index(join(path, "colors"), i)));
    const std::size_t n = f.colors.size();
    if (const json* a = member(j, "alphas")) {
        if (!a->is_array() || a->size() != n) w.fail(join(path, "alphas"), "must list one alpha per colour");
        for (std::size_t i = 0; i < n; ++i)
            f.alphas.push_back(number(w, (*a)[i], index(join(path, "alphas"), i), 0, 1));
    } else {
        f.alphas.assign(n, 1.0);
    }
    if (const json* r = member(j, "ratios")) {
        if (!r->is_array() || r->size() != n) w.fail(join(path, "ratios"), "must list one ratio per colour");
        for (std::size_t i = 0; i < n; ++i) {
            double v = number(w, (*r)[i], index(join(path, "ratios"), i), 0, 255);
            // Equal neighbours are allowed, so two colours may share one ratio.
            if (i > 0 && v < f.ratios.back())
                w.fail(index(join(path, "ratios"), i), "ratios must not go down");
            f.ratios.push_back(v);
        }
    } else {
        // Spreads the colours evenly over 0 to 255: three colours get 0, 127.5 and 255.
        for (std::size_t i = 0; i < n; ++i) f.ratios.push_back(255.0 * double(i) / double(n - 1));
    }
    if (const json* b = member(j, "box")) {
        std::string bp = join(path, "box");
        checkObject(w, *b, bp, {{"x", "y", "width", "height"}});
        Rectangle r;
        if (const json* v = member(*b, "x")) r.x = number(w, *v, join(bp, "x"));
        if (const json* v = member(*b, "y")) r.y = number(w, *v, join(bp, "y"));
        const json* bw = member(*b, "width");
        const json* bh = member(*b, "height");
        // A box needs its size, while x and y may be left out. When there is no box at all f.box
        // stays unset, which stands for the primitive's own bounds.
        if (!bw || !bh) w.fail(bp, "needs width and height");
        r.width = number(w, *bw, join(bp, "width"), 0, 1e6);
        r.height = number(w, *bh, join(bp, "height"), 0, 1e6);
        f.box = r;
    }
    if (const json* v = member(j, "rotation")) f.rotation = number(w, *v, join(path, "rotation"));
    if (const json* v = member(j, "focal")) f.focalPointRatio = number(w, *v, join(path, "focal"), -1, 1);
    return f;
}

Line line(const Where& w, const json& j, const std::string& path) {
    checkObject(w, j, path, {{"width", "color", "alpha"}});
    // Each field is optional, so an empty object is a valid line: width 1, black, alpha 1.
    Line l;
    if (const json* v = member(j, "width")) l.width = number(w, *v, join(path, "width"), 0, 1000);
    if (const json* v = member(j, "color")) l.color = color(w, *v, join(path, "color"));
    if (const json* v = member(j, "alpha")) l.alpha = number(w, *v, join(path, "alpha"), 0, 1);
    return l;
}

Primitive primitive(const Where& w, const json& j, const std::string& path) {
    checkObject(w, j, path,
                {{"type", "x", "y", "width", "height", "radius", "ellipseWidth", "ellipseHeight", "d", "fill",
                  "line"}});
    Primitive p;
    const json* t = member(j, "type");
    if (!t) w.fail(join(path, "type"), "missing (rect, roundRect, circle, ellipse or path)");
    std::string type = string(w, *t, join(path, "type"));
    // The field names are sorted per type into needed and allowed. checkObject has only refused
    // names that no primitive knows; the two loops below find what this type lacks and what
    // belongs to another type, for example a radius on a rect.
    std::vector<const char*> needed, allowed;
    if (type == "rect") {
        p.type = Primitive::Type::Rect;
        needed = {"width", "height"};
        allowed = {"x", "y"};
    } else if (type == "roundRect") {
        p.type = Primitive::Type::RoundRect;
        needed = {"width", "height"};
        allowed = {"x", "y", "radius", "ellipseWidth", "ellipseHeight"};
    } else if (type == "circle") {
        p.type = Primitive::Type::Circle;
        needed = {"radius"};
        allowed = {"x", "y"};
    } else if (type == "ellipse") {
        p.type = Primitive::Type::Ellipse;
        needed = {"width", "height"};
        allowed = {"x", "y"};
    } else if (type == "path") {
        p.type = Primitive::Type::Path;
        needed = {"d"};
    } else {
        w.fail(join(path, "type"), "must be rect, roundRect, circle, ellipse or path, not \"" + type + "\"");
    }
    for (const char* k : needed) {
        if (!j.contains(k)) w.fail(join(path, k), "missing (a " + type + " needs it)");
    }
    for (const auto& item : j.items()) {
        const std::string& k = item.key();
        if (k == "type" || k == "fill" || k == "line") continue;
        bool ok = std::any_of(needed.begin(), needed.end(), [&](const char* n) { return k == n; }) ||
                  std::any_of(allowed.begin(), allowed.end(), [&](const char* n) { return k == n; });
        if (!ok) w.fail(join(path, k), "not used by a " + type);
    }
    auto num = [&](const char* k, double& target, double low, double high) {
        if (const json* v = member(j, k)) target = number(w, *v, join(path, k), low, high);
    };
    num("x", p.x, -1e6, 1e6);
    num("y", p.y, -1e6, 1e6);
    num("width", p.width, 0, 1e6);
    num("height", p.height, 0, 1e6);
    num("radius", p.radius, 0, 1e6);
    if (p.type == Primitive::Type::RoundRect) {
        if (j.contains("radius") && (j.contains("ellipseWidth") || j.contains("ellipseHeight"))) {
            w.fail(join(path, "radius"), "give radius or ellipseWidth/ellipseHeight");
        }
        // The corner ellipse is given by full width and height, hence twice the radius: radius 8
        // gives 16 by 16. The order of the next lines matters: the height copies the width before
        // its own field is read, so ellipseWidth 30 alone gives 30 by 30, and adding ellipseHeight
        // 10 gives 30 by 10.
        p.ellipseWidth = p.ellipseHeight = 2 * p.radius;
        num("ellipseWidth", p.ellipseWidth, 0, 1e6);
        p.ellipseHeight = p.ellipseWidth;
        num("ellipseHeight", p.ellipseHeight, 0, 1e6);
    }
    if (p.type == Primitive::Type::Path)
        p.path = parsePath(w, string(w, j["d"], join(path, "d")), join(path, "d"));
    if (const json* f = member(j, "fill")) p.fill = fill(w, *f, join(path, "fill"));
    if (const json* l = member(j, "line")) p.line = line(w, *l, join(path, "line"));
    // A primitive with neither would be invisible without any hint why, so it counts as an error.
    if (!p.fill && !p.line) w.fail(path, "draws nothing: give a fill or a line");
    return p;
}

// ---- Text fields ----

Text text(const Where& w, const json& j, const std::string& path) {
    Text t;
    // The short form is plain text, never mark-up, with default format and size. It may be empty,
    // since it does not go through string().
    if (j.is_string()) {
        t.content = j.get<std::string>();
        return t;
    }
    checkObject(w, j, path,
                {{"text", "html", "font", "size", "color", "bold", "align", "leading"},
                 {"width", "height", "wrap", "multiline", "autoSize", "selectable", "mouseEnabled"}});
    // Both fields fill the same content, so one would silently overwrite the other.
    if (j.contains("text") && j.contains("html")) w.fail(join(path, "html"), "give text or html, not both");
    if (const json* v = member(j, "text")) t.content = string(w, *v, join(path, "text"), true);
    if (const json* v = member(j, "html")) {
        t.content = string(w, *v, join(path, "html"), true);
        t.html = true;
    }
    if (const json* v = member(j, "font")) t.format.font = string(w, *v, join(path, "font"), true);
    if (const json* v = member(j, "size")) t.format.size = number(w, *v, join(path, "size"), 1, 1000);
    if (const json* v = member(j, "color")) t.format.color = color(w, *v, join(path, "color"));
    if (const json* v = member(j, "bold")) t.format.bold = boolean(w, *v, join(path, "bold"));
    if (const json* v = member(j, "align")) {
        std::string a = string(w, *v, join(path, "align"));
        if (a == "left") {
            t.format.align = TextAlign::Left;
        } else if (a == "center") {
            t.format.align = TextAlign::Center;
        } else if (a == "right") {
            t.format.align = TextAlign::Right;
        } else {
            w.fail(join(path, "align"), "must be left, center or right, not \"" + a + "\"");
        }
    }
    if (const json* v = member(j, "leading"))
        t.format.leading = number(w, *v, join(path, "leading"), -1000, 1000);
    if (const json* v = member(j, "width")) t.width = number(w, *v, join(path, "width"), 0, 1e6);
    if (const json* v = member(j, "height")) t.height = number(w, *v, join(path, "height"), 0, 1e6);
    if (const json* v = member(j, "wrap")) t.wrap = boolean(w, *v, join(path, "wrap"));
    if (const json* v = member(j, "multiline")) t.multiline = boolean(w, *v, join(path, "multiline"));
    if (const json* v = member(j, "autoSize")) {
        std::string a = string(w, *v, join(path, "autoSize"));
        if (a == "none") {
            t.autoSize = TextFieldAutoSize::None;
        } else if (a == "left") {
            t.autoSize = TextFieldAutoSize::Left;
        } else if (a == "center") {
            t.autoSize = TextFieldAutoSize::Center;
        } else if (a == "right") {
            t.autoSize = TextFieldAutoSize::Right;
        } else {
            w.fail(join(path, "autoSize"), "must be none, left, center or right, not \"" + a + "\"");
        }
    }
    if (const json* v = member(j, "selectable")) t.selectable = boolean(w, *v, join(path, "selectable"));
    if (const json* v = member(j, "mouseEnabled"))
        t.mouseEnabled = boolean(w, *v, join(path, "mouseEnabled"));
    return t;
}

// ---- Layers and symbols ----

Layer layer(const Where& w, const json& j, const std::string& path, int frames) {
    checkObject(
        w, j, path,
        {{"name", "from", "to", "shape", "text", "bitmap", "symbol", "hitBox", "empty", "mask", "keys"},
         kPropertyNames});
    // The caller passes the symbol's frame count, which bounds from, to and the keyframes. What is
    // checked here lies within the layer itself; the mask's name needs the other layers and is
    // checked in symbol().
    Layer l;
    l.field = path;
    if (const json* v = member(j, "name")) l.name = string(w, *v, join(path, "name"));
    if (const json* v = member(j, "from")) l.from = integer(w, *v, join(path, "from"), 1, frames);
    // Without a "to" the child stays until the symbol's last frame. The default must be in place
    // before the comparison with from.
    l.to = frames;
    if (const json* v = member(j, "to")) l.to = integer(w, *v, join(path, "to"), 1, frames);
    if (l.to < l.from) w.fail(join(path, "to"), "comes before from (" + std::to_string(l.from) + ")");

    // Counts the fields present, whatever their values. The else-if chain below takes the first
    // kind it finds, so a second one would be dropped unnoticed without this test.
    int kinds = 0;
    for (const char* k : {"shape", "text", "bitmap", "symbol", "hitBox", "empty"})
        kinds += j.contains(k) ? 1 : 0;
    if (kinds != 1) w.fail(path, "needs exactly one of shape, text, bitmap, symbol, hitBox or empty");
    if (const json* v = member(j, "shape")) {
        l.kind = Layer::Kind::Shape;
        if (v->is_array()) {
            if (v->empty()) w.fail(join(path, "shape"), "must not be empty");
            for (std::size_t i = 0; i < v->size(); ++i)
                l.shapes.push_back(primitive(w, (*v)[i], index(join(path, "shape"), i)));
        } else {
            l.shapes.push_back(primitive(w, *v, join(path, "shape")));
        }
    } else if (const json* v = member(j, "text")) {
        l.kind = Layer::Kind::Text;
        l.text = text(w, *v, join(path, "text"));
    } else if (const json* v = member(j, "bitmap")) {
        l.kind = Layer::Kind::Bitmap;
        std::string bp = join(path, "bitmap");
        if (v->is_string()) {
            l.bitmap = string(w, *v, bp);
        } else {
            checkObject(w, *v, bp, {{"name", "smoothing"}});
            const json* n = member(*v, "name");
            if (!n) w.fail(join(bp, "name"), "missing");
            l.bitmap = string(w, *n, join(bp, "name"));
            if (const json* s = member(*v, "smoothing")) l.smoothing = boolean(w, *s, join(bp, "smoothing"));
        }
    } else if (const json* v = member(j, "symbol")) {
        l.kind = Layer::Kind::Symbol;
        l.symbol = string(w, *v, join(path, "symbol"));
    } else if (const json* v = member(j, "hitBox")) {
        l.kind = Layer::Kind::HitBox;
        std::string hp = join(path, "hitBox");
        checkObject(w, *v, hp, {{"x", "y", "width", "height"}});
        const json* hw = member(*v, "width");
        const json* hh = member(*v, "height");
        if (!hw || !hh) w.fail(hp, "needs width and height");
        if (const json* x = member(*v, "x")) l.hitBox.x = number(w, *x, join(hp, "x"));
        if (const json* y = member(*v, "y")) l.hitBox.y = number(w, *y, join(hp, "y"));
        l.hitBox.width = number(w, *hw, join(hp, "width"), 0, 1e6);
        l.hitBox.height = number(w, *hh, join(hp, "height"), 0, 1e6);
        // The number checks let 0 through, but a hit box without an area could never be hit.
        if (l.hitBox.isEmpty()) w.fail(hp, "must have a width and a height above 0");
    } else if (const json* v = member(j, "empty")) {
        l.kind = Layer::Kind::Empty;
        // "empty": false has already been counted as the layer's kind, so it is refused instead of
        // being read as an empty layer.
        if (!boolean(w, *v, join(path, "empty"))) w.fail(join(path, "empty"), "must be true");
    }
    if (const json* v = member(j, "mask")) l.mask = string(w, *v, join(path, "mask"));

    // The properties stand directly among the layer's own fields, so the layer's object is read a
    // second time, now for the property names.
    properties(w, j, path, l.base);
    auto checkClipProperties = [&](const Properties& p, const std::string& where) {
        // frame and play mean something only for a nested clip. The test runs on the base values
        // and again on each keyframe, with the path of the one at fault; when both fields are
        // given, frame is the one reported.
        if (l.kind != Layer::Kind::Symbol && (p.frame || p.play)) {
            w.fail(join(where, p.frame ? "frame" : "play"),
                   "only a symbol instance has frames to show or play");
        }
    };
    checkClipProperties(l.base, path);

    if (const json* keys = member(j, "keys")) {
        std::string kp = join(path, "keys");
        if (!keys->is_array()) w.fail(kp, "must be a list of keyframes");
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const json& kj = (*keys)[i];
            std::string here = index(kp, i);
            // A keyframe takes at, ease and the properties. Fields that hold for the whole layer,
            // such as mask or from, are unknown here.
            checkObject(w, kj, here, {{"at", "ease"}, kPropertyNames});
            Key k;
            const json* at = member(kj, "at");
            if (!at) w.fail(join(here, "at"), "missing (the keyframe's frame)");
            k.at = integer(w, *at, join(here, "at"), 1, frames);
            // Strictly rising: keys at 5 and then 5 fail just like 5 and then 3. The list
            // therefore needs no sorting, and no tween between two keys has a length of 0.
            if (!l.keys.empty() && k.at <= l.keys.back().at) {
                w.fail(join(here, "at"),
                       "keyframes must go forward (after frame " + std::to_string(l.keys.back().at) + ")");
            }
            if (const json* e = member(kj, "ease")) {
                std::string name = string(w, *e, join(here, "ease"));
                auto easing = easingFromName(name);
                if (!easing) w.fail(join(here, "ease"), "unknown easing \"" + name + "\"");
                k.ease = *easing;
            }
            properties(w, kj, here, k.values);
            checkClipProperties(k.values, here);
            l.keys.push_back(std::move(k));
        }
    }
    return l;
}

// Reads one symbol, plain or expanded from a family. The name comes from w and not from j, because
// a family's template has none; "name" is on the list only since plain symbols carry it.
Symbol symbol(const Where& w, const json& j, const std::string& path) {
    checkObject(w, j, path, {{"name", "frames", "labels", "layers", "onePicture"}});
    Symbol s;
    s.file = w.file;
    s.field = path;
    s.name = w.symbol;
    // Must be read before the labels and layers, whose frame numbers are checked against it.
    if (const json* v = member(j, "frames")) s.frames = integer(w, *v, join(path, "frames"), 1, 100000);
    if (const json* v = member(j, "onePicture")) {
        s.onePicture = boolean(w, *v, join(path, "onePicture"));
        // Only true is tied to a single frame; an explicit false is fine with any frame count.
        if (s.onePicture && s.frames > 1) w.fail(join(path, "onePicture"), "only a symbol of one frame is still inside");
    }
    if (const json* labels = member(j, "labels")) {
        std::string lp = join(path, "labels");
        if (!labels->is_object()) w.fail(lp, "must map label names to frames");
        // The JSON library keeps an object's keys sorted, so the labels arrive in the order of
        // their names, not of the file or of their frames. Several labels may share a frame.
        for (const auto& item : labels->items()) {
            if (item.key().empty()) w.fail(lp, "a label name must not be empty");
            s.labels.push_back(
                FrameLabel{item.key(), integer(w, item.value(), join(lp, item.key()), 1, s.frames)});
        }
    }
    if (const json* layers = member(j, "layers")) {
        std::string lp = join(path, "layers");
        if (!layers->is_array()) w.fail(lp, "must be a list of layers");
        std::set<std::string> names;
        for (std::size_t i = 0; i < layers->size(); ++i) {
            Layer l = layer(w, (*layers)[i], index(lp, i), s.frames);
            // Names must be unique within the symbol because masks refer to layers by name.
            // Unnamed layers are not entered, so there can be many of them.
            if (!l.name.empty() && !names.insert(l.name).second) {
                w.fail(join(l.field, "name"), "another layer is already named \"" + l.name + "\"");
            }
            s.layers.push_back(std::move(l));
        }
    }
    // A second pass, once the layers are all read, so that a mask may name a layer that comes
    // later in the list.
    for (const auto& l : s.layers) {
        if (l.mask.empty()) continue;
        if (l.mask == l.name) w.fail(join(l.field, "mask"), "a layer cannot mask itself");
        bool found =
            std::any_of(s.layers.begin(), s.layers.end(), [&](const Layer& o) { return o.name == l.mask; });
        if (!found) w.fail(join(l.field, "mask"), "no layer named \"" + l.mask + "\"");
    }
    return s;
}

// Gets the name before the symbol is read, so that later messages can carry it. Nothing has
// checked j at this point, hence the test for an object; errors raised here have no symbol name
// yet.
std::string symbolName(const Where& w, const json& j, const std::string& path) {
    if (!j.is_object()) w.fail(path, "must be an object, not " + describe(j));
    const json* n = member(j, "name");
    if (!n) w.fail(join(path, "name"), "missing (the class name)");
    return string(w, *n, join(path, "name"));
}

// ---- Families ----

struct FamilyValue {
    // Decides what a lone placeholder becomes: the number itself if set, otherwise the text.
    bool isNumber = false;
    double number = 0;
    // Filled for numbers too, as it is what goes into a longer text: with n = 7, "Face{n}" becomes
    // "Face7".
    std::string text;
};

std::string numberText(double v) {
    return formatTextSize(v);
}

// Replaces {name} in every text of a template (keys stay); a text that is one placeholder
// of a number becomes that number. "{{" and "}}" stand for braces.
json substitute(const Where& w, const json& j, const std::string& path,
                const std::map<std::string, FamilyValue>& values) {
    if (j.is_object()) {
        json out = json::object();
        // Only values are substituted; the path grows with them so that a bad placeholder is
        // reported at its place in the template.
        for (const auto& item : j.items())
            out[item.key()] = substitute(w, item.value(), join(path, item.key()), values);
        return out;
    }
    if (j.is_array()) {
        json out = json::array();
        for (std::size_t i = 0; i < j.size(); ++i) out.push_back(substitute(w, j[i], index(path, i), values));
        return out;
    }
    if (!j.is_string()) return j;
    const std::string s = j.get<std::string>();
    // "{n}" alone must give a real number, because number() refuses a text. The search for a
    // second brace keeps "{{n}}" out, which means the literal text "{n}". A name that is unknown
    // or stands for a text drops through to the loop below, which inserts it or reports it.
    if (s.size() > 2 && s.front() == '{' && s.back() == '}' && s.find('{', 1) == std::string::npos) {
        auto it = values.find(s.substr(1, s.size() - 2));
        if (it != values.end() && it->second.isNumber) return it->second.number;
    }
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Doubled braces are taken before single ones, from left to right: with n = 7, "{{{n}}}"
        // gives "{7}".
        if (s[i] == '{' && i + 1 < s.size() && s[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (s[i] == '}' && i + 1 < s.size() && s[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (s[i] == '{') {
            std::size_t close = s.find('}', i);
            if (close == std::string::npos) w.fail(path, "a '{' without '}' (write {{ for a brace)");
            std::string name = s.substr(i + 1, close - i - 1);
            auto it = values.find(name);
            if (it == values.end()) w.fail(path, "no family value named {" + name + "}");
            // The value goes in as it is and reading continues behind the placeholder, so braces
            // inside a value are not expanded again.
            out += it->second.text;
            i = close;
        } else if (s[i] == '}') {
            w.fail(path, "a '}' without '{' (write }} for a brace)");
        } else {
            out += s[i];
        }
    }
    return out;
}

// Expands one template into a symbol for each member number and appends them to out. Each member
// goes through symbol() like a hand-written one, so the template's contents are checked only after
// substitution, and an error in them names the member it showed up in.
void family(const Where& fileWhere, const json& j, const std::string& path, std::vector<Symbol>& out) {
    checkObject(fileWhere, j, path, {{"names", "from", "to", "except", "values", "symbol"}});
    const json* names = member(j, "names");
    if (!names) fileWhere.fail(join(path, "names"), "missing (the class names, e.g. \"Chara{n}\")");
    std::string pattern = string(fileWhere, *names, join(path, "names"));
    // From here on messages show the name pattern as the symbol, until each member has its own
    // name.
    Where w{fileWhere.file, pattern};
    if (pattern.find("{n}") == std::string::npos) w.fail(join(path, "names"), "must contain {n}");
    const json* from = member(j, "from");
    const json* to = member(j, "to");
    if (!from || !to) w.fail(path, "needs from and to (the member numbers)");
    int first = integer(w, *from, join(path, "from"), -1000000, 1000000);
    int last = integer(w, *to, join(path, "to"), -1000000, 1000000);
    if (last < first) w.fail(join(path, "to"), "comes before from");
    // The ends are both included, so 1 to 10000 is still allowed and 0 to 10000 is not. The limits
    // on first and last also keep this subtraction well inside an int.
    if (last - first >= 10000) w.fail(join(path, "to"), "a family has at most 10000 members");
    std::set<int> except;
    if (const json* e = member(j, "except")) {
        if (!e->is_array()) w.fail(join(path, "except"), "must list member numbers");
        for (std::size_t i = 0; i < e->size(); ++i)
            except.insert(integer(w, (*e)[i], index(join(path, "except"), i), first, last));
    }
    const json* tmpl = member(j, "symbol");
    if (!tmpl) w.fail(join(path, "symbol"), "missing (the template)");
    if (!tmpl->is_object()) w.fail(join(path, "symbol"), "must be an object");
    if (tmpl->contains("name")) w.fail(join(path, "symbol.name"), "comes from names, not from the template");

    // One entry of "values": either a list that is gone through member by member, or a start and a
    // step. A missing start or step counts as 0, so a start alone gives the same number to each
    // member.
    struct Source {
        std::vector<FamilyValue> list;
        double start = 0, step = 0;
        bool isList = false;
    };
    std::map<std::string, Source> sources;
    if (const json* values = member(j, "values")) {
        std::string vp = join(path, "values");
        if (!values->is_object()) w.fail(vp, "must map value names to lists or {start, step}");
        for (const auto& item : values->items()) {
            std::string here = join(vp, item.key());
            // The member number is put in first for each member, and a given value of the same
            // name would replace it.
            if (item.key() == "n") w.fail(here, "n is the member number and cannot be given");
            Source src;
            if (item.value().is_array()) {
                // The list's length is a divisor further down, so it must not be 0.
                if (item.value().empty()) w.fail(here, "must not be empty");
                src.isList = true;
                for (std::size_t i = 0; i < item.value().size(); ++i) {
                    const json& v = item.value()[i];
                    FamilyValue fv;
                    if (v.is_number()) {
                        fv.isNumber = true;
                        fv.number = number(w, v, index(here, i));
                        fv.text = numberText(fv.number);
                    } else if (v.is_string()) {
                        fv.text = v.get<std::string>();
                    } else {
                        w.fail(index(here, i), "must be a number or a text");
                    }
                    src.list.push_back(fv);
                }
            } else {
                checkObject(w, item.value(), here, {{"start", "step"}});
                if (const json* v = member(item.value(), "start"))
                    src.start = number(w, *v, join(here, "start"));
                if (const json* v = member(item.value(), "step"))
                    src.step = number(w, *v, join(here, "step"));
            }
            sources[item.key()] = std::move(src);
        }
    }

    for (int n = first; n <= last; ++n) {
        if (except.count(n)) continue;
        std::map<std::string, FamilyValue> values;
        values["n"] = FamilyValue{true, double(n), std::to_string(n)};
        for (const auto& [name, src] : sources) {
            // The position counts from the first number and includes excluded members, so
            // excluding one does not shift the values of those after it. From 1 with 2 excluded
            // and the list 10, 20, 30, member 3 still gets 30 and member 4 starts over with 10.
            std::size_t k = static_cast<std::size_t>(n - first);
            if (src.isList) {
                values[name] = src.list[k % src.list.size()];
            } else {
                // Worked out from the position instead of added up, so rounding errors do not pile
                // up: with start 100 and step 5, the member three places after the first gets 115.
                double v = src.start + src.step * double(k);
                values[name] = FamilyValue{true, v, numberText(v)};
            }
        }
        std::string name = substitute(w, json(pattern), join(path, "names"), values).get<std::string>();
        Where memberWhere{fileWhere.file, name};
        json expanded = substitute(memberWhere, *tmpl, join(path, "symbol"), values);
        out.push_back(symbol(memberWhere, expanded, join(path, "symbol")));
        // symbol() has noted the template's path, "families[0].symbol"; the symbol itself is to
        // point at the family. Its layers keep the longer path, which shows where they stand in
        // the template.
        out.back().field = path;
    }
}

}  // namespace

// Reads one file's text into checked symbols, plain ones first and then the families' members,
// each in file order. Any error throws before the list is returned, so the caller never sees part
// of a file.
std::vector<Symbol> parseLibraryText(std::string_view text, const std::string& source) {
    Where w{source, ""};
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // Syntax errors, and numbers beyond the range of a double ("1e999").
        w.fail("", std::string("not valid JSON: ") + e.what());
    }
    // Also turns away a file whose top level is a list or a single value.
    checkObject(w, root, "", {{"symbols", "families"}});
    std::vector<Symbol> out;
    if (const json* symbols = member(root, "symbols")) {
        if (!symbols->is_array()) w.fail("symbols", "must be a list of symbols");
        for (std::size_t i = 0; i < symbols->size(); ++i) {
            std::string path = index("symbols", i);
            Where sw{source, symbolName(w, (*symbols)[i], path)};
            out.push_back(symbol(sw, (*symbols)[i], path));
        }
    }
    if (const json* families = member(root, "families")) {
        if (!families->is_array()) w.fail("families", "must be a list of families");
        for (std::size_t i = 0; i < families->size(); ++i)
            family(w, (*families)[i], index("families", i), out);
    }
    // Looks for double names within this one text, between plain symbols and family members alike.
    // It runs at the end because members' names exist only after expansion.
    std::map<std::string, std::string> seen;
    for (const auto& s : out) {
        // emplace leaves an existing entry as it is, so on a clash it->second is still the place
        // of the first definition, while the error's own field is that of the second.
        auto [it, fresh] = seen.emplace(s.name, s.field);
        if (!fresh) {
            throw LibraryError(source, s.name, s.field,
                               "the symbol is defined twice (also at " + it->second + ")");
        }
    }
    return out;
}

}  // namespace rt::clip
