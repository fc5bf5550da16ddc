#pragma once
// One connection to a save database file, the prepared statements made on it, and what a
// failed statement reports. The save store owns three of these (write, read, master).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/value.h"

struct sqlite3;
struct sqlite3_stmt;

// A failure of the database library: its extended result code, the code's general message
// and the connection's detailed message.
struct SqlError {
    int code = 0;
    std::string message;
    std::string detail;
    // The storage refused to take the write (full, or failing): the screen then talks of
    // free space rather than of SQL.
    bool isStorageFailure() const;
    // The file is damaged inside, or no database at all.
    bool isDamage() const;
};

// One result row, by column name.
using SqlRow = std::map<std::string, Value>;

class SqlConnection {
public:
    enum class Mode { ReadOnly, Create };

    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Opens the file and reads its header, so that a file that is no database (or cannot
    // be read) fails here rather than at the first statement. A pending rollback journal
    // left by an interrupted write is applied by the first opening that may write. With
    // checkWritable a write transaction is begun and rolled back too, so that a file that
    // cannot take writes fails now rather than at the first save.
    bool open(const std::string& path, Mode mode, bool checkWritable = false);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }

    // A statement prepared once per opening and kept until the connection closes; null
    // (with lastError set) when it does not prepare.
    sqlite3_stmt* prepared(const std::string& sql);

    // Runs one statement with positional parameters ("?"), collecting the rows it returns.
    // False on failure, with lastError set; the rows gathered so far are dropped.
    bool run(const std::string& sql, const std::vector<Value>& params, std::vector<SqlRow>* rows);
    // Runs a statement made by prepared() to its end (no rows expected), then resets it
    // and clears its bindings.
    bool step(sqlite3_stmt* stmt);
    // Plain statements without parameters or rows ("BEGIN", "COMMIT").
    bool exec(const char* sql);

    const SqlError& lastError() const { return lastError_; }

    // Binds a value as the store binds it: texts as text, integers as integers, reals as
    // their shortest round-trip text (so a saved real reads back bit for bit), Booleans as
    // "true"/"false", no value as NULL.
    static bool bind(sqlite3_stmt* stmt, int index, const Value& v);

private:
    void setError(int code);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::map<std::string, sqlite3_stmt*> statements_;
    SqlError lastError_;
};

// Copies a whole database, page by page through the library's online backup, from an open
// connection into a new file at `toPath` (replaced if present). False on any failure.
bool copyDatabase(SqlConnection& from, const std::string& toPath, SqlError* error);

// Table and column names that may be spliced into statement text: a letter or underscore,
// then letters, digits and underscores.
bool isPlainIdentifier(std::string_view name);
