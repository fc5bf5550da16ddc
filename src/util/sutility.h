#pragma once
// Time, text and money helpers: the countdown texts, line breaks of the data-file texts,
// the letter-unit money texts, dates and the daily login, rounding, curves for flying
// effects, sorting and shuffling, and the camera and tweet pictures. No state.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "rt/geometry.h"
#include "rt/number.h"
#include "store/value.h"
#include "util/my_util.h"
#include "util/utility.h"

namespace rt {
class Bitmap;
class BitmapData;
class DisplayObject;
class Random;
class TextField;
}  // namespace rt

class Main;

class Sutility {
public:
    Sutility() = delete;

    // The powers of 1000 from 1000 to 1e+90: the unit steps of the money texts.
    static constexpr std::array<double, 30> myKeta = {
        1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21, 1e24, 1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45,
        1e48, 1e51, 1e54, 1e57, 1e60, 1e63, 1e66, 1e69, 1e72, 1e75, 1e78, 1e81, 1e84, 1e87, 1e90};
    // The unit letters: "A" to "Z", then "AA" to "ZZ".
    static const std::array<std::string, 52> myTani;
    // The colour of the unit letter in the money mark-up.
    static constexpr std::string_view TANI_COLOR = "#E27C4E";
    // Turns a decimal logarithm into a group-of-three index. Slightly above 1/3, so that
    // every exact power of 1000 lands in its own group despite the logarithm's rounding.
    static constexpr double syousu = 0.33333333333334;
    // Money from here on shows "999.999" with the last unit, "Z".
    static constexpr double MONEY_TEXT_CAP = 9.99999e+77;
    // The colour names of changeColor and their colour texts.
    static const std::array<std::string_view, 7> color_str;
    static const std::array<std::string_view, 7> color_code;
    // Weekday names, Sunday first.
    static const std::array<std::string_view, 7> youbi;

    // Minutes and seconds of the seconds modulo 3600, two digits each ("15:00"); hours
    // are dropped; 0 or less, or no number, gives "00:00".
    static std::string secHenkan(double seconds);
    // Every "@" and full-width "＠" made a carriage return, the line break of text fields.
    static std::string kaigyo_henkan(std::string_view text);

    // The tint of Tutility::changeColor with a colour named in color_str; false (and
    // nothing changed) for a name not in the table.
    static bool changeColor(rt::DisplayObject& clip, std::string_view colorName, double lightness);
    // Opaque white where the source's blue channel is 0, opaque black elsewhere.
    static std::shared_ptr<rt::BitmapData> threshold_filter(const rt::BitmapData& bitmap);
    // Each visible pixel grey at the whole part of the mean of its channels; alpha kept.
    static std::shared_ptr<rt::BitmapData> grayscale_filter(const rt::BitmapData& bitmap);

    // True on the first call of a local calendar day: the store key `last_login` holds the
    // count of login days and the year, month and day last counted. Does not flush.
    static bool getLoginBounus(Main& main);

    struct DayData {
        int year = 0;   // with the era flag: the year modulo 1000 plus 12
        int month = 0;  // 1..12
        int day = 0;
        std::string weekday;  // youbi[weekday number]
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        int milliseconds = 0;
    };
    // The device's local date and time from the runtime's clock.
    static DayData getDayData(int eraFlag = 0);
    // The same as eight texts with their unit words ("西暦2027年", "1月", ... "0ミリ秒").
    static std::vector<std::string> getDayDataTXT(int eraFlag = 0);

    // Lower case when the flag is 1, else upper case (ASCII letters).
    static std::string changeMoziSize(std::string_view text, int flag);
    // Rounded to k decimals, halves away from zero.
    static double ketaMarume(double x, int k);
    static double ketaMarume_str(std::string_view text, int k);
    static double _test(double x) { return ketaMarume(x, 2); }
    static double _test2(double x) { return ketaMarume(x, 2); }
    // |x| as a 32-bit integer: fraction cut, wrapped like every integer of the game.
    static int32_t single_abs(double x);
    // "850m" below 1000 metres, else kilometres with three decimals ("1.050km").
    static std::string kyoriHenkan(double metres);

    // Letter-unit money texts: three decimals and a unit letter for each factor of 1000
    // ("1.234 C" in colour mark-up; getMoneyStringText "1.234C", dropping ".000").
    static std::string getMoneyString(double x);
    static std::string getMoneyStringMarume(double x);
    static std::string getMoneyStringText(double x);
    // The decimal digits of the integer part of |x| (as Utility::getDigit).
    static uint32_t getKeta(double x);

