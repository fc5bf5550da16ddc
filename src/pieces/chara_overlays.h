#pragma once
// What a popup lays onto a character clip: the ticket or the water drop the two characters
// of the sprayer finish popup carry (two looks each: frame 1 for the first character,
// frame 2 for the second) and the leaf sprig of the closing review popup. The popups bob
// them in step with the character. Art: assets/clips/effects_overlays.json.
#include "pieces/library_clip.h"

// Stands on the look its popup picks (frame 1 or 2).
class CharaCarried : public LibraryClip {
protected:
    CharaCarried();
};

class CharaTicket : public CharaCarried {};

class CharaWater : public CharaCarried {};

class CharaHa : public LibraryClip {
public:
    CharaHa();
};
