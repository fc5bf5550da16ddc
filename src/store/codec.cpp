/*
 * Turns a list value into the flat text and tag of a save row, and builds the list again from
 * those two. arrayTOcsv picks the tag and writes the elements, while csvToArray lets the tag
 * choose the element type and cuts the text at the same separators. A separator follows each
 * element instead of standing between two, and the reader relies on that by dropping whatever
 * comes after the last one. Plain array cells and typed vector cells have separate formatters and
 * parsers, because they treat missing values differently. Nothing is kept between calls.
 */
#include "store/codec.h"

#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

#include "rt/number.h"

namespace {

constexpr char LF = '\n';
constexpr char TAB = '\t';

// Text of one element or cell. Values that the scripts could not keep (undefined, NaN, the
// text "undefined") are written as the empty text.
std::string cellText(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Undefined:
            return "";
        case Value::Kind::Number:
            if (std::isnan(*v.asDouble())) return "";
            return v.text();
        case Value::Kind::Text:
            if (*v.asText() == "undefined") return "";
            return *v.asText();
        default:
            return v.text();
    }
}

// The branch is chosen by element type at compile time. An empty optional is written as the word
// null, which vectorCell reads back as an empty optional.
template <class T>
std::string typedCellText(const T& e) {
    if constexpr (std::is_same_v<T, bool>) {
        return e ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (!e) return "null";
        if (*e == "undefined") return "";
        return *e;
    } else if constexpr (std::is_same_v<T, double>) {
        // A vector of reals cannot hold "no value": it turns into 0.
        if (std::isnan(e)) return "0";
        return rt::numberToString(e);
    } else {
        // A double holds every 32-bit integer exactly, so the shared number formatter loses
        // nothing.
        return rt::numberToString(static_cast<double>(e));
    }
}

// Each element of a typed vector followed by `sep`.
template <class V>
void appendCells(std::string& out, const V& cells, char sep) {
    // Const iteration keeps the element's plain type, on which the branches of typedCellText
    // depend: a std::vector<bool> walked as non-const would yield proxy objects instead of bool.
    for (const auto& c : std::as_const(cells)) {
        out += typedCellText(c);
        out += sep;
    }
}

// Tells the two shapes of typed list apart at compile time, so that visitTypedList never compiles
// the cell callback for a vector of vectors.
template <class>
inline constexpr bool isVectorOfVectors = false;
template <class V>
inline constexpr bool isVectorOfVectors<VectorOf<V>> = true;

// Calls `ofRows` with a typed vector of vectors (its rows shared, any of them null) or
// `ofCells` with a typed vector of cells, whichever the value holds; nothing for a plain
// array or a value that is no list.
template <class OfRows, class OfCells>
void visitTypedList(const Value& list, OfRows&& ofRows, OfCells&& ofCells) {
    std::visit(
        [&](const auto& held) {
            using H = std::decay_t<decltype(held)>;
            // Lists are held through smart pointers, which have an element_type; a held value
            // without one reaches neither callback.
            if constexpr (requires { typename H::element_type; }) {
                using L = typename H::element_type;
                if constexpr (isVectorOfVectors<L>) {
                    ofRows(std::as_const(*held));
                } else if constexpr (!std::is_same_v<L, ValueArray>) {
                    ofCells(*held);
                }
            }
        },
        list.storage());
}

// Pairs a row's tag with its vector kind. getVectorPrefix and isListTag share the table, so a tag
// that can be written is also accepted for reading.
struct TagInfo {
    const char* tag;
    Value::Kind kind;
};
// In the order the store has always tested the vector kinds.
constexpr TagInfo VECTOR_TAGS[] = {
    {"VI", Value::Kind::VI},     {"VVI", Value::Kind::VVI}, {"VS", Value::Kind::VS},
    {"VVS", Value::Kind::VVS},   {"VB", Value::Kind::VB},   {"VVB", Value::Kind::VVB},
    {"VN", Value::Kind::VN},     {"VVN", Value::Kind::VVN}, {"VUI", Value::Kind::VUI},
    {"VVUI", Value::Kind::VVUI},
};

// Line pieces of a list text: CR LF read as LF, split at LF, the piece after the last LF
// dropped.
std::vector<std::string_view> splitDropLast(std::string_view text, char sep) {
    // The pieces are views into the given text, so the caller must keep that text alive and
    // unchanged while using them.
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        // With LF as separator, "a\nb\n" gives a and b, "a\nb" gives only a, a lone "\n" gives one
        // empty piece and the empty text gives none.
        if (at == std::string_view::npos) break;
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return pieces;
}

std::string normaliseLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF goes; a lone CR stays part of its cell, so "a\r\nb\r"
        // becomes "a\nb\r".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == LF) continue;
        out += text[i];
    }
    return out;
}

// A plain array stores no type per cell, so a number written as 12 comes back as the text "12",
// and the text "true" comes back as a Boolean.
Value arrayCell(std::string_view piece) {
    if (piece == "true") return Value(true);
    if (piece == "false") return Value(false);
    return Value(std::string(piece));
}

