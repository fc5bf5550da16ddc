/*
 * Loads a page in two stages and then shows it as a bitmap on the stage. loadURL fetches the page,
 * onPage parses it into a pending page and requests its pictures, and the last picture answered
 * leads to finishLoad, which makes the pending page the current one and draws it. Until then the
 * former page, its address and its title stay in force. Requests and listeners hold only weak
 * references to the view, and each load carries a number, so an answer to a load since replaced or
 * stopped is dropped. Taps come back through followLink, which may start the next load.
 */
#include "platform/html_web_view.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "rt/bitmap.h"
#include "rt/browser.h"
#include "rt/events.h"
#include "rt/http.h"
#include "rt/runtime.h"
#include "rt/sprite.h"

namespace platform {

namespace {

constexpr double kPageTimeoutMs = 20000;
constexpr double kImageTimeoutMs = 10000;
constexpr std::size_t kMaxImages = 16;
// The most a page may be (the page engine takes no more either) and the most one of its
// pictures may be: an advert is a small page with a few small pictures.
constexpr std::size_t kMaxPageBytes = 512 * 1024;
constexpr std::size_t kMaxImageBytes = 1024 * 1024;

// Scheme and host without a trailing slash, or nothing when there is no scheme. The search starts
// past the "://" so that its own slashes are not taken for the start of the path.
std::string originOf(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return "";
    auto slash = url.find('/', scheme + 3);
    return slash == std::string::npos ? url : url.substr(0, slash);
}

// The surface of a view over the stage: the page's bitmap, taking the taps on it.
class Surface : public rt::Sprite {
public:
    Surface() {
        bitmap = std::make_shared<rt::Bitmap>();
        addChild(bitmap);
    }
    std::shared_ptr<rt::Bitmap> bitmap;
};

class HtmlWebView final : public rt::WebView, public std::enable_shared_from_this<HtmlWebView> {
public:
    explicit HtmlWebView(std::shared_ptr<rt::HtmlEngine> engine) : engine_(std::move(engine)) {
        surface_ = std::make_shared<Surface>();
        surface_->setName("webView");
    }
    ~HtmlWebView() override { cancelRequests(); }

    // Separate from the constructor because weak_from_this yields nothing until a shared_ptr owns
    // the view; call it once, after make_shared. The listeners hold the view weakly, since the
    // view owns the surface that owns them and a strong reference would keep both alive for good.
    void bindInput() {
        std::weak_ptr<HtmlWebView> self = weak_from_this();
        surface_->addEventListener(rt::MouseEvent::MOUSE_DOWN, [self](rt::MouseEvent&) {
            if (auto v = self.lock()) v->pressed_ = true;
        });
        surface_->addEventListener(rt::MouseEvent::MOUSE_UP, [self](rt::MouseEvent& e) {
            auto v = self.lock();
            // A release counts as a tap only when the press also began on this surface.
            if (!v || !v->pressed_) return;
            v->pressed_ = false;
            v->tap(e.localX(), e.localY());
        });
    }

