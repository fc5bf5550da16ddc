// A phone may kill the game at any moment, in the middle of a save. A child process saves
// a changing game state in a loop (with a backup every few saves, as scene switches make
// them) and is killed with SIGKILL at random moments, hundreds of times. After each kill
// the save must open cleanly and hold exactly the state of one save, the last one the
// child finished or the one it was writing, never a mix; the backup must always open and
// hold one whole state too.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "rt/files.h"
#include "rt/number.h"
#include "store/codec.h"
#include "store_fixture.h"

namespace {

using store_test::Row;

constexpr int ROUNDS = 500;
constexpr int MAX_KILL_DELAY_US = 25000;
// The child's first report: its store is open.
constexpr int OPENED = -1;

std::string longText(int g) {
    std::string s;
    while (s.size() < 3000) s += "しめじ" + std::to_string(g) + ";";
    return s;
}

std::shared_ptr<IntVector> ranks(int g) {
    auto v = std::make_shared<IntVector>(26);
    for (int i = 0; i < 26; ++i) (*v)[static_cast<size_t>(i)] = g + i;
    return v;
}

void fillTimes(IntVector& v, int g) {
    for (size_t i = 0; i < v.size(); ++i) v[i] = (g * 7 + static_cast<int>(i)) % 1000;
}

// The rows a save of generation g consists of (generation 0: nothing saved yet).
std::map<std::string, Row> expectedRows(int g) {
    std::map<std::string, Row> rows;
    if (g == 0) return rows;
    IntVector times(100);
    fillTimes(times, g);
    rows["gen"] = {std::to_string(g), "P"};
    rows["money"] = {rt::numberToString(g * 1.5 + 0.1), "P"};
    rows["name"] = {longText(g), "P"};
    rows["kinokoRank"] = {arrayTOcsv(Value(ranks(g))).text, "VI"};
    rows["kinokoTime"] = {arrayTOcsv(Value(std::make_shared<IntVector>(times))).text, "VI"};
    if (g % 2 == 1) rows["odd"] = {"1", "P"};
    return rows;
}

// The generation the rows hold, or -1 when they are no whole save.
int generationOf(const std::map<std::string, Row>& rows) {
    if (rows.empty()) return 0;
    auto it = rows.find("gen");
    if (it == rows.end() || !it->second.value) return -1;
    const int g = rt::toInt32(rt::stringToNumber(*it->second.value));
    return rows == expectedRows(g) ? g : -1;
}

OneSQL::Env diskEnv(const std::string& dir) {
    OneSQL::Env env;
    env.files = std::make_shared<rt::DiskFileSystem>(dir + "/storage", dir + "/install");
    env.files->makeDirectories(dir + "/storage");
    env.files->makeDirectories(dir + "/install");
    env.desktop = true;
    return env;
}

// The child: open the store as the game does, then save generation after generation,
// keeping its lists in the store and changing them in place, reporting each finished save.
[[noreturn]] void saveForever(const std::string& dir, int reportFd) {
    OneSQL owner("tavi", diskEnv(dir));
    MySqlLite store("tavi", owner);
    int g = store.data.get("gen").toInt32();
    // Open: the parent may now aim its kill at the saves.
    const int opened = OPENED;
    if (write(reportFd, &opened, sizeof opened) != static_cast<ssize_t>(sizeof opened)) _exit(1);
    auto times = std::make_shared<IntVector>(100);
    store.data.set("kinokoTime", Value(times));
    while (true) {
        ++g;
        store.data.set("gen", Value(g));
        store.data.set("money", Value(g * 1.5 + 0.1));
        store.data.set("name", Value(longText(g)));
        store.data.set("kinokoRank", Value(ranks(g)));
        fillTimes(*times, g);
        if (g % 2 == 1) {
            store.data.set("odd", Value(1));
        } else {
            store.data.remove("odd");
        }
        store.flush();
        if (owner.dead()) g = -2;  // reported as a failure
        if (write(reportFd, &g, sizeof g) != static_cast<ssize_t>(sizeof g) || g < 0) _exit(1);
        if (g % 3 == 0) store.backupEXE();
    }
}

TEST(Crash, KilledWhileSavingLeavesOneWholeSave) {
    const std::string dir = store_test::makeTempDir();
    std::mt19937 random(20270101);
    std::uniform_int_distribution<int> delay(0, MAX_KILL_DELAY_US);
    int loaded = 0;
    int killedMidSave = 0;

    for (int round = 0; round < ROUNDS; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            saveForever(dir, fds[1]);
        }
        close(fds[1]);
        // Most kills fall among the saves; every fifth may fall anywhere, the opening of the
        // store and its first backup included.
        if (round % 5 != 0) {
            int first = 0;
            ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
            ASSERT_EQ(first, OPENED) << "round " << round;
        }
        usleep(static_cast<useconds_t>(delay(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        int lastFinished = loaded;
        int reported;
        while (read(fds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported)) {
            if (reported == OPENED) continue;
            ASSERT_GE(reported, 0) << "the child's store failed in round " << round;
            lastFinished = reported;
        }
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        // The next start of the game: the store opens without any screen.
        {
            OneSQL owner("tavi", diskEnv(dir));
            MySqlLite store("tavi", owner);
            ASSERT_FALSE(owner.dead()) << owner.errorMessage() << " (round " << round << ")";
            ASSERT_EQ(store_test::integrityCheck(dir + "/storage/taviDB.db"), "ok") << "round " << round;
            const int g = generationOf(store_test::readRows(dir + "/storage/taviDB.db"));
            ASSERT_TRUE(g == lastFinished || g == lastFinished + 1)
                << "round " << round << ": loaded " << g << ", last finished save " << lastFinished;
            if (g == lastFinished + 1) ++killedMidSave;
            ASSERT_EQ(store.data.get("gen").toInt32(), g);
            loaded = g;

            const std::string backup = dir + "/storage/taviDB_BACKUP.db";
            ASSERT_EQ(store_test::integrityCheck(backup), "ok") << "round " << round;
            const int b = generationOf(store_test::readRows(backup));
            ASSERT_GE(b, 0) << "round " << round << ": the backup holds no whole save";
            ASSERT_LE(b, g);
        }
    }
    // The game went on saving through the kills. How many kills came after a save had reached
    // the disk but before the game heard of it depends on the machine's pace.
    EXPECT_GT(loaded, 0);
    RecordProperty("saves", loaded);
    RecordProperty("saves_on_disk_unreported", killedMidSave);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
