#pragma once
// The one cache of the game's seven packaged bitmap sets: the 99 mushroom pictures, the
// four digit glyph sets, the customer portraits and the achievement pictures. Each bitmap
// is made on its first request from its packaged name (the set's name, "_" and the index:
// "kinoko_7" is the mushroom of rank 7) and kept for the whole run; a missing one is asked
// for again at every later request. The root makes one at start-up (Main::bitmapDataMaster).
//
// Index 0 of every set is never filled: the flip-books built over these lists show nothing
// on frame 0, and digit d is entry d + 1 of a glyph set.
#include <memory>

#include "game/main_scene.h"
#include "pieces/my_sprite.h"
#include "rt/movie_clip.h"

class Main;

class BitmapDataMaster : public rt::MovieClip {
public:
    // Slots per set (index 0 unused): every mushroom kind, ten digits, every customer and
    // the achievements in use, sized from the game screen's own limits.
    static constexpr int KINOKO_SLOTS = MainScene::KINOKO_MAX + 1;
    static constexpr int DIGIT_SLOTS = 10 + 1;
    static constexpr int ORDER_CHARA_PICTURE_SLOTS = MainScene::ORDER_CHARA_PICTURE_MAX + 1;
    static constexpr int JISSEKI_PICTURE_SLOTS = MainScene::JISSEKI_NUM + 1;

    explicit BitmapDataMaster(Main* main);
    ~BitmapDataMaster() override;

    // A fresh list as long as the set's slots: entry 0 empty, entries 1..N the set's
    // bitmaps (empty where one is missing). A sprite may empty its own list at teardown
    // without touching the cache.
    BitmapList getKinokoAll();
    std::shared_ptr<rt::BitmapData> getKinoko(int no);
    BitmapList getNewKinokoRankAll();
    std::shared_ptr<rt::BitmapData> getNewKinokoRank(int no);
    BitmapList getBookRankAll();
    std::shared_ptr<rt::BitmapData> getBookRank(int no);
    BitmapList getKinokoRankAll();
    std::shared_ptr<rt::BitmapData> getKinokoRank(int no);
    BitmapList getComboNumAll();
    std::shared_ptr<rt::BitmapData> getComboNum(int no);
    BitmapList getOrderCharaPictureAll();
    std::shared_ptr<rt::BitmapData> getOrderCharaPicture(int no);
    BitmapList getJissekiPictureAll();
    std::shared_ptr<rt::BitmapData> getJissekiPicture(int no);

private:
    struct BitmapSet {
        const char* name;  // the packaged names' stem
        BitmapList slots;
    };
    // The bitmap of index `no`, made on first use; nothing when the packaged bitmap is
    // missing or `no` is outside the set.
    static std::shared_ptr<rt::BitmapData> item(BitmapSet& set, int no);
    static BitmapList all(BitmapSet& set);

    Main* main;
    BitmapSet kinoko{"kinoko", BitmapList(KINOKO_SLOTS)};
    BitmapSet newKinokoRank{"newKinokoRank", BitmapList(DIGIT_SLOTS)};
    BitmapSet bookRank{"bookRank", BitmapList(DIGIT_SLOTS)};
    BitmapSet kinokoRank{"kinokoRank", BitmapList(DIGIT_SLOTS)};
    BitmapSet comboNum{"comboNum", BitmapList(DIGIT_SLOTS)};
    BitmapSet orderCharaPicture{"orderCharaPicture", BitmapList(ORDER_CHARA_PICTURE_SLOTS)};
    BitmapSet jissekiPicture{"jissekiPicture", BitmapList(JISSEKI_PICTURE_SLOTS)};
};
