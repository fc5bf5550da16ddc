// The text layout of saved values: what a list becomes in its row, what a row's text comes
// back as, and the value rules the flush decides by.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "store/codec.h"
#include "store/value.h"

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

template <class L>
Value list(L l) {
    // The type L decides the kind of list and with it the tag: an IntVector is saved as VI, a
    // ValueArray as A or AA.
    return Value(std::make_shared<L>(std::move(l)));
}

Value arr(ValueArray a) {
    return list(std::move(a));
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct EncodeCase {
    const char* name;
    // A function rather than a value, so that a test builds its own list when it runs.
    std::function<Value()> make;
    std::string text;
    std::string tag;
};

class Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Encode, WritesTheRowText) {
    const Value v = GetParam().make();
    // The list is held by pointer, so a change made in place while encoding would show in v
    // itself. The text taken here is compared at the end.
    const std::string before = serializeList(v);
    const EncodedList e = arrayTOcsv(v);
    EXPECT_EQ(e.text, GetParam().text);
    EXPECT_EQ(e.tag, GetParam().tag);
    // The game's own list is never touched by saving it.
    EXPECT_EQ(serializeList(v), before);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Encode,
    ::testing::Values(
        EncodeCase{
            "NoValuesBecomeEmptyLines",
            [] {
                // Undefined, NaN and the text "undefined" become empty lines, null is written as a
                // word, and an empty text is an empty line too. On reading, four of the six lines
                // cannot be told apart.
                return arr({Value(), Value(NaN), Value("undefined"), Value::null(), Value(0), Value("")});
            },
            "\n\n\nnull\n0\n\n", "A"},
        EncodeCase{"BoardOfZeros", [] { return list(IntVector(26, 0)); }, repeat("0\n", 26), "VI"},
        EncodeCase{"EmptyArray", [] { return arr({}); }, "", "A"},
        EncodeCase{"EmptyVectorKeepsItsTag", [] { return list(TextVectorVector{}); }, "", "VVS"},
        EncodeCase{"NestedRows",
                   [] {
                       // A cell ends with a tab and a row with a line feed, so the first row gives
                       // two cells with a tab after each, and the empty row a bare line feed.
                       return arr({arr({Value(1), Value(true)}), arr({})});
                   },
                   "1\ttrue\t\n\n", "AA"},
        EncodeCase{"PlainElementAmongRows",
                   [] {
                       // One inner list is enough for the tag AA. The plain element beside it is
                       // written without a tab, unlike the cell of a row.
                       return arr({Value("x"), arr({Value(1)})});
                   },
                   "x\n1\t\n", "AA"},
        EncodeCase{"NumberTexts",
                   [] {
                       // Whole reals lose their decimal point, 1e21 and 1e-7 take an exponent, and
                       // 0.1 + 0.2 keeps all 17 digits so that reading restores the same double.
                       return arr({Value(26), Value(-3.0), Value(0.5), Value(1e21), Value(1e-7),
                                   Value(123456789012.0), Value(0.1 + 0.2)});
                   },
                   "26\n-3\n0.5\n1e+21\n1e-7\n123456789012\n0.30000000000000004\n", "A"},
        EncodeCase{"TextsAndBooleans",
                   [] {
                       return arr({Value(true), Value(false), Value("a b")});
                   },
                   "true\nfalse\na b\n", "A"},
        EncodeCase{"RealsTurnNaNIntoZero",
                   [] {
                       // Unlike a plain array, a vector of reals has no empty line for NaN and
                       // writes 0. Negative zero loses its sign.
                       return list(NumberVector{1.5, NaN, 1e21, -0.0});
                   },
                   "1.5\n0\n1e+21\n0\n", "VN"},
        EncodeCase{"TextVector",
                   [] {
                       // An absent text and the text "null" both give the line null, so the
                       // difference is lost in the saved form.
                       return list(TextVector{"a", std::nullopt, "undefined", "null"});
                   },
                   "a\nnull\n\nnull\n", "VS"},
        EncodeCase{"BoolVector",
                   [] {
                       return list(BoolVector{true, false});
                   },
                   "true\nfalse\n", "VB"},
        EncodeCase{"UnsignedVector",
                   [] {
                       return list(UintVector{0, 4294967295u});
                   },
                   "0\n4294967295\n", "VUI"},
        EncodeCase{"VectorOfVectors",
                   [] {
                       // An empty inner vector leaves an empty line and a null one the word null
                       // without a tab. Both come back as empty vectors.
                       return list(IntVectorVector{std::make_shared<IntVector>(IntVector{1, -2}),
                                                   std::make_shared<IntVector>(), nullptr});
                   },
                   "1\t-2\t\n\nnull\n", "VVI"},
        EncodeCase{
            "VectorOfRealVectors",
            [] {
                return list(NumberVectorVector{std::make_shared<NumberVector>(NumberVector{NaN, 2.5})});
            },
            "0\t2.5\t\n", "VVN"},
        EncodeCase{"RowOfTypedVectorInArray",
                   [] {
                       // The tag says AA whatever typed vectors the rows are, so their type is not
                       // saved. The cells still follow the rule of their vector: an absent text
                       // becomes null, "undefined" an empty cell.
                       return arr({list(BoolVector{true}), list(TextVector{std::nullopt, "undefined"})});
                   },
                   "true\t\nnull\t\t\n", "AA"},
        EncodeCase{"CellsOfNoValueInRows",
                   [] {
                       return arr({arr({Value(), Value(NaN), Value("undefined"), Value::null()})});
                   },
                   "\t\t\tnull\t\n", "AA"}),
    [](const ::testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

struct DecodeCase {
    const char* name;
    std::string text;
    std::string tag;
    std::function<Value()> expected;
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, ReadsTheRowText) {
    const Value got = csvToArray(GetParam().text, GetParam().tag);
    const Value want = GetParam().expected();
    ASSERT_TRUE(got.isList());
    // Compared as serialised text, which also works for the case with NaN, a value that never
    // equals itself.
    EXPECT_EQ(serializeList(got), serializeList(want));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Decode,
    ::testing::Values(
        // Numbers, "null" and the empty texts all come back as texts in a plain array.
        DecodeCase{"ArrayCellsAreTexts", "\n\n\nnull\n0\n\n", "A",
                   [] {
                       return arr({Value(""), Value(""), Value(""), Value("null"), Value("0"), Value("")});
                   }},
        DecodeCase{"ArrayBooleans", "true\nfalse\nTrue\n", "A",
                   [] {
                       return arr({Value(true), Value(false), Value("True")});
                   }},
        DecodeCase{"EmptyArray", "", "A", [] { return arr({}); }},
        DecodeCase{"EmptyVector", "", "VN", [] { return list(NumberVector{}); }},
        DecodeCase{"EmptyVectorOfVectors", "", "VVB", [] { return list(BoolVectorVector{}); }},
        DecodeCase{"Rows", "1\ttrue\t\n\n", "AA",
                   [] {
                       return arr({arr({Value("1"), Value(true)}), arr({})});
                   }},
        // A plain element among rows does not survive: it has no tab.
        DecodeCase{"PlainElementAmongRowsIsLost", "x\n1\t\n", "AA",
                   [] {
                       return arr({arr({}), arr({Value("1")})});
                   }},
        DecodeCase{"LineFeedInsideTextSplits", "a\nb\n", "A",
                   [] {
                       // A line feed is a separator on reading even if it came from within a text,
                       // so one element returns as two.
                       return arr({Value("a"), Value("b")});
                   }},
        DecodeCase{"TabInsideCellSplits", "a\tb\t\n", "AA",
                   [] {
                       return arr({arr({Value("a"), Value("b")})});
                   }},
        DecodeCase{"CarriageReturnLineFeeds", "1\r\n2\r\n", "VI",
                   [] {
                       return list(IntVector{1, 2});
                   }},
        DecodeCase{"LastPieceDropped", "1\n2", "VI", [] { return list(IntVector{1}); }},
        DecodeCase{"IntegersTruncateAndWrap", "3.9\n-3.9\nabc\nInfinity\n4294967297\n\n0x10\n 7 \n", "VI",
                   [] {
                       // Fractions are cut toward zero (-3.9 gives -3), unreadable or infinite
                       // texts give 0, and 4294967297 is 2^32 + 1, which wraps to 1. Blanks around
                       // 7 are ignored and 0x10 is read as hexadecimal, 16.
                       return list(IntVector{3, -3, 0, 0, 1, 0, 16, 7});
                   }},
        DecodeCase{"UnsignedWrap", "-1\n4294967296\n", "VUI",
                   [] {
                       return list(UintVector{4294967295u, 0});
                   }},
        DecodeCase{"Reals", "\nabc\n2.5\n1e+21\n", "VN",
                   [] {
                       // An empty line is 0 but an unreadable one NaN, where the integer vector
                       // gives 0 for both.
                       return list(NumberVector{0, NaN, 2.5, 1e21});
                   }},
        DecodeCase{"TextVectorNulls", "null\nundefined\n\nx\n", "VS",
                   [] {
                       // Both words mean an absent text, while an empty line stays an empty text.
                       return list(TextVector{std::nullopt, std::nullopt, "", "x"});
                   }},
        DecodeCase{"BoolVectorReadsMostAsTrue", "true\nfalse\nnull\nundefined\n\nyes\n0\n", "VB",
                   [] {
                       // False comes from false, null, undefined and the empty line. The other
                       // texts here are true, even 0, since it is not read as a number.
                       return list(BoolVector{true, false, false, false, false, true, true});
                   }},
        DecodeCase{"VectorOfVectorsLineWithoutTabIsEmpty", "1\t2\t\nnull\n", "VVI",
                   [] {
                       return list(IntVectorVector{std::make_shared<IntVector>(IntVector{1, 2}),
                                                   std::make_shared<IntVector>()});
                   }},
        DecodeCase{
            "VectorOfTextVectors", "a\tnull\t\n", "VVS",
            [] {
                return list(TextVectorVector{std::make_shared<TextVector>(TextVector{"a", std::nullopt})});
            }}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Decode, UnknownTagIsNoList) {
    // A letter after V that names no element kind is refused like a tag that is no list at all.
    // The result is undefined and not an empty list.
    EXPECT_TRUE(csvToArray("1\n", "P").isUndefined());
    EXPECT_TRUE(csvToArray("1\n", "VX").isUndefined());
    EXPECT_FALSE(isListTag("P"));
    EXPECT_TRUE(isListTag("VVUI"));
}

TEST(Encode, EveryVectorKindRoundTrips) {
    // The values chosen survive saving: no NaN, no null inner vector, and no text "undefined" or
    // "null", which would come back changed. The smallest int is written as -2147483647 - 1
    // because 2147483648 does not fit into a 32-bit int.
    const std::vector<Value> lists = {
        list(IntVector{1, -2147483647 - 1, 2147483647}),
        list(UintVector{0, 7, 4294967295u}),
        list(NumberVector{0.1, -2.5e-9, 1e300}),
        list(TextVector{"みず", std::nullopt, "x y"}),
        list(BoolVector{true, false, true}),
        list(IntVectorVector{std::make_shared<IntVector>(IntVector{1}),
                             std::make_shared<IntVector>(IntVector{2, 3})}),
        list(UintVectorVector{std::make_shared<UintVector>(UintVector{9})}),
        list(NumberVectorVector{std::make_shared<NumberVector>(NumberVector{0.5, 3})}),
        list(TextVectorVector{std::make_shared<TextVector>(TextVector{"a", "b"})}),
        list(BoolVectorVector{std::make_shared<BoolVector>(BoolVector{false, true})}),
    };
    for (const Value& v : lists) {
        const EncodedList e = arrayTOcsv(v);
        EXPECT_EQ(serializeList(csvToArray(e.text, e.tag)), serializeList(v)) << e.tag;
        EXPECT_EQ(e.tag, getVectorPrefix(v));
    }
}

// --- the value rules

struct EqualCase {
    const char* name;
    Value a, b;
    bool equal;
};

class LooseEquality : public ::testing::TestWithParam<EqualCase> {};

TEST_P(LooseEquality, DecidesWhetherASingleValueChanged) {
    EXPECT_EQ(looselyEqual(GetParam().a, GetParam().b), GetParam().equal);
    // Checked both ways round, as the answer must not depend on which side holds the loaded value.
    EXPECT_EQ(looselyEqual(GetParam().b, GetParam().a), GetParam().equal);
}

// Only two texts are compared as texts: "5" and "5.0" differ, while "5" equals the number 5. A
// boolean is turned into a number first, so true against "true" is 1 against NaN and unequal. Null
// and undefined equal each other, but null does not equal 0.
INSTANTIATE_TEST_SUITE_P(
    Singles, LooseEquality,
    ::testing::Values(EqualCase{"LoadedTextAndSameNumber", Value("5"), Value(5), true},
                      EqualCase{"LoadedTextAndOtherNumber", Value("5"), Value(5.5), false},
                      EqualCase{"IntegerAndReal", Value(5), Value(5.0), true},
                      EqualCase{"BooleanCountsAsOne", Value(true), Value(1), true},
                      EqualCase{"BooleanAndItsText", Value(true), Value("true"), false},
                      EqualCase{"FalseAndZeroText", Value(false), Value("0"), true},
                      EqualCase{"SameTexts", Value("true"), Value("true"), true},
                      EqualCase{"TextsCompareAsTexts", Value("5"), Value("5.0"), false},
                      EqualCase{"BlanksAroundNumberText", Value(" 5 "), Value(5), true},
                      EqualCase{"EmptyTextIsZero", Value(""), Value(0), true},
                      EqualCase{"NotANumberText", Value("abc"), Value(0), false},
                      EqualCase{"NaNEqualsNothing", Value(NaN), Value(NaN), false},
                      EqualCase{"NoValuesAlike", Value::null(), Value(), true},
                      EqualCase{"NoValueAndZero", Value::null(), Value(0), false}),
    [](const ::testing::TestParamInfo<EqualCase>& info) { return std::string(info.param.name); });

TEST(ListSerialization, TellsKindsAndElementsApart) {
    EXPECT_NE(serializeList(list(IntVector{1, 2})), serializeList(arr({Value(1), Value(2)})));
    EXPECT_NE(serializeList(arr({Value("1")})), serializeList(arr({Value(1)})));
    EXPECT_EQ(serializeList(arr({Value(5)})), serializeList(arr({Value(5.0)})));
    EXPECT_NE(serializeList(arr({Value()})), serializeList(arr({Value::null()})));
    EXPECT_NE(serializeList(arr({Value("")})), serializeList(arr({Value()})));
    EXPECT_NE(serializeList(arr({arr({Value(1)})})), serializeList(arr({arr({Value(2)})})));
    // A text holding the serialiser's own marks cannot pass for two elements.
    EXPECT_NE(serializeList(arr({Value("a;s1:b")})), serializeList(arr({Value("a"), Value("b")})));
    // arrayTOcsv writes both of these as null, so the serialised form keeps more apart than the
    // saved text does.
    EXPECT_NE(serializeList(list(TextVector{std::nullopt})), serializeList(list(TextVector{"null"})));
}

TEST(DeepCopy, SharesNothingWithTheOriginal) {
    auto inner = std::make_shared<IntVector>(IntVector{1, 2});
    auto outer = std::make_shared<ValueArray>(ValueArray{Value(inner), Value("t")});
    // The changes below hit both levels, an element of the inner vector and a slot of the outer
    // list. A copy that shared either would show 9 or "changed".
    const Value copy = deepCopy(Value(outer));
    (*inner)[0] = 9;
    (*outer)[1] = Value("changed");
    EXPECT_EQ(serializeList(copy), serializeList(arr({list(IntVector{1, 2}), Value("t")})));

    auto vv = std::make_shared<IntVectorVector>(IntVectorVector{std::make_shared<IntVector>(IntVector{3})});
    const Value vvCopy = deepCopy(Value(vv));
    (*(*vv)[0])[0] = 4;
    EXPECT_EQ((*(*vvCopy.list<IntVectorVector>())[0])[0], 3);
}

TEST(ValueReads, ConvertLikeTheScripts) {
    EXPECT_EQ(Value("12").toInt32(), 12);
    EXPECT_EQ(Value("").toInt32(), 0);
    // Undefined is 0 as an integer although its number, further down, is NaN: the integer read
    // turns NaN into 0.
    EXPECT_EQ(Value().toInt32(), 0);
    EXPECT_EQ(Value("abc").toInt32(), 0);
    EXPECT_EQ(Value(NaN).toInt32(), 0);
    EXPECT_EQ(Value(std::numeric_limits<double>::infinity()).toInt32(), 0);
    EXPECT_EQ(Value(true).toInt32(), 1);
    EXPECT_DOUBLE_EQ(Value("12.5").number(), 12.5);
    EXPECT_TRUE(std::isnan(Value().number()));
    EXPECT_EQ(Value::null().number(), 0);
    EXPECT_EQ(Value(0.5).text(), "0.5");
    EXPECT_EQ(Value().text(), "undefined");
    // Within a list, undefined adds nothing between its commas, though alone its text is
    // "undefined".
    EXPECT_EQ(arr({Value(1), Value(), Value("a")}).text(), "1,,a");
    // A typed pointer that holds nothing makes a null value, not an empty list.
    EXPECT_TRUE(Value(std::shared_ptr<IntVector>()).isNull());
}

}  // namespace
