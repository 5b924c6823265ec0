#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace platform::ads {

// What the advertising and consent platform draws: a canvas of its own over every scene (kept
// across scene loads), holding banner strips and modal panels (full-screen ad cards, the consent
// form, the ad inspector). Positions are in the canvas's units: 1080 across the screen, origin
// at the screen centre, y up.
//
// The topmost modal panel takes the frame's presses, releases and keys before the scene sees
// them, as a real full-screen ad covers the app: taps on its buttons click them, Back calls its
// back action, and nothing reaches the scene's buttons or its picking below.
class Overlay : public std::enable_shared_from_this<Overlay> {
public:
    static constexpr int kSortingOrder = 30000;
    static constexpr const char* kCanvasName = "AdsOverlay";

    // The canvas, made on first use (again after a world reset).
    engine::GameObject* Canvas();

    // Canvas units per screen pixel, and the screen's height in canvas units.
    static float UnitsPerPixel();
    static float ScreenHeightUnits();

    static engine::GameObject* Rect(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                                    engine::Vector2 size, engine::Vector2 pivot = {0.5f, 0.5f});
    static engine::ui::Image* Panel(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                                    engine::Vector2 size, engine::Vector4 color);
    static engine::ui::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                                   engine::Vector2 pos, engine::Vector2 size, int fontSize,
                                   engine::Vector4 color = {1, 1, 1, 1});
    static engine::ui::Button* AddButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                                         engine::Vector2 pos, engine::Vector2 size, engine::Vector4 color,
                                         std::function<void()> onClick);

    // A modal panel under the canvas covering the whole screen; returns its root. `onBack`
    // runs when Back is pressed while it is on top (may be empty: Back does nothing). `onClose`
    // is what CloseAll does to it (empty: onBack, or plain removal when that is empty too).
    engine::GameObject* PushModal(const std::string& name, std::function<void()> onBack, int& id,
                                  std::function<void()> onClose = nullptr);
    // Closes every modal panel, the topmost first, each as its owner closes it; returns their
    // names in that order. For an automation run that moves on to another scene.
    std::vector<std::string> CloseAll();
    // Takes a modal panel off the screen (its objects go at the end of the frame).
    void RemoveModal(int id);
    bool HasModal();
    bool IsShowing(int id);
    // Names of the modal panels shown, bottom first.
    std::vector<std::string> ModalNames();

private:
    struct Modal {
        int id;
        engine::Ref<engine::GameObject> root;
        std::function<void()> onBack;
        std::function<void()> onClose;
    };
    void Prune();
    void StartPump();
    void Pump();

    engine::Ref<engine::GameObject> canvas_;
    std::vector<Modal> modals_;
    int nextId_ = 1;
    std::shared_ptr<int> pumpToken_;
    engine::Ref<engine::ui::Button> pressed_;
};

// Colours shared by the platform's panels.
namespace colors {
inline const engine::Vector4 kBackdrop{0.0f, 0.0f, 0.0f, 0.88f};
inline const engine::Vector4 kCard{0.97f, 0.97f, 0.95f, 1.0f};
inline const engine::Vector4 kInk{0.12f, 0.12f, 0.14f, 1.0f};
inline const engine::Vector4 kAccent{0.1f, 0.45f, 0.85f, 1.0f};
inline const engine::Vector4 kQuiet{0.55f, 0.57f, 0.6f, 1.0f};
inline const engine::Vector4 kBanner{0.98f, 0.86f, 0.35f, 1.0f};
}  // namespace colors

}  // namespace platform::ads
