#pragma once
// The share popup: a preview of the share text and of a square picture, three share
// buttons that all hand both to the system share sheet, and a close button. Opened over the
// title screen with the game's own line and picture, or over the game screen, where the
// line and the picture come from the screen that asked for it (a new kind found, a kind
// unlocked, the picture book, the ending, an achievement; otherwise the game's own).
// Codes: 1, 2, 3 share; 4 close. Art: assets/clips/story_popups.json.
#include <cstdint>
#include <memory>
#include <string>

#include "popups/popup.h"

namespace rt {
class BitmapData;
}
class TitleScene;

class SharePop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "SharePop";
    static constexpr int32_t CODE_TWITTER = 1;
    static constexpr int32_t CODE_LINE = 2;
    static constexpr int32_t CODE_SHARE = 3;
    static constexpr int32_t CODE_CLOSE = 4;
    static constexpr double PICTURE_SIZE = 200;
    SharePop() = default;

    // Either form, chosen by the owner's kind.
    void _start(rt::DisplayObject& owner) override;
    void _startTitle(TitleScene& titleScene);
    void _startMain(MainScene& mainScene);

    // The share text: the game's name, a CR, the link to its page, an LF and the line.
    static std::string composeText(const std::string& line);

    std::string str;
    std::shared_ptr<rt::BitmapData> photoBitmapData;

protected:
    void wireButtons() override;
    void fill() override;
    void step() override;
    void releaseNamedChildren() override;

private:
    // The line and the picture for the game screen's open screen; the game's own otherwise.
    std::string chooseMain(MainScene& screen);
    std::string chooseOwn();
    // The picture's mushroom shows `rank`; its character shows it too at "new", stopped,
    // or is hidden.
    void showKind(int32_t rank, bool withChara);
    // A region of `clip` laid over the picture as a preview of what is shared.
    void previewOver(const rt::DisplayObject& clip, double x, double y, double size);

    std::shared_ptr<rt::MovieClip> picture() const;
    std::shared_ptr<rt::DisplayObject> preview_;
};

namespace story {
// What a desktop keeps of a share, in the storage folder beside the save.
inline constexpr const char* SHARE_PICTURE_FILE = "share.png";
inline constexpr const char* SHARE_TEXT_FILE = "share.txt";
// Writes the text and the picture (PNG) there, each replacing the last; false when either
// could not be written.
bool keepBesideSave(const std::string& text, const rt::BitmapData* picture);

// The owner's row for a share popup, the same on the title and the game screen: the share
// buttons hand the text and the picture to the share sheet, the popup staying open; the
// close button closes it. Without a share sheet a desktop keeps the share beside the save;
// any other system only plays the sound.
void answerShare(SharePop& popup);
}  // namespace story
