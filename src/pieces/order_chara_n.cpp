#include "pieces/order_chara_n.h"

const std::vector<OrderCharaN::Stretch>& OrderCharaN::stretchesOf(int no) {
    // The dwarf and the elder share one timing; the frog lingers longest between hops; the
    // squirrel scurries in quick steps and settles through a short "stay2".
    static const std::vector<std::vector<Stretch>> table = {
        {},
        {{36, "stay"}, {64, "walk"}},
        {{36, "stay"}, {64, "walk"}},
        {{60, "stay"}, {78, "walk"}},
        {{36, "stay"}, {48, "walk"}, {52, "stay"}},
        {{36, "stay"}, {52, "walk"}},
    };
    static const std::vector<Stretch> none;
    return no >= 1 && no <= ORDER_CHARA_MAX ? table[static_cast<std::size_t>(no)] : none;
}

OrderCharaN::OrderCharaN(int no) : LibraryClip(Input::Off), no_(no) {
    for (const Stretch& s : stretchesOf(no)) addGotoAndPlay(s.lastFrame, s.label);
}
