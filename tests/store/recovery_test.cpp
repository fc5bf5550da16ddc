// The save database's files at start-up: the backup, the master database, the free-space
// floor, the recovery from a save that does not open, and the error screen that stops the
// game from going on unsaved. Real files in a temporary folder, on the virtual platform,
// with the application root on the stage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "rt/runtime.h"
#include "rt/sprite.h"
#include "rt/text_field.h"
#include "rt/virtual_platform.h"
#include "shell/main.h"
#include "store/error_screen.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;

// 2019-03-05 09:07:03 UTC, and a day later (the virtual clock gives local time as UTC).
constexpr double BACKUP_TIME = 1551776823000.0;
constexpr double LATER = BACKUP_TIME + 86400000.0;

const std::string SAVE_FAILED_HEAD_1 =
    "<br> エラーコード：1\u3000\tセーブデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>";
const std::string SAVE_FAILED_HEAD_2 =
    "<br> エラーコード：2\u3000\tセーブデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>";
const std::string STEPS_1_2 =
    "<br> 【手順その１】<br>アプリを再起動してください。<br>"
    "<br> "
    "【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>"
    "端末の電源を再起動し、アプリを起動してください。<br>";
const std::string STEP_3_WITH_BACKUP_OF_2019 =
    "<br> "
    "【手順その3】<br>端末を再起動してもこのエラーが発生する場合は、<br>バックアップデータを使用します。<br>"
    "バックアップデータを使用するボタンを押してください。<br>バックアップは  【2019年3月5日 9時7分3秒】 "
    "までのデータになります。以降のデータは消失します。<br>"
    "<br>※ボタンを押した後は、<br>画面が切り替わるまでしばらくお待ちください。";
const std::string RESTORED = "バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。";
const std::string NOT_RESTORED = "バックアップデータから復旧できませんでした。";

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Marks a database file as one this program may read but not write (the header's write
// version), so that the write connection fails and the read connection opens.
void makeWriteOnlyFail(const std::string& path) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(18);
    f.put(3);
}

class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        dir = store_test::makeTempDir();
        fs::create_directories(dir + "/storage");
        fs::create_directories(dir + "/install");
    }
    void TearDown() override {
        stop();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A start of the app: the runtime, the root on the stage, then the store, as the root's
    // start-up opens it. `before` runs on the files first (free space, failures).
    void start(std::function<void(rt::VirtualFileSystem&)> before = nullptr) {
        rt::VirtualOptions o;
        o.settings.dataDir = dir + "/storage";
        o.settings.assetDir = dir + "/install";
        o.settings.device = device;
        platform = rt::makeVirtualPlatform(o);
        runtime = std::make_unique<rt::Runtime>(platform.services);
        root = std::make_shared<Main>();
        runtime->stage().addChild(root);
        if (before) before(*platform.files);
        MySqlLite::_resetAll();
        root->so = MySqlLite::getLocal("tavi");
    }
    void stop() {
        if (root) root->so.reset();
        MySqlLite::_resetAll();
        if (runtime && root) runtime->stage().removeChild(*root);
        root.reset();
        runtime.reset();
    }
    void restart(std::function<void(rt::VirtualFileSystem&)> before = nullptr) {
        stop();
        start(std::move(before));
    }

    MySqlLite& so() { return *root->so; }
    OneSQL& owner() { return so().oneSQL; }
    ErrorScreen& screen() { return *owner().errorScreen(); }

    // A save with one game value, backed up at a scene switch, then saved again.
    void playOnce() {
        start();
        so().data.set("money", Value(100));
        so().flush();
        so().backupEXE();
        so().data.set("money", Value(200));
        so().flush();
        stop();
    }

    void setTimes(double saveMs, double backupMs) {
        rt::DiskFileSystem disk(dir + "/storage", dir + "/install");
        ASSERT_TRUE(disk.setModificationTimeMs(dbPath(), saveMs));
        ASSERT_TRUE(disk.setModificationTimeMs(backupPath(), backupMs));
    }

    void tap(const rt::DisplayObject& target) {
        const rt::Rectangle b = target.getBounds(nullptr);
        const rt::Point p = target.localToGlobal({b.x + b.width / 2, b.y + b.height / 2});
        runtime->pointerDown(p.x, p.y);
        runtime->pointerUp(p.x, p.y);
        runtime->step(1);
    }

    bool screenOnTop() {
        return screen().shown() && screen().mc->parent() == root.get() &&
               root->getChildIndex(*screen().mc) == root->numChildren() - 1;
    }

    std::string dbPath() const { return dir + "/storage/taviDB.db"; }
    std::string backupPath() const { return dir + "/storage/taviDB_BACKUP.db"; }
    std::string masterPath() const { return dir + "/install/taviDB_Master.db"; }

    std::string dir;
    std::string device = "desktop";
    rt::VirtualPlatform platform;
    std::unique_ptr<rt::Runtime> runtime;
    std::shared_ptr<Main> root;
};

