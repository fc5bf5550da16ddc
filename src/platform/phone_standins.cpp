/*
 * Assembles the services a phone would supply, for a desktop run that poses as an iOS or Android
 * device. makePhoneServices reads the profile from the manufacturer text and gives analytics and
 * the extensions one shared log file, while the share sheet gets a folder of its own. Log entries
 * are appended as the calls arrive. Answers that a phone would give later go through rt::callLater
 * with a copy of the handlers taken at the call, so handlers must be set before share() or
 * subscribe().
 */
#include "platform/phone_standins.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/html_web_view.h"
#include "platform/video_standins.h"
#include "rt/image_codec.h"
#include "rt/runtime.h"
#include "rt/timer.h"

namespace platform {

namespace {

// One line to a log file of the storage folder: what a kit was given.
void appendLine(const std::string& path, const std::string& line) {
    // The error_code overload keeps a failed folder creation from throwing. The open below then
    // fails too and the line is dropped, so logging never stops the game. Opening and closing the
    // file for each line means an entry is handed over before the caller goes on.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::app);
    if (out) out << line << "\n";
}

// Local time in a fixed 19-character form, which fits the buffer with its terminator. localtime_r
// fills the caller's own tm, not a static one shared between threads.
std::string stamp() {
    char buf[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// The share sheet: the text and the picture (as PNG) go into the storage folder's share/,
// and the sheet closes a moment later, as when the player picked an app and came back.
class StandInShareSheet final : public rt::ShareSheet {
public:
    StandInShareSheet(std::string dir, bool supported) : dir_(std::move(dir)), supported_(supported) {}
    bool isSupported() const override { return supported_; }
    void setHandlers(Handlers h) override { h_ = std::move(h); }
    void share(const std::string& text, const rt::BitmapData* picture, const std::string& link) override {
        // Counted up before use, so the first share of this object writes share_1. The count lives
        // only in memory: a new object starts at 1 again and overwrites files of the same name.
        ++count_;
        const std::string base = dir_ + "/share_" + std::to_string(count_);
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        std::ofstream t(base + ".txt", std::ios::binary);
        t << text << (link.empty() ? "" : "\n" + link);
        bool ok = static_cast<bool>(t);
        t.close();
        rt::Runtime* runtime = rt::Runtime::currentOrNull();
        // The picture is optional. With no picture, runtime or codec, the text file alone counts
        // as a successful share.
        if (ok && picture && runtime && runtime->services().imageCodec) {
            auto png = runtime->services().imageCodec->encodePng(*picture, true);
            std::ofstream p(base + ".png", std::ios::binary);
            p.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
            // An empty result from the codec counts as a failure, even though writing zero bytes
            // would succeed.
            ok = !png.empty() && static_cast<bool>(p);
        }
        if (!ok) {
            // The error handler runs inside share() itself, whereas success is reported only from
            // the timer.
            if (h_.error) h_.error("cannot write the share files");
            return;
        }
        // The timer holds its own copy, so it needs neither this object nor its current handlers
        // when it fires. Completion is reported before closing.
        auto handlers = h_;
        rt::callLater(1500, [handlers] {
            if (handlers.complete) handlers.complete();
            if (handlers.close) handlers.close();
        });
    }

private:
    std::string dir_;
    bool supported_;
    Handlers h_;
    int count_ = 0;
};

class StandInAnalytics final : public rt::AnalyticsKit {
public:
    StandInAnalytics(std::string log, bool supported) : log_(std::move(log)), supported_(supported) {}
    bool isSupported() const override { return supported_; }
    bool initialise() override {
        appendLine(log_, stamp() + " analytics initialised");
        return true;
    }
    void logEvent(const std::string& name, const std::map<std::string, std::string>& params) override {
        std::string line = stamp() + " analytics event " + name;
        // The map iterates in key order, so parameters are logged sorted by name: event "start"
        // with mode=easy and level=3 ends in "analytics event start level=3 mode=easy".
        for (const auto& [k, v] : params) line += " " + k + "=" + v;
        appendLine(log_, line);
    }

private:
    std::string log_;
    bool supported_;
};

// The app's own extensions: the attribution kit and the two helpers (advertising id).
class StandInExtension final : public rt::NativeExtension {
public:
    StandInExtension(std::string id, std::string log, std::string adId)
        : id_(std::move(id)), log_(std::move(log)), adId_(std::move(adId)) {}
    std::string call(const std::string& fn, const std::vector<std::string>& args) override {
        // This case must stay ahead of the prefix test below, which would match it as well and log
        // its arguments in full.
        if (fn == "tenjin_init") {
            // The key is a secret of the app: the log says only that one was given.
            appendLine(log_, stamp() + " attribution init (key of " +
                                 std::to_string(args.empty() ? 0 : args[0].size()) + " characters)");
            return "";
        }
        // rfind from position 0 is a starts-with test, and substr(7) cuts off that prefix:
        // "tenjin_event" with the argument "a" is logged as "attribution event a".
        if (fn.rfind("tenjin_", 0) == 0) {
            std::string line = stamp() + " attribution " + fn.substr(7);
            for (const auto& a : args) line += " " + a;
            appendLine(log_, line);
            return "";
        }
        if (fn == "adid_func") return args.size() == 1 && args[0] == "adid_get" ? adId_ : "";
        if (fn == "isSupportedIDFA") return "true";
        if (fn == "getUUID") return adId_;
        // An unknown name throws, so it can't be mistaken for a call that answers with an empty
        // string.
        throw std::runtime_error(id_ + ": no function " + fn);
    }
    void onStatus(std::function<void(const std::string&, const std::string&)> h) override {
        status_ = std::move(h);
    }

private:
    std::string id_, log_, adId_;
    std::function<void(const std::string&, const std::string&)> status_;
};

class StandInExtensions final : public rt::ExtensionHost {
public:
    StandInExtensions(std::string log, const rt::DeviceInfo& device)
        : log_(std::move(log)), device_(device) {}
    std::shared_ptr<rt::NativeExtension> open(const std::string& id) override {
        const bool ios = device_.manufacturer.find("iOS") != std::string::npos;
        const bool android = device_.manufacturer.find("Android") != std::string::npos;
        // An id that names a platform opens only on that profile: one containing "android" gives
        // null on iOS. An id that names neither opens on both, and on a plain desktop every id
        // gives null.
        if (id.find("ios") != std::string::npos && !ios) return nullptr;
        if (id.find("android") != std::string::npos && !android) return nullptr;
        if (!ios && !android) return nullptr;
        return std::make_shared<StandInExtension>(
            id, log_, ios ? "0A1B2C3D-IOS-DESKTOP-STANDIN" : "android-desktop-standin-adid");
    }

private:
    std::string log_;
    // Held by value, so the host doesn't depend on the caller's DeviceInfo staying alive.
    rt::DeviceInfo device_;
};

// Push on the iOS profile: a subscription answers with a local token.
class StandInPush final : public rt::PushNotifier {
public:
    std::vector<std::string> supportedStyles() const override { return {"alert", "badge", "sound"}; }
    void setHandlers(Handlers h) override { h_ = std::move(h); }
    void subscribe() override {
        auto handlers = h_;
        // The token arrives after subscribe() has returned, as a caller of an asynchronous service
        // expects.
        rt::callLater(200, [handlers] {
            if (handlers.token) handlers.token("desktop-standin-device-token");
        });
    }

private:
    Handlers h_;
};

}  // namespace

std::shared_ptr<rt::PhoneServices> makePhoneServices(const rt::Settings& settings,
                                                     const rt::DeviceInfo& device) {
    auto phone = std::make_shared<rt::PhoneServices>();
    // A case-sensitive substring match. With neither name present, sharing and analytics report
    // themselves unsupported and push stays null, but web views and video are still supplied.
    const bool ios = device.manufacturer.find("iOS") != std::string::npos;
    const bool android = device.manufacturer.find("Android") != std::string::npos;
    const std::string log = settings.dataDir + "/services.log";
    phone->webViews = std::make_shared<HtmlWebViewFactory>();
    phone->video = makeVideoStandIns().networks;
    phone->shareSheet = std::make_shared<StandInShareSheet>(settings.dataDir + "/share", ios || android);
    phone->analytics = std::make_shared<StandInAnalytics>(log, ios || android);
    phone->extensions = std::make_shared<StandInExtensions>(log, device);
    if (ios) phone->push = std::make_shared<StandInPush>();
    return phone;
}

}  // namespace platform
