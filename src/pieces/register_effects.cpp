/*
 * Keeps one table of names and factories for the effect clips and uses it for two things: filling
 * a library and listing the names. Since both read the same table, a class added there is
 * registered and listed together, in table order.
 */
#include "pieces/register_effects.h"

#include <functional>
#include <memory>
#include <utility>

#include "pieces/board_marks.h"
#include "pieces/chara_overlays.h"
#include "pieces/fever_effects.h"
#include "pieces/merge_effects.h"
#include "pieces/notice_effects.h"
#include "pieces/sprayer_effects.h"
#include "pieces/tutorial_clips.h"
#include "rt/library.h"

namespace {

using Entry = std::pair<std::string, rt::Library::Factory>;

// T must have a default constructor. The factory captures nothing, and each call to it makes a new
// object.
template <class T>
Entry entry(const char* name) {
    return {name, [] { return std::make_shared<T>(); }};
}

// The table is built on the first call and then shared, so the references taken from it stay valid
// while the program runs. A new class needs just one line here, with the name the art uses for it.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> list = {
        entry<BookJouka>("BookJouka"),
        entry<BookJoukaEnsyutsu>("BookJoukaEnsyutsu"),
        entry<Cell>("Cell"),
        entry<CellMark>("CellMark"),
        entry<CellMark2>("CellMark2"),
        entry<CharaHa>("CharaHa"),
        entry<CharaTicket>("CharaTicket"),
        entry<CharaWater>("CharaWater"),
        entry<ComboBonus>("ComboBonus"),
        entry<ComboMC>("ComboMC"),
        entry<DummyMC>("DummyMC"),
        entry<FeverEf>("FeverEf"),
        entry<FeverNokoriFive>("FeverNokoriFive"),
        entry<FeverNokoriMC>("FeverNokoriMC"),
        entry<JissekiOshirase>("JissekiOshirase"),
        entry<KinokoEne>("KinokoEne"),
        entry<KinokoMergeMC>("KinokoMergeMC"),
        entry<Kiri>("Kiri"),
        entry<Moji>("Moji"),
        entry<NewKinokoHikari>("NewKinokoHikari"),
        entry<NewKinokoMC>("NewKinokoMC"),
        entry<OrderEne>("OrderEne"),
        entry<OrderStart>("OrderStart"),
        entry<RankHyouji>("RankHyouji"),
        entry<TutorialHaikei1>("TutorialHaikei1"),
        entry<WaterMC1>("WaterMC1"),
        entry<WaterMC2>("WaterMC2"),
        entry<WindowKey>("WindowKey"),
        entry<Yubi1>("Yubi1"),
        entry<Yubi2>("Yubi2"),
    };
    return list;
}

}  // namespace

void registerEffectClasses(rt::Library& library) {
    for (const Entry& e : entries()) library.registerClass(e.first, e.second);
}

const std::vector<std::string>& effectClassNames() {
    // Copied out of the table once; callers get a reference to this same list on every call.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : entries()) out.push_back(e.first);
        return out;
    }();
    return names;
}
