#pragma once
// The tweet composer and the advertising-id getter, over the app's own helper extensions
// for Android (TweetExtension) and iOS (TweetExtensionIOS). Where a helper is missing its
// wrapper holds no native context and every call gives its failure result.
#include <memory>
#include <string>

namespace rt {
class BitmapData;
class NativeExtension;
}  // namespace rt

// The Android helper: the advertising id; its closing status event ends the app.
class TweetExtension {
public:
    static constexpr const char* EXTENSION_ID = "jp.kinoko.extension.android.helper";
    // The one status code with which the helper asks the app to close.
    static constexpr const char* CLOSE_CODE = "APP_FINISH";

    TweetExtension();
    bool hasContext() const { return context_ != nullptr; }
    // The advertising id; the failure's message when the call fails.
    std::string get_adid();
    // A status event of the helper: only its closing code ends the app, after the game is
    // suspended and saved.
    static void onStatus(const std::string& code, const std::string& level);

private:
    std::shared_ptr<rt::NativeExtension> context_;
};

// The iOS helper: the advertising identifier and its permission.
class TweetExtensionIOS {
public:
    static constexpr const char* EXTENSION_ID = "jp.kinoko.extension.ios.helper";
    TweetExtensionIOS();
    bool hasContext() const { return context_ != nullptr; }
    bool isSupportedIDFA();
    // The identifier; "" when it is not allowed or cannot be read.
    std::string get_adid();

private:
    std::shared_ptr<rt::NativeExtension> context_;
};

class MyTweet {
public:
    MyTweet(std::string domain, std::string appName, std::string appPrefix);

    // The device's advertising id for banner requests: a fixed dummy on the desktop build,
    // else the helper of the device's system.
    std::string get_ad_id();

    // Posts the text with the picture: the maker's tweet page in the system browser with the
    // post text (no helper takes the picture on these systems).
    void _send_for_image(const std::string& text, const std::shared_ptr<rt::BitmapData>& picture);

    std::string domain;
    std::string appName;
    std::string appPrefix;
    TweetExtension tweetExtension;
    TweetExtensionIOS tweetExtensionIOS;
};
