#pragma once
// The platform's own small key-value store on the desktop (the advert block list lives
// here): kept in one small text file in the app's storage folder, one "key<TAB>value" line
// per entry with backslash escapes, so any bytes round-trip. Every change rewrites the file
// atomically (written beside it and renamed over it): a crash keeps either the old store
// or the new one, never half a file.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "rt/files.h"
#include "rt/kv_store.h"

namespace platform {

class KeyValueFile : public rt::KeyValueStore {
public:
    // The most the file may hold. What the game keeps here is small (a block list of at
    // most a server reply's size); a larger file is none of ours, or one an older build
    // filled with an oversized list, and reading it would cost every start its time.
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;

    // Loads the file if it exists; a missing, unreadable or oversized file is an empty store
    // (the next change replaces it).
    KeyValueFile(std::shared_ptr<rt::FileSystem> files, std::string path);
    std::optional<std::string> get(const std::string& key) const override;
    // A change that cannot be written is kept in memory for this run (the store is a
    // cache of server data; the game has nothing to tell the player). A change that would
    // make the file larger than MAX_FILE_BYTES is not made: the store keeps what it had.
    void set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    // Whether the last change reached the disk.
    bool lastWriteOk() const { return lastWriteOk_; }
    const std::string& path() const { return path_; }

private:
    void save();
    static std::size_t lineBytes(const std::string& key, const std::string& value);
    std::size_t fileBytes() const;
    std::shared_ptr<rt::FileSystem> files_;
    std::string path_;
    std::map<std::string, std::string> values_;
    bool lastWriteOk_ = true;
};

}  // namespace platform
