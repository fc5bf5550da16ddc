/*
 * Keeps a table of keys and values in memory and writes only the differences to SQLite. load()
 * fills `data`, which callers change, and `dataLast`, which records what the table holds; flush()
 * compares the two, writes the changes in one transaction and then brings `dataLast` up to date.
 * getLocal() makes one store per prefix and returns the same one afterwards. The row helpers build
 * statements for a named table from checked names and bound values, and join a flush that is under
 * way instead of opening a transaction. Once OneSQL is dead, neither loading, flushing nor the row
 * helpers run a statement.
 */
#include "store/my_sql_lite.h"

#include <sqlite3.h>

#include <stdexcept>

#include "store/codec.h"

namespace {

// `first` is the store created first, not the first in the map, which is sorted by prefix.
struct Stores {
    std::map<std::string, std::shared_ptr<MySqlLite>> byPrefix;
    std::shared_ptr<MySqlLite> first;
};

Stores& stores() {
    static Stores s;
    return s;
}

// A key whose value is no longer what was last written or loaded.
bool changed(const Value& now, const Value& last) {
    // A change between single value and list must be written even if the texts match, because the
    // row's type changes with it. Lists are compared by content, since the remembered one is a
    // separate copy.
    if (now.isList() != last.isList()) return true;
    if (now.isList()) return serializeList(now) != serializeList(last);
    return !looselyEqual(now, last);
}

// A list is held through a shared pointer. Without the deep copy a change inside `data` would also
// alter the remembered list, and flush() would find no difference.
Value rememberedCopy(const Value& v) {
    return v.isList() ? deepCopy(v) : v;
}

// --- the row helpers' statement text

void requireIdentifier(const std::string& name) {
    // SQLite cannot bind a table or column name as a parameter, so names go into the statement
    // text and are checked here first.
    if (!isPlainIdentifier(name))
        throw std::invalid_argument("save store: not a plain table or column name: " + name);
}

// A condition of the row helpers: "column op ?" terms joined by AND or OR, nothing else, so
// no text from the caller ever becomes SQL of its own.
void requireCondition(const std::string& where) {
    // Works in two steps: the text is cut into tokens, then the tokens are checked in groups of
    // four. "key = ? AND type = ?" gives seven tokens and passes with the groups that start at 0
    // and 4.
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < where.size()) {
        const char c = where[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '?') {
            tokens.emplace_back("?");
            ++i;
        } else if (c == '=' || c == '!' || c == '<' || c == '>') {
            // Takes the following = and > along, so "<=", "<>" and "!=" are one token each; a run
            // such as "=>" is refused later by isOperator.
            size_t j = i + 1;
            while (j < where.size() && (where[j] == '=' || where[j] == '>')) ++j;
            tokens.push_back(where.substr(i, j - i));
            i = j;
        } else {
            // Any other character stays in the word, to be judged as a column name, an operator or
            // a joiner.
            size_t j = i;
            while (j < where.size() && where[j] != ' ' && where[j] != '\t' && where[j] != '?' &&
                   where[j] != '=' && where[j] != '!' && where[j] != '<' && where[j] != '>')
                ++j;
            tokens.push_back(where.substr(i, j - i));
            i = j;
        }
    }
    auto upper = [](std::string s) {
        for (char& ch : s) {
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        }
        return s;
    };
    auto isOperator = [&](const std::string& t) {
        return t == "=" || t == "==" || t == "!=" || t == "<>" || t == "<" || t == "<=" || t == ">" ||
               t == ">=" || upper(t) == "LIKE";
    };
    // An empty condition fails, so an update or delete without a where text throws instead of
    // touching every row.
    bool ok = !tokens.empty();
    for (size_t t = 0; ok && t < tokens.size(); t += 4) {
        ok = t + 2 < tokens.size() && isPlainIdentifier(tokens[t]) && isOperator(tokens[t + 1]) &&
             tokens[t + 2] == "?";
        if (ok && t + 3 < tokens.size()) {
            const std::string joiner = upper(tokens[t + 3]);
            // A joiner must be followed by another term: "a = ? AND" has four tokens, and t + 4 is
            // then not below 4.
            ok = (joiner == "AND" || joiner == "OR") && t + 4 < tokens.size();
        }
    }
    if (!ok) throw std::invalid_argument("save store: not a plain condition: " + where);
}

// The value of a row helper's column: the SQL of a time marker, or a "?" bound to its text.
std::string columnValueSql(const Value& v, std::vector<Value>& params) {
    if (const std::string* t = v.asText()) {
        if (*t == MySqlLite::getNow()) return "datetime('now', 'localtime')";
        if (*t == MySqlLite::getTime()) return "strftime('%s', 'now')";
    }
    // Adds exactly one parameter for the "?" it returns, so the parameters keep the order of the
    // columns. The time markers above add none. No value is bound as SQL NULL.
    params.push_back(v.isNone() ? Value::null() : Value(v.text()));
    return "?";
}

}  // namespace

