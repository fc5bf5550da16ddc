#pragma once
// What the helpers need of parts of the app that live elsewhere: the PNG encoder (the
// renderer), the system clipboard (the platform) and the tweet composer with a picture
// (the outside services). The start-up plugs them in once; tests plug in their own.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class BitmapData;
}

struct UtilHooks {
    // The bitmap as PNG bytes; nothing when it cannot be encoded.
    std::function<std::optional<std::string>(const rt::BitmapData&)> encodePng;
    // Puts plain text on the system clipboard.
    std::function<void(const std::string&)> setClipboardText;
    // Hands a post text and its picture to the tweet composer (the root's `myTW`).
    std::function<void(const std::string& text, std::shared_ptr<rt::BitmapData> picture)> sendTweetPhoto;
};

UtilHooks& utilHooks();

// The bitmap as PNG bytes through the plugged-in encoder. Without an encoder, or when it
// fails, throws std::runtime_error: a picture the player asked to keep must not be lost
// silently.
std::string encodePngOrThrow(const rt::BitmapData& bitmap);
