#pragma once
// The popups with a rewarded-video button (the fever, idle-bonus, quick sprayer recovery and
// order rewards): the video button `pop.dougaButton` (code 1) and the close button
// `pop.closeButton` (code 2), a reward flag of the game screen that is 1 once this popup's
// video has paid, and the once-a-second refresh of the video button.
//
//   setVideoReward()   disables the video button while the reward flag is set, enables it
//       when a video is ready, and otherwise leaves it as it is: a button that stays enabled
//       while no video is ready leads to the no-video notice.
//   finishVideo(w)     the callback the video runs when it closes: a video not watched to
//       the end grants nothing; a watched one marks isPlayed, grants the reward through the
//       game screen's reward setter and refreshes the button (now disabled).
//   pressVideo(...)    the owner's answer to code 1 (below).
#include <functional>
#include <memory>

#include "popups/popup.h"

class VideoPopup : public Popup {
public:
    static constexpr int32_t CODE_VIDEO = 1;
    static constexpr int32_t CODE_CLOSE = 2;

    // A video was started from this popup, or has paid.
    bool isPlayed = false;
    // Frames since the last refresh of the video button.
    int32_t setVideoRewardFrame = 0;

    void setVideoReward();
    void finishVideo(bool watched);

    void _loop() override;

    std::shared_ptr<rt::MovieClip> dougaButton() const;
    std::shared_ptr<rt::MovieClip> closeButton() const;

protected:
    explicit VideoPopup(Frames frames = {}) : Popup(frames) {}

    // The game screen's reward flag of this popup and its reward setter.
    virtual int32_t rewardFlag() const = 0;
    virtual void grantReward() = 0;

    // Latches codes 1 and 2 on the two buttons.
    void wireButtons() override;
};

namespace popups {

// The owner's answer to a video press: "se_button"; a test build grants the reward at once;
// when the mediator has a video ready and starts it, the popup is marked played and its
// video button disabled until the video's end; when no video is ready, or the mediator
// cannot start it after all, the button stays as it is and `openNoVideo` opens the
// no-video notice.
void pressVideo(const std::shared_ptr<VideoPopup>& popup, const std::function<void()>& openNoVideo);

}  // namespace popups
