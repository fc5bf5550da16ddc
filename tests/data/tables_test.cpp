#include "data/tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/scripted_text_service.h"
#include "data/text_manager.h"
#include "rt/settings.h"
#include "shell/main.h"

namespace {

using Getter = std::string (Tables::*)(int, int);

// A root with its text manager and tables, as the start-up makes them, over a service
// whose loads complete when the test says.
class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Main::getInstance(), nullptr);
        root = std::make_shared<Main>(rt::Settings{});
        root->_tables = std::make_shared<Tables>();
        root->textManager = std::make_shared<TextManager>(root.get(), service);
        for (const char* name : Tables::DATA_FILE_NAMES) root->textManager->addFile(name);
    }

    void arrive(const std::string& file, const std::string& text) {
        ASSERT_TRUE(service->complete("textfile/" + file, text));
    }

    Tables& tables() { return *root->_tables; }

    std::shared_ptr<ScriptedTextService> service = std::make_shared<ScriptedTextService>();
    std::shared_ptr<Main> root;
};

const std::string kMapRank1 =
    "\xEF\xBB\xBF"
    "ランク1\t20\t\t\t\t\r\n"
    "XY0\tX1\tX2\tX3\tX4\tX5\r\n"
    "Y1\t0\t0\t0\t0\t0\r\n"
    "Y2\t0\t1\t1\t1\t1\r\n"
    "Y3\t0\t1\t1\t1\t1\r\n"
    "Y4\t0\t1\t1\t1\t1\r\n"
    "Y5\t0\t0\t0\t0\t0\r\n"
    "ランク2\t40\t\t\t\t\r\n";

TEST_F(TablesTest, LookupBeforeTheFileArrivesIsAnsweredOnceItHas) {
    EXPECT_EQ(tables().getMapData(7, 1), "null");  // looked up too early: built empty
    arrive("mapData.txt", kMapRank1);
    EXPECT_EQ(tables().getMapData(7, 1), "40");
    EXPECT_EQ(tables().getMapData(0, 0), "ランク1");
}

TEST_F(TablesTest, TableBuiltFromTheArrivedFileIsKept) {
    arrive("openingData.txt", "番号\tセリフ\r\n1\tやあ");
    EXPECT_EQ(tables().getOpeningData(1, 1), "やあ");
    root->textManager->clearAllText();
    EXPECT_EQ(tables().getOpeningData(1, 1), "やあ");
}

TEST_F(TablesTest, FailedFileGivesEmptyTable) {
    ASSERT_TRUE(service->fail("textfile/kinokoData.txt"));
    for (int row : {0, 1, 25, 99}) {
        for (int column = 0; column < 5; ++column) EXPECT_EQ(tables().getKinokoData(row, column), "null");
    }
    // The other tables are not held back by it.
    arrive("jissekiData.txt", "番号\t名称\t条件\t目標\r\n1\tはじめて\t？\t3600");
    EXPECT_EQ(tables().getJissekiData(1, 3), "3600");
    EXPECT_EQ(tables().getKinokoData(1, 1), "null");
}

TEST(TablesWithoutRoot, ReadNullWithoutFailing) {
    ASSERT_EQ(Main::getInstance(), nullptr);
    Tables tables;
    EXPECT_EQ(tables.getMapData(7, 1), "null");

    auto root = std::make_shared<Main>(rt::Settings{});  // a root whose manager is not made yet
    Tables early;
    EXPECT_EQ(early.getOpeningData(1, 1), "null");
}

// Each lookup reads its own file, in a grid of its own size.
struct WiringCase {
    const char* file;
    Getter getter;
    int rows;
    int cells;
};

class TableWiring : public TablesTest, public ::testing::WithParamInterface<WiringCase> {};

