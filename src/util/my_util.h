#pragma once
// Small class-level helpers of the whole game: random integers, trimming, number texts,
// the device language, stage positions, brightness and picture copies, and the addresses
// the game opens outside itself (review page, friend page, share pages). No state.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/text_rows.h"
#include "rt/geometry.h"

namespace rt {
class BitmapData;
class DisplayObject;
class Random;
class TextField;
}  // namespace rt

class MyUtil {
public:
    MyUtil() = delete;

    // A uniform integer from nMin to nMax, both ends included: nMin + int(u * (nMax - nMin
    // + 1)) for u in [0, 1) from the runtime's random source (or the one given). With nMax
    // one or two below nMin the result is nMin.
    static int32_t xGetRandom(int32_t nMin, int32_t nMax);
    static int32_t xGetRandom(int32_t nMin, int32_t nMax, rt::Random& random);

    // Without the leading and trailing run of spaces, CRs and LFs (tabs and full-width
    // spaces stay): the server replies and story lines are trimmed so.
    static std::string trim(std::string_view text);
    // Whether the device's language code is "ja".
    static bool checkJP();
    // Opens a web address (http or https only) in the system browser; anything else, and
    // every failure, is dropped without a word.
    static void webOpen(const std::string& url);
    // The object's origin on the stage.
    static rt::Point getGlobalPoint(const rt::DisplayObject& obj);

    // The number's text with a comma before each group of three digits of its integer part
    // (50000000 -> "50,000,000", -1000 -> "-1,000"); a fraction or exponent is kept as it is.
    static std::string numberFormat(double number);

    // The store review page and the chat-friend page on the ad server.
    static void _review();
    static void _line_friend();

    // The data-file parser over a text field's text (see data/text_rows.h).
    static TextRows textFieldToArrayArray(const rt::TextField& field, std::string_view separator,
                                          int firstRow = 1, int firstCell = 1);
    static TextRows textFieldToArrayArray(std::string_view text, std::string_view separator, int firstRow = 1,
                                          int firstCell = 1);
    // The field's trimmed text cut at the separator. pos 0: every piece, empty ones too;
    // otherwise the pieces up to the first empty one, stored from index pos on (the
    // entries below pos unset).
    static TextCells textFieldToArray(const rt::TextField& field, std::string_view separator, int pos = 1);
    static TextCells textFieldToArray(std::string_view text, std::string_view separator, int pos = 1);

    // The integer part filled with zeros on the left to k characters, the sign and any
    // fraction kept (7, 3 -> "007"; -7, 3 -> "-007"; 12.5, 3 -> "012.5"); a longer integer
    // part keeps only its last k characters.
    static std::string formatZero(double n, int k);
    // The number with the Japanese myriad words every four digits (1億2345万6789).
    static std::string numberFormatJP(double n);
    // Hours, minutes and seconds as two-digit texts (hours may have more digits); 0 or less
    // gives "00" three times.
    static std::vector<std::string> secToArray(double seconds);
    // ASCII digits to their full-width forms.
    static std::string Han2Zen(std::string_view text);
    // The colours darkened (lightness below 0) or lightened toward white, opacity untouched:
    // the tint of a pressed button and of a dimmed clip alike.
    static rt::ColorTransform meidoTint(double lightness);
    // Darkens (lightness below 0) or lightens toward white, keeping the clip's opacity.
    static void meidoChange(rt::DisplayObject& clip, double lightness);
    // A scaled copy with alpha, cleared to transparent white, drawn without smoothing.
    static std::shared_ptr<rt::BitmapData> createReSizeBitmapData(
        const std::shared_ptr<rt::BitmapData>& bitmap, double scale);
    // The clip's region (x, y, width, height) of its own coordinates, scaled, on opaque black.
    static std::shared_ptr<rt::BitmapData> clipToBitmapData(const rt::DisplayObject& clip, double x, double y,
                                                            double width, double height, double scale);

    // Every UTF-8 byte outside the unreserved characters (A-Z a-z 0-9 - . _ ~) as "%XX":
    // the form every value in a query of ours takes.
    static std::string encodeQueryValue(std::string_view text);

    // Share pages on the ad server with the share text, and the apps' own start pages.
    static void _line(const std::string& text);
    static void _fb(const std::string& text);
    static void _line_kidou();
    static void _tw_kidou();
    static void _fb_kidou();
    static void _insta_kidou();

    // The app's link page on the ad server (the root's domain, "/" and push_app_id).
    static std::string appLink();
    // The post text of the share pages and the tweet composer: the app name, the text and
    // "アプリ→" with the app's link page, each on its own line.
    static std::string shareText(const std::string& text);
    // Puts the share text into the field: as shareText, but the text and its line left out
    // when empty and a final line feed added; its first line feed made a carriage return.
    static void setShare(rt::TextField& field, const std::string& text);
    // Copies the field's text, its first CR made a line feed, to the system clipboard.
    static void copyShare(const rt::TextField& field);
};
