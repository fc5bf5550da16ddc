#pragma once
// Demo and end-to-end scripts for the kinoko binary (--script FILE): what a player would do,
// one command a line, run between the game's frames.
//
//   # a comment; blank lines are skipped; numbers may have a fraction
//   wait N                  let N frames run
//   tap AT                  press at a place, release there on the next frame
//   tapif NAME              tap the named object a player sees (it and every parent shown;
//                           of several, the one drawn on top); when none is shown, go on at
//                           once without a frame
//   press AT                press (one frame)
//   move AT                 move the pointer (one frame)
//   release AT              release (one frame)
//   drag AT1 AT2 [N]        press at the first place, move in N frames (default 6) to the
//                           second, release there on the frame after
//   suspend                 the app goes to the background: the game hears "deactivate"
//                           and has handled it (stamped the time) before the next command
//   resume                  the app comes back ("activate"), handled before the next command
//   away MS                 MS milliseconds pass at once (time spent away while suspended;
//                           on virtual time the clock jumps, on real time it skips ahead)
//   screenshot FILE         write the picture as it stands now (PNG); a relative name is
//                           taken from the script's folder
//   exit                    end the run the way closing the window does ("exiting")
//
// A place (AT) is either a stage point "X Y" in stage units (640 by 1120, whatever the
// window's size), or the name path of a display object on the stage, meaning the centre of
// its bounds on the stage when the command runs:
//
//   tap feverButton         the first object named "feverButton", depth-first over the
//                           stage in display order (an object before its children)
//   tap footer.orderButton  each further name is a direct child of the one before
//   drag kinoko_18 cell_13  the board's pieces and cells (n = (row - 1) * 5 + column)
//
// The rule is rt::findByNamePath (rt/name_path.h). A drag finds both of its places before
// it presses (the piece then follows the pointer). A word that reads as a number is a
// coordinate; anything else is a name. A name not on the stage stops the run with
// "line N: no ... on the stage" and a non-zero exit.
//
// Commands that take no frame (suspend, resume, away, screenshot, exit) act before the
// next frame. Errors quote at most a short, printable prefix of what was written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rt/geometry.h"

namespace platform {

struct ScriptCommand {
    enum class Kind { wait, tap, tapIf, press, move, release, drag, suspend, resume, away, screenshot, exit };
    Kind kind = Kind::wait;
    double a = 0, b = 0, c = 0, d = 0;  // points, or the number of frames/milliseconds in a
    int frames = 0;                     // wait and drag
    std::string path;                   // screenshot
    std::string target;                 // the name path in place of the point (a, b)
    std::string target2;                // drag: the name path in place of (c, d)
    int line = 0;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." for the first bad line; empty when all is well
};

// baseDir: where relative screenshot names point (the script's folder).
ParsedScript parseScript(const std::string& text, const std::string& baseDir = "");

// What a script does to the running game.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual void pointerDown(double x, double y) = 0;
    virtual void pointerMove(double x, double y) = 0;
    virtual void pointerUp(double x, double y) = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void away(double ms) = 0;
    virtual void screenshot(const std::string& path) = 0;
    virtual void exit() = 0;
    // The centre on the stage of the object a name path names; nothing when it is not there.
    virtual std::optional<rt::Point> locate(const std::string& path) = 0;
    // The same over the objects shown on the stage (rt::findShownByNamePath).
    virtual std::optional<rt::Point> locateShown(const std::string& path) = 0;
    // The script cannot go on ("line 4: no \"cell_30\" on the stage"); the run ends in failure.
    virtual void fail(const std::string& message) = 0;
};

// Runs a script frame by frame: beforeFrame() does what is due before the next frame.
class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}
    void beforeFrame(ScriptHost& host);
    bool finished() const { return pc_ >= commands_.size(); }

private:
    // The place of a command, the named object's centre found now; nothing (and the run
    // failed and ended) when the name is not on the stage.
    std::optional<rt::Point> place(ScriptHost& host, const ScriptCommand& c, bool second);

    std::vector<ScriptCommand> commands_;
    std::size_t pc_ = 0;
    int phase_ = 0;        // frames already spent on the current command
    rt::Point from_, to_;  // the places of the command in progress
};

}  // namespace platform