TEST_F(Recovery, NewInstallGetsABackupAtOnceAndOneAfterEachWrite) {
    start();
    EXPECT_FALSE(owner().dead());
    EXPECT_EQ(owner().firstFLg, 1);
    // The first backup is the new, empty database: the table is made after it.
    ASSERT_TRUE(fs::exists(backupPath()));
    EXPECT_EQ(store_test::integrityCheck(backupPath()), "ok");
    EXPECT_TRUE(store_test::readRows(backupPath()).empty());

    so().data.set("ini", Value(1));
    so().flush();
    EXPECT_EQ(owner().backUpupdFlg, 1);
    so().backupEXE();
    EXPECT_EQ(owner().backUpupdFlg, 0);
    EXPECT_EQ(store_test::readRows(backupPath())["ini"], (store_test::Row{"1", "P"}));

    // Nothing written since: the copy is not made again.
    rt::DiskFileSystem(dir + "/storage", dir + "/install").setModificationTimeMs(backupPath(), BACKUP_TIME);
    so().backupEXE();
    EXPECT_EQ(platform.files->modificationTimeMs(backupPath()), BACKUP_TIME);
    EXPECT_FALSE(fs::exists(backupPath() + ".tmp"));

    restart();
    EXPECT_EQ(owner().firstFLg, 0);
    EXPECT_EQ(*so().data.get("ini").asText(), "1");
}

TEST_F(Recovery, FailedBackupCopyKeepsTheOldBackupAndTriesAgain) {
    start();
    so().data.set("money", Value(1));
    so().flush();
    so().backupEXE();
    so().data.set("money", Value(2));
    so().flush();
    platform.files->failNext(rt::FileOp::rename, "BACKUP");
    so().backupEXE();
    EXPECT_EQ(owner().backUpupdFlg, 1);
    EXPECT_FALSE(owner().dead());
    EXPECT_FALSE(screen().shown());
    EXPECT_EQ(store_test::integrityCheck(backupPath()), "ok");
    EXPECT_EQ(store_test::readRows(backupPath())["money"].value, "1");
    EXPECT_FALSE(fs::exists(backupPath() + ".tmp"));

    // The next scene switch tries again; the write connection is still open for saves.
    so().backupEXE();
    EXPECT_EQ(owner().backUpupdFlg, 0);
    EXPECT_EQ(store_test::readRows(backupPath())["money"].value, "2");
    so().data.set("money", Value(3));
    so().flush();
    EXPECT_EQ(store_test::readRows(dbPath())["money"].value, "3");
}

struct SpaceCase {
    uint64_t free;
    bool refused;
};

