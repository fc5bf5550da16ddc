/*
 * Builds a message sheet with an optional button and holds it on top of the display. The
 * constructor assembles the parts; show() fills in the texts, attaches the container to the host
 * and starts a frame listener. That listener runs play_loop(), which attaches the sheet again if
 * needed, raises it and lets layOut() follow the display size. Nothing but the destructor takes
 * the sheet down.
 */
#include "store/error_screen.h"

#include "rt/runtime.h"
#include "rt/sprite.h"
#include "rt/text_field.h"
#include "shell/main.h"

namespace {

constexpr uint32_t SHEET_COLOR = 0xFAFAD2;
constexpr uint32_t BUTTON_COLOR = 0x66CCFF;
constexpr double FONT_SIZE = 24;

// The display as the display set-up measured it; the stage size until then.
void displaySize(int& width, int& height) {
    Main* root = Main::getInstance();
    width = root ? root->displayWidth : Main::stageWidth;
    height = root ? root->displaynHeight : Main::stageHeight;
}

}  // namespace

ErrorScreen::ErrorScreen()
    : mc(std::make_shared<rt::Sprite>()),
      bitmap(std::make_shared<rt::Shape>()),
      textF(std::make_shared<rt::TextField>()),
      errBtn(std::make_shared<rt::Sprite>()),
      errBtnBitMap(std::make_shared<rt::Shape>()),
      errBtnText(std::make_shared<rt::TextField>()) {
    // The sheet goes in first, so that the message and the button lie above it.
    mc->addChild(bitmap);
    mc->addChild(textF);
    mc->addChild(errBtn);

    rt::TextFormat format;
    format.size = FONT_SIZE;
    textF->setDefaultTextFormat(format);
    textF->setMultiline(true);
    textF->setWordWrap(true);
    textF->setSelectable(false);

    errBtn->addChild(errBtnBitMap);
    errBtn->addChild(errBtnText);
    errBtnText->setDefaultTextFormat(format);
    errBtnText->setMultiline(true);
    errBtnText->setWordWrap(false);
    errBtnText->setSelectable(false);
    errBtn->setVisible(false);
    errBtn->addEventListener(rt::MouseEvent::CLICK, [this](rt::MouseEvent&) {
        // A copy: the action (the restore) puts up a screen of its own, which replaces it.
        std::function<void()> action = errLastFunc;
        // The action is empty when show() got a label but no function; a tap then does nothing.
        if (action && errBtn->visible()) action();
    });
}

ErrorScreen::~ErrorScreen() {
    // The click and frame listeners capture this object, while the sprites are shared and may
    // outlive it.
    errBtn->removeAllEventListeners();
    mc->removeAllEventListeners();
    if (auto* parent = mc->parent()) parent->removeChild(*mc);
}

rt::DisplayObjectContainer* ErrorScreen::host() {
    if (Main* root = Main::getInstance()) return root;
    if (rt::Runtime* runtime = rt::Runtime::currentOrNull()) return &runtime->stage();
    return nullptr;
}

void ErrorScreen::layOut() {
    int width, height;
    displaySize(width, height);
    // What was last drawn serves as the record of the size, so the frame-by-frame calls redraw
    // only after the display has changed.
    const rt::Rectangle drawn = bitmap->graphics().bounds();
    if (drawn.width != width || drawn.height != height) {
        bitmap->graphics().clear();
        bitmap->graphics().beginFill(SHEET_COLOR, 1.0);
        bitmap->graphics().drawRect(0, 0, width, height);
        bitmap->graphics().endFill();
    }
    // The sheet's corner on the display's top-left corner, whatever the letterbox.
    rt::Point corner{(Main::stageWidth - width) / 2.0, (Main::stageHeight - height) / 2.0};
    // With a display 100 units wider than the stage, x is -50 in stage coordinates. mc is placed
    // in its parent's coordinates, hence the conversion.
    if (auto* parent = mc->parent()) corner = parent->globalToLocal(corner);
    mc->setPosition(corner.x, corner.y);
}

void ErrorScreen::show(const std::string& message, const std::string& buttonLabel,
                       std::function<void()> action) {
    // The button only ever runs the action of the screen now shown.
    errLastFunc = nullptr;

    textF->setPosition(50, 50);
    // Width and text come before the measuring, because the wrapped height depends on both. A text
    // height of 60 gives a box of 80 and puts the button at y = 130.
    textF->setBoxSize(540, textF->boxHeight());
    textF->setHtmlText(message);
    textF->setHeight(textF->textHeight() + 20);

    // Attached before layOut(), which needs mc's parent to convert the corner.
    if (rt::DisplayObjectContainer* root = host()) root->addChild(mc);
    layOut();

    if (!buttonLabel.empty()) {
        errBtn->setVisible(true);
        errBtn->setPosition(100, textF->y() + textF->height());
        errBtnText->setText(buttonLabel);
        const double w = errBtnText->textWidth() + 20;
        const double h = errBtnText->textHeight() + 20;
        errBtnText->setBoxSize(w, h);
        errBtnBitMap->graphics().clear();
        errBtnBitMap->graphics().beginFill(BUTTON_COLOR, 1.0);
        errBtnBitMap->graphics().drawRect(0, 0, w, h);
        errBtnBitMap->graphics().endFill();
        errLastFunc = std::move(action);
    } else {
        errBtn->setVisible(false);
    }

    // One listener serves all later calls; adding another each time would run play_loop() several
    // times a frame.
    if (!shown_)
        frameListener_ = mc->addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { play_loop(); });
    shown_ = true;
}

void ErrorScreen::play_loop() {
    if (!shown_) return;
    Main* main = Main::getInstance();
    if (main && main->chudanFlg == 1) return;
    rt::DisplayObjectContainer* root = host();
    if (!root) return;
    // The host changes when the root appears after the sheet was put on the stage.
    if (mc->parent() != root) {
        root->addChild(mc);
    } else if (root->getChildIndex(*mc) != root->numChildren() - 1) {
        root->setChildIndex(*mc, root->numChildren() - 1);
    }
    layOut();
}
