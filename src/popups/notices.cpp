#include "popups/notices.h"

#include "rt/text_field.h"

void DougaMissPop::wireButtons() {
    latchChild("closeButton", CODE_CLOSE);
}

void FeverKaihouPop::wireButtons() {
    latchChild("okButton", CODE_OK);
}

void TicketGomiPop::wireButtons() {
    latchChild("okButton", CODE_OK);
}

void TicketGomiPop::showTickets(int32_t tickets) {
    if (auto t = panelChild<rt::TextField>("kirifukiTicketText")) t->setText(std::to_string(tickets));
}

void TicketGomiPop::fill() {}

void TicketGomiPop::step() {
    if (currentFrame() == TICKET_SOUND_FRAME) popups::playSE("se_kirifukiTicket");
}
