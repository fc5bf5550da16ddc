#pragma once
// The game's window on the desktop: one SDL window showing the frame scaled to fit, with
// letterbox bars, and mouse (and touch, which SDL turns into the primary mouse) positions
// given in frame units.
//
// Only what changed is sent to the screen: a frame the same as the one shown is neither
// uploaded nor presented, and of a changed frame only the boxes holding changed pixels go
// out. The picture reaches the screen one of two ways:
//  - through a graphics card: an accelerated renderer with the frame's logical size scales
//    one streaming texture, whose changed boxes are uploaded; the card draws the rest;
//  - without one (a GL that rasterises in software, as under Xvfb, or no renderer at all):
//    the changed boxes are scaled here into the window's own surface and only they are
//    sent to the X server. A software GL would otherwise redraw and scale the whole window
//    on the processor at every present.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/frame_geometry.h"
#include "platform/frame_present.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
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
    enum class Presenter {
        automatic,  // the card when there is one, else the window's surface
        card,       // an SDL renderer (whatever SDL offers, even one that draws in software)
        surface,    // the window's own surface, scaled here
    };

    // Opens a window of the frame's size scaled to fit the usable screen area. Throws
    // std::runtime_error when SDL cannot make one.
    DesktopWindow(const std::string& title, const FrameGeometry& frame,
                  Presenter presenter = Presenter::automatic);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Shows a frame of the geometry's size (premultiplied ARGB, opaque), sending only the
    // parts that differ from what is on screen. False when nothing differed and nothing
    // was presented. `damage`, when given, is where the frame's maker drew since it last
    // made this frame (its pixels changed nowhere else): used when the window showed the
    // frame just before that, else the window compares the frame with what it shows.
    bool present(const rt::BitmapData& frame, const std::vector<PixelBox>* damage = nullptr);
    // Shows the last frame again, whole (the window was exposed or resized).
    void redraw();
    // Sorts one SDL event into window input; false when it is none of the window's.
    bool translate(const SDL_Event& event, WindowInput& out) const;

    int windowWidth() const;
    int windowHeight() const;
    uint32_t windowId() const;
    // The way frames reach the screen: Presenter::card or Presenter::surface.
    Presenter presenter() const { return renderer_ ? Presenter::card : Presenter::surface; }
    // What the presents so far have sent: how many, and how many frame pixels in all.
    uint64_t presents() const { return presents_; }
    uint64_t pixelsSent() const { return pixelsSent_; }

private:
    bool openCard(bool acceptSoftware);
    bool openSurface();
    // The window's surface as it stands; false when it has none. A new one (a resize makes
    // one) is drawn whole, and `fresh` says so.
    bool takeSurface(bool* fresh = nullptr);
    void drawWhole();
    // A mouse position of the window in frame units.
    void toFrame(int x, int y, WindowInput& out) const;
    void presentCard(const std::vector<PixelBox>& boxes);
    void presentSurface(const std::vector<PixelBox>& boxes);

    FrameGeometry frame_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    FrameScaler scaler_;
    FrameChanges changes_;
    // The frame last shown: the same pixels at the same version (the renderer left an
    // unchanged frame as it was) are not even compared again.
    const void* shownPixels_ = nullptr;
    uint64_t shownVersion_ = 0;
    uint64_t presents_ = 0, pixelsSent_ = 0;
};

// Events that are no window's but still matter without one (SIGINT or SIGTERM of a
// headless run arrive as SDL's quit event).
bool isQuitEvent(const SDL_Event& event);

}  // namespace platform
