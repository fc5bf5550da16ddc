#include "store/one_sql.h"

#include <sqlite3.h>

#include <stdexcept>

#include "rt/clock.h"
#include "rt/device.h"
#include "rt/files.h"
#include "rt/number.h"
#include "rt/runtime.h"
#include "store/error_screen.h"
#include "util/my_util.h"

namespace {

std::unique_ptr<OneSQL>& instanceSlot() {
    static std::unique_ptr<OneSQL> instance;
    return instance;
}

std::string inFolder(const std::string& folder, const std::string& name) {
    auto path = rt::resolveName(folder, name);
    if (!path) throw std::invalid_argument("save store: bad file name " + name);
    return *path;
}

const char* const IDEOGRAPHIC_SPACE = "\u3000";

// The text of a statement's only value, when it is one.
std::optional<std::string> onlyText(const std::vector<SqlRow>& rows) {
    if (rows.size() != 1 || rows[0].size() != 1) return std::nullopt;
    const Value& v = rows[0].begin()->second;
    return v.isText() ? *v.asText() : v.text();
}

}  // namespace

OneSQL::GameTable OneSQL::gameIn(SqlConnection& c) const {
    if (!c.isOpen()) return GameTable::unreadable;
    std::vector<SqlRow> rows;
    if (!c.run("SELECT count(*) FROM pragma_table_info(?1) WHERE name IN ('key', 'value', 'type')",
               {Value(tableName())}, &rows))
        return GameTable::unreadable;
    if (onlyText(rows) != "3") return GameTable::missing;
    std::string quoted = "\"";
    for (char ch : tableName()) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    quoted += "\"";
    if (!c.run("SELECT EXISTS (SELECT 1 FROM " + quoted + ")", {}, &rows)) return GameTable::unreadable;
    return onlyText(rows) == "1" ? GameTable::rows : GameTable::empty;
}

bool OneSQL::backupHoldsGame() const {
    if (!env_.files->exists(dbFileBackup_)) return false;
    SqlConnection backup;
    return backup.open(dbFileBackup_, SqlConnection::Mode::ReadOnly) && gameIn(backup) == GameTable::rows;
}

OneSQL::Env OneSQL::Env::fromRuntime() {
    rt::Runtime& runtime = rt::Runtime::current();
    Env env;
    env.files = runtime.services().files;
    env.clock = runtime.services().clock;
    env.desktop = !runtime.services().device || runtime.services().device->isDesktop();
    return env;
}

OneSQL& OneSQL::getInstance(const std::string& prefix) {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<OneSQL>(prefix, Env::fromRuntime());
    return *slot;
}

OneSQL* OneSQL::instanceOrNull() {
    return instanceSlot().get();
}

void OneSQL::_resetInstance() {
    instanceSlot().reset();
}

OneSQL::OneSQL(std::string prefix, Env env) : appPrefix(std::move(prefix)), env_(std::move(env)) {
    if (!env_.files) throw std::invalid_argument("save store: no file system");
    // The screen is built now and shown only when something fails.
    screen_ = env_.screen ? env_.screen : std::make_shared<ErrorScreen>();

    dbFile_ = inFolder(env_.files->storageDir(), appPrefix + "DB.db");
    dbFileBackup_ = inFolder(env_.files->storageDir(), appPrefix + "DB_BACKUP.db");
    dbMster_ = inFolder(env_.files->installDir(), appPrefix + "DB_Master.db");

    if (!env_.files->exists(dbFileBackup_)) firstFLg = 1;

    auto space = getSpaceSIze();
    if (space && *space < STORE_MIN_FREE_SPACE) {
        disp_err_pop("空き容量が不足しています。<br>50MB 以上の空き容量が必要です<br>残容量：" +
                     MyUtil::numberFormat(static_cast<double>(*space)) + " byte");
        return;
    }
    // The phones ship the master database with the app; without it the install is broken.
    if (!env_.desktop && !env_.files->exists(dbMster_)) {
        disp_err_pop("マスターデータが存在しません");
        return;
    }
    _open();
}

