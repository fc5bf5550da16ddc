#pragma once
// The idle bonus: what the board earned while the player was away. The close button takes
// it; a rewarded video pays twice the amount at once. Under the amount a hint shows the next
// kind to unlock and its price when the bonus alone does not buy it, and a notice when only
// the doubled bonus would. While the popup exists play stands still. Started again while it
// is open (a second return before it was taken), it starts over with the new amount.
//   codes: 1 video, 2 close.
#include <memory>

#include "popups/panel_parts.h"
#include "popups/video_popup.h"

class HouchiBonusPop : public VideoPopup {
public:
    static constexpr const char* CLASS_NAME = "HouchiBonusPop";
    // Where the whole parts stand alone (below 1000) and with a unit.
    static constexpr double BONUS_X_ALONE = -19, BONUS_X_UNIT = -67;
    static constexpr double DOUGA_X_ALONE = -99, DOUGA_X_UNIT = -126;
    static constexpr double PRICE_X_ALONE = 51, PRICE_X_UNIT = 26;
    static constexpr int HINT_FRAMES = 24;
    // The amount box after the video has paid.
    static constexpr double WAKU_PAID_Y = -9;

    HouchiBonusPop() = default;

    double newKinokoPrice = 0;
    double bonusAddMoney = 0;
    double bonusDougaAddMoney = 0;

    void _start(rt::DisplayObject& owner) override;
    void setHouchiBonus();
    void setHouchiBonusDouga();
    void setNewKinokoPrice();
    // The video has paid: the doubled amount, the video mark, no offer, hint or notice.
    void showPaid();

protected:
    int32_t rewardFlag() const override;
    void grantReward() override;
    void fill() override;
    void step() override;

private:
    void bind();
    std::shared_ptr<rt::MovieClip> waku_, jouhouWaku_, kaihouWaku_, oshiraseMC_, dougaMC_;
    popups::BigNumber bonus_, douga_, price_;
    double closeY_ = 0, wakuY_ = 0;
    bool bound_ = false;
};
