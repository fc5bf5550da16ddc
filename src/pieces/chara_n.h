#pragma once
// The character clips: Chara1..Chara99, one per mushroom rank, alike in everything but
// their art (the character is the mushroom of its rank, with a face and a body `mc` that
// breathes and bobs on its own). Made only by class name, "Chara" followed by the rank,
// through the clip library; a holder (Chara) shows them.
//
// Frames: 1 the pose on the shelf (stops); "new" the pose every other owner stops it at;
// "stay" a calm pose (the achievement board's first character).
#include <memory>
#include <string>

#include "game/main_scene.h"
#include "pieces/library_clip.h"

class CharaN : public LibraryClip {
public:
    static constexpr int CHARA_MAX = MainScene::KINOKO_MAX;  // one character per mushroom kind

    explicit CharaN(int rank);

    int charaRank() const { return rank_; }
    std::vector<pieces::NamedChild> namedChildren() const override;

    // The body; the shelf moves and squashes it when a mushroom of its rank spawns.
    std::shared_ptr<rt::MovieClip> mc;

    // "Chara" followed by the rank.
    static std::string className(int rank) { return "Chara" + std::to_string(rank); }

protected:
    void releaseNamedChildren() override { mc.reset(); }

private:
    int rank_;
};
