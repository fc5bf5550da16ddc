#pragma once
// The save store: every persisted value of the game lives under a key in `data`, which the
// game reads and writes freely in memory; flush() writes, in one transaction, exactly the
// keys whose values changed since they were last written or loaded. Each key is one row of
// the table "etc_data_" + prefix (key, value, type), the value stored as text with a type
// tag that says how to read it back (store/codec.h).
//
// After a restart a single value comes back as text (only "true" and "false" come back as
// Booleans), so readers convert it themselves (Value::number, Value::toInt32); within a run
// a key holds exactly what the game last put there.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/one_sql.h"
#include "store/value.h"

// The live key-value object. Reading a key never creates it.
class StoreData {
public:
    // The value under the key; undefined when there is none.
    Value get(const std::string& key) const {
        auto it = values_.find(key);
        return it == values_.end() ? Value() : it->second;
    }
    void set(const std::string& key, Value value) { values_[key] = std::move(value); }
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // Takes the key out altogether; the next flush deletes its row.
    void remove(const std::string& key) { values_.erase(key); }
    size_t size() const { return values_.size(); }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

private:
    std::map<std::string, Value> values_;
};

class MySqlLite {
public:
    // The store of a prefix: made (and loaded) at its first call, the same store after.
    static std::shared_ptr<MySqlLite> getLocal(const std::string& prefix);
    // A store made earlier (the first one made), or null when none exists.
    static std::shared_ptr<MySqlLite> getInstance();
    // Forgets every store and the connection owner (a test's fresh start).
    static void _resetAll();

    // A store over a given connection owner; loads every row of its table.
    MySqlLite(std::string prefix, OneSQL& owner);

    StoreData data;
    const std::string appPrefix;

    // Writes the changed keys; does nothing once the store has failed.
    void flush();

    // While a group stands, flushes are held back and made once, as one transaction, when
    // the last group ends: the keys written in between reach the file together or not at
    // all.
    class FlushGroup {
    public:
        explicit FlushGroup(MySqlLite& store) : store_(store) { ++store_.flushHold_; }
        ~FlushGroup();
        FlushGroup(const FlushGroup&) = delete;
        FlushGroup& operator=(const FlushGroup&) = delete;

    private:
        MySqlLite& store_;
    };
    // Copies the database over its backup when anything was written since the last copy.
    void backupEXE() { oneSQL.backupEXE(); }

    // --- the connection owner's operations, for tools and the state viewer
    uint64_t getDBSize() const { return oneSQL.getDBSize(); }
    std::optional<uint64_t> getSpaceSIze() const { return oneSQL.getSpaceSIze(); }
    std::string getUserDB_PATH() const { return oneSQL.getUserDB_PATH(); }
    std::string getbackupDB_PATH() const { return oneSQL.getbackupDB_PATH(); }
    std::string getMsterDB_PATH() const { return oneSQL.getMsterDB_PATH(); }
    void _open() { oneSQL._open(); }
    void _close() { oneSQL._close(); }
    bool execute(const std::string& sql, const std::vector<Value>& param = {}) {
        return oneSQL.execute(sql, param);
    }
    bool selectAction(const std::string& sql, const std::vector<Value>& param = {}) {
        return oneSQL.selectAction(sql, param);
    }
    bool selectActionMaster(const std::string& sql, const std::vector<Value>& param = {}) {
        return oneSQL.selectActionMaster(sql, param);
    }
    int getResultLength() const { return oneSQL.getResultLength(); }
    std::optional<SqlRow> fetchRow() { return oneSQL.fetchRow(); }

    // Row helpers. Table and column names must be plain identifiers, and the condition a
    // chain of "column op ?" joined by AND or OR (std::invalid_argument otherwise); every
    // value is bound as a parameter. The values getNow() and getTime() stand for the local
    // date and time and the seconds since 1970, written by the database.
    using Columns = std::vector<std::pair<std::string, Value>>;
    bool insertAction(const std::string& table, const Columns& data);
    bool updateAction(const std::string& table, const Columns& data, const std::string& where,
                      const std::vector<Value>& whereParam = {});
    bool deleteAction(const std::string& table, const std::string& where,
                      const std::vector<Value>& whereParam = {});
    static std::string getNow() { return "#datetime('now', 'localtime')#"; }
    static std::string getTime() { return "#strftime('%s', 'now')#"; }

    OneSQL& oneSQL;

private:
    void load();
    // A row helper's statement, in a transaction of its own unless a flush is running.
    bool runRowHelper(const std::string& sql, const std::vector<Value>& params);

    std::map<std::string, Value> dataLast;
    int flushHold_ = 0;
    bool flushAsked_ = false;
    std::string insertSql_, updateSql_, deleteSql_;
};
