#pragma once
// The flip-book: one view over a list of pre-drawn bitmaps, showing one at a time. Every
// mushroom picture, every digit of a rank label, counter or staging card, and every
// customer and achievement picture is one of these over a list from BitmapDataMaster.
//
// Entry 0 of the list is never shown as a bitmap; entries 1..N are frames 1..N. The sprite
// shows the cached bitmaps themselves: switching frames draws nothing and allocates nothing.
// The first bitmap it shows is centred on its origin, once for its life, so the pictures of
// one set (all drawn the same size) stay centred whatever frame is shown later.
#include <memory>
#include <vector>

#include "rt/bitmap.h"
#include "rt/sprite.h"

class Main;

using BitmapList = std::vector<std::shared_ptr<rt::BitmapData>>;

class MySprite : public rt::Sprite {
public:
    MySprite(Main* main, BitmapList list);
    ~MySprite() override;

    // Shows entry `no` (0 shows nothing). An index outside the list shows nothing and sets
    // currentFrame to 0: a bad frame number leaves an empty picture, never a crash.
    void display(int no);
    // Shows `frame` held within 1..totalFrames.
    void gotoFrame(int frame);
    // One frame on or back, wrapping at the ends.
    void next();
    void before();
    // As next() and before(), once every nextAutoCnt calls.
    void nextAuto();
    void beforeAuto();
    // Takes the clip's place: its position and, when it has a parent, its slot there.
    void swap(rt::DisplayObject& clip);

    void _delete();

    int totalFrames = 0;
    int currentFrame = 0;
    int nextAutoCnt = 0;

    // The view that shows the bitmap (null after _delete).
    const std::shared_ptr<rt::Bitmap>& view() const { return _in; }

private:
    bool stepDue();

    Main* main;
    BitmapList bitmapdataArr;
    int nextAutoCntNow = 0;
    int first_flg = 0;
    std::shared_ptr<rt::Bitmap> _in;
};