class FreeSpace : public Recovery, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(FreeSpace, BelowFiftyMillionBytesTheStoreRefusesToStart) {
    start([](rt::VirtualFileSystem& f) { f.setFreeSpace(GetParam().free); });
    EXPECT_EQ(owner().dead(), GetParam().refused);
    if (GetParam().refused) {
        EXPECT_EQ(owner().errorMessage(),
                  "空き容量が不足しています。<br>50MB 以上の空き容量が必要です<br>残容量：49,999,999 byte");
        EXPECT_FALSE(screen().errBtn->visible());
        EXPECT_FALSE(fs::exists(dbPath()));
        // The game goes on in memory; nothing reaches a file.
        so().data.set("ini", Value(1));
        so().flush();
        EXPECT_FALSE(fs::exists(dbPath()));
    } else {
        EXPECT_FALSE(screen().shown());
        EXPECT_TRUE(fs::exists(dbPath()));
    }
}

INSTANTIATE_TEST_SUITE_P(Floor, FreeSpace,
                         ::testing::Values(SpaceCase{50'000'000, false}, SpaceCase{49'999'999, true}));

TEST_F(Recovery, PhoneWithoutMasterDatabaseStops) {
    device = "ios";
    start();
    EXPECT_TRUE(owner().dead());
    EXPECT_EQ(owner().errorMessage(), "マスターデータが存在しません");
    EXPECT_FALSE(screen().errBtn->visible());
}

TEST_F(Recovery, DesktopMakesTheMissingMasterDatabase) {
    ASSERT_FALSE(fs::exists(masterPath()));
    start();
    EXPECT_FALSE(owner().dead());
    EXPECT_FALSE(screen().shown());
    EXPECT_TRUE(fs::exists(masterPath()));
}

TEST_F(Recovery, DesktopStartsWhenTheMasterDatabaseCannotBeMade) {
    // An install folder that cannot exist: its parent is a file.
    writeBytes(dir + "/plain-file", "x");
    OneSQL::Env env;
    env.files = std::make_shared<rt::VirtualFileSystem>(dir + "/storage", dir + "/plain-file/install");
    env.desktop = true;
    OneSQL owner("tavi", env);
    EXPECT_FALSE(owner.dead()) << owner.errorMessage();
    // On a phone the same install is broken.
    env.desktop = false;
    OneSQL phone("tavi", env);
    EXPECT_EQ(phone.errorMessage(), "マスターデータが存在しません");
}

TEST_F(Recovery, PhoneWithTheBuiltMasterDatabaseStarts) {
    device = "android";
    fs::copy_file(rt::defaultAssetDir() + "/taviDB_Master.db", masterPath());
    start();
    EXPECT_FALSE(owner().dead());
    EXPECT_FALSE(screen().shown());
}

TEST_F(Recovery, DamagedMasterDatabaseShowsCodeThreeWithoutButton) {
    writeBytes(masterPath(), std::string(4096, 'm'));
    start();
    EXPECT_EQ(
        owner().errorMessage(),
        "<br> "
        "エラーコード：3\u3000マスターデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" +
            STEPS_1_2);
    EXPECT_FALSE(screen().errBtn->visible());
}

TEST_F(Recovery, SaveThatCannotBeWrittenAndIsNewerOffersTheRestore) {
    playOnce();
    makeWriteOnlyFail(dbPath());
    setTimes(LATER, BACKUP_TIME);
    start();
    EXPECT_EQ(owner().errorMessage(), SAVE_FAILED_HEAD_2 + STEPS_1_2 + STEP_3_WITH_BACKUP_OF_2019);
    EXPECT_EQ(owner().autoRekabari, 1);
    ASSERT_TRUE(screen().errBtn->visible());
    EXPECT_EQ(screen().errBtnText->text(), "バックアップデータを使う");

    tap(*screen().errBtn);
    EXPECT_EQ(owner().errorMessage(), RESTORED);
    EXPECT_FALSE(screen().errBtn->visible());
    EXPECT_EQ(owner().backUpupdFlg, 0);
    EXPECT_EQ(readBytes(dbPath()), readBytes(backupPath()));

    // Nothing is written until the restart, which opens the restored save.
    so().data.set("money", Value(999));
    so().flush();
    EXPECT_EQ(readBytes(dbPath()), readBytes(backupPath()));
    restart();
    EXPECT_FALSE(owner().dead());
    EXPECT_EQ(*so().data.get("money").asText(), "100");
}

