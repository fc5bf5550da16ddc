#pragma once
// The tweet composer and the advertising-id getter, over the app's own helper extensions
// for Android (TweetExtension) and iOS (TweetExtensionIOS).
//
// This build has neither helper extension: both wrappers hold no native context, every
// call gives its failure result, and a post goes to the maker's tweet page in the system
// browser (as on any system without the helpers).
#include <memory>
#include <string>

namespace rt {
class BitmapData;
}

// The Android helper: the advertising id, the API level, the scheduled job and tweets.
class TweetExtension {
public:
    TweetExtension();
    bool hasContext() const { return false; }
    // The advertising id; "" without a native context.
    std::string get_adid();
};

// The iOS helper: tweets and the advertising identifier.
class TweetExtensionIOS {
public:
    TweetExtensionIOS();
    bool hasContext() const { return false; }
    bool isSupportedIDFA();
    // The advertising identifier; "" when it is not allowed or there is no native context.
    std::string get_adid();
};

class MyTweet {
public:
    MyTweet(std::string domain, std::string appName, std::string appPrefix);

    // The device's advertising id for banner requests: a fixed dummy on the desktop build,
    // else the helper of the device's system.
    std::string get_ad_id();

    // Posts the text with the picture: through a helper extension where there is one, else
    // the maker's tweet page in the system browser with the post text (no picture).
    void _send_for_image(const std::string& text, const std::shared_ptr<rt::BitmapData>& picture);

    std::string domain;
    std::string appName;
    std::string appPrefix;
    TweetExtension tweetExtension;
    TweetExtensionIOS tweetExtensionIOS;
};