std::shared_ptr<MySqlLite> MySqlLite::getLocal(const std::string& prefix) {
    Stores& s = stores();
    auto it = s.byPrefix.find(prefix);
    if (it != s.byPrefix.end()) return it->second;
    // Registered only after the constructor has succeeded, so a prefix that makes it throw leaves
    // no entry behind.
    auto store = std::make_shared<MySqlLite>(prefix, OneSQL::getInstance(prefix));
    s.byPrefix.emplace(prefix, store);
    if (!s.first) s.first = store;
    return store;
}

// Null until getLocal() has made a store, and again after _resetAll().
std::shared_ptr<MySqlLite> MySqlLite::getInstance() {
    return stores().first;
}

void MySqlLite::_resetAll() {
    // The stores go before OneSQL is reset, because they work through the OneSQL they were given.
    stores().byPrefix.clear();
    stores().first = nullptr;
    OneSQL::_resetInstance();
}

MySqlLite::MySqlLite(std::string prefix, OneSQL& owner) : appPrefix(std::move(prefix)), oneSQL(owner) {
    // The prefix names the table inside statement text.
    requireIdentifier(appPrefix);
    const std::string table = "etc_data_" + appPrefix;
    insertSql_ = "INSERT INTO " + table + " (key,value,type) VALUES (:key,:value,:type)";
    updateSql_ = "UPDATE " + table + " SET value = :value, type = :type WHERE key = :key";
    deleteSql_ = "DELETE FROM " + table + " WHERE key = :key";
    // Comes last, since it needs the checked prefix; the store returned by getLocal() has
    // therefore already tried to read its table.
    load();
}

void MySqlLite::load() {
    if (oneSQL.dead()) return;
    const std::string table = "etc_data_" + appPrefix;
    std::vector<SqlRow> rows;
    if (!oneSQL.loadTable("CREATE TABLE IF NOT EXISTS " + table +
                              " (key  TEXT NOT NULL, value  TEXT, type  TEXT, PRIMARY KEY (key ASC))",
                          "select * from " + table, rows))
        return;
    for (const SqlRow& row : rows) {
        auto field = [&](const char* name) {
            auto it = row.find(name);
            return it == row.end() ? Value::null() : it->second;
        };
        const Value keyValue = field("key");
        const Value value = field("value");
        const Value typeValue = field("type");
        const std::string key = keyValue.isText() ? *keyValue.asText() : keyValue.text();
        const std::string tag = typeValue.isText() ? *typeValue.asText() : "";
        if (isListTag(tag)) {
            const Value list = csvToArray(value.isText() ? *value.asText() : "", tag);
            // `dataLast` keeps the decoded list and `data` gets its own copy, so that edits inside
            // the list show up at the next flush.
            dataLast[key] = list;
            data.set(key, deepCopy(list));
            continue;
        }
        // "P", and any tag this game never wrote: kept as the single value it reads as.
        Value single = value;
        // The two words become Booleans, as they do in the cells of a plain array; any other text
        // stays text.
        if (value.isText()) {
            if (*value.asText() == "true") single = Value(true);
            if (*value.asText() == "false") single = Value(false);
        }
        dataLast[key] = single;
        data.set(key, single);
    }
}

// Groups may nest: only the end of the outermost one flushes, and only if flush() was called
// meanwhile. The count has to drop first, or flush() would merely note the request again.
MySqlLite::FlushGroup::~FlushGroup() {
    if (--store_.flushHold_ == 0 && store_.flushAsked_) store_.flush();
}

