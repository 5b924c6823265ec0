/*
 * Runs the level browser: Start loads the stored level and records, and each page change goes
 * through SetNewCube, which refills the preview slots and the text line. A tap on the preview or
 * the reshuffle button passes the chosen level to the play scene through MenuScript's static
 * fields and also stores it. The button handlers share one cool-down, which Update counts down.
 * SelPage serves as both page number and level index, which agree only with one slot a page.
 */
#include "menu/LevelScript.h"

#include <algorithm>
#include <iterator>

#include "engine/Announcer.h"
#include "engine/Collider.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/ReducedMotion.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "menu/MenuScript.h"
#include "state/RecordKeys.h"
#include "state/Rig.h"
#include "state/Spoken.h"
#include "state/Startup.h"

namespace menu {

using engine::GameObject;

// The compiler does not check these strings against the method names, so a rename has to be made
// in both places by hand.
LevelScript::LevelScript() {
    on("OnButtonFastLeft", &LevelScript::OnButtonFastLeft);
    on("OnButtonFastRight", &LevelScript::OnButtonFastRight);
    on("OnButtonLeft", &LevelScript::OnButtonLeft);
    on("OnButtonRight", &LevelScript::OnButtonRight);
    on("OnButtoReshuffle", &LevelScript::OnButtoReshuffle);
    on("OnButtonHome", &LevelScript::OnButtonHome);
}

// The bounds keep every index inside LCamManager's ten entries and the page count in Start from
// dividing by zero.
int LevelScript::Slots() const { return std::clamp(LCamPosMax, 1, 10); }

void LevelScript::Start() {
    // The browser lists the Easy table only; a level started here must come from that table,
    // whichever mode was selected before.
    MenuScript::SelChallenge = 0;

    state::StartupFlags::BannerViewCloseFlag = true;
    for (int i = 0; i < Slots(); ++i) LCamManager[i] = GameObject::Find("L" + std::to_string(i + 1) + " Camera");

    SelDiff = 0;
    // SelDiff has to be set first, because the preference key is built from it.
    ReadSetting();

    if (GameObject* line = GameObject::Find("UiPanel/Canvas/TextMessage"))
        ObjTextMessage = line->GetComponent<engine::ui::Text>();
    if (ObjTextMessage) ObjTextMessage->SetText("");

    SelMaxLevel = MenuScript::MaxLevel[0];
    ReadRecord(SelDiff, SelMaxLevel);

    // Rounds up: 100 levels at 10 a page give 10 pages, 101 give 11. An empty table still counts
    // as one page, so page 0 stays valid.
    MenuScript::SelPageMaxL = SelMaxLevel > 0 ? (SelMaxLevel - 1) / Slots() + 1 : 1;
    // A stored level outside the table (or negative, from a damaged store) opens the first.
    if (SelPage >= MenuScript::SelPageMaxL || SelPage < 0) SelPage = 0;

    // Comes after the slots, text line, records and page are ready, since it uses them all.
    SetNewCube();

    state::RigDistance::closestDistance1 = 40.0f;
    state::RigTurn::RotYVal = 30.0f;
}

void LevelScript::Update() {
    // The preview turns slowly, unless the player asked for less motion.
    state::RigTurn::RotXVal = engine::ReducedMotion::On() ? 0.0f : 0.5f;
    // May end slightly below zero, which TakeButton treats the same as zero.
    if (KeyBusyTime > 0.0f) KeyBusyTime -= engine::Time::deltaTime();
    // Not subject to the button cool-down. The rig values are shared beyond this scene, so they
    // are put back before leaving, as in OnButtonHome.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        state::RigDistance::closestDistance1 = 10.0f;
        state::RigTurn::RotXVal = 0.0f;
        state::RigTurn::RotYVal = 0.0f;
        engine::SceneManager::LoadScene("Menu");
    }
}

void LevelScript::OnGUI() { CheckObjRay(); }

void LevelScript::CheckObjRay() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    // The interface is drawn more than once a frame: one press picks once.
    if (pickFrame_ == engine::Time::frameCount()) return;
    // Marked before the remaining tests, so a press that hits a button or misses the preview is
    // not tried again in the same frame.
    pickFrame_ = engine::Time::frameCount();
    // A press on one of the buttons is the button's, not a tap on the preview behind it.
    const engine::Vector3 pointer = engine::Input::mousePosition();
    if (engine::ui::EventSystem::ButtonAt(engine::Vector2(pointer.x, pointer.y))) return;
    if (!_CamObjPlayer) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(_CamObjPlayer->ScreenPointToRay(pointer), hit, _fDistance)) return;

    engine::Log::Info("CheckObjRay " + std::to_string(SelPage) + " " + std::to_string(SelDiff));
    // WriteSetting stores the member SelLevel, so it must be set before that call; the static
    // copies outlast this object when the scene changes.
    SelLevel = SelPage;
    MenuScript::SelLevel = SelPage;
    MenuScript::SelPage = SelPage;
    WriteSetting();
    engine::SceneManager::LoadScene("MainGame");
}

// A press during the cool-down is dropped, not queued. Paging handlers ask for 0.1, and those that
// leave the scene for 0.7, so a second press is ignored meanwhile.
bool LevelScript::TakeButton(float busyTime) {
    if (KeyBusyTime > 0.0f) return false;
    KeyBusyTime = busyTime;
    return true;
}

