#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Message.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// A pressable element: a press and release inside its rectangle calls its bound operations.
// Bindings name a behaviour operation on a target object, as a scene wires a button.
class Button : public Component {
public:
    Button();
    ~Button() override;

    struct Binding {
        Ref<GameObject> target;
        std::string operation;
        MessageArg arg;
    };
    bool interactable = true;
    // The likely choice: where the keyboard focus starts among its canvas's buttons.
    bool defaultFocus = false;
    std::vector<Binding> onClick;
    std::vector<std::function<void()>> listeners;

    void Bind(GameObject* target, const std::string& operation, MessageArg arg = {});
    void Click();
    bool pressed() const { return pressed_; }
    void SetPressed(bool p);

    static const std::vector<Button*>& All();

private:
    bool pressed_ = false;
};

}  // namespace engine::ui
