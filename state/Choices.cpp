/*
 * Carries the sound and motion choices between the preference store and the live values; both
 * setters write the two sides together, so a later ReadChoices finds the same choice.
 */
#include "state/Choices.h"

#include <algorithm>

#include "engine/PreferenceStore.h"
#include "engine/ReducedMotion.h"
#include "state/RecordKeys.h"
#include "state/Selection.h"

namespace state {

void ReadChoices() {
    const engine::PreferenceStore& store = engine::PreferenceStore::Current();
    Selection::SelSound = store.GetInt(RecordKeys::kSelSound) != 1;
    const int volume = store.GetInt(RecordKeys::kSelVolume);
    // A stored volume out of range is replaced, not clamped: 0 and 250 both read as 100.
    Selection::SelVolume = volume >= 1 && volume <= kFullVolume ? volume : kFullVolume;
    engine::ReducedMotion::SetChosen(store.GetInt(RecordKeys::kSelMotion) == 1);
}

void SetVolume(int percent) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    percent = std::clamp(percent, 0, kFullVolume);
    Selection::SelSound = percent > 0;
    store.SetInt(RecordKeys::kSelSound, Selection::SelSound ? 0 : 1);
    // Leaving here keeps the old volume: after 40 and then 0, SelVolume is still 40.
    if (percent == 0) return;
    Selection::SelVolume = percent;
    store.SetInt(RecordKeys::kSelVolume, percent);
}

void SetReducedMotion(bool reduced) {
    engine::ReducedMotion::SetChosen(reduced);
    engine::PreferenceStore::Current().SetInt(RecordKeys::kSelMotion, reduced ? 1 : 0);
}

float SoundScale() {
    if (!Selection::SelSound) return 0.0f;
    // The cast must precede the division: 40 / 100 in integers would give 0, not 0.4.
    return static_cast<float>(std::clamp(Selection::SelVolume, 1, kFullVolume)) / kFullVolume;
}

}  // namespace state
