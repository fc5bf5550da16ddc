#pragma once
// How a value of the save store becomes the text of its row and comes back.
//
// A single value is stored with the tag "P" as its own text. A list is stored as its
// elements' texts, each followed by a line feed; a list inside a plain array ("AA"), and
// each inner vector of a vector of vectors, is one line of cells, each cell followed by a
// tab. Nothing is quoted or counted, so a text holding a line feed or a tab splits on the
// way back, and plain texts among the rows of an "AA" array come back as empty rows: the
// layout is what saves of earlier versions of the game hold, so it stays as it is.
#include <string>
#include <string_view>

#include "store/value.h"

struct EncodedList {
    std::string text;
    std::string tag;
};

// The text and tag of a list ("A", "AA", "VI", "VUI", "VN", "VS", "VB", "VVI", "VVUI",
// "VVN", "VVS", "VVB"). The list itself is left as it is; no value, NaN and the text
// "undefined" are written as the empty text (as 0 in a vector of reals).
EncodedList arrayTOcsv(const Value& list);

// The tag of a vector kind, or "" for a value that is no vector.
std::string getVectorPrefix(const Value& list);

// True for the twelve list tags.
bool isListTag(std::string_view tag);

// Reads a list text back by its tag: "A" and "AA" as plain arrays whose cells are texts
// (or Booleans for "true" and "false"), the vector tags as vectors of their kind. The
// empty text is an empty list. Undefined for a tag that is no list tag.
Value csvToArray(std::string_view text, std::string_view tag);