TEST_F(Recovery, RestoreRunsOnlyOnce) {
    playOnce();
    makeWriteOnlyFail(dbPath());
    setTimes(LATER, BACKUP_TIME);
    start();
    owner()._backup();
    ASSERT_EQ(owner().errorMessage(), RESTORED);
    // A second press (or a later backup) changes nothing.
    store_test::execOn(backupPath(), "UPDATE etc_data_tavi SET value = '7'");
    const std::string restored = readBytes(dbPath());
    owner()._backup();
    EXPECT_EQ(readBytes(dbPath()), restored);
    EXPECT_EQ(owner().errorMessage(), RESTORED);
}

TEST_F(Recovery, UnreadableNewerSaveShowsCodeOne) {
    playOnce();
    writeBytes(dbPath(), std::string(8192, 'x'));
    setTimes(LATER, BACKUP_TIME);
    start();
    EXPECT_EQ(owner().errorMessage(), SAVE_FAILED_HEAD_1 + STEPS_1_2 + STEP_3_WITH_BACKUP_OF_2019);
}

TEST_F(Recovery, SaveNotNewerThanItsBackupIsReplacedSilently) {
    playOnce();
    writeBytes(dbPath(), std::string(8192, 'x'));
    // A journal of the damaged save must not be played into the restored one.
    writeBytes(dbPath() + "-journal", std::string(4096, 'j'));
    setTimes(BACKUP_TIME, BACKUP_TIME);  // equal times count as not newer
    start();
    EXPECT_FALSE(owner().dead());
    EXPECT_FALSE(screen().shown());
    EXPECT_EQ(owner().autoRekabari, 1);
    EXPECT_EQ(*so().data.get("money").asText(), "100");
    EXPECT_FALSE(fs::exists(dbPath() + "-journal"));
    so().data.set("money", Value(300));
    so().flush();
    EXPECT_EQ(store_test::readRows(dbPath())["money"].value, "300");
}

TEST_F(Recovery, AutomaticRecoveryIsTriedOnceThenTheRestoreFailsOnABadBackup) {
    playOnce();
    writeBytes(dbPath(), std::string(8192, 'x'));
    writeBytes(backupPath(), std::string(8192, 'y'));
    setTimes(BACKUP_TIME, BACKUP_TIME);
    start();
    // The backup was copied in, and failed too: the screen names the second opening's code.
    EXPECT_EQ(owner().errorMessage(), SAVE_FAILED_HEAD_1 + STEPS_1_2 + STEP_3_WITH_BACKUP_OF_2019);
    tap(*screen().errBtn);
    EXPECT_EQ(owner().errorMessage(), NOT_RESTORED);
    EXPECT_FALSE(screen().errBtn->visible());
}

TEST_F(Recovery, RestoreWhoseCopyFailsSaysSo) {
    playOnce();
    makeWriteOnlyFail(dbPath());
    setTimes(LATER, BACKUP_TIME);
    start();
    const std::string before = readBytes(dbPath());
    platform.files->failNext(rt::FileOp::copy);
    owner()._backup();
    EXPECT_EQ(owner().errorMessage(), NOT_RESTORED);
    EXPECT_EQ(readBytes(dbPath()), before);
}

TEST_F(Recovery, FailingSaveWithoutBackupOffersNoRestore) {
    playOnce();
    writeBytes(dbPath(), std::string(8192, 'x'));
    fs::remove(backupPath());
    start();
    EXPECT_EQ(owner().errorMessage(), SAVE_FAILED_HEAD_1 + STEPS_1_2);
    EXPECT_FALSE(screen().errBtn->visible());
}

// --- saves that open but hold no game, or are damaged inside

constexpr int PAGE = 4096;

// Writes over one page of a database file (page 1 is the schema, page 2 the game's table,
// page 3 the index of its keys).
void damagePage(const std::string& path, int page) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((page - 1) * PAGE);
    const std::string junk(PAGE, '\x5a');
    f.write(junk.data(), PAGE);
}

