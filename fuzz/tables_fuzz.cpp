// Fuzz target: the game's data tables (data/tables.h) built from the five data files as
// they arrive through the text manager.
//
// Input: the bytes of a data file; each of the five files arrives with them.
// What holds for every input:
// - every lookup, in or out of a table's grid, gives "null" or a cell that is not empty
//   and holds no tab, CR or LF; outside the grid it is always "null";
// - each cell is the one the data-file reader gives for the file's text, as the loader
//   keeps it (byte-order mark off, line ends unified, ends trimmed);
// - tables first looked up before their file arrived answer, once it has, exactly as
//   tables first looked up after, and clearing the loaded texts changes neither.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/tables.h"
#include "data/text_manager.h"
#include "data/text_rows.h"
#include "fuzz_check.h"
#include "rt/settings.h"
#include "rt/text_loader.h"
#include "shell/main.h"

namespace {

// Loads that complete when the target says.
class HeldLoads : public rt::TextLoader {
public:
    void load(const std::string& name, rt::TextLoadCallback callback) override {
        pending_.push_back({name, std::move(callback)});
    }
    void completeAll(const std::string& bytes) {
        auto due = std::move(pending_);
        pending_.clear();
        for (auto& [name, callback] : due) {
            rt::TextLoadResult result;
            result.name = name;
            result.ok = true;
            result.bytes = bytes;
            callback(result);
        }
    }

private:
    std::vector<std::pair<std::string, rt::TextLoadCallback>> pending_;
};

using Getter = std::string (Tables::*)(int, int);
struct TableShape {
    Getter getter;
    int rows;
    int cells;
};
// The grids as the game counts them: 24 desk ranks of 7 rows, 99 kinds, 5 customers, 48
// achievements and 5 opening lines, each with its row 0 and column 0.
const TableShape kTables[] = {{&Tables::getMapData, 168, 6},
                              {&Tables::getKinokoData, 100, 5},
                              {&Tables::getIrainushiData, 6, 20},
                              {&Tables::getJissekiData, 49, 4},
                              {&Tables::getOpeningData, 6, 2}};

Main& root() {
    // One root for the process, as in the game; each input gets its own text manager.
    static Main* main = Main::getInstance() ? Main::getInstance() : new Main(rt::Settings{});
    return *main;
}

std::string expectedCell(const TextRows& rows, int r, int c) {
    if (r >= static_cast<int>(rows.size()) || !rows[r]) return "null";
    const TextCells& cells = *rows[r];
    if (c >= static_cast<int>(cells.size()) || !cells[c]) return "null";
    return *cells[c];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(fuzz::asText(data, size));
    Main& main = root();
    auto service = std::make_shared<HeldLoads>();
    main.textManager = std::make_shared<TextManager>(&main, service);
    for (const char* name : Tables::DATA_FILE_NAMES) main.textManager->addFile(name);

    Tables early;
    for (const auto& t : kTables) FUZZ_CHECK((early.*t.getter)(1, 1) == "null");

    service->completeAll(bytes);
    Tables late;
    const TextRows rows = textFieldToArrayArray(normaliseDataFileText(bytes), "\t", 0, 0);

    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : kTables) {
            for (int r = -1; r <= t.rows; ++r) {
                for (int c = -1; c <= t.cells; ++c) {
                    const std::string cell = (late.*t.getter)(r, c);
                    const bool inGrid = r >= 0 && r < t.rows && c >= 0 && c < t.cells;
                    FUZZ_CHECK(inGrid || cell == "null");
                    FUZZ_CHECK(!cell.empty() && cell.find_first_of("\t\r\n") == std::string::npos);
                    if (inGrid) FUZZ_CHECK_MSG(cell == expectedCell(rows, r, c), fuzz::show(cell));
                    FUZZ_CHECK(cell == (early.*t.getter)(r, c));
                }
            }
        }
        main.textManager->clearAllText();
    }
    main.textManager.reset();
    return 0;
}
