#pragma once
// Display and random helpers that every screen leans on: input on or off for a whole clip,
// stopping or playing every clip of a tree, random integers, the silhouette tint, picture
// copies of a clip, the album pictures, comma texts and the pie-slice drawing. No state.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class Graphics;
class MovieClip;
class Random;
class Sprite;
}  // namespace rt

class Main;

class Tutility {
public:
    Tutility() = delete;

    // Group sizes of getCommaString.
    static constexpr std::array<int32_t, 3> KUGIRI = {1000, 1000000, 1000000000};

    // Whether the clip takes presses itself and whether anything below it does.
    static void toEnabled(rt::DisplayObject& clip, bool enabled);
    // Stops the container if it is a timeline clip and every timeline clip below it, depth
    // first, the parent before its children.
    static void _stopAllClips(rt::DisplayObject& container);
    static void _playAllClips(rt::DisplayObject& container);

    // A uniform integer from min to max, both ends included (as MyUtil::xGetRandom).
    static int32_t getRandom(int32_t min, int32_t max);
    static int32_t getRandom(int32_t min, int32_t max, rt::Random& random);

    // Replaces the clip's colour transform by the tint of the colour text ("0x422100") at
    // the lightness: 1 the flat silhouette with the picture's own alpha, 0 the normal look.
    static void changeColor(rt::DisplayObject& clip, std::string_view color, double lightness);

    // The clip's region (posX, posY, width, height) of its own coordinates, scaled, into a
    // new bitmap of width * scale by height * scale pixels cleared to transparent white.
    static std::shared_ptr<rt::BitmapData> mcToBitmapData(const rt::DisplayObject& clip, double posX,
                                                          double posY, double width, double height,
                                                          double scale);

    // For each direct child: a kept timeline clip keeps its own input but its content loses
    // it; any other timeline clip loses both; a text field stops taking presses.
    static void mcExceptAllMouseEnaChildFalse(rt::DisplayObjectContainer& clip,
                                              const std::vector<const rt::DisplayObject*>& kept = {});
    // The next frame, stopping there; from the last frame to frame 1.
    static void mcNextFrame(rt::MovieClip& clip);
    // A smoothed copy at the scaled size, cleared to transparent white.
    static std::shared_ptr<rt::BitmapData> bitmapDataResize(const std::shared_ptr<rt::BitmapData>& bitmap,
                                                            double scale);

    // Keeps an album picture: its PNG in the storage file "<prefix>_<no>.png", its number
    // in the store list `stageBitmapDataNo`, and flushes the store. Returns true; a picture
    // that cannot be encoded or written throws std::runtime_error.
    static bool bitmapDataSave(Main& main, const rt::BitmapData& bitmap, int32_t no);
    // Deletes that file when it exists, removes element `no` of the store list
    // `album_maisu` and flushes the store.
    static void bitmapDataDelete(Main& main, int32_t no);
    // The file name of album picture `no`.
    static std::string albumFileName(const Main& main, int32_t no);

    // Decimal text with commas between groups of three digits; negatives come back plain.
    static std::string getCommaString(int32_t n);

    // Clears the drawing and draws a filled circular sector at (x, y) of radius r from
    // startDeg over sweepDeg (degrees, clockwise on screen). line: {colour, thickness}
    // (thickness 0: no outline); fill: {colour, opacity}.
    static void ougiCircle(rt::Graphics& graphics, double x, double y, double r, double startDeg,
                           double sweepDeg, const std::vector<double>& line, const std::vector<double>& fill);
    static void ougiCircle(rt::Sprite& clip, double x, double y, double r, double startDeg, double sweepDeg,
                           const std::vector<double>& line, const std::vector<double>& fill);

    // Debug hooks of the original tooling; they change nothing.
    static void checkPlaying(rt::DisplayObject&) {}
    static void garbageCollectChecker() {}
};
