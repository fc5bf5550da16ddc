#pragma once
// A packaged-text service whose loads complete only when a test says so, with the bytes it
// gives or as a failure, so the tests can hold a file back while the game looks it up.
#include <map>
#include <string>
#include <vector>

#include "rt/text_loader.h"

class ScriptedTextService : public rt::TextLoader {
public:
    void load(const std::string& name, rt::TextLoadCallback callback) override {
        asked.push_back(name);
        pending_.push_back({name, std::move(callback)});
    }

    // Completes every pending load of the name (as "textfile/<file>"); false when none.
    bool complete(const std::string& name, const std::string& bytes) { return finish(name, true, bytes); }
    bool fail(const std::string& name) { return finish(name, false, ""); }

    std::vector<std::string> asked;

private:
    struct Pending {
        std::string name;
        rt::TextLoadCallback callback;
    };
    bool finish(const std::string& name, bool ok, const std::string& bytes) {
        std::vector<Pending> due;
        std::vector<Pending> rest;
        for (auto& p : pending_) (p.name == name ? due : rest).push_back(std::move(p));
        pending_ = std::move(rest);
        for (auto& p : due) {
            rt::TextLoadResult result;
            result.name = p.name;
            result.ok = ok;
            result.bytes = bytes;
            if (!ok) result.error = "scripted failure";
            p.callback(result);
        }
        return !due.empty();
    }
    std::vector<Pending> pending_;
};
