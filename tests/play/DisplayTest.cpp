// What the play scene shows and plays: texts, panel placement, sounds, bonus graphics, effects,
// keys; and the layout behaviour of the start scene's texts.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

// Starts levels in the play scene, changes the store or the static fields that drive the display,
// steps frames, and then reads the scene objects, the log and the list of played sounds.
// PlaySoundIdx and BonusIdx are one-shot requests that a frame consumes and resets, so a frame has
// to run between setting one and checking its effect. The last fixture has no play scene: it
// builds by hand the objects that UI_Script lays out and fills.
class DisplayTest : public PlayFixture {};

TEST_F(DisplayTest, TheBestScoreShowsFromFivePoints) {
    // Before a first win a dash stands in for the number.
    for (auto [stored, shown] :
         {std::pair{4, "\u2013"}, std::pair{5, "5"}, std::pair{0, "\u2013"}, std::pair{1234, "1234"}}) {
        // The key's last number is the level counted from 0, while the panel counts from 1, so
        // level 2 reads as "3" below. Stored bests of 0 and 4 fall under the limit and show the
        // dash; 5 is the first to show as a number.
        store->SetInt("RecordScoreC0_2", stored);
        StartLevel(1, 2);
        Frames(1);
        EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/BestText"), shown) << stored;
        EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/LevelText"), "3");
    }
}

TEST_F(DisplayTest, ThePanelMovesDownOnTallScreens) {
    struct Case {
        int w, h;
        float worldDrop;
    };
    // The drop grows with the screen height: 720x1600 expects 84 * 1600 / 2436, about 55.2, while
    // 1080x1920 is not tall enough for its width to move the panel at all.
    for (Case c : {Case{1080, 2436, 84.0f}, Case{1080, 1920, 0.0f}, Case{720, 1600, 84.0f * 1600.0f / 2436.0f}}) {
        engine::Screen::SetSize(c.w, c.h);
        StartLevel(0, 0);
        Frames(1);
        engine::GameObject* canvas = engine::GameObject::Find("MenuPanel/Canvas");
        engine::GameObject* panel = engine::GameObject::Find("MenuPanel/Canvas/MenuPanel");
        ASSERT_TRUE(canvas && panel);
        EXPECT_NEAR(canvas->transform()->position().y - panel->transform()->position().y, c.worldDrop, 1e-2f)
            << c.w << "x" << c.h;
    }
}

TEST_F(DisplayTest, ScoreAndTilesStayEmptyBeforeTheBuild) {
    play::PlayScript* play = StartLevel(0, 4);
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/ScoreText"), "");
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/TilesText"), "");
    // The limit of 200 frames keeps a build that never arrives from hanging the test; the text
    // checks would then fail instead. One more frame follows so that the texts can pick up the new
    // counts.
    for (int i = 0; i < 200 && play->RunStep < 1101; ++i) Frames(1);
    Frames(1);
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/ScoreText"), "0");
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/TilesText"), std::to_string(board::MakeCube::CardAmount));
}

TEST_F(DisplayTest, SoundsPlayByIdAtTheirVolumes) {
    StartLevel(0, 0);
    Frames(1);
    struct Case {
        int id;
        const char* clip;
        float volume;
    };
    // Id 10 has no clip. Its request must still be consumed, or it would stay pending in
    // PlaySoundIdx.
    const Case cases[] = {{1, "Sounds/start", 0.5f},      {2, "Sounds/paired", 0.75f},
                          {3, "Sounds/final", 0.7f},      {4, "Sounds/hint", 0.75f},
                          {5, "Sounds/reshuffle", 0.75f}, {6, "Sounds/click", 0.5f},
                          {7, "Sounds/error", 0.75f},     {8, "Sounds/ohoh", 0.75f},
                          {9, "Sounds/good", 0.45f},      {10, nullptr, 0}};
    for (const Case& c : cases) {
        // Emptied for each case, so the single entry expected below belongs to this id.
        audio->played.clear();
        play::PlayScript::PlaySoundIdx = c.id;
        Frames(1);
        EXPECT_EQ(play::PlayScript::PlaySoundIdx, 0);
        if (!c.clip) {
            EXPECT_TRUE(audio->played.empty()) << c.id;
            continue;
        }
        ASSERT_EQ(audio->played.size(), 1u) << c.id;
        EXPECT_EQ(audio->played[0].clip, c.clip);
        EXPECT_EQ(audio->played[0].volume, c.volume);
    }
    // With sound off nothing plays, whatever is asked.
    menu::MenuScript::SelSound = false;
    audio->played.clear();
    for (int id = 1; id <= 9; ++id) {
        play::PlayScript::PlaySoundIdx = id;
        Frames(1);
    }
    // Calls the player directly, without going through PlaySoundIdx, to show that the mute holds
    // on this path too.
    Play()->PlaySound(play::PlayScript::SD_Start);
    EXPECT_TRUE(audio->played.empty());
}

