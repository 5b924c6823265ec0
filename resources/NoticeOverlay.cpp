// The strip at the top of the screen that tells the player what the game cannot do for them
// (save progress): it lives across scene loads and draws over every scene.
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlayerNoticeView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "resources/GameRegistry.h"
#include "resources/SceneLayout.h"

namespace resources {

engine::GameObject* AddNoticeOverlay() {
    using engine::GameObject;
    GameObject* root = GameObject::Create("PlayerNotice");
    auto* canvas = root->AddComponent<engine::ui::Canvas>();
    canvas->scaleMode = engine::ui::Canvas::ScaleMode::FitScreen;
    canvas->sortingOrder = 1000;  // over every scene's own canvases

    GameObject* panel = GameObject::Create("NoticePanel");
    panel->transform()->SetParent(root->transform(), false);
    auto* rect = panel->AddComponent<engine::ui::RectTransform>();
    rect->size = {1080, 110};
    rect->pivot = {0.5f, 1.0f};
    auto* back = panel->AddComponent<engine::ui::Image>();
    back->SetColor(engine::Vector4(0.55f, 0.1f, 0.08f, 0.92f));
    back->raycastTarget = false;  // taps go to the scene below
    layout::Anchor(panel, layout::kTop, {0, 0});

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
    panel->SetActive(false);
    engine::DontDestroyOnLoad(root);
    return root;
}

}  // namespace resources
