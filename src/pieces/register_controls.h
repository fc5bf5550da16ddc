#pragma once
// Registers with the clip library the classes of the controls placed in the screens' art
// and of the shared building blocks that carry frame scripts, so that the art built from
// them (assets/clips/controls*.json, common.json) runs their scripts:
//
//   controls of the game screen: Gomi, GomiFukidashi, GomiFukidashiTicket, KirifukiButton,
//     KirifukiFukidashi, KirifukiFukidashiMC, OrderButton, MokuhyouButton,
//     KinokoSyutsugenButton, KinokoSyutsugenRankMaxButton, FeverButton, FeverButtonMC,
//     FeverDougaButton, BookRankUpMC, CharaFukidashi;
//   the new-kind card's summary NewKinokoMatome and its parts; the title animation TitleMC
//     and its parts;
//   popup buttons: FriendButton, OrderPopButton, DougaButton, KirifukiDougaButton;
//   the idle rain HouchiAme and its drops; the guides AdGuide, Ad600x500Guide, HaikeiGuide;
//   building blocks: the "!" mark Bikkuri (blinks over frames 2..64, frame 1 only passes on to
//     2), and the two-frame
//     buttons CommonPill*, CommonRound*, CommonCloseButton, which stand on frame 1 (up)
//     until told to show frame 2 (down).
//
// Where the art puts things (stage units; the owners place the controls):
//   - Buttons and bubbles are drawn around their origin: KirifukiButton a round button of
//     radius 67 on it (its gauge bottom at y 57.7); the footer buttons (OrderButton,
//     MokuhyouButton) 116 by 110 squares; KinokoSyutsugenButton 262 by 124; FeverButton
//     156 by 100; FeverDougaButton hangs about 70 below its origin (it is placed at the fever
//     button's origin, 4 lower); the popup buttons are pills of about 330 by 90.
//   - The bubbles (KirifukiFukidashi, GomiFukidashi, CharaFukidashi) have the tip of their
//     tail on the origin and open upwards; the snail's bubble leans right of its tail.
//   - Gomi stands on its origin (about 190 wide, 130 tall above it); the opening of its shell,
//     where the eaten piece shows, is at about (-18, -112).
//   - BookRankUpMC is a 340 by 44 glow centred on the desk-rank meter.
//   - NewKinokoMatome and TitleMC are laid out in the card's and the screen's own
//     coordinates (0..640 by 0..1120): the summary with the rectangle advert under the
//     mushroom and OK at y 1030; the title with its logo at y 290, the start lettering at
//     y 860 and the customers along the bottom; HouchiAme drops fall across the whole stage.
//   - The shared blocks (common.json) are centred on their origin: CommonPanelL/M/S
//     (580x820, 540x560, 470x340), CommonInsetL/M/S, CommonRibbon(Green|Blue) (its `label`
//     text for code), CommonPill* 240x84 and CommonRound* radius 44 with `label`/`icon`,
//     CommonCloseButton, CommonBadge (`numText`), CommonBadgeNew, Bikkuri, CommonPictureFrame
//     (its `picture` marker), CommonPictureFrameRound, CommonVideoIcon,
//     CommonPlate, and CommonDimmer (a shade over the stage and its margins; its origin is
//     the stage's top-left). The coin by the summary's income is the effects' FxCoin, so
//     the card shows the very coin the pieces pay out.
#include <string>
#include <vector>

namespace rt {
class Library;
}

void registerControlClasses(rt::Library& library);

// The class names registerControlClasses registers, in name order.
const std::vector<std::string>& controlClassNames();
