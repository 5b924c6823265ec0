/*
 * Sets a level up once in Awake, then advances it a frame at a time in Update. A frame first
 * serves Back, which ends it early, then queued sounds, bonuses and rewards, then the board's
 * final flag, the timers and the step machine, and last the player's input. The board and this
 * class meet through shared static fields and named messages, so requests such as PlaySoundIdx are
 * picked up here and cleared. Setup order matters: the level index is checked before anything uses
 * it, and saved counters are applied after the defaults.
 */
#include "play/PlayScript.h"

#include <algorithm>

#include "effects/ConfirmCard.h"
#include "engine/Announcer.h"
#include "engine/AppLifecycle.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "levels/CameraReach.h"
#include "levels/LevelTables.h"
#include "play/ProtectCameraFromWallClip.h"
#include "state/Board.h"
#include "state/Choices.h"
#include "state/Selection.h"
#include "state/Spoken.h"
#include "state/Startup.h"

namespace play {

// Binds each handler to its message name. The string is what a sender must match, so renaming a
// method alone changes nothing for the buttons.
PlayScript::PlayScript() {
    on("OnButtonNext", &PlayScript::OnButtonNext);
    on("OnButtonPlay", &PlayScript::OnButtonPlay);
    on("OnButtonHome", &PlayScript::OnButtonHome);
    on("OnButtonHint", &PlayScript::OnButtonHint);
    on("OnButtonReshuffle", &PlayScript::OnButtonReshuffle);
    on("OnButtonSave", &PlayScript::OnButtonSave);
    on("OnButtonLoad", &PlayScript::OnButtonLoad);
}

void PlayScript::GuardLevelIndex() {
    const int count = levels::LevelCount(state::Selection::SelChallenge);
    // Valid indexes run from 0 to count - 1, so with 40 levels index 40 falls back to 0. Both
    // copies of the index are reset, and this happens before RememberEasyLevel could store a bad
    // one.
    if (SelLevel >= 0 && SelLevel < count) return;
    engine::Log::Info("Level index " + std::to_string(SelLevel) + " is outside the " + std::to_string(count) +
                      " levels of mode " + std::to_string(state::Selection::SelChallenge) + ": starting level 0");
    SelLevel = 0;
    state::Selection::SelLevel = 0;
}

void PlayScript::Awake() {
    state::StartupFlags::BannerViewCloseFlag = true;
    state::StartupFlags::InterstitialReloadFlag = true;

    CubeManager = engine::GameObject::Find("Scripts");
    // Both sides are cast first, since an integer division would turn 1920 by 1080 into 1 instead
    // of about 1.78.
    RateWH = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    if (!_camPlayer) _camPlayer = engine::Camera::main();
    if (!gameObject()->GetComponent<engine::AudioSource>()) gameObject()->AddComponent<engine::AudioSource>();

    SelDiff = state::Selection::SelDiff;
    SelLevel = state::Selection::SelLevel;
    GuardLevelIndex();

    InitMenuPanel();
    InitBonus();

    SetUpOpeningView();

    ReadRecord(SelDiff, SelLevel);
    RememberEasyLevel();

    ReshuffleCount = 0;
    HintCount = 3;
    SetHintCountValue();
    SetReshuffleCountValue();

    // Clears the count left by the level before. SaveOnChange saves nothing while it is 0.
    state::BoardSignals::CardAmount = 0;
    ShowUI();

    CheckTouchTime1 = 3.0f;
    GameOverType = 0;
    RunStep = 1000;
    CurrentScore = 0;
    // Must follow the defaults above, because it overwrites hints, reshuffles, score and tally
    // when the saved level is this one.
    TakeSavedCounters();

    // Closed, killed or sent away, the game can go on with this level from the menu.
    leavingListener_ = engine::AppLifecycle::Listen([this] { SaveLevel(); });
    // A browser's back gesture asks before leaving, as Back does.
    engine::AppLifecycle::SetBackGuarded(true);
    engine::Announcer::Announce(state::SceneSpoken("MainGame", SelLevel + 1));
}

void PlayScript::AdvanceTimers(float dt) {
    // Countdowns run until they drop below 0, so a negative value means the time is up. The
    // count-up timers stop growing once they reach 99.
    if (KeyBusyTime >= 0) KeyBusyTime -= dt;
    if (TouchOneTime < 99) TouchOneTime += dt;
    if (TouchTwoTime < 99) TouchTwoTime += dt;
    if (StepCount >= 0) {
        StepCount -= dt;
        engine::Time::WakeAfter(StepCount);
    }
    if (TurnMotionTime < 99) TurnMotionTime += dt;
}

void PlayScript::Update() {
    const float dt = engine::Time::deltaTime();
    KeepAimOnResize();
    // A key cannot be carried over from the scene before, so Back needs no lock-out. Back while
    // a question is shown answers it with its no.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) || engine::AppLifecycle::TakeBack()) {
        // The leave question is answered before the reshuffle offer, and only with neither shown
        // does Back ask to go home.
        if (LeaveCard && LeaveCard->shown()) LeaveCard->No();
        else if (OfferShowing()) ReshuffleOffer->No();
        else GoHome();
        // The rest of the frame is skipped, so timers, steps and input stand still for it.
        return;
    }
    // Holds one request, with 0 meaning none; a later request in the same frame replaces an
    // earlier one.
    if (PlaySoundIdx >= 1) {
        PlaySound(PlaySoundIdx);
        PlaySoundIdx = 0;
    }
    UpdateAddBonus();
    UpdateCloseDistance(dt);
    CollectReward();