TEST_F(DisplayTest, ABonusShowsItsGraphicAndAddsItsPoints) {
    play::PlayScript* play = StartLevel(0, 0);
    Frames(1);
    play::PlayScript::CurrentScore = 70;
    // Step 12 is cut to 9, the index the log shows, which is worth 500 points: 70 + 500 = 570.
    // Further down, step 2 adds 100 (570 to 670) and step 0 adds 50 (670 to 720).
    play->AddBonus(12);  // past the table's end: the last entry
    EXPECT_EQ(play::PlayScript::CurrentScore, 570);
    engine::GameObject* bonus = engine::GameObject::Find("MenuPanel/Canvas/MenuPanel/BonusAdd500");
    ASSERT_TRUE(bonus);
    engine::GameObject* anchor = engine::GameObject::Find("MenuPanel/Canvas/MenuPanel/BonusImageOrg");
    const engine::Vector3 a = anchor->transform()->localPosition();
    const engine::Vector3 p = bonus->transform()->localPosition();
    // The graphic may appear in either of two places, on the anchor or 300 units to its left, so
    // both are accepted.
    EXPECT_TRUE(p.x == a.x || p.x == a.x - 300.0f) << p.x;
    EXPECT_EQ(p.y, a.y);
    EXPECT_EQ(bonus->transform()->localScale(), engine::Vector3(0.8f, 0.8f, 1.0f));
    EXPECT_TRUE(log->Contains("AddBonus MenuPanel 9"));
    EXPECT_EQ(audio->played.back().clip, "Sounds/good");

    // A pending step from the board becomes a bonus on the next frame, once.
    play::PlayScript::BonusIdx = 2;
    Frames(1);
    EXPECT_EQ(play::PlayScript::BonusIdx, -1);
    EXPECT_EQ(play::PlayScript::CurrentScore, 670);

    // Nothing for a negative step.
    const size_t sounds = audio->played.size();
    // A negative step must leave both the score and the sound list alone; -1 is also the value
    // BonusIdx holds when nothing is pending.
    play->AddBonus(-1);
    EXPECT_EQ(play::PlayScript::CurrentScore, 670);
    EXPECT_EQ(audio->played.size(), sounds);

    // Sound off: still the points and the graphic, no clip.
    menu::MenuScript::SelSound = false;
    play->AddBonus(0);
    EXPECT_EQ(play::PlayScript::CurrentScore, 720);
    EXPECT_TRUE(engine::GameObject::Find("MenuPanel/Canvas/MenuPanel/BonusAdd50"));
    EXPECT_EQ(audio->played.size(), sounds);

    // The graphics go after 100.5 s.
    engine::Ref<engine::GameObject> first(bonus);
    // 300 frames of a third of a second make 100 s, just short of the limit, and five more pass it
    // at about 101.7 s. The Ref turns false once the object is destroyed, whereas the raw pointer
    // could not be tested then.
    Frames(300, 1.0f / 3.0f);
    EXPECT_TRUE(first);
    Frames(5, 1.0f / 3.0f);
    EXPECT_FALSE(first);
}

TEST_F(DisplayTest, TheTallyClimbsTenAPointAFrame) {
    play::PlayScript* play = StartLevel(0, 0);
    Frames(1);
    play::PlayScript::CurrentScore = 35;
    Frames(1);
    // The last step is cut to what remains: for a score of 35 the tally runs 10, 20, 30, 35 and
    // does not overshoot to 40.
    EXPECT_EQ(play->CurrentScoreo, 10);
    Frames(2);
    EXPECT_EQ(play->CurrentScoreo, 30);
    Frames(1);
    EXPECT_EQ(play->CurrentScoreo, 35);
    play::PlayScript::CurrentScore = 20;  // the tally never goes down
    Frames(1);
    EXPECT_EQ(play->CurrentScoreo, 35);
}

TEST_F(DisplayTest, TheOpeningFlashFollowsTheCamera) {
    play::PlayScript* play = StartLevel(0, 0);
    // The flash is looked up once RunStep has reached 1102; the frame limit ends the wait if that
    // step never comes.
    for (int i = 0; i < 300 && play->RunStep < 1102; ++i) Frames(1);
    engine::GameObject* flash = engine::GameObject::Find("MyFlash_StartParticlesB1");
    ASSERT_TRUE(flash);
    // Being a child of the camera is what makes the flash follow it, so the position, scale and
    // angles checked below are relative to the camera and not to the world.
    EXPECT_EQ(flash->transform()->parent(), engine::Camera::main()->transform());
    EXPECT_EQ(flash->transform()->localPosition(), engine::Vector3(0, -1, 30));
    EXPECT_EQ(flash->transform()->localScale(), engine::Vector3(2.0f));
    EXPECT_NEAR(flash->transform()->localEulerAngles().x, 90.0f, 1e-3f);
    EXPECT_NEAR(flash->transform()->localEulerAngles().y, 90.0f, 1e-3f);
}

