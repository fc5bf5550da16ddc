#pragma once
// The mushroom that drops out of the trash snail's shell when another is fed to it or its
// ticket is collected. Its inner clip `kinoko` tumbles while the whole clip falls; the
// picture sits one clip deeper, as kinoko.kinoko.kinoko.
// Timeline: 1 goes to 2; 2 rest; 3..29 the fall, which stops at 29 (gone from sight) until
// the next fall. To let a piece of rank r fall: kinoko.kinoko.kinoko.gotoFrame(r), show the
// clip, play it from 3 and its inner `kinoko` from 2.
#include <memory>

#include "pieces/library_clip.h"
#include "pieces/my_sprite.h"

class KinokoGomiOchiru : public LibraryClip {
public:
    KinokoGomiOchiru();

    // Builds the picture inside the inner clips.
    void change();

    std::vector<pieces::NamedChild> namedChildren() const override;

    // kinoko.kinoko, the clip that holds the picture, and the picture itself.
    std::shared_ptr<rt::MovieClip> holder() const;
    std::shared_ptr<MySprite> picture() const;

    // The tumbling inner clip; null after _delete.
    std::shared_ptr<rt::MovieClip> kinoko;

protected:
    void releaseNamedChildren() override;

private:
};
