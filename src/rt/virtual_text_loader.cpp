/*
 * Holds load requests in a queue and answers them from the file system during poll, so a callback
 * never runs inside load itself.
 */
#include "rt/virtual_text_loader.h"

namespace rt {

FileTextLoader::FileTextLoader(std::shared_ptr<FileSystem> files) : files_(std::move(files)) {}

void FileTextLoader::load(const std::string& name, TextLoadCallback callback) {
    queue_.push_back({name, std::move(callback)});
}

void FileTextLoader::poll() {
    std::vector<Request> due;
    // Emptying queue_ before the first callback runs lets that callback call load without
    // disturbing this loop.
    due.swap(queue_);
    for (auto& r : due) {
        TextLoadResult result;
        result.name = r.name;
        auto path = resolveRelative(files_->installDir(), r.name);
        if (!path) {
            result.error = "not a packaged file name: " + r.name;
        } else if (auto bytes = files_->readFile(*path)) {
            result.ok = true;
            result.bytes = std::move(*bytes);
        } else {
            result.error = "cannot read " + *path;
        }
        if (r.callback) r.callback(result);
    }
}

}  // namespace rt
