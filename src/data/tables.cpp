#include "data/tables.h"

#include <algorithm>

#include "data/text_manager.h"
#include "shell/main.h"

namespace {
// What an unset cell reads as; the game's readers turn it into 0 or NaN.
const std::string kUnset = "null";
}  // namespace

Tables::Tables() : root(Main::getInstance()) {}

std::string Tables::getMapData(int row, int column) {
    return lookup(mapData, row, column);
}
std::string Tables::getKinokoData(int row, int column) {
    return lookup(kinokoData, row, column);
}
std::string Tables::getIrainushiData(int row, int column) {
    return lookup(irainushiData, row, column);
}
std::string Tables::getJissekiData(int row, int column) {
    return lookup(jissekiData, row, column);
}
std::string Tables::getOpeningData(int row, int column) {
    return lookup(openingData, row, column);
}

const TextManager* Tables::textManager() const {
    return root ? root->textManager.get() : nullptr;
}

std::string Tables::lookup(Table& table, int row, int column) {
    if (table.flg == 0) {
        build(table);
    } else if (!table.builtFromFile) {
        // Looked up before its file arrived: build it again once the file is here.
        const TextManager* texts = textManager();
        if (texts && texts->isLoaded(table.fileName)) build(table);
    }
    // Outside the grid, or in a row no line filled, reads like an unset cell.
    if (row < 0 || row >= table.rowMax || column < 0 || column >= table.cellMax) return kUnset;
    const auto& cells = table.grid[row];
    if (!cells || column >= static_cast<int>(cells->size()) || !(*cells)[column]) return kUnset;
    return *(*cells)[column];
}

void Tables::build(Table& table) {
    table.flg = 1;
    const TextManager* texts = textManager();
    table.builtFromFile = texts && texts->isLoaded(table.fileName);
    const std::string text = texts ? texts->getLoadText(table.fileName) : std::string();

    table.grid.assign(table.rowMax, std::nullopt);
    TextRows parsed = textFieldToArrayArray(text, "\t", 0, 0);
    // Lines beyond the grid, and cells beyond a row's width, have no place in the game's
    // data and are left out.
    const std::size_t rows = std::min(parsed.size(), table.grid.size());
    for (std::size_t r = 0; r < rows; ++r) {
        if (!parsed[r]) continue;
        TextCells& row = table.grid[r].emplace(table.cellMax);
        const std::size_t cells = std::min(parsed[r]->size(), row.size());
        for (std::size_t c = 0; c < cells; ++c) row[c] = std::move((*parsed[r])[c]);
    }
}
