/*
 * Keeps the whole store in a sorted map, read once by the constructor and written out in full
 * after a change. Lines are split at raw newlines and tabs, which works because escape leaves
 * neither inside a key or value. The size limit is checked on loading and before each set, using
 * the escaped length that save will write.
 */
#include "platform/kv_file.h"

#include <filesystem>

namespace platform {

namespace {

std::string escape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string unescape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        switch (s[++i]) {
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            // Covers the doubled backslash; an unknown escape gives the character after the
            // backslash.
            default:
                out += s[i];
        }
    }
    return out;
}

}  // namespace

KeyValueFile::KeyValueFile(std::shared_ptr<rt::FileSystem> files, std::string path)
    : files_(std::move(files)), path_(std::move(path)) {
    const auto size = files_->size(path_);
    // The size is asked first so that an oversized file is never read, and checked again below on
    // what was actually read.
    if (!size || *size > MAX_FILE_BYTES) return;
    auto text = files_->readFile(path_);
    if (!text || text->size() > MAX_FILE_BYTES) return;
    size_t pos = 0;
    while (pos < text->size()) {
        size_t end = text->find('\n', pos);
        // A last line without a newline still counts.
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(pos, end - pos);
        pos = end + 1;
        size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;  // a damaged line is dropped, the rest kept
        // If a key occurs twice, the later line wins.
        values_[unescape(line.substr(0, tab))] = unescape(line.substr(tab + 1));
    }
}

std::optional<std::string> KeyValueFile::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void KeyValueFile::set(const std::string& key, const std::string& value) {
    auto it = values_.find(key);
    // The old line of the same key is taken off first, since it will be replaced. It is part of
    // fileBytes, so the unsigned subtraction cannot wrap.
    if (fileBytes() - (it == values_.end() ? 0 : lineBytes(it->first, it->second)) + lineBytes(key, value) >
        MAX_FILE_BYTES) {
        lastWriteOk_ = false;
        return;
    }
    values_[key] = value;
    save();
}

std::size_t KeyValueFile::lineBytes(const std::string& key, const std::string& value) {
    // The 2 are the tab and the newline: key "a" with a value of "b" and a line break takes 1 + 3
    // + 2 = 6 bytes.
    return escape(key).size() + escape(value).size() + 2;
}

std::size_t KeyValueFile::fileBytes() const {
    std::size_t n = 0;
    for (const auto& [k, v] : values_) n += lineBytes(k, v);
    return n;
}

void KeyValueFile::remove(const std::string& key) {
    // Removing an absent key writes nothing and leaves lastWriteOk_ as it was.
    if (values_.erase(key) != 0) save();
}

void KeyValueFile::save() {
    std::string text;
    text.reserve(fileBytes());
    for (const auto& [k, v] : values_) text += escape(k) + '\t' + escape(v) + '\n';
    auto folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) files_->makeDirectories(folder.string());
    const std::string temp = path_ + ".new";
    // The rename runs only after a complete write, so a failed write never replaces the existing
    // file.
    lastWriteOk_ = files_->writeFile(temp, text) && files_->renameFile(temp, path_);
    if (!lastWriteOk_) files_->removeFile(temp);
}

}  // namespace platform
