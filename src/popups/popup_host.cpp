#include "popups/popup_host.h"

namespace popups {

void insertAtMarker(const std::shared_ptr<rt::DisplayObject>& popup, rt::DisplayObject& marker) {
    rt::DisplayObjectContainer* layer = marker.parent();
    if (!popup || !layer) return;
    // A popup that stands somewhere already (an idle bonus started again) is moved.
    if (rt::DisplayObjectContainer* at = popup->parent()) at->removeChild(*popup);
    layer->addChildAt(popup, layer->getChildIndex(marker));
}

}  // namespace popups