void MySqlLite::flush() {
    if (flushHold_ > 0) {
        flushAsked_ = true;
        return;
    }
    flushAsked_ = false;
    if (oneSQL.dead()) return;

    enum class Op { insert, update, remove };
    struct Change {
        Op op;
        std::string key;
        Value value;  // what is written, and remembered when it is
    };
    // The whole plan is made before any SQL runs, so a store without changes opens no transaction.
    std::vector<Change> changes;
    for (const auto& [key, value] : data) {
        auto last = dataLast.find(key);
        if (value.isNone()) {
            // Deleted at every flush while it holds no value, row or not.
            changes.push_back({Op::remove, key, Value()});
        } else if (last == dataLast.end()) {
            changes.push_back({Op::insert, key, value});
        } else if (last->second.isNone() || changed(value, last->second)) {
            // (A row read back with no value exists: it is updated, never inserted twice.)
            changes.push_back({Op::update, key, value});
        }
    }
    // A key taken out of `data` altogether must not come back after a restart.
    for (const auto& [key, last] : dataLast) {
        // Keys still in `data` were dealt with by the loop above, so no key is planned twice.
        if (!data.has(key)) changes.push_back({Op::remove, key, Value()});
    }
    if (changes.empty()) return;

    SqlConnection& c = oneSQL.writeConnection();
    // Callers fetch the error before this runs, so the ROLLBACK cannot overwrite it. `dataLast`
    // stays untouched on failure, and a later flush() finds the same differences again.
    auto fail = [&](SqlError error) {
        // The library may have ended the transaction itself (a full disk does).
        if (!sqlite3_get_autocommit(c.handle())) c.exec("ROLLBACK");
        oneSQL.flushFlg = 0;
        oneSQL.reportStatementFailure(error);
    };

    // While this is set, runRowHelper() leaves BEGIN and COMMIT to the flush.
    oneSQL.flushFlg = 1;
    oneSQL.countStatement();
    if (!c.exec("BEGIN")) return fail(c.lastError());
    for (const Change& ch : changes) {
        const std::string& sql = ch.op == Op::insert   ? insertSql_
                                 : ch.op == Op::update ? updateSql_
                                                       : deleteSql_;
        sqlite3_stmt* stmt = c.prepared(sql);
        if (!stmt) return fail(c.lastError());
        // Parameters are looked up by name because their positions differ: the key comes first in
        // the insert and last in the update.
        bool bound = SqlConnection::bind(stmt, sqlite3_bind_parameter_index(stmt, ":key"), Value(ch.key));
        if (ch.op != Op::remove) {
            if (ch.value.isList()) {
                // The text and the tag are stored together, since load() needs the tag to decode
                // the text.
                EncodedList enc = arrayTOcsv(ch.value);
                bound =
                    bound &&
                    SqlConnection::bind(stmt, sqlite3_bind_parameter_index(stmt, ":value"),
                                        Value(enc.text)) &&
                    SqlConnection::bind(stmt, sqlite3_bind_parameter_index(stmt, ":type"), Value(enc.tag));
            } else {
                bound = bound &&
                        SqlConnection::bind(stmt, sqlite3_bind_parameter_index(stmt, ":value"), ch.value) &&
                        SqlConnection::bind(stmt, sqlite3_bind_parameter_index(stmt, ":type"), Value("P"));
            }
        }
        oneSQL.countStatement();
        oneSQL.backUpupdFlg = 1;
        if (!bound) {
            SqlError e;
            e.code = sqlite3_errcode(c.handle());
            e.message = sqlite3_errstr(e.code);
            e.detail = sqlite3_errmsg(c.handle());
            // This path never steps the statement, so it is reset and its bindings are cleared
            // here before flush() is left.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            return fail(e);
        }
        if (!c.step(stmt)) return fail(c.lastError());
    }
    oneSQL.countStatement();
    if (!c.exec("COMMIT")) return fail(c.lastError());
    oneSQL.flushFlg = 0;

    // Only now, with every row on disk, does the store take the written values as its own.
    for (const Change& ch : changes) {
        if (ch.op == Op::remove) {
            dataLast.erase(ch.key);
        } else {
            dataLast[ch.key] = rememberedCopy(ch.value);
        }
    }
}

bool MySqlLite::runRowHelper(const std::string& sql, const std::vector<Value>& params) {
    if (oneSQL.dead()) return false;
    // During a flush the statement belongs to the open transaction, so true then means that it
    // ran, not that it is committed. Otherwise it gets a transaction of its own.
    const bool own = !oneSQL.flushFlg;
    if (own && !oneSQL.execute("BEGIN")) return false;
    bool ok = oneSQL.execute(sql, params);
    oneSQL.backUpupdFlg = 1;
    if (own) {
        if (ok) {
            ok = oneSQL.execute("COMMIT");
        } else if (!sqlite3_get_autocommit(oneSQL.writeConnection().handle())) {
            oneSQL.writeConnection().exec("ROLLBACK");
        }
    }
    return ok;
}

// Columns a = "x" and b without a value give "(a,b) VALUES (?,?)" with the parameters x and NULL.
// A bad name throws, while a failed statement returns false.
bool MySqlLite::insertAction(const std::string& table, const Columns& data) {
    requireIdentifier(table);
    std::string names, values;
    std::vector<Value> params;
    for (const auto& [column, value] : data) {
        requireIdentifier(column);
        if (!names.empty()) {
            names += ",";
            values += ",";
        }
        names += column;
        values += columnValueSql(value, params);
    }
    return runRowHelper("INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")", params);
}

bool MySqlLite::updateAction(const std::string& table, const Columns& data, const std::string& where,
                             const std::vector<Value>& whereParam) {
    requireIdentifier(table);
    requireCondition(where);
    std::string sets;
    std::vector<Value> params;
    for (const auto& [column, value] : data) {
        requireIdentifier(column);
        if (!sets.empty()) sets += ", ";
        sets += column + " = " + columnValueSql(value, params);
    }
    // The values of SET come before those of the condition, because each "?" is bound in the order
    // it stands in the statement.
    params.insert(params.end(), whereParam.begin(), whereParam.end());
    return runRowHelper("UPDATE " + table + " SET " + sets + " WHERE " + where, params);
}

// whereParam needs one value for each "?" of the condition, in the same order.
bool MySqlLite::deleteAction(const std::string& table, const std::string& where,
                             const std::vector<Value>& whereParam) {
    requireIdentifier(table);
    requireCondition(where);
    return runRowHelper("DELETE FROM " + table + " where " + where, whereParam);
}
