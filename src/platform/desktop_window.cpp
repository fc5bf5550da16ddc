/*
 * Shows frames in an SDL window and turns SDL's events into input in frame units. The constructor
 * settles on one of two paths, and from then on a non-null renderer_ means the card and a null one
 * the window's surface. present() lets changes_ work out the differing boxes and keep a copy of
 * the frame; both paths and redraw() draw from that copy or from the texture filled from it. On
 * the surface path takeSurface() must run before each drawing, since a resize replaces the surface
 * and with it the scaler's set-up.
 */
#include "platform/desktop_window.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>

#include "rt/bitmap.h"

namespace platform {

namespace {

// A GL that draws on the processor (Mesa's llvmpipe and softpipe, the old swrast): scaling
// through it costs more than doing it here.
bool rasterisesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // A renderer that cannot be described counts as software, so openCard(false) turns it down and
    // the surface gets its chance.
    if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
    if ((info.flags & SDL_RENDERER_SOFTWARE) || std::strcmp(info.name, "software") == 0) return true;
    // Only a GL renderer can be asked for its name below; others count as a card. The six-letter
    // prefix also matches "opengles2".
    if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const char* text = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(text, soft)) return true;
    return false;
}

SDL_Rect toSdl(const PixelBox& b) {
    // x1 and y1 lie just past the box, so plain differences give the size: {10, 20, 30, 25}
    // becomes 20 wide and 5 high at (10, 20).
    return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
}

}  // namespace

DesktopWindow::DesktopWindow(const std::string& title, const FrameGeometry& frame, Presenter presenter)
    : frame_(frame) {
    SDL_Rect usable{0, 0, 0, 0};
    // With no usable bounds the zero area makes fitWindow() keep the frame's own size.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    WindowSize size = fitWindow(frame, usable.w, usable.h);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    bool open = false;
    switch (presenter) {
        case Presenter::automatic:
            // The order matters: a real card first, then the surface, and a software renderer only
            // when neither works. A failed openCard() leaves renderer_ null, which the surface
            // path relies on.
            open = openCard(false) || openSurface() || openCard(true);
            break;
        case Presenter::card:
            open = openCard(true);
            break;
        case Presenter::surface:
            open = openSurface();
            break;
    }
    if (!open) {
        // The text is copied before the window is destroyed, as later SDL calls may replace it.
        // The destructor does not run for a constructor that throws, so the window is released
        // here; openCard() has already released its own objects.
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw std::runtime_error("cannot draw in the window: " + why);
    }
}

