// The flush: which keys reach the database, how they are written, and what a restart
// gives back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "fault_vfs.h"
#include "game_state.h"
#include "store/codec.h"
#include "store_fixture.h"

namespace {

using store_test::Row;
using store_test::StoreFixture;

// NaN is unequal to itself, so the checks below look for it with std::isnan or by its stored text,
// not with ==.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Base of the fixtures below. Tests change store->data, flush, then read the file back with
// rows(), or call reopen() to see what a restart loads.
class Flush : public StoreFixture {
protected:
    // Flushes and tells how many statements reached the database.
    uint64_t flushCounting() {
        // The counter runs on for the life of the owner, so only the difference belongs to this
        // flush. BEGIN and COMMIT count too: one changed key gives 3, two give 4, and 0 means that
        // not even a transaction was started.
        const uint64_t before = owner->statementCount();
        store->flush();
        return owner->statementCount() - before;
    }
};

TEST_F(Flush, NothingChangedRunsNoStatementAndLeavesNoMark) {
    open();
    EXPECT_EQ(flushCounting(), 0u);
    EXPECT_EQ(owner->backUpupdFlg, 0);

    store->data.set("money", Value(12.5));
    store->data.set("kinokoRank", Value(std::make_shared<IntVector>(26, 0)));
    store->flush();
    // The flush above raised this mark. It is cleared by hand so that the check after the idle
    // flush can tell whether that flush raised it again.
    owner->backUpupdFlg = 0;
    // SQLite's own count of rows changed through this connection, a second witness beside the
    // statement counter. It already includes the two inserts, hence the value taken before.
    const int changesBefore = sqlite3_total_changes(owner->writeConnection().handle());
    EXPECT_EQ(flushCounting(), 0u);
    EXPECT_EQ(sqlite3_total_changes(owner->writeConnection().handle()), changesBefore);
    EXPECT_EQ(owner->backUpupdFlg, 0);

    // Loaded values compare equal to themselves after a restart too.
    reopen();
    EXPECT_EQ(flushCounting(), 0u);
}

TEST_F(Flush, WholeSavedGameUnchangedRunsNoSql) {
    open();
    store_test::putGameState(store->data, 1);
    store->flush();
    const auto written = rows();
    ASSERT_EQ(written.size(), 63u);
    EXPECT_EQ(written.at("kinokoUsed").type, "VI");
    EXPECT_EQ(written.at("money").type, "P");

    // After a restart every value is back as text; the same game saved again writes nothing.
    reopen();
    // Taken after reopen(), since the new connection counts its changes from zero. That lets the
    // check below expect exactly 0 instead of a difference.
    sqlite3* db = owner->writeConnection().handle();
    EXPECT_EQ(flushCounting(), 0u);
    // This puts typed values over the loaded ones. The flush must find them equal to what the rows
    // gave back, or each start of the game would rewrite the save.
    store_test::putGameState(store->data, 1);
    EXPECT_EQ(flushCounting(), 0u);
    EXPECT_EQ(sqlite3_total_changes(db), 0);
    EXPECT_EQ(owner->backUpupdFlg, 0);
    EXPECT_EQ(rows(), written);

    // All 63 values have to differ between states 1 and 2. One that stayed the same would be
    // skipped and the count would fall below 65.
    store_test::putGameState(store->data, 2);
    EXPECT_EQ(flushCounting(), 65u);  // begin, 63 updates, commit
}

TEST_F(Flush, NewKeyIsInsertedOnceWithItsText) {
    open();
    store->data.set("bookRank", Value(12));
    // The sum is not the double nearest to 0.3. A text cut to fewer digits, such as 0.3, would
    // load as another number and fail the exact comparison after the restart.
    store->data.set("money", Value(0.1 + 0.2));
    store->data.set("name", Value("しいたけ"));
    store->data.set("flag", Value(true));
    store->flush();
    EXPECT_EQ(owner->backUpupdFlg, 1);
    EXPECT_EQ(flushCounting(), 0u);
    auto r = rows();
    EXPECT_EQ(r["bookRank"], (Row{"12", "P"}));
    // Reals keep every digit: the player's money reads back bit for bit.
    EXPECT_EQ(r["money"], (Row{"0.30000000000000004", "P"}));
    EXPECT_EQ(r["name"], (Row{"しいたけ", "P"}));
    EXPECT_EQ(r["flag"], (Row{"true", "P"}));

    reopen();
    EXPECT_EQ(*store->data.get("bookRank").asText(), "12");
    EXPECT_EQ(store->data.get("money").number(), 0.1 + 0.2);
    // The text "true" in the row comes back as a boolean, unlike "12", which stays text.
    EXPECT_EQ(store->data.get("flag").asBool(), true);
}

TEST_F(Flush, SingleValueComparedLooselyWithWhatWasLoaded) {
    open();
    store->data.set("exp", Value(5));
    store->data.set("review", Value(true));
    store->flush();
    reopen();
    // Makes sure that the next flush really compares a number with a loaded text, 5 with "5", and
    // not two numbers.
    ASSERT_TRUE(store->data.get("exp").isText());

    store->data.set("exp", Value(5));
    // The loaded value is the boolean true, and true equals 1 in a loose comparison, so the row
    // keeps its text "true".
    store->data.set("review", Value(1));
    EXPECT_EQ(flushCounting(), 0u);

    store->data.set("exp", Value(5.5));
    // The text "true" does not loosely equal the boolean true, because as a number it is NaN. The
    // row is therefore updated although its text stays the same, which makes this the second
    // update counted below.
    store->data.set("review", Value("true"));
    EXPECT_EQ(flushCounting(), 4u);  // begin, two updates, commit
    EXPECT_EQ(rows()["exp"], (Row{"5.5", "P"}));
    // What was written is what the next flush compares with: the number 5.5 itself.
    store->data.set("exp", Value("5.5"));
    EXPECT_EQ(flushCounting(), 0u);
}

// A single NaN differs even from the NaN remembered from the last flush, so it counts as changed
// each time and marks the backup as due again. A NaN inside a list does not do this, as
// SavingLeavesTheGameListsAsTheyAre shows.
TEST_F(Flush, NaNIsWrittenAtEveryFlush) {
    open();
    store->data.set("feverBonus", Value(NaN));
    store->flush();
    EXPECT_EQ(rows()["feverBonus"], (Row{"NaN", "P"}));
    owner->backUpupdFlg = 0;
    EXPECT_GT(flushCounting(), 0u);
    EXPECT_EQ(owner->backUpupdFlg, 1);
}

TEST_F(Flush, NoValueDeletesTheRowAtEveryFlush) {
    open();
    store->data.set("op", Value(0));
    store->flush();
    // Null and undefined both mean that there is no row. This test uses null first and undefined
    // later, and both must lead to a delete.
    store->data.set("op", Value::null());
    store->flush();
    EXPECT_EQ(rows().count("op"), 0u);
    owner->backUpupdFlg = 0;
    store->data.set("op", Value());
    EXPECT_EQ(flushCounting(), 3u);  // begin, delete, commit: again, although no row is left
    EXPECT_EQ(owner->backUpupdFlg, 1);
    reopen();
    EXPECT_FALSE(store->data.has("op"));
}

TEST_F(Flush, KeyTakenOutOfDataIsDeletedAndStaysGone) {
    open();
    store->data.set("useMovieInter", Value(1));
    store->data.set("ini", Value(1));
    store->flush();
    store->data.remove("useMovieInter");
    store->flush();
    EXPECT_EQ(rows().count("useMovieInter"), 0u);
    // A key taken out is deleted once and then forgotten. A key kept in data with no value is
    // different: its delete is repeated at each flush.
    EXPECT_EQ(flushCounting(), 0u);
    reopen();
    EXPECT_FALSE(store->data.has("useMovieInter"));
    EXPECT_TRUE(store->data.has("ini"));
}

TEST_F(Flush, ListChangedInPlaceIsNoticed) {
    open();
    auto kinokoRank = std::make_shared<IntVector>(26, 0);
    // The store is handed the same list the test keeps, and the change below is made without
    // another set(). The flush can notice it only by comparing contents with a copy of its own; a
    // remembered pointer would always look unchanged.
    store->data.set("kinokoRank", Value(kinokoRank));
    store->flush();
    (*kinokoRank)[18] = 7;
    EXPECT_EQ(flushCounting(), 3u);
    reopen();
    // reopen() builds a new list from the row. The old kinokoRank pointer no longer has any tie to
    // the store, so later changes must go through this one.
    auto loaded = store->data.get("kinokoRank").intVector();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 26u);
    EXPECT_EQ((*loaded)[18], 7);

