#pragma once
// Asynchronous loading of the text files packaged with the game (the five data files under
// "textfile/"). The completion arrives on a later poll of the runtime, never inside load().
#include <functional>
#include <string>

namespace rt {

struct TextLoadResult {
    std::string name;  // the name asked for
    bool ok = false;
    std::string bytes;  // the file's bytes as stored (a byte-order mark is kept)
    std::string error;  // why it failed, when !ok
};

using TextLoadCallback = std::function<void(const TextLoadResult&)>;

class TextLoader {
public:
    virtual ~TextLoader() = default;
    // name: a path relative to the install folder, parts joined by '/'
    // ("textfile/mapData.txt"); names that climb out of the folder fail.
    virtual void load(const std::string& name, TextLoadCallback callback) = 0;
};

}  // namespace rt
