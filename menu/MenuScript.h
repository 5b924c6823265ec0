#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "state/SavedLevel.h"
#include "state/Selection.h"

namespace engine {
class AudioClip;
}
namespace effects {
class AutoRotate;
}

namespace menu {

// The menu scene's controller. Its static fields are the shared selection and the record mirrors
// that carry the player's choices between scenes.
//
// The menu is made of 3D objects: four page groups under "TarMenuObjects" (main page, level grid,
// help, transition view), each shown by moving "CamTarget" in front of it; the camera rig follows
// that object. A tap casts a ray from the menu camera and the name of the object hit is the
// command.
class MenuScript : public engine::Behaviour, public state::Selection {
public:
    // Its process-wide fields are inherited from state::Selection.

    // Records the grid reads: more than the largest table, so every grid index has a slot.
    static constexpr int kRecordReadCount = 310;

    MenuScript();

    // Set in the scene.
    engine::Ref<engine::Camera> _camPlayer;
    float _fDistance = 1500.0f;

    bool LangZhFlag = false;
    float RateWH = 0.0f;
    engine::Ref<engine::GameObject> HelpDialogObject;
    int MainPage = 0;  // which page takes taps: 0 main page, 10 level grid, 40 help page
    engine::Ref<engine::GameObject> PbStyle, PbSound, PrivacyObj;
    // Shown when a level was left in play (closed, killed, sent away): Continue goes back to it.
    engine::Ref<engine::GameObject> PbContinue;
    std::optional<state::SavedLevel> SavedPlay;
    float StepCount = 0.1f;
    bool SettingChangeFlag = false;
    float CheckRayTime = 0.0f;
    int LevelObjMax = 16;
    int FrameMax = 16;
    engine::Ref<engine::GameObject> LevelFrameObj[16];
    engine::Ref<engine::GameObject> LevelLockObj[16];
    engine::Ref<engine::TextMesh> LevelName[16];
    engine::Ref<engine::TextMesh> LevelWins[16];
    engine::Ref<engine::TextMesh> LevelVal[16];
    engine::Ref<engine::GameObject> LevelCellObj[16];  // the cells, shaken when a locked one is tapped
    // Played on the menu's object when a locked level is tapped (with sound on).
    std::shared_ptr<engine::AudioClip> audio_Error;
    int MenuObjectMax = 4;
    int MenuObjIdx = 0;  // the page group in view: 0 main, 1 level grid, 2 help, 3 transition
    engine::Ref<engine::GameObject> MenuObjects[10];
    std::string MenuObjectsName[4] = {"MenuObjects", "LevelObjects", "HelpObjects", "ToChallengeObjects"};
    engine::Ref<effects::AutoRotate> AutoRotateScript;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Acts on the name of a picked object.
    void RunMainProc(const std::string& str);
    // true: the view to the start spot; false: to the current page group.
    void SetMenuShapePos(bool flag);
    // Redraws the 16 grid cells for the current mode and page.
    void SetLevelObjStatus();
    void SetStyleStatus();
    void SetSoundStatus();
    // Puts the sprite resource named str on gobj's sprite renderer.
    void ChangeSpriteRender(engine::GameObject* gobj, const std::string& str);
    // The Chinese form of a title or help picture ("Menu/title" gives "Menu/title_zh"), in
    // Traditional characters ("Menu/title_zh_hant") when the system reads them.
    static std::string ChinesePicture(const std::string& name);

    void InitGuiPanel();
    void InitLevelObject();
    void InitMenu();
    // The level kept in play, if it still fits its table (MenuContinue.cpp).
    void InitContinue();
    // Back into that level as it was.
    void ContinueLevel();

    // Saved progress and settings.
    static void ReadRecord();        // frontier and grid records of the current mode
    static void ReadSetting();       // style and sound
    static void ReadLevelSetting();  // grid page of the current mode
    void WriteSetting();             // grid page; style and sound only if changed in this visit
    // A changed setting is stored at once: a player may leave by the back key or close the
    // game from the main page, where no other write happens.
    static void StoreStyle();
    static void StoreSound();
    // Another copy of the game changed the store: the grid and the settings show its values
    // (a setting changed here and not yet stored stays).
    void OnStoreChanged();

    inline static const engine::Vector4 kLevelTextColor{0.866f, 0.866f, 0.866f, 1.0f};
    inline static const engine::Vector4 kNextLevelTextColor{1.0f, 0.9f, 0.5f, 1.0f};

private:
    void Checkray();
    void KeyBoardProc();
    // Back (Escape, the phone's back key): a sub-page returns to the main page; the main page
    // ends the game.
    void OnBackKey();
    void OpenChallenge(int mode);
    void PickCell(const std::string& str);
    // A locked cell answers a tap: it shakes and the error sound plays.
    void RefuseCell(int cell);
    engine::GameObject* CamTarget();

    engine::Ref<engine::GameObject> camTarget_;
    // OnGUI runs more than once a frame; a key press moves the view once.
    long keyFrame_ = -1;
};

}  // namespace menu
