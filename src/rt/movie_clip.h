#pragma once
// Timeline clips. Frames are numbered from 1. While a clip on the stage plays, the
// runtime moves its playhead one frame each tick (visible or hidden); from the last frame
// it goes back to frame 1. Each time the playhead arrives on a frame (playing on, or any
// goto that changes the frame) the timeline content is applied for that frame and then the
// frame's script runs. A goto from code runs the target frame's script at once; a script
// that jumps inside its own clip runs the target's script at once too, and the jump ends
// the arrival that called it (nothing of the old frame runs twice).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/sprite.h"

namespace rt {

class MovieClip;

// What the clip shows on each frame (the clip library sets layer children from keyframes).
class TimelineContent {
public:
    virtual ~TimelineContent() = default;
    virtual void apply(MovieClip& clip, int frame) = 0;
};

struct FrameLabel {
    std::string name;
    int frame = 1;
};

class MovieClip : public Sprite {
public:
    MovieClip();

    int totalFrames() const { return totalFrames_; }
    // At least 1; a playhead beyond the new end moves to the last frame (no script runs).
    void setTotalFrames(int frames);
    int currentFrame() const { return currentFrame_; }

    // Labels in the order added; a label names a frame.
    void addLabel(std::string name, int frame);
    const std::vector<FrameLabel>& labels() const { return labels_; }
    // The label of the current frame or, failing that, of the nearest labelled frame
    // before it; "" when there is none.
    std::string currentLabel() const;
    // The label on the current frame itself, or "".
    std::string currentFrameLabel() const;
    // The frame of a label, or 0 when the clip has no such label.
    int frameOfLabel(const std::string& label) const;

    // One script per frame; adding another replaces it, an empty function removes it.
    void addFrameScript(int frame, std::function<void()> script);
    bool hasFrameScript(int frame) const;

    void setTimelineContent(std::shared_ptr<TimelineContent> content) { content_ = std::move(content); }
    const std::shared_ptr<TimelineContent>& timelineContent() const { return content_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

    // Frames outside 1..totalFrames are clamped. A label that the clip lacks throws
    // std::invalid_argument. Going to the frame the playhead is already on runs nothing.
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    // One frame on or back, stopping there; nothing at either end.
    void nextFrame();
    void prevFrame();

    // Shows the first frame: applies the content and runs frame 1's script, once in the
    // clip's life and only if the playhead has not moved yet. The library calls it when a
    // clip's construction is complete; a clip made in code may call it, and otherwise the
    // runtime does it in the first tick that finds the clip on the stage (in place of a
    // frame advance).
    void runInitialFrame();
    bool initialFrameShown() const { return initialShown_; }
    // Counts every arrival on a frame (play-on or goto). The timeline step compares it to
    // tell a clip that a frame script has just sent somewhere from one still to be moved.
    uint64_t arrivalSerial() const { return arrivalSerial_; }

    // For the runtime's timeline step: one frame on if playing.
    void advanceFrame();

    MovieClip* asMovieClip() override { return this; }
    const MovieClip* asMovieClip() const override { return this; }

private:
    void arrive(int frame);
    int clampFrame(int frame) const;
    int labelFrameOrThrow(const std::string& label) const;

    int totalFrames_ = 1;
    int currentFrame_ = 1;
    bool playing_ = true;
    bool initialShown_ = false;
    int arrivalDepth_ = 0;
    uint64_t arrivalSerial_ = 0;
    std::vector<FrameLabel> labels_;
    std::vector<std::function<void()>> scripts_;  // index = frame
    std::shared_ptr<TimelineContent> content_;
};

}  // namespace rt