    // Points of a quadratic curve, one per frame over `seconds` at the root's frame rate:
    // entry 0 empty, entry k at t = k / frames.
    static std::vector<std::optional<rt::Point>> QuadraticBezPoint(const rt::Point& start,
                                                                   const rt::Point& control,
                                                                   const rt::Point& end, double seconds);
    // Points of a quadratic curve that slow down toward the end (15 % of the remaining
    // parameter a step), until the remaining distance is below 1; entry 0 empty.
    static std::vector<std::optional<rt::Point>> QuadraticBezPoint_Accel(const rt::Point& start,
                                                                         const rt::Point& control,
                                                                         const rt::Point& end);
    // f * p + (1 - f) * q.
    static rt::Point point_center(const rt::Point& p, const rt::Point& q, double f = 0.5);

    // Shortens a one-line field's text with "..." until it fits its box.
    static void trimmingText(rt::TextField& field, double fontSize = 12);
    // The first max characters and "…" for a longer text; a text of max or fewer as it is.
    static std::string trimingText_mozisu(std::string_view text, int max = 13);

    // Comparisons for sorting: a - b; texts character by character; texts ending in
    // numbers by those numbers when the texts before them are equal ("x2" before "x10").
    static double VectorSortNumber(double a, double b) { return a - b; }
    static int VectorSortString(std::string_view a, std::string_view b);
    static double VectorSortSerialNumberString(std::string_view a, std::string_view b);

    // The texts of the elements without repeats, in order of first appearance.
    template <class T>
    static std::vector<std::string> getUniqueArray(const std::vector<T>& list) {
        std::vector<std::string> out;
        for (const T& e : list) {
            std::string t = textOf(e);
            if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(std::move(t));
        }
        return out;
    }

    // A copy shuffled by Fisher-Yates from the end: for n from length - 1 down to 0, swap
    // n with int(u * (n + 1)).
    template <class T>
    static std::vector<T> shuffle_return_array(const std::vector<T>& list) {
        return shuffle_return_array(list, util_detail::currentRandom());
    }
    template <class T>
    static std::vector<T> shuffle_return_array(const std::vector<T>& list, rt::Random& random) {
        std::vector<T> out = list;
        for (std::size_t n = out.size(); n-- > 0;)
            std::swap(out[n], out[util_detail::randomIndex(n + 1, random)]);
        return out;
    }
    // One element of a shuffled copy, at an index from 1 to length - 1 (slot 0 of the
    // game's lists is unused). A list of one gives its element; an empty list nothing.
    template <class T>
    static std::optional<T> shuffle_return_int(const std::vector<T>& list) {
        return shuffle_return_int(list, util_detail::currentRandom());
    }
    template <class T>
    static std::optional<T> shuffle_return_int(const std::vector<T>& list, rt::Random& random) {
        std::vector<T> shuffled = shuffle_return_array(list, random);
        const int32_t last = static_cast<int32_t>(std::min<std::size_t>(shuffled.size(), INT32_MAX)) - 1;
        const int32_t i = MyUtil::xGetRandom(1, last, random);
        if (i >= 0 && i <= last) return shuffled[static_cast<std::size_t>(i)];
        if (!shuffled.empty()) return shuffled[0];
        return std::nullopt;
    }

    // Photographs the parent around (x, y) into a width by height picture on black and
    // keeps it as PNG in the storage file of that name; whether the file exists afterwards.
    static bool toru_camera(const rt::DisplayObject& parent, double x, double y, double width, double height,
                            const std::string& fileName);
    // As Utility::bitmapSlicer.
    static std::vector<std::shared_ptr<rt::Bitmap>> getSliceBmpList(const rt::BitmapData& bitmap, int nx,
                                                                    int ny);
    // The target drawn centred on a white width by height picture, handed with the message
    // and the app's hash tag to the tweet composer.
    static void tw_photo(const rt::DisplayObject& target, const std::string& message, double width,
                         double height);

    // Every timeline clip below the clip (not itself), parent first: to frame 2 and play;
    // or stop.
    static void childStart(rt::DisplayObject& clip);
    static void childStop(rt::DisplayObject& clip);

    // Debug hooks of the original tooling; they change nothing.
    static void time_keisoku() {}
    static void getNokoriObj(rt::DisplayObject&) {}

private:
    static std::string textOf(const std::string& s) { return s; }
    static std::string textOf(const char* s) { return s; }
    static std::string textOf(const Value& v) { return v.text(); }
    template <class N>
    requires std::is_arithmetic_v<N>
    static std::string textOf(N n) { return rt::numberToString(static_cast<double>(n)); }
};
