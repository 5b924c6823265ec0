#pragma once
// The play scene for the play tests: scene "MainGame" with a chosen level, frames fed from the
// fixture's input queue, and the autoplayer driving it through that queue.
#include <filesystem>
#include <sstream>
#include <string>

#include "app/automation/Autoplay.h"
#include "app/automation/DriverContext.h"
#include "board/MakeCube.h"
#include "effects/ConfirmCard.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/MenuScript.h"
#include "play/FreeLookCam.h"
#include "play/PlayScript.h"
#include "play/ProtectCameraFromWallClip.h"
#include "play/UI_Script.h"
#include "startup/StartScript.h"
#include "state/SavedLevel.h"
#include "tests/TestWorld.h"

namespace play_test {

// Runs frames of the test's world from the test's input queue, as the driver does.
class WorldDriver : public app::DriverContext {
public:
    WorldDriver(engine::InputQueue& queue, float dt) : queue_(queue), dt_(dt) {}
    engine::InputQueue& input() override { return queue_; }
    void RunFrames(int n) override {
        for (int i = 0; i < n; ++i) {
            engine::Input::SetSnapshot(queue_.TakeFrame());
            engine::World::Current().RunFrame(dt_);
        }
    }
    float dt() const override { return dt_; }
    std::ostream& out() override { return out_; }
    std::string printed() const { return out_.str(); }

private:
    engine::InputQueue& queue_;
    float dt_;
    std::ostringstream out_;
};

class PlayFixture : public testing_support::TestWorld {
protected:
    void SetUp() override { TestWorld::SetUp(); }

    // Loads the play scene on a level of a mode.
    play::PlayScript* StartLevel(int mode, int level) {
        menu::MenuScript::SelChallenge = mode;
        menu::MenuScript::SelLevel = level;
        engine::World::Current().LoadSceneNow("MainGame");
        return Play();
    }

    static play::PlayScript* Play() {
        engine::GameObject* o = engine::GameObject::Find("PlayManager");
        return o ? o->GetComponent<play::PlayScript>() : nullptr;
    }

    // Frames until the player may act (the opening and the fly-in are over).
    void UntilPlayable(float dt = 1.0f / 30.0f) {
        for (int i = 0; i < 2000 && Play() && !Play()->StartRunFlag; ++i) Frames(1, dt);
        ASSERT_TRUE(Play() && Play()->StartRunFlag) << "the level never became playable";
    }

    // A press and release on an interface element, as a finger gives it.
    void TapElement(const std::string& path, float dt = 1.0f / 30.0f) {
        engine::GameObject* o = engine::GameObject::Find(path);
        ASSERT_TRUE(o) << path;
        auto* rect = o->GetComponent<engine::ui::RectTransform>();
        ASSERT_TRUE(rect) << path;
        engine::Vector4 r = rect->ScreenRect();
        engine::Vector2 p(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
        input.TouchDown(0, p);
        Frames(1, dt);
        input.TouchUp(0);
        Frames(1, dt);
    }

    // The end of a level as far as the buttons care: the final panel is up.
    // The final card as the level's end leaves it, without playing the level.
    void ShowFinal(play::PlayScript* play) {
        play->GameOverType = 2;
        play->RunStep = 10201;
        play->ShowFinalObjects(true);
        Frames(1);
    }

    static bool LeaveCardShown() {
        engine::GameObject* o = engine::GameObject::Find("LeaveCard");
        auto* card = o ? o->GetComponent<effects::ConfirmCard>() : nullptr;
        return card && card->shown();
    }
    static bool SavedLevelKept() { return std::filesystem::exists(state::LevelInPlay::Path()); }

    static std::string TextOf(const std::string& path) {
        engine::GameObject* o = engine::GameObject::FindIncludingInactive(path);
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<missing " + path + ">";
    }

    int LogCount(const std::string& line) const {
        int n = 0;
        for (const std::string& t : log->Texts()) n += t == line;
        return n;
    }

    // Every point the level earned, from the log: 10 a match (each logs "RepeatTime ...") and
    // the value of each bonus (each logs "AddBonus PANEL IDX").
    int EarnedFromLog() const {
        int points = 0;
        for (const std::string& t : log->Texts()) {
            if (t.rfind("RepeatTime ", 0) == 0) points += 10;
            if (t.rfind("AddBonus ", 0) == 0)
                points += play::PlayScript::kBonusTable[std::stoi(t.substr(t.rfind(' ') + 1))];
        }
        return points;
    }

    // To the level's end, or until `matches` more matches are made.
    app::AutoplayResult Autoplay(float dt = 1.0f / 30.0f, int matches = 0) {
        WorldDriver driver(input, dt);
        return app::Autoplayer(driver, 60000, matches).PlayLevel();
    }
};

}  // namespace play_test
