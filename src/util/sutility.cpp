/*
 * A mixed set of game helpers: money, time and distance texts, pixel filters, the daily login
 * count, curve points, text fitting, sort comparisons, photos and clip playback. The three money
 * functions are thin fronts of moneyText, which differ only in carry rule and markup. Date code
 * goes through localNow, and drawing, tiles and clip walks go through util_detail. Most functions
 * keep no state; getLoginBounus reads and rewrites the save store, which must already be open.
 */
#include "util/sutility.h"

#include <cmath>
#include <numbers>

#include "rt/bitmap.h"
#include "rt/clock.h"
#include "rt/display_object.h"
#include "rt/html_text.h"
#include "rt/movie_clip.h"
#include "rt/runtime.h"
#include "rt/text_field.h"
#include "shell/main.h"
#include "store/my_sql_lite.h"
#include "util/my_file.h"
#include "util/picture_ops.h"
#include "util/store_lists.h"
#include "util/tutility.h"
#include "util/util_hooks.h"

namespace {

// Index 0 to 25 holds A to Z, and 26 to 51 the doubled letters, so 26 is "AA" and 27 is "BB".
std::array<std::string, 52> makeTani() {
    std::array<std::string, 52> t;
    for (int i = 0; i < 26; ++i) {
        t[i] = std::string(1, static_cast<char>('A' + i));
        t[26 + i] = std::string(2, static_cast<char>('A' + i));
    }
    return t;
}

std::string digits(double v) {
    return rt::numberToString(v);
}

std::string padLeft(std::string s, std::size_t width) {
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, since an empty one matches
    // at every position.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The code points of a text, each with its bytes.
std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    for (const rt::Utf8Char& c : rt::decodeUtf8(text)) out.emplace_back(text.substr(c.byte, c.length));
    return out;
}

std::string joined(const std::vector<std::string>& chars, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count && i < chars.size(); ++i) out += chars[i];
    return out;
}

struct LocalNow {
    rt::LocalTime local;
    int milliseconds = 0;
};

LocalNow localNow() {
    const rt::Clock& clock = rt::Runtime::current().clock();
    // Read once, so that the milliseconds belong to the same second as the local time.
    const double wall = clock.wallMs();
    LocalNow now{clock.local(wall), 0};
    const double ms = std::fmod(wall, 1000);
    // fmod keeps the sign of its first argument; a remainder of -250 becomes 750, which keeps the
    // result from 0 up.
    now.milliseconds = rt::toInt32(ms < 0 ? ms + 1000 : ms);
    return now;
}

// How the letter-unit money texts differ from one another.
enum class Carry { nines, marume };
// markup wraps the letter in a coloured font tag after a space; plain joins it directly and, above
// group 0, drops a fraction of ".000".
enum class Form { markup, plain };

std::string moneyUnitForm(const std::string& number, const std::string& letter, Form form) {
    if (form == Form::plain) return number + letter;
    return number + " <font color='" + std::string(Sutility::TANI_COLOR) + "'>" + letter + "</font>";
}

