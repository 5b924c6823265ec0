// The step machine of one level: opening, fly-in, play, end.
#include <algorithm>

#include "engine/Announcer.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ReducedMotion.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "play/FreeLookCam.h"
#include "play/PlayScript.h"
#include "state/Board.h"
#include "state/SavedLevel.h"
#include "state/Spoken.h"
#include "state/Startup.h"

namespace play {

void PlayScript::SkipFlyInOnTap() {
    // From the build (step 1100) until the tiles are in place.
    if (RunStep <= 1100 || RunStep > 1110 || state::BoardSignals::RunPathFlag) return;
    if (!engine::Input::GetMouseButtonDown(0)) return;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    if (engine::ui::EventSystem::ButtonAt(engine::Vector2(pointer.x, pointer.y))) return;
    engine::Log::Info("Fly-in skipped");
    SendToBoard("SkipFlyIn", 0);
    // The opening's spin and waits go with it; play begins after the usual short hand-over.
    FreeLookCam::RotXVal = 0.0f;
    RotXStepVal = 0.0f;
    RunStep = 1110;
    StepCount = 0.0f;
}

void PlayScript::RunMainProc() {
    const bool waiting = StepCount > 0;
    switch (RunStep) {
        case 1000:
            StepCount = 0.2f;
            RunStep = 1001;
            break;
        case 1001:
            StepCount = -0.1f;
            RunStep = 1100;
            break;
        case 1100:
            if (waiting) break;
            SendToBoard("Start0", SelLevel);
            GameOverType = 0;
            StepCount = 1.5f;
            RunStep = 1101;
            break;
        case 1101:
            if (waiting) break;
            PlaySound(SD_Start);
            SrartParticle2();
            StepCount = 1.0f;
            RunStep = 1102;
            break;
        case 1102:
            if (waiting) break;
            GameOverType = 0;
            StepCount = 0.2f;
            RotXStepVal = engine::ReducedMotion::On() ? 0.0f : 0.075f;  // the opening spin
            RunStep = 1103;
            break;
        case 1103:
            // The opening spin runs every frame of the step, the wait only holds the hand-over.
            RotXStepVal = std::max(RotXStepVal - 0.003f, 0.0f);
            FreeLookCam::RotXVal += RotXStepVal;
            if (waiting) break;
            StepCount = 0.1f;
            GameOverType = 0;
            FreeLookCam::RotXVal = 0.0f;
            RunStep = 1110;
            break;
        case 1110:
            if (waiting || !state::BoardSignals::RunPathFlag) break;
            StepCount = 0.75f;
            state::StartupFlags::InterstitialReloadFlag = true;
            // A rewarded ad at hand for the reshuffle offer.
            if (state::StartupFlags::RewardStatus != state::StartupFlags::ST_LOADED)
                state::StartupFlags::RewarReloadFlag = true;
            RunStep = 1111;
            break;
        case 1111:
            if (waiting) break;
            StartRunFlag = true;
            StepCount = -1.0f;
            GameOverType = 0;
            CheckTouchTime1 = -1.0f;
            RunStep = 1112;
            break;
        case 1112: break;  // the level is played; the frame's end check moves on
        case 10000:
            GameOverType = 2;
            FinalHoldTime = kBonusHoldMax;
            RunStep = 10100;
            break;
        case 10100:
            // The final score is every point earned: the tally only shows it, and at a slow frame
            // rate it is still counting when the board is cleared. It goes on counting under the
            // final card, which shows the whole score at once.
            if (waiting) break;
            // A bonus won by the last matches ends before the card comes over it.
            FinalHoldTime -= engine::Time::deltaTime();
            if (FinalHoldTime > 0.0f && BonusOnShow()) break;
            RunStep = 10200;
            break;
        case 10200:
            if (waiting) break;
            WriteRecord(SelDiff, SelLevel, CurrentScore);
            state::LevelInPlay::Clear();  // finished: nothing to continue
            ShowFinalObjects(true);
            PlaySound(SD_Final);
            FinalParticle();
            engine::Announcer::Announce(state::ClearedSpoken(CurrentScore));
            StepCount = 2.0f;
            StartRunFlag = false;
            RunStep = 10201;
            break;
        default: break;  // 10201: the final panel's buttons lead on
    }
}

}  // namespace play