OneSQL::~OneSQL() = default;

bool OneSQL::openConnections() {
    if (!connIns_.isOpen()) {
        if (connIns_.open(dbFile_, SqlConnection::Mode::Create, true)) {
            // A new install, or one whose backup was lost, gets a backup at once.
            if (!writeOpenedOnce_ && firstFLg) copyToBackup();
            writeOpenedOnce_ = true;
        } else {
            openErrFlg = 2;
        }
    }
    if (!conn_.isOpen() && !conn_.open(dbFile_, SqlConnection::Mode::ReadOnly)) openErrFlg = 1;
    if (!connMaster_.isOpen()) {
        bool ok;
        if (env_.desktop) {
            ok = connMaster_.open(dbMster_, SqlConnection::Mode::Create);
            // Nothing ever reads the master database; a desktop install folder that cannot
            // take the empty file must not stop the game.
            if (!ok && !env_.files->exists(dbMster_))
                ok = connMaster_.open(":memory:", SqlConnection::Mode::Create);
        } else {
            ok = connMaster_.open(dbMster_, SqlConnection::Mode::ReadOnly);
        }
        if (!ok) openErrFlg = 3;
    }
    return openErrFlg == 0;
}

void OneSQL::_open() {
    if (dead()) return;
    if (openConnections()) checkSave();
    if (openErrFlg == 0) {
        if (!writeChecked_) {
            writeChecked_ = true;
            checkWrites();
        }
        return;
    }
    recoverOrReport();
}

void OneSQL::recoverOrReport() {
    if ((openErrFlg == 1 || openErrFlg == 2) && !autoRekabari) {
        autoRekabari = 1;
        auto dbTime = env_.files->modificationTimeMs(dbFile_);
        auto backupTime = env_.files->modificationTimeMs(dbFileBackup_);
        // Only when the save holds nothing the backup does not: the save is not newer.
        if (dbTime && backupTime && *dbTime <= *backupTime) {
            openErrFlg = 0;
            replaceSaveWithBackup();
            _open();
            return;
        }
    }
    if (openErrFlg != 0) showOpenFailure();
}

void OneSQL::checkSave() {
    // The save is small: reading every page of it costs nothing beside the start-up, and
    // finds damage the first statements would not reach (a page only a later save reads).
    std::vector<SqlRow> rows;
    if (!conn_.run("PRAGMA quick_check", {}, &rows)) {
        if (conn_.lastError().isDamage()) openErrFlg = 1;
        return;
    }
    const bool sound = rows.size() == 1 && !rows[0].empty() && rows[0].begin()->second.isText() &&
                       *rows[0].begin()->second.asText() == "ok";
    if (!sound) {
        openErrFlg = 1;
        return;
    }
    // A save emptied to nothing (or stripped of the game's table) opens as a new install
    // would; a new game would start on it and the next backup copy would take the game away
    // with it. While the backup still holds the game, the save is as good as unreadable.
    if (gameIn(conn_) == GameTable::missing && backupHoldsGame()) openErrFlg = 1;
}

void OneSQL::checkWrites() {
    // A save database that reads well in a folder that takes no new files (where a write
    // keeps its undo journal) would fail only at the first save, after the player has
    // played. A change that needs the journal, undone at once, finds that out now; the
    // save itself is left as it was, to the byte and to its modification time.
    SqlConnection& c = connIns_;
    bool ok = c.exec("BEGIN IMMEDIATE") && c.exec("CREATE TABLE kinoko_write_check (x)");
    SqlError failure = c.lastError();  // of the step that failed, when one did
    if (c.handle() && !sqlite3_get_autocommit(c.handle()) && !c.exec("ROLLBACK") && ok) {
        ok = false;
        failure = c.lastError();
    }
    if (ok) return;
    // A folder or file the system will not let the game write is the storage refusing.
    if ((failure.code & 0xff) == SQLITE_READONLY) {
        showWriteFailure();
        return;
    }
    reportStatementFailure(failure);
}

