/*
 * Empties an inner clip and clears the caller's own pointer to it.
 */
#include "pieces/effect_support.h"

namespace pieces {

void emptyInner(std::shared_ptr<rt::MovieClip>& inner) {
    if (!inner) return;
    inner->removeChildren();
    inner.reset();
}

}  // namespace pieces
