/*
 * Launches the game binary once per stage and looks at what it leaves behind: exit code, printed
 * output, a picture and the save database. Stages of one test share a storage folder, so progress
 * carries over from one launch to the next. Between launches the save can be read, changed or
 * copied, which needs a stage to have created it first.
 */
#include "game_run.h"

#include <sqlite3.h>
#include <unistd.h>

#include <fstream>

#include "devserver.h"
#include "process.h"

namespace e2e {

namespace fs = std::filesystem;

void GameRun::SetUp() {
    // The process id keeps test programs running side by side out of each other's storage. The
    // picture folder has no such part, so its path stays the same from run to run and is emptied
    // here.
    dir = fs::temp_directory_path() / ("kinoko-" + shotsFolder_ + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    shots = fs::path(KINOKO_BINARY_DIR) / "e2e" / shotsFolder_;
    fs::remove_all(shots);
    fs::create_directories(shots);
}

void GameRun::TearDown() {
    std::error_code ec;
    // The error code form keeps a failed removal from throwing out of the teardown.
    fs::remove_all(dir, ec);
}

void GameRun::stage(const std::string& name, const std::string& play, const std::vector<std::string>& extraArgs,
                    std::chrono::seconds limit) {
    // The title's start button takes taps once its lettering has come in; a promotion page
    // over it (the game's servers up) is closed first.
    rawStage(name, "wait 100\ntapif ad_waku.close_btn\nwait 20\ntap startButton\nwait 100\n" + play, extraArgs,
             limit);
}

// Script and picture are both named after the stage, so a name used twice in a test overwrites the
// earlier ones.
void GameRun::rawStage(const std::string& name, const std::string& script, const std::vector<std::string>& extraArgs,
                       std::chrono::seconds limit) {
    const fs::path file = dir / (name + ".txt");
    const fs::path picture = shot(name);
    {
        // The inner block closes the file, so the script is fully written before the binary opens
        // it.
        std::ofstream out(file);
        out << script << "\nscreenshot " << picture.string() << "\nexit\n";
    }
    std::vector<std::string> argv{KINOKO_BINARY, "--headless", "--virtual-time", "--no-audio", "--seed", "7",
                                  "--data-dir",  (dir / "data").string(), "--script", file.string()};
    // Placed before the caller's arguments, so that host flags given there take over.
    const std::vector<std::string> quiet = quietServerArgs();
    argv.insert(argv.end(), quiet.begin(), quiet.end());
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    const RunResult r = run(argv, {}, limit, true);
    lastOutput_ = r.output + r.errors;
    // A failed assertion leaves only this function; the calling test carries on unless it checks
    // for fatal failures itself.
    ASSERT_EQ(r.code, 0) << "stage " << name << ":\n" << lastOutput_;
    ASSERT_TRUE(fs::exists(picture)) << "stage " << name << " left no picture";
}

// Throws when no stage has left a save yet.
void GameRun::keepSave(const std::string& name) const {
    fs::copy_file(saveFile(), dir / name, fs::copy_options::overwrite_existing);
}

void GameRun::restoreSave(const std::string& name) const {
    fs::copy_file(dir / name, saveFile(), fs::copy_options::overwrite_existing);
}

// A row holding NULL gives an empty string; a missing row, file or table gives nothing.
std::optional<std::string> GameRun::saved(const std::string& key) const {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2(saveFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM etc_data_tavi WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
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

// A missing row gives -1, and text that does not begin with a number throws.
int GameRun::savedInt(const std::string& key) const {
    const auto v = saved(key);
    return v ? std::stoi(*v) : -1;
}

double GameRun::savedNumber(const std::string& key) const {
    const auto v = saved(key);
    return v ? std::stod(*v) : -1;
}

std::map<std::string, std::string> GameRun::everyRow() const {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(saveFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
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

// Only updates, so each key must already have a row; a key without one is reported as a failure.
void GameRun::setSaved(const std::map<std::string, std::string>& rows) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(saveFile().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE etc_data_tavi SET value = ?2 WHERE key = ?1", -1, &st, nullptr),
              SQLITE_OK);
    for (const auto& [key, value] : rows) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        // Expectations rather than assertions, so that the remaining rows are still written and
        // the database is closed.
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << key;
        EXPECT_EQ(sqlite3_changes(db), 1) << key << " has no row in the save";
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace e2e