void OneSQL::showWriteFailure() {
    disp_err_pop(
        "データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>"
        "残容量：" +
        freeSpaceText() + " byte");
}

void OneSQL::showOpenFailure() {
    const int code = openErrFlg;
    std::string m = "<br> エラーコード：" + std::to_string(code) + IDEOGRAPHIC_SPACE;
    const std::string steps12 =
        "<br> 【手順その１】<br>アプリを再起動してください。<br>"
        "<br> "
        "【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>"
        "端末の電源を再起動し、アプリを起動してください。<br>";
    if (code == 3) {
        m += "マスターデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" + steps12;
        disp_err_pop(m);
        return;
    }
    m += "\tセーブデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" + steps12;
    if (!env_.files->exists(dbFileBackup_)) {
        // Without a backup there is nothing to offer: the first two steps are all.
        disp_err_pop(m);
        return;
    }
    m += "<br> "
         "【手順その3】<br>端末を再起動してもこのエラーが発生する場合は、<br>"
         "バックアップデータを使用します。<br>"
         "バックアップデータを使用するボタンを押してください。<br>バックアップは  【" +
         fileDateToString(dbFileBackup_) +
         "】 までのデータになります。以降のデータは消失します。<br>"
         "<br>※ボタンを押した後は、<br>画面が切り替わるまでしばらくお待ちください。";
    disp_err_pop(m, "バックアップデータを使う", [this] { _backup(); });
}

void OneSQL::_close() {
    if (dead()) return;
    connIns_.close();
    conn_.close();
    connMaster_.close();
}

bool OneSQL::execute_in(SqlConnection& connection, const std::string& sql, const std::vector<Value>& param,
                        std::vector<SqlRow>* rowsOut) {
    if (dead()) return false;
    countStatement();
    std::vector<SqlRow> rows;
    if (!connection.run(sql, param, &rows)) {
        reportStatementFailure(connection.lastError());
        return false;
    }
    if (rowsOut) *rowsOut = rows;
    if (!rows.empty()) {
        result_ = std::move(rows);
        resultRows_ = static_cast<int>(result_.size());
        fetchCnt_ = 0;
    }
    return true;
}

bool OneSQL::execute(const std::string& sql, const std::vector<Value>& param) {
    return execute_in(connIns_, sql, param, nullptr);
}

bool OneSQL::execute(const std::string& sql, const std::vector<Value>& param, std::vector<SqlRow>& rows) {
    return execute_in(connIns_, sql, param, &rows);
}

bool OneSQL::selectAction(const std::string& sql, const std::vector<Value>& param) {
    return execute_in(conn_, sql, param, nullptr);
}

bool OneSQL::selectAction(const std::string& sql, const std::vector<Value>& param,
                          std::vector<SqlRow>& rows) {
    return execute_in(conn_, sql, param, &rows);
}

bool OneSQL::selectActionMaster(const std::string& sql, const std::vector<Value>& param) {
    return execute_in(connMaster_, sql, param, nullptr);
}

std::optional<SqlRow> OneSQL::fetchRow() {
    if (dead() || fetchCnt_ >= resultRows_) return std::nullopt;
    return result_[static_cast<size_t>(fetchCnt_++)];
}

std::string OneSQL::freeSpaceText() const {
    return MyUtil::numberFormat(static_cast<double>(getSpaceSIze().value_or(0)));
}

bool OneSQL::loadTable(const std::string& createSql, const std::string& selectSql,
                       std::vector<SqlRow>& rows) {
    // At most twice: the automatic recovery runs once a run.
    for (int attempt = 0; attempt < 2 && !dead(); ++attempt) {
        loading_ = true;
        const bool ok = execute(createSql) && selectAction(selectSql, {}, rows);
        loading_ = false;
        if (ok) return true;
    }
    rows.clear();
    return false;
}

