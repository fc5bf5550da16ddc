// Scripts on a desktop run of the whole game (virtual time, headless): named places, a name
// that is not on the stage, and time away between a suspension and the resumption.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/desktop_app.h"
#include "rt/runtime.h"
#include "rt/virtual_platform.h"
#include "screens/title_scene.h"
#include "game/main_scene.h"
#include "shell/game_setup.h"
#include "shell/main.h"
#include "shell/scene_class.h"
#include "shell/scene_controller.h"
#include "store/my_sql_lite.h"

namespace {

namespace fs = std::filesystem;

class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kinoko-script-run-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the script on the game; the exit code. The root stays readable afterwards.
    int run(const std::string& text) {
        platform::AppOptions o;
        o.settings.dataDir = (dir / "data").string();
        o.settings.assetDir = rt::defaultAssetDir();
        o.settings.virtualTime = true;
        o.headless = true;
        o.audio = false;
        auto parsed = platform::parseScript(text);
        EXPECT_EQ(parsed.error, "");
        o.script = parsed.commands;
        MySqlLite::_resetAll();
        app = std::make_unique<platform::DesktopApp>(o);
        app->setStartHook([this](rt::Runtime& runtime) { root = startGame(runtime); });
        return app->run();
    }

    // The title's start button is tappable once its lettering is in.
    static constexpr const char* kToTheGame = "wait 120\ntap startButton\nwait 120\n";

    fs::path dir;
    std::unique_ptr<platform::DesktopApp> app;
    std::shared_ptr<Main> root;
};

TEST_F(ScriptRun, FifteenMinutesAwayReturnsToTheTitle) {
    struct Case {
        int awaySec;
        bool title;
    } cases[] = {{899, false}, {900, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.awaySec);
        const std::string script = std::string(kToTheGame) + "suspend\naway " +
                                   std::to_string(c.awaySec * 1000) + "\nresume\nwait 2\nexit\n";
        EXPECT_EQ(run(script), 0);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->sceneController->targetClass,
                  c.title ? sceneClass<TitleScene>() : sceneClass<MainScene>());
        root.reset();
        app.reset();
        MySqlLite::_resetAll();
        fs::remove_all(dir);
    }
}

TEST_F(ScriptRun, ANameNotOnTheStageFailsTheRun) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("wait 2\n\ntap noSuchButton\nwait 5\n"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 3: no \"noSuchButton\" on the stage"), std::string::npos) << err;
    root.reset();
    app.reset();
    MySqlLite::_resetAll();
}

}  // namespace