struct DamageCase {
    const char* name;
    std::function<void(const std::string& save)> damage;
    bool gameless;  // it holds no game, but is a sound database
    friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
};

const DamageCase DAMAGE_CASES[] = {
    {"ZeroLength", [](const std::string& save) { fs::resize_file(save, 0); }, true},
    {"TableDropped", [](const std::string& save) { store_test::execOn(save, "DROP TABLE etc_data_tavi"); },
     true},
    {"ColumnsLost",
     [](const std::string& save) {
         store_test::execOn(save, "DROP TABLE etc_data_tavi; CREATE TABLE etc_data_tavi (x TEXT)");
     },
     true},
    {"TablePageDamaged", [](const std::string& save) { damagePage(save, 2); }, false},
    // Damage the start-up's reads never reach; a later save would.
    {"IndexPageDamaged", [](const std::string& save) { damagePage(save, 3); }, false},
};

class DamagedSave : public Recovery, public ::testing::WithParamInterface<DamageCase> {
protected:
    void damage() { GetParam().damage(dbPath()); }
};

TEST_P(DamagedSave, NewerThanTheBackupOffersTheRestoreAndTheGameComesBack) {
    playOnce();
    damage();
    setTimes(LATER, BACKUP_TIME);
    const std::string backup = readBytes(backupPath());
    start();
    EXPECT_TRUE(owner().dead());
    EXPECT_EQ(owner().errorMessage(), SAVE_FAILED_HEAD_1 + STEPS_1_2 + STEP_3_WITH_BACKUP_OF_2019);
    ASSERT_TRUE(screen().errBtn->visible());
    EXPECT_EQ(so().data.size(), 0u);
    // The scene switches under the screen copy nothing over the backup.
    so().data.set("bookRank", Value(1));
    so().flush();
    so().backupEXE();
    EXPECT_EQ(readBytes(backupPath()), backup);

    tap(*screen().errBtn);
    EXPECT_EQ(owner().errorMessage(), RESTORED);
    restart();
    EXPECT_FALSE(owner().dead()) << owner().errorMessage();
    EXPECT_EQ(so().data.get("money").text(), "100");
}

TEST_P(DamagedSave, NotNewerThanTheBackupIsMendedSilently) {
    playOnce();
    damage();
    setTimes(BACKUP_TIME, BACKUP_TIME);
    start();
    EXPECT_FALSE(owner().dead()) << owner().errorMessage();
    EXPECT_EQ(owner().autoRekabari, 1);
    EXPECT_EQ(so().data.get("money").text(), "100");
    so().data.set("money", Value(300));
    so().flush();
    EXPECT_EQ(store_test::readRows(dbPath())["money"].value, "300");
}

