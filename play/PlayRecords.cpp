// Reading and writing the records of the level being played.
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "play/PlayScript.h"
#include "state/RecordKeys.h"
#include "state/Selection.h"

namespace play {

void PlayScript::RememberEasyLevel() const {
    // The level browser opens on the level stored here: the Easy level played last, however it
    // was reached (from the browser, or by Next from the level before).
    if (state::Selection::SelChallenge != 0) return;
    engine::PreferenceStore::Current().SetInt(state::RecordKeys::SelLevel(SelDiff), SelLevel);
}

void PlayScript::ReadRecord(int ret, int rel) {
    const std::string p = state::RecordKeys::PlayModeLetter(state::Selection::SelChallenge);
    auto& store = engine::PreferenceStore::Current();
    RecordScore = store.GetInt(state::RecordKeys::RecordScore(p, ret, rel));
    RecordCount = store.GetInt(state::RecordKeys::RecordCount(p, ret, rel));
}

void PlayScript::WriteRecord(int ret, int rel, int val) {
    if (val < 5) return;
    const std::string p = state::RecordKeys::PlayModeLetter(state::Selection::SelChallenge);
    auto& store = engine::PreferenceStore::Current();

    const std::string games = state::RecordKeys::RunAllCount(p);
    int a = store.GetInt(games);
    if (a < 0) a = 0;
    if (a < state::RecordKeys::kRunAllCountMax) store.SetInt(games, a + 1);

    const std::string best = state::RecordKeys::RecordScore(p, ret, rel);
    engine::Log::Info("WriteRecord " + best);
    const int b = store.GetInt(best);
    if (b < 2 || val > b) {
        store.SetInt(best, val);
        RecordScore = val;
    }

    const std::string wins = state::RecordKeys::RecordCount(p, ret, rel);
    const int c = store.GetInt(wins);
    if (c < state::RecordKeys::kRecordCountStoreMax) store.SetInt(wins, c + 1);

    if (state::Selection::RecordRunMax < rel + 1) {
        // Only the grid loads the in-memory frontier: a level started another way (the
        // driver's autoplay of a whole table) may see a stale one, and a stored frontier never
        // goes down.
        const std::string frontier = state::RecordKeys::RecordRunMax(p, ret);
        if (store.GetInt(frontier) < rel + 1) store.SetInt(frontier, rel + 1);
        state::Selection::RecordRunMax += 1;
    }
}

}  // namespace play
