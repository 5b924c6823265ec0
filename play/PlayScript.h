#pragma once
#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/OrbitFit.h"
#include "play/TapGesture.h"
#include "play/TileCursor.h"
#include "state/Play.h"

namespace effects {
class ConfirmCard;
}

namespace engine {
class AudioClip;
}
namespace effects {
class ConfirmCard;
}

namespace play {

// The play scene's controller: runs a level from the opening to the final panel, keeps the score
// and counters, writes the records, plays the sounds, serves the buttons and turns touch, mouse
// and keys into picks and camera moves. It drives the board (object "Scripts") only by message
// names and by reading the board's shared fields.
//
// The class is split by concern: PlayScript.cpp (creation and the frame), PlayFlow.cpp (step
// machine), PlayScore.cpp (tally, bonus, effects), PlayRecords.cpp, PlayInput.cpp,
// PlayView.cpp (the opening distance), PlayDisplay.cpp, PlayButtons.cpp, PlaySavedLevel.cpp (the
// level kept for Continue, leaving it).
class PlayScript : public engine::Behaviour, public state::PlayCounters {
public:
    // Its process-wide fields are inherited from state::PlayCounters.

    // Points of each bonus step; steps past the end count as the last.
    static constexpr int kBonusTable[10] = {50, 50, 100, 100, 200, 200, 300, 300, 500, 500};

    PlayScript();

    // --- Flow (PlayScript.cpp, PlayFlow.cpp) ---
    engine::Ref<engine::GameObject> CubeManager;  // the board object "Scripts"
    int SelLevel = 0;
    int SelDiff = 0;
    int RunStep = 1000;
    float StepCount = 0.0f;
    int GameOverType = 0;
    bool StartRunFlag = false;
    float KeyBusyTime = 0.5f;
    int CurrentScoreo = 0;  // the displayed tally
    int RecordScore = 0;
    int RecordCount = 0;
    float RotXStepVal = 0.0f;

    // Sound clips, set by the scene.
    std::shared_ptr<engine::AudioClip> audio_Start, audio_Paired, audio_Final, audio_Hint, audio_Reshuffle,
        audio_Clicked, audio_Error, audio_OhOh, audio_Good;

    void Awake() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

    void RunMainProc();
    // A tap while the tiles fly in lands them all at once (PlayFlow.cpp).
    void SkipFlyInOnTap();
    void PlaySound(int id);

    // --- Scoring, bonus and effects (PlayScore.cpp) ---
    engine::Vector3 BonusOrgPos{0.0f};
    engine::Vector3 BonusOrgSca{1.0f};
    int TargetObjMax = 6;

    void UpdateAddBonus();
    void InitBonus();
    void AddBonus(int idx);
    // A bonus graphic is still on the screen.
    bool BonusOnShow() const;
    // The longest the final card waits for a bonus graphic to end.
    static constexpr float kBonusHoldMax = 3.0f;
    float FinalHoldTime = 0.0f;
    void SrartParticle2();
    void FinalParticle();
    void SetHideTargetObj();

    // --- Records (PlayRecords.cpp) ---
    void ReadRecord(int ret, int rel);
    void WriteRecord(int ret, int rel, int val);
    void RememberEasyLevel() const;

    // --- Input (PlayInput.cpp) ---
    engine::Ref<engine::Camera> _camPlayer;
    float _fDistance = 200.0f;
    float CheckRayTime = 0.0f;
    float CheckTouchTime = 0.0f;
    float CheckTouchTime1 = 0.0f;
    float MoveEnableVal = 0.5f;
    bool MouseDownFlag = false;
    int TouchCountO = 0;
    float TouchOneTime = 0.0f;
    float TouchTwoTime = 0.0f;
    engine::Touch ScrTouch0, ScrTouch1;
    bool ScrZoom = false;
    float ScrTouchDistanceo = 0.0f;
    float ZoominTime = 0.0f;
    float ZoomoutTime = 0.0f;
    // Tells taps from turns; picks and whatever else answers a tap ask it.
    TapGesture Tap;
    // The flick: whether the last touch check turned the view with one finger, the rates it left,
    // the seconds since a motion last set a rate, and the rates of a flick running on (0 when none).
    bool ScrTouchTurning = false;
    float TouchRotX = 0.0f, TouchRotY = 0.0f;
    float TurnMotionTime = 99.0f;
    float FlickRotX = 0.0f, FlickRotY = 0.0f;

    void Checkray();
    void CheckMouse();
    void CheckTouch();
    void CheckKeyboard();
    // Held turning keys (WASD, Shift and the arrows), after the touch check has set the rates.
    void CheckKeyTurn();
    // The board as the keys' focus stop, with the tile cursor on it once the keys are used.
    void OfferKeyFocus();
    TileCursor Cursor;
    void UpdateCloseDistance(float dtime);

