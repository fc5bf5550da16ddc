#pragma once
// A browser that opens nothing and remembers every address it was asked to open.
#include <string>
#include <vector>

#include "rt/browser.h"

namespace rt {

class RecordingBrowser : public Browser {
public:
    const std::vector<std::string>& opened() const { return opened_; }
    void clear() { opened_.clear(); }
    // What launching reports (true unless a test simulates a browser that will not start).
    void setLaunchResult(bool ok) { launchResult_ = ok; }

protected:
    bool launch(const std::string& url) override {
        opened_.push_back(url);
        return launchResult_;
    }

private:
    std::vector<std::string> opened_;
    bool launchResult_ = true;
};

}  // namespace rt
