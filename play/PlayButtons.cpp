// The play scene's on-screen buttons. Each is locked out while KeyBusyTime runs, so a double
// tap or a tap in the first moments of the scene does nothing.
#include "engine/Log.h"
#include "engine/Scene.h"
#include "levels/LevelTables.h"
#include "menu/MenuScript.h"
#include "play/PlayScript.h"
#include "startup/StartScript.h"

namespace {
constexpr float kButtonLockout = 0.75f;
constexpr float kEditorLockout = 2.75f;
constexpr float kTouchHold = 0.3f;
}  // namespace

void PlayScript::OnButtonNext() {
    if (KeyBusyTime > 0) return;
    const int diff = MenuScript::SelDiff >= 0 && MenuScript::SelDiff < 5 ? MenuScript::SelDiff : 0;
    engine::Log::Info("OnButtonNext  " + std::to_string(MenuScript::SelLevel) + " " +
                      std::to_string(MenuScript::MaxLevel[diff]));
    KeyBusyTime = kButtonLockout;
    MenuScript::SelLevel += 1;
    StartScript::InterstitialShowFlag = true;
    if (MenuScript::SelLevel < LevelCount(MenuScript::SelChallenge)) {
        engine::SceneManager::LoadScene("MainGame");
    } else {
        MenuScript::SelLevel = 0;
        engine::Log::Info("GUI Run to menu");
        engine::SceneManager::LoadScene("Level");
    }
}

void PlayScript::OnButtonPlay() {
    if (KeyBusyTime > 0) return;
    engine::Log::Info("GUI Play");
    engine::Log::Info("Play Again");
    KeyBusyTime = kButtonLockout;
    StartScript::InterstitialShowFlag = true;
    engine::SceneManager::LoadScene("MainGame");
}

void PlayScript::OnButtonHome() {
    if (KeyBusyTime > 0) return;
    GoHome();
}

void PlayScript::GoHome() {
    engine::Log::Info("GUI Home");
    KeyBusyTime = kButtonLockout;
    StartScript::BannerViewReloadFlag = true;
    StartScript::InterstitialShowFlag = true;
    engine::SceneManager::LoadScene("Menu");
}

void PlayScript::OnButtonHint() {
    if (KeyBusyTime > 0 || HintCount <= 0 || !StartRunFlag) return;
    engine::Log::Info("GUI Hint");
    CheckTouchTime = kTouchHold;
    CheckTouchTime1 = kTouchHold;
    KeyBusyTime = kButtonLockout;
    SendToBoard("SetHint", 0);
}

void PlayScript::OnButtonReshuffle() {
    if (KeyBusyTime > 0 || ReshuffleCount <= 0 || !StartRunFlag) return;
    engine::Log::Info("GUI Reshuffle");
    CheckTouchTime = kTouchHold;
    CheckTouchTime1 = kTouchHold;
    KeyBusyTime = kButtonLockout;
    SendToBoard("SetReshuffle", 0);
}

void PlayScript::OnButtonSave() {
    if (KeyBusyTime > 0) return;
    SendToBoard("EditorSaveData", 0);
    KeyBusyTime = kEditorLockout;
}

void PlayScript::OnButtonLoad() {
    if (KeyBusyTime > 0) return;
    SendToBoard("EditorLoadData", 0);
    KeyBusyTime = kEditorLockout;
}
