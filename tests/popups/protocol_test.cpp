// The popup protocol over every popup and card class: made by name standing still, opened
// at its marker, driven while stat is 1 to its open pose, closed from its close frame with
// its panel off, finished at its last frame with a code latched there still answered, freed
// one frame later, and never opened twice while one of its kind is present.
#include <functional>
#include <string>
#include <vector>

#include "popups/book_popups.h"
#include "popups/kinoko_syutsugen_pop.h"
#include "popups/notices.h"
#include "popups/staging_cards.h"
#include "pieces/clip_contract.h"
#include "popups_fixture.h"
#include "util/tutility.h"

namespace {

using popups_test::PopupsTest;

struct Row {
    std::string name;
    bool staging;  // under the staging marker
    int open, pose, close, last;
    int rank = 0;  // the second argument of _start, for the classes that take one
};

// close 0: the popup closes through its window (the sprayer's).
const std::vector<Row>& rows() {
    static const std::vector<Row> list = {
        {"DougaMissPop", false, 3, 16, 17, 28},
        {"FeverKaihouPop", false, 3, 16, 17, 28},
        {"TicketGomiPop", false, 3, 16, 17, 28},
        {"KinokoSyutsugenPop", false, 3, 16, 17, 28},
        {"KinokoKaihouKakuninPop", false, 3, 16, 17, 28},
        {"KinokoKaihouKanryouPop", false, 3, 16, 17, 28, 2},
        {"KirifukiKaifukuPop", false, 3, 23, 0, 41},
        {"KirifukiKaifukuDougaPop", false, 3, 16, 17, 28},
        {"HouchiBonusPop", false, 3, 16, 17, 28},
        {"FeverDougaPop", false, 3, 16, 17, 28},
        {"FeverResult", true, 3, 17, 18, 25},
        {"NewKinokoEnsyutsu", true, 3, 17, 18, 25, 7},
        {"BookRankUpEnsyutsu", true, 1, 162, 163, 170},
        {"EndingEnsyutsu", true, 3, 17, 18, 25},
        {"JissekiPop", false, 3, 16, 20, 28},
        {"ZukanPop", false, 3, 19, 20, 30},
        {"ZukanSyousaiPop", false, 3, 16, 17, 28, 12},
    };
    return list;
}

// Opens a popup of the row through the owner's field.
std::shared_ptr<Popup> openRow(const Row& row, std::shared_ptr<Popup>& field, rt::DisplayObject& owner,
                               rt::DisplayObject& marker) {
    if (row.rank == 0) return popups::openNamed(field, row.name, owner, marker);
    if (field) return nullptr;
    auto popup = popups::make<Popup>(row.name);
    if (!popup) return nullptr;
    field = popup;
    popups::insertAtMarker(popup, marker);
    if (auto p = std::dynamic_pointer_cast<KinokoKaihouKanryouPop>(popup)) p->_start(owner, row.rank);
    if (auto p = std::dynamic_pointer_cast<NewKinokoEnsyutsu>(popup)) p->_start(owner, row.rank);
    if (auto p = std::dynamic_pointer_cast<ZukanSyousaiPop>(popup)) p->_start(owner, row.rank);
    return popup;
}

class Protocol : public PopupsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(Protocol, RunsFromMakingToFreeing) {
    const Row& row = GetParam();
    auto made = make<Popup>(row.name);
    ASSERT_TRUE(made) << row.name;
    // A popup stands still when made; the rank-up card plays from the moment it is made.
    EXPECT_EQ(made->currentFrame(), row.open == 1 ? 1 : 2);
    EXPECT_EQ(made->isPlaying(), row.open == 1);
    EXPECT_EQ(made->stat, 0);
    EXPECT_EQ(made->lastFrame(), row.last);

    // Opened through the owner's field at its marker, above a popup put there before.
    auto& marker = row.staging ? layerEnsyutsuDummy : layerPopDummy;
    std::shared_ptr<Popup> earlier = make<Popup>(row.name);
    popups::insertAtMarker(earlier, *marker);
    std::shared_ptr<Popup> field;
    auto popup = openRow(row, field, *owner, *marker);
    ASSERT_TRUE(popup);
    EXPECT_EQ(field, popup);
    EXPECT_EQ(owner->getChildIndex(*popup), owner->getChildIndex(*marker) - 1);
    EXPECT_EQ(owner->getChildIndex(*earlier), owner->getChildIndex(*popup) - 1);
    EXPECT_EQ(popup->stat, 1);
    EXPECT_EQ(popup->currentFrame(), row.open);
    EXPECT_EQ(popup->owner(), owner.get());

    // A second open of the kind is refused while this one is present.
    EXPECT_FALSE(openRow(row, field, *owner, *marker));
    EXPECT_EQ(field, popup);

    int loops = 0;
    for (int i = 0; i < 200 && popup->isPlaying(); ++i) frame(field, [&](Popup&) { ++loops; });
    EXPECT_EQ(popup->currentFrame(), row.pose);
    EXPECT_EQ(popup->stat, 1);
    EXPECT_GT(loops, 0);

    popup->close();
    if (row.close > 0) {
        EXPECT_EQ(popup->currentFrame(), row.close);
    }
    auto panel = popup->closedPanel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->asInteractive()->mouseEnabled());
    EXPECT_FALSE(panel->asContainer()->mouseChildren());

    // Driven to its last frame: a code latched in the frame in which it finishes is still
    // answered.
    int answered = 0;
    for (int i = 0; i < 200 && popup->stat == 1; ++i) {
        popup->onButtonFlg = 7;
        answered = 0;
        frame(field, [&](Popup& p) { answered = p.onButtonFlg; });
    }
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
    EXPECT_TRUE(openRow(row, field, *owner, *marker));
}

// Every child a popup reaches by name is in its art, of the kind the class takes it as: a
// child of another kind binds to nothing, and whatever the popup does to it is lost.
TEST_P(Protocol, FindsEveryNamedChildOfItsKind) {
    auto made = make<Popup>(GetParam().name);
    ASSERT_TRUE(made);
    ASSERT_NO_FATAL_FAILURE(clip_contract::expectNamedChildrenOfTheirKind(*made));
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
