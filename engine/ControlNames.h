#pragma once
#include <functional>
#include <string>

namespace engine {
class GameObject;

// The names a screen reader says for the controls (interface buttons and the scenes' picture
// buttons). The game gives a table by the controls' object names; a control it does not name
// is called by its label's text, else by its object's name.
class ControlNames {
public:
    // The game's table: the spoken name for an object name, or empty for none.
    using Table = std::function<std::string(const std::string& objectName)>;
    static void SetTable(Table table);

    static std::string Of(const GameObject& control);
    // Says the control's name: for the control that takes the focus, and for one pressed.
    static void AnnounceFocus(const GameObject& control);
};

}  // namespace engine
