#pragma once
// Real files in a test's temporary folder, with the two things a disk will not do on
// request: report a chosen free space, and fail a chosen operation. The save store's
// free-space refusal, write failures and backup recovery are tested with these.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rt/files.h"

namespace rt {

enum class FileOp { read, write, append, copy, rename, remove };

class VirtualFileSystem : public DiskFileSystem {
public:
    // Both folders are created when missing.
    VirtualFileSystem(std::string storageDir, std::string installDir);
    // A storage folder made for this file system alone (a test's temporary folder) goes
    // with it, whatever it holds by then.
    ~VirtualFileSystem() override;
    void removeStorageWhenDone() { removeStorage_ = true; }

    // The free space reported (10 GB unless set); nothing = cannot be told.
    void setFreeSpace(std::optional<uint64_t> bytes) { freeSpace_ = bytes; }
    std::optional<uint64_t> freeSpace() const override { return freeSpace_; }

    // Makes the next `times` operations of that kind fail (times < 0: every one from now),
    // only for paths containing `pathContains` when it is not empty. A failed operation
    // changes nothing on disk.
    void failNext(FileOp op, std::string pathContains = "", int times = 1);
    void clearFailures() { failures_.clear(); }

    std::optional<std::string> readFile(const std::string& path) const override;
    bool writeFile(const std::string& path, std::string_view bytes) override;
    bool appendFile(const std::string& path, std::string_view bytes) override;
    bool copyFile(const std::string& from, const std::string& to) override;
    bool renameFile(const std::string& from, const std::string& to) override;
    bool removeFile(const std::string& path) override;

private:
    struct Failure {
        FileOp op;
        std::string pathContains;
        int times;
    };
    // True (and one use consumed) when an injected failure applies.
    bool shouldFail(FileOp op, const std::string& a, const std::string& b = {}) const;

    std::optional<uint64_t> freeSpace_ = 10'000'000'000ULL;
    bool removeStorage_ = false;
    mutable std::vector<Failure> failures_;
};

}  // namespace rt
