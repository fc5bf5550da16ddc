/*
 * Implements the display, random, album and drawing helpers mostly as thin layers over MyUtil,
 * MyFile and the util_detail functions. The album methods do more: they tie a numbered PNG file to
 * a list in the save store that Main owns, so that store has to be open before they are called.
 * The comma text and the circular sector are worked out here in full. Nothing is kept between
 * calls; results live in the clips, the graphics, the files and the store passed in or reached
 * through Main.
 */
#include "util/tutility.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "rt/bitmap.h"
#include "rt/display_object.h"
#include "rt/movie_clip.h"
#include "rt/number.h"
#include "rt/sprite.h"
#include "rt/text_field.h"
#include "shell/main.h"
#include "store/my_sql_lite.h"
#include "util/my_file.h"
#include "util/my_util.h"
#include "util/picture_ops.h"
#include "util/store_lists.h"
#include "util/util_hooks.h"

namespace {

// Throws when Main has no store yet; otherwise the reference stays owned by Main.
MySqlLite& storeOf(Main& main) {
    if (!main.so) throw std::logic_error("Tutility: the save store has not been opened");
    return *main.so;
}

// Stops a negative number before the cast, which would turn -1 into the largest std::size_t.
std::size_t indexOrThrow(int32_t no) {
    if (no < 0) throw std::out_of_range("Tutility: album number below 0");
    return static_cast<std::size_t>(no);
}

// Pads with leading zeros to three characters, so 5 gives "005". The size test comes before the
// subtraction because 3 - s.size() is unsigned and would wrap for longer texts.
std::string threeDigits(int32_t v) {
    std::string s = rt::numberToString(v);
    return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

// Lets callers pass short or empty style lists: a missing element reads as the fallback.
double entry(const std::vector<double>& list, std::size_t i, double fallback) {
    return i < list.size() ? list[i] : fallback;
}

}  // namespace

void Tutility::toEnabled(rt::DisplayObject& clip, bool enabled) {
    if (rt::InteractiveObject* io = clip.asInteractive()) io->setMouseEnabled(enabled);
    if (rt::DisplayObjectContainer* c = clip.asContainer()) c->setMouseChildren(enabled);
}

void Tutility::_stopAllClips(rt::DisplayObject& container) {
    util_detail::forEachClip(container, true, [](rt::MovieClip& clip) { clip.stop(); });
}

void Tutility::_playAllClips(rt::DisplayObject& container) {
    util_detail::forEachClip(container, true, [](rt::MovieClip& clip) { clip.play(); });
}

int32_t Tutility::getRandom(int32_t min, int32_t max) {
    return MyUtil::xGetRandom(min, max);
}

int32_t Tutility::getRandom(int32_t min, int32_t max, rt::Random& random) {
    return MyUtil::xGetRandom(min, max, random);
}

void Tutility::changeColor(rt::DisplayObject& clip, std::string_view color, double lightness) {
    clip.setColorTransform(util_detail::tintTransform(util_detail::colorFromText(color), lightness));
}

std::shared_ptr<rt::BitmapData> Tutility::mcToBitmapData(const rt::DisplayObject& clip, double posX,
                                                         double posY, double width, double height,
                                                         double scale) {
    return util_detail::drawRegion(clip, posX, posY, width, height, scale, true, 0x00FFFFFF);
}

void Tutility::mcExceptAllMouseEnaChildFalse(rt::DisplayObjectContainer& clip,
                                             const std::vector<const rt::DisplayObject*>& kept) {
    for (int i = 0; i < clip.numChildren(); ++i) {
        rt::DisplayObject& child = *clip.getChildAt(i);
        if (rt::MovieClip* mc = child.asMovieClip()) {
            const bool keep = std::find(kept.begin(), kept.end(), &child) != kept.end();
            if (!keep) mc->setMouseEnabled(false);
            // Runs for kept clips too: being in the list saves only the clip's own input, not that
            // of its content.
            mc->setMouseChildren(false);
        } else if (auto* field = dynamic_cast<rt::TextField*>(&child)) {
            field->setMouseEnabled(false);
        }
    }
}

void Tutility::mcNextFrame(rt::MovieClip& clip) {
    // A clip with a single frame also takes this branch and stays on frame 1.
    if (clip.currentFrame() >= clip.totalFrames()) {
        clip.gotoAndStop(1);
    } else {
        clip.nextFrame();
    }
}

std::shared_ptr<rt::BitmapData> Tutility::bitmapDataResize(const std::shared_ptr<rt::BitmapData>& bitmap,
                                                           double scale) {
    return util_detail::resizeBitmap(bitmap, scale, true);
}

std::string Tutility::albumFileName(const Main& main, int32_t no) {
    return main.appPrefix + "_" + rt::numberToString(no) + ".png";
}

bool Tutility::bitmapDataSave(Main& main, const rt::BitmapData& bitmap, int32_t no) {
    MySqlLite& so = storeOf(main);
    // Checked before the file is written, so a negative number leaves neither a file nor a list
    // entry.
    const std::size_t index = indexOrThrow(no);
    // The picture is on disk before the store points at it: one that cannot be encoded or
    // written leaves the album as it was.
    MyFile(albumFileName(main, no)).write_new(MyFile::bytes(encodePngOrThrow(bitmap)));
    Value list = so.data.get("stageBitmapDataNo");
    if (!util_detail::listLength(list)) {
        list = Value(std::make_shared<ValueArray>());
        so.data.set("stageBitmapDataNo", list);
    }
    // The number is both position and content: picture 3 puts 3 at index 3.
    util_detail::setListNumberAt(list, index, no);
    so.flush();
    return true;
}

void Tutility::bitmapDataDelete(Main& main, int32_t no) {
    MySqlLite& so = storeOf(main);
    const std::size_t index = indexOrThrow(no);
    MyFile file(albumFileName(main, no));
    // Without a file the list and the store stay untouched, so a repeated delete does not remove
    // another element.
    if (!file.exists()) return;
    file._delete();
    util_detail::eraseListAt(so.data.get("album_maisu"), index);
    so.flush();
}

// Walks the group sizes from the largest down, cutting one group off the front each time. For
// 1000005 the 1000000 step writes "1," and leaves 5, the 1000 step writes "000,", and the rest is
// padded to "005", giving "1,000,005".
std::string Tutility::getCommaString(int32_t n) {
    int32_t rest = n;
    std::string out;
    bool written = false;
    for (auto it = KUGIRI.rbegin(); it != KUGIRI.rend(); ++it) {
        const int32_t size = *it;
        // Skips only leading groups; once one is written, a zero group must still appear as "000".
        // A negative number is below every size, so it skips them all and comes out without
        // commas.
        if (!written && size > rest) continue;
        const int32_t group = rest / size;
        rest %= size;
        out += written ? threeDigits(group) : rt::numberToString(group);
        out += ",";
        written = true;
    }
    out += written ? threeDigits(rest) : rt::numberToString(rest);
    return out;
}

void Tutility::ougiCircle(rt::Graphics& g, double x, double y, double r, double startDeg, double sweepDeg,
                          const std::vector<double>& line, const std::vector<double>& fill) {
    constexpr double kRad = std::numbers::pi / 180;
    constexpr double kPiece = 2;  // degrees per curve piece
    auto at = [&](double deg) {
        return rt::Point{x + r * std::cos(deg * kRad), y + r * std::sin(deg * kRad)};
    };

    // Clearing comes before the check, so a sweep that is infinite or not a number leaves an empty
    // drawing and never reaches the piece count, where it could not be converted to an integer.
    g.clear();
    if (!std::isfinite(sweepDeg)) return;
    const double thickness = entry(line, 1, 0);
    if (thickness != 0) {
        g.lineStyle(thickness, rt::toUint32(entry(line, 0, 0)));
    } else {
        g.lineStyle();
    }
    // An empty fill list gives colour 0 at opacity 1, while an empty line list gives thickness 0
    // and so no outline.
    g.beginFill(rt::toUint32(entry(fill, 0, 0)), entry(fill, 1, 1));
    g.moveTo(x, y);
    const rt::Point start = at(startDeg);
    g.lineTo(start.x, start.y);

    // Quadratic pieces of at most 2 degrees, the remainder first; each control point where
    // the tangents at the piece's two ends meet.
    auto piece = [&](double from, double theta) {
        const double to = from + theta;
        const rt::Point end = at(to);
        // From the piece's end, the control point lies r * tan(theta / 2) back along the tangent.
        // With r 100, centre 0,0 and a piece from 0 to 2 degrees, the end is about (99.94, 3.49)
        // and the reach 1.75, which puts the control point at about (100, 1.75), on the start's
        // tangent as well.
        const double reach = r * std::tan(theta * kRad / 2);
        const double dir = (to - 90) * kRad;
        g.curveTo(end.x + reach * std::cos(dir), end.y + reach * std::sin(dir), end.x, end.y);
    };
    if (sweepDeg <= kPiece) {
        piece(startDeg, sweepDeg);
    } else {
        double angle = startDeg;
        // A sweep of 5 degrees gives a remainder of 1 and two whole pieces, drawn as 1, 2 and 2.
        // Each piece has to start where the last one ended, so the angle moves on by the remainder
        // first.
        const double remainder = std::fmod(sweepDeg, kPiece);
        if (remainder != 0) {
            piece(angle, remainder);
            angle += remainder;
        }
        const auto whole = static_cast<int64_t>(std::floor(sweepDeg / kPiece));
        for (int64_t i = 0; i < whole; ++i, angle += kPiece) piece(angle, kPiece);
    }
    // Back to the centre, which closes the sector with its second straight edge before the fill
    // ends.
    g.lineTo(x, y);
    g.endFill();
}

void Tutility::ougiCircle(rt::Sprite& clip, double x, double y, double r, double startDeg, double sweepDeg,
                          const std::vector<double>& line, const std::vector<double>& fill) {
    ougiCircle(clip.graphics(), x, y, r, startDeg, sweepDeg, line, fill);
}