void OneSQL::reportStatementFailure(const SqlError& error) {
    if (loading_ && error.isDamage()) {
        // Damage found while the store starts is a save that failed to open.
        loading_ = false;
        openErrFlg = 1;
        recoverOrReport();
        return;
    }
    if (error.isStorageFailure()) {
        showWriteFailure();
        return;
    }
    disp_err_pop("SQLエラー<br>-------------------<br><br>" + std::to_string(error.code) + "<br>" +
                 error.message + "<br>" + error.detail);
}

bool OneSQL::copyToBackup() {
    const bool wasOpen = connIns_.isOpen();
    if (!wasOpen && !connIns_.open(dbFile_, SqlConnection::Mode::Create)) return false;
    // A backup that holds the game is the last safe copy of it: a save that holds none
    // (emptied, stripped of its table, unreadable) never takes its place. The copy counts as
    // failed, so it is tried again at the next switch.
    if (gameIn(connIns_) != GameTable::rows && backupHoldsGame()) {
        if (!wasOpen) connIns_.close();
        return false;
    }
    const std::string tmp = dbFileBackup_ + ".tmp";
    env_.files->removeFile(tmp);
    env_.files->removeFile(tmp + "-journal");
    bool ok = copyDatabase(connIns_, tmp, nullptr) && env_.files->renameFile(tmp, dbFileBackup_);
    if (!ok) env_.files->removeFile(tmp);
    if (!wasOpen) connIns_.close();
    return ok;
}

bool OneSQL::replaceSaveWithBackup() {
    connIns_.close();
    conn_.close();
    connMaster_.close();
    // A journal left beside the damaged save would be played into the restored one.
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        const std::string path = dbFile_ + side;
        if (env_.files->exists(path) && !env_.files->removeFile(path)) return false;
    }
    // The copy lands beside the save and is renamed over it: never a half-copied save.
    return env_.files->copyFile(dbFileBackup_, dbFile_);
}

void OneSQL::backupEXE() {
    if (dead() || !backUpupdFlg) return;
    // A failed copy keeps the mark, so the next scene switch tries again.
    if (copyToBackup()) backUpupdFlg = 0;
}

void OneSQL::_backup() {
    if (backFlg) return;
    backFlg = 1;
    bool ok = false;
    {
        SqlConnection test;
        ok = test.open(dbFileBackup_, SqlConnection::Mode::ReadOnly);
    }
    if (ok) ok = replaceSaveWithBackup();
    if (ok) {
        backUpupdFlg = 0;
        disp_err_pop("バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。");
    } else {
        disp_err_pop("バックアップデータから復旧できませんでした。");
    }
}

void OneSQL::disp_err_pop(const std::string& message, const std::string& buttonLabel,
                          std::function<void()> action) {
    openErrFlg = 4;
    errorMessage_ = message;
    screen_->show(message, buttonLabel, std::move(action));
}

uint64_t OneSQL::getDBSize() const {
    return env_.files->size(dbFile_).value_or(0);
}

std::optional<uint64_t> OneSQL::getSpaceSIze() const {
    return env_.files->freeSpace();
}

std::string OneSQL::fileDateToString(const std::string& file) const {
    auto ms = env_.files->modificationTimeMs(file);
    if (!ms) return "";
    rt::LocalTime t;
    if (env_.clock) {
        t = env_.clock->local(*ms);
    } else {
        t = rt::RealClock().local(*ms);
    }
    return std::to_string(t.year) + "年" + std::to_string(t.month) + "月" + std::to_string(t.day) + "日 " +
           std::to_string(t.hour) + "時" + std::to_string(t.minute) + "分" + std::to_string(t.second) + "秒";
}
