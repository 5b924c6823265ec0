/*
 * Runs the menu scene: it starts at a fixed spot, moves to the main page, and turns taps and keys
 * into page moves, setting changes and scene loads. A tap goes from OnGUI through Checkray to
 * RunMainProc, which goes by MainPage to decide what the hit object's name means. MainPage says
 * which page takes taps and MenuObjIdx which group is in view, so opening or closing the grid or
 * the help sets both. Update runs the timed moves through RunStep and StepCount. The grid is drawn
 * from SelChallenge, SelPage and the record mirrors, which must be loaded before
 * SetLevelObjStatus.
 */
#include "menu/MenuScript.h"

#include "effects/AutoRotate.h"
#include "engine/Announcer.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Collider.h"
#include "engine/ControlNames.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "levels/LevelTables.h"
#include "menu/Shake.h"
#include "state/Choices.h"
#include "state/FaceStyles.h"
#include "state/Rig.h"
#include "state/Spoken.h"
#include "state/Startup.h"

namespace menu {

using engine::GameObject;
using engine::Vector3;

MenuScript::MenuScript() { on("StoreChanged", &MenuScript::OnStoreChanged); }

// Looks the object up on first use and again while the reference is empty; the result can still be
// null, so callers check it.
GameObject* MenuScript::CamTarget() {
    if (!camTarget_) camTarget_ = GameObject::Find("CamTarget");
    return camTarget_.Get();
}

void MenuScript::Start() {
    // The casts come before the division, since whole numbers would lose the fraction: 1080 by
    // 2400 gives 0.45, which SetMenuShapePos counts as a tall screen.
    RateWH = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    state::StartupFlags::InterstitialReloadFlag = true;
    state::StartupFlags::BannerViewReloadFlag = true;
    LangZhFlag = state::StartupFlags::LangZhFlag;
    MainPage = 0;
    state::RigDistance::closestDistance1 = 50.0f;

    // The selection fields are static, so this reads the records of whichever mode SelChallenge
    // holds on entry.
    ReadRecord();
    ReadSetting();
    engine::Announcer::Announce(state::SceneSpoken("Menu"));

    // The Init calls find the objects that the three status calls draw on, so a status call placed
    // before them would have nothing to change.
    InitGuiPanel();
    InitContinue();
    InitLevelObject();
    SetLevelObjStatus();
    SetStyleStatus();
    SetSoundStatus();
    InitMenu();

    MenuObjIdx = 0;
    SetMenuShapePos(true);

    // WriteSetting and OnStoreChanged go by this flag, so each visit starts with nothing marked as
    // changed.
    SettingChangeFlag = false;
    StepCount = 0.1f;
    MainPage = 0;
    if (HelpDialogObject) HelpDialogObject->SetActive(false);
    // Hands over to Update, which makes the timed move to the main page from here.
    RunStep = 1000;
}

std::string MenuScript::ChinesePicture(const std::string& name) {
    const bool traditional = engine::Application::systemLanguage() == engine::SystemLanguage::ChineseTraditional;
    return name + (traditional ? "_zh_hant" : "_zh");
}

void MenuScript::InitGuiPanel() {
    if (LangZhFlag)
        ChangeSpriteRender(GameObject::Find("TarMenuObjects/MenuObjects/Titles/Title"), ChinesePicture("Menu/title"));
    HelpDialogObject = GameObject::Find("TarMenuObjects/HelpObjects/help");
    if (LangZhFlag) ChangeSpriteRender(HelpDialogObject, ChinesePicture("Menu/help"));
    PbStyle = GameObject::Find("TarMenuObjects/MenuObjects/Pb_Style");
    PbSound = GameObject::Find("TarMenuObjects/MenuObjects/Pb_Sound");
    PrivacyObj = GameObject::Find("TarMenuObjects/MenuObjects/Pb_Privacy");
}

void MenuScript::InitLevelObject() {
    // Rounds up so that a part-filled last page counts: 100 levels at 16 a page give (100 + 15) /
    // 16 = 7. The loop starts at 1, so mode 0 gets no page count here.
    for (int i = 1; i <= 2; ++i) SelPageMax[i] = (MaxLevelC[i] + FrameMax - 1) / FrameMax;
    for (int i = 0; i < LevelObjMax && i < 16; ++i) {
        const std::string cell = "TarMenuObjects/LevelObjects/CellsList/Cell" + std::to_string(i);
        LevelCellObj[i] = GameObject::Find(cell);
        LevelFrameObj[i] = GameObject::Find(cell + "/fr__blue");
        LevelLockObj[i] = GameObject::Find(cell + "/fr__lock");
        // A missing child gives a null text, which the drawing code skips.
        auto text = [&](const char* child) -> engine::TextMesh* {
            GameObject* o = GameObject::Find(cell + child);
            return o ? o->GetComponent<engine::TextMesh>() : nullptr;
        };
        LevelName[i] = text("/LevelText0");
        LevelWins[i] = text("/WinsText");
        LevelVal[i] = text("/ValText");
        // Cells start blank and without a lock; SetLevelObjStatus then gives each one its real
        // state.
        if (LevelLockObj[i]) LevelLockObj[i]->SetActive(false);
        for (auto* t : {LevelName[i].Get(), LevelWins[i].Get(), LevelVal[i].Get()})
            if (t) t->SetText("");
    }
}

void MenuScript::InitMenu() {
    if (GameObject* titles = GameObject::Find("TarMenuObjects/MenuObjects/Titles")) {
        AutoRotateScript = titles->GetComponent<effects::AutoRotate>();
        if (AutoRotateScript) AutoRotateScript->StatusFlag = 1;
    }
    // The limit of 4 is the length of MenuObjectsName; MenuObjects itself has ten slots.
    for (int i = 0; i < MenuObjectMax && i < 4; ++i)
        MenuObjects[i] = GameObject::Find("TarMenuObjects/" + MenuObjectsName[i]);
    // Both groups stay hidden until SetMenuShapePos turns to them, which for the main page is
    // state 1001 in Update.
    if (MenuObjects[1]) MenuObjects[1]->SetActive(false);
    if (MenuObjects[0]) MenuObjects[0]->SetActive(false);
}

// A group is switched on when the view turns to it and is not switched off when the view leaves.
void MenuScript::SetMenuShapePos(bool flag) {
    GameObject* target = CamTarget();
    if (flag) {
        GameObject* start = GameObject::Find("StartPos");
        if (target && start) target->transform()->SetPosition(start->transform()->position() + Vector3(0, 0, -17));
        return;
    }
    if (MenuObjIdx < 0 || MenuObjIdx >= MenuObjectMax || MenuObjIdx >= 4) return;
    GameObject* group = MenuObjects[MenuObjIdx].Get();
    if (group) {
        group->SetActive(true);
        // Tall screens see less width: stand further back.
        const float back = RateWH < 0.51f ? -20.0f : -17.0f;
        if (target) target->transform()->SetPosition(group->transform()->position() + Vector3(0, 0, back));
    }
    if (AutoRotateScript) AutoRotateScript->StatusFlag = 1;
}

void MenuScript::Update() {
    // Read every frame, so the button follows the flag when it changes while the menu is open.
    if (PrivacyObj) PrivacyObj->SetActive(state::StartupFlags::PrivacyButtonFlag);

    const float dt = engine::Time::deltaTime();
    if (CheckRayTime > 0.0f) CheckRayTime -= dt;
    // The timer stops once it is below zero and stays there, so the tests for <= 0 below hold
    // until a step sets it again.
    if (StepCount >= 0.0f) {
        StepCount -= dt;
        engine::Time::WakeAfter(StepCount);
    }

    // States 1000 and 2000 set the timer and pass to the state that waits for it. 1002 and 2002
    // have no case, so the sequence rests there.
    switch (RunStep) {
        case 1000:
            StepCount = 0.5f;
            RunStep = 1001;
            break;
        case 1001:
            if (StepCount <= 0.0f) {
                if (MenuObjects[0]) MenuObjects[0]->SetActive(true);
                MenuObjIdx = 0;
                SetMenuShapePos(false);
                StepCount = 1.0f;
                RunStep = 1002;
            }
            break;
        case 2000:
            StepCount = 0.3f;
            RunStep = 2001;
            break;
        case 2001:
            if (StepCount <= 0.0f) {
                // The state moves on before the load, so another Update cannot load the scene a
                // second time.
                RunStep = 2002;
                WriteSetting();
                engine::SceneManager::LoadScene("Level");
            }
            break;
        default: break;
    }

    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
}

// Help closes with the same steps as a tap on it, while the grid goes through RunMainProc so that
// its page is stored.
void MenuScript::OnBackKey() {
    if (MainPage == 10) {
        RunMainProc("Pb_Home");  // the grid closes as by its home button, storing its page
        return;
    }
    if (MainPage == 40) {
        MainPage = 0;
        MenuObjIdx = 0;
        SetMenuShapePos(false);
        return;
    }
    engine::Application::Quit();
}

// Both calls guard against a second run in the same frame: Checkray by its timer, KeyBoardProc by
// the frame number.
void MenuScript::OnGUI() {
    Checkray();
    KeyBoardProc();
}

void MenuScript::Checkray() {
    if (CheckRayTime > 0.0f || !engine::Input::GetMouseButtonDown(0)) return;
    // Set before the ray is cast, so a miss also starts the quarter-second pause. Only Update
    // counts it down, so one press is not taken twice in a frame.
    CheckRayTime = 0.25f;
    if (!_camPlayer) return;
    engine::Ray ray = _camPlayer->ScreenPointToRay(engine::Input::mousePosition());
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray, hit, _fDistance)) {
        const std::string name = hit.collider->gameObject()->name();
        engine::Log::Info("Checkray " + name);
        RunMainProc(name);
        return;
    }
    engine::Log::Info("Checkray No! ");
    // A tap beside everything closes the help page too; on the other pages a miss does nothing.
    if (MainPage == 40) {
        MainPage = 0;
        MenuObjIdx = 0;
        SetMenuShapePos(false);
    }
}

