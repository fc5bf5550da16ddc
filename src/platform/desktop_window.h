#pragma once
// The game's window on the desktop: one SDL window whose renderer has the frame's logical
// size, so the picture scales to the window with letterbox bars and mouse (and touch,
// which SDL turns into the primary mouse) positions arrive in frame units. The frame is
// shown through one streaming texture.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/frame_geometry.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace rt {
class BitmapData;
}

namespace platform {

// What the window tells the game, already sorted out of SDL's events.
struct WindowInput {
    enum class Kind {
        pointerDown,  // left button or a touch, at a frame point
        pointerMove,
        pointerUp,
        pointerLeave,  // the pointer left the window
        focusLost,     // another window took the input focus
        focusGained,
        minimized,
        restored,
        closeRequested,  // the close button, or the system asks the app to quit
        exposed,         // the window must be drawn again (while suspended no frame comes)
    };
    Kind kind;
    double x = 0;  // frame units, for the pointer kinds
    double y = 0;
};

class DesktopWindow {
public:
    // Opens a window of the frame's size scaled to fit the usable screen area. Throws
    // std::runtime_error when SDL cannot make one.
    DesktopWindow(const std::string& title, const FrameGeometry& frame);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Shows a frame of the geometry's size (premultiplied ARGB, opaque).
    void present(const rt::BitmapData& frame);
    // Shows the last frame again.
    void redraw();
    // Sorts one SDL event into window input; false when it is none of the window's.
    bool translate(const SDL_Event& event, WindowInput& out) const;

    int windowWidth() const;
    int windowHeight() const;
    uint32_t windowId() const;

private:
    FrameGeometry frame_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // The frame last put into the texture: the same pixels at the same version (the
    // renderer left an unchanged frame as it was) are not sent again.
    const void* shownPixels_ = nullptr;
    uint64_t shownVersion_ = 0;
};

// Events that are no window's but still matter without one (SIGINT or SIGTERM of a
// headless run arrive as SDL's quit event).
bool isQuitEvent(const SDL_Event& event);

}  // namespace platform
