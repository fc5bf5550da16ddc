#pragma once
// Save stores over real database files in a fresh temporary folder, with the rows read
// back through a connection of the test's own.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "rt/clock.h"
#include "rt/virtual_files.h"
#include "store/my_sql_lite.h"
#include "store/one_sql.h"

namespace store_test {

inline std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kinoko-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    return pattern;
}

struct Row {
    std::optional<std::string> value;  // nothing for NULL
    std::string type;
    bool operator==(const Row&) const = default;
};

// Every row of a store's table, read with a connection of the test's own.
inline std::map<std::string, Row> readRows(const std::string& dbPath,
                                           const std::string& table = "etc_data_tavi") {
    std::map<std::string, Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << dbPath;
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT key, value, type FROM " + table;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            Row r;
            if (sqlite3_column_type(st, 1) != SQLITE_NULL)
                r.value = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            r.type = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = r;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Runs statements on a database file with a connection of the test's own.
inline void execOn(const std::string& dbPath, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

inline std::string integrityCheck(const std::string& dbPath) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

// A store of the prefix "tavi" over files in a temporary folder, without a runtime: the
// error screen is built but has nowhere to show, and the tests read the owner's state.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir();
        files = std::make_shared<rt::VirtualFileSystem>(dir + "/storage", dir + "/install");
    }
    void TearDown() override {
        close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    OneSQL::Env env() {
        OneSQL::Env e;
        e.files = files;
        e.clock = clock;
        e.desktop = desktop;
        return e;
    }
    MySqlLite& open() {
        owner = std::make_unique<OneSQL>("tavi", env());
        store = std::make_shared<MySqlLite>("tavi", *owner);
        return *store;
    }
    void close() {
        store.reset();
        owner.reset();
    }
    // A restart of the app: everything in memory is gone, the files stay.
    MySqlLite& reopen() {
        close();
        return open();
    }
    std::map<std::string, Row> rows() { return readRows(dbPath()); }
    std::string dbPath() const { return dir + "/storage/taviDB.db"; }
    std::string backupPath() const { return dir + "/storage/taviDB_BACKUP.db"; }
    std::string masterPath() const { return dir + "/install/taviDB_Master.db"; }

    std::string dir;
    bool desktop = true;
    std::shared_ptr<rt::VirtualFileSystem> files;
    std::shared_ptr<rt::VirtualClock> clock = std::make_shared<rt::VirtualClock>();
    std::unique_ptr<OneSQL> owner;
    std::shared_ptr<MySqlLite> store;
};

}  // namespace store_test
