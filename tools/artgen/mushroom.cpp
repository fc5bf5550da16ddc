/*
 * Builds the look of a mushroom from its rank and paints it at a requested size. A look starts
 * from defaults computed from the rank, then a long switch overrides what sets the kind apart,
 * open colours are derived from the cap, and last some cap shapes force their stem and tilt.
 * Painting works in a box of 160 units, from back to front. It runs twice per drawing: into a
 * scratch canvas to measure how far the ink reaches, then on the real target, shrunk towards the
 * foot if the ink went too far.
 */
#include "mushroom.h"

#include <algorithm>
#include <cmath>

#include "mushroom_parts.h"

namespace art {
namespace {

using namespace mushroom;

// Base of the stem colours that finish() derives when a kind names none.
const Rgb kCream = hex(0xFFF3DE);
const Rgb kInk = hex(0x3A2416);

// Fills in a look step by step; what a kind does not set keeps the rank's defaults.
class Make {
public:
    // Holds a reference, so the look must outlive the builder. Setters write to it at once and
    // return the builder for chaining, and a later call overwrites an earlier one.
    explicit Make(MushroomLook& m) : m_(m) {}
    Make& cap(CapShape s, uint32_t top, uint32_t bottom) {
        m_.cap = s, m_.capTop = hex(top), m_.capBottom = hex(bottom);
        return *this;
    }
    // Also resets the second colour, to white if none is given. marks2 writes to the same field,
    // so it has to come after marks in a chain or its colour is lost.
    Make& marks(Pattern p, uint32_t color, uint32_t color2 = 0xFFFFFF) {
        m_.pattern = p, m_.patternColor = hex(color), m_.patternColor2 = hex(color2);
        return *this;
    }
    // Rank 13 shows the order: marks puts white into patternColor2, then marks2 replaces it with
    // 0x6A7484 for the rim dots.
    Make& marks2(Pattern p, uint32_t color) {
        m_.pattern2 = p, m_.patternColor2 = hex(color);
        return *this;
    }
    // The comma runs the assignment first and then yields the builder. mushroomLook still replaces
    // the stem afterwards for button, puff and parasol caps.
    Make& stem(StemShape s) { return m_.stem = s, *this; }
    // The flag makes finish() leave this colour alone; without it the derived one would overwrite
    // the choice.
    Make& stemColor(uint32_t c) { return stemSet_ = true, m_.stemColor = hex(c), *this; }
    Make& stemMark(StemMark s) { return m_.stemMark = s, *this; }
    Make& eyes(Eyes e) { return m_.face.eyes = e, *this; }
    Make& mouth(Mouth mo) { return m_.face.mouth = mo, *this; }
    Make& brows() { return m_.face.brows = true, *this; }
    // Resized cheeks also get stronger: their alpha goes from the default 0.55 to 0.7.
    Make& cheeks(double size) { return m_.face.blushSize = size, m_.face.blushAlpha = 0.7, *this; }
    Make& head(Headwear h, uint32_t color = 0xFFFFFF) {
        return m_.headwear = h, m_.headColor = hex(color), *this;
    }
    Make& headScale(double s) { return m_.headScale = s, *this; }
    Make& carry(Accessory a, uint32_t color = 0xFFFFFF) {
        return m_.accessory = a, m_.accessoryColor = hex(color), *this;
    }
    // An opacity below 1 also makes paintMushroom clip the stem at the cap, where it would
    // otherwise show through.
    Make& glass(double opacity) { return m_.opacity = opacity, m_.wet = true, *this; }
    Make& wet() { return m_.wet = true, *this; }
    Make& rim(Rim r, uint32_t color = 0xFFFFFF) { return m_.rim = r, m_.rimColor = hex(color), *this; }
    Make& gems(int n, uint32_t color) { return m_.gems = n, m_.gemColor = hex(color), *this; }
    // Below rank 45 this switches the aura on; from 45 on it is on by default and only the colour
    // changes.
    Make& glow(uint32_t color) { return glowSet_ = true, m_.glow = true, m_.glowColor = hex(color), *this; }
    Make& noGlow() { return m_.glow = false, *this; }
    // Replaces the default for the rank, but mushroomLook sets it back to 0 for the cap shapes
    // that have to stand level.
    Make& tilt(double t) { return m_.tilt = t, *this; }
    Make& lean(double l) { return m_.lean = l, *this; }
    Make& ring() { return m_.ring = true, *this; }
    Make& gills() { return m_.gills = true, *this; }
    Make& nub() { return m_.nub = true, *this; }
    Make& lanky() { return m_.lanky = true, *this; }
    Make& iridescent() { return m_.iridescent = true, *this; }
    Make& rainbow() { return m_.rainbow = true, *this; }
    Make& sparkles(int n) { return m_.sparkles = n, *this; }
    // Colours the second cap of twin, tiered and dango shapes. When painting a tiered cap the
    // shape also decides whether a stem is drawn between the two tiers.
    Make& upper(uint32_t top, uint32_t bottom, CapShape shape = CapShape::Round) {
        m_.upperTop = hex(top), m_.upperBottom = hex(bottom), m_.upperShape = shape;
        return upperSet_ = true, *this;
    }
    // Painted on the third dango ball.
    Make& third(uint32_t top, uint32_t bottom) {
        return thirdSet_ = true, m_.thirdTop = hex(top), m_.thirdBottom = hex(bottom), *this;
    }