TEST_P(DamagedSave, WithoutAGameInTheBackup) {
    playOnce();
    damage();
    // A backup of a new install: a database without the game's table.
    fs::remove(backupPath());
    store_test::execOn(backupPath(), "CREATE TABLE other (a)");
    setTimes(LATER, BACKUP_TIME);
    start();
    if (GetParam().gameless) {
        // Nothing to lose: the save starts as a new install's does.
        EXPECT_FALSE(owner().dead()) << owner().errorMessage();
        EXPECT_EQ(so().data.size(), 0u);
    } else {
        EXPECT_TRUE(owner().dead());
        EXPECT_EQ(owner().errorMessage().rfind(SAVE_FAILED_HEAD_1, 0), 0u) << owner().errorMessage();
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, DamagedSave, ::testing::ValuesIn(DAMAGE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recovery, DamageMetDuringPlayStopsTheStoreAndTheNextStartOffersTheBackup) {
    playOnce();
    start();
    ASSERT_FALSE(owner().dead());
    damagePage(dbPath(), 3);  // the index a save looks its keys up in
    so().data.set("money", Value(300));
    so().flush();
    EXPECT_TRUE(owner().dead());
    EXPECT_EQ(owner().errorMessage().rfind("SQLエラー<br>", 0), 0u) << owner().errorMessage();
    EXPECT_FALSE(screen().errBtn->visible());
    stop();

    setTimes(LATER, BACKUP_TIME);
    start();
    EXPECT_EQ(owner().errorMessage(), SAVE_FAILED_HEAD_1 + STEPS_1_2 + STEP_3_WITH_BACKUP_OF_2019);
    EXPECT_TRUE(screen().errBtn->visible());
}

TEST_F(Recovery, AZeroLengthSaveWithoutBackupIsANewInstall) {
    writeBytes(dbPath(), "");
    start();
    EXPECT_FALSE(owner().dead()) << owner().errorMessage();
    EXPECT_FALSE(screen().shown());
    so().data.set("ini", Value(1));
    so().flush();
    so().backupEXE();
    EXPECT_EQ(store_test::readRows(backupPath())["ini"].value, "1");
}

TEST_F(Recovery, TheBackupOfAGameIsNeverReplacedByASaveWithout) {
    const std::pair<const char*, const char*> cases[] = {
        {"rows deleted", "DELETE FROM etc_data_tavi"},
        {"table dropped", "DROP TABLE etc_data_tavi"},
        {"columns lost", "DROP TABLE etc_data_tavi; CREATE TABLE etc_data_tavi (x TEXT)"},
    };
    for (const auto& [what, sql] : cases) {
        SCOPED_TRACE(what);
        fs::remove_all(dir + "/storage");
        fs::create_directories(dir + "/storage");
        playOnce();
        const std::string backup = readBytes(backupPath());
        start();
        ASSERT_FALSE(owner().dead());
        // The save loses the game while the game runs; the next scene switch comes.
        store_test::execOn(dbPath(), sql);
        owner().backUpupdFlg = 1;
        so().backupEXE();
        EXPECT_EQ(readBytes(backupPath()), backup);
        EXPECT_EQ(owner().backUpupdFlg, 1) << "tried again at the next switch";
        EXPECT_FALSE(owner().dead());
        stop();
    }
}

TEST_F(Recovery, TableThatCannotBeMadeShowsTheSqlErrorWithoutButton) {
    store_test::execOn(dbPath(), "CREATE TABLE x (a); CREATE INDEX etc_data_tavi ON x (a)");
    start();
    EXPECT_TRUE(owner().dead());
    EXPECT_EQ(owner().errorMessage().rfind("SQLエラー<br>-------------------<br><br>1<br>", 0), 0u)
        << owner().errorMessage();
    EXPECT_NE(owner().errorMessage().find("there is already an index named etc_data_tavi"),
              std::string::npos);
    EXPECT_FALSE(screen().errBtn->visible());
    EXPECT_EQ(so().data.size(), 0u);
}

TEST_F(Recovery, AFolderThatTakesNoNewFilesIsFoundWhenTheStoreOpens) {
    playOnce();
    const std::string saved = readBytes(dbPath());
    const auto savedTime = fs::last_write_time(dbPath());
    // A normal start leaves the save as it was, to the byte and the time.
    start();
    EXPECT_FALSE(owner().dead());
    stop();
    EXPECT_EQ(readBytes(dbPath()), saved);
    EXPECT_EQ(fs::last_write_time(dbPath()), savedTime);

    // The save reads well, but no undo journal can be made beside it (the journal's place
    // leads through a plain file): every write would fail. The superuser meets this too.
    writeBytes(dir + "/a-file", "not a folder");
    fs::create_symlink(dir + "/a-file/journal", dbPath() + "-journal");
    const std::string writeFailed =
        "データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>"
        "残容量：";
    start();
    EXPECT_TRUE(owner().dead()) << "before any play";
    EXPECT_EQ(owner().errorMessage().rfind(writeFailed, 0), 0u) << owner().errorMessage();
    EXPECT_TRUE(screen().shown());
    EXPECT_FALSE(screen().errBtn->visible());
    EXPECT_EQ(owner().autoRekabari, 0) << "the save is sound: nothing is restored over it";
    stop();
    EXPECT_EQ(readBytes(dbPath()), saved);
    EXPECT_EQ(readBytes(backupPath()).empty(), false);

    if (::geteuid() != 0) {
        // A storage folder without write permission, for everyone else.
        fs::remove(dbPath() + "-journal");
        fs::permissions(dir + "/storage", fs::perms::owner_read | fs::perms::owner_exec);
        start();
        EXPECT_EQ(owner().errorMessage().rfind(writeFailed, 0), 0u) << owner().errorMessage();
        stop();
        fs::permissions(dir + "/storage", fs::perms::owner_all);
    }
}

// --- the screen itself

TEST_F(Recovery, ScreenCoversTheDisplayAndStaysOnTopEveryFrame) {
    start([](rt::VirtualFileSystem& f) { f.setFreeSpace(1); });
    ASSERT_TRUE(screenOnTop());
    EXPECT_EQ(screen().textF->x(), 50);
    EXPECT_EQ(screen().textF->y(), 50);
    EXPECT_EQ(screen().textF->boxWidth(), 540);
    EXPECT_TRUE(screen().textF->wordWrap());
    EXPECT_DOUBLE_EQ(screen().textF->boxHeight(), screen().textF->textHeight() + 20);
    EXPECT_EQ(screen().textF->text(),
              "空き容量が不足しています。\r50MB 以上の空き容量が必要です\r残容量：1 byte");

    // The display set-up measures a taller display after the store opened.
    root->displayWidth = 640;
    root->displaynHeight = 1270;
    // Scenes and curtains come later, on top of the root.
    auto scene = std::make_shared<rt::Sprite>();
    root->addChild(scene);
    ASSERT_FALSE(screenOnTop());
    runtime->step(1);
    EXPECT_TRUE(screenOnTop());
    const rt::Rectangle sheet = screen().bitmap->getBounds(nullptr);
    EXPECT_EQ(sheet.width, 640);
    EXPECT_EQ(sheet.height, 1270);
    EXPECT_EQ(screen().mc->localToGlobal({0, 0}).y, -75);

    // While the app is suspended nothing is raised; back within one frame on resumption.
    root->chudanFlg = 1;
    root->addChild(std::make_shared<rt::Sprite>());
    runtime->step(1);
    EXPECT_FALSE(screenOnTop());
    root->chudanFlg = 0;
    runtime->step(1);
    EXPECT_TRUE(screenOnTop());
}

TEST_F(Recovery, TapsReachNothingBeneathTheScreen) {
    start([](rt::VirtualFileSystem& f) { f.setFreeSpace(1); });
    auto button = std::make_shared<rt::Sprite>();
    button->graphics().beginFill(0xff0000);
    button->graphics().drawRect(0, 0, 640, 1120);
    int presses = 0;
    button->addEventListener(rt::MouseEvent::MOUSE_DOWN, [&](rt::MouseEvent&) { ++presses; });
    root->addChildAt(button, 0);
    runtime->step(1);
    runtime->pointerDown(320, 900);
    runtime->pointerUp(320, 900);
    runtime->step(1);
    EXPECT_EQ(presses, 0);
}

TEST_F(Recovery, LaterScreenReplacesTheButtonAndItsAction) {
    start();
    int first = 0;
    owner().disp_err_pop("one", "ボタン", [&] { ++first; });
    ASSERT_TRUE(screen().errBtn->visible());
    EXPECT_DOUBLE_EQ(screen().errBtn->y(), screen().textF->y() + screen().textF->height());
    EXPECT_EQ(screen().errBtn->x(), 100);
    EXPECT_DOUBLE_EQ(screen().errBtnText->boxWidth(), screen().errBtnText->textWidth() + 20);
    tap(*screen().errBtn);
    EXPECT_EQ(first, 1);

    int second = 0;
    owner().disp_err_pop("two", "もう一度", [&] { ++second; });
    tap(*screen().errBtn);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(screen().textF->text(), "two");
    EXPECT_EQ(screen().errBtnText->text(), "もう一度");
}

}  // namespace
