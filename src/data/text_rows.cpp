/*
 * Turns raw file text into rows of optional cells. Line ends become single CRs, the whole is
 * trimmed, then it is cut at CR into lines and at the separator into cells. The cuts are views
 * into local strings; a cell is copied only when stored.
 */
#include "data/text_rows.h"

#include <algorithm>

namespace {

bool isTrimmed(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}

}  // namespace

std::vector<std::string_view> splitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    // Searching for an empty separator would match at start each time without advancing, so the
    // loop below would never end.
    if (separator.empty()) {
        parts.push_back(text);
        return parts;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string trimSpacesAndLineEnds(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimmed(text[begin])) ++begin;
    while (end > begin && isTrimmed(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string unifyLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // The LF is skipped along with its CR: as two CRs, "a\r\nb" would hold an empty line, and
        // parsing would stop after a.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out.push_back('\r');
            ++i;
        } else if (c == '\n') {
            out.push_back('\r');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

TextRows textFieldToArrayArray(std::string_view text, std::string_view separator, int firstRow,
                               int firstCell) {
    const std::size_t rowBase = static_cast<std::size_t>(std::max(firstRow, 0));
    const std::size_t cellBase = static_cast<std::size_t>(std::max(firstCell, 0));
    // The text of a data file has its line ends unified before it is parsed, as the
    // loaders store it; doing it here too keeps text from any other source readable.
    const std::string whole = trimSpacesAndLineEnds(unifyLineEnds(text));

    TextRows rows;
    for (std::string_view line : splitAt(whole, "\r")) {
        if (line.empty()) break;  // an empty line ends the data
        TextCells cells(cellBase);
        // Kept in a named string because the cells cut below are views into it.
        const std::string trimmed = trimSpacesAndLineEnds(line);
        for (std::string_view cell : splitAt(trimmed, separator)) {
            if (cell.empty()) break;  // an empty cell ends its line
            cells.emplace_back(std::string(cell));
        }
        // The leading unset rows are added only with the first line taken, so empty text gives no
        // rows at all; with firstRow 1 the first line lands at index 1.
        if (rows.empty()) rows.resize(rowBase);
        rows.emplace_back(std::move(cells));
    }
    return rows;
}
