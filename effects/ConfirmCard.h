#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace effects {

// A yes-or-no question on a card over the scene ("Leave this level?", Leave / Stay; "Watch a
// short ad for a reshuffle?", Watch / Not now). A long question is broken over two lines. While it is
// shown it takes every press: a tap beside the card does nothing, so what lies under it cannot
// be reached by mistake. Each answer hides the card, then calls its callback once.
class ConfirmCard : public engine::Behaviour {
public:
    // The card, hidden, on a canvas of its own at the scene's root, drawn over canvases of a
    // lower sorting order. Its answer buttons are "<name>/Canvas/Card/PbYes" and ".../PbNo".
    static ConfirmCard* Create(const std::string& name, int sortingOrder = 50);

    void Ask(const std::string& question, const std::string& yesLabel, const std::string& noLabel,
             std::function<void()> onYes, std::function<void()> onNo = {}) {
        Ask(question, "", yesLabel, noLabel, std::move(onYes), std::move(onNo));
    }
    // With a smaller line under the question that says what the answer means
    // ("Card/Detail"); an empty one leaves the question alone in the middle.
    void Ask(const std::string& question, const std::string& detail, const std::string& yesLabel,
             const std::string& noLabel, std::function<void()> onYes, std::function<void()> onNo = {});
    // The answers as the buttons give them.
    void Yes() { Answer(true); }
    void No() { Answer(false); }
    // Shows the detail line of the question on show as this picture instead, for a language
    // the interface font cannot draw; the next question takes its own detail again.
    void ShowDetailAsPicture(const std::string& sprite);
    // Hides the card without an answer.
    void Close();
    bool shown() const;

private:
    void Answer(bool yes);

    engine::Ref<engine::GameObject> canvas_;
    engine::Ref<engine::ui::Text> question_, detail_, yes_, no_;
    engine::Ref<engine::ui::Image> detailPicture_;
    std::function<void()> onYes_, onNo_;
};

}  // namespace effects