    // After a load, the game works on the loaded list and the store still notices.
    (*loaded)[1] = 3;
    EXPECT_EQ(flushCounting(), 3u);
    reopen();
    EXPECT_EQ((*store->data.get("kinokoRank").intVector())[1], 3);
}

TEST_F(Flush, ChangingTheKindOfAValueRewritesItsTag) {
    open();
    store->data.set("used", Value(std::make_shared<IntVector>(IntVector{1, 2})));
    store->flush();
    // The elements are the same 1 and 2, only the container differs. Comparing elements alone
    // would leave the old tag in the row, and a restart would load the wrong kind of list.
    store->data.set("used", Value(std::make_shared<ValueArray>(ValueArray{Value(1), Value(2)})));
    store->flush();
    EXPECT_EQ(rows()["used"], (Row{"1\n2\n", "A"}));
    store->data.set("used", Value(3));
    store->flush();
    EXPECT_EQ(rows()["used"], (Row{"3", "P"}));
    // The kind stays a single value and "3" loosely equals 3, so neither text nor tag needs
    // writing.
    store->data.set("used", Value("3"));
    EXPECT_EQ(flushCounting(), 0u);
}

TEST_F(Flush, SavingLeavesTheGameListsAsTheyAre) {
    open();
    auto a = std::make_shared<ValueArray>(
        ValueArray{Value(), Value(NaN), Value("undefined"), Value::null(), Value(0), Value("")});
    auto reals = std::make_shared<NumberVector>(NumberVector{NaN, 1});
    store->data.set("a", Value(a));
    store->data.set("reals", Value(reals));
    store->flush();
    // Each element ends with a newline. Undefined, NaN and the text "undefined" all become empty,
    // null becomes the word null, 0 stays 0, and the empty text is again empty: six elements, six
    // newlines.
    EXPECT_EQ(rows()["a"], (Row{"\n\n\nnull\n0\n\n", "A"}));
    // In a list of reals NaN is written as 0, not as an empty element as in a mixed array.
    EXPECT_EQ(rows()["reals"], (Row{"0\n1\n", "VN"}));
    // The replacements above are made only for the text. Had they been made in the shared lists,
    // the running game would suddenly see 0 or an empty text where it had NaN or undefined.
    EXPECT_TRUE((*a)[0].isUndefined());
    EXPECT_TRUE(std::isnan(*(*a)[1].asDouble()));
    EXPECT_TRUE(std::isnan((*reals)[0]));
    // Unchanged since: nothing to write, although the texts would read back otherwise.
    EXPECT_EQ(flushCounting(), 0u);

    reopen();
    auto back = store->data.get("a").array();
    ASSERT_TRUE(back);
    // Both sides are compared in serialized form, which looks at the elements and not at the
    // pointers. The saved text cannot tell the first three elements from an empty text, so they
    // load as "", and null loads as the text "null".
    EXPECT_EQ(serializeList(Value(back)),
              serializeList(Value(std::make_shared<ValueArray>(
                  ValueArray{Value(""), Value(""), Value(""), Value("null"), Value("0"), Value("")}))));
}

