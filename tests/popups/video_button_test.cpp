// The rewarded-video button of the video popups: the once-a-second refresh, the owner's press
// (acting on whether the mediator really started a video) and the video's end.
#include <memory>

#include "ads/video_rewards_plus.h"
#include "popups/notices.h"
#include "popups/video_popup.h"
#include "popups_fixture.h"

namespace {

// A mediator whose readiness and start the test decides; it keeps the end callback.
class FakeVideos : public VideoRewardsPlus {
public:
    bool ready = true;
    bool starts = true;
    int plays = 0;
    OnAdViewed pending;
    bool isAdAvailable() override { return ready; }
    bool playAd(OnAdViewed onAdViewed) override {
        ++plays;
        if (!starts) return false;
        pending = std::move(onAdViewed);
        return true;
    }
};

// A video popup with a reward flag of its own.
class TestVideoPop : public VideoPopup {
public:
    static constexpr const char* CLASS_NAME = "TestVideoPop";
    int32_t flag = 0;
    int granted = 0;

protected:
    int32_t rewardFlag() const override { return flag; }
    void grantReward() override {
        flag = 1;
        ++granted;
    }
};

class VideoButton : public popups_test::PopupsTest {
protected:
    VideoButton() {
        library->registerClass<TestVideoPop>(TestVideoPop::CLASS_NAME);
        library->loadString(R"({"symbols": [
            {"name": "TestVideoPopPanel", "layers": [
                {"name": "dougaButton", "symbol": "CommonPillPink", "x": 0, "y": 0},
                {"name": "closeButton", "symbol": "CommonCloseButton", "x": 0, "y": 200}]},
            {"name": "TestVideoPop", "frames": 28, "layers": [
                {"name": "pop", "symbol": "TestVideoPopPanel", "x": 320, "y": 560}]}]})",
                            "test video popup");
        main->videoRewards = videos;
        popup = popups::open(field, *owner, *layerPopDummy);
    }
    ~VideoButton() override { main->videoRewards.reset(); }

    bool buttonOn() const { return popup->dougaButton()->mouseEnabled(); }
    void press() {
        popups::pressVideo(popup, [this] { popups::open(dougaMissPop, *owner, *layerPopDummy); });
    }

    std::shared_ptr<FakeVideos> videos = std::make_shared<FakeVideos>();
    std::shared_ptr<TestVideoPop> field, popup;
    std::shared_ptr<DougaMissPop> dougaMissPop;
};

TEST_F(VideoButton, TapsLatchTheirCodesWithoutATint) {
    ASSERT_TRUE(popup);
    for (int i = 0; i < 16; ++i) frame(field);
    tap(*popup->dougaButton());
    EXPECT_EQ(popup->onButtonFlg, VideoPopup::CODE_VIDEO);
    tap(*popup->closeButton());
    EXPECT_EQ(popup->onButtonFlg, VideoPopup::CODE_CLOSE);
    EXPECT_EQ(popup->closeButton()->colorTransform().redMultiplier, 1);
}

TEST_F(VideoButton, AStartedVideoDisablesTheButtonAndPaysOnlyWhenWatched) {
    press();
    EXPECT_EQ(videos->plays, 1);
    EXPECT_TRUE(popup->isPlayed);
    EXPECT_FALSE(buttonOn());
    EXPECT_FALSE(dougaMissPop);
    EXPECT_EQ(played("se_button"), 1);

    // Closed early: nothing is granted; the next refresh that finds a video enables it again.
    videos->pending(false);
    EXPECT_EQ(popup->granted, 0);
    EXPECT_FALSE(buttonOn());
    for (int i = 0; i < main->fps; ++i) frame(field);
    EXPECT_TRUE(buttonOn());

    press();
    videos->pending(true);
    EXPECT_EQ(popup->granted, 1);
    EXPECT_FALSE(buttonOn());
    // Paid, the refresh keeps it off even with a video ready.
    for (int i = 0; i < main->fps * 2; ++i) frame(field);
    EXPECT_FALSE(buttonOn());
}

TEST_F(VideoButton, NoVideoOrNoStartOpensTheNoticeAndLeavesTheButtonOn) {
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "ready but not started" : "none ready");
        videos->ready = ready;
        videos->starts = false;
        press();
        EXPECT_FALSE(popup->isPlayed);
        EXPECT_TRUE(buttonOn());
        ASSERT_TRUE(dougaMissPop);
        // The notice stands above the popup that asked for it.
        EXPECT_GT(owner->getChildIndex(*dougaMissPop), owner->getChildIndex(*popup));
        popups::release(dougaMissPop);
    }
}

TEST_F(VideoButton, ARefreshWithoutAVideoLeavesTheButtonAsItIs) {
    videos->ready = false;
    for (int i = 0; i < main->fps; ++i) frame(field);
    EXPECT_TRUE(buttonOn());
    popup->flag = 1;
    popup->setVideoReward();
    EXPECT_FALSE(buttonOn());
}

TEST_F(VideoButton, AVideoEndingAfterThePopupIsGoneGrantsNothing) {
    press();
    popups::release(field);
    popup.reset();
    EXPECT_NO_THROW(videos->pending(true));
}

}  // namespace
