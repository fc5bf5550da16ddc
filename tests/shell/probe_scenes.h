#pragma once
// Scenes that keep a journal of what the scene controller tells them, for the tests of the
// switches: "A:new", "A:_start", "A:_remove", "A:_delete", ...
#include <memory>
#include <string>
#include <vector>

#include "rt/bitmap.h"
#include "rt/movie_clip.h"
#include "rt/sprite.h"
#include "shell/if_scene.h"

namespace probe {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

inline int count(const std::string& line) {
    int n = 0;
    for (const auto& l : journal()) n += l == line;
    return n;
}

// Where a line stands in the journal; -1 when it is not there.
inline int at(const std::string& line) {
    for (std::size_t i = 0; i < journal().size(); ++i)
        if (journal()[i] == line) return static_cast<int>(i);
    return -1;
}

class ProbeScene : public rt::MovieClip, public IFScene {
public:
    explicit ProbeScene(std::string name) : name_(std::move(name)) {
        log("new");
        // Something to strip: a nested container and a picture.
        inner = std::make_shared<rt::MovieClip>();
        inner->addChild(std::make_shared<rt::Sprite>());
        addChild(inner);
        picture = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(4, 4, true, 0xFF00FF00));
        inner->addChild(picture);
    }
    void _start() override { log("_start"); }
    void play_loop(rt::Event&) override {}
    void _remove() override { log("_remove"); }
    void _delete() override { log("_delete"); }
    void _taiki() override { log("_taiki"); }
    void _fukki() override { log("_fukki"); }
    void _chudan() override { log("_chudan"); }
    void _active() override { log("_active"); }

    std::shared_ptr<rt::MovieClip> inner;
    std::shared_ptr<rt::Bitmap> picture;

private:
    void log(const char* what) { journal().push_back(name_ + ":" + what); }
    std::string name_;
};

#define KINOKO_PROBE_SCENE(NAME)                         \
    class NAME : public ProbeScene {                     \
    public:                                              \
        static constexpr const char* CLASS_NAME = #NAME; \
        NAME() : ProbeScene(#NAME) {}                    \
    };
KINOKO_PROBE_SCENE(A)
KINOKO_PROBE_SCENE(B)
KINOKO_PROBE_SCENE(C)
KINOKO_PROBE_SCENE(Unregistered)
#undef KINOKO_PROBE_SCENE

}  // namespace probe
