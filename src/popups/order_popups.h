#pragma once
// The popups of the customers' orders. Each shows the game screen's order state and latches
// its buttons' codes; the game screen's rows carry the codes out (orders.cpp).
//
//   OrderPop              the offered or running order: customer, message, lines, reward,
//                         friendship. Codes: 1 accept / cancel, 2 close, 3 customers.
//   OrderCancelPop        "give this order up?" over the order popup, with the basket as a
//                         picture of the order. Codes: 1 yes, 2 no.
//   OrderDougaPop         the wait for the next customer, with a video that ends it.
//                         Codes: 1 video, 2 close, 3 customers.
//   OrderHousyuuPop       the reward of a completed order; the friendship meter shows the
//                         point being earned. Codes: 1 OK (collect), 2 video (doubling offer).
//   OrderHousyuuDougaPop  the offer to double the reward with a video. Codes: 1 video, 2 close.
//   OrderFriendPop        the customer has become a friend. Code 1 OK.
//   OrderIrainushiPop     the five customers; one never served shows as a silhouette with
//                         "？？？". Code 1 close.
//   OrderKaihouPop        orders are open now (the order tutorial). Code 1 OK.
#include <memory>

#include "popups/panel_parts.h"
#include "popups/order_views.h"
#include "popups/popup.h"
#include "popups/video_popup.h"

class OrderBox;
class CharaHolder;

class OrderPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "OrderPop";
    static constexpr int32_t CODE_ORDER = 1, CODE_CLOSE = 2, CODE_IRAINUSHI = 3;
    OrderPop() = default;

protected:
    void wireButtons() override;
    void fill() override;

private:
    orderviews::LineSlots slots_;
    popups::BigNumber housyuu_;
    bool bound_ = false;
};

class OrderCancelPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "OrderCancelPop";
    static constexpr int32_t CODE_YES = 1, CODE_NO = 2;
    OrderCancelPop() = default;

protected:
    void wireButtons() override;
    void fill() override;
};

// The two video popups of the orders: ranks 1 and 2 stand at their "new" pose, and the
// second one hops over and over.
class OrderVideoPop : public VideoPopup {
protected:
    void fill() override;
    void step() override;
    CharaHolder* chara(int n) const;
};

class OrderDougaPop : public OrderVideoPop {
public:
    static constexpr const char* CLASS_NAME = "OrderDougaPop";
    static constexpr int32_t CODE_IRAINUSHI = 3;
    OrderDougaPop() = default;

    // The wait as the popup shows it (the game screen writes it each second).
    void showWait(int32_t seconds);

protected:
    int32_t rewardFlag() const override;
    void grantReward() override;
    void wireButtons() override;
    void fill() override;
};

class OrderHousyuuDougaPop : public OrderVideoPop {
public:
    static constexpr const char* CLASS_NAME = "OrderHousyuuDougaPop";
    OrderHousyuuDougaPop() = default;

protected:
    int32_t rewardFlag() const override;
    void grantReward() override;
};

class OrderHousyuuPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "OrderHousyuuPop";
    static constexpr int32_t CODE_OK = 1, CODE_DOUGA = 2;
    // The frame at which the opening ends and the bubble and light come in.
    static constexpr int OPENED_FRAME = 15;
    OrderHousyuuPop() = default;

    // The customer served, kept for the friend popup that opens while this one closes.
    int32_t orderCharaNo = 0;

    // Shows the game screen's reward as a big number.
    void housyuuUpdate();

protected:
    void wireButtons() override;
    void fill() override;
    void step() override;

private:
    popups::BigNumber housyuu_;
    bool bound_ = false;
};

class OrderFriendPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "OrderFriendPop";
    static constexpr int32_t CODE_OK = 1;
    OrderFriendPop() = default;

    // The customer to show (the reward popup's), set before the start.
    int32_t orderCharaNo = 0;

protected:
    void wireButtons() override;
    void fill() override;
};

class OrderIrainushiPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "OrderIrainushiPop";
    static constexpr int32_t CODE_CLOSE = 1;
    static constexpr const char* UNKNOWN_NAME = "？？？";
    OrderIrainushiPop() = default;

protected:
    void wireButtons() override;
    void fill() override;
};

class OrderKaihouPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "OrderKaihouPop";
    static constexpr int32_t CODE_OK = 1;
    OrderKaihouPop() = default;

protected:
    void wireButtons() override;
};
