/*
 * Builds a question card once, hidden, and reuses it for each question. Create makes the objects
 * and wires both buttons to Answer; Ask fills in the texts, stores the callbacks and switches the
 * canvas on. Answer closes the card before it runs the chosen callback. Whether the card is shown
 * is read from the canvas object's active state, so there is no separate flag to keep in step.
 */
#include "effects/ConfirmCard.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenAnchor.h"
#include "engine/ui/Text.h"

namespace effects {

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// The play scene's final card: a light card with dark gold labels and a green answer.
const Vector4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
const Vector4 kQuestion{0.07f, 0.3f, 0.27f, 1.0f};
const Vector4 kDetail{0.25f, 0.36f, 0.33f, 1.0f};
// The question's height on the card, alone or over a detail line.
constexpr float kQuestionY = 100.0f, kQuestionOverDetailY = 140.0f;
const Vector4 kLabel{0.99f, 0.96f, 0.88f, 1.0f};

// Position and size are relative to the parent, because SetParent is told not to keep the world
// placement.
GameObject* Element(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    o->transform()->SetLocalPosition(Vector3(at, 0.0f));
    o->AddComponent<engine::ui::RectTransform>()->size = size;
    return o;
}

// An empty sprite name skips the load, which leaves an image with a colour alone, as the shade
// uses.
engine::ui::Image* Picture(GameObject* o, const std::string& sprite, Vector4 colour) {
    auto* image = o->AddComponent<engine::ui::Image>();
    if (!sprite.empty()) image->SetSprite(engine::Resources::Load<engine::Sprite>(sprite));
    image->SetColor(colour);
    return image;
}

// The label is a child object named "Text" in the middle of its parent; callers move or rename it
// afterwards.
engine::ui::Text* Label(GameObject* parent, Vector2 size, int fontSize, Vector4 colour) {
    auto* text = Element(parent, "Text", Vector2(0.0f), size)->AddComponent<engine::ui::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(colour);
    text->bold = true;
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    return text;
}

// Interface texts do not wrap: a question longer than a line of the card is broken at the
// space nearest its middle.
std::string TwoLinesIfLong(const std::string& text) {
    constexpr size_t kLineChars = 22;
    // size() counts bytes, so in UTF-8 text an accented letter counts as two or more and the limit
    // is reached sooner.
    if (text.size() <= kLineChars) return text;
    const size_t middle = text.size() / 2;
    // For "Watch a short ad for a reshuffle?" the size is 33 and the middle 16, where a space
    // stands, so the lines are "Watch a short ad" and "for a reshuffle?".
    size_t best = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') continue;
        // The indexes are unsigned, so the smaller is taken from the larger to keep the difference
        // from wrapping round.
        const size_t off = i > middle ? i - middle : middle - i;
        // With two spaces equally near, the strict comparison keeps the earlier one.
        if (best == std::string::npos || off < (best > middle ? best - middle : middle - best)) best = i;
    }
    // Without a space there is nowhere to break, and the text stays on one line.
    if (best == std::string::npos) return text;
    // The space itself is dropped and the line break takes its place.
    return text.substr(0, best) + "\n" + text.substr(best + 1);
}

}  // namespace

