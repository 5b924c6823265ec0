// The heads-up display: level, tiles left, score, best, counts on the hint and reshuffle buttons,
// and the final panel.
#include "engine/Log.h"
#include "engine/Screen.h"
#include "levels/LevelTables.h"
#include "play/PlayScript.h"
#include "state/Board.h"
#include "state/Selection.h"

namespace play {

namespace {
constexpr const char* kPanel = "MenuPanel/Canvas/MenuPanel";

engine::GameObject* FindAny(const std::string& path) { return engine::GameObject::FindIncludingInactive(path); }

engine::ui::Text* TextAt(const std::string& path) {
    engine::GameObject* o = FindAny(path);
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

void Hide(const std::string& path) {
    if (engine::GameObject* o = FindAny(path)) o->SetActive(false);
}

// A label missing from the scene is skipped, so callers need no null checks.
void Write(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Records the colours as the scene defines them. ShowLook derives both states from this copy, so
// repeated dimming doesn't get darker each time and the usable look can be restored exactly.
PlayScript::ButtonLook CaptureLook(const std::string& path) {
    PlayScript::ButtonLook look;
    engine::GameObject* button = FindAny(path);
    if (!button) return look;
    for (auto* image : button->GetComponentsInChildren<engine::ui::Image>(true))
        look.images.emplace_back(image, image->color());
    for (auto* text : button->GetComponentsInChildren<engine::ui::Text>(true))
        look.texts.emplace_back(text, text->color());
    return look;
}

// A best score below the 5 points a result needs to count is no record yet: a dash says so.
std::string BestText(int best) { return best >= 5 ? std::to_string(best) : "\u2013"; }

// A button that cannot act reads darker and half see-through; it still takes the press, so that
// a tap on it never picks the tile behind it.
engine::Vector4 Dimmed(const engine::Vector4& c) { return engine::Vector4(engine::Vector3(c) * 0.55f, c.a * 0.6f); }

void ShowLook(const PlayScript::ButtonLook& look, bool usable) {
    for (const auto& [image, colour] : look.images)
        if (image) image->SetColor(usable ? colour : Dimmed(colour));
    for (const auto& [text, colour] : look.texts)
        if (text) text->SetColor(usable ? colour : Dimmed(colour));
}
}  // namespace

void PlayScript::InitMenuPanel() {
    const std::string panel = kPanel;
    if (!EditorMode) {
        Hide(panel + "/LoadButton");
        Hide(panel + "/SaveButton");
    }
    Hide(panel + "/TapToStartImage");

    if (RateWH < 0.51f) {
        if (engine::GameObject* p = FindAny(panel)) {
            engine::Vector3 pos = p->transform()->position();
            pos.y += static_cast<float>(engine::Screen::height()) / -2436.0f * 84.0f;
            p->transform()->SetPosition(pos);
        }
    }

    LevelObjText = TextAt(panel + "/LevelText");
    TileObjText = TextAt(panel + "/TilesText");
    ScoreObjText = TextAt(panel + "/ScoreText");
    BestObjText = TextAt(panel + "/BestText");
    ReshuffleObjText = TextAt(panel + "/PbReshuffle/Text");
    HintObjText = TextAt(panel + "/PbHint/Text");
    Write(HintObjText, "");
    HintLook = CaptureLook(panel + "/PbHint");
    ReshuffleLook = CaptureLook(panel + "/PbReshuffle");

    const int count = levels::LevelCount(state::Selection::SelChallenge);
    engine::Log::Info("InitMenuPanel " + std::to_string(SelLevel) + " " + std::to_string(count));

    std::string finalPanel;
    if (SelLevel >= count - 1) {
        Hide("FinalPanel");
        finalPanel = "Final1Panel";
    } else {
        Hide("Final1Panel");
        finalPanel = "FinalPanel";
    }
    FinalObjects = FindAny(finalPanel);
    FinalTimeObjText = TextAt(finalPanel + "/Canvas/ScoreText");
    FinalBestObjText = TextAt(finalPanel + "/Canvas/BestText");
    Write(FinalBestObjText, "");

    ShowFinalObjects(false);
}

void PlayScript::SetHintCountValue() {
    // HintCountOld holds the count last shown, which spares the text and colour updates on calls
    // where nothing changed. It must differ from HintCount beforehand for the first value to
    // appear.
    if (HintCount == HintCountOld) return;
    Write(HintObjText, std::to_string(HintCount));
    ShowLook(HintLook, HintCount > 0);
    HintCountOld = HintCount;
}

void PlayScript::SetReshuffleCountValue() {
    if (ReshuffleCount == ReshuffleCountOld) return;
    Write(ReshuffleObjText, std::to_string(ReshuffleCount));
    // At 0 it offers an ad for one more, so it never reads as spent.
    ShowLook(ReshuffleLook, true);
    ReshuffleCountOld = ReshuffleCount;
}

void PlayScript::ShowUI() {
    SetHintCountValue();
    SetReshuffleCountValue();
    Write(ScoreObjText, RunStep < 1100 ? std::string() : std::to_string(CurrentScoreo));
    Write(LevelObjText, std::to_string(SelLevel + 1));
    // Empty until the board is built (step 1100), then every tile left, down to 0.
    Write(TileObjText, RunStep <= 1100 ? std::string() : std::to_string(state::BoardSignals::CardAmount));
    Write(BestObjText, BestText(RecordScore));
}

void PlayScript::ShowFinalObjects(bool flag) {
    if (flag) {
        Write(FinalTimeObjText, std::to_string(CurrentScore));
        Write(FinalBestObjText, BestText(RecordScore));
    }
    if (FinalObjects) FinalObjects->SetActive(flag);
}

}  // namespace play