    // Colours a kind leaves open follow from its cap.
    void finish() {
        // Upper comes before third, because an open third pair is copied from the upper one,
        // whether that was chosen or derived. Rank 10 names no upper colours, so its small twin
        // wears the same cap with a top lightened by 0.08.
        if (!upperSet_) m_.upperTop = lighten(m_.capTop, 0.08), m_.upperBottom = m_.capBottom;
        if (!thirdSet_) m_.thirdTop = m_.upperTop, m_.thirdBottom = m_.upperBottom;
        if (!stemSet_) {
            double h, s, l;
            toHsl(m_.capTop, h, s, l);
            // White and greyish caps have little colour to lend, so their stems mix cream with a
            // tan instead. Example: rank 28 has a white cap of lightness 1 and counts as pale.
            // Rank 4 has 0xFFB890, with lightness (255 + 144) / 510 = 0.78 and full saturation, so
            // its stem takes in the cap colour, and with weight 0.28 because 4 divides by 4.
            const bool pale = l > 0.8 || s < 0.2;
            m_.stemColor = pale ? mix(kCream, hex(0xE9CFA5), 0.45)
                                : mix(kCream, m_.capTop, m_.rank % 4 == 0 ? 0.28 : 0.1);
        }
        // Filled in whether or not the look glows; the glow flag itself is tested when painting.
        if (!glowSet_) m_.glowColor = lighten(m_.capTop, 0.45);
    }

private:
    MushroomLook& m_;
    bool stemSet_ = false, upperSet_ = false, thirdSet_ = false, glowSet_ = false;
};

// Every kind in rank order, each fitted to its name.
void describe(int rank, Make& k) {
    using C = CapShape;
    using P = Pattern;
    using H = Headwear;
    using A = Accessory;
    // Runs on a look that already holds the defaults for its rank, so a case names little more
    // than what differs. The calls of a chain may stand in any order, except that marks must come
    // before marks2.
    switch (rank) {
        case 1:
            k.cap(C::Round, 0xFF8A4C, 0xE0503A).marks(P::Spots, 0xFFF4E2);
            break;  // the plump first one
        case 2:
            k.cap(C::Flat, 0x9A6440, 0x6E4028).marks(P::Cracks, 0xF6E4C8).gills().stemColor(0xF3E2C4);
            break;
        case 3:
            k.cap(C::Bell, 0xFF8CB8, 0xE8508E).marks(P::Stripes, 0xFFF0F6);
            break;
        case 4:
            k.cap(C::Button, 0xFFB890, 0xF08A66).cheeks(1.6).eyes(Eyes::Happy).mouth(Mouth::Cat);
            break;
        case 5:
            // Face and stance are left to the defaults here: i is 4, which gives winking eyes,
            // mouth (4 + 0) % 5 = 4 with the tongue out, a tilt of -6, no lean and a straight
            // stem.
            k.cap(C::Bell, 0xB8E068, 0x7CBF3A).marks(P::Speckles, 0xF4FFD8).lanky();
            break;
        case 6:
            k.cap(C::Round, 0xE8943A, 0xB8601E).rim(Rim::Drips, 0xFFC870).wet().mouth(Mouth::Open);
            break;
        case 7:  // the tanuki with a drum of a tummy and a leaf on its head
            k.cap(C::Round, 0xA8743E, 0x6E4624)
                .marks(P::RimDots, 0x5A3418)
                .stem(StemShape::Bulb)
                .stemMark(StemMark::Belly)
                .stemColor(0xD8A870)
                .head(H::Leaf, 0x7ED957)
                .eyes(Eyes::Dot);
            break;
        case 8:  // a sunshade for sunbathing
            // The default stem for i = 7 is kStems[3], the stubby one, but the rule for parasol
            // caps replaces it with a bulb.
            k.cap(C::Parasol, 0xFFD54A, 0xFFA21C)
                .marks(P::Radial, 0xFFFBEA)
                .ring()
                .eyes(Eyes::Happy)
                .mouth(Mouth::Smile);
            break;
        case 9:
            k.cap(C::Round, 0x5EC8F5, 0x2E9ED8).marks(P::Polka, 0xFFFFFF);
            break;
        case 10:
            k.cap(C::Twin, 0x6EDCA8, 0x2FAF7A).marks(P::Spots, 0xFFFFFF).eyes(Eyes::Shiny);
            break;
        case 11:
            k.cap(C::Round, 0xA89CFF, 0x7A6CE0)
                .marks(P::Stars, 0xFFF6B0)
                .eyes(Eyes::Sleepy)
                .mouth(Mouth::Tiny)
                .head(H::Nightcap, 0x5A7AE8)
                .carry(A::Zzz, 0xFFFFFF)
                .tilt(0);
            break;
        case 12:
            // tilt(0) matters here: i is 11, and kTilts[11 % 7] is -6. The stubby stem is also
            // what the rule for button caps would give.
            k.cap(C::Button, 0xFBF4E6, 0xE6D2B0)
                .marks(P::Speckles, 0xC9A57A)
                .stem(StemShape::Stubby)
                .stemColor(0xF6EBD8)
                .tilt(0);
            break;
        case 13:
            k.cap(C::Round, 0xC9D3DE, 0x8994A3)
                .marks(P::Metal, 0xFFFFFF)
                .marks2(P::RimDots, 0x6A7484)
                .stemColor(0xDCE2EA)
                .brows();
            break;
        case 14:
            // glass() sets the wet flag as well, so the chain needs no wet() of its own.
            k.cap(C::Bell, 0xD0F6FF, 0x8ADCF5).glass(0.55).marks(P::Facets, 0xFFFFFF).eyes(Eyes::Shiny);
            break;
        case 15:
            k.cap(C::Cloud, 0xFFFFFF, 0xDCE2F0).marks(P::Puffs, 0xFFFFFF).eyes(Eyes::Happy);
            break;
        case 16:  // a paper lantern that lights up at night
            // Rank 16 lies far below the default glow, so the lantern is lit only through its
            // glow() call.
            k.cap(C::Button, 0xFF6A50, 0xD8301E)
                .marks(P::Ribs, 0x8A1A10)
                .head(H::LanternTop)
                .glow(0xFFC870)
                .tilt(0);
            break;
        case 17:
            k.cap(C::Round, 0xFFC844, 0xE8901A).marks(P::Honeycomb, 0xFFF0B0).rim(Rim::Drips, 0xF5B82E);
            break;
        case 18:
            k.cap(C::Bell, 0x8ACFFF, 0x4A90E0)
                .marks(P::RimDots, 0xFFD24A)
                .head(H::JingleBell)
                .eyes(Eyes::Happy)
                .mouth(Mouth::Open);
            break;
        case 19:
            k.cap(C::Round, 0xE0F8FF, 0x94D8F2)
                .marks(P::Snowflakes, 0xFFFFFF)
                .rim(Rim::Icicles)
                .glass(0.85)
                .stemColor(0xEAF6FF);
            break;
        case 20:
            // The second colour belongs to the flames here. Adding marks2 to this chain would
            // overwrite it.
            k.cap(C::Cone, 0xFFC23A, 0xF0401C)
                .marks(P::Flames, 0xFF8A1C, 0xFFE66A)
                .head(H::Flame)
                .brows()
                .mouth(Mouth::Open);
            break;
        case 21:
            k.cap(C::Round, 0xFFE44A, 0xF5B01C)
                .marks(P::Bolts, 0x3A3D7A)
                .carry(A::Sparks, 0xFFF06A)
                .brows()
                .mouth(Mouth::Open)
                .eyes(Eyes::Shiny);
            break;
        case 22:
            k.cap(C::Ghost, 0xF8F8FF, 0xC8CCF0).glass(0.88).eyes(Eyes::Oval).mouth(Mouth::Open).tilt(0);
            break;
        case 23:
            k.cap(C::Round, 0xFF8C76, 0xE8564A)
                .marks(P::Hearts, 0xFFE6E0)
                .carry(A::SpeechBubble)
                .mouth(Mouth::Open)
                .eyes(Eyes::Shiny);
            break;
        case 24:
            k.cap(C::Frill, 0xFFC8DE, 0xFF8CB8)
                .marks(P::Petals, 0xFFF5FA, 0xFF6F9F)
                .stemColor(0xFFF0F4)
                .eyes(Eyes::Happy);
            break;
        case 25:  // wears an acorn's cup as a hat
            k.cap(C::Button, 0xB8844A, 0x8A5A2E)
                .marks(P::Scales, 0x5A3418)
                .stem(StemShape::Stubby)
                .nub()
                .stemColor(0xF0C27A)
                .tilt(0);
            break;
        case 26:
            // Cancels the default tilt of -6 for i = 25.
            k.cap(C::Cone, 0xB07A44, 0x6E4424).marks(P::Scales, 0x4A2A14).tilt(0).eyes(Eyes::Oval);
            break;
        case 27:
            k.cap(C::Round, 0xFF7A3A, 0xD8341E).marks(P::Maple, 0xFFC84A).carry(A::BlowingLeaves);
            break;
        case 28:
            k.cap(C::Button, 0xFFFFFF, 0xD4E4F4)
                .marks(P::Snowflakes, 0xA8D0F0)
                .carry(A::Snowfall)
                .cheeks(1.3)
                .eyes(Eyes::Dot)
                .mouth(Mouth::Tiny);
            break;
        case 29:
            k.cap(C::Round, 0xFFFFFF, 0xE6E6EE).marks(P::Pinwheel, 0xFFFFFF).head(H::Pinwheel);
            break;
        case 30:
            k.cap(C::Round, 0x3E4E92, 0x26305E).marks(P::MoonStars, 0xFFF2A0).eyes(Eyes::Happy);
            break;
        case 31:
            k.cap(C::Round, 0xEAF6FF, 0xC8D8FF)
                .glass(0.55)
                .iridescent()
                .carry(A::Bubbles, 0x8ACFFF)
                .eyes(Eyes::Shiny)
                .mouth(Mouth::Tiny);
            break;
        case 32:
            k.cap(C::Puff, 0xD8BA8A, 0xA8885A)
                .marks(P::Warts, 0xF4E6C8)
                .nub()
                .carry(A::Spores, 0xE8D8B8)
                .mouth(Mouth::Open);
            break;
        case 33:
            k.cap(C::Button, 0xFF6A88, 0xE0304E).wet().eyes(Eyes::Happy).tilt(-6);
            break;
        case 34:
            k.cap(C::Bell, 0x9ACB52, 0x5E8F2A).marks(P::Speckles, 0x4A7020).carry(A::HideLeaf, 0x6CC24A);
            break;
        case 35:  // bleeds red where it is hurt
            k.cap(C::Cone, 0xD2324E, 0x8E1434)
                .marks(P::Speckles, 0x6A0A22)
                .rim(Rim::Drips, 0xC8102E)
                .stemColor(0xF4D6D6);
            break;
        case 36:
            k.cap(C::Round, 0xF0284E, 0xA80A2E).marks(P::Facets, 0xFFFFFF).gems(1, 0xFF3A5E).wet();
            break;
        case 37:
            k.cap(C::Bell, 0x4A7AFF, 0x1A3AB8).marks(P::Facets, 0xFFFFFF).gems(1, 0x5AA0FF).wet();
            break;
        case 38:
            k.cap(C::Cone, 0x3ADC86, 0x128A4A).marks(P::Facets, 0xFFFFFF).gems(1, 0x3AE08A).wet();
            break;
        case 39:
            k.cap(C::Round, 0xFFBA4A, 0xD9801A).glass(0.82).marks(P::Fossil, 0x6A3A10);
            break;
        case 40:
            k.cap(C::Button, 0xFFFAF6, 0xEADCE6).iridescent().wet().eyes(Eyes::Happy).tilt(0);
            break;
        case 41:
            k.cap(C::Frill, 0xF6F2FF, 0xD8E0F0).marks(P::Opal, 0xFFFFFF).iridescent();
            break;
        case 42:  // a crystal ball that shows the future
            k.cap(C::Puff, 0xF0E8FF, 0xB8A8F0)
                .glass(0.6)
                .marks(P::Nebula, 0xFFFFFF)
                .stemColor(0xC8A070)
                .eyes(Eyes::Star);
            break;
        case 43:
            k.cap(C::Flat, 0xFFCC50, 0xE0901A).marks(P::Facets, 0xFFFFFF).gems(1, 0xFFB020).wet();
            break;
        case 44:
            // One rank short of the default glow, so the aura depends on glow() being called.
            k.cap(C::Bell, 0xF2F6FA, 0xAAB6C6).marks(P::Metal, 0xFFFFFF).stemColor(0xE8ECF2).glow(0xE0F0FF);
            break;
        case 45:
            k.cap(C::Frill, 0xFFD85A, 0xE09A1E).marks(P::Metal, 0xFFFFFF).stemColor(0xFFF2C8).glow(0xFFE680);
            break;
        case 46:
            k.cap(C::Bell, 0xFFE482, 0xF5BE40)
                .marks(P::Caramel, 0x9A4E1A)
                .head(H::Cherry)
                .stemColor(0xFFF6E0)
                .tilt(0);
            break;
        case 47:
            k.cap(C::Cloud, 0xFFC6E2, 0xB8D4FF)
                .marks(P::Swirl, 0xFFFFFF, 0xFFE6F4)
                .stem(StemShape::Slim)
                .stemColor(0xFFFFFF);
            break;
        case 48:
            k.cap(C::Flat, 0xFFB8D4, 0xF08AB0).marks(P::Macaron, 0xFFF6E8).eyes(Eyes::Happy);
            break;
        case 49:  // three dango on one stick
            // All three balls have colours of their own: cap, upper and third. lean(0) cancels the
            // default of -4 for i = 48; the skewer is drawn upright at x = 80.
            k.cap(C::Dango, 0xB8E28A, 0x82BE5A)
                .upper(0xFFFFFF, 0xE8E2DA)
                .third(0xFFC2D6, 0xF092B2)
                .stemColor(0xE8C89A)
                .tilt(0)
                .lean(0);
            break;
        case 50:
            k.cap(C::Block, 0xFFDA5A, 0xF0B236).marks(P::Caramel, 0x8A4A1A).tilt(0).eyes(Eyes::Happy);
            break;
        case 51:
            k.cap(C::Round, 0xE8C48C, 0xC8985A).marks(P::Chips, 0x5A3018);
            break;
        case 52:
            k.cap(C::Flat, 0xE0A868, 0xB87838).marks(P::Icing, 0xFF9CC8).tilt(0);
            break;
        case 53:
            k.cap(C::Round, 0xB0F2FF, 0x5AC8E8)
                .glass(0.75)
                .marks(P::Bubbles, 0xFFFFFF)
                .carry(A::Fizz, 0x5AC8E8);
            break;
        case 54:
            k.cap(C::Round, 0xFFFFFF, 0xF2E4EA).marks(P::Swirl, 0xFF4A6A, 0xFF9AB0).wet();
            break;
        case 55:
            k.cap(C::Cloud, 0xFFF0C0, 0xF0C860)
                .marks(P::Puffs, 0xFFFBEA)
                .eyes(Eyes::Shiny)
                .mouth(Mouth::Open);
            break;
        case 56:
            k.cap(C::Funnel, 0xFFDA5A, 0xD89E1E).marks(P::Metal, 0xFFFFFF).mouth(Mouth::Open);
            break;
        case 57:
            k.cap(C::Block, 0xF0584A, 0xB02A22).marks(P::Drum, 0xFFD24A).brows().tilt(0);
            break;
        case 58:
            k.cap(C::Round, 0xDCCCFF, 0xAE9CF0).marks(P::Notes, 0x5A3AA8).head(H::Key).eyes(Eyes::Happy);
            break;
        case 59:  // square caps stacked like toy blocks
            // tilt(0) cannot be left out: the default for i = 58 is 6, and the levelling rule in
            // mushroomLook tests the main cap, which is Tiered here, not the block above it.
            k.cap(C::Tiered, 0xFF6A5A, 0xD83A2E)
                .upper(0x5AA8FF, 0x2E70D8, CapShape::Block)
                .marks(P::Stars, 0xFFE14A)
                .tilt(0);
            break;
        case 60:
            // Fur is more than a pattern on the cap: paintMushroom also lays a furry edge behind
            // it.
            k.cap(C::Puff, 0xFFF0E6, 0xE4C8C0).marks(P::Fur, 0xFFFFFF).eyes(Eyes::Shiny).mouth(Mouth::Cat);
            break;
        case 61:
            k.cap(C::Round, 0xF0644E, 0xB83A2A)
                .marks(P::Ribs, 0xFFD24A)
                .carry(A::SideKey)
                .lean(0)
                .eyes(Eyes::Oval);
            break;
        case 62:
            k.cap(C::Round, 0xE4F2FF, 0xA0B8D2).marks(P::Mirror, 0x8A9AB8).wet();
            break;
        case 63:
            k.cap(C::Button, 0xD08C52, 0x8E5B3E).marks(P::Clock, 0x6A3A18).brows().tilt(0);
            break;
        case 64:
            k.cap(C::Round, 0xFFFFFF, 0xE0E0E0)
                .marks(P::Magnet, 0xF0483C, 0x4A7BFF)
                .carry(A::Sparks, 0xFFE14A);
            break;
        case 65:
            k.cap(C::Round, 0x6ED8C8, 0x2EA898).marks(P::RimDots, 0xFFE08A).head(H::Balance).tilt(0);
            break;
        case 66:
            k.cap(C::Round, 0x8ACBFF, 0x4A8FE0)
                .marks(P::Drops, 0xFFFFFF)
                .carry(A::Rain, 0x5CC8FF)
                .eyes(Eyes::Happy)
                .mouth(Mouth::Open);
            break;
        case 67:
            k.cap(C::Round, 0x8AE07A, 0x44AA4A).marks(P::Dew, 0xFFFFFF).wet();
            break;
        case 68:
            k.cap(C::Bell, 0xFFB24A, 0xC2488A).marks(P::Ribs, 0xFFE0A0).eyes(Eyes::Happy);
            break;
        case 69:
            k.cap(C::Round, 0xC0EEEE, 0x6AB8C8)
                .marks(P::Wind, 0xFFFFFF)
                .carry(A::BlowingLeaves)
                .mouth(Mouth::Tiny);
            break;
        case 70:
            k.cap(C::Round, 0xFFFFFF, 0xF0F0F8).marks(P::Rainbow, 0xFFFFFF).eyes(Eyes::Shiny);
            break;
        case 71:
            k.cap(C::Round, 0x264870, 0x12223E).marks(P::Aurora, 0x6AFFB0, 0xFF8AD8).glow(0x8AFFD0);
            break;
        case 72:
            k.cap(C::Round, 0x3040A0, 0x182060).marks(P::Stars, 0xFFE66A).head(H::ShootingStar);
            break;
        case 73:
            k.cap(C::Frill, 0xC8F8E8, 0x7ED4C4)
                .marks(P::Swirl, 0xFFFFFF, 0xE8FFF8)
                .carry(A::WindCurls, 0x5AB8A8);
            break;
        case 74:
            k.cap(C::Round, 0x2E6A44, 0x1A3A28)
                .marks(P::Fireflies, 0xE4FF6A)
                .carry(A::Fireflies, 0xE4FF6A)
                .glow(0xC8FF8A);
            break;
        case 75:
            k.cap(C::Cloud, 0xF6DCA8, 0xE0B478).glass(0.7).marks(P::Mirage, 0x8ACBE8).eyes(Eyes::Sleepy);
            break;
        case 76:
            k.cap(C::Round, 0x5ACC5A, 0x2E8A3A)
                .marks(P::Scales, 0x1E6A28)
                .head(H::Horns)
                .carry(A::DragonWings, 0x4AB86A)
                .brows();
            break;
        case 77:
            k.cap(C::Round, 0xFFF2FA, 0xF0C6F0)
                .iridescent()
                .head(H::Horn)
                .marks(P::Hearts, 0xFFB8E0)
                .eyes(Eyes::Star);
            break;
        case 78:
            k.cap(C::Cone, 0xFF9A2A, 0xE0301E)
                .marks(P::Flames, 0xFFD24A, 0xFFF4A0)
                .head(H::Flame)
                .carry(A::FlameWings, 0xF0501E)
                .tilt(0);
            break;
        case 79:
            k.cap(C::Round, 0xF6FAFF, 0xC8DCFF).marks(P::Puffs, 0xFFFFFF).carry(A::FeatherWings, 0xFFFFFF);
            break;
        case 80:  // a wizard's pointed hat
            // The stars' second colour and the hat band share one field, so both calls name
            // 0x8ADCFF. The tilt of -8 replaces a default of 6.
            k.cap(C::Cone, 0x5444C8, 0x2A1E78)
                .marks(P::Stars, 0xFFE066, 0x8ADCFF)
                .marks2(P::HatBand, 0x8ADCFF)
                .tilt(-8)
                .eyes(Eyes::Oval);
            break;
        case 81:
            k.cap(C::Cone, 0x4A3A5E, 0x201430)
                .marks(P::HatBand, 0x6ACB4A)
                .tilt(10)
                .mouth(Mouth::Tongue)
                .eyes(Eyes::Wink);
            break;
        case 82:
            // lean(0) cancels the default of 4 for i = 81, while the default tilt of -6 stays.
            k.cap(C::Round, 0x4A7BFF, 0x2A4AB8)
                .marks(P::RimDots, 0xFFD24A)
                .carry(A::Sword)
                .brows()
                .eyes(Eyes::Shiny)
                .lean(0);
            break;
        case 83:
            k.cap(C::Frill, 0xFFA2CA, 0xF06A9E)
                .marks(P::RimDots, 0xFFFFFF)
                .head(H::Tiara)
                .gems(3, 0xFF5AA0)
                .eyes(Eyes::Star)
                .tilt(0);
            break;
        case 84:
            k.cap(C::Round, 0x3E3E52, 0x1E1E2A)
                .marks(P::Stars, 0xB8C2D0)
                .carry(A::NinjaMask, 0x2A2A3A)
                .eyes(Eyes::Oval)
                .brows();
            break;
        case 85:
            k.cap(C::Round, 0x6A54E0, 0x3A2AA0)
                .marks(P::RimDots, 0xFFD24A)
                .head(H::Crown)
                .gems(3, 0xFF4A6A)
                .tilt(0);
            break;
        case 86:
            k.cap(C::Button, 0xFFF6C0, 0xE8D47E).marks(P::Craters, 0xC8B060).glow(0xFFF4B0).tilt(0);
            break;
        case 87:
            k.cap(C::Round, 0xD0F4FF, 0x6AC8F0)
                .carry(A::CometTail, 0x7AD4FF)
                .marks(P::Speckles, 0xFFFFFF)
                .wet();
            break;
        case 88:
            k.cap(C::Round, 0xF4BC7A, 0xC8804A)
                .marks(P::Ribs, 0xA85A2A)
                .carry(A::PlanetRing, 0xFFE6A8)
                .tilt(0);
            break;
        case 89:
            k.cap(C::Cloud, 0x8A5AD8, 0xD85AA8).marks(P::Nebula, 0xFFFFFF).glow(0xE0B0FF);
            break;
        case 90:
            k.cap(C::Round, 0x2A1E5A, 0x120A30).marks(P::Galaxy, 0xFFFFFF, 0xB88AFF).glow(0xB8A0FF);
            break;
        case 91:  // came from somewhere in space
            k.cap(C::Flat, 0xB0F4D4, 0x4AB898)
                .marks(P::Metal, 0xFFFFFF)
                .marks2(P::RimDots, 0xFFE14A)
                .head(H::Antenna)
                .eyes(Eyes::Oval)
                .stemColor(0xE0FFF0);
            break;
        case 92:
            k.cap(C::Round, 0xFFE04A, 0xFF8A1C)
                .carry(A::SunRays, 0xFFC83A)
                .glow(0xFFE680)
                .eyes(Eyes::Happy)
                .mouth(Mouth::Open);
            break;
        case 93:
            k.cap(C::Frill, 0x24347A, 0x0E1440).marks(P::Stars, 0xFFF0A0).marks2(P::Speckles, 0xFFFFFF);
            break;
        case 94:
            k.cap(C::Round, 0x2A1A38, 0x080410)
                .marks(P::Swirl, 0x8A4AD8, 0x4A2A8A)
                .glow(0xA070FF)
                .mouth(Mouth::Open);
            break;
        case 95:
            k.cap(C::Bell, 0x4AD8D8, 0x8A4AD8)
                .marks(P::Clock, 0x3A2A8A)
                .marks2(P::Stars, 0xFFFFFF)
                .glow(0xB0F0FF);
            break;
        case 96:
            k.cap(C::Frill, 0xF4F0FF, 0xC8D0F8).glass(0.6).iridescent().eyes(Eyes::Star).glow(0xE8E0FF);
            break;
        case 97:  // grows only at the roots of the great world tree
            // The rainbow is not named here because it comes with the rank, from 95 on.
            k.cap(C::Cloud, 0x6ACC5A, 0x2E8A3A)
                .marks(P::Leaves, 0x7ED957)
                .stemColor(0xB08050)
                .stemMark(StemMark::Bark)
                .glow(0xC8FFB0);
            break;
        case 98:
            k.cap(C::Round, 0xF8F4FF, 0xD0C8F0)
                .iridescent()
                .head(H::Halo)
                .carry(A::GoldWings, 0xFFE07A)
                .gems(3, 0x5AD8FF)
                .eyes(Eyes::Star);
            break;
        case 99:  // the golden king of all mushrooms
            // The larger crown counts when the mushroom is measured; if it reaches past the box,
            // the whole figure shrinks, not the crown alone. The rank itself adds the rainbow and
            // five sparkles.
            k.cap(C::Round, 0xFFD75A, 0xE09A1E)
                .marks(P::Metal, 0xFFFFFF)
                .marks2(P::RimDots, 0xFF4A6A)
                .head(H::Crown)
                .headScale(1.35)
                .gems(3, 0xFF3D6E)
                .stemColor(0xFFF2C8)
                .eyes(Eyes::Star)
                .tilt(0)
                .brows()
                .glow(0xFFE680);
            break;
        // mushroomLook clamps the rank to 1 to 99 and each of those has a case, so its calls do
        // not end up here.
        default:
            break;
    }
}

}  // namespace

MushroomLook mushroomLook(int rank) {
    // Any int yields a look: 0 becomes 1 and 150 becomes 99. The clamp also keeps i from going
    // negative, which the table lookups below rely on.
    rank = std::clamp(rank, 1, 99);
    MushroomLook m;
    m.rank = rank;
    const int i = rank - 1;

    // Defaults that give every kind its own face and stance.
    static constexpr Eyes kEyes[] = {Eyes::Dot, Eyes::Shiny, Eyes::Happy, Eyes::Oval, Eyes::Wink};
    static constexpr Mouth kMouths[] = {Mouth::Smile, Mouth::Open, Mouth::Cat, Mouth::Tiny, Mouth::Tongue};
    m.face.eyes = kEyes[i % 5];
    // Adding i / 5 shifts the mouths by one after each round of eyes. Rank 1 pairs dot eyes with a
    // smile, and rank 6, with i = 5, has dot eyes again but mouth (5 + 1) % 5 = 1, the open one.
    // All 25 pairs appear before rank 26 starts over.
    m.face.mouth = kMouths[(i + i / 5) % 5];
    static constexpr StemShape kStems[] = {StemShape::Straight, StemShape::Bulb, StemShape::Straight,
                                           StemShape::Stubby};
    // Straight stands in the table twice, so every other rank starts with a straight stem.
    m.stem = kStems[i % 4];
    static constexpr double kLeans[] = {0, 4, 0, -4, 0};
    m.lean = kLeans[i % 5];
    static constexpr double kTilts[] = {0, 0, 6, 0, -6, 0, 0};
    // The periods 5 for the lean and 7 for the tilt share no factor, so the two tables line up the
    // same way only every 35 ranks.
    m.tilt = kTilts[i % 7];
    m.patternColor = m.patternColor2 = hex(0xFFFFFF);

    // The higher the rank, the more it sparkles and glows.
    m.sparkles = rank < 15 ? 0 : std::min(5, 1 + (rank - 15) / 17);
    m.glow = rank >= 45;
    m.rainbow = rank >= 95;

    m.gemColor = hex(0x5AD8FF);
    Make k(m);
    // The order is fixed. The defaults must be in place before this call, or they would overwrite
    // the choices of the kind, and finish() must follow it, since it reads the final cap colours
    // and the flags set by the chain.
    describe(rank, k);
    k.finish();
    switch (m.cap) {
        case CapShape::Puff:
        case CapShape::Funnel:
        case CapShape::Dango:
        case CapShape::Ghost:
        case CapShape::Block:
            // Overrules even an explicit tilt(). The ranks that now use these caps have a tilt of
            // 0 anyway, so the rule starts to matter when such a kind moves to another rank or a
            // new one is added.
            m.tilt = 0;
            break;
        default:
            break;
    }
    // These stems go with the cap shape and overrule both the default and a stem() call. They come
    // last so that nothing can undo them.
    if (m.cap == CapShape::Button || m.cap == CapShape::Puff) m.stem = StemShape::Stubby;
    if (m.cap == CapShape::Parasol) m.stem = StemShape::Bulb;
    return m;
}

// Paints a mushroom in the 160-unit layout; `ornaments` adds the aura and the sparkles, which
// fade out by themselves and so do not count when the mushroom is fitted into its box.
static void paintMushroom(cairo_t* cr, const MushroomLook& m, bool ornaments) {
    // The round ends and joins also serve drawFace, which sets none itself. They stay set on
    // return, so the caller has to save and restore the context.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const Layout l = layoutFor(m);

    // Aura behind everything.
    if (ornaments && m.rainbow) {
        const uint32_t bands[] = {0xFF6B6B, 0xFFB347, 0xFFE66B, 0x7EE081, 0x6EC6FF, 0xB48CFF};
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        for (int b = 0; b < 6; ++b) {
            cairo_new_path(cr);
            // The radii shrink from 76 to 55 in steps of 4.2, while the lines are 4.4 wide; the
            // overlap of 0.2 leaves no gaps between the bands. Angles from 1.02 to 1.98 pi cover
            // the upper half, and the flat line ends make the bands stop evenly.
            cairo_arc(cr, 80, 100, 76 - b * 4.2, M_PI * 1.02, M_PI * 1.98);
            setColor(cr, hex(bands[b]), 0.6);
            cairo_set_line_width(cr, 4.4);
            cairo_stroke(cr);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    }
    if (ornaments && m.glow) {
        cairo_pattern_t* g = cairo_pattern_create_radial(80, 84, 10, 80, 84, 80);
        addStop(g, 0, m.glowColor, 0.75);
        addStop(g, 0.55, m.glowColor, 0.35);
        // cairo_paint fills the whole canvas, and cairo carries the last stop of a gradient on
        // beyond its outer circle. Its alpha must therefore be 0, or everything outside the aura
        // would be tinted.
        addStop(g, 1, m.glowColor, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    paintAccessoryBehind(cr, m, l);

    if (m.cap == CapShape::Ghost) {
        // A ghost floats: only its shadow touches the ground.
        cairo_new_path(cr);
        ellipsePath(cr, 80, 150, 30, 5);
        cairo_set_source_rgba(cr, 0.2, 0.15, 0.3, 0.25);
        cairo_fill(cr);
    }
    if (m.cap == CapShape::Twin) {
        // The little sibling stands behind.
        paintStem(cr, l.stem2, m);
        // The sibling uses the upper colours. It is painted before the main stem and cap so that
        // those cover it.
        paintCap(cr, m, l.cap2, l.stem2.topW, m.upperTop, m.upperBottom, false);
    }
    // Painted before stem and cap, so both lie over the gills.
    if (m.gills) paintGills(cr, l.cap, mix(m.stemColor, m.capBottom, 0.3));
    if (m.cap == CapShape::Dango) {
        // The skewer runs through all three balls.
        cairo_new_path(cr);
        cairo_move_to(cr, 80, 10);
        cairo_line_to(cr, 80, 130);
        setColor(cr, hex(0x8A5A2E));
        cairo_set_line_width(cr, 7);
        // The dark line is 7 wide and the light one 4, which leaves a rim of 1.5 on each side.
        // Preserving the path lets the second stroke reuse it. The balls come later and hide the
        // middle of the stick.
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xE8C08A));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    if (l.hasStem) {
        cairo_save(cr);
        // Needed only for see-through caps. The save and restore around it end the clip before the
        // ring, the face and the cap are painted.
        if (m.opacity < 1) clipOutsideCap(cr, l.cap, l.stem.topW);
        paintStem(cr, l.stem, m);
        cairo_restore(cr);
    }
    if (m.ring) paintRing(cr, l.stem, capBottom(l.cap) + 6, m.stemColor);
    // A face on the stem is painted before the cap, so the brim may overlap it. A face on the cap
    // has to wait until the cap is there, further below.
    if (!l.faceOnCap) drawFace(cr, m.face, l.faceX, l.faceY, l.faceScale, kInk);

    if (m.pattern == Pattern::Fur) paintFurEdge(cr, l.cap, lighten(m.capTop, 0.1));
    paintCap(cr, m, l.cap, l.stem.topW, m.capTop, m.capBottom, true);
    if (m.cap == CapShape::Tiered) {
        // A block rests directly on the tier below; other shapes get a short stem in between,
        // painted after the lower cap and before the upper one.
        if (m.upperShape != CapShape::Block) paintStem(cr, l.stem2, m);
        paintCap(cr, m, l.cap2, l.stem2.topW, m.upperTop, m.upperBottom, false);
    }
    if (m.cap == CapShape::Dango) {
        paintCap(cr, m, l.cap2, 0, m.upperTop, m.upperBottom, false);
        paintCap(cr, m, l.cap3, 0, m.thirdTop, m.thirdBottom, false);
        // Each ball has its own little face.
        Face f = m.face;
        // Works on a copy, so the main face keeps its own eyes and mouth, while blush and brows
        // carry over to the small faces.
        f.eyes = Eyes::Happy, f.mouth = Mouth::Smile;
        // The face sits 45 percent of the ball's height above its rim: a rim at y 60 and a height
        // of 30 would put the eyes at 46.5.
        drawFace(cr, f, 80, l.cap2.rimY - l.cap2.h * 0.45, 0.8, kInk);
        f.eyes = Eyes::Shiny, f.mouth = Mouth::Tiny;
        drawFace(cr, f, 80, l.cap3.rimY - l.cap3.h * 0.45, 0.75, kInk);
    }
    if (l.faceOnCap)
        drawFace(cr, m.face, l.faceX, l.faceY, l.faceScale,
                 m.cap == CapShape::Dango ? kInk : outlineOf(m.capBottom));
    // Nub and headwear belong on the highest cap, which is not the main one when several are
    // stacked.
    const Cap& top = l.topCap();
    if (m.nub) {
        double x, y;
        capApex(top, x, y);
        cairo_new_path(cr);
        // The outline starts 3 units below the apex, so the foot of the nub sinks into the cap and
        // no gap shows. Unlike the headwear, it is not turned here; the kinds that have a nub, 25
        // and 32, both end up with a tilt of 0.
        cairo_move_to(cr, x - 3.5, y + 3);
        cairo_curve_to(cr, x - 3.5, y - 4, x - 1, y - 9, x + 2, y - 11);
        cairo_curve_to(cr, x + 5, y - 9, x + 3.5, y - 4, x + 3.5, y + 3);
        cairo_close_path(cr);
        fillGlossy(cr, m.cap == CapShape::Puff ? m.capBottom : hex(0x7A4A24), y - 11, y + 3, 2.2);
    }
    if (m.headwear != Headwear::None) {
        double x, y;
        capApex(top, x, y);
        cairo_save(cr);
        // Cairo applies the latest transform to a point first. The hat is scaled about its own
        // origin, moved to the apex, and then turned with the cap about the middle of its rim.
        // Scaling before the move would also shift the hat away from the apex.
        cairo_translate(cr, top.cx, top.rimY);
        cairo_rotate(cr, top.tilt * M_PI / 180);
        cairo_translate(cr, -top.cx, -top.rimY);
        cairo_translate(cr, x, y);
        cairo_scale(cr, m.headScale, m.headScale);
        paintHeadwear(cr, m, 0, m.headwear == Headwear::Leaf ? 1 : 3);
        cairo_restore(cr);
    }
    paintAccessoryFront(cr, m, l);

    static const double slots[][3] = {{24, 30, 9},  {138, 26, 8}, {16, 104, 7},  {146, 92, 8},
                                      {116, 10, 6}, {44, 10, 6},  {146, 136, 6}, {14, 138, 6}};
    const Rgb glint = lighten(m.capTop, 0.2);
    for (int s = 0; ornaments && s < m.sparkles; ++s) {
        // The rank picks the first slot, so neighbouring ranks sparkle in different places. Rank
        // 99 starts at 99 % 8 = 3 and uses slots 3 to 7. With eight slots and at most five
        // sparkles by default, no slot is used twice.
        const double* p = slots[(s + m.rank) % 8];
        drawSparkle(cr, p[0], p[1], p[2], glint);
    }
}

// Tall hats, horns and rings may reach past the box: such a kind is shrunk towards its foot
// until everything fits, so every mushroom still stands on the same spot.
static double fitScale(const MushroomLook& m) {
    // Draw into a roomy scratch canvas and find where the ink really goes.
    const int pad = 80, side = static_cast<int>(kBox) + 2 * pad;
    Canvas scratch(side, side);
    // One unit is one pixel here, with 80 pixels of room on all sides. Ink beyond that room is cut
    // off and does not count in the measurement.
    cairo_translate(scratch.cr(), pad, pad);
    paintMushroom(scratch.cr(), m, false);
    // Cairo requires a flush before the pixels are read directly, since drawing may still be
    // pending.
    cairo_surface_flush(scratch.surface());
    const unsigned char* data = cairo_image_surface_get_data(scratch.surface());
    const int stride = cairo_image_surface_get_stride(scratch.surface());
    int left = side, right = -1, top = side;
    for (int y = 0; y < side; ++y) {
        // Rows are stride bytes apart, which can be more than four times the width. In cairo's
        // 32-bit format with alpha a pixel is one native integer with alpha in its top byte, so
        // the shift by 24 works in either byte order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        // Pixels with an alpha of 8 or less out of 255 are ignored, so a faint trace at an edge
        // does not shrink the figure.
        for (int x = 0; x < side; ++x)
            if ((row[x] >> 24) > 8)
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
    }
    // Nothing was drawn, so the bounds still hold their start values and mean nothing.
    if (right < 0) return 1;
    // Turns pixel positions back into layout units. The 1 is added because the ink ends at the far
    // edge of the last pixel: a right of 250 gives x1 = 171.
    const double x0 = left - pad, x1 = right + 1 - pad, y0 = top - pad;
    const double margin = 3, footX = 80, footY = 148;
    double s = 1;
    // The scale that brings the top edge exactly to the margin when shrinking towards the foot.
    // With y0 = -17 it is 145 / 165 = 0.88, and 148 - 165 * 0.88 is about 3. The conditions also
    // keep each divisor well above zero.
    if (y0 < margin) s = std::min(s, (footY - margin) / (footY - y0));
    if (x0 < margin) s = std::min(s, (footX - margin) / (footX - x0));
    // The three sides compete and the smallest scale wins: x1 = 171 asks for 77 / 91 = 0.85, less
    // than 0.88. It starts at 1, so a small mushroom is not enlarged.
    if (x1 > kBox - margin) s = std::min(s, (kBox - margin - footX) / (x1 - footX));
    return s;
}

void drawMushroom(cairo_t* cr, const MushroomLook& m, double size) {
    // Measured in layout units, so the result does not depend on size. It costs one extra painting
    // per call.
    const double fit = fitScale(m);
    cairo_save(cr);
    cairo_scale(cr, size / kBox, size / kBox);
    // Scales about the foot, which stays where it is. The point must match footX and footY in
    // fitScale, or the measured scale would no longer bring the ink inside the box. Aura and
    // sparkles shrink along, though they were left out of the measurement.
    cairo_translate(cr, 80, 148);
    cairo_scale(cr, fit, fit);
    cairo_translate(cr, -80, -148);
    paintMushroom(cr, m, true);
    cairo_restore(cr);
}

}  // namespace art
