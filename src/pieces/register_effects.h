#pragma once
// Registers the effect, marker and tutorial clip classes with the clip library, so that
// creating one of their names builds the class: BookJouka, BookJoukaEnsyutsu, Cell,
// CellMark, CellMark2, CharaHa, CharaTicket, CharaWater, ComboBonus, ComboMC, DummyMC,
// FeverEf, FeverNokoriFive, FeverNokoriMC, JissekiOshirase, KinokoEne, KinokoMergeMC, Kiri,
// Moji, NewKinokoHikari, NewKinokoMC, OrderEne, OrderStart, RankHyouji, TutorialHaikei1,
// WaterMC1, WaterMC2, WindowKey, Yubi1, Yubi2.
#include <string>
#include <vector>

namespace rt {
class Library;
}

void registerEffectClasses(rt::Library& library);

// The class names registerEffectClasses registers, in that order.
const std::vector<std::string>& effectClassNames();
