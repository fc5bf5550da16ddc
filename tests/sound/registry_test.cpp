/*
 * Checks the table of sounds that a SoundMaster registers, with their assets, offsets, play counts
 * and volumes, and the rules for adding further ones. The parameterised test looks a row up in the
 * registry and then plays it, so both the stored values and those that reach the sound system are
 * compared. Other tests walk the effect and music maps entry by entry, and the last one ties them
 * to the WAV files of the build, skipping itself when their folder is absent.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "sound_fixture.h"

namespace sound_test {
namespace {

struct Row {
    const char* name;
    // The asset can differ from the name, as with se_titleMoji2, which plays se_titleMoji.
    const char* asset;
    double startTime;
    int loops;
    double volume;
    bool music;
};

class SoundTable : public SoundTest, public ::testing::WithParamInterface<Row> {};

// Each row plays from its start offset at its registered volume, from the asset it names.
TEST_P(SoundTable, RegisteredAndPlayedAsTheTableSays) {
    const Row& r = GetParam();
    MySound& s = player(r.name);
    EXPECT_EQ(s.SoundClass, r.asset);
    EXPECT_EQ(s.startTime, r.startTime);
    EXPECT_EQ(s.loops, r.loops);
    EXPECT_DOUBLE_EQ(s.defVol, r.volume);
    // player searches the effects first, so this count is what shows which map holds the name.
    EXPECT_EQ(sm().mySoundBGMArr.count(r.name), r.music ? 1u : 0u) << "music and effects are kept apart";

    if (r.music) {
        master().playBGM(r.name);
    } else {
        master().playSE(r.name);
    }
    // Looked up by asset, since that is the name a log entry carries, not the registered one.
    auto p = plays(r.asset);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].offsetMs, r.startTime);
    EXPECT_DOUBLE_EQ(p[0].volume, r.volume);
    EXPECT_EQ(p[0].loops, 1) << "the registry counts the passes itself, one channel a pass";
}

INSTANTIATE_TEST_SUITE_P(Rows, SoundTable,
                         ::testing::Values(Row{"se_shikkeRankUp", "se_shikkeRankUp", 200, 1, 0.9, false},
                                           Row{"se_bookRankUp", "se_bookRankUp", 0, 1, 2.5, false},
                                           Row{"se_chara", "se_chara", 0, 1, 0.4, false},
                                           Row{"se_newKinoko", "se_newKinoko", 0, 30000, 1.0, false},
                                           Row{"se_titleMoji2", "se_titleMoji", 0, 1, 2.0, false},
                                           Row{"bgm_orderStart", "bgm_orderStart", 0, 1, 1.0, true},
                                           Row{"bgm_houchi", "bgm_houchi", 80, 30000, 1.8, true},
                                           Row{"bgm_main1", "bgm_main1", 80, 30000, 1.5, true},
                                           Row{"bgm_main3", "bgm_main3", 50, 30000, 0.8, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, FortyTwoNamesOverFortyOneAssets) {
    EXPECT_EQ(sm().mySoundSEArr.size(), 32u);
    EXPECT_EQ(sm().mySoundBGMArr.size(), 10u);
    // The set spans both maps and counts a shared asset once: 42 names, with se_titleMoji and
    // se_titleMoji2 on the same asset, leave 41.
    std::set<std::string> assets;
    for (auto* kind : {&sm().mySoundSEArr, &sm().mySoundBGMArr})
        for (const auto& [name, s] : *kind) {
            EXPECT_EQ(s->namae, name);
            // Searching backwards from position 0 can only match at the start, so a result of 0
            // means that the name has the prefix.
            EXPECT_EQ(name.rfind(kind == &sm().mySoundSEArr ? "se_" : "bgm_", 0), 0u) << name;
            EXPECT_LE(s->defVol, 2.5) << name;
            assets.insert(s->SoundClass);
        }
    EXPECT_EQ(assets.size(), 41u);
}

TEST_F(SoundTest, NothingIsLoadedUntilFirstPlayed) {
    for (auto* kind : {&sm().mySoundSEArr, &sm().mySoundBGMArr})
        for (const auto& [name, s] : *kind) {
            EXPECT_FALSE(s->sound) << name;
            EXPECT_EQ(s->playFlg, 0) << name;
        }
    EXPECT_TRUE(sm().nowBGM.empty());
    EXPECT_TRUE(sm().cacheSEArray.empty());
}

TEST_F(SoundTest, RegistrationKeepsTheFirstAndBoundsItsValues) {
    sm().addSE("se_button", "other_asset", 500, 3, 0.1);
    EXPECT_EQ(player("se_button").SoundClass, "se_button") << "a second registration leaves the first";
    EXPECT_DOUBLE_EQ(player("se_button").defVol, 1.0);

    sm().addSE("se_loud", "se_loud", 0, 0, 9.0);
    EXPECT_DOUBLE_EQ(player("se_loud").defVol, 2.5) << "volumes above 2.5 are cut";
    EXPECT_EQ(player("se_loud").loops, 1) << "a play count below 1 plays once";

    sm().addBGM("", "x", 0, 1, 1.0);
    sm().addSE("", "x", 0, 1, 1.0);
    EXPECT_EQ(sm().mySoundBGMArr.count(""), 0u);
    EXPECT_EQ(sm().mySoundSEArr.count(""), 0u);

    // Music and effects are two name spaces.
    sm().addBGM("se_button", "se_button", 0, 1, 0.5);
    // The key already exists among the effects, so a check for duplicates shared by both kinds
    // would have refused it.
    EXPECT_EQ(sm().mySoundBGMArr.count("se_button"), 1u);
}

TEST_F(SoundTest, NamesThatAreNotRegisteredAreIgnored) {
    master().playSE("se_nothing");
    master().playBGM("se_button");  // an effect's name is no track
    master().playSE("bgm_main1");   // and the reverse
    master().stopSE("se_nothing");
    // No track is current at this point, so the fade has nothing to work on.
    master().stopFadeBGM();
    master().playFadeBGM("bgm_nothing");
    sm().insertVolBGM("bgm_nothing", 500, 1.0);
    sm().clearSE("se_nothing");
    EXPECT_TRUE(platform.sound->log().empty());
    EXPECT_TRUE(sm().nowBGM.empty());
}

// Every asset the registry names must have been generated into the build's sounds folder.
TEST(SoundAssets, EveryRegisteredAssetExistsAsAGeneratedWav) {
    const char* env = std::getenv("KINOKO_ASSET_DIR");
    // A variable that is set but empty counts as unset, and the path built in at compile time is
    // used.
    const std::filesystem::path assetDir = env && *env ? env : KINOKO_ASSET_DIR;
    const std::filesystem::path sounds = assetDir / "sounds";
    if (!std::filesystem::is_directory(sounds))
        GTEST_SKIP() << "no generated sounds folder at " << sounds << " (build the kinoko_assets target)";

    auto platform = rt::makeVirtualPlatform();
    rt::Runtime runtime{platform.services};
    auto main = std::make_shared<Main>();
    // The master gets a raw pointer, so main is declared first and destroyed after it.
    SoundMaster master(main.get());
    for (auto* kind : {&master.sm->mySoundSEArr, &master.sm->mySoundBGMArr})
        for (const auto& [name, s] : *kind) {
            const auto wav = sounds / (s->SoundClass + ".wav");
            ASSERT_TRUE(std::filesystem::is_regular_file(wav))
                << name << " plays " << s->SoundClass << ".wav, which is not in " << sounds;
            // Binary mode keeps the bytes as they are; text mode can alter line ends on some
            // platforms and spoil the length.
            std::ifstream in(wav, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto length = rt::wavLengthMs(bytes);
            ASSERT_TRUE(length) << wav << " is no PCM WAV";
            // For bgm_main1 with its offset of 80 ms the file must last longer than 180 ms, so a
            // pass has more than 100 ms to sound.
            EXPECT_GT(*length, s->startTime + 100) << name << ": a pass must be more than its start offset";
        }
}

}  // namespace
}  // namespace sound_test
