#pragma once
// The platform's own small key-value store (the advert block list lives here, apart from
// the save database). Keys and values are texts.
#include <optional>
#include <string>

namespace rt {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<std::string> get(const std::string& key) const = 0;
    virtual void set(const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;
};

}  // namespace rt
