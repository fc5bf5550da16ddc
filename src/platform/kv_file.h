#pragma once
// The platform's own small key-value store on the desktop (the advert block list lives
// here): kept in one small text file in the app's storage folder, one "key<TAB>value" line
// per entry with backslash escapes, so any bytes round-trip. Every change rewrites the file
// atomically (written beside it and renamed over it): a crash keeps either the old store
// or the new one, never half a file.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "rt/files.h"
#include "rt/kv_store.h"

namespace platform {

class KeyValueFile : public rt::KeyValueStore {
public:
    // Loads the file if it exists; a missing or unreadable file is an empty store.
    KeyValueFile(std::shared_ptr<rt::FileSystem> files, std::string path);
    std::optional<std::string> get(const std::string& key) const override;
    // A change that cannot be written is kept in memory for this run (the store is a
    // cache of server data; the game has nothing to tell the player).
    void set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    // Whether the last change reached the disk.
    bool lastWriteOk() const { return lastWriteOk_; }
    const std::string& path() const { return path_; }

private:
    void save();
    std::shared_ptr<rt::FileSystem> files_;
    std::string path_;
    std::map<std::string, std::string> values_;
    bool lastWriteOk_ = true;
};

}  // namespace platform
