#pragma once
// The three pieces of the opening story on the game screen: the last mushroom left on the
// desk, its speech bubble with the typewriter, and the button that answers its plea. They
// only show themselves and latch taps (onButtonFlg 1); the game screen's loop tells the
// story and clears the latches. Art: assets/clips/story_opening.json.
#include <cstdint>
#include <memory>

#include "pieces/placed_control.h"
#include "screens/text_write.h"

// The talking mushroom: plays its entrance when made, then loops a pose; played from the
// label "stay2" (crying), "stay3" (downcast) or "stay4" (hopeful) it loops that pose
// instead. `zawazawa` is the murmur around it until the bubble opens.
class OpeningChara : public PlacedControl {
public:
    static constexpr const char* CLASS_NAME = "OpeningChara";
    OpeningChara();

    std::shared_ptr<rt::MovieClip> zawazawa;
    int32_t onButtonFlg = 0;

protected:
    void linkChildren(pieces::ChildLinker& link) override;

private:
    bool hooked_ = false;
};

// The speech bubble: idles hidden on frame 2; played from frame 3 it opens and stands on
// frame 18. Its typewriter writes into mc.fukidashiText two frames a character, one step
// per _loop; mc.tapMC is the prompt to tap on, hidden until a line is written.
class OpeningFukidashi : public PlacedControl {
public:
    static constexpr const char* CLASS_NAME = "OpeningFukidashi";
    static constexpr int32_t WRITE_SPEED = 2;
    OpeningFukidashi();

    // One typewriter step.
    void _loop();

    std::shared_ptr<rt::MovieClip> mc;
    std::shared_ptr<rt::TextField> fukidashiText;
    std::shared_ptr<rt::MovieClip> tapMC;
    std::unique_ptr<TextWrite> textWrite;
    int32_t onButtonFlg = 0;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
    void releaseNamedChildren() override;

private:
    bool hooked_ = false;
};

// The answer button after the last line: idles hidden on frame 2; played from frame 3 it
// shows and stands on frame 18.
class OpeningButton : public PlacedControl {
public:
    static constexpr const char* CLASS_NAME = "OpeningButton";
    OpeningButton();

    int32_t onButtonFlg = 0;

private:
    bool hooked_ = false;
};
