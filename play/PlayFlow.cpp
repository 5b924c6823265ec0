// The step machine of one level: opening, fly-in, play, end.
#include <algorithm>

#include "engine/Announcer.h"
#include "engine/ReducedMotion.h"
#include "play/FreeLookCam.h"
#include "play/PlayScript.h"
#include "state/Board.h"
#include "state/SavedLevel.h"
#include "state/Spoken.h"
#include "state/Startup.h"

namespace play {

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
            RunStep = 10100;
            break;
        case 10100:
            // The final score is every point earned: the tally only shows it, and at a slow frame
            // rate it is still counting when the board is cleared. It goes on counting under the
            // final card, which shows the whole score at once.
            if (waiting) break;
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
