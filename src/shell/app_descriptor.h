#pragma once
// The application descriptor (application.xml in the install folder): the game reads its
// version number, the runtime version in its namespace and the push environment from it.
#include <optional>
#include <string>
#include <string_view>

// The descriptor's text; nothing when there is no runtime, no file service or no file.
std::optional<std::string> readApplicationDescriptor();

// The first text between "<versionNumber>" and "</versionNumber>" on one line; "" when
// there is none.
std::string descriptorVersionNumber(std::string_view descriptor);

// The last part of the application element's namespace ("urn:...:application:1.0" gives
// "1.0"); "0" when there is none.
std::string descriptorRuntimeVersion(std::string_view descriptor);
