#pragma once
// What stands in on the desktop for the phone's own parts: web views drawn by the HTML
// engine, the three video networks with a full-window video panel of the platform's own,
// a share sheet, analytics and attribution kits that record what they are given (the share
// picture as a PNG, events as log lines in the storage folder), the app's helper
// extensions (the advertising id) and, on the iOS profile only, a push notifier.
#include <memory>

#include "rt/device.h"
#include "rt/phone.h"
#include "rt/settings.h"

namespace platform {

std::shared_ptr<rt::PhoneServices> makePhoneServices(const rt::Settings& settings,
                                                     const rt::DeviceInfo& device);

}  // namespace platform