    // --- Display (PlayDisplay.cpp) ---
    float RateWH = 1.0f;
    engine::Ref<engine::ui::Text> LevelObjText, TileObjText, ScoreObjText, BestObjText;
    engine::Ref<engine::ui::Text> HintObjText, ReshuffleObjText;
    int HintCountOld = -1;
    int ReshuffleCountOld = -1;
    // The colours of a counter button as the scene made it (its picture, badge and count), so
    // that it can be dimmed while its count is 0 and shown as made again.
    struct ButtonLook {
        std::vector<std::pair<engine::Ref<engine::ui::Image>, engine::Vector4>> images;
        std::vector<std::pair<engine::Ref<engine::ui::Text>, engine::Vector4>> texts;
    };
    ButtonLook HintLook, ReshuffleLook;
    engine::Ref<engine::GameObject> FinalObjects;
    engine::Ref<engine::ui::Text> FinalTimeObjText, FinalBestObjText;

    // The parts of the screen the shape may fill at the opening, in pixels (x, y of the
    // bottom-left corner, width, height): clear of the top bar and the bottom buttons, inside a
    // margin of this part of the screen's short side.
    static constexpr float kViewMargin = 0.04f;
    std::vector<engine::Vector4> PlayAreas() const;
    // How the level opens (PlayView.cpp): the camera aimed at the middle of the shape's bounds
    // (relative to the orbit centre) and so far back that the shape, turned any way about the
    // orbit axis, fits the one of the play areas that shows it largest.
    struct OpeningView {
        engine::Vector4 area;
        engine::Vector3 aim{0.0f};
        float distance = 0.0f;
        bool aimed = false;
    };
    OpeningView FitOpeningView() const;
    engine::Vector4 PlayArea() const;
    float OpeningDistance() const;
    ViewTangents Tangents(const engine::Vector4& area) const;
    void SetUpOpeningView();
    // Turns the camera to show the shape's middle in the middle of the play area; returns the
    // fitted view.
    OpeningView AimAtShape();

    void InitMenuPanel();
    void ShowUI();
    void SetHintCountValue();
    void SetReshuffleCountValue();
    void ShowFinalObjects(bool flag);

    // --- Buttons (PlayButtons.cpp) ---
    void OnButtonNext();
    void OnButtonPlay();
    void OnButtonHome();
    // Home without the button lock-out: what Back (Escape, the phone's back key) does at any
    // moment of the level. Before the level's end it asks first (AskToLeave); after, it leaves.
    void GoHome();
    void OnButtonHint();
    void OnButtonReshuffle();
    void OnButtonSave();
    void OnButtonLoad();

    // --- The level kept for Continue, and leaving it (PlaySavedLevel.cpp) ---
    engine::Ref<effects::ConfirmCard> LeaveCard;  // "Leave this level?", set by the scene

    // True until the level's end, unless it was left.
    bool LevelUnfinished() const;
    // Writes the level as it stands (tiles, faces, score, counters) for Continue.
    void SaveLevel();
    // "Leave this level?": Leave abandons it, Stay goes on.
    void AskToLeave();
    // Back to the menu with nothing kept: no Continue, no result, no advertisement.
    void LeaveLevel();

    // --- The reshuffle offer (PlayButtons.cpp): at count 0 the reshuffle button offers a
    // rewarded ad, whose reward is one reshuffle. ---
    static constexpr const char* kReshuffleOfferName = "ReshuffleOffer";
    static constexpr const char* kReshuffleOfferQuestion = "Watch a short ad for a reshuffle?";
    engine::Ref<effects::ConfirmCard> ReshuffleOffer;
    void OfferReshuffleAd();
    // A reward the advertising code handed over becomes a reshuffle.
    void CollectReward();
    bool OfferShowing() const;

private:
    // Counters from the level the menu's Continue hands over, if it is this one.
    void TakeSavedCounters();
    // Saves again when a match or a spent counter changed what would be saved.
    void SaveOnChange();
    int leavingListener_ = 0;
    bool abandoned_ = false;
    int savedCards_ = -1, savedHints_ = -1, savedReshuffles_ = -1;

    void SendToBoard(const std::string& message, const engine::MessageArg& arg = 0);
    static bool ShiftHeld();
    // Countdowns of the frame step.
    void AdvanceTimers(float dt);
    // Turn rates from the motion axes of this frame; scale halves them for the mouse.
    void DragTurn(float scale);
    // Casts the picking ray through a tap and sends the board the tile it was meant for.
    void PickAt(engine::Vector2 at);
    // Slows a running flick by one frame.
    void Flick(float dt);
    // A selection from a damaged store must not read past the level table.
    void GuardLevelIndex();
    // Aims the camera again when the screen's size changed since it was last aimed.
    void KeepAimOnResize();
    engine::Vector2 aimedScreen_{0.0f};
    bool reaimNextFrame_ = false;
};

}  // namespace play
