#pragma once
// The three small notices of the game screen, each with one button (code 1) and the standard
// frames:
//   DougaMissPop    no video is ready: opened above the video popup that asked, which stays
//                   open beneath it; its close button closes it.
//   FeverKaihouPop  fever is unlocked: opened by the fever step of the tutorial; OK.
//   TicketGomiPop   the trash snail gave a mist ticket: shows the tickets now held and rings
//                   "se_kirifukiTicket" as its opening reaches frame 12; OK.
#include <memory>

#include "popups/popup.h"

class DougaMissPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "DougaMissPop";
    static constexpr int32_t CODE_CLOSE = 1;
    DougaMissPop() = default;

protected:
    void wireButtons() override;
};

class FeverKaihouPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "FeverKaihouPop";
    static constexpr int32_t CODE_OK = 1;
    FeverKaihouPop() = default;

protected:
    void wireButtons() override;
};

class TicketGomiPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "TicketGomiPop";
    static constexpr int32_t CODE_OK = 1;
    static constexpr int TICKET_SOUND_FRAME = 12;
    TicketGomiPop() = default;

    // The tickets shown; the game screen's count when the owner is the game screen.
    void showTickets(int32_t tickets);

protected:
    void wireButtons() override;
    void fill() override;
    void step() override;
};
