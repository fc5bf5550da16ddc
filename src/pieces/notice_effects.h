#pragma once
// Notices and rewards on the game screen: the achievement notice, the order start banner
// and the reward coins of an order. Art: assets/clips/effects_notice.json.
#include <vector>

#include "pieces/library_clip.h"

// The achievement notice, made once and replayed for each achievement: idles on frame 2;
// played from frame 3 it slides in, shows the picture and name and slides out, standing on
// its last frame, 127 (where it shows nothing), until the next one restarts it.
class JissekiOshirase : public LibraryClip {
public:
    JissekiOshirase();
    std::vector<pieces::NamedChild> namedChildren() const override;
};

// A coin of an order's reward: stands on frame 1 (spinning) while the game screen flies it
// to the money display; played from frame 2 on arrival it bursts and stops on its last
// frame, 28.
class OrderEne : public LibraryClip {
public:
    OrderEne();
};

// The order start banner: idles on frame 2; played from frame 3 it stops on its last
// frame, 68.
class OrderStart : public LibraryClip {
public:
    OrderStart();
};
