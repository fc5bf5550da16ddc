#pragma once
// A scene class as the scene controller knows it: its name (for messages) and how to make
// a new scene of it. Each class has exactly one record, so the record's address is the
// class's identity: registering, comparing and switching all go by it.
//
//   sceneController->toScene(sceneClass<TitleScene>());
//
// A scene class is a display container that keeps the scene contract (IFScene) and names
// itself with a static CLASS_NAME.
#include <functional>
#include <memory>
#include <string>

#include "rt/display_object.h"
#include "shell/if_scene.h"

struct SceneClassInfo {
    std::string name;
    std::function<std::shared_ptr<rt::DisplayObjectContainer>()> create;
    std::function<bool(const rt::DisplayObject&)> isInstance;
};
using SceneClass = const SceneClassInfo*;

template <class T>
SceneClass sceneClass() {
    static const SceneClassInfo info{
        T::CLASS_NAME,
        [] { return std::static_pointer_cast<rt::DisplayObjectContainer>(std::make_shared<T>()); },
        [](const rt::DisplayObject& o) { return dynamic_cast<const T*>(&o) != nullptr; }};
    return &info;
}

// The scene contract of a scene object; null for none.
inline IFScene* sceneContract(const std::shared_ptr<rt::DisplayObjectContainer>& scene) {
    return dynamic_cast<IFScene*>(scene.get());
}

// How a class is written in messages ("[class TitleScene]").
inline std::string sceneClassText(SceneClass c) {
    return c ? "[class " + c->name + "]" : "null";
}
