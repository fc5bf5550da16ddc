/*
 * Runs SQL on one SQLite file and turns result codes into a bool plus a stored SqlError. After
 * open() succeeds, a repeated statement goes through prepared(), bind() and step(), a one-off with
 * parameters or rows through run(), and plain commands through exec(). run() and step() call
 * setError() before they finalize or reset, because SQLite's message belongs to the latest call on
 * the connection. copyDatabase() opens a second handle and reports through its own error argument.
 */
#include "store/sql.h"

#include <sqlite3.h>

#include <cmath>

#include "rt/number.h"

bool SqlError::isStorageFailure() const {
    // Extended codes carry the primary code in their low byte: SQLITE_IOERR_WRITE is 778, and 778
    // & 0xff gives 10, SQLITE_IOERR. Comparing the whole code would miss such variants.
    const int primary = code & 0xff;
    // A read-only file or folder refuses the write as surely as a full disk does.
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_READONLY;
}

bool SqlError::isDamage() const {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SqlConnection::~SqlConnection() {
    close();
}

void SqlConnection::setError(int code) {
    lastError_.code = code;
    lastError_.message = sqlite3_errstr(code);
    lastError_.detail = db_ ? sqlite3_errmsg(db_) : lastError_.message;
}

bool SqlConnection::open(const std::string& path, Mode mode, bool checkWritable) {
    close();
    const int flags =
        mode == Mode::Create ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) : SQLITE_OPEN_READONLY;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    // SQLite usually hands out a handle even when opening fails. Keeping it before the check lets
    // setError() read its message and close() release it.
    db_ = db;
    if (rc != SQLITE_OK) {
        setError(rc);
        close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // The read connection may meet the write connection mid-commit.
    sqlite3_busy_timeout(db_, 2000);
    path_ = path;
    // Reading the schema reads the header: a damaged file fails now, and a journal left by
    // a write that never finished is rolled back now. A connection for writing reads it
    // inside a write transaction, so that a file the system or the database header marks
    // read-only fails here rather than at the first save.
    bool ok = !checkWritable || exec("BEGIN IMMEDIATE");
    if (ok) ok = exec("SELECT count(*) FROM sqlite_master");
    // Autocommit is off only while a transaction is open, so this asks SQLite itself whether BEGIN
    // took effect. A refused BEGIN leaves nothing to roll back.
    if (sqlite3_get_autocommit(db_) == 0) {
        const SqlError first = lastError_;
        const bool rolledBack = exec("ROLLBACK");
        // A failing ROLLBACK overwrites lastError_, so the earlier cause is put back; if only the
        // ROLLBACK failed, its own error stays.
        if (!ok) lastError_ = first;
        ok = ok && rolledBack;
    }
    if (!ok) {
        SqlError e = lastError_;
        close();
        lastError_ = e;
        return false;
    }
    return true;
}

// Statements go first, since sqlite3_close_v2 keeps the connection alive until its last statement
// is finalized. Pointers handed out by prepared() are invalid afterwards. lastError_ is left
// alone, so a failed open() can still be explained.
void SqlConnection::close() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// The cache key is the exact text, so a different space or letter case makes a second statement.
// Callers must not finalize the result, because close() does.
sqlite3_stmt* SqlConnection::prepared(const std::string& sql) {
    if (!db_) {
        setError(SQLITE_MISUSE);
        return nullptr;
    }
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        setError(rc);
        sqlite3_finalize(stmt);
        return nullptr;
    }
    statements_.emplace(sql, stmt);
    return stmt;
}

