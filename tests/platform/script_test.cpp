// Demo scripts: what each command does frame by frame, and the lines refused.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/script.h"

namespace {

// Records what a script did, with the frame it did it before.
class Recorder : public platform::ScriptHost {
public:
    // Counts the frames already run, since runScript raises it after each beforeFrame. An entry
    // starting with 3 was therefore made when frames 0 to 2 had passed.
    int frame = 0;
    std::vector<std::string> log;
    // Stops the loop in runScript; without it the runner would still be driven after the script
    // asked to leave.
    bool exited = false;

    // Lookups don't come through here, so the log holds actions and failures but no trace of a
    // name being searched for.
    void note(const std::string& what) { log.push_back(std::to_string(frame) + " " + what); }
    void pointerDown(double x, double y) override { note("down " + num(x) + " " + num(y)); }
    void pointerMove(double x, double y) override { note("move " + num(x) + " " + num(y)); }
    void pointerUp(double x, double y) override { note("up " + num(x) + " " + num(y)); }
    void suspend() override { note("suspend"); }
    void resume() override { note("resume"); }
    void away(double ms) override { note("away " + num(ms)); }
    void screenshot(const std::string& path) override { note("shot " + path); }
    void exit() override {
        note("exit");
        exited = true;
    }
    // An unknown name answers nullopt rather than failing here; the runner decides whether that
    // ends the run or is passed over.
    std::optional<rt::Point> locate(const std::string& path) override {
        auto it = places.find(path);
        if (it == places.end()) return std::nullopt;
        return it->second;
    }
    // Only the places not listed as hidden are shown.
    std::optional<rt::Point> locateShown(const std::string& path) override {
        // A hidden name answers exactly as a missing one does, although locate still finds it.
        return hidden.count(path) ? std::nullopt : locate(path);
    }
    void fail(const std::string& message) override { note("fail " + message); }
    std::map<std::string, rt::Point> places;
    std::set<std::string> hidden;

private:
    // With %g whole numbers print without a decimal point, which the expected strings rely on:
    // 25.0 becomes 25 and 2.25 stays 2.25. It keeps six significant digits, so 900000 prints in
    // full but 1000000 would print as 1e+06.
    static std::string num(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
};

std::vector<std::string> runScript(const std::string& text, int maxFrames = 100,
                                   std::map<std::string, rt::Point> places = {}, std::set<std::string> hidden = {}) {
    auto parsed = platform::parseScript(text, "/shots");
    // An EXPECT rather than an ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. A refused script fails the test here and the run goes on with whatever
    // commands were returned.
    EXPECT_EQ(parsed.error, "");
    platform::ScriptRunner runner(parsed.commands);
    Recorder host;
    host.places = std::move(places);
    host.hidden = std::move(hidden);
    // The frame limit keeps a script that never finishes from hanging the test; its log is then
    // simply cut at that point.
    while (!runner.finished() && !host.exited && host.frame < maxFrames) {
        runner.beforeFrame(host);
        ++host.frame;  // the game's frame runs here
    }
    return host.log;
}

TEST(Script, EachCommandTakesItsFrames) {
    // A tap takes two frames, pressing before one and releasing before the next, so the second tap
    // can't start until frame 2.
    EXPECT_EQ(runScript("tap 10 20\ntap 30 40\n"),
              (std::vector<std::string>{"0 down 10 20", "1 up 10 20", "2 down 30 40", "3 up 30 40"}));
    // The wait uses up frames 0 to 2 and logs nothing, then press, move and release take one frame
    // each.
    EXPECT_EQ(runScript("wait 3\npress 1 2\nmove 3 4\nrelease 5 6\n"),
              (std::vector<std::string>{"3 down 1 2", "4 move 3 4", "5 up 5 6"}));
    // Four steps over (100, 200) move by (25, 50) each. The press comes a frame before the first
    // step and the release a frame after the last, so the drag takes six frames in all.
    EXPECT_EQ(runScript("drag 0 0 100 200 4\n"),
              (std::vector<std::string>{"0 down 0 0", "1 move 25 50", "2 move 50 100", "3 move 75 150",
                                        "4 move 100 200", "5 up 100 200"}));
    // A wait of 0 takes no frame, so the tap still starts in frame 0.
    EXPECT_EQ(runScript("wait 0\ntap 1 1\n"), (std::vector<std::string>{"0 down 1 1", "1 up 1 1"}));
}

TEST(Script, InstantCommandsActBeforeTheNextFrame) {
    // Only the waits move the frame number here: 2 after the first, 3 after the second, with
    // everything between sharing a frame. The relative screenshot path is joined to the folder
    // given to parseScript while the absolute one is kept. The tap after exit leaves no entry.
    EXPECT_EQ(
        runScript("wait 2\nsuspend\naway 900000\nwait 1\nresume\nscreenshot a.png\nscreenshot /tmp/b.png\n"
                  "exit\ntap 1 1\n"),
        (std::vector<std::string>{"2 suspend", "2 away 900000", "3 resume", "3 shot /shots/a.png",
                                  "3 shot /tmp/b.png", "3 exit"}));
}

TEST(Script, NamedPlacesAreTheCentresFoundWhenTheCommandRuns) {
    const std::map<std::string, rt::Point> places = {{"feverButton", {500, 900}},
                                                     {"footer.orderButton", {80, 1050}},
                                                     {"kinoko_18", {200, 600}},
                                                     {"cell_13", {320, 480}}};
    // Names and plain coordinates can follow each other within one gesture, and a name may contain
    // a dot or an underscore.
    EXPECT_EQ(
        runScript("tap feverButton\npress footer.orderButton\nmove 10 20\nrelease kinoko_18\n", 100, places),
        (std::vector<std::string>{"0 down 500 900", "1 up 500 900", "2 down 80 1050", "3 move 10 20",
                                  "4 up 200 600"}));
    // Both ends of a drag are found before the press; a point and a name mix.
    EXPECT_EQ(runScript("drag kinoko_18 cell_13 2\ndrag 0 0 cell_13 1\n", 100, places),
              (std::vector<std::string>{"0 down 200 600", "1 move 260 540", "2 move 320 480", "3 up 320 480",
                                        "4 down 0 0", "5 move 320 480", "6 up 320 480"}));
}

TEST(Script, ANameNotOnTheStageEndsTheRunWithItsLine) {
    EXPECT_EQ(
        runScript("tap feverButton\n\ndrag kinoko_18 cell_30\ntap 1 1\n", 100,
                  {{"feverButton", {1, 2}}, {"kinoko_18", {3, 4}}}),
        (std::vector<std::string>{"0 down 1 2", "1 up 1 2", "2 fail line 3: no \"cell_30\" on the stage"}));
    // The name is looked up only when its command is reached, so the failure comes in frame 1,
    // after the wait, and not at the start.
    EXPECT_EQ(runScript("wait 1\ntap nobody\n"),
              (std::vector<std::string>{"1 fail line 2: no \"nobody\" on the stage"}));
}

TEST(Script, ATapIfTapsWhatIsShownAndPassesOverTheRestAtOnce) {
    // A card's OK that is up, one still hidden and one gone: only the first is tapped, and
    // the others take no frame and fail nothing.
    EXPECT_EQ(runScript("tapif matome.okButton\ntapif ok.okButton\ntapif pop.okButton\ntap 1 1\n", 100,
                        {{"matome.okButton", {320, 830}}, {"ok.okButton", {5, 6}}}, {"ok.okButton"}),
              (std::vector<std::string>{"0 down 320 830", "1 up 320 830", "2 down 1 1", "3 up 1 1"}));
}

TEST(Script, CommentsAndBlankLinesAreSkipped) {
    // Lines of nothing but spaces count as blank, and a comment after a command is cut off before
    // its values are counted.
    EXPECT_EQ(runScript("# demo\n\n   \ntap 1.5 2.25  # a comment\n"),
              (std::vector<std::string>{"0 down 1.5 2.25", "1 up 1.5 2.25"}));
}

TEST(Script, BadLinesAreRefusedWithTheirNumber) {
    // The first value decides how a place is read. In "tap x 2" the x is a whole place by name, so
    // the 2 is one value too many; in "tap 1 x" the 1 starts a pair, so x must be a number.
    // Likewise "drag a b c" has both its places and fails on the frame count. In the last case
    // each of the three non-ASCII bytes becomes its own question mark.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 1\njump 3\n", "line 2: unknown command \"jump\""},
        {"tap 1\n", "line 1: wrong number of values for tap"},
        {"tap 1 2 3\n", "line 1: wrong number of values for tap"},
        {"tap x 2\n", "line 1: wrong number of values for tap"},
        {"tap 1 x\n", "line 1: not a number: x"},
        {"drag a\n", "line 1: wrong number of values for drag"},
        {"tapif 1 2\n", "line 1: tapif takes a name"},
        {"tapif a b\n", "line 1: wrong number of values for tapif"},
        {"drag a b c\n", "line 1: drag takes a whole number of frames from 1"},
        {"drag a 1 2 3 4\n", "line 1: wrong number of values for drag"},
        {"drag 1 2 inf 3\n", "line 1: not a number: inf"},
        {"tap nan 2\n", "line 1: not a number: nan"},
        {"wait 1.5\n", "line 1: wait takes a whole number of frames"},
        {"wait -1\n", "line 1: wait takes a whole number of frames"},
        {"drag 0 0 1 1 0\n", "line 1: drag takes a whole number of frames from 1"},
        {"away -5\n", "line 1: away takes a time from 0"},
        {"screenshot\n", "line 1: wrong number of values for screenshot"},
        {"exit now\n", "line 1: wrong number of values for exit"},
        // Outside input in a message: a short prefix, printable characters only.
        {"jump\x1b[2Jxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n",
         "line 1: unknown command \"jump?[2Jxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
        {"wait \xe3\x81\x82\n", "line 1: not a number: ???"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = platform::parseScript(c.text);
        EXPECT_EQ(parsed.error, c.error);
        EXPECT_TRUE(parsed.commands.empty());
    }
}

}  // namespace
