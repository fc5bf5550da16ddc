#include "game/screen_parts.h"

#include <algorithm>

#include "rt/library.h"

MainSceneHeader::MainSceneHeader() {
    addHitBoxFrame(true);
}

void MainSceneHeader::linkChildren(pieces::ChildLinker& link) {
    link(menuButton, "menuButton");
    link(jisyaButton, "jisyaButton");
    link(helpButton, "helpButton");
    link(bookRank1, "bookRank1");
    link(bookRank2, "bookRank2");
    link(bookRankMax, "bookRankMax");
    link(meter, "meter");
    link(money1Text, "money1Text");
    link(money2Text, "money2Text");
    link(money3Text, "money3Text");
    link(moneyPointText, "moneyPointText");
    link(spec1Text, "spec1Text");
    link(spec2Text, "spec2Text");
    link(spec3Text, "spec3Text");
    link(spec4Text, "spec4Text");
    link(specPointText, "specPointText");
    link(ene, "ene");
    link(bookRankUpMC, "bookRankUpMC");
    link(header, "header");
}

MainSceneFooter::MainSceneFooter() {
    addHitBoxFrame(true);
}

void MainSceneFooter::linkChildren(pieces::ChildLinker& link) {
    link(kirifukiButton, "kirifukiButton");
    link(kirifukiText, "kirifukiText");
    link(kirifukiMaxText, "kirifukiMaxText");
    link(kirifukiFukidashi, "kirifukiFukidashi");
    link(orderButton, "orderButton");
    link(mokuhyouButton, "mokuhyouButton");
    link(rankHyoujiButton, "rankHyoujiButton");
}

ZukanButton::ZukanButton() : PlacedButton(true) {}

void ZukanButton::linkChildren(pieces::ChildLinker& link) {
    PlacedButton::linkChildren(link);
    link(bikkuri, "bikkuri");
}

GomiCancelButton::GomiCancelButton() : PlacedButton(true) {}

OrderCharaFukidashi::OrderCharaFukidashi() {
    // The owner writes the words, then plays from 3: they are centred in the bubble then.
    addFrameScript(3, [this] {
        setVisible(true);
        if (!fukidashiText) return;
        if (!placed_) {
            placed_ = true;
            textTop_ = fukidashiText->y();
            textRoom_ = fukidashiText->boxHeight();
        }
        const double used = fukidashiText->textHeight() + 2 * rt::TextField::kGutter;
        fukidashiText->setY(textTop_ + std::max(0.0, (textRoom_ - used) / 2));
    });
}

void registerGameScreenClasses(rt::Library& library) {
    library.registerClass<MainSceneHeader>("MainSceneHeader");
    library.registerClass<MainSceneFooter>("MainSceneFooter");
    library.registerClass<ZukanButton>("ZukanButton");
    library.registerClass<GomiCancelButton>("GomiCancelButton");
    library.registerClass<OrderCharaFukidashi>("OrderCharaFukidashi");
    // Buttons whose look the screen picks by frame (rank labels: 1 shown, 2 hidden).
    for (const char* name : {"MenuButton", "JisyaButton", "HelpButton", "RankHyoujiButton"})
        library.registerClass(name, [] { return std::make_shared<HitBoxButton>(true); });
    using S = ArtClip;
    // The opening's skip button takes the tap over its whole art.
    library.registerClass("OpeningSkipButton",
                          [] { return std::make_shared<ArtClip>(std::vector<S::Script>{S::stopAt(1)}); });
    // The background rests on frame 1; "open" brings the fever's glow (holds on 10), "down"
    // takes it away again (holds on its last frame).
    library.registerClass("MainSceneHaikei", [] {
        return std::make_shared<ArtClip>(std::vector<S::Script>{S::stopAt(1), S::stopAt(10), S::stopAt(20)},
                                         ArtClip::Input::Off);
    });
    // The sprayer's mist: idle on 2, played from 3 once per spray, back to 2 at its end.
    library.registerClass("KiriMC", [] {
        return std::make_shared<ArtClip>(
            std::vector<S::Script>{S::gotoAndStopAt(1, 2), S::stopAt(2), S::gotoAndStopAt(30, 2)},
            ArtClip::Input::Off);
    });
}
