#pragma once
// Checks of the clip contract that the control and the effect catalogues share: the named
// children a class relies on, and the whole clip folder loading into one library beside
// everyone else's art.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pieces/library_clip.h"
#include "pieces/register_characters.h"
#include "pieces/register_controls.h"
#include "pieces/register_effects.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "rt/virtual_platform.h"
#include "shell/main.h"

namespace clip_contract {

// Every child the clip declares is there at its path and of the kind its class expects.
// A missing child is a fatal failure: callers wrap this in ASSERT_NO_FATAL_FAILURE.
inline void expectNamedChildrenOfTheirKind(const LibraryClip& clip) {
    for (const pieces::NamedChild& child : clip.namedChildren()) {
        auto found = pieces::childAtPath(clip, child.path);
        ASSERT_TRUE(found) << child.path;
        EXPECT_TRUE(child.isRightKind(found.get())) << child.path << " is not a " << child.kind;
    }
}

// The game loads every file of the clip folder into one library with all its classes
// registered: each of `names` must still be made there, without a clash of names and with
// every shared block it nests found.
inline void expectTheWholeClipFolderMakes(const std::vector<std::string>& names) {
    rt::VirtualPlatform platform = rt::makeVirtualPlatform();
    auto library = std::make_shared<rt::Library>();
    platform.services.library = library;
    rt::Runtime runtime(platform.services);
    auto root = std::make_shared<Main>();
    registerCharacterClasses(*library);
    registerEffectClasses(*library);
    registerControlClasses(*library);
    ASSERT_NO_THROW(library->loadFolder(rt::defaultAssetDir() + "/clips"));
    for (const std::string& name : names) EXPECT_TRUE(library->create(name)) << name;
}

}  // namespace clip_contract
