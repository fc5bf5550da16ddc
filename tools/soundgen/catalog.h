// Every packaged sound of the game: how the game plays it and how it is made.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dsp.h"
#include "wav.h"

namespace soundgen {

struct Asset {
    std::string name;  // the packaged asset, written as sounds/<name>.wav
    int offset_ms;     // the game starts every pass this far into the asset
    double volume;     // channel volume the game plays it at (1 = as recorded, up to 2.5)
    bool loops;        // played endlessly: the part from the offset to the end must loop without a seam
    double heard_db;   // peak level heard in the game, after the channel volume
    std::function<std::vector<Mono>()> make;  // the audible part, one or two channels
};

const std::vector<Asset>& catalog();
const Asset* find_asset(const std::string& name);

// Renders an asset to its final samples: lead-in before the offset, level, edges, 16-bit PCM.
Pcm render(const Asset& asset);

}  // namespace soundgen
