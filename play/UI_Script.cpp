/*
 * Lays out a title image, a progress bar and four texts at Start, then copies the current strings
 * and bar value into them at each OnGUI. Sizes and offsets are written for a screen 1080 pixels
 * wide and multiplied by ScaleRateX, which Start must set before it calls the position methods.
 * Heights are measured down from the top edge by subtracting from the screen height. OnGUI does
 * not repeat the placement, and objects that were not found are skipped.
 */
#include "play/UI_Script.h"

#include <cmath>
#include <sstream>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace play {

namespace {
void SetText(const engine::Ref<engine::GameObject>& o, const std::string& s) {
    if (!o) return;
    if (auto* t = o->GetComponent<engine::ui::Text>()) t->SetText(s);
}

void SetRectSize(engine::GameObject* o, float w, float h) {
    if (auto* r = o->GetComponent<engine::ui::RectTransform>()) r->SetSize(engine::Vector2(w, h));
}
}  // namespace

// Registers the handler under a text name, which does not follow if the method is renamed.
UI_Script::UI_Script() { on("BottonProc1", &UI_Script::BottonProc1); }

void UI_Script::Start() {
    // Strings left from before are dropped, so OnGUI shows blank texts until new ones are set.
    UiTextLevelStr.clear();
    UiTextTilesStr.clear();
    UiTextTimeStr.clear();
    UiTextBestStr.clear();

    UiTitleImageObject = engine::GameObject::Find("/Canvas/TitleImage");
    UiProgressBarBackObject = engine::GameObject::Find("/Canvas/ProgressBarBack");
    UiProgressBarObject = engine::GameObject::Find("/Canvas/ProgressBar");
    UiTextLevelObject = engine::GameObject::Find("/Canvas/TextLevel");
    UiTextTilesObject = engine::GameObject::Find("/Canvas/TextTiles");
    UiTextTimeObject = engine::GameObject::Find("/Canvas/TextTime");
    UiTextBestObject = engine::GameObject::Find("/Canvas/TextBest");

    // A screen 540 pixels wide gives 0.5, which halves every offset and size below.
    ScaleRateX = static_cast<float>(engine::Screen::width()) / 1080.0f;
    SetTitilePosition(UiTitleImageObject);
    SetProgressBarBackPosition(UiProgressBarBackObject);
    SetProgressBarPosition(UiProgressBarObject);
    SetTextPosition();
}

void UI_Script::SetTitilePosition(engine::GameObject* obj) {
    if (!obj) return;
    const float s = ScaleRateX;
    const float h = static_cast<float>(engine::Screen::height());
    obj->transform()->SetLocalScale(engine::Vector3(s, s, 1.0f));
    // At scale 1 on a screen 1920 high, y is 1920 - 72.5 = 1847.5, the middle of a 145-pixel strip
    // along the top.
    obj->transform()->SetPosition(
        engine::Vector3(static_cast<float>(engine::Screen::width() / 2), h - 145.0f * s * 0.5f, 0.0f));
}

void UI_Script::SetProgressBarBackPosition(engine::GameObject* obj) {
    const float s = ScaleRateX;
    // Comes to 135 pixels at scale 1. The log line is written before the null check, so it appears
    // even when the bar's back is absent.
    const float offset = 145.0f * s - 10.0f * s;
    std::ostringstream line;
    line << "Screen = " << engine::Screen::width() << " " << engine::Screen::height() << " " << s << " " << offset;
    engine::Log::Info(line.str());
    if (!obj) return;
    const float h = static_cast<float>(engine::Screen::height());
    obj->transform()->SetLocalScale(engine::Vector3(1.0f, s, 2.0f));
    obj->transform()->SetPosition(engine::Vector3(35.0f * s, h - offset, 0.0f));
    SetRectSize(obj, 900.0f * s, 22.0f * s);
}

void UI_Script::SetProgressBarPosition(engine::GameObject* obj) {
    if (!obj) return;
    const float s = ScaleRateX;
    const float h = static_cast<float>(engine::Screen::height());
    obj->transform()->SetLocalScale(engine::Vector3(1.0f, s, 2.0f));
    // The same point as the bar's back, 135 * s below the top; the two must change together or the
    // bar leaves its frame.
    obj->transform()->SetPosition(engine::Vector3(35.0f * s, h - 145.0f * s + 10.0f * s, 0.0f));
    SetRectSize(obj, 900.0f * s, 20.0f * s);
}

void UI_Script::SetTextPosition() {
    const float s = ScaleRateX;
    const float h = static_cast<float>(engine::Screen::height());
    // The order must match TextLocXY, which holds an x, y pair for each text: the time text, at
    // index 2, reads entries 4 and 5.
    engine::GameObject* texts[4] = {UiTextLevelObject, UiTextTilesObject, UiTextTimeObject, UiTextBestObject};
    for (int i = 0; i < 4; ++i) {
        if (!texts[i]) continue;
        texts[i]->transform()->SetPosition(engine::Vector3(TextLocXY[2 * i] * s, h - TextLocXY[2 * i + 1] * s, 0.0f));
        // Rounded down to a whole size: a scale of 0.7 gives 30.8, so 30.
        if (auto* t = texts[i]->GetComponent<engine::ui::Text>())
            t->SetFontSize(static_cast<int>(std::floor(44.0f * s)));
    }
}

void UI_Script::OnGUI() {
    // The level text stands for the whole set: without it neither the other texts nor the bar are
    // refreshed.
    if (!UiTextLevelObject) return;
    SetText(UiTextLevelObject, UiTextLevelStr);
    SetText(UiTextTilesObject, UiTextTilesStr);
    SetText(UiTextTimeObject, UiTextTimeStr);
    SetText(UiTextBestObject, UiTextBestStr);
    if (UiProgressBarObject) {
        // Progress is the bar's x scale, so 0.25 shows a quarter of its width. The value is not
        // clamped here; whoever sets it must keep it within 0 to 1.
        engine::Vector3 wanted(ProgressBarVal, 1.0f, 1.0f);
        if (UiProgressBarObject->transform()->localScale() != wanted)
            UiProgressBarObject->transform()->SetLocalScale(wanted);
    }
}

void UI_Script::BottonProc1() { engine::Log::Info("B1 OK"); }

}  // namespace play