template <class T>
T vectorCell(std::string_view piece) {
    if constexpr (std::is_same_v<T, int32_t>) {
        return rt::toInt32(rt::stringToNumber(piece));
    } else if constexpr (std::is_same_v<T, uint32_t>) {
        return rt::toUint32(rt::stringToNumber(piece));
    } else if constexpr (std::is_same_v<T, double>) {
        return rt::stringToNumber(piece);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        // An empty piece is not among these: it stays a present but empty text.
        if (piece == "null" || piece == "undefined") return std::nullopt;
        return std::string(piece);
    } else {
        static_assert(std::is_same_v<T, bool>);
        // Every piece but these four reads as true, even "0".
        return !(piece == "false" || piece == "null" || piece == "undefined" || piece.empty());
    }
}

template <class V>
std::shared_ptr<V> decodeVector(const std::vector<std::string_view>& pieces) {
    auto out = std::make_shared<V>();
    out->reserve(pieces.size());
    for (auto p : pieces) out->push_back(vectorCell<typename V::value_type>(p));
    return out;
}

// A line without a tab gives a vector with no cells, so an empty inner vector and one written as
// the bare word null both come back empty.
template <class V>
std::shared_ptr<VectorOf<V>> decodeVectorOfVectors(const std::vector<std::string_view>& lines) {
    auto out = std::make_shared<VectorOf<V>>();
    out->reserve(lines.size());
    for (auto line : lines) out->push_back(decodeVector<V>(splitDropLast(line, TAB)));
    return out;
}

}  // namespace

std::string getVectorPrefix(const Value& list) {
    for (const auto& t : VECTOR_TAGS) {
        if (list.kind() == t.kind) return t.tag;
    }
    // A plain array ends up here too, since its tag depends on its contents; arrayTOcsv settles
    // that case before it calls this function.
    return "";
}

bool isListTag(std::string_view tag) {
    if (tag == "A" || tag == "AA") return true;
    for (const auto& t : VECTOR_TAGS) {
        if (tag == t.tag) return true;
    }
    return false;
}

// For example, the array of "a" and "b" becomes "a\nb\n" with the tag A, and one holding the rows
// (a, b) and (c) becomes "a\tb\t\nc\t\n" with the tag AA.
EncodedList arrayTOcsv(const Value& list) {
    EncodedList out;
    if (list.isArray()) {
        out.tag = "A";
        for (const Value& e : *list.array()) {
            if (e.isList()) {
                // A single inner list is enough to make the whole array "AA"; the tag does not go
                // back to "A" for later plain elements.
                out.tag = "AA";
                // One row: the inner list's cells, each followed by a tab.
                if (e.isArray()) {
                    for (const Value& c : *e.array()) {
                        out.text += cellText(c);
                        out.text += TAB;
                    }
                } else {
                    visitTypedList(
                        e,
                        [&](const auto& rows) {
                            // The layout has no third separator, so each inner vector of a nested
                            // vector of vectors is reduced to its own text and fills one cell.
                            for (const auto& inner : rows) {
                                out.text += inner ? Value(inner).text() : "null";
                                out.text += TAB;
                            }
                        },
                        [&](const auto& cells) { appendCells(out.text, cells, TAB); });
                }
            } else {
                out.text += cellText(e);
            }
            out.text += LF;
        }
        return out;
    }
    // For a value that is no list the tag is empty and neither callback runs, so the result is an
    // empty text with an empty tag.
    out.tag = getVectorPrefix(list);
    visitTypedList(
        list,
        [&](const auto& rows) {
            for (const auto& inner : rows) {
                if (inner) {
                    appendCells(out.text, *inner, TAB);
                } else {
                    out.text += "null";
                }
                // Written for empty rows as well, which keeps the row count: the rows (1, 2) and
                // () give "1\t2\t\n\n", two lines.
                out.text += LF;
            }
        },
        [&](const auto& cells) { appendCells(out.text, cells, LF); });
    return out;
}

Value csvToArray(std::string_view text, std::string_view tag) {
    if (!isListTag(tag)) return Value();
    // Owns the characters that `lines` points into, so it has to live until the cells have been
    // copied into the result.
    const std::string normalised = normaliseLineEnds(text);
    const std::vector<std::string_view> lines = splitDropLast(normalised, LF);
    if (tag == "A") {
        auto out = std::make_shared<ValueArray>();
        for (auto l : lines) out->push_back(arrayCell(l));
        return Value(out);
    }
    if (tag == "AA") {
        auto out = std::make_shared<ValueArray>();
        for (auto l : lines) {
            auto row = std::make_shared<ValueArray>();
            for (auto c : splitDropLast(l, TAB)) row->push_back(arrayCell(c));
            out->push_back(Value(row));
        }
        return Value(out);
    }
    if (tag == "VI") return Value(decodeVector<IntVector>(lines));
    if (tag == "VUI") return Value(decodeVector<UintVector>(lines));
    if (tag == "VN") return Value(decodeVector<NumberVector>(lines));
    if (tag == "VS") return Value(decodeVector<TextVector>(lines));
    if (tag == "VB") return Value(decodeVector<BoolVector>(lines));
    if (tag == "VVI") return Value(decodeVectorOfVectors<IntVector>(lines));
    if (tag == "VVUI") return Value(decodeVectorOfVectors<UintVector>(lines));
    if (tag == "VVN") return Value(decodeVectorOfVectors<NumberVector>(lines));
    if (tag == "VVS") return Value(decodeVectorOfVectors<TextVector>(lines));
    // isListTag has turned away unknown tags at the top, so only "VVB" can be left. A new list tag
    // needs its own test above this line.
    return Value(decodeVectorOfVectors<BoolVector>(lines));
}
