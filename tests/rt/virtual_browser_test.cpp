/*
 * Checks which addresses rt::RecordingBrowser agrees to open and that it records those, in order,
 * instead of launching anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/virtual_browser.h"

namespace {

// Only http and https with a host pass, and the scheme's case doesn't matter. Spaces and line
// breaks are refused wherever they stand, and refused addresses leave no record.
TEST(Browser, OnlyWebAddressesLeaveTheApp) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8765/api_v1/review.php?app_id=154", true},
        {"https://example.com/app_p/privacy.html", true},
        {"HTTPS://Example.com", true},
        {"line://nv/chat", false},
        {"twitter://post?message=", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"http:///x", false},
        {"http://a b", false},
        {"http://a\nb", false},
        {"", false},
        {" http://x", false},
        {"--help", false},
    };
    rt::RecordingBrowser browser;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(browser.open(c.url), c.opens) << c.url;
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(browser.opened(), expected);
}

TEST(Browser, ReportsABrowserThatWillNotStart) {
    rt::RecordingBrowser browser;
    browser.setLaunchResult(false);
    EXPECT_FALSE(browser.open("https://example.com"));
    // The attempt is recorded even though the launch failed, so opened() lists accepted addresses,
    // not successful launches.
    EXPECT_EQ(browser.opened().size(), 1u);
}

}  // namespace
