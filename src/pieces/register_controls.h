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
//   building blocks: the "!" mark Bikkuri (blinks over frames 2..64), and the two-frame
//     buttons CommonPill*, CommonRound*, CommonCloseButton, which stand on frame 1 (up)
//     until told to show frame 2 (down).
namespace rt {
class Library;
}

void registerControlClasses(rt::Library& library);
