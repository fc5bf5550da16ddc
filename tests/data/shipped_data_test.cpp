// The data files the game ships with, read the way the game reads them: loaded from the
// install folder, then looked up in the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/tables.h"
#include "data/text_manager.h"
#include "rt/files.h"
#include "rt/number.h"
#include "rt/runtime.h"
#include "rt/settings.h"
#include "rt/virtual_platform.h"
#include "rt/virtual_text_loader.h"
#include "shell/main.h"

namespace {

// The build's copy of the assets when the test run names it, else the source tree's.
std::string installDir() {
    // An unset or empty variable, or a folder without textfile/mapData.txt, falls through to the
    // source tree, so a stale setting does not leave the tests without data.
    if (const char* dir = std::getenv("KINOKO_ASSET_DIR"); dir && *dir) {
        if (std::filesystem::exists(std::filesystem::path(dir) / "textfile" / "mapData.txt")) return dir;
    }
    return KINOKO_SOURCE_DIR "/assets";
}

std::string readBytes(const std::string& file) {
    // Binary mode keeps each CR LF pair as it is on disk; a text-mode read could turn it into a
    // bare LF on some platforms and defeat the line-end checks.
    std::ifstream in(installDir() + "/textfile/" + file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

double number(const std::string& text) {
    return rt::stringToNumber(text);
}

class ShippedData : public ::testing::Test {
protected:
    // Runs once for the suite, as the tests only read the tables. The order matters: addFile asks
    // for each file through the loader, and the poll at the end delivers them, so the manager and
    // its requests must come before it.
    static void SetUpTestSuite() {
        files = std::make_shared<rt::DiskFileSystem>(::testing::TempDir(), installDir());
        loader = std::make_shared<rt::FileTextLoader>(files);
        root = std::make_shared<Main>(rt::Settings{});
        root->_tables = std::make_shared<Tables>();
        root->textManager = std::make_shared<TextManager>(root.get(), loader);
        for (const char* name : Tables::DATA_FILE_NAMES) root->textManager->addFile(name);
        loader->poll();
    }
    // Static members would otherwise keep this Main alive into the later suites, one of which
    // makes a Main of its own. The root goes first because its text manager was built on the
    // loader, which in turn was built on the files.
    static void TearDownTestSuite() {
        root.reset();
        loader.reset();
        files.reset();
    }
    // A fatal failure in SetUp skips the test body, so a file that did not load is reported by
    // name and folder instead of as a long run of "null" cells.
    void SetUp() override {
        for (const char* name : Tables::DATA_FILE_NAMES)
            ASSERT_TRUE(root->textManager->isLoaded(name)) << name << " did not load from " << installDir();
    }
    Tables& tables() { return *root->_tables; }

    static inline std::shared_ptr<rt::DiskFileSystem> files;
    static inline std::shared_ptr<rt::FileTextLoader> loader;
    static inline std::shared_ptr<Main> root;
};

using Getter = std::string (Tables::*)(int, int);

// The member pointer lets one list cover all five tables: each entry names the lookup to call, the
// cell to ask for and the exact text expected there.
struct CellCase {
    Getter getter;
    int row;
    int column;
    const char* text;
};

TEST_F(ShippedData, KnownCells) {
    // Row 0 is the heading line in four of the tables, so there row n holds entry n. Map data has
    // no such line: its row 0 already belongs to rank 1, and row 161 starts rank 24. A "null"
    // entry expects a cell that is empty in the file.
    const CellCase cases[] = {
        {&Tables::getMapData, 0, 0, "ランク1"},
        {&Tables::getMapData, 0, 1, "20"},
        {&Tables::getMapData, 0, 2, "null"},
        {&Tables::getMapData, 1, 0, "XY0"},
        {&Tables::getMapData, 1, 5, "X5"},
        {&Tables::getMapData, 2, 0, "Y1"},
        {&Tables::getMapData, 7, 1, "40"},
        {&Tables::getMapData, 161, 0, "ランク24"},
        {&Tables::getMapData, 161, 1, "0"},
        {&Tables::getKinokoData, 0, 0, "レベル"},
        {&Tables::getKinokoData, 0, 4, "説明文"},
        {&Tables::getKinokoData, 1, 1, "まるまるキノコ"},
        {&Tables::getKinokoData, 1, 2, "1"},
        {&Tables::getKinokoData, 1, 3, "0"},
        {&Tables::getKinokoData, 2, 1, "しいたけ"},
        {&Tables::getKinokoData, 2, 3, "48360"},
        {&Tables::getKinokoData, 3, 1, "しましまキノコ"},
        {&Tables::getKinokoData, 3, 3, "677040"},
        {&Tables::getKinokoData, 12, 1, "マッシュルーム"},
        {&Tables::getKinokoData, 12, 2, "177147"},
        {&Tables::getKinokoData, 12, 3, "94235118120"},
        {&Tables::getKinokoData, 13, 1, "メタルキノコ"},
        {&Tables::getKinokoData, 13, 2, "531441"},
        {&Tables::getKinokoData, 13, 3, "2.98411E+11"},
        {&Tables::getKinokoData, 24, 1, "サクラタケ"},
        {&Tables::getKinokoData, 24, 2, "94143178827"},
        {&Tables::getKinokoData, 24, 3, "7.7397E+16"},
        {&Tables::getKinokoData, 25, 1, "ドングリダケ"},
        {&Tables::getKinokoData, 25, 2, "2.8243E+11"},
        {&Tables::getKinokoData, 25, 3, "2.35363E+17"},
        {&Tables::getKinokoData, 35, 1, "アカチシオタケ"},
        {&Tables::getKinokoData, 35, 2, "1.66772E+16"},
        {&Tables::getKinokoData, 35, 3, "1.64373E+22"},
        {&Tables::getIrainushiData, 0, 19, "ふきだし5"},
        {&Tables::getIrainushiData, 1, 1, "こびと"},
        {&Tables::getIrainushiData, 2, 1, "こびと長老"},
        {&Tables::getIrainushiData, 3, 1, "かえる"},
        {&Tables::getIrainushiData, 4, 1, "りす"},
        {&Tables::getIrainushiData, 5, 1, "妖精"},
        {&Tables::getJissekiData, 0, 3, "目標"},
        {&Tables::getJissekiData, 30, 1, "？"},
        {&Tables::getJissekiData, 30, 2, "？"},
        {&Tables::getJissekiData, 30, 3, "0"},
        {&Tables::getOpeningData, 0, 1, "キノコ君のセリフ"},
        {&Tables::getOpeningData, 5, 0, "5"},
    };
    for (const CellCase& c : cases) {
        EXPECT_EQ((tables().*c.getter)(c.row, c.column), c.text) << "row " << c.row << " column " << c.column;
    }
    // Read as a real, the exponent form is the number as written, not a computed power.
    EXPECT_EQ(number(tables().getKinokoData(25, 2)), 2.8243e11);
}

TEST_F(ShippedData, DeskRanks) {
    // Indexed by rank - 1 and compared as text with the second cell of each rank's first row; rank
    // 24 carries 0.
    const int exp[24] = {20,   40,   48,   57,   171,  239,  334,  467,  653,   914,   1279,  1790,
                         2506, 3007, 3608, 4329, 5194, 6232, 7478, 8973, 10767, 12920, 15504, 0};
    // The number of open cells grows by one a rank, from 12 at rank 1 to 25 at rank 14, where the
    // whole five by five grid is open, and stays there.
    const int open[24] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                          24, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25};
    // Rank 1 opens the four right columns of the middle three rows.
    for (int i = 1; i <= 5; ++i) {
        // Row i of the desk is table row i + 1, below the rank line and the XY0 line. Three rows
        // of four open cells give the 12 that open[0] expects.
        for (int j = 1; j <= 5; ++j) {
            const bool isOpen = i >= 2 && i <= 4 && j >= 2;
            EXPECT_EQ(tables().getMapData(i + 1, j), isOpen ? "1" : "0") << i << "," << j;
        }
    }
    for (int r = 1; r <= 24; ++r) {
        // A rank takes seven rows: its own line, the XY0 line and five desk rows. Rank 2 starts at
        // row 7 and rank 24 at row 161, ending at row 167, the last of the 168.
        const int top = (r - 1) * 7;
        EXPECT_EQ(tables().getMapData(top, 0), "ランク" + std::to_string(r));
        EXPECT_EQ(tables().getMapData(top, 1), std::to_string(exp[r - 1]));
        EXPECT_EQ(tables().getMapData(top + 1, 0), "XY0");
        int count = 0;
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(tables().getMapData(top + i + 1, 0), "Y" + std::to_string(i));
            for (int j = 1; j <= 5; ++j) {
                const std::string flag = tables().getMapData(top + i + 1, j);
                // Anything but the two flags, "null" included, stops the test, because the count
                // and the comparison with the rank below only make sense for these texts.
                ASSERT_TRUE(flag == "0" || flag == "1") << "rank " << r << " cell " << i << "," << j;
                count += flag == "1";
                // A rank-up never closes a cell that the rank below had open.
                if (r > 1 && tables().getMapData(top - 7 + i + 1, j) == "1") {
                    // Going back seven rows finds the same cell one rank lower: for rank 2 and i =
                    // 1, row 9 is compared with row 2.
                    EXPECT_EQ(flag, "1");
                }
            }
        }
        EXPECT_EQ(count, open[r - 1]) << "rank " << r;
    }
}

// Numbers of twelve or more digits are written with at most six significant digits.
bool writtenInTheFileForm(const std::string& text) {
    // NaN and negative values are turned away first, so the size test below only has to choose
    // between the plain and the exponent form.
    const double v = number(text);
    if (std::isnan(v) || v < 0) return false;
    // Below 1e11 the text must be what the number prints as, so 94235118120 passes while a
    // spelling that prints back differently fails. From 1e11 up an exponent is required.
    if (v < 1e11) return text == rt::numberToString(v);
    const auto e = text.find("E+");
    if (e == std::string::npos) return false;
    // For 2.98411E+11 the part before the exponent is 2.98411; without its point it is 298411, six
    // digits, which passes. 2.8243E+11 leaves five, which is also allowed.
    std::string digits = text.substr(0, e);
    if (digits.find('.') != std::string::npos) {
        digits.erase(digits.find('.'), 1);
        if (digits.back() == '0') return false;  // no trailing zeros
    }
    return digits.size() <= 6 && digits.front() != '0';
}

TEST_F(ShippedData, MushroomKinds) {
    // The starting values set the bounds for level 1: its output must be above 0, while its cost
    // may be 0, as it is in the file, because the comparison starts from -1.
    double lastOutput = 0;
    double lastCost = -1;
    for (int n = 1; n <= 99; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        EXPECT_EQ(tables().getKinokoData(n, 0), std::to_string(n));
        EXPECT_NE(tables().getKinokoData(n, 1), "null");
        const std::string outputText = tables().getKinokoData(n, 2);
        const std::string costText = tables().getKinokoData(n, 3);
        EXPECT_TRUE(writtenInTheFileForm(outputText)) << outputText;
        EXPECT_TRUE(writtenInTheFileForm(costText)) << costText;
        const double output = number(outputText);
        const double cost = number(costText);
        if (n <= 36) {
            // Output triples with each level up to 36. Up to level 24 it is below 1e11 and written
            // in full, so 3^23 must be exactly 94143178827. Level 25 is 282429536481 but written
            // 2.8243E+11, about 1.6e-6 off; rounding to six digits can shift a value by at most
            // 5e-6 of itself, hence the tolerance. Later levels are only held to the growth checks
            // below.
            const double power = std::pow(3.0, n - 1);
            if (n <= 24) {
                EXPECT_EQ(output, power);
            }
            EXPECT_NEAR(output / power, 1.0, 5e-6);
        }
        EXPECT_GT(output, lastOutput);
        EXPECT_GT(cost, lastCost);
        EXPECT_LT(cost, 9.99999e80);
        lastOutput = output;
        lastCost = cost;
        // Two short lines for the picture book.
        const std::string description = tables().getKinokoData(n, 4);
        const auto at = description.find('@');
        // Fatal because the next checks calculate with the position: npos + 1 wraps to 0. Together
        // they demand exactly one mark with text on both sides of it.
        ASSERT_NE(at, std::string::npos) << description;
        EXPECT_EQ(description.find('@', at + 1), std::string::npos) << description;
        EXPECT_GT(at, 0u);
        EXPECT_LT(at + 1, description.size());
    }
    // The grid has 100 rows, the heading and levels 1 to 99, so row 100 is outside it.
    EXPECT_EQ(tables().getKinokoData(100, 1), "null");
}

bool hasLineBreakMark(const std::string& text) {
    // The full-width sign has its own UTF-8 bytes and contains no ASCII @, so each form needs its
    // own search.
    return text.find('@') != std::string::npos || text.find("＠") != std::string::npos;
}

TEST_F(ShippedData, Customers) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("customer " + std::to_string(n));
        EXPECT_EQ(tables().getIrainushiData(n, 0), std::to_string(n));
        // An empty cell hides the rest of its line, so one gap in the file makes that column and
        // all later ones read "null" here.
        for (int c = 1; c < 20; ++c) EXPECT_NE(tables().getIrainushiData(n, c), "null") << "column " << c;
        // The description and the order messages are broken into lines by the popups...
        for (int c = 2; c <= 7; ++c) EXPECT_TRUE(hasLineBreakMark(tables().getIrainushiData(n, c))) << c;
        // ...the thanks, greetings and remarks are shown as they stand.
        for (int c = 8; c <= 19; ++c) EXPECT_FALSE(hasLineBreakMark(tables().getIrainushiData(n, c))) << c;
    }
}

