/*
 * Shows one bitmap of a list at a time through a single child view, _in. Stepping and jumping work
 * out a frame number and hand it to display(), which sets the bitmap and has the last word on
 * currentFrame. After _delete() the view is gone, and display() then only resets currentFrame to
 * 0.
 */
#include "pieces/my_sprite.h"

#include "pieces/library_clip.h"

MySprite::MySprite(Main* main, BitmapList list) : main(main), bitmapdataArr(std::move(list)) {
    // Entry 0 is not counted: 100 entries give 99 frames, and an empty list gives -1, which
    // display() later turns into an empty picture.
    totalFrames = static_cast<int>(bitmapdataArr.size()) - 1;
    _in = std::make_shared<rt::Bitmap>(nullptr, true);
    addChild(_in);
}

MySprite::~MySprite() = default;

void MySprite::display(int no) {
    if (!_in) {
        currentFrame = 0;
        return;
    }
    if (no < 0 || no >= static_cast<int>(bitmapdataArr.size())) {
        _in->setBitmapData(nullptr);
        currentFrame = 0;
        return;
    }
    if (no == 0) {
        _in->setBitmapData(nullptr);
    } else {
        _in->setBitmapData(bitmapdataArr[no]);
        // Needs the bitmap already set, since the size comes from it: one 80 wide moves the view
        // from x 0 to -40.
        if (first_flg == 0) {
            first_flg = 1;
            _in->setX(_in->x() - _in->width() / 2);
            _in->setY(_in->y() - _in->height() / 2);
        }
    }
    currentFrame = no;
}

void MySprite::gotoFrame(int frame) {
    currentFrame = frame;
    if (currentFrame > totalFrames) {
        currentFrame = totalFrames;
    } else if (currentFrame < 1) {
        currentFrame = 1;
    }
    display(currentFrame);
}

void MySprite::next() {
    currentFrame += 1;
    if (currentFrame > totalFrames) currentFrame = 1;
    display(currentFrame);
}

void MySprite::before() {
    currentFrame -= 1;
    if (currentFrame < 1) currentFrame = totalFrames;
    display(currentFrame);
}

// With nextAutoCnt 3 the third call steps; 0 or 1 steps on every call. Both directions share the
// counter.
bool MySprite::stepDue() {
    nextAutoCntNow += 1;
    if (nextAutoCntNow < nextAutoCnt) return false;
    nextAutoCntNow = 0;
    return true;
}

void MySprite::nextAuto() {
    if (stepDue()) next();
}

void MySprite::beforeAuto() {
    if (stepDue()) before();
}

void MySprite::swap(rt::DisplayObject& clip) {
    setPosition(clip.x(), clip.y());
    rt::DisplayObjectContainer* parent = clip.parent();
    if (!parent) return;
    // Read before the removal, which would lose the clip's slot.
    const int index = parent->getChildIndex(clip);
    parent->removeChild(clip);
    parent->addChildAt(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()), index);
    display(1);
}

void MySprite::_delete() {
    pieces::releaseRoot(*this, main);
    // Only this sprite's own list is emptied: the cached bitmaps live on for other sprites.
    for (auto& entry : bitmapdataArr) entry.reset();
    bitmapdataArr.clear();
    _in.reset();
    removeChildren();
}