std::string moneyText(double x, Carry carry, Form form) {
    const std::string cap = moneyUnitForm("999.999", "Z", form);
    if (x >= Sutility::MONEY_TEXT_CAP) return cap;

    // Group of three: the logarithm as the game has always taken it (natural log times
    // log10 e). Zero, negatives and no number land in group 0, and so do the small
    // positives whose logarithm falls below group 0.
    int n = rt::toInt32(std::log(x) * std::numbers::log10e * Sutility::syousu);
    if (n < 0) n = 0;

    if (n == 0) {
        std::string fraction;
        // Decimals are cut, not rounded, and not filled up: 123.4567 shows 123.456 and 12.5 stays
        // 12.5. An x of 1000 or more that ends up in this group is shown without a fraction.
        if (x < 1000) {
            const std::string text = rt::numberToString(x);
            if (text.find('e') != std::string::npos) {
                fraction = ".000";  // below a millionth: the first three decimals are 0
            } else if (std::size_t point = text.find('.'); point != std::string::npos) {
                fraction = "." + text.substr(point + 1, 3);
            }
        }
        const double whole = std::isfinite(x) ? std::trunc(x) : 0;
        return moneyUnitForm(digits(whole) + fraction, Sutility::myTani[0], form);
    }

    const double m = x / Sutility::myKeta[static_cast<std::size_t>(n - 1)];
    // Cut to three decimals: an m of 12.3456 becomes 12345 / 1000, so ip is "12" and fp "345".
    const std::string cut = rt::numberToString(std::trunc(m * 1000) / 1000);
    const std::size_t point = cut.find('.');
    std::string ip = cut.substr(0, point);
    std::string fp = point == std::string::npos ? "" : cut.substr(point + 1);
    // Fills a short fraction on the right: "5" from 12.5 becomes "500", and an empty one "000".
    fp.resize(3, '0');

    auto carryInteger = [&] {
        fp = "000";
        ip = digits(rt::stringToNumber(ip) + 1);
    };
    // With nines only a fraction of 999 carries: 12.999 becomes 13.000, while 12.199 stays.
    if (carry == Carry::nines) {
        if (fp == "999") carryInteger();
    } else if (fp.ends_with("99")) {
        if (fp != "999") {
            // With marume every fraction ending in 99 goes up by one: 12.199 becomes 12.200 and
            // 12.099 becomes 12.100.
            fp = padLeft(digits(rt::stringToNumber(fp) + 1), 3);
        } else if (n < 25) {
            carryInteger();
        }
    }
    // The carry can turn 999.999 into 1000.000, which is written as 1.000 of the next unit. This
    // must come before the check of n against 25.
    if (ip == "1000") {
        ip = "1";
        ++n;
    }
    // Past the last unit of the cap there is nothing to show but the cap.
    if (n > 25) return cap;

    std::string number = ip + "." + fp;
    if (form == Form::plain && fp == "000") number = ip;
    return moneyUnitForm(number, Sutility::myTani[static_cast<std::size_t>(n)], form);
}

}  // namespace

const std::array<std::string, 52> Sutility::myTani = makeTani();
// Runs parallel to color_code: changeColor finds a name here and uses the same index there, so the
// two must keep the same order.
const std::array<std::string_view, 7> Sutility::color_str = {"黒", "赤", "青", "黄", "緑", "紫", "茶"};
const std::array<std::string_view, 7> Sutility::color_code = {"0x000000", "0xFF0000", "0x0000FF", "0xFFFF00",
                                                              "0x008000", "0x800080", "0xA52A2A"};
// Indexed by the local time's weekday number, with 0 giving 日.
const std::array<std::string_view, 7> Sutility::youbi = {"日", "月", "火", "水", "木", "金", "土"};

std::string Sutility::secHenkan(double seconds) {
    if (!(seconds > 0)) return "00:00";
    // Full hours are dropped before the split: 3725 leaves 125, which reads "02:05".
    const int32_t s = rt::toInt32(std::fmod(seconds, 3600));
    return padLeft(digits(s / 60), 2) + ":" + padLeft(digits(s % 60), 2);
}

std::string Sutility::kaigyo_henkan(std::string_view text) {
    return replaceAll(replaceAll(std::string(text), "@", "\r"), "＠", "\r");
}

bool Sutility::changeColor(rt::DisplayObject& clip, std::string_view colorName, double lightness) {
    for (std::size_t i = 0; i < color_str.size(); ++i) {
        if (color_str[i] == colorName) {
            Tutility::changeColor(clip, color_code[i], lightness);
            return true;
        }
    }
    // An unknown name leaves the clip as it was.
    return false;
}

std::shared_ptr<rt::BitmapData> Sutility::threshold_filter(const rt::BitmapData& bitmap) {
    // Starts fully black; the loop then turns white the pixels whose lowest byte, blue, is 0.
    // Alpha, red and green are not looked at, so pure red becomes white as well.
    auto out = std::make_shared<rt::BitmapData>(bitmap.width(), bitmap.height(), true, 0xFF000000);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if ((bitmap.getPixel32(x, y) & 0xFF) == 0) out->setPixel32(x, y, 0xFFFFFFFF);
    out->markChanged();
    return out;
}