// The camera-target markers are for level authors: the player's build never shows them.
TEST_F(DisplayTest, TargetMarkersShowOnlyInTheEditorBuild) {
    StartLevel(0, 0);
    UntilPlayable();
    for (int i = 0; i < 5; ++i) {
        const std::string name = "TargetObjBuf" + std::to_string(i);
        // Find passes over inactive objects. Looking the marker up with inactive ones included
        // first proves that it was made and is hidden, not merely absent.
        ASSERT_TRUE(engine::GameObject::FindIncludingInactive(name)) << name;
        EXPECT_FALSE(engine::GameObject::Find(name)) << name;
    }
}

TEST_F(DisplayTest, KeysQAndCReachTheMarkersAndTheBoard) {
    // Set before the level starts, so the markers are already active when play begins and their
    // disappearance can be put down to the keys.
    play::PlayScript::EditorMode = true;
    StartLevel(0, 0);
    UntilPlayable();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(engine::GameObject::Find("TargetObjBuf" + std::to_string(i)));
    board::MakeCube* board = engine::GameObject::Find("Scripts")->GetComponent<board::MakeCube>();
    const int style = board->SelStyle;
    input.KeyDown(engine::KeyCode::Q);
    input.KeyDown(engine::KeyCode::C);
    // Both keys go down in the same frame and come up before the checks, so one press has to count
    // once: the markers are hidden and the style moves a single step, with 2 wrapping round to 0.
    Frames(1);
    input.KeyUp(engine::KeyCode::Q);
    input.KeyUp(engine::KeyCode::C);
    Frames(1);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(engine::GameObject::Find("TargetObjBuf" + std::to_string(i)));
    EXPECT_EQ(board->SelStyle, (style + 1) % 3);
}

// Takes the plain test world, since UI_Script needs only a Canvas with the named children and no
// level.
class UiScriptTest : public testing_support::TestWorld {};

TEST_F(UiScriptTest, LaysItsTextsOutForTheScreenWidth) {
    // Half of a 1080 wide screen, which gives the 0.5 in the logged line and a middle at x = 270.
    engine::Screen::SetSize(540, 960);
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    const char* names[] = {"TitleImage", "ProgressBarBack", "ProgressBar", "TextLevel",
                           "TextTiles",  "TextTime",        "TextBest"};
    for (const char* n : names) {
        engine::GameObject* o = engine::GameObject::Create(n);
        o->transform()->SetParent(canvas->transform(), false);
        o->AddComponent<engine::ui::RectTransform>();
        // Searching backwards from position 0 can match only at the start, so this picks the names
        // that begin with "Text"; the images and bars get no Text component.
        if (std::string(n).rfind("Text", 0) == 0) o->AddComponent<engine::ui::Text>();
    }
    // Planted before the script exists, so the empty text checked after the first frame shows that
    // the start cleared it.
    play::UI_Script::UiTextLevelStr = "stale";
    // Created last, when all the objects it lays out are already in the scene.
    engine::GameObject::Create("Layout")->AddComponent<play::UI_Script>();
    Frames(1);
    EXPECT_TRUE(log->Contains("Screen = 540 960 0.5 67.5"));
    auto text = [](const char* path) { return engine::GameObject::Find(path)->GetComponent<engine::ui::Text>(); };
    EXPECT_EQ(text("/Canvas/TextLevel")->fontSize(), 22);
    EXPECT_EQ(text("/Canvas/TextBest")->fontSize(), 22);
    EXPECT_EQ(engine::GameObject::Find("/Canvas/TextTiles")->transform()->position(),
              engine::Vector3(540.0f * 0.5f, 960.0f - 30.0f, 0.0f));
    EXPECT_EQ(engine::GameObject::Find("/Canvas/TitleImage")->transform()->position(),
              engine::Vector3(270.0f, 960.0f - 145.0f * 0.25f, 0.0f));
    EXPECT_EQ(engine::GameObject::Find("/Canvas/ProgressBarBack")->GetComponent<engine::ui::RectTransform>()->size,
              engine::Vector2(450.0f, 11.0f));
    EXPECT_EQ(text("/Canvas/TextLevel")->text(), "") << "the shared strings are cleared at start";

    // The strings and the bar value are static, so setting them is enough and the next frame shows
    // them. The bar's value becomes its x scale: 0.25 draws it at a quarter of its width.
    play::UI_Script::UiTextTimeStr = "12";
    play::UI_Script::ProgressBarVal = 0.25f;
    Frames(1);
    EXPECT_EQ(text("/Canvas/TextTime")->text(), "12");
    EXPECT_EQ(engine::GameObject::Find("/Canvas/ProgressBar")->transform()->localScale(),
              engine::Vector3(0.25f, 1.0f, 1.0f));
}

}  // namespace
}  // namespace play_test
