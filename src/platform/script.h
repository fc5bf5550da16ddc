#pragma once
// Demo and end-to-end scripts for the kinoko binary (--script FILE): what a player would do,
// one command a line, run between the game's frames.
//
//   # a comment; blank lines are skipped; numbers may have a fraction
//   wait N                  let N frames run
//   tap X Y                 press at a stage point, release there on the next frame
//   press X Y               press (one frame)
//   move X Y                move the pointer (one frame)
//   release X Y             release (one frame)
//   drag X1 Y1 X2 Y2 [N]    press at the first point, move in N frames (default 6) to the
//                           second, release there on the frame after
//   suspend                 the app goes to the background (the game hears "deactivate")
//   resume                  the app comes back ("activate")
//   away MS                 MS milliseconds pass at once (time spent away while suspended;
//                           on virtual time the clock jumps, on real time it skips ahead)
//   screenshot FILE         write the picture as it stands now (PNG); a relative name is
//                           taken from the script's folder
//   exit                    end the run the way closing the window does ("exiting")
//
// Points are stage units (640 by 1120), whatever the window's size. Commands that take no
// frame (suspend, resume, away, screenshot, exit) act before the next frame.
#include <string>
#include <vector>

namespace platform {

struct ScriptCommand {
    enum class Kind { wait, tap, press, move, release, drag, suspend, resume, away, screenshot, exit };
    Kind kind = Kind::wait;
    double a = 0, b = 0, c = 0, d = 0;  // points, or the number of frames/milliseconds in a
    int frames = 0;                     // wait and drag
    std::string path;                   // screenshot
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
};

// Runs a script frame by frame: beforeFrame() does what is due before the next frame.
class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}
    void beforeFrame(ScriptHost& host);
    bool finished() const { return pc_ >= commands_.size(); }

private:
    std::vector<ScriptCommand> commands_;
    std::size_t pc_ = 0;
    int phase_ = 0;  // frames already spent on the current command
};

}  // namespace platform
