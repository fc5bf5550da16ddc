/*
 * Converts a Value to a number or text, copies it, and compares it with another. Single values are
 * handled by a switch on kind(), lists by visiting the storage, where only the shared pointers
 * have an element_type and so take the list branch. Plain arrays recurse, because their elements
 * may be lists again, while typed vectors are walked directly. Changes to a shared list can be
 * found by comparing its serializeList() text with an earlier one, whereas looselyEqual() looks
 * only at list identity.
 */
#include "store/value.h"

#include <cmath>
#include <type_traits>
#include <utility>

#include "rt/number.h"

namespace {

// Tells vectors whose elements are shared pointers from those holding plain values. The former
// need a null check before an element is read.
template <class>
inline constexpr bool isVectorOfVectors = false;
template <class V>
inline constexpr bool isVectorOfVectors<VectorOf<V>> = true;

template <class T>
std::string elementText(const T& e) {
    // Booleans are picked out before the number branch, which would also accept them and write 1
    // or 0.
    if constexpr (std::is_same_v<T, bool>) {
        return e ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return e ? *e : "null";
    } else {
        return rt::numberToString(static_cast<double>(e));
    }
}

// Element kinds in the serialised form: n number, s text, b Boolean, z null, u undefined.
void serializeScalar(std::string& out, const Value& v);

template <class T>
void serializeElement(std::string& out, const T& e) {
    if constexpr (std::is_same_v<T, bool>) {
        out += e ? "b1;" : "b0;";
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (!e) {
            out += "z;";
        } else {
            // The byte count lets a text contain ";" or "]" without being mistaken for structure.
            // The text "5" becomes "s1:5;" and the number 5 becomes "n5;", so the two stay apart.
            out += "s" + std::to_string(e->size()) + ":" + *e + ";";
        }
    } else {
        out += "n" + rt::numberToString(static_cast<double>(e)) + ";";
    }
}

// Appends to out, so nested calls build one string. A plain array of 1 and "a" gives
// "[6#2:n1;s1:a;]": 6 is the position of Array in Kind and 2 the length. An IntVector starts with
// 7 instead, so equal elements in different kinds of list still differ.
void serializeInto(std::string& out, const Value& v) {
    if (!v.isList()) {
        serializeScalar(out, v);
        return;
    }
    std::visit(
        [&](const auto& held) {
            using H = std::decay_t<decltype(held)>;
            if constexpr (requires { typename H::element_type; }) {
                using L = typename H::element_type;
                out += "[" + std::to_string(static_cast<int>(v.kind())) + "#" + std::to_string(held->size()) +
                       ":";
                // The const view matters for BoolVector: iterating it non-const yields proxy
                // objects, not bool, and the type tests on the element would miss them. The
                // pointer needs no null check, as Value's list constructor turns a null pointer
                // into the null value.
                for (const auto& e : std::as_const(*held)) {
                    using E = std::decay_t<decltype(e)>;
                    if constexpr (std::is_same_v<L, ValueArray>) {
                        serializeInto(out, e);
                    } else if constexpr (isVectorOfVectors<L>) {
                        if (!e) {
                            out += "z;";
                        } else {
                            // The inner kind is left out because the outer kind fixes it. A VVI of
                            // one vector holding 5 and one null gives "[12#2:[1:n5;]z;]".
                            out += "[" + std::to_string(e->size()) + ":";
                            for (const auto& c : *e) serializeElement(out, c);
                            out += "]";
                        }
                    } else {
                        serializeElement<E>(out, e);
                    }
                }
                out += "]";
            }
        },
        v.storage());
}

void serializeScalar(std::string& out, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Undefined:
            out += "u;";
            break;
        case Value::Kind::Null:
            out += "z;";
            break;
        case Value::Kind::Int:
        // Int and Number share one form, so 5 and 5.0 both give "n5;" and a change of number kind
        // alone does not count as a change.
        case Value::Kind::Number:
            out += "n" + rt::numberToString(v.number()) + ";";
            break;
        case Value::Kind::Text:
            out += "s" + std::to_string(v.asText()->size()) + ":" + *v.asText() + ";";
            break;
        case Value::Kind::Bool:
            out += *v.asBool() ? "b1;" : "b0;";
            break;
        default:
            break;
    }
}

}  // namespace

