/*
 * Reads application.xml from the install folder and picks single values out of its text by plain
 * string search, without an XML parser. The two extractors take the text as a parameter, so a
 * caller can read the file once and pass it to both. Each has a fallback for a value it can't
 * find: "" for the version number and "0" for the runtime version.
 */
#include "shell/app_descriptor.h"

#include "rt/files.h"
#include "rt/runtime.h"

std::optional<std::string> readApplicationDescriptor() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().files) return std::nullopt;
    rt::FileSystem& files = *runtime->services().files;
    auto path = rt::resolveName(files.installDir(), "application.xml");
    if (!path) return std::nullopt;
    return files.readFile(*path);
}

std::string descriptorVersionNumber(std::string_view descriptor) {
    constexpr std::string_view open = "<versionNumber>";
    constexpr std::string_view close = "</versionNumber>";
    std::size_t lineStart = 0;
    while (lineStart <= descriptor.size()) {
        std::size_t lineEnd = descriptor.find('\n', lineStart);
        // A last line without a newline ends at the end of the text; lineStart then becomes size()
        // + 1, which ends the loop.
        if (lineEnd == std::string_view::npos) lineEnd = descriptor.size();
        std::string_view line = descriptor.substr(lineStart, lineEnd - lineStart);
        const auto a = line.find(open);
        if (a != std::string_view::npos) {
            // The search stays inside this line, so a tag that is closed on a later line is passed
            // over.
            const auto b = line.find(close, a + open.size());
            if (b != std::string_view::npos)
                return std::string(line.substr(a + open.size(), b - a - open.size()));
        }
        lineStart = lineEnd + 1;
    }
    return "";
}

std::string descriptorRuntimeVersion(std::string_view descriptor) {
    const auto app = descriptor.find("<application");
    if (app == std::string_view::npos) return "0";
    const auto ns = descriptor.find("xmlns=\"", app);
    if (ns == std::string_view::npos) return "0";
    // Skips the 7 characters of xmlns=" to the first one of the value.
    const auto start = ns + 7;
    const auto end = descriptor.find('"', start);
    if (end == std::string_view::npos) return "0";
    std::string_view uri = descriptor.substr(start, end - start);
    // A value without a colon is taken whole, and one that ends in a colon leaves nothing, which
    // gives "0".
    const auto colon = uri.rfind(':');
    std::string_view version = colon == std::string_view::npos ? uri : uri.substr(colon + 1);
    return version.empty() ? "0" : std::string(version);
}