TEST_F(Flush, EmptyListsKeepTheirKind) {
    open();
    store->data.set("none", Value(std::make_shared<ValueArray>()));
    store->data.set("noFlags", Value(std::make_shared<BoolVector>()));
    store->flush();
    EXPECT_EQ(rows()["none"], (Row{"", "A"}));
    // Both lists have the same empty text, so the tag is all that tells a restart which kind to
    // build.
    EXPECT_EQ(rows()["noFlags"], (Row{"", "VB"}));
    reopen();
    EXPECT_TRUE(store->data.get("none").array() && store->data.get("none").array()->empty());
    EXPECT_TRUE(store->data.get("noFlags").list<BoolVector>());
}

TEST_F(Flush, LoadedDataIsACopyOfWhatTheStoreRemembers) {
    open();
    store->data.set("rows", Value(std::make_shared<ValueArray>(ValueArray{
                                Value(std::make_shared<ValueArray>(ValueArray{Value(1), Value(true)}))})));
    store->flush();
    reopen();
    // The copy the store remembers must be deep. If only the outer array were copied, the inner
    // row would be shared, the change below would alter both sides and the flush would see no
    // difference.
    auto rowsValue = store->data.get("rows").array();
    ASSERT_TRUE(rowsValue);
    // Changing a nested cell of the loaded array is a change.
    (*(*rowsValue)[0].array())[0] = Value("2");
    EXPECT_GT(flushCounting(), 0u);
    // In a nested array each cell ends with a tab and each row with a newline. The tag AA sets it
    // apart from a flat array.
    EXPECT_EQ(rows()["rows"], (Row{"2\ttrue\t\n", "AA"}));
}

