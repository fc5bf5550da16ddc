// Fuzz target: the saved texts of lists (store/codec.h) and the values they become
// (store/value.h). A save file is outside input: it may be from an earlier version of the
// game, cut short by a crash, or edited by hand.
//
// Input: a header line with the tag ("A", "AA", "VI", ..., or anything else), then the
// saved text.
// What holds for every input:
// - a tag that is no list tag reads as undefined; a list tag gives a list of its kind with
//   one element per line (CR LF counting as LF), and in the two-level kinds one cell per
//   tab of the line;
// - the list written again and read back is the same list, save for what the layout
//   cannot keep: the text "undefined" in a plain array becomes the empty text, NaN in a
//   vector of reals becomes 0, and a text element ending in CR loses that CR (its line end
//   reads as CR LF);
// - a deep copy is equal to its list for the store and shares nothing with it;
// - a saved text and the number it reads as are the same value for the store, in either
//   order, exactly when the text reads as a number.
#include <cmath>
#include <string>
#include <type_traits>

#include "fuzz_check.h"
#include "rt/number.h"
#include "store/codec.h"
#include "store/value.h"

namespace {

std::size_t count(std::string_view text, char c) {
    std::size_t n = 0;
    for (char x : text) n += x == c;
    return n;
}

std::string withoutCrBeforeLf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('\n', start)) != std::string_view::npos; start = at + 1)
        out.push_back(text.substr(start, at - start));
    return out;
}

std::size_t sizeOf(const Value& list) {
    std::size_t n = 0;
    std::visit(
        [&](const auto& held) {
            if constexpr (requires { held->size(); }) n = held->size();
        },
        list.storage());
    return n;
}

std::string dropOneTrailingCr(std::string s) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
}

// The list as it comes back from being written and read again.
Value afterRoundTrip(const Value& v) {
    Value out = deepCopy(v);
    if (auto a = out.array()) {
        for (Value& e : *a) {
            if (auto row = e.array()) {
                for (Value& cell : *row) {
                    if (cell.asText() && *cell.asText() == "undefined") cell = Value("");
                }
            } else if (e.asText()) {
                if (*e.asText() == "undefined") {
                    e = Value("");
                    continue;
                }
                // Read again, the text without its CR may spell a Boolean.
                std::string t = dropOneTrailingCr(*e.asText());
                e = t == "true" ? Value(true) : t == "false" ? Value(false) : Value(t);
            }
        }
    } else if (auto s = out.list<TextVector>()) {
        for (auto& e : *s) {
            if (!e) continue;
            std::string t = dropOneTrailingCr(*e);
            e = (t == "null" || t == "undefined") ? std::nullopt : std::optional<std::string>(t);
        }
    } else if (auto n = out.list<NumberVector>()) {
        for (double& e : *n) {
            if (std::isnan(e)) e = 0;
        }
    } else if (auto nn = out.list<NumberVectorVector>()) {
        for (auto& inner : *nn) {
            for (double& e : *inner) {
                if (std::isnan(e)) e = 0;
            }
        }
    }
    return out;
}

void checkList(const Value& v, std::string_view tag, std::string_view text) {
    FUZZ_CHECK(v.isList());
    if (tag == "A" || tag == "AA") {
        FUZZ_CHECK(v.isArray());
    } else {
        FUZZ_CHECK(getVectorPrefix(v) == tag);
    }
    const std::string normalised = withoutCrBeforeLf(text);
    const auto lines = linesOf(normalised);
    FUZZ_CHECK(sizeOf(v) == lines.size());
    const bool twoLevel = tag == "AA" || tag.substr(0, 2) == "VV";
    if (twoLevel) {
        std::size_t i = 0;
        std::visit(
            [&](const auto& held) {
                if constexpr (requires { held->size(); }) {
                    for (const auto& e : *held) {
                        if constexpr (std::is_constructible_v<Value, decltype(e)>) {
                            Value inner(e);
                            FUZZ_CHECK(inner.isList());
                            FUZZ_CHECK(sizeOf(inner) == count(lines[i], '\t'));
                        }
                        ++i;
                    }
                }
            },
            v.storage());
    }

    const EncodedList written = arrayTOcsv(v);
    if (tag == "A" || tag == "AA") {
        FUZZ_CHECK(written.tag == (tag == "AA" && !lines.empty() ? "AA" : "A"));
    } else {
        FUZZ_CHECK(written.tag == tag);
    }
    const Value back = csvToArray(written.text, written.tag);
    FUZZ_CHECK_MSG(serializeList(back) == serializeList(afterRoundTrip(v)),
                   fuzz::show(written.text) + " read back as " + fuzz::show(serializeList(back)));

    const Value copy = deepCopy(v);
    FUZZ_CHECK(serializeList(copy) == serializeList(v));
    FUZZ_CHECK(!copy.identical(v));
    FUZZ_CHECK(looselyEqual(v, v) && !looselyEqual(v, copy));
    FUZZ_CHECK(copy.text() == v.text());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [tag, text] = fuzz::splitHeader(fuzz::asText(data, size));
    const Value v = csvToArray(text, tag);
    if (isListTag(tag)) {
        checkList(v, tag, text);
    } else {
        FUZZ_CHECK(v.isUndefined());
    }

    // The text as a single saved value.
    const Value saved{std::string(text)};
    const double n = rt::stringToNumber(text);
    FUZZ_CHECK(std::isnan(saved.number()) ? std::isnan(n) : saved.number() == n);
    FUZZ_CHECK(saved.toInt32() == rt::toInt32(n));
    FUZZ_CHECK(looselyEqual(saved, Value(n)) == !std::isnan(n));
    FUZZ_CHECK(looselyEqual(Value(n), saved) == !std::isnan(n));
    FUZZ_CHECK(saved.text() == text);
    return 0;
}
