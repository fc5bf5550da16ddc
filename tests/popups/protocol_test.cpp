// The popup protocol over every popup and card class: made by name standing still, opened
// at its marker, driven while stat is 1 to its open pose, closed from its close frame with
// its panel off, finished at its last frame with a code latched there still answered, freed
// one frame later, and never opened twice while one of its kind is present.
#include <functional>
#include <string>
#include <vector>

#include "popups/notices.h"
#include "popups_fixture.h"
#include "util/tutility.h"

namespace {

using popups_test::PopupsTest;

struct Row {
    std::string name;
    bool staging;  // under the staging marker
    int open, pose, close, last;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> list = {
        {"DougaMissPop", false, 3, 16, 17, 28},
        {"FeverKaihouPop", false, 3, 16, 17, 28},
        {"TicketGomiPop", false, 3, 16, 17, 28},
    };
    return list;
}

class Protocol : public PopupsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(Protocol, RunsFromMakingToFreeing) {
    const Row& row = GetParam();
    auto made = make<Popup>(row.name);
    ASSERT_TRUE(made) << row.name;
    EXPECT_EQ(made->currentFrame(), 2);
    EXPECT_FALSE(made->isPlaying());
    EXPECT_EQ(made->stat, 0);
    EXPECT_EQ(made->lastFrame(), row.last);

    // Opened through the owner's field at its marker, above a popup put there before.
    auto& marker = row.staging ? layerEnsyutsuDummy : layerPopDummy;
    std::shared_ptr<Popup> earlier = make<Popup>(row.name);
    popups::insertAtMarker(earlier, *marker);
    std::shared_ptr<Popup> field;
    auto popup = popups::openNamed(field, row.name, *owner, *marker);
    ASSERT_TRUE(popup);
    EXPECT_EQ(field, popup);
    EXPECT_EQ(owner->getChildIndex(*popup), owner->getChildIndex(*marker) - 1);
    EXPECT_EQ(owner->getChildIndex(*earlier), owner->getChildIndex(*popup) - 1);
    EXPECT_EQ(popup->stat, 1);
    EXPECT_EQ(popup->currentFrame(), row.open);
    EXPECT_EQ(popup->owner(), owner.get());

    // A second open of the kind is refused while this one is present.
    EXPECT_FALSE(popups::openNamed(field, row.name, *owner, *marker));
    EXPECT_EQ(field, popup);

    int loops = 0;
    for (int i = 0; i < 200 && popup->isPlaying(); ++i) frame(field, [&](Popup&) { ++loops; });
    EXPECT_EQ(popup->currentFrame(), row.pose);
    EXPECT_EQ(popup->stat, 1);
    EXPECT_GT(loops, 0);

    popup->close();
    EXPECT_EQ(popup->currentFrame(), row.close);
    ASSERT_TRUE(popup->pop);
    EXPECT_FALSE(popup->pop->mouseEnabled());
    EXPECT_FALSE(popup->pop->mouseChildren());

    // Driven to its last frame: the code latched in that frame is still answered.
    int answered = 0;
    while (popup->currentFrame() < row.last - 1) frame(field);
    popup->onButtonFlg = 7;
    frame(field, [&](Popup& p) { answered = p.onButtonFlg; });
    EXPECT_EQ(answered, 7);
    EXPECT_EQ(popup->currentFrame(), row.last);
    EXPECT_EQ(popup->stat, 0);
    EXPECT_FALSE(popup->visible());
    EXPECT_EQ(popup->parent(), nullptr);
    EXPECT_EQ(popup->onButtonFlg, 0);
    EXPECT_EQ(field, popup);  // still in the field for one more frame

    bool askedAgain = false;
    frame(field, [&](Popup&) { askedAgain = true; });
    EXPECT_FALSE(askedAgain);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(popup->pop, nullptr);
    EXPECT_EQ(popup->numChildren(), 0);

    // Freed, the kind opens again.
    EXPECT_TRUE(popups::openNamed(field, row.name, *owner, *marker));
}

INSTANTIATE_TEST_SUITE_P(EveryPopup, Protocol, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return info.param.name; });

TEST(PopupClasses, EveryRegisteredClassIsInTheTable) {
    std::vector<std::string> names;
    for (const Row& r : rows()) names.push_back(r.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, popupClassNames());
}

}  // namespace