TEST_F(ShippedData, Achievements) {
    struct Goal {
        const char* title;
        const char* target;
    };
    // Entry n - 1 belongs to achievement n. Targets are kept as text, so the file must spell the
    // number exactly this way.
    const Goal goals[24] = {
        {"森の新人双葉", "3600"},    {"森の長大樹", "36000"},      {"エサやり上手", "500"},
        {"キノコは大切に", "10"},    {"新種を求めて", "1000"},     {"キノコ発明家", "10000"},
        {"キノコ屋さん", "10"},      {"森の商人", "100"},          {"水集めも一滴から", "1000"},
        {"雨の恵み", "10000"},       {"じめじめした部屋", "1000"}, {"湿度の管理人", "5000"},
        {"キノコの机", "5000"},      {"キノコの楽園", "20000"},    {"キノコ収穫祭", "10"},
        {"年中キノコ収穫祭", "100"}, {"キノコ君が大好き", "100"},  {"努力の結晶", "2000"},
        {"奇跡の結晶", "15"},        {"おかえりなさい", "1"},      {"キノコの集まり", "1"},
        {"森の仲間たち", "1"},       {"キノコ君と一緒", "1"},      {"サクサクプレイ", "1"},
    };
    for (int n = 1; n <= 24; ++n) {
        SCOPED_TRACE("achievement " + std::to_string(n));
        EXPECT_EQ(tables().getJissekiData(n, 0), std::to_string(n));
        EXPECT_EQ(tables().getJissekiData(n, 1), goals[n - 1].title);
        EXPECT_NE(tables().getJissekiData(n, 2), "null");
        EXPECT_EQ(tables().getJissekiData(n, 3), goals[n - 1].target);
    }
    // The remaining rows are placeholders, but they must still be numbered and filled: a missing
    // cell would read "null" instead of the question mark or 0.
    for (int n = 25; n <= 48; ++n) {
        EXPECT_EQ(tables().getJissekiData(n, 0), std::to_string(n));
        EXPECT_EQ(tables().getJissekiData(n, 1), "？");
        EXPECT_EQ(tables().getJissekiData(n, 2), "？");
        EXPECT_EQ(tables().getJissekiData(n, 3), "0");
    }
}