void MenuScript::KeyBoardProc() {
    if (keyFrame_ == engine::Time::frameCount()) return;
    const bool up = engine::Input::GetKeyDown(engine::KeyCode::PageUp);
    const bool down = engine::Input::GetKeyDown(engine::KeyCode::PageDown);
    if (!up && !down) return;
    keyFrame_ = engine::Time::frameCount();
    // At least 1, because the remainder by zero below would be undefined.
    const int groups = MenuObjectMax > 0 ? MenuObjectMax : 1;
    if (up) {
        // Only the view turns: MainPage stays, so taps are still read for the page that was open.
        // After group 3 comes group 0.
        MenuObjIdx = (MenuObjIdx + 1) % groups;
        SetMenuShapePos(false);
    }
    if (down) {
        // Adding groups first keeps the value from going negative: from group 0, (0 + 4 - 1) % 4
        // gives 3.
        MenuObjIdx = (MenuObjIdx + groups - 1) % groups;
        SetMenuShapePos(false);
    }
}

void MenuScript::OpenChallenge(int mode) {
    MainPage = 10;
    MenuObjIdx = 1;
    // The mode must be set before the two reads, which build their keys from it, and the grid is
    // drawn after them from what they loaded.
    SelChallenge = mode;
    if (HelpDialogObject) HelpDialogObject->SetActive(false);
    ReadRecord();
    ReadLevelSetting();
    SetLevelObjStatus();
    SetMenuShapePos(false);
}

