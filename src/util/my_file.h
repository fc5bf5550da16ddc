#pragma once
// One small file of plain data in the app's private storage (album and camera pictures).
// Each object is written as one CBOR item (a standard data format: maps, lists, numbers,
// texts and byte strings such as PNG pictures), so what is written reads back equal and no
// runtime object is ever rebuilt from a file. Every operation opens and closes the file
// before it returns.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {
class FileSystem;
}

class MyFile {
    std::shared_ptr<rt::FileSystem> files_;

public:
    // Binds to a plain file name inside the storage folder; touches nothing on disk. A name
    // that is empty, ".", "..", or holds a path separator is refused with
    // std::invalid_argument, so no name can reach outside the storage folder. Files come
    // from the running runtime's services unless given.
    explicit MyFile(const std::string& name, std::shared_ptr<rt::FileSystem> files = nullptr);

    // The file's full path.
    const std::string fileUrl;

    // Creates or empties the file and writes the object. A failed write throws
    // std::runtime_error.
    void write_new(const nlohmann::json& object);
    // Writes the object after what the file holds (creating it when missing).
    void write_append(const nlohmann::json& object);
    // The first object of the file; nothing when the file does not exist. A file that
    // cannot be read or holds no valid object throws (std::runtime_error or the parser's
    // nlohmann::json::parse_error).
    std::optional<nlohmann::json> read();
    // Deletes the file when it exists.
    void _delete();
    bool exists() const;

    // Bytes (a PNG picture) as the object to write.
    static nlohmann::json bytes(const std::string& data);
    // The bytes of an object written with bytes(); nothing for any other object.
    static std::optional<std::string> bytesOf(const nlohmann::json& object);
};
