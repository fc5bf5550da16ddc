/*
 * Checks how settings are built up: one key at a time, from a settings text, from command line
 * flags, and from all sources together. The narrower steps report a problem as a string in which
 * empty means success, so the tests compare errors with "" or look for a telling word in them. The
 * last group works with real files in a temporary folder and a made-up environment, and shows
 * which source wins when several set the same value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rt/settings.h"

namespace {

TEST(Settings, DefaultsNeedNoFile) {
    rt::Settings s;
    EXPECT_EQ(s.adHost, "http://127.0.0.1:8765");
    EXPECT_EQ(s.pushHost, s.adHost);
    EXPECT_EQ(s.switchHost, s.adHost);
    EXPECT_EQ(s.webHost, s.adHost);
    EXPECT_EQ(s.appId, 154);
    EXPECT_EQ(s.appPrefix, "tavi");
    EXPECT_EQ(s.appName, "もふりんタケ");
    EXPECT_EQ(s.device, "desktop");
    EXPECT_EQ(s.language, "ja");
    EXPECT_EQ(s.fps, 24);
    EXPECT_FALSE(s.test);
    EXPECT_FALSE(s.virtualTime);
    EXPECT_FALSE(s.seed.has_value());
}

TEST(NormalizeServerBase, SchemeAndSlashes) {
    struct Case {
        const char* in;
        std::optional<std::string> out;
    };
    // A bare host gets https, a given scheme is lowercased while the host keeps its case, and
    // trailing slashes go. A colon is ambiguous without "//": in "localhost:8765" digits follow,
    // so it is a port, while "javascript:alert(1)", "mailto:someone" and "host:" are refused.
    // Empty hosts, spaces, line breaks and user names are refused too.
    const Case cases[] = {
        {"example.com", "https://example.com"},
        {"example.com:8080/", "https://example.com:8080"},
        {"http://127.0.0.1:8765", "http://127.0.0.1:8765"},
        {"HTTP://Example.com//", "http://Example.com"},
        {"https://example.com/base/", "https://example.com/base"},
        {"ftp://example.com", std::nullopt},
        {"javascript://x", std::nullopt},
        {"", std::nullopt},
        {"http://", std::nullopt},
        {"https:///path", std::nullopt},
        {"exa mple.com", std::nullopt},
        {"example.com\n", std::nullopt},
        {"[::1]:8765", "https://[::1]:8765"},
        {"localhost:8765", "https://localhost:8765"},
        {"javascript:alert(1)", std::nullopt},
        {"mailto:someone", std::nullopt},
        {"host:", std::nullopt},
        {"user@host", std::nullopt},
        {"http://:80", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::normalizeServerBase(c.in), c.out) << c.in;
}

TEST(ApplySetting, EachKeyAndItsRefusals) {
    struct Case {
        const char* key;
        const char* value;
        bool ok;
    };
    // The accepted seed is 2^64 - 1, the largest value 64 unsigned bits hold. Numbers must be
    // whole and use up all of the text, so "24.5" and "12x" fail. An unknown key is an error and
    // is not skipped.
    const Case cases[] = {
        {"fps", "30", true},
        {"fps", "0", false},
        {"fps", "24.5", false},
        {"fps", "abc", false},
        {"fps", "241", false},
        {"seed", "18446744073709551615", true},
        {"seed", "-1", false},
        {"seed", "12x", false},
        {"device", "ios", true},
        {"device", "android", true},
        {"device", "windows", false},
        {"lang", "en", true},
        {"lang", "", false},
        {"lang", "e n", false},
        {"test", "true", true},
        {"test", "maybe", false},
        {"virtual-time", "1", true},
        {"host-ad", "ads.example", true},
        {"host-push", "ftp://x", false},
        {"data-dir", "/tmp/k", true},
        {"data-dir", "", false},
        {"app-prefix", "tavi", true},
        {"app-prefix", "../x", false},
        {"app-id", "0", false},
        {"nonsense", "1", false},
    };
    for (const auto& c : cases) {
        // Fresh settings for each row, so no row depends on what an earlier one set.
        rt::Settings s;
        std::string err = rt::applySetting(s, c.key, c.value);
        EXPECT_EQ(err.empty(), c.ok) << c.key << "=" << c.value << ": " << err;
    }
}

TEST(ApplySettingsText, KeyValueLines) {
    rt::Settings s;
    // One text with all the looseness a hand-edited file may have: a byte order mark, a comment,
    // spaces round the equals sign, a Windows line end, a blank line and a last line without a
    // break.
    std::string err = rt::applySettingsText(s,
                                            "\xEF\xBB\xBF# a comment\n"
                                            "host-ad = ads.example.com\r\n"
                                            "\n"
                                            "fps=30\n"
                                            "lang=en\n"
                                            "test=on\n"
                                            "seed=99");
    ASSERT_EQ(err, "");
    EXPECT_EQ(s.adHost, "https://ads.example.com");
    EXPECT_EQ(s.fps, 30);
    EXPECT_EQ(s.language, "en");
    EXPECT_TRUE(s.test);
    EXPECT_EQ(s.seed, 99u);
    // The other hosts have the same default as the ad host but are separate values, so changing
    // one leaves them as they were.
    EXPECT_EQ(s.pushHost, "http://127.0.0.1:8765");
}

TEST(ApplySettingsText, JsonObject) {
    rt::Settings s;
    // The same call takes JSON; the text itself tells the two forms apart. The seed must be read
    // as an integer, since a double would round 18446744073709551615 up to 2^64. Hosts go through
    // the same clean-up as in the line form, which drops the slash.
    std::string err = rt::applySettingsText(
        s, R"({"host-push": "http://push.local:9000/", "fps": 60, "test": true, "device": "android",
               "seed": 18446744073709551615})");
    ASSERT_EQ(err, "");
    EXPECT_EQ(s.pushHost, "http://push.local:9000");
    EXPECT_EQ(s.fps, 60);
    EXPECT_TRUE(s.test);
    EXPECT_EQ(s.device, "android");
    EXPECT_EQ(s.seed, 18446744073709551615u);
}

TEST(ApplySettingsText, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Lines count from 1. In JSON there is no line to name, so a bad value is reported by its key
    // and text that does not parse by the word JSON. An array or a fraction is no valid fps.
    const Case cases[] = {
        {"fps=30\nno equals sign\n", "line 2"},
        {"fps=0", "fps"},
        {"{\"fps\": [1]}", "fps"},
        {"{broken", "JSON"},
        {"{\"fps\": 1.5}", "fps"},
    };
    for (const auto& c : cases) {
        rt::Settings s;
        std::string err = rt::applySettingsText(s, c.text);
        EXPECT_NE(err.find(c.mentions), std::string::npos) << c.text << " -> " << err;
    }
}

TEST(ApplySettingsText, ErrorsShowAShortPrintablePrefixOfWhatWasWritten) {
    rt::Settings s;
    const std::string longValue(500, 'x');
    // The escape and bell bytes each turn into one question mark, so a printed message cannot act
    // on the terminal, and the long run of x is cut and ends in dots. The message still names the
    // line, the key and the values allowed.
    EXPECT_EQ(rt::applySettingsText(s, "device=\x1b]0;pwned\x07" + longValue),
              "line 1: bad value for device: \"?]0;pwned?xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" (desktop, ios "
              "or android)");
    // Replacement goes byte by byte: the key is a single character of three UTF-8 bytes, so three
    // question marks appear.
    EXPECT_EQ(rt::applySettingsText(s, "\xe3\x81\x82=1"), "line 1: unknown setting: ???");
}

TEST(ApplyCommandLine, FlagFormsAndTheRest) {
    rt::Settings s;
    // Values may follow as the next argument or after an equals sign, and a switch such as --test
    // may stand alone or be given true or false. The path after --settings is only handed back
    // here; the file need not exist. Whatever is not a setting, flag or plain word, lands in rest
    // in its original order.
    auto cl = rt::applyCommandLine(
        s, {"--fps", "12", "--lang=fr", "--test", "--headless", "--device", "ios", "--virtual-time=false",
            "--host-web", "web.example", "extra", "--settings", "/x/settings.txt", "--seed=5"});
    EXPECT_EQ(cl.error, "");
    EXPECT_EQ(s.fps, 12);
    EXPECT_EQ(s.language, "fr");
    EXPECT_TRUE(s.test);
    EXPECT_FALSE(s.virtualTime);
    EXPECT_EQ(s.device, "ios");
    EXPECT_EQ(s.webHost, "https://web.example");
    EXPECT_EQ(s.seed, 5u);
    EXPECT_EQ(cl.settingsFile, "/x/settings.txt");
    EXPECT_EQ(cl.rest, (std::vector<std::string>{"--headless", "extra"}));
}

TEST(ApplyCommandLine, ReportsTheFirstBadFlag) {
    rt::Settings s;
    EXPECT_NE(rt::applyCommandLine(s, {"--fps", "fast"}).error.find("fps"), std::string::npos);
    // The flag is the last argument, so there is nothing left to take as its value.
    EXPECT_NE(rt::applyCommandLine(s, {"--data-dir"}).error.find("needs a value"), std::string::npos);
    EXPECT_NE(rt::applyCommandLine(s, {"--test=perhaps"}).error, "");
}

// Gives each test its own folder, named after the test, so that files written by one are not seen
// by another. The environment is passed in as a function, which keeps the results independent of
// the machine's real variables.
class ResolveSettings : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kinoko-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string writeFile(const std::string& text) {
        auto p = (dir_ / "settings.txt").string();
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned. A second call in the same test would replace the file.
        std::ofstream(p) << text;
        return p;
    }
    std::function<std::optional<std::string>(const char*)> env(std::map<std::string, std::string> vars) {
        // The map is captured by copy because the function outlives the parameter. A name not in
        // the map gives nullopt, which is different from a variable set to an empty string.
        return [vars](const char* name) -> std::optional<std::string> {
            auto it = vars.find(name);
            if (it == vars.end()) return std::nullopt;
            return it->second;
        };
    }
    std::filesystem::path dir_;
};

TEST_F(ResolveSettings, FlagsOverFileOverDefaults) {
    std::string file = writeFile("fps=30\nlang=en\nhost-ad=file.example\n");
    // fps is set in both the file and the flags, lang and host-ad only in the file, and the push
    // host in neither, so each level of precedence shows once.
    auto r =
        rt::resolveSettings({"--settings", file, "--fps", "48", "--windowed"}, env({{"HOME", "/home/p"}}));
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.settings.fps, 48);                            // flag over file
    EXPECT_EQ(r.settings.language, "en");                     // file over default
    EXPECT_EQ(r.settings.adHost, "https://file.example");     // file, no scheme: https
    EXPECT_EQ(r.settings.pushHost, "http://127.0.0.1:8765");  // default
    // With no XDG_DATA_HOME in the environment, the data folder is built below HOME.
    EXPECT_EQ(r.settings.dataDir, "/home/p/.local/share/kinoko");
    EXPECT_EQ(r.rest, (std::vector<std::string>{"--windowed"}));
}

TEST_F(ResolveSettings, FoldersFromTheEnvironment) {
    // Both variables for the data folder are set here, and XDG_DATA_HOME wins over HOME. The asset
    // folder has a variable of its own.
    auto r = rt::resolveSettings(
        {}, env({{"KINOKO_ASSET_DIR", "/opt/assets"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}));
    EXPECT_EQ(r.settings.assetDir, "/opt/assets");
    EXPECT_EQ(r.settings.dataDir, "/xdg/kinoko");
    // Flags also win over the environment: /a replaces the /opt from the variable.
    auto flagged =
        rt::resolveSettings({"--asset-dir", "/a", "--data-dir=/d"}, env({{"KINOKO_ASSET_DIR", "/opt"}}));
    EXPECT_EQ(flagged.settings.assetDir, "/a");
    EXPECT_EQ(flagged.settings.dataDir, "/d");
}

TEST_F(ResolveSettings, MissingOrBadFileIsAnError) {
    EXPECT_NE(rt::resolveSettings({"--settings", (dir_ / "absent.txt").string()}, env({})).error, "");
    std::string file = writeFile("fps=-3\n");
    // The line number found while reading the file has to survive into the final error.
    EXPECT_NE(rt::resolveSettings({"--settings", file}, env({})).error.find("line 1"), std::string::npos);
}

}  // namespace
