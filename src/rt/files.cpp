/*
 * Turns folder and name pairs into checked paths, and carries out the game's file operations on
 * the local disk through std::filesystem and binary streams. Resolving is a separate step: the
 * DiskFileSystem methods take a finished path and join it to neither folder. The filesystem calls
 * are given an error_code, so a failure comes back as false or an empty optional. The two folder
 * names are set once in the constructor, and only the storage folder is created there.
 */
#include "rt/files.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace rt {

namespace {

// The test shared by both resolvers: resolveName applies it to the whole name, resolveRelative to
// each part between slashes.
bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

std::string join(std::string_view folder, std::string_view rest) {
    std::string out(folder);
    // An empty folder adds no slash, so "a.txt" stays relative instead of becoming "/a.txt" at the
    // root.
    if (!out.empty() && out.back() != '/') out += '/';
    out += rest;
    return out;
}

}  // namespace

std::optional<std::string> resolveName(std::string_view folder, std::string_view name) {
    if (!isPlainName(name)) return std::nullopt;
    return join(folder, name);
}

std::optional<std::string> resolveRelative(std::string_view folder, std::string_view relativePath) {
    if (relativePath.empty() || relativePath.front() == '/') return std::nullopt;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = relativePath.find('/', start);
        // Cuts out the part up to the next slash, or to the end. For "a//b" the parts are "a" and
        // then an empty one, which is refused; "a/" fails the same way, since its last part starts
        // at the end of the text and is empty.
        std::string_view part = relativePath.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!isPlainName(part)) return std::nullopt;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return join(folder, relativePath);
}

DiskFileSystem::DiskFileSystem(std::string storageDir, std::string installDir)
    : storageDir_(std::move(storageDir)), installDir_(std::move(installDir)) {
    // A failure to create the folder is not reported here; it shows up when later operations on it
    // fail. The test below must read the member, because the parameter has already been moved
    // from.
    std::error_code ec;
    if (!storageDir_.empty()) fs::create_directories(storageDir_, ec);
}

bool DiskFileSystem::exists(const std::string& path) const {
    std::error_code ec;
    // Folders count as existing too, and an error while asking gives false.
    return fs::exists(path, ec);
}

std::optional<uint64_t> DiskFileSystem::size(const std::string& path) const {
    std::error_code ec;
    auto n = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return static_cast<uint64_t>(n);
}

std::optional<double> DiskFileSystem::modificationTimeMs(const std::string& path) const {
    std::error_code ec;
    auto t = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it is read as milliseconds since 1970.
    auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::duration<double, std::milli>(sys.time_since_epoch()).count();
}

bool DiskFileSystem::setModificationTimeMs(const std::string& path, double wallMs) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    auto sys =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double, std::milli>(wallMs)));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(sys), ec);
    return !ec;
}

std::optional<std::string> DiskFileSystem::readFile(const std::string& path) const {
    std::error_code ec;
    // Refuses folders and missing paths before opening. An empty file passes and gives an empty
    // text, which differs from nothing.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

namespace {
bool writeBytes(const std::string& path, std::string_view bytes, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the disk only at close, so the stream is closed before its state is
    // tested; testing earlier could miss a failed flush.
    out.close();
    return !out.fail();
}
}  // namespace

bool DiskFileSystem::writeFile(const std::string& path, std::string_view bytes) {
    return writeBytes(path, bytes, std::ios::trunc);
}

bool DiskFileSystem::appendFile(const std::string& path, std::string_view bytes) {
    return writeBytes(path, bytes, std::ios::app);
}

bool DiskFileSystem::copyFile(const std::string& from, const std::string& to) {
    // Copy beside the target and rename over it, so an interrupted copy never leaves a
    // half-written save database or backup behind.
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return false;
    // The temporary name lies in the target's own folder, which keeps the rename on one volume.
    std::string temp = to + ".copying";
    // Overwriting lets the copy succeed when an earlier interrupted one left its temporary file
    // behind.
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, to, ec);
    if (ec) {
        // The clean-up has its own error code; the result is false however the removal goes.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}

bool DiskFileSystem::renameFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool DiskFileSystem::removeFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec) && !ec;
}

bool DiskFileSystem::makeDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false for a folder that was already there, so the answer comes
    // from looking at the path afterwards.
    return fs::is_directory(path, ec);
}

std::optional<uint64_t> DiskFileSystem::freeSpace() const {
    std::error_code ec;
    // With no storage folder set, the volume of the current directory is measured.
    auto info = fs::space(storageDir_.empty() ? fs::path(".") : fs::path(storageDir_), ec);
    if (ec) return std::nullopt;
    return static_cast<uint64_t>(info.available);
}

}  // namespace rt
