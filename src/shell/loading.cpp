/*
 * Gives the curtain its behaviour through scripts on frames 1, 2 and the last, and creates it with
 * or without library art. Frame 1 has to run before _in is used, since that is where findParts
 * sets it.
 */
#include "shell/loading.h"

#include "rt/library.h"

Loading::Loading() {
    setTotalFrames(FRAME_MAX);
    addFrameScript(1, [this] {
        stop();
        findParts();
        setVisible(false);
        setX(-3000);
    });
    addFrameScript(2, [this] {
        setVisible(true);
        setPosition(320, 560);
    });
    addFrameScript(FRAME_MAX, [this] {
        stop();
        if (parent()) parent()->removeChild(*this);
    });
}

void Loading::findParts() {
    // Frame 1 can be entered again; the child found the first time is kept.
    if (_in) return;
    _in = getChildByNameAs<rt::MovieClip>("_in");
    if (!_in) {
        // Without art an empty clip with the same name and two frames is added, so that _in can
        // still be moved between its frames.
        _in = std::make_shared<rt::MovieClip>();
        _in->setName("_in");
        _in->setTotalFrames(2);
        addChild(_in);
    }
    _in->stop();
}

std::shared_ptr<Loading> Loading::create(rt::Library* library) {
    std::shared_ptr<Loading> curtain;
    if (library) curtain = library->createAs<Loading>("Loading");
    if (!curtain) {
        curtain = std::make_shared<Loading>();
        // A curtain made outside the library needs its first frame run by hand, or _in would stay
        // null.
        curtain->runInitialFrame();
    }
    return curtain;
}

void registerLoadingClass(rt::Library& library) {
    library.registerClass<Loading>("Loading");
}