    // Fires once, since GameOverType leaves 0 here. From then on LevelUnfinished is false and
    // nothing more is saved. The step machine takes up step 10000 on the next frame.
    if (GameOverType == 0 && StartRunFlag && state::BoardSignals::FinalFlag) {
        RunStep = 10000;
        GameOverType = 2;
        return;
    }

    AdvanceTimers(dt);
    Tap.Update(dt);
    SkipFlyInOnTap();
    RunMainProc();
    // Runs ahead of the input checks, so a change they cause is noticed here on the next frame.
    SaveOnChange();

    // A question takes the screen: nothing under it moves the board or the camera.
    if (StartRunFlag && !(LeaveCard && LeaveCard->shown()) && !OfferShowing()) {
        CheckKeyboard();
        Checkray();
        CheckMouse();
        CheckTouch();
        CheckKeyTurn();
    }
    OfferKeyFocus();
}

void PlayScript::OnGUI() { ShowUI(); }

void PlayScript::SendToBoard(const std::string& message, const engine::MessageArg& arg) {
    if (CubeManager) CubeManager->SendMessage(message, arg);
}

// Plays nothing for a negative or unknown id or with sound switched off. Each clip has its own
// base level, multiplied by the player's scale: 0.5 at a scale of 0.5 plays at 0.25.
void PlayScript::PlaySound(int id) {
    if (id < 0 || !state::Selection::SelSound) return;
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 0.0f;
    switch (id) {
        case SD_Start: clip = audio_Start, volume = 0.5f; break;
        case SD_Paired: clip = audio_Paired, volume = 0.75f; break;
        case SD_Final: clip = audio_Final, volume = 0.7f; break;
        case SD_Hint: clip = audio_Hint, volume = 0.75f; break;
        case SD_Reshuffle: clip = audio_Reshuffle, volume = 0.75f; break;
        // Heard at every tile taken, so it sits below the other sounds.
        case SD_Clicked: clip = audio_Clicked, volume = 0.5f; break;
        case SD_Error: clip = audio_Error, volume = 0.75f; break;
        case SD_OhOh: clip = audio_OhOh, volume = 0.75f; break;
        case SD_Good: clip = audio_Good, volume = 0.45f; break;
        default: return;
    }
    if (auto* source = gameObject()->GetComponent<engine::AudioSource>())
        source->PlayOneShot(clip, volume * state::SoundScale());
}

}  // namespace play
