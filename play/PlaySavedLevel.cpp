// The level in play kept in the data directory, so that Continue in the menu brings it back as
// it was after the game was closed, killed or sent away; and leaving a level on purpose, which
// keeps nothing.
#include "effects/ConfirmCard.h"
#include "engine/AppLifecycle.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "levels/LevelFormat.h"
#include "levels/LevelTables.h"
#include "play/PlayScript.h"
#include "state/Board.h"
#include "state/SavedLevel.h"
#include "state/Selection.h"
#include "state/Startup.h"

namespace play {

namespace {
constexpr float kButtonLockout = 0.75f;
}  // namespace

void PlayScript::TakeSavedCounters() {
    const std::optional<state::SavedLevel>& saved = state::LevelInPlay::Resume;
    if (!saved || saved->mode != state::Selection::SelChallenge || saved->level != SelLevel) return;
    HintCount = saved->hints;
    ReshuffleCount = saved->reshuffles;
    CurrentScore = CurrentScoreo = saved->score;
}

bool PlayScript::LevelUnfinished() const { return !abandoned_ && GameOverType == 0; }

void PlayScript::SaveLevel() {
    // Before the build the board's tiles are not yet this level's.
    if (!LevelUnfinished() || RunStep <= 1100 || state::LevelInPlay::BoardTiles.empty()) return;
    state::SavedLevel l;
    l.mode = state::Selection::SelChallenge;
    l.level = SelLevel;
    const std::string_view shape = levels::LevelString(l.mode, l.level);
    l.tileCount = levels::LevelTileCount(shape);
    l.shape = state::ShapeDigest(shape);
    l.score = std::max(CurrentScore, 0);
    l.hints = HintCount;
    l.reshuffles = ReshuffleCount;
    l.style = state::Selection::SelStyle;
    l.series = state::LevelInPlay::BoardSeries;
    l.sinceMatch = state::LevelInPlay::BoardSinceMatch;
    l.tiles = state::LevelInPlay::BoardTiles;
    state::LevelInPlay::Save(l);
    savedCards_ = state::BoardSignals::CardAmount;
    savedHints_ = HintCount;
    savedReshuffles_ = ReshuffleCount;
}

void PlayScript::SaveOnChange() {
    // The last match of a level is not kept: the record written at its end replaces it, and
    // until then the save of the match before it stands.
    if (!LevelUnfinished() || RunStep <= 1100 || state::BoardSignals::CardAmount <= 0) return;
    if (state::BoardSignals::CardAmount != savedCards_ || HintCount != savedHints_ ||
        ReshuffleCount != savedReshuffles_)
        SaveLevel();
}

void PlayScript::AskToLeave() {
    if (!LeaveCard) {
        LeaveLevel();
        return;
    }
    if (LeaveCard->shown()) return;
    LeaveCard->Ask("Leave this level?", "Your progress in this level will be lost.", "Leave", "Stay",
                   [this] { LeaveLevel(); });
    if (state::StartupFlags::LangZhFlag) {
        const bool traditional = engine::Application::systemLanguage() == engine::SystemLanguage::ChineseTraditional;
        LeaveCard->ShowDetailAsPicture(traditional ? "Play/leave_note_zh_hant" : "Play/leave_note_zh");
    }
}

void PlayScript::LeaveLevel() {
    engine::Log::Info("GUI Home");
    engine::Log::Info("Level left before its end");
    KeyBusyTime = kButtonLockout;
    abandoned_ = true;
    state::LevelInPlay::Resume.reset();
    state::LevelInPlay::Clear();
    // The menu gets its banner back; no interstitial: leaving a level shows no advertisement,
    // not even the one asked for as it started, if it has not come yet.
    state::StartupFlags::BannerViewReloadFlag = true;
    state::StartupFlags::InterstitialShowFlag = false;
    engine::SceneManager::LoadScene("Menu");
}

void PlayScript::OnDestroy() {
    engine::AppLifecycle::Unlisten(leavingListener_);
    engine::AppLifecycle::SetBackGuarded(false);
    engine::AppLifecycle::TakeBack();
    state::LevelInPlay::Resume.reset();
}

}  // namespace play
