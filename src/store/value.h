#pragma once
// What the save store keeps under a key, and what the game reads back: no value (null or
// undefined), a number (32-bit integer or real), a text, a Boolean, a plain array of such
// values, or one of the typed vectors the game uses for its board, kinds, customers and
// achievements. Lists are held by shared pointer, so a list put into the store is the very
// list the game keeps changing; the store notices those changes at its next flush.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class Value;

using ValueArray = std::vector<Value>;                       // "A" / "AA"
using IntVector = std::vector<int32_t>;                      // "VI"
using UintVector = std::vector<uint32_t>;                    // "VUI"
using NumberVector = std::vector<double>;                    // "VN"
using TextVector = std::vector<std::optional<std::string>>;  // "VS" (nullopt is null)
using BoolVector = std::vector<bool>;                        // "VB"
// Vectors of vectors ("VVI" ...): inner vectors are shared too and may be null.
template <class V>
using VectorOf = std::vector<std::shared_ptr<V>>;
using IntVectorVector = VectorOf<IntVector>;
using UintVectorVector = VectorOf<UintVector>;
using NumberVectorVector = VectorOf<NumberVector>;
using TextVectorVector = VectorOf<TextVector>;
using BoolVectorVector = VectorOf<BoolVector>;

class Value {
public:
    // The order of the variant below.
    enum class Kind {
        Undefined,
        Null,
        Int,
        Number,
        Text,
        Bool,
        Array,
        VI,
        VUI,
        VN,
        VS,
        VB,
        VVI,
        VVUI,
        VVN,
        VVS,
        VVB,
    };
    struct UndefinedTag {
        bool operator==(const UndefinedTag&) const = default;
    };
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    using Storage =
        std::variant<UndefinedTag, NullTag, int32_t, double, std::string, bool, std::shared_ptr<ValueArray>,
                     std::shared_ptr<IntVector>, std::shared_ptr<UintVector>, std::shared_ptr<NumberVector>,
                     std::shared_ptr<TextVector>, std::shared_ptr<BoolVector>,
                     std::shared_ptr<IntVectorVector>, std::shared_ptr<UintVectorVector>,
                     std::shared_ptr<NumberVectorVector>, std::shared_ptr<TextVectorVector>,
                     std::shared_ptr<BoolVectorVector>>;

    Value() = default;  // undefined
    Value(int32_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(bool v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    // A list, shared with the caller. A null pointer is the null value.
    template <class L>
    requires(std::is_constructible_v<Storage, std::shared_ptr<L>>) Value(std::shared_ptr<L> list) {
        if (list) {
            v_ = std::move(list);
        } else {
            v_ = NullTag{};
        }
    }

    static Value undefined() { return Value(); }
    static Value null() {
        Value v;
        v.v_ = NullTag{};
        return v;
    }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    const Storage& storage() const { return v_; }

    bool isUndefined() const { return kind() == Kind::Undefined; }
    bool isNull() const { return kind() == Kind::Null; }
    // Null and undefined both mean "no value" to the store.
    bool isNone() const { return isUndefined() || isNull(); }
    bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isBool() const { return kind() == Kind::Bool; }
    // A plain array or one of the ten typed vectors (the store's isArray).
    bool isList() const { return kind() >= Kind::Array; }
    bool isArray() const { return kind() == Kind::Array; }

    // The held value of that kind, or nothing / null when the value is of another kind.
    std::optional<int32_t> asInt() const { return get<int32_t>(); }
    std::optional<double> asDouble() const { return get<double>(); }
    std::optional<bool> asBool() const { return get<bool>(); }
    const std::string* asText() const { return std::get_if<std::string>(&v_); }
    template <class L>
    std::shared_ptr<L> list() const {
        auto p = std::get_if<std::shared_ptr<L>>(&v_);
        return p ? *p : nullptr;
    }
    std::shared_ptr<ValueArray> array() const { return list<ValueArray>(); }
    std::shared_ptr<IntVector> intVector() const { return list<IntVector>(); }

    // The value as the game's scripts read it as a number: undefined is NaN, null 0, a
    // Boolean 1 or 0, a text by rt::stringToNumber, a list NaN.
    double number() const;
    // number() through the runtime's int(): NaN and infinities give 0. This is how saved
    // flags and counters come back from text after a restart ("12" -> 12, "" -> 0).
    int32_t toInt32() const;
    // The value as text, as the scripts' String() writes it: "undefined", "null", "true",
    // the shortest number text, the text itself; a list as its elements' texts joined by ",".
    std::string text() const;

    // Same kind and same held value; lists by identity (the same shared list).
    bool identical(const Value& other) const { return v_ == other.v_; }

private:
    template <class T>
    std::optional<T> get() const {
        auto p = std::get_if<T>(&v_);
        if (!p) return std::nullopt;
        return *p;
    }

    Storage v_;
};

// A new list holding copies of every element, nested lists copied too, so that nothing is
// shared with the original; a value that is no list is returned as it is.
Value deepCopy(const Value& value);

// The list written out completely: its kind, its length and every element with its kind
// and value, nested lists included. Two lists are equal for the store when these texts are
// equal: same kind of list, equal elements, numbers by value (5 and 5.0 alike), a text and
// a number never alike.
std::string serializeList(const Value& list);

// Whether two single values count as the same for the store (a loaded text "5" and the
// number 5 do; "true" and true do not), following the scripts' loose equality: a Boolean
// counts as 1 or 0, a number and a text are compared as numbers, NaN equals nothing, no
// value equals only no value, lists only themselves.
bool looselyEqual(const Value& a, const Value& b);