DesktopWindow::~DesktopWindow() {
    // Destroying a renderer frees its textures too, so the texture has to go first. The surface
    // belongs to the window and is not freed here.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

bool DesktopWindow::openCard(bool acceptSoftware) {
    renderer_ = SDL_CreateRenderer(window_, -1, acceptSoftware ? 0 : SDL_RENDERER_ACCELERATED);
    if (!renderer_) return false;
    if (!acceptSoftware && rasterisesInSoftware(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        return false;
    }
    // Mouse positions come back in logical units; bars fill the rest of the window.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(renderer_, frame_.width, frame_.height);
    // SDL reads the scale quality hint when a texture is created, so the hint has to be set before
    // this call.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 frame_.width, frame_.height);
    if (!texture_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return true;
}

bool DesktopWindow::openSurface() {
    // The window's own pixels, sent to the X server as they are: never through a GL
    // texture (SDL would pick one, and a software GL redraws the whole window each time).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return takeSurface();
}

bool DesktopWindow::takeSurface(bool* fresh) {
    if (fresh) *fresh = false;
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return false;
    const uint32_t f = s->format->format;
    // The scaler writes whole 32-bit pixels in the frame's channel order, so a surface of any
    // other layout is refused.
    if (s->format->BytesPerPixel != 4 || (f != SDL_PIXELFORMAT_RGB888 && f != SDL_PIXELFORMAT_ARGB8888)) {
        // SDL saw no failure here, so the reason is set by hand for the constructor's
        // SDL_GetError().
        SDL_SetError("the window's pixels are not 32-bit xRGB");
        return false;
    }
    if (s != surface_ || s->w != surfaceWidth_ || s->h != surfaceHeight_) {
        surface_ = s;
        surfaceWidth_ = s->w;
        surfaceHeight_ = s->h;
        // The scaler must be fitted to the new size before drawWhole() uses it. A 640x1120 frame
        // on an 800x1120 surface keeps scale 1 and gets bars 80 pixels wide on the left and right.
        scaler_.setUp(frame_.width, frame_.height, fitViewport(frame_.width, frame_.height, s->w, s->h));
        drawWhole();
        if (fresh) *fresh = true;
    }
    return true;
}

void DesktopWindow::drawWhole() {
    if (!surface_) return;
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    // Black over everything first makes the bars; with no frame shown yet it is the whole picture.
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
    if (const uint32_t* shown = changes_.shown()) {
        scaler_.draw(shown, static_cast<uint32_t*>(surface_->pixels), surface_->pitch / 4,
                     {0, 0, surfaceWidth_, surfaceHeight_});
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

bool DesktopWindow::present(const rt::BitmapData& frame, const std::vector<PixelBox>* damage) {
    // The texture and the scaler are built for frame_'s size, so a frame of another size is
    // refused.
    if (frame.width() != frame_.width || frame.height() != frame_.height) return false;
    const uint32_t* pixels = frame.pixels().data();
    if (pixels == shownPixels_ && frame.version() == shownVersion_) return false;
    // The maker's damage says what changed since the version shown only when it drew once.
    const bool next = damage && pixels == shownPixels_ && frame.version() == shownVersion_ + 1;
    shownPixels_ = pixels;
    shownVersion_ = frame.version();
    // With version 7 shown, version 8 of the same pixels can use its damage list; version 9 would
    // miss what 8 drew and is compared in full. Either call brings the copy in changes_ up to
    // date, which the drawing below reads.
    const std::vector<PixelBox>& boxes = next ? changes_.take(pixels, frame.width(), frame.height(), *damage)
                                              : changes_.update(pixels, frame.width(), frame.height());
    // The version was noted above even when no pixel differs, so the next damage list still
    // follows on from it.
    if (boxes.empty()) return false;
    for (const PixelBox& b : boxes) pixelsSent_ += uint64_t(b.area());
    ++presents_;
    if (renderer_) {
        presentCard(boxes);
    } else {
        presentSurface(boxes);
    }
    return true;
}

void DesktopWindow::presentCard(const std::vector<PixelBox>& boxes) {
    const uint32_t* pixels = changes_.shown();
    for (const PixelBox& b : boxes) {
        const SDL_Rect r = toSdl(b);
        // The source starts at the box's first pixel but steps by whole frame rows: in a 640-wide
        // frame, a box at (10, 2) starts at pixel 1290, with 2560 bytes per row.
        SDL_UpdateTexture(texture_, &r, pixels + std::size_t(b.y0) * frame_.width + b.x0, frame_.width * 4);
    }
    redraw();
}

void DesktopWindow::presentSurface(const std::vector<PixelBox>& boxes) {
    bool fresh = false;
    if (!takeSurface(&fresh)) return;
    if (fresh) {
        // A new surface (the window was resized; SDL may well make it at the old one's
        // address) has been drawn whole.
        SDL_UpdateWindowSurface(window_);
        return;
    }
    std::vector<SDL_Rect> rects;
    rects.reserve(boxes.size());
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    for (const PixelBox& b : boxes) {
        // Scaling blends neighbouring pixels, so a box touches more of the surface than its own
        // scaled size. At half scale with no bars, frame columns 100 to 116 reach surface columns
        // 48 to 60.
        const PixelBox reach = scaler_.reach(b);
        if (reach.empty()) continue;
        scaler_.draw(changes_.shown(), static_cast<uint32_t*>(surface_->pixels), surface_->pitch / 4, reach);
        rects.push_back(toSdl(reach));
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
}

void DesktopWindow::redraw() {
    if (renderer_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // SDL does not promise to keep the back buffer after a present, so the picture is built
        // whole each time, even when one small box was uploaded.
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return;
    }
    bool fresh = false;
    if (!takeSurface(&fresh)) return;
    // takeSurface() has already drawn a new surface whole; only an unchanged one still needs it.
    if (!fresh) drawWhole();
    SDL_UpdateWindowSurface(window_);
}
// Events of other windows are turned down by id, and out is left untouched whenever the result is
// false. Each assignment to out also resets x and y to zero.
bool DesktopWindow::translate(const SDL_Event& e, WindowInput& out) const {
    using K = WindowInput::Kind;
    const uint32_t id = windowId();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID != id || e.button.button != SDL_BUTTON_LEFT) return false;
            out = {e.type == SDL_MOUSEBUTTONDOWN ? K::pointerDown : K::pointerUp};
            toFrame(e.button.x, e.button.y, out);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.windowID != id) return false;
            out = {K::pointerMove};
            toFrame(e.motion.x, e.motion.y, out);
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
            // SDL_QUIT carries no window id. SDL also sends it after the last window's close
            // event, so one click on the close button can give closeRequested twice.
            out = {K::closeRequested};
            return true;
        default:
            return false;
    }
}

void DesktopWindow::toFrame(int x, int y, WindowInput& out) const {
    if (renderer_) {
        // The renderer's logical size has put them in frame units already.
        out.x = x;
        out.y = y;
        return;
    }
    // Window points (which may be fewer than the surface's pixels on a dense screen).
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Viewport v = fitViewport(frame_.width, frame_.height, w, h);
    // Undoes fitViewport(): take off the bar, then divide by the scale. In an 800x1120 window a
    // 640-wide frame starts at x 80, so x 40 gives -40; points over the bars fall outside the
    // frame and are not clamped.
    out.x = (x - v.x) / v.scale;
    out.y = (y - v.y) / v.scale;
}

int DesktopWindow::windowWidth() const {
    int w = 0, h = 0;
    // Asked of SDL at each call, so a resize needs no bookkeeping; these are window points, not
    // surface pixels.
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
