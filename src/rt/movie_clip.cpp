/*
 * Moves a clip's playhead and runs what belongs to the frame it lands on. The goto, step and tick
 * methods pick a frame and hand it to arrive(), which records it, applies the content and then
 * runs the script. Content and scripts may call back into the same clip, so arrivalSerial_ tells
 * an outer arrival that a newer one has overtaken it, while arrivalDepth_ counts the scripts still
 * running.
 */
#include "rt/movie_clip.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

namespace {
// Scripts that keep jumping into each other's frames (1 -> 2 -> 1 ...) would recurse for
// ever; past this depth the playhead still moves but no further script runs.
constexpr int kMaxNestedArrivals = 64;
}  // namespace

MovieClip::MovieClip() = default;

void MovieClip::setTotalFrames(int frames) {
    totalFrames_ = std::max(1, frames);
    // This bypasses arrive(), so the content is not applied for the new frame and the arrival
    // serial stays as it was.
    if (currentFrame_ > totalFrames_) currentFrame_ = totalFrames_;
}

void MovieClip::addLabel(std::string name, int frame) {
    labels_.push_back({std::move(name), frame});
}

std::string MovieClip::currentLabel() const {
    const FrameLabel* best = nullptr;
    for (const auto& l : labels_) {
        // Labels need not be sorted, and >= lets the later added win a tie: with a at 1, b and c
        // both at 5 and the playhead on 7, the result is c.
        if (l.frame <= currentFrame_ && (!best || l.frame >= best->frame)) best = &l;
    }
    return best ? best->name : std::string();
}

std::string MovieClip::currentFrameLabel() const {
    const FrameLabel* best = nullptr;
    for (const auto& l : labels_) {
        if (l.frame == currentFrame_) best = &l;
    }
    return best ? best->name : std::string();
}

int MovieClip::frameOfLabel(const std::string& label) const {
    for (const auto& l : labels_) {
        if (l.name == label) return l.frame;
    }
    return 0;
}

int MovieClip::labelFrameOrThrow(const std::string& label) const {
    int f = frameOfLabel(label);
    if (f == 0) throw std::invalid_argument("Frame label " + label + " not found in the clip");
    return f;
}

void MovieClip::addFrameScript(int frame, std::function<void()> script) {
    if (frame < 1) return;
    if (std::size_t(frame) >= scripts_.size()) {
        // Removing a script past the end of the table has nothing to clear, so the table does not
        // grow.
        if (!script) return;
        scripts_.resize(std::size_t(frame) + 1);
    }
    scripts_[std::size_t(frame)] = std::move(script);
}

bool MovieClip::hasFrameScript(int frame) const {
    return frame >= 1 && std::size_t(frame) < scripts_.size() && bool(scripts_[std::size_t(frame)]);
}

int MovieClip::clampFrame(int frame) const {
    return std::clamp(frame, 1, totalFrames_);
}

void MovieClip::arrive(int frame) {
    initialShown_ = true;
    currentFrame_ = frame;
    // Taken before apply(): if this arrival is 5 and the content jumps, the member becomes 6 and
    // the outer call stops below.
    const uint64_t serial = ++arrivalSerial_;
    if (content_) content_->apply(*this, frame);
    // The content may itself have moved the playhead; the newer arrival has run instead.
    if (arrivalSerial_ != serial || arrivalDepth_ >= kMaxNestedArrivals) return;
    if (!hasFrameScript(frame)) return;
    // A copy, so a script that replaces itself keeps running; and the clip stays alive
    // until its script returns.
    std::function<void()> script = scripts_[std::size_t(frame)];
    std::shared_ptr<EventDispatcher> keep = weak_from_this().lock();
    ++arrivalDepth_;
    // The destructor lowers the count even when the script throws. Declared after keep, it runs
    // while the clip is still held.
    struct Depth {
        int& d;
        ~Depth() { --d; }
    } depth{arrivalDepth_};
    script();
}

void MovieClip::gotoAndPlay(int frame) {
    // Set before arriving, so a stop() in the target frame's script has the last word.
    playing_ = true;
    int f = clampFrame(frame);
    if (f != currentFrame_ || !initialShown_) arrive(f);
}

void MovieClip::gotoAndStop(int frame) {
    playing_ = false;
    int f = clampFrame(frame);
    if (f != currentFrame_ || !initialShown_) arrive(f);
}

void MovieClip::gotoAndPlay(const std::string& label) {
    gotoAndPlay(labelFrameOrThrow(label));
}
void MovieClip::gotoAndStop(const std::string& label) {
    gotoAndStop(labelFrameOrThrow(label));
}

void MovieClip::nextFrame() {
    if (currentFrame_ < totalFrames_) {
        gotoAndStop(currentFrame_ + 1);
    } else {
        stop();
    }
}

void MovieClip::prevFrame() {
    if (currentFrame_ > 1) {
        gotoAndStop(currentFrame_ - 1);
    } else {
        stop();
    }
}

void MovieClip::runInitialFrame() {
    if (initialShown_) return;
    arrive(currentFrame_);
}

void MovieClip::advanceFrame() {
    if (!initialShown_) {
        runInitialFrame();
        return;
    }
    // A one-frame clip does not arrive again, so its script is not repeated each tick.
    if (!playing_ || totalFrames_ <= 1) return;
    arrive(currentFrame_ >= totalFrames_ ? 1 : currentFrame_ + 1);
}

}  // namespace rt