void MenuScript::RunMainProc(const std::string& str) {
    if (GameObject* control = GameObject::Find(str)) engine::ControlNames::AnnounceFocus(*control);
    // While help is open, whatever was hit closes it, and the return keeps the same tap from also
    // pressing a main page button.
    if (MainPage == 40) {
        MainPage = 0;
        MenuObjIdx = 0;
        SetMenuShapePos(false);
        return;
    }
    if (MainPage == 0) {
        if (str == "Pb_Easy") {
            MenuObjIdx = 3;
            SetMenuShapePos(false);
            SelChallenge = 0;
            if (HelpDialogObject) HelpDialogObject->SetActive(false);
            SelDiff = 0;
            // Update waits 0.3 seconds from here before it loads "Level", which leaves the
            // transition group in view for a moment.
            RunStep = 2000;
        } else if (str == "Pb_Continue") {
            ContinueLevel();
        } else if (str == "Pb_ChallengeA") {
            OpenChallenge(1);
        } else if (str == "Pb_ChallengeB") {
            OpenChallenge(2);
        } else if (str == "Pb_Help") {
            MainPage = 40;
            MenuObjIdx = 2;
            SetMenuShapePos(false);
            if (HelpDialogObject) HelpDialogObject->SetActive(true);
        } else if (str == "Pb_Style") {
            SelStyle = state::NextStyle(SelStyle);
            SettingChangeFlag = true;
            SetStyleStatus();
            StoreStyle();
        } else if (str == "Pb_Sound") {
            SettingChangeFlag = true;
            SelSound = !SelSound;
            SetSoundStatus();
            StoreSound();
            // Spoken after the flip, so the player hears the new state.
            engine::Announcer::Announce(state::SoundSpoken(SelSound, SelVolume));
        } else if (str == "Pb_Privacy") {
            engine::Log::Info("ShowPrivacyOptionsForm");
            state::StartupFlags::CallShowPrivacyFlag = true;
        }
        return;
    }
    if (MainPage != 10) return;

    // Modes outside 0 to 2 have no entry to read and count as having no pages.
    const int pages = (SelChallenge >= 0 && SelChallenge <= 2) ? SelPageMax[SelChallenge] : 0;
    if (str == "Pb_Home") {
        MainPage = 0;
        MenuObjIdx = 0;
        // Stores the page under this mode's key, where ReadLevelSetting finds it when the grid is
        // opened again.
        WriteSetting();
        SetMenuShapePos(false);
    } else if (str == "Pb_Right") {
        // Single steps wrap round: with 7 pages, page 6 goes to page 0.
        SelPage = SelPage < pages - 1 ? SelPage + 1 : 0;
        SetLevelObjStatus();
    } else if (str == "Pb_FastRight") {
        // Steps of five stop at the end instead of wrapping: with 7 pages, page 1 goes to 6 and
        // page 2 also goes to 6.
        SelPage = SelPage < pages - 5 ? SelPage + 5 : pages - 1;
        SetLevelObjStatus();
    } else if (str == "Pb_Left") {
        // With no pages this gives -1 from page 0, which SetLevelObjStatus turns back into 0.
        SelPage = SelPage > 0 ? SelPage - 1 : pages - 1;
        SetLevelObjStatus();
    } else if (str == "Pb_FastLeft") {
        // Stops at the first page: page 6 goes to 1, page 5 and those below it to 0.
        SelPage = SelPage < 6 ? 0 : SelPage - 5;
        SetLevelObjStatus();
    } else if (str.size() >= 2 && str[0] == 'C' && str[1] == 'e') {
        PickCell(str);
    }
}