TEST_F(ShippedData, OpeningStory) {
    auto marks = [](const std::string& line) {
        int count = 0;
        // Moving on by one byte is enough although the letter takes two in UTF-8: a match cannot
        // begin at its second byte, so none is counted twice.
        for (std::size_t at = 0; (at = line.find("Θ", at)) != std::string::npos; ++at) ++count;
        return count;
    };
    EXPECT_NE(tables().getOpeningData(1, 1).find("もふりんタケ"), std::string::npos);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(marks(tables().getOpeningData(n, 1)), 1) << "line " << n;
    EXPECT_EQ(marks(tables().getOpeningData(5, 1)), 0);
}

// The files themselves: the form the game's tools and editors keep them in.
struct FileForm {
    // lines counts the heading too and must match exactly; cells is the widest a line may be.
    const char* file;
    std::size_t lines;
    std::size_t cells;
};

// Works on the raw bytes, apart from the loaded tables, since the mark and line ends checked here
// do not show up in a looked-up cell.
class ShippedFileForm : public ::testing::TestWithParam<FileForm> {};

TEST_P(ShippedFileForm, BomCrLfAndTheGridsSize) {
    const FileForm& f = GetParam();
    const std::string bytes = readBytes(f.file);
    // The scan below starts at byte 3, just past this mark, so it must be there. The closing CR LF
    // likewise guarantees that the last line has an end to find.
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF")) << f.file;
    ASSERT_TRUE(bytes.ends_with("\r\n"));
    std::size_t lines = 0;
    std::size_t start = 3;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = bytes.substr(start, end - start);
        // Lines are split at CR LF only, so a lone CR or LF stays inside the line and is caught
        // here.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "line " << lines;
        // A blank line would end the table at lookup and hide the rows after it.
        EXPECT_FALSE(line.empty()) << "line " << lines;
        std::size_t cells = 1;
        // Cells are tabs plus one, counting empty ones: a rank line with one number and four
        // trailing tabs has six.
        for (char ch : line) cells += ch == '\t';
        EXPECT_LE(cells, f.cells) << "line " << lines;
        ++lines;
        start = end + 2;
    }
    EXPECT_EQ(lines, f.lines);
}

