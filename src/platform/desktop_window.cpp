#include "platform/desktop_window.h"

#include <SDL.h>

#include <stdexcept>

#include "rt/bitmap.h"

namespace platform {

DesktopWindow::DesktopWindow(const std::string& title, const FrameGeometry& frame) : frame_(frame) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    WindowSize size = fitWindow(frame, usable.w, usable.h);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    }
    // Mouse positions come back in logical units; bars fill the rest of the window.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(renderer_, frame.width, frame.height);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 frame.width, frame.height);
    if (!texture_) {
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        throw std::runtime_error(std::string("cannot make the frame texture: ") + SDL_GetError());
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
}

DesktopWindow::~DesktopWindow() {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void DesktopWindow::present(const rt::BitmapData& frame) {
    const bool shown = frame.pixels().data() == shownPixels_ && frame.version() == shownVersion_;
    if (!shown && frame.width() == frame_.width && frame.height() == frame_.height) {
        SDL_UpdateTexture(texture_, nullptr, frame.pixels().data(), frame.width() * 4);
        shownPixels_ = frame.pixels().data();
        shownVersion_ = frame.version();
    }
    redraw();
}

void DesktopWindow::redraw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

bool DesktopWindow::translate(const SDL_Event& e, WindowInput& out) const {
    using K = WindowInput::Kind;
    const uint32_t id = windowId();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID != id || e.button.button != SDL_BUTTON_LEFT) return false;
            out = {e.type == SDL_MOUSEBUTTONDOWN ? K::pointerDown : K::pointerUp,
                   static_cast<double>(e.button.x), static_cast<double>(e.button.y)};
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.windowID != id) return false;
            out = {K::pointerMove, static_cast<double>(e.motion.x), static_cast<double>(e.motion.y)};
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != id) return false;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_LEAVE:
                    out = {K::pointerLeave};
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out = {K::focusLost};
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out = {K::focusGained};
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                    out = {K::minimized};
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                    out = {K::restored};
                    return true;
                case SDL_WINDOWEVENT_CLOSE:
                    out = {K::closeRequested};
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out = {K::exposed};
                    return true;
                default:
                    return false;
            }
        case SDL_QUIT:
            out = {K::closeRequested};
            return true;
        default:
            return false;
    }
}

int DesktopWindow::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int DesktopWindow::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

uint32_t DesktopWindow::windowId() const {
    return SDL_GetWindowID(window_);
}

bool isQuitEvent(const SDL_Event& event) {
    return event.type == SDL_QUIT;
}

}  // namespace platform
