#pragma once
// Cutting the text of a data file into rows and cells. The five data files are plain
// tab-separated text with one row a line; the tables copy what this gives into their
// fixed grids. Nothing here fails: text that breaks the form gives fewer rows or cells.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One parsed line: its cells from the first cell index on; positions before that, and
// any the line did not fill, are unset.
using TextCells = std::vector<std::optional<std::string>>;
// Parsed lines by row index; rows before the first row index are unset.
using TextRows = std::vector<std::optional<TextCells>>;

// The text without its leading and trailing run of spaces (U+0020), carriage returns and
// line feeds. Tabs, full-width spaces and other white space stay.
std::string trimSpacesAndLineEnds(std::string_view text);

// The pieces of the text between separators, empty ones too; an empty separator gives
// the text whole. The pieces point into the text.
std::vector<std::string_view> splitAt(std::string_view text, std::string_view separator);

// Every CR LF pair, and then every LF left, becomes a single CR, the one line end the rows
// are cut at; the data files may be saved with any of the three.
std::string unifyLineEnds(std::string_view text);

// The rows of a text: the text is trimmed and cut into lines at its line ends; lines are
// taken in order until the first empty line, which ends the data. The k-th line taken
// becomes row firstRow + k: the line is trimmed, cut at every separator, and its cells
// are taken in order until the first empty cell, which ends the line; the i-th cell taken
// becomes cell firstCell + i. A line of spaces gives a row with no cells. An empty
// separator leaves each line one cell. Negative first indexes count as 0.
TextRows textFieldToArrayArray(std::string_view text, std::string_view separator, int firstRow = 1,
                               int firstCell = 1);
