/*
 * Stores JSON values as CBOR items in one named file. The constructor settles the file system and
 * the full path, which the later operations reuse without keeping a file open. A missing file is
 * an ordinary case for reading and deleting, while failed reads and writes throw.
 */
#include "util/my_file.h"

#include <stdexcept>
#include <vector>

#include "rt/files.h"
#include "rt/runtime.h"

namespace {

std::shared_ptr<rt::FileSystem> filesOrRuntime(std::shared_ptr<rt::FileSystem> files) {
    if (files) return files;
    // Without a given file system, a runtime must already be current when the object is
    // constructed.
    auto runtimeFiles = rt::Runtime::current().services().files;
    if (!runtimeFiles) throw std::logic_error("MyFile: the runtime has no file system");
    return runtimeFiles;
}

std::string resolveOrThrow(const rt::FileSystem& files, const std::string& name) {
    auto path = rt::resolveName(files.storageDir(), name);
    if (!path) throw std::invalid_argument("MyFile: not a plain file name: " + name);
    return *path;
}

std::string encode(const nlohmann::json& object) {
    std::vector<uint8_t> cbor = nlohmann::json::to_cbor(object);
    return std::string(cbor.begin(), cbor.end());
}

}  // namespace

// files_ is declared before fileUrl and so is initialised first. The path must be resolved through
// files_, since the parameter has been moved from.
MyFile::MyFile(const std::string& name, std::shared_ptr<rt::FileSystem> files)
    : files_(filesOrRuntime(std::move(files))), fileUrl(resolveOrThrow(*files_, name)) {}

void MyFile::write_new(const nlohmann::json& object) {
    // Encoding finishes before the file is touched, so an exception from it leaves the old content
    // in place.
    if (!files_->writeFile(fileUrl, encode(object)))
        throw std::runtime_error("MyFile: could not write " + fileUrl);
}

void MyFile::write_append(const nlohmann::json& object) {
    if (!files_->appendFile(fileUrl, encode(object)))
        throw std::runtime_error("MyFile: could not write " + fileUrl);
}

std::optional<nlohmann::json> MyFile::read() {
    // Checked separately so that a missing file gives nothing while an unreadable one throws. A
    // file that exists but is empty throws a parse error.
    if (!files_->exists(fileUrl)) return std::nullopt;
    std::optional<std::string> data = files_->readFile(fileUrl);
    if (!data) throw std::runtime_error("MyFile: could not read " + fileUrl);
    // Objects appended one after another lie one after another; the first is read and the
    // rest left alone.
    nlohmann::json first = nlohmann::json::from_cbor(data->begin(), data->end(), /*strict=*/false);
    return first;
}

void MyFile::_delete() {
    if (files_->exists(fileUrl)) files_->removeFile(fileUrl);
}

bool MyFile::exists() const {
    return files_->exists(fileUrl);
}

// Marked as binary so that CBOR stores a byte string; it is read back as binary, which bytesOf()
// requires. An ordinary JSON text is not accepted there.
nlohmann::json MyFile::bytes(const std::string& data) {
    return nlohmann::json::binary(std::vector<uint8_t>(data.begin(), data.end()));
}

std::optional<std::string> MyFile::bytesOf(const nlohmann::json& object) {
    if (!object.is_binary()) return std::nullopt;
    const auto& b = object.get_binary();
    return std::string(b.begin(), b.end());
}
