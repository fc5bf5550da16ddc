// Addresses the game opens outside itself, and the share texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/fixed_text_layout.h"
#include "rt/text_field.h"
#include "util/my_util.h"
#include "util_fixture.h"

namespace {

// Fixture for calls whose result shows only in the platform's browser. The tests compare the
// browser's list of launches with the exact addresses expected, so an extra, missing or reordered
// launch fails them.
class Links : public util_test::UtilTest {
protected:
    const std::vector<std::string>& opened() { return platform.browser->opened(); }
};

TEST_F(Links, WebOpenOpensOnlyWebAddresses) {
    MyUtil::webOpen("https://ads.example/app_p/privacy.html");
    MyUtil::webOpen("http://ads.example/x");
    // Besides foreign schemes the list holds the empty text, an address with a space inside and a
    // scheme with no host. The comparison below names just the two addresses opened before the
    // loop, which proves that none of these reached the browser.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "line://nv/chat", "",
                                "https://ads.example/a b", "https://", "ftp://ads.example/"})
        MyUtil::webOpen(refused);
    EXPECT_EQ(opened(),
              (std::vector<std::string>{"https://ads.example/app_p/privacy.html", "http://ads.example/x"}));
}

TEST_F(Links, WebOpenSwallowsABrowserThatWillNotStart) {
    platform.browser->setLaunchResult(false);
    EXPECT_NO_THROW(MyUtil::webOpen("https://ads.example/"));
    // A launch that fails is still recorded, so a size of 1 shows that the attempt was made and
    // its failure was swallowed.
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(Links, AppSchemesAreTurnedAwayOnThisPlatform) {
    MyUtil::_line_kidou();
    MyUtil::_tw_kidou();
    MyUtil::_fb_kidou();
    MyUtil::_insta_kidou();
    // An empty list means that no launch was even tried, unlike a failed one, which leaves an
    // entry.
    EXPECT_TRUE(opened().empty());
}

TEST_F(Links, ReviewAndFriendPagesOnTheAdServer) {
    MyUtil::_review();
    MyUtil::_line_friend();
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://ads.example/api_v1/review.php?app_id=154",
                                                  "https://ads.example/qv-friend?154-banner"}));
}

struct EncodeCase {
    std::string in, out;
};

class QueryValues : public ::testing::TestWithParam<EncodeCase> {};
// Encoding goes byte by byte over UTF-8: the three characters of きのこ take three bytes each and
// become nine %XX groups. A space becomes %20 and a plus %2B, so a decoder that reads + as a space
// still gets the plus back.
TEST_P(QueryValues, EveryByteOutsideTheUnreservedSet) {
    EXPECT_EQ(MyUtil::encodeQueryValue(GetParam().in), GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(Table, QueryValues,
                         ::testing::Values(EncodeCase{"AZaz09-._~", "AZaz09-._~"}, EncodeCase{"", ""},
                                           EncodeCase{"きのこ", "%E3%81%8D%E3%81%AE%E3%81%93"},
                                           EncodeCase{"→", "%E2%86%92"},
                                           EncodeCase{"a b&c=d?e#f/g+h%", "a%20b%26c%3Dd%3Fe%23f%2Fg%2Bh%25"},
                                           EncodeCase{"line1\nline2\r", "line1%0Aline2%0D"},
                                           EncodeCase{"'\"<>", "%27%22%3C%3E"}));

TEST_F(Links, LineShareCarriesTheWholeShareTextEncoded) {
    MyUtil::_line("しいたけを見つけたよ！&x=1");
    ASSERT_EQ(opened().size(), 1u);
    const std::string text =
        main->appName + "\nしいたけを見つけたよ！&x=1\nアプリ→https://ads.example/qv-tavi";
    EXPECT_EQ(MyUtil::shareText("しいたけを見つけたよ！&x=1"), text);
    EXPECT_EQ(opened()[0],
              "https://ads.example/api_v1/line_ver2.php?in_msg=" + MyUtil::encodeQueryValue(text));
    // The address has a single parameter, so an & could come only from the message, whose "&x=1"
    // would then be read as a second parameter.
    EXPECT_EQ(opened()[0].find('&'), std::string::npos);  // nothing of the text leaks into the query
}

TEST_F(Links, FacebookShare) {
    MyUtil::_fb("a&b");
    ASSERT_EQ(opened().size(), 1u);
    // Here two & separate the address's own parameters, and the one from the message must show up
    // as %26. The message travels alone, without the app name that _line adds.
    EXPECT_EQ(opened()[0], "https://ads.example/api_v1/fb.php?app_id=154&fb_ins=1&in_msg=a%26b");
}

TEST_F(Links, SetShareAndCopyShare) {
    rt::TextField field(std::make_shared<rt::FixedTextLayout>());
    // An empty message drops its line together with the line break, instead of leaving a blank
    // line between name and address.
    MyUtil::setShare(field, "");
    EXPECT_EQ(field.text(), main->appName + "\rアプリ→https://ads.example/qv-tavi\r");
    MyUtil::setShare(field, "君が仲間になったよ！");
    EXPECT_EQ(field.text(), main->appName + "\r君が仲間になったよ！\rアプリ→https://ads.example/qv-tavi\r");

    std::string clipboard;
    // The hook refers to a local variable, so it must not be called after this test has ended.
    utilHooks().setClipboardText = [&](const std::string& t) { clipboard = t; };
    MyUtil::copyShare(field);
    // Only the first \r of the field's text is expected as \n; the later ones are copied as they
    // stand.
    EXPECT_EQ(clipboard, main->appName + "\n君が仲間になったよ！\rアプリ→https://ads.example/qv-tavi\r");
}

TEST_F(Links, CheckJPFollowsTheDeviceLanguage) {
    EXPECT_TRUE(MyUtil::checkJP());
    platform.services.device->language = "en";
    EXPECT_FALSE(MyUtil::checkJP());
    platform.services.device->language = "ja-JP";
    // The language has to be exactly "ja": a region suffix is enough to make the answer false.
    EXPECT_FALSE(MyUtil::checkJP());
}

}  // namespace
