/*
 * Sets where the notice clips rest and end: the achievement notice and the banner skip from frame
 * 1 to a rest on frame 2, while the coin rests on frame 1 itself.
 */
#include "pieces/notice_effects.h"

#include "pieces/picture_holders.h"
#include "rt/text_field.h"

JissekiOshirase::JissekiOshirase() {
    addGotoAndStop(1, 2);
    addStops({2, 127});
}

// Each parent clip is listed before the children reached through it.
std::vector<pieces::NamedChild> JissekiOshirase::namedChildren() const {
    return {pieces::clipChild("mc"),
            pieces::clipChild("mc.jissekiMC"),
            pieces::namedChild<JissekiPicture>("mc.jissekiMC.jissekiPicture", "JissekiPicture"),
            pieces::clipChild("mc.jissekiMC.bikkuri"),
            pieces::namedChild<rt::TextField>("mc.jissekiMC.jissekiNoText", "text field"),
            pieces::namedChild<rt::TextField>("mc.jissekiNameText", "text field")};
}

OrderEne::OrderEne() {
    addStops({1, 28});
}

OrderStart::OrderStart() {
    addGotoAndStop(1, 2);
    addStops({2, 68});
}
