// Saved progress and settings as the menu reads and writes them.
#include <algorithm>
#include <iterator>

#include "engine/PreferenceStore.h"
#include "menu/MenuScript.h"
#include "state/Choices.h"
#include "state/FaceStyles.h"
#include "state/RecordKeys.h"

namespace menu {

void MenuScript::ReadSetting() {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // A stored number that IsStyle rejects becomes style 0, so the menu does not start with a
    // style it cannot draw.
    SelStyle = store.GetInt(state::RecordKeys::kSelStyle);
    if (!state::IsStyle(SelStyle)) SelStyle = 0;
    state::ReadChoices();
}

// The page goes under the key of the mode in SelChallenge, so a caller that changes the mode must
// do so before this call.
void MenuScript::WriteSetting() {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    store.SetInt(state::RecordKeys::SelPage(SelChallenge), SelPage);
    if (!SettingChangeFlag) return;
    StoreStyle();
    StoreSound();
}

void MenuScript::StoreStyle() { engine::PreferenceStore::Current().SetInt(state::RecordKeys::kSelStyle, SelStyle); }

void MenuScript::StoreSound() {
    // The stored value is inverted: sound on is written as 0 and sound off as 1.
    engine::PreferenceStore::Current().SetInt(state::RecordKeys::kSelSound, SelSound ? 0 : 1);
}

void MenuScript::ReadLevelSetting() {
    SelPage = engine::PreferenceStore::Current().GetInt(state::RecordKeys::SelPage(SelChallenge));
    // Only the lower bound is held here; SetLevelObjStatus checks the page against the mode's page
    // count.
    if (SelPage < 0) SelPage = 0;
}

void MenuScript::ReadRecord() {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    const std::string letter = state::RecordKeys::MenuModeLetter(SelChallenge);
    RecordRunMax = store.GetInt(state::RecordKeys::RecordRunMax(letter, 0));
    for (int level = 0; level < kRecordReadCount; ++level) {
        int score = store.GetInt(state::RecordKeys::RecordScore(letter, 0, level));
        int count = store.GetInt(state::RecordKeys::RecordCount(letter, 0, level));
        // Scores below 1 count as 0, and counts stop at three digits: 1200 is kept as 999.
        RecordScore[level] = score < 1 ? 0 : score;
        RecordCount[level] = count >= 1000 ? 999 : count;
    }
    if (RecordRunMax < 0) RecordRunMax = 0;
}

void MenuScript::OnStoreChanged() {
    ReadRecord();
    // The read must come before the three status calls, which draw from these fields.
    if (!SettingChangeFlag) ReadSetting();
    SetLevelObjStatus();
    SetStyleStatus();
    SetSoundStatus();
}

}  // namespace menu
