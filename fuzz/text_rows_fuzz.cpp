// Fuzz target: cutting a data file into rows and cells (data/text_rows.h).
//
// Input: a header line "SEPARATOR [FIRST_ROW [FIRST_CELL]]", then the file's text. The
// separator is written with \t, \r, \n, \s (space) and \\ escapes, "-" for none; the first
// indexes are clamped to -2..4. A header that is not understood means "\t 1 1".
// What holds for every input:
// - rows before the first row index, and cells before the first cell index, are unset;
//   every other cell is set, not empty, and holds no CR, no LF and no separator;
// - a line's first cell does not start with a space and its last does not end with one,
//   unless a separator follows it there;
// - the rows written back (cells joined by the separator, lines ended by LF) parse to the
//   same rows, for a separator that neither starts nor ends with a space;
// - line ends (CR LF, LF, CR) make no difference to the rows.
#include <string>

#include "data/text_rows.h"
#include "fuzz_check.h"

namespace {

struct Header {
    std::string separator = "\t";
    int firstRow = 1;
    int firstCell = 1;
};

Header readHeader(std::string_view line) {
    Header h;
    auto w = fuzz::words(line);
    if (w.empty()) return h;
    if (w[0] == "-") {
        h.separator.clear();
    } else {
        std::string sep;
        for (std::size_t i = 0; i < w[0].size(); ++i) {
            char c = w[0][i];
            if (c == '\\' && i + 1 < w[0].size()) {
                char e = w[0][++i];
                c = e == 't' ? '\t' : e == 'r' ? '\r' : e == 'n' ? '\n' : e == 's' ? ' ' : e;
            }
            sep += c;
        }
        h.separator = sep;
    }
    if (w.size() > 1) h.firstRow = fuzz::smallInt(w[1], -2, 4, 1);
    if (w.size() > 2) h.firstCell = fuzz::smallInt(w[2], -2, 4, 1);
    return h;
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

void checkRows(const TextRows& rows, const Header& h) {
    const std::size_t rowBase = h.firstRow < 0 ? 0 : static_cast<std::size_t>(h.firstRow);
    const std::size_t cellBase = h.firstCell < 0 ? 0 : static_cast<std::size_t>(h.firstCell);
    FUZZ_CHECK(rows.empty() || rows.size() > rowBase);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r < rowBase) {
            FUZZ_CHECK(!rows[r]);
            continue;
        }
        FUZZ_CHECK(rows[r].has_value());
        const TextCells& cells = *rows[r];
        FUZZ_CHECK(cells.size() >= cellBase);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c < cellBase) {
                FUZZ_CHECK(!cells[c]);
                continue;
            }
            FUZZ_CHECK(cells[c].has_value());
            const std::string& cell = *cells[c];
            FUZZ_CHECK(!cell.empty());
            FUZZ_CHECK(cell.find('\r') == std::string::npos && cell.find('\n') == std::string::npos);
            if (!h.separator.empty()) FUZZ_CHECK(cell.find(h.separator) == std::string::npos);
        }
        if (cells.size() > cellBase) FUZZ_CHECK((*cells[cellBase]).front() != ' ');
        if (h.separator.empty() && cells.size() > cellBase) FUZZ_CHECK(cells.back()->back() != ' ');
        if (h.separator.empty()) FUZZ_CHECK(cells.size() <= cellBase + 1);
    }
}

std::string writeBack(const TextRows& rows, const Header& h) {
    std::string out;
    for (const auto& row : rows) {
        if (!row) continue;
        std::string line;
        const std::string* last = nullptr;
        for (const auto& cell : *row) {
            if (!cell) continue;
            if (last) line += h.separator;
            line += *cell;
            last = &*cell;
        }
        // A line with no cells is one that starts with an empty cell; a last cell that ends
        // in a space was followed by a separator (the line's end would have trimmed it).
        if (!last || last->back() == ' ') line += h.separator;
        out += line;
        out += '\n';
    }
    return out;
}

std::string withLineEnds(std::string_view text, const char* end) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (isLineEnd(text[i])) {
            out += end;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [headerLine, text] = fuzz::splitHeader(fuzz::asText(data, size));
    const Header h = readHeader(headerLine);

    const TextRows rows = textFieldToArrayArray(text, h.separator, h.firstRow, h.firstCell);
    checkRows(rows, h);

    const std::string& sep = h.separator;
    const bool plainSeparator = !sep.empty() && sep.front() != ' ' && sep.back() != ' ' &&
                                sep.find_first_of("\r\n") == std::string::npos;
    if (plainSeparator) {
        const std::string written = writeBack(rows, h);
        FUZZ_CHECK_MSG(textFieldToArrayArray(written, sep, h.firstRow, h.firstCell) == rows,
                       fuzz::show(written));
    }
    if (sep.find_first_of("\r\n") == std::string::npos) {
        for (const char* end : {"\r\n", "\n", "\r"}) {
            FUZZ_CHECK(textFieldToArrayArray(withLineEnds(text, end), sep, h.firstRow, h.firstCell) == rows);
        }
    }
    FUZZ_CHECK(trimSpacesAndLineEnds(trimSpacesAndLineEnds(text)) == trimSpacesAndLineEnds(text));
    return 0;
}