    void setHandlers(rt::WebViewHandlers handlers) override { handlers_ = std::move(handlers); }
    void attach() override {
        if (disposed_) return;
        rt::Runtime* runtime = rt::Runtime::currentOrNull();
        if (!runtime) return;
        // A native view lies above everything the app draws.
        runtime->stage().addChild(surface_);
        attached_ = true;
    }
    // Takes the surface off the stage but leaves requests running, so a load can finish while
    // detached.
    void detach() override {
        if (surface_->parent()) surface_->parent()->removeChild(*surface_);
        attached_ = false;
    }
    bool attached() const override { return attached_; }
    void setViewPort(const rt::Rectangle& box) override {
        // Sizes are compared as whole pixels, as redraw uses them: going from 320.2 to 320.4 wide
        // only moves the surface, while 320.4 to 320.6 lays the page out again. Before a first
        // page there is nothing to draw, and finishLoad uses the box kept here.
        const bool resized = std::lround(box.width) != std::lround(box_.width) ||
                             std::lround(box.height) != std::lround(box_.height);
        box_ = box;
        surface_->setPosition(box.x, box.y);
        if (resized && page_) redraw();
    }
    rt::Rectangle viewPort() const override { return box_; }
    void loadURL(const std::string& url) override {
        // All the checks come before cancelRequests, so a refused address leaves a load already
        // running untouched.
        if (!rt::isWebAddress(url)) throw std::invalid_argument("not a web address: " + url);
        if (disposed_) throw std::logic_error("web view disposed");
        rt::Runtime* runtime = rt::Runtime::currentOrNull();
        if (!runtime || !runtime->services().http) throw std::runtime_error("no network");
        cancelRequests();
        loading_ = url;
        std::weak_ptr<HtmlWebView> self = weak_from_this();
        // The callback keeps its own copy of the number; a later loadURL or stop raises loadNo_,
        // and the copy no longer matches.
        const uint64_t load = ++loadNo_;
        pageRequest_ =
            runtime->services().http->get(url, kPageTimeoutMs, kMaxPageBytes, [self, load](const rt::HttpResponse& r) {
                if (auto v = self.lock(); v && v->loadNo_ == load) v->onPage(r);
            });
    }
    // The page already shown stays; raising the number also shuts out an answer that arrives
    // despite the cancel.
    void stop() override {
        cancelRequests();
        ++loadNo_;
    }
    void dispose() override {
        stop();
        detach();
        disposed_ = true;
        handlers_ = {};
        page_.reset();
    }
    std::string location() const override { return location_; }
    std::string title() const override { return title_; }
    void followLink(const std::string& target) override {
        if (disposed_) return;
        rt::LocationChange change{target};
        if (handlers_.locationChanging) {
            // The handler may drop the last outside reference to this view; this one keeps it
            // alive until the function returns.
            auto keep = shared_from_this();
            handlers_.locationChanging(change);
        }
        // The handler is asked about targets of other schemes too, but only web addresses are
        // loaded here. disposed_ is read again because the handler may have disposed of the view.
        if (change.cancelled || disposed_ || !rt::isWebAddress(target)) return;
        // loadURL throws when there is no network, for example; here that becomes an error event
        // instead of escaping into the event dispatch of a tap.
        try {
            loadURL(target);
        } catch (const std::exception& e) {
            fail(e.what());
        }
    }

private:
    void tap(double x, double y) {
        if (!page_) return;
        const std::string href = page_->linkAt(static_cast<int>(x), static_cast<int>(y));
        if (href.empty()) return;
        // Links are relative to the page on show, so location_ is the base, even while another
        // address is loading.
        followLink(resolveUrl(location_, href));
    }
    void cancelRequests() {
        if (pageRequest_) pageRequest_->cancel();
        pageRequest_.reset();
        for (auto& r : imageRequests_)
            if (r) r->cancel();
        imageRequests_.clear();
    }
    void fail(const std::string& message) {
        auto keep = shared_from_this();
        if (handlers_.error) handlers_.error(message);
    }
    void onPage(const rt::HttpResponse& r) {
        pageRequest_.reset();
        // A server's error page is still a page (the advert check reads its title); only
        // no answer at all is an error of the view.
        if (r.status == 0 || r.outcome == rt::HttpOutcome::timeout) {
            fail(r.outcome == rt::HttpOutcome::timeout ? "timed out" : "no answer");
            return;
        }
        if (r.outcome == rt::HttpOutcome::tooLarge) {
            fail("page too large");
            return;
        }
        std::string why;
        // A null engine ends in the error branch below, as a failed parse does, with "no page
        // engine" when no reason was given.
        std::unique_ptr<rt::HtmlPage> page = engine_ ? engine_->parse(r.body, why) : nullptr;
        if (!page) {
            fail(why.empty() ? "no page engine" : why);
            return;
        }
        pendingPage_ = std::move(page);
        pendingUrl_ = loading_;
        auto sources = pendingPage_->imageSources();
        // The cap applies before repeats are removed: of 20 sources the first 16 are kept, and if
        // 3 of those are repeats, 13 remain. Sorting is needed because std::unique drops only
        // neighbouring equals.
        if (sources.size() > kMaxImages) sources.resize(kMaxImages);
        std::sort(sources.begin(), sources.end());
        sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
        imagesLeft_ = 0;
        rt::Runtime* runtime = rt::Runtime::currentOrNull();
        std::weak_ptr<HtmlWebView> self = weak_from_this();
        const uint64_t load = loadNo_;
        for (const auto& src : sources) {
            const std::string url = resolveUrl(pendingUrl_, src);
            if (!rt::isWebAddress(url) || !runtime || !runtime->services().http) continue;
            ++imagesLeft_;
            // src is captured as the page wrote it, since setImage is given that name and not the
            // resolved address.
            imageRequests_.push_back(runtime->services().http->get(
                url, kImageTimeoutMs, kMaxImageBytes, [self, load, src](const rt::HttpResponse& ir) {
                    auto v = self.lock();
                    if (!v || v->loadNo_ != load) return;
                    if (ir.outcome == rt::HttpOutcome::completed && v->engine_)
                        if (auto img = v->engine_->decodeImage(ir.body)) v->pendingPage_->setImage(src, img);
                    // A picture that failed or could not be decoded counts down too, so it cannot
                    // hold the page back.
                    if (--v->imagesLeft_ == 0) v->finishLoad();
                }));
        }
        // With no picture to wait for, no callback would ever finish the load.
        if (imagesLeft_ == 0) finishLoad();
    }
    void finishLoad() {
        imageRequests_.clear();
        page_ = std::move(pendingPage_);
        location_ = pendingUrl_;
        title_ = page_->title();
        redraw();
        // As in followLink, the handler may release the view. It runs last, when page, address,
        // title and bitmap already agree.
        auto keep = shared_from_this();
        if (handlers_.complete) handlers_.complete();
    }
    void redraw() {
        // A box without a size yet is drawn at 320 by 100. The lower bound of 1 covers a width
        // such as 0.3, which rounds to 0.
        const int w = std::max(1, static_cast<int>(std::lround(box_.width > 0 ? box_.width : 320)));
        const int h = std::max(1, static_cast<int>(std::lround(box_.height > 0 ? box_.height : 100)));
        // Layout depends on the width alone and must come before drawing; the bitmap starts opaque
        // white, which shows wherever the page paints nothing.
        page_->layout(w);
        auto bitmap = std::make_shared<rt::BitmapData>(w, h, false, 0xFFFFFFFF);
        page_->draw(*bitmap);
        surface_->bitmap->setBitmapData(bitmap);
    }

