/*
 * Small notices that each wire one button to a code; the ticket notice also fills in the scene's
 * ticket count and plays a sound partway through its timeline.
 */
#include "popups/notices.h"

#include "game/main_scene.h"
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

void TicketGomiPop::fill() {
    // The tickets held, the one just earned included.
    if (MainScene* scene = mainScene()) showTickets(scene->kirifukiTicket);
}

void TicketGomiPop::step() {
    // Tests for the exact frame, so later frames do not repeat the sound.
    if (currentFrame() == TICKET_SOUND_FRAME) popups::playSE("se_kirifukiTicket");
}
