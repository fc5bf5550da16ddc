/*
 * Holds the one process-wide set of hooks, built empty on first use, and turns a missing or
 * failing PNG encoder into an exception.
 */
#include "util/util_hooks.h"

#include <stdexcept>

UtilHooks& utilHooks() {
    static UtilHooks hooks;
    return hooks;
}

std::string encodePngOrThrow(const rt::BitmapData& bitmap) {
    const auto& encode = utilHooks().encodePng;
    if (!encode) throw std::runtime_error("no PNG encoder has been set up");
    std::optional<std::string> bytes = encode(bitmap);
    if (!bytes) throw std::runtime_error("the picture could not be encoded as PNG");
    return std::move(*bytes);
}
