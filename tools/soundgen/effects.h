// The game's sound effects, one function each, named after the packaged asset they become.
// Each returns the audible part of the effect (mono, unscaled); lead-in, level and edges are
// applied by the catalogue.
#pragma once

#include "dsp.h"

namespace soundgen {

Mono se_shikkeRankUp();
Mono se_shikkeRankDown();
Mono se_kirifuki();
Mono se_kirifukiEmpty();
Mono se_bookRankUp();
Mono se_kirifukiKaifukuEnsyutsu();
Mono se_suiteki();
Mono se_kirifukiKaifukuButton();
Mono se_houchiBonus();
Mono se_jouka();
Mono se_kaisyuu();
Mono se_kago();
Mono se_orderTassei();
Mono se_openingFukidashi();
Mono se_openingGakkari();
Mono se_openingCry();
Mono se_kirifukiTicket();
Mono se_chara();
Mono se_kirakira();
Mono se_newKinoko();  // a seamless loop
Mono se_newKinokoNarisou();
Mono se_newKinokoMoji();
Mono se_gomi();
Mono se_titleMoji();
Mono se_windowKey();
Mono se_feverNokori();
Mono se_page();
Mono se_button();
Mono se_jissekiGet();
Mono se_buttonKaihou();
Mono se_closeButton();

}  // namespace soundgen
