#pragma once
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "state/Selection.h"

namespace menu {

// The level browser's controller (scene "Level"): one Easy level at a time as a turning 3D
// preview with its record line. Taps on the preview start the level; six buttons page, pick a
// random level or go home.
class LevelScript : public engine::Behaviour, public state::EasyRecords {
public:
    // Its process-wide fields are inherited from state::EasyRecords.

    LevelScript();

    // Set in the scene.
    engine::Ref<engine::Camera> _CamObjPlayer;
    float _fDistance = 200.0f;

    float KeyBusyTime = 0.0f;  // button cool-down
    engine::Ref<engine::ui::Text> ObjTextMessage;
    int LCamPosMax = 1;  // preview slots, that is, levels a page
    engine::Ref<engine::GameObject> LCamManager[10];
    int SelPage = 0;  // with one slot a page: the level index on show
    int SelDiff = 0;
    int SelLevel = 0;
    int SelMaxLevel = 100;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    void OnButtonFastLeft();
    void OnButtonFastRight();
    void OnButtonLeft();
    void OnButtonRight();
    void OnButtoReshuffle();
    void OnButtonHome();

    void SetNewCube();
    void CreateAllCube(int page);
    void RemoveAllCube();
    void ShowMessage(int val);

    void ReadSetting();
    void WriteSetting();
    void ReadRecord(int ret, int max);

private:
    void CheckObjRay();
    // Starts a button press: false while the cool-down runs.
    bool TakeButton(float busyTime);
    int Slots() const;

    long pickFrame_ = -1;
};

}  // namespace menu
