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

    // Each change reads and writes its one value together: another copy of the game playing
    // on the same store at the same time keeps its wins and records too.
    store.IncrementInt(state::RecordKeys::RunAllCount(p), state::RecordKeys::kRunAllCountMax);

    const std::string best = state::RecordKeys::RecordScore(p, ret, rel);
    engine::Log::Info("WriteRecord " + best);
    // A stored best below 2 is replaced by any final score of 5 or more, which a raise does.
    RecordScore = store.RaiseInt(best, val);
    store.IncrementInt(state::RecordKeys::RecordCount(p, ret, rel), state::RecordKeys::kRecordCountStoreMax);

    if (state::Selection::RecordRunMax < rel + 1) {
        // Only the grid loads the in-memory frontier: a level started another way (the
        // driver's autoplay of a whole table) may see a stale one, and a stored frontier never
        // goes down.
        store.RaiseInt(state::RecordKeys::RecordRunMax(p, ret), rel + 1);
        state::Selection::RecordRunMax += 1;
    }
}

}  // namespace play
