/*
 * Hands out bitmaps by set and index, making each through the library service on first request and
 * keeping it in the set's slot. Each public getter picks one member set and passes it to item for
 * a single bitmap or to all for a full list. Since all goes through item for its entries, both
 * routes fill and share the same slots.
 */
#include "pieces/bitmap_data_master.h"

#include <string>

#include "rt/library.h"
#include "rt/runtime.h"

BitmapDataMaster::BitmapDataMaster(Main* main) : main(main) {}

BitmapDataMaster::~BitmapDataMaster() = default;

std::shared_ptr<rt::BitmapData> BitmapDataMaster::item(BitmapSet& set, int no) {
    // A digit set has 11 slots, so 1 to 10 pass while 0 and 11 give null. The test must come
    // before the cast below, which would turn a negative index into a huge one.
    if (no < 1 || no >= static_cast<int>(set.slots.size())) return nullptr;
    // A reference, so the assignment further down fills the set's own slot.
    std::shared_ptr<rt::BitmapData>& entry = set.slots[static_cast<std::size_t>(no)];
    if (entry) return entry;
    // Checked only after the slot, so a bitmap made earlier is still returned when no runtime or
    // library is present.
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().library) return nullptr;
    // A picture that cannot be made leaves the slot empty: the sprite on that frame shows
    // nothing and play goes on; the next request tries again.
    std::shared_ptr<rt::BitmapData> made =
        runtime->services().library->bitmap(std::string(set.name) + "_" + std::to_string(no));
    if (!made) return nullptr;
    made->lock();  // its pixels never change
    entry = std::move(made);
    return entry;
}

BitmapList BitmapDataMaster::all(BitmapSet& set) {
    BitmapList list(set.slots.size());
    // Starting at 1 leaves entry 0 null. The first call may make the whole set at once; later
    // calls make only what is still missing.
    for (int i = 1; i < static_cast<int>(list.size()); ++i) list[static_cast<std::size_t>(i)] = item(set, i);
    return list;
}

BitmapList BitmapDataMaster::getKinokoAll() {
    return all(kinoko);
}
std::shared_ptr<rt::BitmapData> BitmapDataMaster::getKinoko(int no) {
    return item(kinoko, no);
}
BitmapList BitmapDataMaster::getNewKinokoRankAll() {
    return all(newKinokoRank);
}
std::shared_ptr<rt::BitmapData> BitmapDataMaster::getNewKinokoRank(int no) {
    return item(newKinokoRank, no);
}
BitmapList BitmapDataMaster::getBookRankAll() {
    return all(bookRank);
}
std::shared_ptr<rt::BitmapData> BitmapDataMaster::getBookRank(int no) {
    return item(bookRank, no);
}
BitmapList BitmapDataMaster::getKinokoRankAll() {
    return all(kinokoRank);
}
std::shared_ptr<rt::BitmapData> BitmapDataMaster::getKinokoRank(int no) {
    return item(kinokoRank, no);
}
BitmapList BitmapDataMaster::getComboNumAll() {
    return all(comboNum);
}
std::shared_ptr<rt::BitmapData> BitmapDataMaster::getComboNum(int no) {
    return item(comboNum, no);
}
BitmapList BitmapDataMaster::getOrderCharaPictureAll() {
    return all(orderCharaPicture);
}
std::shared_ptr<rt::BitmapData> BitmapDataMaster::getOrderCharaPicture(int no) {
    return item(orderCharaPicture, no);
}
BitmapList BitmapDataMaster::getJissekiPictureAll() {
    return all(jissekiPicture);
}
std::shared_ptr<rt::BitmapData> BitmapDataMaster::getJissekiPicture(int no) {
    return item(jissekiPicture, no);
}