std::shared_ptr<rt::BitmapData> Sutility::grayscale_filter(const rt::BitmapData& bitmap) {
    auto out = bitmap.clone();
    for (int y = 0; y < out->height(); ++y) {
        for (int x = 0; x < out->width(); ++x) {
            const uint32_t argb = out->getPixel32(x, y);
            const uint32_t a = argb >> 24;
            // Fully transparent pixels keep the value they were cloned with.
            if (a == 0) continue;
            // A plain average of the three channels: 30, 60 and 90 give 60. The alpha is put back
            // unchanged.
            const uint32_t grey = (((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)) / 3;
            out->setPixel32(x, y, (a << 24) | (grey << 16) | (grey << 8) | grey);
        }
    }
    out->markChanged();
    return out;
}

// Returns true when the last counted login lies before today, and then saves the new count with
// today's date. The saved list is count, year, month, day, and the count goes up by one per
// counted day, whether or not the days follow one another.
bool Sutility::getLoginBounus(Main& main) {
    if (!main.so) throw std::logic_error("Sutility: the save store has not been opened");
    StoreData& data = main.so->data;
    const rt::LocalTime today = localNow().local;
    auto store = [&](double count) {
        auto list = std::make_shared<ValueArray>();
        *list = {Value(rt::toInt32(count)), Value(today.year), Value(today.month), Value(today.day)};
        data.set("last_login", Value(list));
    };
    const Value saved = data.get("last_login");
    // Anything that is no list counts as a first login.
    if (!util_detail::listLength(saved)) {
        store(1);
        return true;
    }
    const double y = util_detail::listNumberAt(saved, 1);
    const double m = util_detail::listNumberAt(saved, 2);
    const double d = util_detail::listNumberAt(saved, 3);
    // Year decides first, then month, then day, so 2023-12-31 comes before 2024-1-1 although its
    // month and day are larger. A saved date of today or later gives false, and so does a missing
    // part, since it reads as NaN and NaN is never less.
    const bool before = y != today.year ? y < today.year : m != today.month ? m < today.month : d < today.day;
    if (!before) return false;
    store(util_detail::listNumberAt(saved, 0) + 1);
    return true;
}

Sutility::DayData Sutility::getDayData(int eraFlag) {
    const LocalNow now = localNow();
    DayData d;
    // With a flag other than 0, 2019 gives 19 + 12 = 31.
    d.year = eraFlag != 0 ? now.local.year % 1000 + 12 : now.local.year;
    d.month = now.local.month;
    d.day = now.local.day;
    // The double remainder keeps the index within 0 to 6 even for a negative weekday.
    d.weekday = std::string(youbi[static_cast<std::size_t>(((now.local.weekday % 7) + 7) % 7)]);
    d.hours = now.local.hour;
    d.minutes = now.local.minute;
    d.seconds = now.local.second;
    d.milliseconds = now.milliseconds;
    return d;
}

std::vector<std::string> Sutility::getDayDataTXT(int eraFlag) {
    const DayData d = getDayData(eraFlag);
    return {(eraFlag != 0 ? "平成" : "西暦") + digits(d.year) + "年",
            digits(d.month) + "月",
            digits(d.day) + "日",
            d.weekday + "曜日",
            digits(d.hours) + "時",
            digits(d.minutes) + "分",
            digits(d.seconds) + "秒",
            digits(d.milliseconds) + "ミリ秒"};
}

std::string Sutility::changeMoziSize(std::string_view text, int flag) {
    std::string out(text);
    for (char& c : out) {
        // Flag 1 lowers, any other value raises. Both tests look at the flag, so a letter just
        // lowered is not raised again, and bytes outside ASCII letters stay as they are.
        if (flag == 1 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (flag != 1 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

double Sutility::ketaMarume(double x, int k) {
    const double p = std::pow(10.0, k);
    // Halves go away from zero on both sides: with k = 1, 2.25 becomes 2.3 and -2.25 becomes -2.3.
    return x > 0 ? std::floor(x * p + 0.5) / p : std::ceil(x * p - 0.5) / p;
}

double Sutility::ketaMarume_str(std::string_view text, int k) {
    return ketaMarume(rt::parseFloat(text), k);
}

int32_t Sutility::single_abs(double x) {
    // The fraction is cut first, so -3.9 gives 3. The absolute value is taken as a double because
    // the smallest 32-bit integer has no positive counterpart in that type.
    return rt::toInt32(std::fabs(static_cast<double>(rt::toInt32(x))));
}

std::string Sutility::kyoriHenkan(double metres) {
    const double m = std::isfinite(metres) ? std::trunc(metres) : 0;
    if (m < 1000) return digits(m) + "m";
    const double km = std::floor(m / 1000);
    // The metres are filled to three digits so that they read as decimals: 1050 gives "1.050km",
    // not "1.50km".
    return digits(km) + "." + padLeft(digits(m - km * 1000), 3) + "km";
}

std::string Sutility::getMoneyString(double x) {
    return moneyText(x, Carry::nines, Form::markup);
}
std::string Sutility::getMoneyStringMarume(double x) {
    return moneyText(x, Carry::marume, Form::markup);
}
std::string Sutility::getMoneyStringText(double x) {
    return moneyText(x, Carry::nines, Form::plain);
}

uint32_t Sutility::getKeta(double x) {
    return Utility::getDigit(x);
}

std::vector<std::optional<rt::Point>> Sutility::QuadraticBezPoint(const rt::Point& start,
                                                                  const rt::Point& control,
                                                                  const rt::Point& end, double seconds) {
    const Main* main = Main::getInstance();
    // 24 frames a second are assumed when there is no Main, so half a second then gives 12 points.
    const int frames = rt::toInt32((main ? main->fps : 24) * seconds);
    std::vector<std::optional<rt::Point>> out;
    if (frames < 0) return out;
    // Index 0 stays unset so that index k holds the point of frame k. Frame 1 is already one step
    // along the curve, and zero frames leave only this entry.
    out.emplace_back();
    double t = 0;
    for (int k = 1; k <= frames; ++k) {
        t += 1.0 / frames;
        const double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
        out.push_back(
            rt::Point{a * start.x + b * control.x + c * end.x, a * start.y + b * control.y + c * end.y});
    }
    return out;
}

std::vector<std::optional<rt::Point>> Sutility::QuadraticBezPoint_Accel(const rt::Point& start,
                                                                        const rt::Point& control,
                                                                        const rt::Point& end) {
    std::vector<std::optional<rt::Point>> out;
    out.emplace_back();
    const double first = rt::Point::distance(start, end);
    double d = first;
    // The whole part of d reaching 0 ends it; a distance that is no number or infinite
    // reads 0 there too, so the loop always ends.
    while (rt::toInt32(d) > 0) {
        // The remaining distance shrinks by 15 percent a step, and u, its share of the whole,
        // weights the start. The steps therefore get shorter toward the end: a distance of 10
        // gives 15 points, the last at u of about 0.087, just short of the end point.
        d *= 0.85;
        const double u = d / first;
        const double a = u * u, b = 2 * u * (1 - u), c = (1 - u) * (1 - u);
        out.push_back(
            rt::Point{a * start.x + b * control.x + c * end.x, a * start.y + b * control.y + c * end.y});
    }
    return out;
}

rt::Point Sutility::point_center(const rt::Point& p, const rt::Point& q, double f) {
    // f is the share of p: 1 gives p, 0 gives q, and 0.25 lies three quarters of the way toward q.
    return {f * p.x + (1 - f) * q.x, f * p.y + (1 - f) * q.y};
}

void Sutility::trimmingText(rt::TextField& field, double fontSize) {
    // Wrapping must be off before measuring, so that a long line shows its full width.
    field.setWordWrap(false);
    // How far the text reaches past the text area of the box (the box less both gutters).
    auto overflow = [&] { return field.textWidth() - (field.boxWidth() - 2 * rt::TextField::kGutter); };
    const double over = overflow();
    if (!(over > 0)) return;
    const std::vector<std::string> chars = characters(field.text());
    std::size_t keep = chars.size();
    auto show = [&] { field.setText(joined(chars, keep) + "..."); };
    show();
    // A first estimate takes one character per font size of overflow, plus one, to save setting
    // and measuring the text for each character. With 40 over at size 12 that is 1 + 4 = 5
    // characters.
    if (over > 1.5 * fontSize) {
        const auto cut = static_cast<std::size_t>(1 + std::max(0.0, std::ceil(over / fontSize)));
        keep = keep > cut ? keep - cut : 0;
        show();
    }
    // Narrow characters can leave the estimate too long, so the rest goes one at a time.
    // Characters are never put back, and if none fits the field shows only the dots.
    while (keep > 0 && overflow() > 0) {
        --keep;
        show();
    }
}

std::string Sutility::trimingText_mozisu(std::string_view text, int max) {
    // Counted in code points, so a multi-byte character is not split. The ellipsis comes on top of
    // max: with 3, あいうえ becomes あいう….
    const std::vector<std::string> chars = characters(text);
    const std::size_t limit = static_cast<std::size_t>(std::max(max, 0));
    if (chars.size() <= limit) return std::string(text);
    return joined(chars, limit) + "…";
}

int Sutility::VectorSortString(std::string_view a, std::string_view b) {
    const std::vector<rt::Utf8Char> ca = rt::decodeUtf8(a), cb = rt::decodeUtf8(b);
    for (std::size_t i = 0; i < std::max(ca.size(), cb.size()); ++i) {
        // A text that has ended counts as 0, so of "a" and "ab" the shorter one sorts first.
        const int x = i < ca.size() ? static_cast<int>(ca[i].code) : 0;
        const int y = i < cb.size() ? static_cast<int>(cb[i].code) : 0;
        if (x != y) return x - y;
    }
    return 0;
}

double Sutility::VectorSortSerialNumberString(std::string_view a, std::string_view b) {
    auto digitsStart = [](std::string_view s) {
        std::size_t i = s.size();
        while (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') --i;
        return i;
    };
    const std::size_t ia = digitsStart(a), ib = digitsStart(b);
    // With the same text before the trailing digits the numbers decide: "item2" against "item10"
    // gives 2 - 10 = -8, where comparing characters would put "item10" first. If either has no
    // trailing digits, the character order applies.
    if (ia < a.size() && ib < b.size() && a.substr(0, ia) == b.substr(0, ib))
        return rt::stringToNumber(a.substr(ia)) - rt::stringToNumber(b.substr(ib));
    return VectorSortString(a, b);
}

bool Sutility::toru_camera(const rt::DisplayObject& parent, double x, double y, double width, double height,
                           const std::string& fileName) {
    MyFile file(fileName);
    // x and y are the centre of the shot: with x = 150 and width 200 the picture is moved by -50,
    // so its left edge shows 50 of the parent.
    const rt::Matrix shift =
        rt::Matrix::translation(rt::toInt32(-(x - width / 2)), rt::toInt32(-(y - height / 2)));
    auto photo = util_detail::drawIntoNew(parent, width, height, false, 0xFF000000, shift);
    // Encoded before the write, so a failure here throws before write_new is called.
    const std::string png = encodePngOrThrow(*photo);
    photo->dispose();
    file.write_new(MyFile::bytes(png));
    return file.exists();
}

std::vector<std::shared_ptr<rt::Bitmap>> Sutility::getSliceBmpList(const rt::BitmapData& bitmap, int nx,
                                                                   int ny) {
    return util_detail::sliceBitmap(bitmap, nx, ny);
}

void Sutility::tw_photo(const rt::DisplayObject& target, const std::string& message, double width,
                        double height) {
    const Main* main = Main::getInstance();
    if (!main) return;
    // Cut to whole pixels in the same way as the bitmap size in drawIntoNew, so the clip covers
    // exactly the new bitmap. The translation below puts the target's origin at its centre.
    const rt::Rectangle clip{0, 0, double(rt::toInt32(width)), double(rt::toInt32(height))};
    auto picture = util_detail::drawIntoNew(target, width, height, true, 0xFFFFFFFF,
                                            rt::Matrix::translation(width / 2, height / 2), &clip);
    const std::string text = message + " \r#" + main->appName;
    if (const auto& send = utilHooks().sendTweetPhoto) send(text, picture);
}

void Sutility::childStart(rt::DisplayObject& clip) {
    // The false leaves out the clip itself; only the timeline clips beneath it, at any depth, jump
    // to frame 2 and play. childStop reaches the same set.
    util_detail::forEachClip(clip, false, [](rt::MovieClip& mc) { mc.gotoAndPlay(2); });
}

void Sutility::childStop(rt::DisplayObject& clip) {
    util_detail::forEachClip(clip, false, [](rt::MovieClip& mc) { mc.stop(); });
}
