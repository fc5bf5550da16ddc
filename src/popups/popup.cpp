/*
 * Moves a popup through its life: _start() keeps the owner, shows the clip and fills the panel,
 * _loop() runs the class's step and ends the popup on its last frame, and close() plays the
 * closing frames. stat links these to the owner, which calls _loop() while it is 1 and frees the
 * popup once it is 0. Button taps change nothing but the latched codes, which the owner reads
 * after _loop().
 */
#include "popups/popup.h"

#include "game/main_scene.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "sound/sound_master.h"
#include "util/tutility.h"

namespace popups {

void playSE(const std::string& name) {
    if (Main* root = Main::getInstance(); root && root->soundMaster) root->soundMaster->playSE(name);
}

void playBGM(const std::string& name) {
    if (Main* root = Main::getInstance(); root && root->soundMaster) root->soundMaster->playBGM(name);
}

void closeWith(Popup& popup, const char* sound) {
    playSE(sound);
    popup.close();
}

void enable(const std::shared_ptr<rt::DisplayObject>& clip, bool enabled) {
    if (clip) Tutility::toEnabled(*clip, enabled);
}

}  // namespace popups

Popup::Popup(Frames frames, std::string panelName)
    : PlacedControl(Input::Open), frames_(frames), panelName_(std::move(panelName)) {
    addFrameScript(1, [this] {
        // Children are bound first because latchChild() finds its buttons through pop.
        bindChildren();
        wireButtons();
        if (frames_.idleOnTwo) gotoAndStop(2);
    });
    if (frames_.pose > 0) addStops({frames_.pose});
}

void Popup::linkChildren(pieces::ChildLinker& link) {
    link(pop, panelName_);
}

void Popup::releaseNamedChildren() {
    PlacedControl::releaseNamedChildren();
    owner_ = nullptr;
}

int Popup::lastFrame() const {
    return frames_.last > 0 ? frames_.last : totalFrames();
}

MainScene* Popup::mainScene() const {
    return dynamic_cast<MainScene*>(owner_);
}

void Popup::_start(rt::DisplayObject& owner) {
    owner_ = &owner;
    // The last frame stops the timeline there; the script is set here, once the art has
    // given the clip its length.
    if (frames_.stopAtLast && !hasFrameScript(lastFrame())) addStops({lastFrame()});
    setX(0);
    setY(0);
    setVisible(true);
    if (frames_.open > 0) gotoAndPlay(frames_.open);
    stat = 1;
    // The owner, the frame and stat are set by now, so fill() may use mainScene() and move clips
    // of its own.
    fill();
}

void Popup::_loop() {
    step();
    // step() has already run, so a class still gets its turn on the last frame.
    if (stat == 1 && atLastFrame()) finish();
}

void Popup::close() {
    gotoAndPlay(frames_.close);
    // With the panel off, a second tap during the closing frames latches nothing.
    popups::enable(closedPanel(), false);
}

void Popup::finish() {
    setVisible(false);
    stat = 0;
    // Off its parent, the popup is still held by the owner's field until the next drive() sees
    // stat 0.
    if (rt::DisplayObjectContainer* parent = this->parent()) parent->removeChild(*this);
}

void Popup::latch(rt::DisplayObject& button, int32_t code, int32_t no) {
    if (!main || !main->myClickManager) return;
    main->myClickManager->addEventListener(button, [this, code, no](rt::MouseEvent&) {
        onButtonFlg = code;
        if (no != 0) onButtonNo = no;
    });
    main->myClickManager->setDownMeido(button, 0);
}

void Popup::latchChild(const std::string& name, int32_t code) {
    if (auto button = panelChild<rt::DisplayObject>(name)) latch(*button, code);
}
