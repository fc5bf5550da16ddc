#pragma once
// The owner of the save database files and their connections, one per process. It places
// the save database ("taviDB.db") and its backup ("taviDB_BACKUP.db") in the app's storage
// folder and the master database ("taviDB_Master.db") in the install folder; refuses to
// work with less than 50,000,000 bytes free, or without the master database on a phone;
// mends a save database that does not open by copying the backup over it (by itself when
// that loses nothing, else when the player asks on the error screen); runs the store's
// statements and reports their failures; copies the save database over the backup at scene
// switches; and shows the error screen, after which nothing is read or written until the
// app is restarted.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/sql.h"
#include "store/value.h"

namespace rt {
class Clock;
class FileSystem;
}  // namespace rt

class ErrorScreen;

class OneSQL {
public:
    // What the owner needs of the platform. fromRuntime() takes it from the current
    // runtime's services.
    struct Env {
        std::shared_ptr<rt::FileSystem> files;
        // Local times of the backup shown on the error screen.
        std::shared_ptr<rt::Clock> clock;
        // The desktop build ships no master database of its own and makes an empty one.
        bool desktop = true;
        // Where the error screen is shown; made on first need when empty.
        std::shared_ptr<ErrorScreen> screen;

        static Env fromRuntime();
    };

    // The one owner; the first call makes it with its prefix (from the current runtime),
    // later calls return it whatever their prefix.
    static OneSQL& getInstance(const std::string& prefix);
    static OneSQL* instanceOrNull();
    // Forgets the owner of this process, closing its connections (a test's fresh start).
    static void _resetInstance();

    OneSQL(std::string prefix, Env env);
    ~OneSQL();
    OneSQL(const OneSQL&) = delete;
    OneSQL& operator=(const OneSQL&) = delete;

    // --- the store's condition
    // 0 working; 1 read, 2 write, 3 master connection failing to open (while being
    // reported); 4 dead: the error screen is up and nothing is read or written.
    int openErrFlg = 0;
    int firstFLg = 0;      // the backup was missing at start
    int autoRekabari = 0;  // the automatic recovery has been tried in this run
    int backFlg = 0;       // the restore has been started in this run
    int backUpupdFlg = 0;  // written since the last backup copy
    int flushFlg = 0;      // a flush of a store is running
    bool dead() const { return openErrFlg != 0; }

    const std::string appPrefix;

    // --- connections
    void _open();
    void _close();
    SqlConnection& writeConnection() { return connIns_; }

    // --- the statement runner: positional parameters, the rows kept for fetchRow; a
    // failure raises the error screen. False when nothing ran or it failed.
    bool execute(const std::string& sql, const std::vector<Value>& param = {});
    // The same, handing over every row the statement returned (none for no rows).
    bool execute(const std::string& sql, const std::vector<Value>& param, std::vector<SqlRow>& rows);
    bool selectAction(const std::string& sql, const std::vector<Value>& param = {});
    bool selectAction(const std::string& sql, const std::vector<Value>& param, std::vector<SqlRow>& rows);
    bool selectActionMaster(const std::string& sql, const std::vector<Value>& param = {});
    int getResultLength() const { return dead() ? 0 : resultRows_; }
    // A store's start-up: its table made (createSql) and every row read (selectSql), through
    // the runner. A save found damaged on the way fails to open like a file that does not
    // open at all, and a save mended from the backup is read again. False when the store is
    // dead at the end.
    bool loadTable(const std::string& createSql, const std::string& selectSql, std::vector<SqlRow>& rows);
    std::optional<SqlRow> fetchRow();

    // A failed statement of a flush or of the runner: the write-failure screen when the
    // storage refused it, else the SQL error screen.
    void reportStatementFailure(const SqlError& error);
    // Counts every statement sent to the save database (the runner's and the flushes').
    void countStatement() { ++statementCount_; }
    uint64_t statementCount() const { return statementCount_; }

    // --- backup and restore
    void backupEXE();
    void _backup();
    void backupToSD() { _backup(); }

    // --- the error screen
    void disp_err_pop(const std::string& message, const std::string& buttonLabel = "",
                      std::function<void()> action = nullptr);
    // The last message shown (empty while none), for the state viewer and tests.
    const std::string& errorMessage() const { return errorMessage_; }
    ErrorScreen* errorScreen() const { return screen_.get(); }

    // --- files
    std::string getUserDB_PATH() const { return dbFile_; }
    std::string getbackupDB_PATH() const { return dbFileBackup_; }
    std::string getMsterDB_PATH() const { return dbMster_; }
    // Size of the save database in bytes, 0 when missing.
    uint64_t getDBSize() const;
    // Free bytes of the storage folder; nothing when the platform cannot tell.
    std::optional<uint64_t> getSpaceSIze() const;
    // A file's modification time in local time: 2019年3月5日 9時7分3秒.
    std::string fileDateToString(const std::string& file) const;

private:
    bool execute_in(SqlConnection& connection, const std::string& sql, const std::vector<Value>& param,
                    std::vector<SqlRow>* rowsOut);
    bool openConnections();
    // What a database holds of the game: its table with the three columns, and rows in it.
    enum class GameTable { unreadable, missing, empty, rows };
    GameTable gameIn(SqlConnection& connection) const;
    bool backupHoldsGame() const;
    std::string tableName() const { return "etc_data_" + appPrefix; }
    // With the connections standing: a save the library finds damaged, or one that lost
    // the game's table while the backup holds the game, counts as a failed read (code 1).
    void checkSave();
    // The automatic recovery of a failed open, else the open-failure screen.
    void recoverOrReport();
    // Copies the save database through the write connection (opened for the copy when
    // closed) into a fresh file that then replaces the backup, so that a backup never
    // stands half-written.
    bool copyToBackup();
    // Puts the backup in place of the save database, with every connection closed.
    bool replaceSaveWithBackup();
    std::string freeSpaceText() const;
    void showOpenFailure();
    // Once a run, when the connections first stand: can the save database be written?
    void checkWrites();
    void showWriteFailure();

    Env env_;
    std::shared_ptr<ErrorScreen> screen_;
    std::string dbFile_, dbFileBackup_, dbMster_;
    SqlConnection connIns_, conn_, connMaster_;
    bool writeOpenedOnce_ = false;
    bool writeChecked_ = false;
    bool loading_ = false;  // a store's start-up statements are running
    std::vector<SqlRow> result_;
    int resultRows_ = 0;
    int fetchCnt_ = 0;
    uint64_t statementCount_ = 0;
    std::string errorMessage_;
};

// The free-space floor below which the store will not start.
inline constexpr uint64_t STORE_MIN_FREE_SPACE = 50'000'000;
