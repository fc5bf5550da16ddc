/*
 * Fetches packaged text files asynchronously and keeps each one's cleaned text under its name.
 * Adding a file builds a loader, which gives the service a callback holding only a weak handle to
 * the loader's request. On success the callback has the bytes normalised and the loader marked as
 * loaded; lookups by name then return the text.
 */
#include "data/text_manager.h"

#include <utility>

#include "data/text_rows.h"
#include "rt/runtime.h"
#include "rt/text_loader.h"

namespace {

// Where the data files are packaged, relative to the install folder.
constexpr const char* kDataFolder = "textfile/";

// Null when no runtime is current; loaders built on a null service send no request and stay at
// loadFlg 0.
std::shared_ptr<rt::TextLoader> runningService() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    return runtime ? runtime->services().textLoader : nullptr;
}

}  // namespace

struct TextLoader::Request {
    TextLoader* owner;
};

std::string normaliseDataFileText(std::string bytes) {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::string_view text = bytes;
    // The mark goes first: it is not a trimmed character, so spaces behind it would otherwise
    // survive the trim.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return trimSpacesAndLineEnds(unifyLineEnds(text));
}

TextLoader::TextLoader(std::string name, std::shared_ptr<rt::TextLoader> service)
    : fileName(std::move(name)), request_(std::make_shared<Request>(Request{this})) {
    if (!service) return;  // nothing to load from: the text stays empty
    std::weak_ptr<Request> pending = request_;
    service->load(kDataFolder + fileName, [pending](const rt::TextLoadResult& result) {
        auto request = pending.lock();
        if (!request) return;  // the loader is gone
        if (result.ok) {
            request->owner->onLoaded(result.bytes);
        } else {
            // A file that cannot be read reports nothing; its text stays empty.
            request->owner->request_.reset();
        }
    });
}

TextLoader::~TextLoader() = default;

void TextLoader::onLoaded(const std::string& bytes) {
    loadText = normaliseDataFileText(bytes);
    loadFlg = 1;
    // The callback still holds its own shared_ptr to the request, so the request outlives this
    // reset until the callback returns.
    request_.reset();
}

std::string TextLoader::getText() const {
    return loadFlg == 0 ? std::string() : loadText;
}

void TextLoader::clearText() {
    loadText.clear();
}

TextManager::TextManager(Main* root) : TextManager(root, runningService()) {}

TextManager::TextManager(Main* root, std::shared_ptr<rt::TextLoader> service)
    : root(root), service_(std::move(service)) {}

void TextManager::addFile(const std::string& name) {
    textLoaderArr[name] = std::make_unique<TextLoader>(name, service_);
}

std::string TextManager::getLoadText(const std::string& name) const {
    auto it = textLoaderArr.find(name);
    return it == textLoaderArr.end() ? std::string() : it->second->getText();
}

bool TextManager::isLoaded(const std::string& name) const {
    // False alike for an unknown name, a pending load and a failed one; still true after
    // clearAllText, which leaves loadFlg alone.
    auto it = textLoaderArr.find(name);
    return it != textLoaderArr.end() && it->second->loadFlg == 1;
}

void TextManager::clearAllText() {
    for (auto& [name, loader] : textLoaderArr) loader->clearText();
}