TEST_P(TableWiring, ReadsItsOwnFileWithinItsGrid) {
    const WiringCase& c = GetParam();
    // A file one line and one cell larger than the grid: the extra line and cell are left out.
    std::string text;
    for (int r = 0; r <= c.rows; ++r) {
        for (int k = 0; k <= c.cells; ++k)
            text += (k ? "\t" : "") + std::to_string(r) + "_" + std::to_string(k);
        text += "\r\n";
    }
    arrive(c.file, text);
    Tables& t = tables();
    EXPECT_EQ((t.*c.getter)(0, 0), "0_0");
    EXPECT_EQ((t.*c.getter)(c.rows - 1, c.cells - 1),
              std::to_string(c.rows - 1) + "_" + std::to_string(c.cells - 1));
    EXPECT_EQ((t.*c.getter)(c.rows, 0), "null");
    EXPECT_EQ((t.*c.getter)(0, c.cells), "null");
    EXPECT_EQ((t.*c.getter)(-1, 0), "null");
    EXPECT_EQ((t.*c.getter)(0, -1), "null");
    // None of the other tables took this file.
    for (Getter other : {&Tables::getMapData, &Tables::getKinokoData, &Tables::getIrainushiData,
                         &Tables::getJissekiData, &Tables::getOpeningData}) {
        if (other != c.getter) {
            EXPECT_EQ((t.*other)(0, 0), "null");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FiveFiles, TableWiring,
                         ::testing::Values(WiringCase{"mapData.txt", &Tables::getMapData, 168, 6},
                                           WiringCase{"kinokoData.txt", &Tables::getKinokoData, 100, 5},
                                           WiringCase{"irainushiData.txt", &Tables::getIrainushiData, 6, 20},
                                           WiringCase{"jissekiData.txt", &Tables::getJissekiData, 49, 4},
                                           WiringCase{"openingData.txt", &Tables::getOpeningData, 6, 2}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

class LineEnds : public TablesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LineEnds, GiveTheSameRows) {
    std::string text = kMapRank1;
    std::string end = GetParam();
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += end.size())
        text.replace(at, 2, end);
    arrive("mapData.txt", text);
    EXPECT_EQ(tables().getMapData(0, 0), "ランク1");  // the byte-order mark is not part of the cell
    EXPECT_EQ(tables().getMapData(0, 1), "20");
    EXPECT_EQ(tables().getMapData(0, 2), "null");  // trailing tabs give no cells
    EXPECT_EQ(tables().getMapData(2, 0), "Y1");
    EXPECT_EQ(tables().getMapData(3, 1), "0");
    EXPECT_EQ(tables().getMapData(3, 2), "1");
    EXPECT_EQ(tables().getMapData(6, 5), "0");
    EXPECT_EQ(tables().getMapData(7, 1), "40");
    EXPECT_EQ(tables().getMapData(8, 0), "null");
}

INSTANTIATE_TEST_SUITE_P(DataFileForm, LineEnds, ::testing::Values("\r\n", "\n", "\r"), [](const auto& info) {
    std::string e = info.param;
    return e == "\r\n" ? std::string("CrLf") : e == "\n" ? "Lf" : "Cr";
});

TEST_F(TablesTest, BrokenLinesEndTheirRowOrTheTable) {
    arrive("kinokoData.txt",
           "レベル\t名称\r\n"
           "5\t\tX\r\n"  // an empty cell hides the rest of its line
           "    \r\n"    // a line of spaces is a row without cells
           "\tA\tB\r\n"  // so is a line that begins with a tab
           "4\tD\r\n"
           "\r\n"  // a blank line ends the table
           "6\tE\r\n");
    EXPECT_EQ(tables().getKinokoData(1, 0), "5");
    EXPECT_EQ(tables().getKinokoData(1, 1), "null");
    EXPECT_EQ(tables().getKinokoData(1, 2), "null");
    EXPECT_EQ(tables().getKinokoData(2, 0), "null");
    EXPECT_EQ(tables().getKinokoData(3, 1), "null");
    EXPECT_EQ(tables().getKinokoData(4, 1), "D");
    EXPECT_EQ(tables().getKinokoData(5, 0), "null");
    EXPECT_EQ(tables().getKinokoData(6, 1), "null");
}

TEST_F(TablesTest, LineBreakMarksAreLeftToTheReaders) {
    arrive("irainushiData.txt", "番号\t名前\t説明文\r\n1\tこびと\t森の@こびと＠です");
    arrive("openingData.txt", "番号\tセリフ\r\n1\tようこそ！Θいらっしゃい");
    EXPECT_EQ(tables().getIrainushiData(1, 2), "森の@こびと＠です");
    EXPECT_EQ(tables().getOpeningData(1, 1), "ようこそ！Θいらっしゃい");
}

}  // namespace