    std::shared_ptr<rt::HtmlEngine> engine_;
    std::shared_ptr<Surface> surface_;
    rt::WebViewHandlers handlers_;
    rt::Rectangle box_{0, 0, 0, 0};
    bool attached_ = false;
    bool disposed_ = false;
    bool pressed_ = false;
    std::string loading_, location_, title_;
    std::unique_ptr<rt::HtmlPage> page_, pendingPage_;
    std::string pendingUrl_;
    std::shared_ptr<rt::HttpRequest> pageRequest_;
    std::vector<std::shared_ptr<rt::HttpRequest>> imageRequests_;
    int imagesLeft_ = 0;
    uint64_t loadNo_ = 0;
};

}  // namespace

std::shared_ptr<rt::WebView> HtmlWebViewFactory::create() {
    std::shared_ptr<rt::HtmlEngine> engine = engine_;
    // Looked up at each create, so an engine the runtime gains later still reaches views made
    // after that.
    if (!engine)
        if (rt::Runtime* runtime = rt::Runtime::currentOrNull(); runtime && runtime->services().phone)
            engine = runtime->services().phone->html;
    auto view = std::make_shared<HtmlWebView>(engine);
    view->bindInput();
    return view;
}

std::string resolveUrl(const std::string& base, const std::string& ref) {
    if (ref.rfind("http://", 0) == 0 || ref.rfind("https://", 0) == 0) return ref;
    if (ref.rfind("//", 0) == 0) {
        auto scheme = base.find("://");
        // Takes the scheme with its colon from the base, so "//host/a" under an https page becomes
        // an https address.
        return (scheme == std::string::npos ? "http:" : base.substr(0, scheme + 1)) + ref;
    }
    // A colon counts as a scheme only before the first slash: "mailto:x" is returned as it is,
    // "a/b:c" is a relative path. With no slash at all, find gives npos, which is larger than any
    // position.
    if (ref.find(':') != std::string::npos && ref.find(':') < ref.find('/')) return ref;  // another scheme
    if (!ref.empty() && ref[0] == '/') return originOf(base) + ref;
    // The query and fragment go first, as they may contain slashes. A base path of /a/b.html?q=c/d
    // with "pic.png" then gives /a/pic.png.
    std::string dir = base.substr(0, base.find_first_of("?#"));
    auto slash = dir.rfind('/');
    const auto scheme = dir.find("://");
    // The last slash belongs to "://" when the base is a bare host, so a slash is added instead of
    // cutting the host off.
    if (slash == std::string::npos || (scheme != std::string::npos && slash < scheme + 3))
        return dir + "/" + ref;
    return dir.substr(0, slash + 1) + ref;
}

}  // namespace platform