// Each dereference relies on its case: the as...() getters return nothing for another kind.
double Value::number() const {
    switch (kind()) {
        case Kind::Undefined:
            return std::nan("");
        case Kind::Null:
            return 0;
        case Kind::Int:
            return *asInt();
        case Kind::Number:
            return *asDouble();
        case Kind::Text:
            return rt::stringToNumber(*asText());
        case Kind::Bool:
            return *asBool() ? 1 : 0;
        default:
            return std::nan("");
    }
}

int32_t Value::toInt32() const {
    return rt::toInt32(number());
}

std::string Value::text() const {
    switch (kind()) {
        case Kind::Undefined:
            return "undefined";
        case Kind::Null:
            return "null";
        case Kind::Int:
        case Kind::Number:
            return rt::numberToString(number());
        case Kind::Text:
            return *asText();
        case Kind::Bool:
            return *asBool() ? "true" : "false";
        default:
            break;
    }
    // A list: its elements joined by commas, no value as the empty text, as the scripts'
    // Array.toString writes it.
    std::string out;
    std::visit(
        [&](const auto& held) {
            using H = std::decay_t<decltype(held)>;
            if constexpr (requires { typename H::element_type; }) {
                using L = typename H::element_type;
                bool first = true;
                for (const auto& e : std::as_const(*held)) {
                    if (!first) out += ",";
                    first = false;
                    if constexpr (std::is_same_v<L, ValueArray>) {
                        // An array of 1, null and 2 gives "1,,2". In typed vectors a missing text
                        // or inner vector is written as "null" instead. Nesting is lost too, so
                        // this text cannot tell lists apart the way serializeList() can.
                        if (!e.isNone()) out += e.text();
                    } else if constexpr (isVectorOfVectors<L>) {
                        out += e ? Value(e).text() : "null";
                    } else {
                        out += elementText(e);
                    }
                }
            }
        },
        v_);
    return out;
}

Value deepCopy(const Value& value) {
    // For a list this first copy still shares the pointer; the visit below replaces it with a new
    // list of the same type. Other kinds pass through the visit unchanged.
    Value out = value;
    std::visit(
        [&](const auto& held) {
            using H = std::decay_t<decltype(held)>;
            if constexpr (requires { typename H::element_type; }) {
                using L = typename H::element_type;
                auto copy = std::make_shared<L>();
                copy->reserve(held->size());
                for (const auto& e : std::as_const(*held)) {
                    if constexpr (std::is_same_v<L, ValueArray>) {
                        copy->push_back(deepCopy(e));
                    } else if constexpr (isVectorOfVectors<L>) {
                        using Inner = typename L::value_type::element_type;
                        // Inner vectors hold plain values, so copying the vector is deep enough. A
                        // null inner vector stays null.
                        copy->push_back(e ? std::make_shared<Inner>(*e) : nullptr);
                    } else {
                        copy->push_back(e);
                    }
                }
                out = Value(copy);
            }
        },
        value.storage());
    return out;
}

std::string serializeList(const Value& list) {
    std::string out;
    serializeInto(out, list);
    return out;
}

bool looselyEqual(const Value& a, const Value& b) {
    // This comes first because number() reads null as 0, which would make it equal to 0 and false.
    if (a.isNone() || b.isNone()) return a.isNone() && b.isNone();
    if (a.isList() || b.isList()) return a.identical(b);
    // Two texts are compared as written, so "5" and "5.0" differ, although either one equals the
    // number 5.
    if (a.isText() && b.isText()) return *a.asText() == *b.asText();
    // Booleans count as 1 and 0; a number meets a text as a number. NaN equals nothing.
    return a.number() == b.number();
}