void MenuScript::PickCell(const std::string& str) {
    // Gives -1 for a character that is no digit, so a name such as "Cellx" is dropped below.
    auto digit = [&](size_t i) { return str[i] >= '0' && str[i] <= '9' ? str[i] - '0' : -1; };
    int cell;
    if (str.size() == 5) {
        cell = digit(4);
    } else if (str.size() == 6) {
        // "Cell12" gives 10 * 1 + 2 = 12.
        cell = digit(4) < 0 || digit(5) < 0 ? -1 : 10 * digit(4) + digit(5);
    } else {
        return;
    }
    if (cell < 0) return;

    // The page comes from the store and is not bounded there: compute wide, so a damaged page
    // gives a level that no table has instead of an overflow.
    const long long level = cell + static_cast<long long>(SelPage) * FrameMax;
    // Cell 5 on page 2 is level 5 + 2 * 16 = 37, which the grid labels 38. The frontier level
    // itself may be played: with RecordRunMax at 37, level 37 opens and 38 is refused.
    SelLevel = level > 0x7fffffff ? 0x7fffffff : static_cast<int>(level);
    // A damaged frontier may open cells past the mode's last level: there is nothing to play, and
    // the grid shows them locked.
    if (SelLevel > RecordRunMax || SelLevel >= levels::LevelCount(SelChallenge)) {
        RefuseCell(cell);
        return;
    }

    // The page is stored before the scene changes, so the grid can come back to it.
    WriteSetting();
    state::StartupFlags::InterstitialShowFlag = true;
    engine::SceneManager::LoadScene("MainGame");
}

