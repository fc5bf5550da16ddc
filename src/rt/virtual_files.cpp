/*
 * Runs operations on real folders, but first checks reads, writes, appends, copies, renames and
 * removals against a list of injected failures. failNext adds a rule, shouldFail picks the first
 * one that matches and uses it up, and DiskFileSystem is reached only when no rule applies.
 */
#include "rt/virtual_files.h"

#include <filesystem>
#include <system_error>

namespace rt {

VirtualFileSystem::VirtualFileSystem(std::string storageDir, std::string installDir)
    : DiskFileSystem(std::move(storageDir), std::move(installDir)) {
    if (!this->installDir().empty()) makeDirectories(this->installDir());
}

VirtualFileSystem::~VirtualFileSystem() {
    if (!removeStorage_ || storageDir().empty()) return;
    std::error_code ec;
    // Passing an error code makes a failed delete report into ec instead of throwing out of the
    // destructor.
    std::filesystem::remove_all(storageDir(), ec);
}

void VirtualFileSystem::failNext(FileOp op, std::string pathContains, int times) {
    // A rule stored with times 0 would not be counted down or erased in shouldFail, so it would
    // fail every matching call.
    if (times == 0) return;
    failures_.push_back({op, std::move(pathContains), times});
}

bool VirtualFileSystem::shouldFail(FileOp op, const std::string& a, const std::string& b) const {
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (it->op != op) continue;
        const std::string& p = it->pathContains;
        bool matches =
            p.empty() || a.find(p) != std::string::npos || (!b.empty() && b.find(p) != std::string::npos);
        if (!matches) continue;
        // Only positive counts run down; a negative one stays until clearFailures. Erasing
        // invalidates the iterator, so the loop must be left right after it.
        if (it->times > 0 && --it->times == 0) failures_.erase(it);
        return true;
    }
    return false;
}

std::optional<std::string> VirtualFileSystem::readFile(const std::string& path) const {
    if (shouldFail(FileOp::read, path)) return std::nullopt;
    return DiskFileSystem::readFile(path);
}

bool VirtualFileSystem::writeFile(const std::string& path, std::string_view bytes) {
    return !shouldFail(FileOp::write, path) && DiskFileSystem::writeFile(path, bytes);
}

bool VirtualFileSystem::appendFile(const std::string& path, std::string_view bytes) {
    return !shouldFail(FileOp::append, path) && DiskFileSystem::appendFile(path, bytes);
}

bool VirtualFileSystem::copyFile(const std::string& from, const std::string& to) {
    return !shouldFail(FileOp::copy, from, to) && DiskFileSystem::copyFile(from, to);
}

bool VirtualFileSystem::renameFile(const std::string& from, const std::string& to) {
    return !shouldFail(FileOp::rename, from, to) && DiskFileSystem::renameFile(from, to);
}

bool VirtualFileSystem::removeFile(const std::string& path) {
    return !shouldFail(FileOp::remove, path) && DiskFileSystem::removeFile(path);
}

}  // namespace rt
