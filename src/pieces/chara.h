#pragma once
// The character holders: clips placed in layouts that show one character clip in their
// inner clip `chara` (as chara.mc) and make it hop. `Chara` shows the character of a
// mushroom rank (Chara1..Chara99), `OrderChara` the visiting customer (OrderChara1..5).
//
// Timeline: 1 rest (stops); 2..25 one hop, and reaching 25 puts the holder back on 1,
// stopped; 26..39 a second segment, back on 1 at 39. Owners start a hop by playing from 2,
// only while the holder stands on 1. The holder itself takes taps (the shelf, the picture
// book, the visitor); the character inside it never does.
#include <memory>

#include "pieces/library_clip.h"

class CharaHolder : public LibraryClip {
public:
    // Shows another character: the one shown before is stopped and dropped without its
    // teardown, the new one goes in as chara.mc with touch input off. Without a clip the
    // holder is left empty.
    void change(std::shared_ptr<rt::MovieClip> clip);

    // The character shown (chara.mc), or null.
    std::shared_ptr<rt::MovieClip> mc() const;

    std::vector<pieces::NamedChild> namedChildren() const override;

    // The inner clip that holds the character; null after _delete.
    std::shared_ptr<rt::MovieClip> chara;

protected:
    CharaHolder();
    void releaseNamedChildren() override;

private:
    bool bound_ = false;
};

class Chara : public CharaHolder {
public:
    Chara() = default;
};

class OrderChara : public CharaHolder {
public:
    OrderChara() = default;
    int orderCharaNo = 0;  // the visiting customer, 1..5
};
