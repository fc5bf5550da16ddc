// The 99 mushroom kinds, all drawn by one parametrised generator. Each rank picks a cap shape,
// colours, a pattern, a stem, a face and the touches its name asks for (a lantern's ribs, a
// planet's ring, a dragon's wings); the higher the rank, the more it sparkles and glows.
#pragma once

#include "face.h"

namespace art {

enum class CapShape {
    Round,
    Flat,
    Bell,
    Cone,
    Button,
    Frill,
    Cloud,
    Funnel,
    Tall,
    Parasol,
    Puff,
    Twin,
    Tiered,
    Block,  // a rounded box: cakes, drums, toy blocks
    Dango,  // three balls stacked on one stem
    Ghost,  // a floating sheet with a wavy hem, no stem
};

enum class Pattern {
    Plain,
    Spots,
    Polka,
    Stripes,
    Radial,
    Cracks,
    Stars,
    Hearts,
    Speckles,
    RimDots,
    Petals,
    Metal,
    Scales,
    Honeycomb,
    Warts,
    Ribs,
    Snowflakes,
    Flames,
    Bolts,
    Maple,
    Pinwheel,
    MoonStars,
    Facets,
    Opal,
    Caramel,
    Icing,
    Bubbles,
    Swirl,
    Puffs,
    Notes,
    Clock,
    Magnet,
    Drops,
    Dew,
    Rainbow,
    Aurora,
    Craters,
    Nebula,
    Galaxy,
    Fur,
    Mirror,
    Wind,
    Fireflies,
    Chips,
    Macaron,
    Drum,
    Leaves,
    Fossil,
    Mirage,
    HatBand,
};

enum class Rim { None, Drips, Icicles };
enum class StemShape { Straight, Bulb, Stubby, Slim };
enum class StemMark { None, Stripes, Belly, Bark };

enum class Headwear {
    None,
    Crown,
    Tiara,
    Halo,
    Leaf,
    Nightcap,
    JingleBell,
    Flame,
    Horn,
    Horns,
    Antenna,
    Cherry,
    Key,
    Balance,
    ShootingStar,
    LanternTop,
    Pinwheel,
};

enum class Accessory {
    None,
    Bubbles,
    Spores,
    SpeechBubble,
    HideLeaf,
    DragonWings,
    FeatherWings,
    FlameWings,
    GoldWings,
    Sword,
    NinjaMask,
    PlanetRing,
    CometTail,
    SunRays,
    SideKey,
    Zzz,
    BlowingLeaves,
    Rain,
    Fizz,
    Sparks,
    WindCurls,
    Fireflies,
    Snowfall,
};

struct MushroomLook {
    int rank = 1;
    CapShape cap = CapShape::Round;
    Rgb capTop, capBottom;                  // the cap's gradient from its crown to its rim
    Rgb upperTop, upperBottom;              // the upper cap of tiered, twin and dango kinds
    CapShape upperShape = CapShape::Round;  // the tiered kind's upper cap (Block: toy blocks)
    Rgb thirdTop, thirdBottom;              // the top ball of a dango
    Pattern pattern = Pattern::Plain;
    Pattern pattern2 = Pattern::Plain;  // a second set of marks over the first
    Rgb patternColor, patternColor2;
    double opacity = 1;  // below 1 for glass, ice, bubbles and ghosts
    bool wet = false;    // an extra, glassy gloss
    Rim rim = Rim::None;
    Rgb rimColor;
    StemShape stem = StemShape::Straight;
    Rgb stemColor;
    StemMark stemMark = StemMark::None;
    bool ring = false;   // the little skirt under the cap
    bool gills = false;  // the gill band visible under the rim
    bool nub = false;    // a small stalk on the very top (acorns, puffballs)
    bool lanky = false;  // a small cap high on a long thin stem
    double tilt = 0;     // cap tilt in degrees, for a bit of character
    double lean = 0;     // stem foot offset in pixels
    Face face;
    Headwear headwear = Headwear::None;
    Rgb headColor;
    double headScale = 1;
    Accessory accessory = Accessory::None;
    Rgb accessoryColor;
    // Ornaments of the higher ranks.
    int sparkles = 0;
    bool glow = false;
    Rgb glowColor;
    int gems = 0;
    Rgb gemColor;
    bool rainbow = false;
    bool iridescent = false;
};

// The look of the mushroom of a rank from 1 to 99.
MushroomLook mushroomLook(int rank);

// Draws a mushroom into the square (0, 0, size, size) on a transparent background.
void drawMushroom(cairo_t* cr, const MushroomLook& look, double size);

}  // namespace art