bool SqlConnection::bind(sqlite3_stmt* stmt, int index, const Value& v) {
    int rc = SQLITE_OK;
    switch (v.kind()) {
        case Value::Kind::Int:
            rc = sqlite3_bind_int(stmt, index, *v.asInt());
            break;
        case Value::Kind::Undefined:
        case Value::Kind::Null:
            rc = sqlite3_bind_null(stmt, index);
            break;
        default: {
            // The library would keep a real with only 15 digits ("%.15g") and a NaN as
            // NULL; the shortest round-trip text keeps the player's money exact.
            std::string text = v.isText() ? *v.asText() : v.text();
            // SQLITE_TRANSIENT makes SQLite take its own copy, needed because text ends with this
            // block while the statement runs later.
            rc = sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
    }
    return rc == SQLITE_OK;
}

namespace {

Value columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 n = sqlite3_column_int64(stmt, i);
            // 2147483647 stays an Int, while 2147483648 becomes a Number, which holds integers
            // exactly up to 2^53.
            if (n >= INT32_MIN && n <= INT32_MAX) return Value(static_cast<int32_t>(n));
            return Value(static_cast<double>(n));
        }
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(stmt, i));
        case SQLITE_NULL:
            return Value::null();
        default: {
            // The order matters: sqlite3_column_text may convert the value, and
            // sqlite3_column_bytes then gives the length of the converted text.
            const unsigned char* t = sqlite3_column_text(stmt, i);
            int n = sqlite3_column_bytes(stmt, i);
            return Value(std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)));
        }
    }
}

}  // namespace

bool SqlConnection::run(const std::string& sql, const std::vector<Value>& params, std::vector<SqlRow>* rows) {
    if (!db_) {
        setError(SQLITE_MISUSE);
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        setError(rc);
        sqlite3_finalize(stmt);
        return false;
    }
    if (!stmt) return true;  // only white space or a comment
    for (size_t i = 0; i < params.size(); ++i) {
        if (!bind(stmt, static_cast<int>(i) + 1, params[i])) {
            setError(sqlite3_errcode(db_));
            sqlite3_finalize(stmt);
            return false;
        }
    }
    // Rows gather here first, so a failure halfway leaves the caller's vector as it was; success
    // replaces its contents rather than appending.
    std::vector<SqlRow> got;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        SqlRow row;
        const int n = sqlite3_column_count(stmt);
        // Two result columns of the same name share one entry, and emplace keeps the leftmost; an
        // alias in the SQL keeps both.
        for (int i = 0; i < n; ++i) row.emplace(sqlite3_column_name(stmt, i), columnValue(stmt, i));
        got.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        setError(rc);
        sqlite3_finalize(stmt);
        return false;
    }
    sqlite3_finalize(stmt);
    if (rows) *rows = std::move(got);
    return true;
}

bool SqlConnection::step(sqlite3_stmt* stmt) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) setError(rc);
    // Reset readies the statement for reuse but keeps its bindings. Without the clearing, a
    // parameter left unbound next time would reuse the old value.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool SqlConnection::exec(const char* sql) {
    if (!db_) {
        setError(SQLITE_MISUSE);
        return false;
    }
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        setError(sqlite3_extended_errcode(db_));
        return false;
    }
    return true;
}

bool copyDatabase(SqlConnection& from, const std::string& toPath, SqlError* error) {
    auto fail = [&](int code, sqlite3* db) {
        if (error) {
            error->code = code;
            error->message = sqlite3_errstr(code);
            error->detail = db ? sqlite3_errmsg(db) : error->message;
        }
        return false;
    };
    if (!from.isOpen()) return fail(SQLITE_MISUSE, nullptr);
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(toPath.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        fail(rc, dest);
        sqlite3_close_v2(dest);
        return false;
    }
    // SQLite records a failure to start a backup on the destination connection, so the code and
    // message are read from dest.
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", from.handle(), "main");
    if (!backup) {
        fail(sqlite3_extended_errcode(dest), dest);
        sqlite3_close_v2(dest);
        return false;
    }
    rc = sqlite3_backup_step(backup, -1);
    // Finish must run whatever the step returned, as it frees the backup. Both codes are checked
    // because finish can return SQLITE_OK after a step that stopped on a busy database; the step's
    // code is reported first.
    const int finishRc = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE || finishRc != SQLITE_OK) {
        fail(rc != SQLITE_DONE ? rc : finishRc, dest);
        sqlite3_close_v2(dest);
        return false;
    }
    rc = sqlite3_close(dest);
    if (rc != SQLITE_OK) return fail(rc, nullptr);
    return true;
}

// Names cannot be bound as "?" parameters, so they have to pass here before entering statement
// text. "save_1" passes; "1save", "a b" and the empty name do not. Only ASCII letters count, and
// SQL keywords are not filtered out.
bool isPlainIdentifier(std::string_view name) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (name.empty() || !letter(name[0])) return false;
    for (char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}
