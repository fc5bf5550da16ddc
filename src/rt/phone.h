#pragma once
// The phone's own parts beside the runtime: web views over the stage, the video ad
// networks, the share sheet, the analytics and attribution kits, the push notifier and the
// app's helper extensions. The platform fills what it has; a part left empty is a phone
// without it, and the game goes on without that service (no advert, no video, no share).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rt/geometry.h"

namespace rt {

class BitmapData;

// ---- Web views ----

// A navigation the page is about to make (a tap on a link); cancel() keeps the page.
struct LocationChange {
    std::string target;
    bool cancelled = false;
    void cancel() { cancelled = true; }
};

struct WebViewHandlers {
    std::function<void()> complete;                         // a page loaded: title() and location() tell it
    std::function<void(const std::string& message)> error;  // the page could not be loaded or shown
    std::function<void(LocationChange&)> locationChanging;
};

// A page of the web over the stage, above every display object, in a box in stage units.
class WebView {
public:
    virtual ~WebView() = default;
    virtual void setHandlers(WebViewHandlers handlers) = 0;
    virtual void attach() = 0;  // shown over the stage (at its box)
    virtual void detach() = 0;
    virtual bool attached() const = 0;
    virtual void setViewPort(const Rectangle& box) = 0;
    virtual Rectangle viewPort() const = 0;
    // Starts loading an address; throws std::invalid_argument for anything but http(s).
    virtual void loadURL(const std::string& url) = 0;
    virtual void stop() = 0;
    // Gone for good: no more events.
    virtual void dispose() = 0;
    virtual std::string location() const = 0;
    virtual std::string title() const = 0;
    // What a tap on a link of the page does: the location-changing event, then the load in
    // the view unless it was cancelled.
    virtual void followLink(const std::string& target) = 0;
};

class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    virtual std::shared_ptr<WebView> create() = 0;
};

// One parsed page, laid out and drawn by the renderer.
class HtmlPage {
public:
    virtual ~HtmlPage() = default;
    virtual std::string title() const = 0;
    virtual std::vector<std::string> imageSources() const = 0;  // as written in the page
    virtual void setImage(const std::string& src, std::shared_ptr<BitmapData> image) = 0;
    virtual void layout(int width) = 0;
    virtual int contentHeight() const = 0;
    virtual void draw(BitmapData& target) = 0;  // from the page's top-left corner
    // The href of the link under a point of the laid-out page, "" when none.
    virtual std::string linkAt(int x, int y) = 0;
};

class HtmlEngine {
public:
    virtual ~HtmlEngine() = default;
    // Nothing, with the reason, for a page that cannot be shown (too large or too deep).
    virtual std::unique_ptr<HtmlPage> parse(const std::string& html, std::string& error) = 0;
    // A PNG or JPEG picture; nothing when the bytes are neither.
    virtual std::shared_ptr<BitmapData> decodeImage(const std::string& bytes) = 0;
};

// ---- Video ad networks ----

// The maio network: one component for every zone.
class MaioNetwork {
public:
    struct Listener {
        std::function<void(const std::string& zone, int playtime, bool skipped, const std::string& reward)>
            finished;
        std::function<void(const std::string& zone)> clicked;
        std::function<void(const std::string& zone)> closed;
        std::function<void(const std::string& zone, bool canShow)> canShowChanged;
    };
    virtual ~MaioNetwork() = default;
    virtual bool start(const std::string& mediaId) = 0;  // false: the network could not start
    virtual bool canShow(const std::string& zone) = 0;
    virtual void show(const std::string& zone) = 0;
    virtual void setListener(Listener listener) = 0;
};

// One video object of the nend or the AdMob network (rewarded or interstitial).
class VideoAdObject {
public:
    struct Handlers {
        std::function<void()> loaded;
        std::function<void()> error;
        std::function<void()> opened;
        std::function<void()> completed;  // played to its end
        std::function<void()> reward;     // the network grants its reward
        std::function<void()> leftApplication;
        std::function<void()> closed;
    };
    virtual ~VideoAdObject() = default;
    virtual void setHandlers(Handlers handlers) = 0;
    // adUnit and childDirected are the AdMob request's; nend ignores them.
    virtual void load(const std::string& adUnit, bool childDirected) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class NendNetwork {
public:
    virtual ~NendNetwork() = default;
    // Throws std::runtime_error when the object cannot be made.
    virtual std::shared_ptr<VideoAdObject> createRewarded(const std::string& spotId,
                                                          const std::string& apiKey) = 0;
    virtual std::shared_ptr<VideoAdObject> createInterstitial(const std::string& spotId,
                                                              const std::string& apiKey) = 0;
};

class AdmobKit {
public:
    virtual ~AdmobKit() = default;
    virtual bool isSupported() const = 0;
    virtual bool isRewardedSupported() const = 0;
    virtual bool isInterstitialSupported() const = 0;
    virtual void initialise(const std::string& applicationId) = 0;
    virtual std::shared_ptr<VideoAdObject> createRewarded() = 0;  // nothing when unsupported
    virtual std::shared_ptr<VideoAdObject> createInterstitial() = 0;
};

// The networks by their kind: "maio", "nend", "admob" (AdMob and Ad Exchange share it).
struct VideoNetworks {
    std::shared_ptr<MaioNetwork> maio;
    std::shared_ptr<NendNetwork> nend;
    std::shared_ptr<AdmobKit> admob;
};

// ---- The share sheet, analytics, extensions, push ----

class ShareSheet {
public:
    struct Handlers {
        std::function<void()> complete, cancel, close;
        std::function<void(const std::string&)> error;
    };
    virtual ~ShareSheet() = default;
    virtual bool isSupported() const = 0;
    virtual void setHandlers(Handlers handlers) = 0;
    // Opens the sheet; a failure to open is reported through the error handler, and then no
    // close follows.
    virtual void share(const std::string& text, const BitmapData* picture, const std::string& link) = 0;
};

class AnalyticsKit {
public:
    virtual ~AnalyticsKit() = default;
    virtual bool isSupported() const = 0;
    virtual bool initialise() = 0;  // from the configuration packaged with the app
    virtual void logEvent(const std::string& name, const std::map<std::string, std::string>& params) = 0;
};

// A native extension of the app's own: calls by function name, and status events.
class NativeExtension {
public:
    virtual ~NativeExtension() = default;
    // The call's result as text; throws std::runtime_error with the failure's message.
    virtual std::string call(const std::string& function, const std::vector<std::string>& args) = 0;
    virtual void onStatus(std::function<void(const std::string& code, const std::string& level)> handler) = 0;
};

class ExtensionHost {
public:
    virtual ~ExtensionHost() = default;
    // The extension of that identifier, nothing when the system has none.
    virtual std::shared_ptr<NativeExtension> open(const std::string& id) = 0;
};

class PushNotifier {
public:
    struct Handlers {
        std::function<void(const std::string& token)> token;
        std::function<void(const std::string&)> notification;
        std::function<void(const std::string&)> status;
    };
    virtual ~PushNotifier() = default;
    virtual std::vector<std::string> supportedStyles() const = 0;
    virtual void setHandlers(Handlers handlers) = 0;
    virtual void subscribe() = 0;
};

struct PhoneServices {
    std::shared_ptr<WebViewFactory> webViews;
    VideoNetworks video;
    std::shared_ptr<ShareSheet> shareSheet;
    std::shared_ptr<AnalyticsKit> analytics;
    std::shared_ptr<ExtensionHost> extensions;
    std::shared_ptr<PushNotifier> push;  // iOS only
    std::shared_ptr<HtmlEngine> html;    // what the web views lay their pages out with
};

}  // namespace rt
