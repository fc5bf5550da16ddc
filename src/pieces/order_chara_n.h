#pragma once
// The customer clips: OrderChara1..OrderChara5 (a dwarf, the dwarves' elder, a frog, a
// squirrel and a fairy), made by class name, "OrderChara" followed by the customer number.
// They play from frame 1 when made. Each loops its stretches: a script at the end of each
// jumps back to its label and plays on, so a stretch repeats until the game sends the clip
// to another label: "walk" while the visitor crosses the desk, "stay" once it has arrived
// (the squirrel arrives through "stay2", a short stretch that falls into "stay").
#include <string>
#include <vector>

#include "game/main_scene.h"
#include "pieces/library_clip.h"

class OrderCharaN : public LibraryClip {
public:
    static constexpr int ORDER_CHARA_MAX = MainScene::ORDER_CHARA_PICTURE_MAX;  // every customer

    // The end of one stretch and the label it loops back to.
    struct Stretch {
        int lastFrame;
        const char* label;
    };
    // The stretches of customer `no` (1..5), in frame order; empty for any other number.
    static const std::vector<Stretch>& stretchesOf(int no);

    explicit OrderCharaN(int no);

    int customerNo() const { return no_; }

    static std::string className(int no) { return "OrderChara" + std::to_string(no); }

private:
    int no_;
};
