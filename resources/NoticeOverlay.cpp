// The strip that tells the player what the game cannot do for them (save progress): it lives
// across scene loads and draws over every scene, opaque so that it reads over anything. It runs
// along the top of the screen, except in play, where the top bar's counters are: there it stands
// above the hint and reshuffle buttons.
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlayerNoticeView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "resources/GameRegistry.h"
#include "resources/SceneLayout.h"

namespace resources {

namespace {

constexpr float kStripHeight = 110.0f;

// Moves the strip for the scene on show. In play it takes the play scene's canvas scale, so that
// it reads as well as the top bar in a landscape window.
class NoticePlacement : public engine::Behaviour {
public:
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::ScreenAnchor* strip = nullptr;

    void Update() override {
        const std::string& scene = engine::SceneManager::ActiveSceneName();
        if (scene == placedFor_ || !canvas || !strip) return;
        placedFor_ = scene;
        const bool play = scene == "MainGame";
        canvas->referenceHeight = play ? 1400.0f : 1920.0f;
        canvas->Fit();
        // Clear of the play scene's bottom buttons: 192 high, centred 170 above the bottom edge.
        strip->anchor = play ? layout::kBottom : layout::kTop;
        strip->offset = {0.0f, play ? 300.0f + kStripHeight : 0.0f};
        strip->Apply();
    }

private:
    std::string placedFor_;
};

}  // namespace

engine::GameObject* AddNoticeOverlay() {
    using engine::GameObject;
    GameObject* root = GameObject::Create("PlayerNotice");
    auto* canvas = root->AddComponent<engine::ui::Canvas>();
    canvas->scaleMode = engine::ui::Canvas::ScaleMode::FitScreen;
    canvas->sortingOrder = 1000;  // over every scene's own canvases

    GameObject* panel = GameObject::Create("NoticePanel");
    panel->transform()->SetParent(root->transform(), false);
    auto* rect = panel->AddComponent<engine::ui::RectTransform>();
    rect->size = {1080, kStripHeight};
    rect->pivot = {0.5f, 1.0f};
    auto* back = panel->AddComponent<engine::ui::Image>();
    back->SetColor(engine::Vector4(0.55f, 0.1f, 0.08f, 1.0f));
    back->raycastTarget = false;  // taps go to the scene below
    engine::ui::ScreenAnchor* strip = layout::Anchor(panel, layout::kTop, {0, 0});
    // Across the whole screen, a band rather than a tab in a landscape window.
    strip->stretchWidth = true;

    GameObject* line = GameObject::Create("NoticeText");
    line->transform()->SetParent(panel->transform(), false);
    line->transform()->SetLocalPosition(engine::Vector3(0, -55, 0));
    auto* lineRect = line->AddComponent<engine::ui::RectTransform>();
    lineRect->size = {1040, 100};
    lineRect->pivot = {0.5f, 0.5f};
    auto* text = line->AddComponent<engine::ui::Text>();
    text->SetFontSize(40);
    text->SetColor(engine::Vector4(1, 1, 1, 1));
    text->alignment = engine::ui::TextAnchor::MiddleCenter;

    auto* view = root->AddComponent<engine::ui::PlayerNoticeView>();
    view->panel = panel;
    view->text = text;
    auto* placement = root->AddComponent<NoticePlacement>();
    placement->canvas = canvas;
    placement->strip = strip;
    panel->SetActive(false);
    engine::DontDestroyOnLoad(root);
    return root;
}

}  // namespace resources