TEST_F(Flush, SecondPrefixSharesTheFileWithItsOwnTable) {
    open();
    // A second store on the same owner uses the same file and connection, but its prefix gives it
    // the table etc_data_log. The same key can then hold 1 in one table and 2 in the other.
    auto other = std::make_shared<MySqlLite>("log", *owner);
    store->data.set("k", Value(1));
    other->data.set("k", Value(2));
    store->flush();
    other->flush();
    EXPECT_EQ(rows()["k"], (Row{"1", "P"}));
    EXPECT_EQ(store_test::readRows(dbPath(), "etc_data_log")["k"], (Row{"2", "P"}));
    // The second store was built on the current owner, so it is let go before reopen() replaces
    // that owner.
    other.reset();
    reopen();
    EXPECT_EQ(*store->data.get("k").asText(), "1");
}

TEST_F(Flush, RowWithoutValueIsUpdatedNotInsertedAgain) {
    open();
    // open() comes first because it creates the table. The row is then written behind the store's
    // back, so a reopen is needed before the store knows of it.
    store_test::execOn(dbPath(), "INSERT INTO etc_data_tavi VALUES ('old', NULL, 'P')");
    reopen();
    EXPECT_TRUE(store->data.get("old").isNull());
    store->data.set("old", Value(4));
    // The key already has a row although its value is null. Treating null as "not there yet" would
    // lead to an INSERT, which the primary key refuses, and the store would end up dead.
    store->flush();
    EXPECT_FALSE(owner->dead());
    EXPECT_EQ(rows()["old"], (Row{"4", "P"}));
}

TEST_F(Flush, RowOfAnUnknownTagIsKeptAsItsText) {
    open();
    store_test::execOn(dbPath(), "INSERT INTO etc_data_tavi VALUES ('odd', '1\n2\n', 'VX')");
    reopen();
    EXPECT_EQ(*store->data.get("odd").asText(), "1\n2\n");
    // With no write the row keeps its tag VX. Rewriting the loaded text as a single value would
    // replace the tag with P.
    EXPECT_EQ(flushCounting(), 0u);
    EXPECT_EQ(rows()["odd"], (Row{"1\n2\n", "VX"}));
}

TEST_F(Flush, TableIsCreatedAsAlwaysWritten) {
    open();
    sqlite3* db = owner->writeConnection().handle();
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'etc_data_tavi'", -1, &st,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(
        reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
        "CREATE TABLE etc_data_tavi (key  TEXT NOT NULL, value  TEXT, type  TEXT, PRIMARY KEY (key ASC))");
    // The column text belongs to the statement, so it is compared before this call. A statement
    // left open would also keep its connection from closing properly.
    sqlite3_finalize(st);
}

// --- a statement failing inside a flush

class FlushFailure : public Flush {
protected:
    // Each failure test starts with a and b saved as 1 and the backup mark cleared. Both rows
    // exist, so changing them leads to UPDATE statements, which the triggers below can refuse.
    void SetUp() override {
        Flush::SetUp();
        open();
        store->data.set("a", Value(1));
        store->data.set("b", Value(1));
        store->flush();
        owner->backUpupdFlg = 0;
    }
};

