#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

namespace effects {

// A yes/no question over the scene: the screen dimmed, a card with the question and two
// buttons. Hidden until Ask; a button (or a tap beside the card, which counts as no) hides it
// and then calls the answer. Any scene can make one.
class ConfirmCard : public engine::Behaviour {
public:
    static constexpr const char* kQuestionName = "Question";
    static constexpr const char* kYesName = "PbYes";
    static constexpr const char* kNoName = "PbNo";

    // Builds the card's objects under a new root object `name` (its canvas draws over canvases
    // of a lower sorting order) and returns its behaviour, hidden.
    static ConfirmCard* Create(const std::string& name, int sortingOrder = 20);

    void Ask(const std::string& question, std::function<void()> onYes, std::function<void()> onNo = {},
             const std::string& yes = "Yes", const std::string& no = "No");
    void Answer(bool yes);
    bool showing() const;

private:
    engine::Ref<engine::GameObject> canvas_;
    engine::Ref<engine::ui::Text> question_, yes_, no_;
    std::function<void()> onYes_, onNo_;
};

}  // namespace effects
