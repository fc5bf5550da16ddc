#pragma once
// The game's files: its private storage folder (the save database, its backup, share
// pictures, small object files) and the install folder (the master database and the
// packaged assets). Paths are UTF-8 texts; operations are synchronous and report failure
// by their result, never by an exception.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// A plain file name inside a folder: the joined path, or nothing when the name is empty,
// ".", "..", or holds a path separator ('/' or '\\') or a NUL, so that no name taken from
// data or a server can reach outside its folder.
std::optional<std::string> resolveName(std::string_view folder, std::string_view name);

// A relative path of plain names joined by '/' ("textfile/mapData.txt") inside a folder;
// nothing when it is absolute, empty, or any part is empty, "." or "..", or holds '\\'.
std::optional<std::string> resolveRelative(std::string_view folder, std::string_view relativePath);

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The app's private storage folder (created if missing) and the install folder.
    virtual std::string storageDir() const = 0;
    virtual std::string installDir() const = 0;

    virtual bool exists(const std::string& path) const = 0;
    virtual std::optional<uint64_t> size(const std::string& path) const = 0;
    // Milliseconds since 1970-01-01 UTC of the last change.
    virtual std::optional<double> modificationTimeMs(const std::string& path) const = 0;
    virtual std::optional<std::string> readFile(const std::string& path) const = 0;
    // Creates or empties the file and writes the bytes; false when any of it failed.
    virtual bool writeFile(const std::string& path, std::string_view bytes) = 0;
    // Appends (creating the file when missing).
    virtual bool appendFile(const std::string& path, std::string_view bytes) = 0;
    // Copies a file over another, replacing it.
    virtual bool copyFile(const std::string& from, const std::string& to) = 0;
    // Renames, atomically replacing the target (same volume).
    virtual bool renameFile(const std::string& from, const std::string& to) = 0;
    // Deletes a file; false when it did not exist or could not be deleted.
    virtual bool removeFile(const std::string& path) = 0;
    // Creates a folder and its parents; true when it exists afterwards.
    virtual bool makeDirectories(const std::string& path) = 0;
    // Free bytes on the volume of the storage folder; nothing when it cannot be told.
    virtual std::optional<uint64_t> freeSpace() const = 0;
};

// Files on the local disk, used by the desktop build and, with fault injection on top, by
// the tests (rt/virtual_files.h).
class DiskFileSystem : public FileSystem {
public:
    DiskFileSystem(std::string storageDir, std::string installDir);
    std::string storageDir() const override { return storageDir_; }
    std::string installDir() const override { return installDir_; }
    bool exists(const std::string& path) const override;
    std::optional<uint64_t> size(const std::string& path) const override;
    std::optional<double> modificationTimeMs(const std::string& path) const override;
    std::optional<std::string> readFile(const std::string& path) const override;
    bool writeFile(const std::string& path, std::string_view bytes) override;
    bool appendFile(const std::string& path, std::string_view bytes) override;
    bool copyFile(const std::string& from, const std::string& to) override;
    bool renameFile(const std::string& from, const std::string& to) override;
    bool removeFile(const std::string& path) override;
    bool makeDirectories(const std::string& path) override;
    std::optional<uint64_t> freeSpace() const override;

    // Sets a file's modification time (tests of the backup's age; also the platform's
    // restore keeps times). False when the file does not exist.
    bool setModificationTimeMs(const std::string& path, double wallMs);

private:
    std::string storageDir_;
    std::string installDir_;
};

}  // namespace rt
