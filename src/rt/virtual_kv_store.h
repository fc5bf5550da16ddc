/*
 * Keeps key-value pairs in an ordered map for the life of the object, and lets a test read them
 * all through entries().
 */
#pragma once
// The platform key-value store kept in memory, for tests.
#include <map>
#include <optional>
#include <string>

#include "rt/kv_store.h"

namespace rt {

class MemoryKeyValueStore : public KeyValueStore {
public:
    std::optional<std::string> get(const std::string& key) const override {
        auto it = entries_.find(key);
        // A missing key gives nullopt, which keeps it distinct from a key stored with an empty
        // value.
        if (it == entries_.end()) return std::nullopt;
        return it->second;
    }
    void set(const std::string& key, const std::string& value) override { entries_[key] = value; }
    void remove(const std::string& key) override { entries_.erase(key); }
    const std::map<std::string, std::string>& entries() const { return entries_; }

private:
    std::map<std::string, std::string> entries_;
};

}  // namespace rt
