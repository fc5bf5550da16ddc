#pragma once
// The state viewer of test builds: the saved values of 59 keys of the game, one per row,
// in a list that scrolls by dragging. The game screen's header button opens it in a test
// build; its close button goes back to the game screen, which is then built again from
// the save. Release builds never register it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/movie_clip.h"
#include "shell/if_scene.h"
#include "shell/scene_loop.h"

class Main;
class MyScroll;
class Value;
namespace rt {
class Library;
class TextField;
}  // namespace rt

// One row of the list: its number and the value.
class LogScrollContent : public rt::MovieClip {
public:
    LogScrollContent();
    void _delete();
    // Shows a value, wrapped over as many lines as it takes (a board list holds 26
    // numbers); the row's panel grows with it so that every value can be read.
    void showValue(const std::string& text);

    Main* main;
    std::shared_ptr<rt::TextField> rankText;
    std::shared_ptr<rt::TextField> rankMaxText;
};

class LogScene : public rt::MovieClip, public IFScene {
public:
    static constexpr const char* CLASS_NAME = "LogScene";

    // How a key's value is read back and shown.
    enum class Kind { Int, Real, IntList };
    struct Key {
        const char* name;
        Kind kind;
    };
    // The rows 1 to 59, in order.
    static const std::vector<Key>& keys();
    // The text of a saved value as a row shows it.
    static std::string valueText(const Value& value, Kind kind);

    LogScene();
    ~LogScene() override;

    void _start() override;
    void play_loop(rt::Event& event) override;
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;
    void _chudan() override;
    void _active() override;

    void onCloseButton(rt::MouseEvent& event);
    void addLine();

    Main* main;
    std::shared_ptr<rt::MovieClip> mc;  // the art: closeButton, container, logScrollMask
    int32_t onButtonFlg = 0;            // 1 close
    std::unique_ptr<MyScroll> myScroll;
    int32_t container_def_Y = 0;
    int32_t lastPositionY = 0;
    std::vector<std::shared_ptr<LogScrollContent>> contentList;  // slot 0 empty

private:
    void init();
    void initScroll();
    void dataSave();
    std::shared_ptr<rt::MovieClip> container() const;

    SceneLoop loop_{*this};
};

// Makes the library build the viewer's row class with its art.
void registerLogSceneClasses(rt::Library& library);
