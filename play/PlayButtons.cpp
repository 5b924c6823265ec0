// The play scene's on-screen buttons. Each is locked out while KeyBusyTime runs, so a double
// tap or a tap in the first moments of the scene does nothing.
#include "effects/ConfirmCard.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "levels/LevelTables.h"
#include "play/PlayScript.h"
#include "state/Selection.h"
#include "state/Startup.h"

namespace play {

namespace {
constexpr float kButtonLockout = 0.75f;
constexpr float kEditorLockout = 2.75f;
// Seconds, counted down by CheckMouse and CheckTouch, for which a hint or reshuffle press holds
// off turning and zooming by gesture.
constexpr float kTouchHold = 0.3f;
}  // namespace

void PlayScript::OnButtonNext() {
    if (KeyBusyTime > 0) return;
    // Only the log line uses diff; a difficulty outside 0 to 4 reads entry 0, so the index stays
    // in range.
    const int diff = state::Selection::SelDiff >= 0 && state::Selection::SelDiff < 5 ? state::Selection::SelDiff : 0;
    engine::Log::Info("OnButtonNext  " + std::to_string(state::Selection::SelLevel) + " " +
                      std::to_string(state::Selection::MaxLevel[diff]));
    KeyBusyTime = kButtonLockout;
    // Raised before the test, so it names the level to open: of 20 levels, index 18 becomes 19 and
    // loads, while 19 becomes 20, is reset to 0 and leads to the Level scene.
    state::Selection::SelLevel += 1;
    state::StartupFlags::InterstitialShowFlag = true;
    if (state::Selection::SelLevel < levels::LevelCount(state::Selection::SelChallenge)) {
        engine::SceneManager::LoadScene("MainGame");
    } else {
        state::Selection::SelLevel = 0;
        engine::Log::Info("GUI Run to menu");
        engine::SceneManager::LoadScene("Level");
    }
}

void PlayScript::OnButtonPlay() {
    if (KeyBusyTime > 0) return;
    engine::Log::Info("GUI Play");
    engine::Log::Info("Play Again");
    KeyBusyTime = kButtonLockout;
    state::StartupFlags::InterstitialShowFlag = true;
    engine::SceneManager::LoadScene("MainGame");
}

void PlayScript::OnButtonHome() {
    if (KeyBusyTime > 0) return;
    GoHome();
}

// Does not look at KeyBusyTime itself; OnButtonHome does that before calling. An unfinished level
// gets the question instead, and returns before the lockout or a flag is set.
void PlayScript::GoHome() {
    if (LevelUnfinished()) {
        AskToLeave();
        return;
    }
    engine::Log::Info("GUI Home");
    KeyBusyTime = kButtonLockout;
    state::StartupFlags::BannerViewReloadFlag = true;
    state::StartupFlags::InterstitialShowFlag = true;
    engine::SceneManager::LoadScene("Menu");
}

void PlayScript::OnButtonHint() {
    if (KeyBusyTime > 0 || HintCount <= 0 || !StartRunFlag) return;
    engine::Log::Info("GUI Hint");
    CheckTouchTime = kTouchHold;
    CheckTouchTime1 = kTouchHold;
    KeyBusyTime = kButtonLockout;
    // HintCount is not lowered here; this only passes the request to the board.
    SendToBoard("SetHint", 0);
}

void PlayScript::OnButtonReshuffle() {
    if (KeyBusyTime > 0 || !StartRunFlag) return;
    // At 0 the press leads to the ad offer, whereas a hint press at 0 is ignored.
    if (ReshuffleCount <= 0) {
        OfferReshuffleAd();
        return;
    }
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

void PlayScript::OfferReshuffleAd() {
    // Set ahead of both outcomes, so a quick second tap neither repeats the error sound nor asks
    // again.
    KeyBusyTime = kButtonLockout;
    if (state::StartupFlags::RewardStatus != state::StartupFlags::ST_LOADED) {
        // Nothing to offer yet: one is asked for, and the button says no for now.
        engine::Log::Info("GUI Reshuffle: no rewarded ad is ready");
        state::StartupFlags::RewarReloadFlag = true;
        PlaySoundIdx = SD_Error;
        return;
    }
    if (!ReshuffleOffer) ReshuffleOffer = effects::ConfirmCard::Create(kReshuffleOfferName);
    engine::Log::Info("GUI Reshuffle offer");
    ReshuffleOffer->Ask(kReshuffleOfferQuestion, "Watch", "Not now", [] {
        engine::Log::Info("GUI Reshuffle ad");
        // Agreeing only asks for the ad; ReshuffleCount changes when CollectReward later finds
        // GetRewardAmountFlag set.
        state::StartupFlags::RewarShowFlag = true;
    });
}

void PlayScript::CollectReward() {
    if (!state::StartupFlags::GetRewardAmountFlag) return;
    // Cleared as it is taken, so one raised flag adds one reshuffle however often this is called.
    state::StartupFlags::GetRewardAmountFlag = false;
    ReshuffleCount += 1;
    engine::Log::Info("Reward: one reshuffle");
    // The next offer needs an ad of its own.
    state::StartupFlags::RewarReloadFlag = true;
}

// The card is created by the first offer, so the null test makes this false until then.
bool PlayScript::OfferShowing() const { return ReshuffleOffer && ReshuffleOffer->shown(); }

}  // namespace play
