#pragma once
// The game's fixed data as lookup tables: the desk ranks with their open cells and the
// experience for the next rank, the 99 mushroom kinds, the five customers, the
// achievements and the lines of the opening story. Every cell is text, addressed by row
// and column, row r being line r of its file; callers turn numbers into numbers
// themselves. A cell the file did not fill reads "null".
//
// A table is built at its first lookup from the text its loader holds at that moment. The
// files arrive a few frames after the first scene starts; a table looked up before its
// file had arrived is built again on the first lookup after the file has arrived, so a
// lookup made too early never leaves the table empty for the rest of the run.
#include <optional>
#include <string>
#include <vector>

#include "data/text_rows.h"
#include "game/main_scene.h"

class Main;
class TextManager;

class Tables {
public:
    // The five data files, in the order the game queues them at its first scene.
    static constexpr const char* DATA_FILE_NAMES[] = {"mapData.txt", "kinokoData.txt", "irainushiData.txt",
                                                      "jissekiData.txt", "openingData.txt"};

    // Reads its files through the root's text manager (Main::getInstance()).
    Tables();

    // Desk ranks: 7 rows per rank r from row (r - 1) * 7: the title row (column 1 the
    // experience for the next rank), a header row, then board rows 1 to 5 whose columns 1
    // to 5 are "1" for an open cell and "0" for a closed one.
    std::string getMapData(int row, int column);
    // Mushroom kinds, row = rank 1 to 99: 1 name, 2 output a second, 3 unlock cost,
    // 4 description ("@" line breaks).
    std::string getKinokoData(int row, int column);
    // Customers 1 to 5: 1 name, 2 description, 3-7 order messages, 8-12 thanks,
    // 13-14 greetings, 15-19 remarks.
    std::string getIrainushiData(int row, int column);
    // Achievements 1 to 48: 1 title, 2 condition ("@" line breaks), 3 target.
    std::string getJissekiData(int row, int column);
    // Opening story lines 1 to 5 in column 1 ("Θ" line breaks for the typewriter).
    std::string getOpeningData(int row, int column);

    Main* root;

private:
    struct Table {
        Table(const char* name, int rows, int cells) : fileName(name), rowMax(rows), cellMax(cells) {}
        const char* fileName;
        int rowMax;
        int cellMax;
        int flg = 0;                 // 1 once built
        bool builtFromFile = false;  // the file had arrived when the table was built
        std::vector<std::optional<TextCells>> grid;
    };

    std::string lookup(Table& table, int row, int column);
    void build(Table& table);
    const TextManager* textManager() const;

    // Sized as the game screen counts its data.
    Table mapData{DATA_FILE_NAMES[0], MainScene::BOOK_RANK_MAX*(MainScene::MAP_Y_MAX + 2),
                  MainScene::MAP_X_MAX + 1};
    Table kinokoData{DATA_FILE_NAMES[1], MainScene::KINOKO_MAX + 1, 5};
    Table irainushiData{DATA_FILE_NAMES[2], MainScene::ORDER_CHARA_PICTURE_MAX + 1, 20};
    Table jissekiData{DATA_FILE_NAMES[3], MainScene::JISSEKI_MAX + 1, 4};
    Table openingData{DATA_FILE_NAMES[4], MainScene::TUTORIAL_OPENING_SERIFU_MAX + 1, 2};
};
