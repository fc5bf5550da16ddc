#pragma once
// Registers the classes of the mushroom pieces, characters, customers and picture holders
// with the clip library, so that creating one of their names builds the class:
// Kinoko, KinokoGomiOchiru, Chara, OrderChara, Chara1..Chara99, OrderChara1..OrderChara5,
// BookRankMC, ComboNumMC, KinokoRankMC, NewKinokoRankMC, JissekiPicture, OrderCharaPicture.
namespace rt {
class Library;
}

void registerCharacterClasses(rt::Library& library);