// The line counts follow from the contents: 24 ranks of seven rows make 168, and the others are a
// heading plus 99, 5, 48 and 5 entries.
INSTANTIATE_TEST_SUITE_P(FiveFiles, ShippedFileForm,
                         ::testing::Values(FileForm{"mapData.txt", 168, 6},
                                           FileForm{"kinokoData.txt", 100, 5},
                                           FileForm{"irainushiData.txt", 6, 20},
                                           FileForm{"jissekiData.txt", 49, 4},
                                           FileForm{"openingData.txt", 6, 2}),
                         [](const auto& info) {
                             // Test names may not contain a dot, so the extension is cut off:
                             // mapData.txt becomes mapData.
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// The game's own path: the root's text manager loads through the running runtime, and the
// files arrive with its next tick.
TEST(ShippedDataThroughTheRuntime, ArriveOnTheNextTick) {
    rt::VirtualOptions options;
    options.settings.assetDir = installDir();
    rt::VirtualPlatform platform = rt::makeVirtualPlatform(options);
    // The runtime has to exist before the text manager below, which is given no loader and so
    // relies on the running one.
    rt::Runtime runtime(platform.services);
    for (const auto& p : platform.pollables()) runtime.addPollable(p);

    auto root = std::make_shared<Main>(rt::Settings{});
    root->_tables = std::make_shared<Tables>();
    root->textManager = std::make_shared<TextManager>(root.get());
    for (const char* name : Tables::DATA_FILE_NAMES) root->textManager->addFile(name);

    // This early lookup is deliberate: it finds nothing, and the same cell must still read "40"
    // after the tick, so an empty answer must not be kept once the file is in.
    EXPECT_EQ(root->_tables->getMapData(7, 1), "null");
    runtime.tick();
    EXPECT_EQ(root->_tables->getMapData(7, 1), "40");
    EXPECT_EQ(root->_tables->getKinokoData(25, 2), "2.8243E+11");
    EXPECT_EQ(root->_tables->getJissekiData(30, 1), "？");
}

}  // namespace
