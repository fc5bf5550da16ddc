#pragma once
// Registers with the clip library the classes of the story, tutorial, menu, help, review,
// share and chat-friend pieces, so that their art (assets/clips/story_*.json) runs their
// frame scripts and latches their taps.
#include <string>
#include <vector>

namespace rt {
class Library;
}

void registerScreenClasses(rt::Library& library);

// The class names registerScreenClasses registers, in name order.
const std::vector<std::string>& screenClassNames();
