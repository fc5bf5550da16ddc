#pragma once
// The fever's two popups.
//
// FeverDougaPop: offered once the cool-down has fallen to 3300 s or less; a rewarded video
// ends the cool-down and starts a fever at once. codes: 1 video, 2 close.
//
// FeverResult: the card after a fever: the pieces merged, the pieces spawned and the combos
// of the fever, one by one with a mark on each new record, then the bonus; its OK pays.
//   frames: 1 goes to 2 (idle); 3..17 the entrance, resting at 17; 18..25 the exit.
//   code: 1 OK.
#include <memory>

#include "popups/panel_parts.h"
#include "popups/video_popup.h"

class FeverDougaPop : public VideoPopup {
public:
    static constexpr const char* CLASS_NAME = "FeverDougaPop";
    FeverDougaPop() = default;

protected:
    int32_t rewardFlag() const override;
    void grantReward() override;
    void fill() override;
    void step() override;
};

class FeverResult : public Popup {
public:
    static constexpr const char* CLASS_NAME = "FeverResult";
    static constexpr int32_t CODE_OK = 1;
    // Frames counted at the open pose at which the counts, the bonus and the OK come out.
    static constexpr int MERGE_AT = 24, SPAWN_AT = 36, COMBO_AT = 48, BONUS_AT = 60, OK_AT = 72;

    FeverResult();

    // The OK holder (comes into view when played from its frame 3).
    std::shared_ptr<rt::MovieClip> ok() const;
    std::shared_ptr<rt::DisplayObject> closedPanel() const override { return ok(); }

protected:
    void wireButtons() override;
    void fill() override;
    void step() override;

private:
    popups::BigNumber bonus_;
};
