// A new player's first session with the real binary, headless on virtual time, over one
// fresh storage folder: each stage is a run of the binary with its own script (launched,
// through the title, played, closed the way the window closes), a picture at its end, and
// then the save file read with plain SQL. Every run after the first is also a restart over
// the save the last one left.
//
// The pictures stay in build/e2e/whole_game/ to be looked at.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "process.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class WholeGame : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kinoko-whole-game-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        shots = fs::path(KINOKO_BINARY_DIR) / "e2e" / "whole_game";
        fs::remove_all(shots);
        fs::create_directories(shots);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // One launch of the game: through the title onto the game screen, then `play`, then a
    // picture named after the stage and the window's close. Fails the test unless the run
    // ends well and leaves its picture.
    void stage(const std::string& name, const std::string& play) {
        const fs::path script = dir / (name + ".txt");
        const fs::path shot = shots / (name + ".png");
        {
            std::ofstream out(script);
            // The title's start button takes taps once its lettering has come in.
            out << "wait 120\ntap startButton\nwait 100\n" << play << "\nscreenshot " << shot.string()
                << "\nexit\n";
        }
        const e2e::RunResult r =
            e2e::run({KINOKO_BINARY, "--headless", "--virtual-time", "--no-audio", "--seed", "7", "--data-dir",
                      (dir / "data").string(), "--script", script.string()},
                     {}, 120s, true);
        ASSERT_EQ(r.code, 0) << "stage " << name << ":\n" << r.output << r.errors;
        ASSERT_TRUE(fs::exists(shot)) << "stage " << name << " left no picture";
    }

    // What the save file holds for a key, read with plain SQL; nothing when the row is missing.
    std::optional<std::string> saved(const std::string& key) {
        sqlite3* db = nullptr;
        std::optional<std::string> out;
        const std::string file = (dir / "data" / "taviDB.db").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM etc_data_tavi WHERE key = ?1", -1, &st, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(st) == SQLITE_ROW) {
                    const unsigned char* t = sqlite3_column_text(st, 0);
                    out = t ? reinterpret_cast<const char*>(t) : "";
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }
    int savedInt(const std::string& key) {
        const auto v = saved(key);
        return v ? std::stoi(*v) : -1;
    }
    double savedNumber(const std::string& key) {
        const auto v = saved(key);
        return v ? std::stod(*v) : -1;
    }
    // Every row of the save (key -> value).
    std::map<std::string, std::string> everyRow() {
        std::map<std::string, std::string> rows;
        sqlite3* db = nullptr;
        const std::string file = (dir / "data" / "taviDB.db").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT key, value FROM etc_data_tavi", -1, &st, nullptr) == SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const unsigned char* k = sqlite3_column_text(st, 0);
                    const unsigned char* v = sqlite3_column_text(st, 1);
                    rows[k ? reinterpret_cast<const char*>(k) : ""] = v ? reinterpret_cast<const char*>(v) : "";
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return rows;
    }

    fs::path dir, shots;
};

// The tutorial bits of tutorialEvent.
constexpr int kOpening = 1, kMerge = 2;

TEST_F(WholeGame, ANewPlayersFirstSessionStageByStage) {
    // The title, then the game screen of a new game: the opening story starts, nothing is
    // told yet, but the new game is saved.
    ASSERT_NO_FATAL_FAILURE(stage("01_new_game", "wait 20"));
    EXPECT_EQ(savedInt("ini"), 1);
    EXPECT_EQ(savedInt("tutorialEvent") & kOpening, 0) << "the story has not been told";
    EXPECT_EQ(savedInt("kinokoMaxRank"), 1);

    // The opening story: a tap on the mushroom, a tap on each line's prompt, the answer.
    std::string story = "tap 320 420\n";
    for (int i = 0; i < 6; ++i) story += "wait 90\ntap 316 612\n";
    story += "wait 60\ntap 321 835\nwait 60";
    ASSERT_NO_FATAL_FAILURE(stage("02_opening_story", story));
    EXPECT_EQ(savedInt("tutorialEvent") & kOpening, kOpening) << "the story is told once";

    // The merge tutorial: its page, three mushrooms, the third dragged onto the other two;
    // the first merge makes kind 2, and the OK of its card ends the tutorial.
    ASSERT_NO_FATAL_FAILURE(
        stage("03_merge_tutorial", "wait 160\ndrag kinoko_19 cell_13 8\nwait 300\ntap 320 830\nwait 60"));
    EXPECT_EQ(savedInt("kinokoMaxRank"), 2) << "the merge made kind 2";
    EXPECT_EQ(savedInt("tutorialEvent") & kMerge, kMerge) << "the card's OK ends the merge tutorial";
    const std::string board = saved("kinokoRank").value_or("");
    EXPECT_EQ(board, "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n2\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n")
        << "the new kind stands where the third mushroom was dropped, the other cells empty";

    // A restart over that save comes back to the same board and keeps what the player has
    // reached, and money is never less than it was.
    const auto before = everyRow();
    ASSERT_NO_FATAL_FAILURE(stage("04_restart", "wait 2"));
    const auto after = everyRow();
    for (const char* key : {"kinokoRank", "kinokoMaxRank", "tutorialEvent", "bookRank", "ini", "loadOK"}) {
        ASSERT_TRUE(before.count(key)) << key << " was never saved";
        EXPECT_EQ(after.count(key) ? after.at(key) : "(gone)", before.at(key)) << key << " after the restart";
    }
    ASSERT_TRUE(before.count("money") && after.count("money"));
    EXPECT_GE(std::stod(after.at("money")), std::stod(before.at("money")));
}

}  // namespace