ConfirmCard* ConfirmCard::Create(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::Create(name);
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->transform()->SetParent(root->transform(), false);
    auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    // Fits a landscape window as well as a phone, as the play scene's panels do.
    canvas->scaleMode = engine::ui::Canvas::ScaleMode::FitScreen;
    canvas->referenceHeight = 1400.0f;
    canvas->sortingOrder = sortingOrder;

    // The shade over the whole screen is a button that does nothing: it takes the presses that
    // miss the answers.
    GameObject* dim = Element(canvasObject, "Dim", Vector2(0.0f), Vector2(1080.0f, 1920.0f));
    Picture(dim, "", kDim);
    dim->AddComponent<engine::ui::Button>();
    auto* cover = dim->AddComponent<engine::ui::ScreenAnchor>();
    cover->stretchWidth = cover->stretchHeight = true;
    cover->Apply();

    GameObject* card = Element(canvasObject, "Card", Vector2(0.0f), Vector2(860.0f, 520.0f));
    Picture(card, "Play/panel_final", Vector4(1.0f));
    // The component sits on the root, not on the canvas, so hiding the canvas does not deactivate
    // the component's own object.
    auto* self = root->AddComponent<ConfirmCard>();
    self->canvas_ = canvasObject;
    self->question_ = Label(card, Vector2(760.0f, 160.0f), 60, kQuestion);
    self->question_->gameObject()->transform()->SetLocalPosition(Vector3(0.0f, kQuestionY, 0.0f));
    self->detail_ = Label(card, Vector2(760.0f, 60.0f), 34, kDetail);
    // Label makes every text bold, so the detail line undoes that here.
    self->detail_->bold = false;
    self->detail_->gameObject()->SetName("Detail");
    self->detail_->gameObject()->transform()->SetLocalPosition(Vector3(0.0f, 35.0f, 0.0f));
    self->detailPicture_ =
        Picture(Element(card, "DetailPicture", Vector2(0.0f, 35.0f), Vector2(760.0f, 60.0f)), "", Vector4(1.0f));
    // The picture shares the detail line's place, so at most one of the two should be active.
    self->detailPicture_->gameObject()->SetActive(false);

    auto answer = [&](const char* button, float x, const char* plate, bool yes) {
        GameObject* o = Element(card, button, Vector2(x, -110.0f), Vector2(345.0f, 115.0f));
        Picture(o, plate, Vector4(1.0f));
        // The listener outlives Create, so it copies `self` and `yes`; the outer lambda may
        // capture by reference because it is used only in here.
        o->AddComponent<engine::ui::Button>()->listeners.push_back([self, yes] { self->Answer(yes); });
        return Label(o, Vector2(280.0f, 100.0f), 50, kLabel);
    };
    // The centres are 380 units apart and each button is 345 wide, which leaves a gap of 35.
    self->yes_ = answer("PbYes", -190.0f, "UI/pb_plate_gold", true);
    self->no_ = answer("PbNo", 190.0f, "UI/pb_plate_jade", false);
    // The keys' focus starts on the answer that changes nothing.
    self->no_->transform()->parent()->gameObject()->GetComponent<engine::ui::Button>()->defaultFocus = true;
    canvasObject->SetActive(false);
    return self;
}

void ConfirmCard::Ask(const std::string& question, const std::string& detail, const std::string& yesLabel,
                      const std::string& noLabel, std::function<void()> onYes, std::function<void()> onNo) {
    // Empty if the component was not made by Create or the canvas has been destroyed.
    if (!canvas_) return;
    question_->SetText(TwoLinesIfLong(question));
    question_->gameObject()->transform()->SetLocalPosition(
        Vector3(0.0f, detail.empty() ? kQuestionY : kQuestionOverDetailY, 0.0f));
    detail_->SetText(detail);
    detail_->gameObject()->SetActive(!detail.empty());
    // Clears a picture left by the question before, so ShowDetailAsPicture has to be called after
    // Ask.
    detailPicture_->gameObject()->SetActive(false);
    yes_->SetText(yesLabel);
    no_->SetText(noLabel);
    onYes_ = std::move(onYes);
    onNo_ = std::move(onNo);
    canvas_->SetActive(true);
}

void ConfirmCard::ShowDetailAsPicture(const std::string& sprite) {
    if (!canvas_) return;
    detailPicture_->SetSprite(engine::Resources::Load<engine::Sprite>(sprite));
    detailPicture_->gameObject()->SetActive(true);
    detail_->gameObject()->SetActive(false);
    // The question moves up even if Ask was given no detail, to make room for the picture.
    question_->gameObject()->transform()->SetLocalPosition(Vector3(0.0f, kQuestionOverDetailY, 0.0f));
}

void ConfirmCard::Close() {
    // Dropping the callbacks also releases whatever they captured.
    onYes_ = onNo_ = nullptr;
    if (canvas_) canvas_->SetActive(false);
}

bool ConfirmCard::shown() const { return canvas_ && canvas_->activeSelf(); }

void ConfirmCard::Answer(bool yes) {
    // A second answer to a card already closed is ignored, so no callback runs twice.
    if (!shown()) return;
    // Taken before the card closes, so a callback may ask the next question on the same card.
    std::function<void()> then = yes ? std::move(onYes_) : std::move(onNo_);
    // This also discards the callback of the answer that was not chosen.
    Close();
    if (then) then();
}

}  // namespace effects
