/*
 * Drives the text manager through a scripted service that leaves a request pending until the test
 * completes or fails it, so the state before, between and after loads can be checked without real
 * files. A file goes in by its bare name, the service sees that name under a folder prefix, and
 * the text then comes back by the bare name. The parameterised cases check separately the clean-up
 * that turns a file's bytes into stored text.
 */
#include "data/text_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/scripted_text_service.h"

namespace {

class TextManagerTest : public ::testing::Test {
protected:
    // Must stay declared before the manager: members are initialised in declaration order, and the
    // manager is built from this pointer.
    std::shared_ptr<ScriptedTextService> service = std::make_shared<ScriptedTextService>();
    TextManager manager{nullptr, service};
};

TEST_F(TextManagerTest, AsksForTheFileUnderTheDataFolder) {
    manager.addFile("mapData.txt");
    manager.addFile("kinokoData.txt");
    EXPECT_EQ(service->asked, (std::vector<std::string>{"textfile/mapData.txt", "textfile/kinokoData.txt"}));
}

TEST_F(TextManagerTest, TextIsEmptyUntilTheLoadCompletes) {
    manager.addFile("openingData.txt");
    EXPECT_EQ(manager.getLoadText("openingData.txt"), "");
    EXPECT_FALSE(manager.isLoaded("openingData.txt"));

    // The service is addressed by the path it was asked for, the manager by the bare name. The CR
    // LF between the two lines is stored as a single CR.
    ASSERT_TRUE(service->complete("textfile/openingData.txt", "番号\tセリフ\r\n1\tやあ"));
    EXPECT_TRUE(manager.isLoaded("openingData.txt"));
    EXPECT_EQ(manager.getLoadText("openingData.txt"), "番号\tセリフ\r1\tやあ");
}

struct NormaliseCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    std::string bytes;
    std::string text;
};

class NormaliseText : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseText, StoresTheTextTheTablesRead) {
    EXPECT_EQ(normaliseDataFileText(GetParam().bytes), GetParam().text);
}

// The mark sits in a literal of its own where the text begins with "a", because a hex escape takes
// in every hex digit that follows it.
INSTANTIATE_TEST_SUITE_P(
    DataFileForm, NormaliseText,
    ::testing::Values(NormaliseCase{"BomAndCrLf",
                                    "\xEF\xBB\xBF"
                                    "a\tb\r\nc\r\n",
                                    "a\tb\rc"},
                      NormaliseCase{"BomAndLf",
                                    "\xEF\xBB\xBF"
                                    "a\tb\nc\n",
                                    "a\tb\rc"},
                      NormaliseCase{"BomAndCr",
                                    "\xEF\xBB\xBF"
                                    "a\tb\rc\r",
                                    "a\tb\rc"},
                      NormaliseCase{"NoBom", "a\nc", "a\rc"},
                      // Only a mark at the very start is the file's; the trim comes after it.
                      NormaliseCase{"BomThenBlankLines", "\xEF\xBB\xBF\r\n\r\n a", "a"},
                      NormaliseCase{"TabsAtTheEndsStay", "\xEF\xBB\xBF\ta\t\r\n", "\ta\t"},
                      NormaliseCase{"OnlyTheMark", "\xEF\xBB\xBF", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed load reads the same as one still pending: not loaded, empty text.
TEST_F(TextManagerTest, FailedLoadLeavesTheTextEmpty) {
    manager.addFile("jissekiData.txt");
    ASSERT_TRUE(service->fail("textfile/jissekiData.txt"));
    EXPECT_FALSE(manager.isLoaded("jissekiData.txt"));
    EXPECT_EQ(manager.getLoadText("jissekiData.txt"), "");
}

// Clearing empties the text but keeps the loaded state, so a loaded file may still read empty.
TEST_F(TextManagerTest, ClearedTextStaysEmpty) {
    manager.addFile("a.txt");
    manager.addFile("b.txt");
    service->complete("textfile/a.txt", "x");
    service->complete("textfile/b.txt", "y");
    manager.clearAllText();
    EXPECT_EQ(manager.getLoadText("a.txt"), "");
    EXPECT_EQ(manager.getLoadText("b.txt"), "");
    EXPECT_TRUE(manager.isLoaded("a.txt"));
}

TEST_F(TextManagerTest, UnknownNameReadsEmpty) {
    EXPECT_EQ(manager.getLoadText("nothing.txt"), "");
    EXPECT_FALSE(manager.isLoaded("nothing.txt"));
}

// After the second add, the "old" text is gone at once, before "new" arrives.
TEST_F(TextManagerTest, AddingANameAgainReplacesTheLoader) {
    manager.addFile("mapData.txt");
    service->complete("textfile/mapData.txt", "old");
    manager.addFile("mapData.txt");
    // The new loader starts empty and is the one that answers.
    EXPECT_EQ(manager.getLoadText("mapData.txt"), "");
    service->complete("textfile/mapData.txt", "new");
    EXPECT_EQ(manager.getLoadText("mapData.txt"), "new");
}

TEST_F(TextManagerTest, CompletionAfterTheLoaderIsGoneTouchesNothing) {
    manager.addFile("mapData.txt");
    manager.addFile("mapData.txt");  // the first request is still in flight
    // Both requests complete now; the first one's loader no longer exists.
    ASSERT_TRUE(service->complete("textfile/mapData.txt", "a"));
    EXPECT_EQ(manager.getLoadText("mapData.txt"), "a");
}

// With no service the loader still keeps its bare file name, and its flag stays 0.
TEST(TextLoader, WithoutAServiceNeverArrives) {
    TextLoader loader("mapData.txt", nullptr);
    EXPECT_EQ(loader.fileName, "mapData.txt");
    EXPECT_EQ(loader.loadFlg, 0);
    EXPECT_EQ(loader.getText(), "");
}

}  // namespace
