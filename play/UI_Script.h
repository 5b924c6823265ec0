#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "state/Play.h"

namespace play {

// A title, a progress bar and four texts laid out for the screen width (reference 1080 pixels),
// showing the shared strings and bar value.
class UI_Script : public engine::Behaviour, public state::PlayDisplay {
public:
    // Its process-wide fields are inherited from state::PlayDisplay.

    engine::Ref<engine::GameObject> UiTitleImageObject, UiProgressBarBackObject, UiProgressBarObject;
    engine::Ref<engine::GameObject> UiTextLevelObject, UiTextTilesObject, UiTextTimeObject, UiTextBestObject;
    float ScaleRateX = 1.0f;
    float TextLocXY[10] = {167, 60, 540, 60, 167, 125, 540, 125, 0, 0};

    UI_Script();
    void Start() override;
    void OnGUI() override;

    void SetTitilePosition(engine::GameObject* obj);
    void SetProgressBarBackPosition(engine::GameObject* obj);
    void SetProgressBarPosition(engine::GameObject* obj);
    void SetTextPosition();
    void BottonProc1();
};

}  // namespace play
