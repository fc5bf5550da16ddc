#pragma once
// Loads packaged text files through the file system and completes them on the next poll:
// the tests' loader, and the desktop's too (its files are local, only the completion
// must wait for the frame cycle).
#include <memory>
#include <string>
#include <vector>

#include "rt/files.h"
#include "rt/pollable.h"
#include "rt/text_loader.h"

namespace rt {

class FileTextLoader : public TextLoader, public Pollable {
public:
    explicit FileTextLoader(std::shared_ptr<FileSystem> files);
    void load(const std::string& name, TextLoadCallback callback) override;
    // Completes every load asked for before this poll, in the order asked; loads asked for
    // inside a callback complete on the next poll.
    void poll() override;
    std::size_t pendingCount() const { return queue_.size(); }

private:
    struct Request {
        std::string name;
        TextLoadCallback callback;
    };
    std::shared_ptr<FileSystem> files_;
    std::vector<Request> queue_;
};

}  // namespace rt