TEST_F(FlushFailure, RollsBackKeepsTheOldValuesAndStopsTheStore) {
    // The second of the flush's statements is refused.
    store_test::execOn(dbPath(),
                       "CREATE TRIGGER refuse BEFORE UPDATE ON etc_data_tavi WHEN NEW.key = 'b' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    store->data.set("a", Value(2));
    store->data.set("b", Value(2));
    store->flush();

    EXPECT_EQ(owner->flushFlg, 0);
    EXPECT_TRUE(owner->dead());
    // rfind with position 0 looks only at the start of the message, so this checks the heading.
    // The text from the database follows it and is checked separately.
    EXPECT_EQ(owner->errorMessage().rfind("SQLエラー<br>-------------------<br><br>", 0), 0u)
        << owner->errorMessage();
    EXPECT_NE(owner->errorMessage().find("refused"), std::string::npos);
    // Nothing of the failed flush reached the file: "a" was rolled back with the rest.
    EXPECT_EQ(rows()["a"], (Row{"1", "P"}));
    // SQLite returns 0 here while a transaction is open. The check thus demands that the failed
    // flush has ended its transaction, which would otherwise go on holding its locks on the file.
    EXPECT_FALSE(sqlite3_get_autocommit(owner->writeConnection().handle()) == 0);

    // Later flushes write nothing, so no save is half-made; after a restart the store
    // takes the last good values.
    store->data.set("c", Value(3));
    EXPECT_EQ(flushCounting(), 0u);
    store_test::execOn(dbPath(), "DROP TRIGGER refuse");
    reopen();
    EXPECT_EQ(*store->data.get("a").asText(), "1");
    EXPECT_FALSE(store->data.has("c"));
}

TEST_F(FlushFailure, FullStorageShowsTheWriteFailure) {
    files->setFreeSpace(1234567);
    // The database may not grow: the next write that needs a page fails as a full disk.
    sqlite3_exec(owner->writeConnection().handle(), "PRAGMA max_page_count = 2", nullptr, nullptr, nullptr);
    // A value of 100,000 bytes needs far more pages than the limit allows. The limit belongs to a
    // connection and is not stored in the file, so it had to be set on the store's own write
    // connection.
    store->data.set("big", Value(std::string(100000, 'x')));
    store->flush();
    EXPECT_TRUE(owner->dead());
    // A full disk gets its own message instead of the SQL error heading. The free space comes from
    // the value set above, grouped in threes: 1234567 becomes 1,234,567.
    EXPECT_EQ(owner->errorMessage(),
              "データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>"
              "残容量：1,234,567 byte");
    EXPECT_EQ(rows().count("big"), 0u);
}

TEST_F(FlushFailure, FailedFlushIsWrittenByTheNextRunWhenTheGameSavesAgain) {
    store_test::execOn(
        dbPath(),
        "CREATE TRIGGER refuse BEFORE UPDATE ON etc_data_tavi BEGIN SELECT RAISE(ABORT, 'no'); END");
    store->data.set("a", Value(5));
    store->flush();
    ASSERT_TRUE(owner->dead());
    store_test::execOn(dbPath(), "DROP TRIGGER refuse");
    reopen();
    // The refused 5 is gone after the restart, which loaded the old "1". The game has to set it
    // again; the flush then sees 5 against "1" and writes it.
    store->data.set("a", Value(5));
    store->flush();
    EXPECT_EQ(rows()["a"], (Row{"5", "P"}));
}

// --- the storage refusing a save during play

class StorageRefusal : public Flush, public ::testing::WithParamInterface<store_test::FaultVfs::Fault> {
protected:
    // As a member it is installed before the test body calls open(), so the store's connections go
    // through it. It refuses nothing until a test sets a fault.
    store_test::FaultVfs vfs;
};

TEST_P(StorageRefusal, ShowsTheWriteFailureAndKeepsTheLastSave) {
    open();
    store->data.set("money", Value(100));
    store->flush();
    files->setFreeSpace(7654321);
    // The fault comes only after 100 is saved. The read-only folder refuses the rollback journal
    // when it is opened, while the other two let files open and fail at the first write. All three
    // must end in the same message.
    vfs.set(GetParam());
    store->data.set("money", Value(200));
    store->flush();
    EXPECT_TRUE(owner->dead());
    EXPECT_EQ(owner->errorMessage(),
              "データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>"
              "残容量：7,654,321 byte");
    EXPECT_EQ(owner->flushFlg, 0);
    // Lifted before the file is read again: a reader that finds a left-over journal has to roll it
    // back, and that needs writing.
    vfs.set(store_test::FaultVfs::Fault::none);
    EXPECT_EQ(rows()["money"], (Row{"100", "P"}));
    EXPECT_EQ(store_test::integrityCheck(dbPath()), "ok");
}

INSTANTIATE_TEST_SUITE_P(Faults, StorageRefusal,
                         ::testing::Values(store_test::FaultVfs::Fault::readOnlyFolder,
                                           store_test::FaultVfs::Fault::diskFull,
                                           store_test::FaultVfs::Fault::ioError));

// --- the statement operations nothing in the game calls

class RowHelpers : public Flush {};

TEST_F(RowHelpers, BindEveryValue) {
    open();
    ASSERT_TRUE(store->execute("CREATE TABLE t (a TEXT, b TEXT, c TEXT)"));
    // The quote and the DROP in the first value must arrive as plain text. If they were pasted
    // into the SQL, the table would be gone before the update below.
    ASSERT_TRUE(store->insertAction(
        "t", {{"a", Value("x'); DROP TABLE t; --")}, {"b", Value(2)}, {"c", Value(MySqlLite::getTime())}}));
    // The arguments fill the question marks in order. Column b is TEXT, so the 2 inserted as a
    // number is stored as '2' and matches the argument "2".
    ASSERT_TRUE(store->updateAction("t", {{"b", Value("3")}}, "a = ? AND b = ?",
                                    {Value("x'); DROP TABLE t; --"), Value("2")}));
    ASSERT_TRUE(store->selectAction("SELECT a, b, c FROM t"));
    ASSERT_EQ(store->getResultLength(), 1);
    auto row = store->fetchRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(*(*row)["a"].asText(), "x'); DROP TABLE t; --");
    EXPECT_EQ(*(*row)["b"].asText(), "3");
    // The time marker is written by the database: seconds since 1970.
    EXPECT_GT((*row)["c"].number(), 1.5e9);
    // fetchRow() moves on by one row at each call and gives nothing once the result is used up.
    EXPECT_FALSE(store->fetchRow());
    EXPECT_EQ(owner->backUpupdFlg, 1);

    // A marker-like text that is no marker is only a text.
    ASSERT_TRUE(store->insertAction("t", {{"a", Value("#1); DELETE FROM t; --#")}}));
    // Matches only the row whose text begins with #. The one row left shows two things: the DELETE
    // inside that text did not run, and this delete spared the first row.
    ASSERT_TRUE(store->deleteAction("t", "a LIKE ?", {Value("#%")}));
    ASSERT_TRUE(store->selectAction("SELECT count(*) AS n FROM t"));
    EXPECT_EQ(store->fetchRow()->at("n").toInt32(), 1);
}

TEST_F(RowHelpers, RefuseNamesAndConditionsThatAreNotPlain) {
    open();
    ASSERT_TRUE(store->execute("CREATE TABLE t (a TEXT)"));
    // Names cannot be bound as values, so they are checked before they go into the SQL. A bad name
    // throws, whereas a statement the database refuses returns false and stops the store.
    EXPECT_THROW(store->insertAction("t; DROP TABLE t", {{"a", Value(1)}}), std::invalid_argument);
    EXPECT_THROW(store->insertAction("t", {{"a) VALUES (1); --", Value(1)}}), std::invalid_argument);
    // A condition must compare columns with question marks. Constants, quoted values and further
    // statements are refused, here and in the lines below.
    EXPECT_THROW(store->deleteAction("t", "1=1"), std::invalid_argument);
    EXPECT_THROW(store->deleteAction("t", "a = ? OR 1"), std::invalid_argument);
    EXPECT_THROW(store->deleteAction("t", "a = 'x'"), std::invalid_argument);
    EXPECT_THROW(store->updateAction("t", {{"a", Value(1)}}, "a = ?; DROP TABLE t"), std::invalid_argument);
    // The prefix becomes part of the table name, so it is held to the same rule as the other
    // names.
    EXPECT_THROW(MySqlLite("x; DROP", *owner), std::invalid_argument);
    // Lower-case "or", <> and a comparison without spaces are accepted, so the check is not tied
    // to one way of writing.
    EXPECT_NO_THROW(store->deleteAction("t", "a=? or a <> ?", {Value(1), Value(2)}));
}

TEST_F(RowHelpers, DoNothingOnceTheStoreIsDead) {
    open();
    // Stops the store directly, without a failing statement. From here on calls return false or
    // nothing instead of throwing, and a flush leaves the file as it was.
    owner->disp_err_pop("x");
    EXPECT_FALSE(store->execute("CREATE TABLE t (a TEXT)"));
    EXPECT_EQ(store->getResultLength(), 0);
    EXPECT_FALSE(store->fetchRow());
    store->data.set("k", Value(1));
    store->flush();
    EXPECT_EQ(rows().count("k"), 0u);
}

TEST_F(RowHelpers, FailingStatementShowsTheSqlError) {
    open();
    EXPECT_FALSE(store->selectAction("SELECT * FROM missing_table"));
    // Even a failed read stops the whole store, not just this one call.
    EXPECT_TRUE(owner->dead());
    EXPECT_NE(owner->errorMessage().find("no such table: missing_table"), std::string::npos)
        << owner->errorMessage();
}

}  // namespace