void MenuScript::RefuseCell(int cell) {
    if (cell >= 0 && cell < 16 && LevelCellObj[cell]) {
        GameObject* o = LevelCellObj[cell].Get();
        Shake* shake = o->GetComponent<Shake>();
        // The shake is added on a cell's first refusal and used again after that.
        if (!shake) shake = o->AddComponent<Shake>();
        shake->Play();
    }
    // The shake above plays with the sound off as well; only the error sound depends on the
    // setting and the clip.
    if (!SelSound || !audio_Error) return;
    if (auto* source = gameObject()->GetComponent<engine::AudioSource>())
        source->PlayOneShot(audio_Error, 0.75f * state::SoundScale());
}

// Each cell is the frontier, a level already passed, or locked. With the frontier at 20, page 1
// shows levels 16 to 19 as passed, 20 in the highlight colour and 21 to 31 locked.
void MenuScript::SetLevelObjStatus() {
    const int pages = (SelChallenge >= 1 && SelChallenge <= 2) ? SelPageMax[SelChallenge] : 0;
    // A page past the mode's last one (a damaged store) shows the first page.
    if (SelPage < 0 || (pages > 0 && SelPage >= pages)) SelPage = 0;
    const int frontier = RecordRunMax;
    const int levels = levels::LevelCount(SelChallenge);
    for (int i = 0; i < LevelObjMax && i < 16; ++i) {
        // Wide, so that no page value can overflow the level number.
        const long long wide = static_cast<long long>(FrameMax) * SelPage + i;
        // The cap is one below the largest int, because the label prints n + 1.
        const int n = wide > 0x7ffffffe ? 0x7ffffffe : static_cast<int>(wide);
        engine::TextMesh* name = LevelName[i].Get();
        engine::TextMesh* wins = LevelWins[i].Get();
        engine::TextMesh* val = LevelVal[i].Get();
        GameObject* frame = LevelFrameObj[i].Get();
        GameObject* lock = LevelLockObj[i].Get();
        auto setText = [](engine::TextMesh* t, const std::string& s) {
            if (t) t->SetText(s);
        };
        auto show = [](GameObject* o, bool on) {
            if (o) o->SetActive(on);
        };

        // Reset on each draw, since the cell may have been the highlighted one on the page drawn
        // before.
        if (name) name->SetColor(kLevelTextColor);
        setText(name, std::to_string(n + 1));
        // Levels past the table are locked even when the frontier lies beyond them; a level count
        // of 0 switches this check off.
        const bool pastTable = levels > 0 && n >= levels;
        if (n == frontier && !pastTable) {
            show(frame, true);
            show(lock, false);
            setText(wins, "");
            setText(val, "");
            if (name) name->SetColor(kNextLevelTextColor);
        } else if (n < frontier && !pastTable) {
            // Levels beyond the mirrors count as score 0 and so stay blank. That also keeps
            // RecordCount[n] below within its array, as a score of 5 or more is only found for a
            // held level.
            const bool held = n >= 0 && n < kRecordReadCount;
            const int score = held ? RecordScore[n] : 0;
            if (score < 5) {
                setText(wins, "");
                setText(val, "");
            } else {
                setText(val, std::to_string(score));
                setText(wins, std::to_string(RecordCount[n]));
            }
            show(frame, true);
            show(lock, false);
        } else {
            show(frame, false);
            show(lock, true);
            setText(wins, "");
            setText(val, "");
        }
    }
}

void MenuScript::SetStyleStatus() {
    // SelStyle is used as an index into kFaceStyles on the next line.
    if (!state::IsStyle(SelStyle)) return;
    ChangeSpriteRender(PbStyle.Get(), state::kFaceStyles[static_cast<size_t>(SelStyle)].menuPicture);
}

void MenuScript::SetSoundStatus() {
    ChangeSpriteRender(PbSound.Get(), SelSound ? "Menu/pb_sound_on" : "Menu/pb_sound_off");
}

void MenuScript::ChangeSpriteRender(GameObject* gobj, const std::string& str) {
    // Callers pass on lookups that may have found nothing, so null is accepted and ignored.
    if (!gobj) return;
    auto* renderer = gobj->GetComponent<engine::SpriteRenderer>();
    if (!renderer) return;
    auto sprite = engine::Resources::Load<engine::Sprite>(str);
    // If the picture cannot be loaded, the object keeps the one it has.
    if (!sprite) {
        engine::Log::Info("Sprite not found: " + str);
        return;
    }
    renderer->SetSprite(sprite);
}

}  // namespace menu