void LevelScript::OnButtonFastLeft() {
    if (!TakeButton(0.1f)) return;
    // Stops at the first page instead of wrapping: page 15 goes to 0, page 35 to 15.
    SelPage = SelPage < 20 ? 0 : SelPage - 20;
    SetNewCube();
}

void LevelScript::OnButtonFastRight() {
    if (!TakeButton(0.1f)) return;
    const int pages = MenuScript::SelPageMaxL;
    // Stops at the last page: of 100 pages, 79 goes to 99 and so does 80. With fewer than 20 pages
    // the limit is negative, so any page jumps to the last.
    SelPage = SelPage < pages - 20 ? SelPage + 20 : pages - 1;
    SetNewCube();
}

void LevelScript::OnButtonLeft() {
    if (!TakeButton(0.1f)) return;
    // Single steps wrap round, unlike the fast ones: page 0 goes to the last page. With just one
    // page it stays at 0.
    SelPage = SelPage <= 0 ? MenuScript::SelPageMaxL - 1 : SelPage - 1;
    SetNewCube();
}

void LevelScript::OnButtonRight() {
    if (!TakeButton(0.1f)) return;
    SelPage = SelPage < MenuScript::SelPageMaxL - 1 ? SelPage + 1 : 0;
    SetNewCube();
}

void LevelScript::OnButtoReshuffle() {
    if (!TakeButton(0.7f)) return;
    const int r = engine::Random::Range(0, SelMaxLevel);
    SelLevel = r;
    SelPage = r;
    MenuScript::SelLevel = r;
    MenuScript::SelPage = r;
    WriteSetting();
    state::StartupFlags::InterstitialShowFlag = true;
    engine::SceneManager::LoadScene("MainGame");
}

void LevelScript::OnButtonHome() {
    if (!TakeButton(0.7f)) return;
    engine::Log::Info("OnButtonHome " + std::to_string(SelPage));
    SelLevel = SelPage;
    WriteSetting();
    state::RigTurn::RotXVal = 0.0f;
    state::RigDistance::closestDistance1 = 10.0f;
    state::RigTurn::RotYVal = 0.0f;
    state::StartupFlags::InterstitialShowFlag = true;
    engine::SceneManager::LoadScene("Menu");
}

// Expects SelPage to be in range already, as it checks nothing itself. Old previews are removed
// before the same slots are filled again. The spoken number counts from 1.
void LevelScript::SetNewCube() {
    RemoveAllCube();
    ShowMessage(SelPage);
    CreateAllCube(SelPage);
    engine::Announcer::Announce(state::SceneSpoken("Level", SelPage + 1));
}

void LevelScript::CreateAllCube(int page) {
    const int slots = Slots();
    engine::Log::Info("CreateAllCube " + std::to_string(page) + " " + std::to_string(page * slots));
    for (int i = 0; i < slots; ++i) {
        const int v = i + page * slots;
        // Slots past the last level are sent -1 instead of an index. With 3 slots and 100 levels,
        // page 33 sends 99, -1, -1.
        if (LCamManager[i]) LCamManager[i]->SendMessage("CreateLevel", v < SelMaxLevel ? v : -1);
    }
}

void LevelScript::RemoveAllCube() {
    for (int i = 0; i < Slots(); ++i)
        if (LCamManager[i]) LCamManager[i]->SendMessage("RemoveCube", i);
}

void LevelScript::ShowMessage(int val) {
    // Returning here leaves the previous text in place. The upper bound protects the reads from
    // the record arrays below.
    if (val < 0 || val >= static_cast<int>(std::size(RecordScore)) || !ObjTextMessage) return;
    const int s = RecordScore[val];
    const int w = RecordCount[val];
    std::string line = "Level: " + std::to_string(val + 1);
    // A best score under 5, including the 0 that ReadRecord gives for no record, shows the level
    // number alone, without the wins.
    if (s >= 5) line += "\nBest: " + std::to_string(s) + "  Wins: " + std::to_string(w);
    ObjTextMessage->SetText(line);
}

// Taking the level as the page holds only with one slot a page. The stored number is not checked
// here; Start does that once the page count is known.
void LevelScript::ReadSetting() {
    SelLevel = engine::PreferenceStore::Current().GetInt(state::RecordKeys::SelLevel(SelDiff));
    SelPage = SelLevel;
}

void LevelScript::WriteSetting() {
    engine::PreferenceStore::Current().SetInt(state::RecordKeys::SelLevel(SelDiff), SelLevel);
}

void LevelScript::ReadRecord(int ret, int max) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // Limits the loop to the array size, so a larger table cannot write past it. Entries from n on
    // keep what they held.
    const int n = std::min(max, static_cast<int>(std::size(RecordScore)));
    for (int level = 0; level < n; ++level) {
        const int score = store.GetInt(state::RecordKeys::RecordScore("", ret, level));
        const int count = store.GetInt(state::RecordKeys::RecordCount("", ret, level));
        // Negative values from the store become 0, the same as no record.
        RecordScore[level] = score < 1 ? 0 : score;
        RecordCount[level] = count < 1 ? 0 : count;
    }
    // Every Easy level is open.
    MenuScript::RecordRunMax = 500;
}

}  // namespace menu
