// Writes the master database: a valid SQLite file with an empty schema. Usage:
//   kinoko_masterdb <path>
// The file is written beside the target and renamed over it, so a build that stops half
// way never leaves a damaged master database behind.
#include <sqlite3.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <path of taviDB_Master.db>\n", argv[0]);
        return 2;
    }
    const std::string target = argv[1];
    const std::string tmp = target + ".tmp";
    std::remove(tmp.c_str());

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "masterdb: cannot create %s: %s\n", tmp.c_str(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    // A table made and dropped leaves a written header and an empty schema (a file of zero
    // bytes would open too, but is no database file of its own).
    char* err = nullptr;
    if (sqlite3_exec(db, "CREATE TABLE master_stub (x); DROP TABLE master_stub; VACUUM;", nullptr, nullptr,
                     &err) != SQLITE_OK) {
        std::fprintf(stderr, "masterdb: %s\n", err ? err : "write failed");
        sqlite3_free(err);
        sqlite3_close(db);
        std::remove(tmp.c_str());
        return 1;
    }
    if (sqlite3_close(db) != SQLITE_OK || std::rename(tmp.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "masterdb: cannot write %s\n", target.c_str());
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
