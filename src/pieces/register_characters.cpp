/*
 * Maps class names to the pieces, characters, customers and picture holders that the library
 * builds for them; fixed names come first, then the numbered families.
 */
#include "pieces/register_characters.h"

#include <memory>

#include "pieces/chara.h"
#include "pieces/chara_n.h"
#include "pieces/kinoko.h"
#include "pieces/kinoko_gomi_ochiru.h"
#include "pieces/order_chara_n.h"
#include "pieces/picture_holders.h"
#include "rt/library.h"

void registerCharacterClasses(rt::Library& library) {
    library.registerClass<Kinoko>("Kinoko");
    library.registerClass<KinokoGomiOchiru>("KinokoGomiOchiru");
    library.registerClass<Chara>("Chara");
    library.registerClass<OrderChara>("OrderChara");
    library.registerClass<BookRankMC>("BookRankMC");
    library.registerClass<ComboNumMC>("ComboNumMC");
    library.registerClass<KinokoRankMC>("KinokoRankMC");
    library.registerClass<NewKinokoRankMC>("NewKinokoRankMC");
    library.registerClass<JissekiPicture>("JissekiPicture");
    library.registerClass<OrderCharaPicture>("OrderCharaPicture");
    // Both numbered loops include their upper bound. The factory copies `rank`, since it runs
    // after the loop variable is gone; rank 7 is registered under className(7) and builds
    // CharaN(7).
    for (int rank = 1; rank <= CharaN::CHARA_MAX; ++rank)
        library.registerClass(CharaN::className(rank), [rank] { return std::make_shared<CharaN>(rank); });
    for (int no = 1; no <= OrderCharaN::ORDER_CHARA_MAX; ++no)
        library.registerClass(OrderCharaN::className(no), [no] { return std::make_shared<OrderCharaN>(no); });
}
