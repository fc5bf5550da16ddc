#include "popups/order_register.h"

#include <algorithm>
#include <memory>

#include "popups/order_popups.h"
#include "popups/order_views.h"
#include "pieces/placed_control.h"
#include "rt/library.h"

void registerOrderClasses(rt::Library& library) {
    library.registerClass<OrderPop>(OrderPop::CLASS_NAME);
    library.registerClass<OrderCancelPop>(OrderCancelPop::CLASS_NAME);
    library.registerClass<OrderDougaPop>(OrderDougaPop::CLASS_NAME);
    library.registerClass<OrderHousyuuPop>(OrderHousyuuPop::CLASS_NAME);
    library.registerClass<OrderHousyuuDougaPop>(OrderHousyuuDougaPop::CLASS_NAME);
    library.registerClass<OrderFriendPop>(OrderFriendPop::CLASS_NAME);
    library.registerClass<OrderIrainushiPop>(OrderIrainushiPop::CLASS_NAME);
    library.registerClass<OrderKaihouPop>(OrderKaihouPop::CLASS_NAME);
    library.registerClass<OrderBox>(OrderBox::CLASS_NAME);
    library.registerClass<OrderSyousaiWaku>(OrderSyousaiWaku::CLASS_NAME);
    // Parts that their view plays and that must rest where they end.
    using S = ArtClip;
    auto art = [&library](const char* name, std::vector<ArtClip::Script> scripts) {
        library.registerClass(name, [scripts] { return std::make_shared<ArtClip>(scripts); });
    };
    // the hover cue repeats from 2 while a wanted piece is over the basket
    art("OrderBoxMC", {S::stopAt(1), S::gotoAndPlayAt(13, 2)});
    // the delivery star rests on 2 and shines once from 3
    art("OrderBoxStar", {S::gotoAndStopAt(1, 2), S::stopAt(2), S::gotoAndStopAt(16, 2)});
    // the thanks bubble and the light come in from 3 and stay
    art("OrderHousyuuFukidashi", {S::gotoAndStopAt(1, 2), S::stopAt(14)});
    art("OrderHousyuuHikari", {S::gotoAndStopAt(1, 2), S::gotoAndPlayAt(40, 12)});
}

const std::vector<std::string>& orderPopupClassNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out = {OrderPop::CLASS_NAME,        OrderCancelPop::CLASS_NAME,
                                        OrderDougaPop::CLASS_NAME,   OrderHousyuuPop::CLASS_NAME,
                                        OrderHousyuuDougaPop::CLASS_NAME, OrderFriendPop::CLASS_NAME,
                                        OrderIrainushiPop::CLASS_NAME, OrderKaihouPop::CLASS_NAME};
        std::sort(out.begin(), out.end());
        return out;
    }();
    return names;
}
