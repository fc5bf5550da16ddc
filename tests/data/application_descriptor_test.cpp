// The application descriptor ships the version the advert pages are sent and the push
// environment of the build; a slip of the comment marks would register pushes with the
// wrong server environment.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string descriptor() {
    // A file that cannot be opened adds nothing to the stream, so the result is an empty string
    // and both tests fail on their own expectations.
    std::ifstream in(KINOKO_SOURCE_DIR "/assets/application.xml", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string withoutWhiteSpace(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The ideographic space takes three UTF-8 bytes, so i += 2 and the loop's ++i together
        // step over it. Near the end fewer than three bytes are compared, which simply does not
        // match.
        if (text.compare(i, 3, "\u3000") == 0) {
            i += 2;
        } else if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') {
            out.push_back(text[i]);
        }
    }
    return out;
}

TEST(ApplicationDescriptor, CarriesTheVersionOnOneLine) {
    std::istringstream lines(descriptor());
    std::string line;
    std::string version;
    while (std::getline(lines, line)) {
        const auto open = line.find("<versionNumber>");
        const auto close = line.find("</versionNumber>");
        if (open != std::string::npos && close != std::string::npos) {
            // 15 is the length of the opening tag. With the two tags on separate lines, version
            // stays empty and the check below fails.
            version = line.substr(open + 15, close - open - 15);
            break;
        }
    }
    EXPECT_EQ(version, "1.0.0");
}

TEST(ApplicationDescriptor, RegistersPushesWithTheDevelopmentEnvironment) {
    std::string text = withoutWhiteSpace(descriptor());
    for (const char* commented :
         {"<!--<string>development</string>-->", "<!--<string>production</string>-->"}) {
        // Commented-out entries are cut first, since the plain searches below would also match the
        // text inside them.
        const auto at = text.find(commented);
        if (at != std::string::npos) text.erase(at, std::string(commented).size());
    }
    EXPECT_EQ(text.find("<string>production</string>"), std::string::npos);
    EXPECT_NE(text.find("<string>development</string>"), std::string::npos);
}

}  // namespace
