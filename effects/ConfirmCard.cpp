#include "effects/ConfirmCard.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace effects {

using engine::GameObject;
using engine::Vector2;
using engine::Vector4;

namespace {

const Vector4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
const Vector4 kInk{0.07f, 0.3f, 0.27f, 1.0f};
const Vector4 kIvory{0.99f, 0.96f, 0.88f, 1.0f};
const Vector4 kGold{1.0f, 0.84f, 0.4f, 1.0f};

GameObject* Element(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    o->transform()->SetLocalPosition(engine::Vector3(at, 0.0f));
    o->AddComponent<engine::ui::RectTransform>()->size = size;
    return o;
}

engine::ui::Image* Fill(GameObject* parent, const std::string& name, Vector2 at, Vector2 size,
                        const std::string& sprite, Vector4 colour) {
    auto* image = Element(parent, name, at, size)->AddComponent<engine::ui::Image>();
    if (!sprite.empty()) image->SetSprite(engine::Resources::Load<engine::Sprite>(sprite));
    image->SetColor(colour);
    return image;
}

engine::ui::Text* Words(GameObject* parent, const std::string& name, Vector2 size, int fontSize, Vector4 colour) {
    auto* text = Element(parent, name, Vector2(0.0f), size)->AddComponent<engine::ui::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(colour);
    text->bold = true;
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    return text;
}

// Interface texts do not wrap: a question longer than a line of the card is broken at the
// space nearest its middle.
std::string TwoLinesIfLong(const std::string& text) {
    constexpr size_t kLineChars = 24;
    if (text.size() <= kLineChars) return text;
    size_t best = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') continue;
        const auto off = [&](size_t at) { return at > text.size() / 2 ? at - text.size() / 2 : text.size() / 2 - at; };
        if (best == std::string::npos || off(i) < off(best)) best = i;
    }
    if (best == std::string::npos) return text;
    return text.substr(0, best) + "\n" + text.substr(best + 1);
}

}  // namespace

ConfirmCard* ConfirmCard::Create(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::Create(name);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->transform()->SetParent(root->transform(), false);
    auto* c = canvas->AddComponent<engine::ui::Canvas>();
    c->referenceWidth = 1080.0f;
    c->referenceHeight = 1400.0f;
    c->scaleMode = engine::ui::Canvas::ScaleMode::FitScreen;
    c->sortingOrder = sortingOrder;
    auto* card = root->AddComponent<ConfirmCard>();
    card->canvas_ = canvas;

    // The dim reaches past any screen's edges and takes the taps beside the card.
    auto* dim = Fill(canvas, "Dim", Vector2(0.0f), Vector2(6000.0f, 6000.0f), "", kDim);
    dim->gameObject()->AddComponent<engine::ui::Button>()->listeners.push_back([card] { card->Answer(false); });
    GameObject* back =
        Fill(canvas, "Card", Vector2(0.0f), Vector2(880.0f, 560.0f), "Play/panel_final", Vector4(1.0f))->gameObject();
    // The card itself takes taps that miss its buttons, so they are not a "no".
    back->AddComponent<engine::ui::Button>();
    card->question_ = Words(back, kQuestionName, Vector2(760.0f, 220.0f), 56, kInk);
    card->question_->transform()->SetLocalPosition({0.0f, 90.0f, 0.0f});
    struct Choice {
        const char* name;
        float x;
        Vector4 fill, ink;
        bool yes;
    };
    for (const Choice& choice :
         {Choice{kYesName, -180.0f, kInk, kIvory, true}, Choice{kNoName, 180.0f, kGold, kInk, false}}) {
        auto* button = Fill(back, choice.name, Vector2(choice.x, -140.0f), Vector2(300.0f, 130.0f), "", choice.fill);
        const bool yes = choice.yes;
        button->gameObject()->AddComponent<engine::ui::Button>()->listeners.push_back(
            [card, yes] { card->Answer(yes); });
        (yes ? card->yes_ : card->no_) = Words(button->gameObject(), "Text", Vector2(300.0f, 130.0f), 52, choice.ink);
    }
    canvas->SetActive(false);
    return card;
}

void ConfirmCard::Ask(const std::string& question, std::function<void()> onYes, std::function<void()> onNo,
                      const std::string& yes, const std::string& no) {
    onYes_ = std::move(onYes);
    onNo_ = std::move(onNo);
    if (!canvas_) return;
    if (question_) question_->SetText(TwoLinesIfLong(question));
    if (yes_) yes_->SetText(yes);
    if (no_) no_->SetText(no);
    canvas_->SetActive(true);
}

void ConfirmCard::Answer(bool yes) {
    if (!showing()) return;
    canvas_->SetActive(false);
    // Taken first: an answer may ask again.
    std::function<void()> answer = yes ? std::move(onYes_) : std::move(onNo_);
    onYes_ = onNo_ = nullptr;
    if (answer) answer();
}

bool ConfirmCard::showing() const { return canvas_ && canvas_->activeSelf(); }

}  // namespace effects
