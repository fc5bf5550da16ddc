#include "game/screen_parts.h"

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

void registerGameScreenClasses(rt::Library& library) {
    library.registerClass<MainSceneHeader>("MainSceneHeader");
    library.registerClass<MainSceneFooter>("MainSceneFooter");
    library.registerClass<ZukanButton>("ZukanButton");
    library.registerClass<GomiCancelButton>("GomiCancelButton");
    library.registerClass<OrderCharaFukidashi>("OrderCharaFukidashi");
    for (const char* name :
         {"MenuButton", "JisyaButton", "HelpButton", "OpeningSkipButton", "MainSceneAppButton"})
        library.registerClass(name, [] { return std::make_shared<HitBoxButton>(true); });
    // Frame 1 labels shown, frame 2 hidden: the screen picks the frame.
    library.registerClass("RankHyoujiButton", [] { return std::make_shared<HitBoxButton>(true); });
}
