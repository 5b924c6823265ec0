// A level from the opening to the final panel, the records it leaves, and the buttons after it.
#include <gtest/gtest.h>

#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "levels/LevelCheck.h"
#include "levels/LevelTables.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

// Drives levels from their start to the final panel and compares the run with the panel texts, the
// store, the log and the sounds. A test starts a level by mode and zero-based index, lets frames
// pass until the tiles are in place, then plays it out with the autoplayer or goes to the final
// panel and taps one of its buttons. Scores, flags and the selected level are statics shared
// between the scripts, so tests set or lower them before the step whose effect they check. A
// button that loads a scene replaces the play script, so the old pointer must not be used
// afterwards.
class FlowTest : public PlayFixture {};

// The letter goes into the record keys between the name and the numbers: level 0 of mode 1 is
// stored under "RecordScoreC0_0", while mode 0 has no letter and uses "RecordScore0_0".
struct ModeCase {
    int mode;
    const char* letter;
};

class ModeFlowTest : public PlayFixture, public ::testing::WithParamInterface<ModeCase> {};

// Every mode: start steps, fly-in, play through taps, final panel, records and frontier.
TEST_P(ModeFlowTest, PlaysALevelToTheFinalPanelAndWritesItsRecords) {
    const ModeCase c = GetParam();
    const std::string p = c.letter;
    play::PlayScript* play = StartLevel(c.mode, 0);
    ASSERT_TRUE(play);
    EXPECT_TRUE(startup::StartScript::BannerViewCloseFlag);
    EXPECT_TRUE(startup::StartScript::InterstitialReloadFlag);
    EXPECT_EQ(play::ProtectCameraFromWallClip::closestDistance1, play->OpeningDistance());
    EXPECT_EQ(play::PlayScript::HintCount, 3);
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/LevelText"), "1");
    // Tiles and score stay blank until the fly-in is over; the tile count is checked again after
    // UntilPlayable.
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/TilesText"), "");
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/ScoreText"), "");
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/PbHint/Text"), "3");
    EXPECT_FALSE(engine::GameObject::Find("FinalPanel"));
    EXPECT_FALSE(engine::GameObject::Find("MenuPanel/Canvas/MenuPanel/SaveButton"));
    EXPECT_FALSE(engine::GameObject::Find("MenuPanel/Canvas/MenuPanel/TapToStartImage"));

    // Starting the level has already raised this flag. Unless it is lowered here, the check after
    // the fly-in would pass on the old value and prove nothing about the second raise.
    startup::StartScript::InterstitialReloadFlag = false;
    UntilPlayable();
    EXPECT_TRUE(board::MakeCube::RunPathFlag);
    EXPECT_TRUE(startup::StartScript::InterstitialReloadFlag) << "raised again once the tiles have flown in";
    // The expected tile count comes from the level table itself, so a change to the level's data
    // needs no change here.
    EXPECT_EQ(board::MakeCube::CardDefAmount, levels::CopyLevelBuffer0(c.mode, 0));
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/TilesText"), std::to_string(board::MakeCube::CardDefAmount));
    EXPECT_EQ(audio->played.front().clip, "Sounds/start");
    EXPECT_EQ(audio->played.front().volume, 0.5f);

    app::AutoplayResult r = Autoplay();
    // The checks below describe a completed run, so a run that got stuck ends the test here with
    // the autoplayer's own error.
    ASSERT_TRUE(r.finished) << r.error;
    // Tiles leave in sets of three: 24 matches would mean 72 tiles. A match is worth at least 10
    // points, so those 24 would give 240 or more, with bonuses on top.
    EXPECT_EQ(r.matches * 3, r.tiles);
    EXPECT_GE(r.score, r.matches * 10);
    // 10201 is the step at which the final card is up; the run passes 10000 and 10100 on its way
    // there.
    EXPECT_EQ(play->RunStep, 10201);
    EXPECT_FALSE(play->StartRunFlag);

    // The final score is every point earned; it is stored as the best score.
    EXPECT_EQ(play::PlayScript::CurrentScore, EarnedFromLog());
    EXPECT_TRUE(log->Contains("WriteRecord RecordScore" + p + "0_0"));
    EXPECT_EQ(store->GetInt("RecordScore" + p + "0_0"), play::PlayScript::CurrentScore);
    // These counters had no earlier win to build on, so one win leaves 1 in them. Winning level 0
    // also moves the frontier to level 1, both in the store and in the menu's static copy, which
    // have to agree.
    EXPECT_EQ(store->GetInt("RecordCount" + p + "0_0"), 1);
    EXPECT_EQ(store->GetInt("RunAllCount" + p), 1);
    EXPECT_EQ(store->GetInt("RecordRunMax" + p + "0"), 1);
    EXPECT_EQ(menu::MenuScript::RecordRunMax, 1);

    EXPECT_TRUE(engine::GameObject::Find("FinalPanel"));
    // The panel for a table's last level exists in this scene too but has to stay off, so the
    // lookup must include inactive objects.
    EXPECT_FALSE(engine::GameObject::FindIncludingInactive("Final1Panel")->activeSelf());
    EXPECT_EQ(TextOf("FinalPanel/Canvas/ScoreText"), std::to_string(play::PlayScript::CurrentScore));
    // This is the first win on the level, so the best score and the score just made are the same
    // number.
    EXPECT_EQ(TextOf("FinalPanel/Canvas/BestText"), std::to_string(play::PlayScript::CurrentScore));
    EXPECT_EQ(audio->played.back().clip, "Sounds/final");
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    // The particles must hang directly under the camera: the loop looks at its immediate children
    // and does not go deeper.
    bool particlesUnderCamera = false;
    for (engine::Transform* child : camera->transform()->children())
        particlesUnderCamera |= child->gameObject()->name() == "MyFinalParticlesB1";
    EXPECT_TRUE(particlesUnderCamera);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeFlowTest, ::testing::Values(ModeCase{0, ""}, ModeCase{1, "C"}, ModeCase{2, "D"}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

// With the frontier already past the level (the Easy browser sets it to 500), a replay with a lower
// score keeps the record and the frontier but counts the win.
TEST_F(FlowTest, AReplayBelowTheRecordKeepsTheRecordAndCountsTheWin) {
    // The old record has to be in the store before StartLevel, because the play script takes its
    // RecordScore from there while the level starts.
    store->SetInt("RecordScore0_3", 99999);
    store->SetInt("RecordCount0_3", 4);
    menu::MenuScript::RecordRunMax = 500;
    play::PlayScript* play = StartLevel(0, 3);
    EXPECT_EQ(play->RecordScore, 99999);
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/BestText"), "99999");
    UntilPlayable();
    app::AutoplayResult r = Autoplay();
    ASSERT_TRUE(r.finished) << r.error;
    EXPECT_EQ(store->GetInt("RecordScore0_3"), 99999);
    EXPECT_EQ(store->GetInt("RecordCount0_3"), 5);
    // HasKey proves that the frontier was not written at all, which comparing a number could not
    // show as plainly. The win count still goes from 4 to 5.
    EXPECT_FALSE(store->HasKey("RecordRunMax0"));
    EXPECT_EQ(menu::MenuScript::RecordRunMax, 500);
    EXPECT_EQ(TextOf("FinalPanel/Canvas/BestText"), "99999");
}

// Quick matches in a row earn a bonus: the graphic goes on the play panel and its points count.
TEST_F(FlowTest, AQuickSeriesOfMatchesGivesABonus) {
    StartLevel(1, 0);
    UntilPlayable();
    app::AutoplayResult r = Autoplay();
    ASSERT_TRUE(r.finished) << r.error;
    ASSERT_TRUE(log->Contains("AddBonus MenuPanel 0")) << "the autoplayer matches faster than one set in 3.5 s";
    // Strictly more than 10 points a match: without the bonus points the two sides could be equal.
    EXPECT_GT(r.score, r.matches * 10);
    bool goodPlayed = false;
    int pairedPlayed = 0;
    // Clip and volume must both fit, so a sound played at the wrong loudness is not counted.
    // Comparing the pair count with the matches catches a missing sound as well as a doubled one.
    for (auto& p : audio->played) {
        goodPlayed |= p.clip == "Sounds/good" && p.volume == 0.45f;
        pairedPlayed += p.clip == "Sounds/paired" && p.volume == 0.75f;
    }
    EXPECT_TRUE(goodPlayed);
    EXPECT_EQ(pairedPlayed, r.matches) << "every match is heard";
}

// Skipping the fly-in has to leave the board as a full fly-in would: tiles in place and visible,
// paths removed, play started, and nothing picked or turned by the tap itself.
TEST_F(FlowTest, ATapDuringTheFlyInLandsEveryTileAtOnce) {
    constexpr float kDt = 1.0f / 30.0f;
    play::PlayScript* play = StartLevel(0, 4);
    // Two seconds in: the board is built and its tiles are on their way.
    Frames(60, kDt);
    // The tap must fall between building the board and landing the tiles. Outside that span the
    // later checks would hold without any skip, hence the assertions on both ends and on the tiles
    // still away.
    ASSERT_GT(play->RunStep, 1100);
    ASSERT_FALSE(board::MakeCube::RunPathFlag);
    // Each box gives a tile's resting place. Record counts from 1 and Cells from 0, so record 1 is
    // found in Cells[0].
    const std::vector<levels::TileBox> places = levels::LevelTileBoxes(levels::LevelString(0, 4));
    board::MakeCube* board = engine::GameObject::Find("Scripts")->GetComponent<board::MakeCube>();
    int away = 0;
    for (const levels::TileBox& place : places)
        away += glm::length(board->Cells[place.Record - 1].Cobj->transform()->localPosition() - place.Centre) > 0.01f;
    ASSERT_GT(away, 0) << "some tiles are still flying";

    // Press and release get one frame each, and the tiles are checked right after them. At 30
    // frames a second that is 0.067 s, so they have to be set down at once and cannot merely have
    // flown faster.
    input.TouchDown(0, engine::Vector2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f));
    Frames(1, kDt);
    input.TouchUp(0);
    Frames(1, kDt);
    EXPECT_TRUE(log->Contains("Fly-in skipped"));
    EXPECT_TRUE(board::MakeCube::RunPathFlag);
    for (const levels::TileBox& place : places) {
        engine::GameObject* tile = board->Cells[place.Record - 1].Cobj.Get();
        EXPECT_LT(glm::length(tile->transform()->localPosition() - place.Centre), 0.01f) << place.Record;
        EXPECT_TRUE(tile->GetComponent<engine::Renderer>()->enabled()) << place.Record;
    }
    EXPECT_EQ(engine::GameObject::Find("PathMastObj")->transform()->children().size(), 0u) << "the paths are gone";
    // Play begins after the short hand-over, and the tap that skipped picked nothing.
    Frames(30, kDt);
    EXPECT_TRUE(play->StartRunFlag);
    EXPECT_EQ(board::MakeCube::SeledCount, 0);
    EXPECT_EQ(play::FreeLookCam::RotXVal, 0.0f);
}

TEST_F(FlowTest, NextLoadsTheFollowingLevel) {
    play::PlayScript* play = StartLevel(1, 5);
    // The scene change destroys the old play script, and this reference then tests false. The raw
    // pointer cannot show that, so the script of the new scene is fetched with Play().
    engine::Ref<play::PlayScript> old(play);
    // Set below zero so that the tap need not wait; the test for PbPlay and PbHome lets 40 frames
    // pass instead.
    play->KeyBusyTime = -1;
    ShowFinal(play);
    TapElement("FinalPanel/Canvas/PbNext");
    EXPECT_TRUE(log->Contains("OnButtonNext  5 100"));
    EXPECT_TRUE(startup::StartScript::InterstitialShowFlag);
    EXPECT_EQ(menu::MenuScript::SelLevel, 6);
    EXPECT_EQ(engine::World::Current().activeScene(), "MainGame");
    EXPECT_FALSE(old) << "a fresh play scene";
    ASSERT_TRUE(Play());
    EXPECT_EQ(Play()->SelLevel, 6);
}

TEST_F(FlowTest, NextOnTheLastLevelOfATableGoesToTheLevelBrowser) {
    // Taken from the table's size, so the test follows the table when levels are added. With 50
    // levels, last would be 49 and the log line would end in "49 50".
    const int last = levels::LevelCount(levels::kModeChallengeB) - 1;
    play::PlayScript* play = StartLevel(2, last);
    EXPECT_TRUE(log->Contains("InitMenuPanel " + std::to_string(last) + " " + std::to_string(last + 1)));
    // The last level's panel is "Final1Panel".
    EXPECT_FALSE(engine::GameObject::FindIncludingInactive("FinalPanel")->activeSelf());
    play->KeyBusyTime = -1;
    ShowFinal(play);
    EXPECT_TRUE(engine::GameObject::Find("Final1Panel"));
    TapElement("Final1Panel/Canvas/PbNext");
    EXPECT_TRUE(log->Contains("GUI Run to menu"));
    // The selection returns to 0, since last + 1 would lie outside the table.
    EXPECT_EQ(menu::MenuScript::SelLevel, 0);
    EXPECT_EQ(engine::World::Current().activeScene(), "Level");
}

TEST_F(FlowTest, PlayAgainAndHomeLeaveWithTheirRequests) {
    play::PlayScript* play = StartLevel(0, 7);
    Frames(40);
    ShowFinal(play);
    TapElement("FinalPanel/Canvas/PbPlay");
    EXPECT_TRUE(log->Contains("GUI Play"));
    EXPECT_TRUE(log->Contains("Play Again"));
    EXPECT_TRUE(startup::StartScript::InterstitialShowFlag);
    EXPECT_EQ(engine::World::Current().activeScene(), "MainGame");
    EXPECT_EQ(menu::MenuScript::SelLevel, 7);

    // PbPlay has reloaded the scene, so the second half needs the new play script.
    play = Play();
    Frames(40);
    ShowFinal(play);
    // PbPlay raised this flag a moment ago; lowered here, it shows whether PbHome raises it by
    // itself.
    startup::StartScript::InterstitialShowFlag = false;
    TapElement("FinalPanel/Canvas/PbHome");
    EXPECT_TRUE(log->Contains("GUI Home"));
    EXPECT_TRUE(startup::StartScript::BannerViewReloadFlag);
    EXPECT_TRUE(startup::StartScript::InterstitialShowFlag);
    EXPECT_EQ(engine::World::Current().activeScene(), "Menu");
}

// A selection past the mode's table (a damaged store) plays level 0 instead of reading past it.
TEST_F(FlowTest, ALevelIndexOutsideTheTableStartsLevelZero) {
    // One index on each side of the valid range 0 to 99: 100 is the first past the end, -3 lies
    // below the start.
    for (int bad : {100, -3}) {
        // Without clearing, the second pass would find the "Start0  0" line that the first one
        // logged.
        log->Clear();
        play::PlayScript* play = StartLevel(0, bad);
        EXPECT_TRUE(log->Contains("Level index " + std::to_string(bad) +
                                  " is outside the 100 levels of mode 0: starting level 0"));
        EXPECT_EQ(play->SelLevel, 0);
        // The menu's selection is corrected along with the play script's own, so a later step such
        // as Next counts from a valid level.
        EXPECT_EQ(menu::MenuScript::SelLevel, 0);
        Frames(30);
        EXPECT_TRUE(log->Contains("Start0  0"));
        EXPECT_EQ(board::MakeCube::CardDefAmount, levels::CopyLevelBuffer0(0, 0));
    }
}

// A 500 bonus just before the board is cleared still counts in full, though the tally on the top
// bar has not caught up; the tally goes on climbing under the final card.
TEST_F(FlowTest, TheFinalScoreIsEveryPointEvenWhenTheTallyLags) {
    play::PlayScript* play = StartLevel(0, 0);
    UntilPlayable();
    // Both numbers start at 100, so the bonus is the whole gap between them: 100 + 500 = 600. The
    // bonus and the end of the board are set together, before a single frame, so that frame has to
    // add the points as it enters step 10000.
    play::PlayScript::CurrentScore = 100;
    play->CurrentScoreo = 100;
    play::PlayScript::BonusIdx = 9;
    board::MakeCube::FinalFlag = true;
    Frames(1);
    EXPECT_EQ(play::PlayScript::CurrentScore, 600);
    EXPECT_EQ(play->RunStep, 10000);
    // The bonus graphic ends before the final card comes over it; then the card shows the whole
    // score, whatever the tally shows.
    Frames(3);
    EXPECT_EQ(play->RunStep, 10100);
    // The 240-frame limit turns a run that never reaches the final card into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 240 && play->RunStep != 10201; ++i) Frames(1);
    EXPECT_EQ(play->RunStep, 10201);
    EXPECT_FALSE(play->BonusOnShow());
    EXPECT_EQ(play::PlayScript::CurrentScore, 600);
    EXPECT_EQ(store->GetInt("RecordScore0_0"), 600);
    EXPECT_EQ(TextOf("FinalPanel/Canvas/ScoreText"), "600");
}

TEST_F(FlowTest, TheFinalCardWaitsForTheLastBonusGraphicToEnd) {
    play::PlayScript* play = StartLevel(0, 1);
    UntilPlayable();
    // Quick matches to the end: the last ones win bonuses.
    const app::AutoplayResult r = Autoplay();
    ASSERT_TRUE(r.finished) << r.error;
    // The run must have earned this bonus, or there would be no late graphic for the card to wait
    // for.
    ASSERT_TRUE(log->Contains("AddBonus MenuPanel 9"));
    engine::GameObject* card = engine::GameObject::Find("FinalPanel");
    ASSERT_TRUE(card);
    EXPECT_FALSE(play->BonusOnShow()) << "a bonus graphic is under the final card";
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/TilesText"), "0") << "every tile cleared";
}

TEST_F(FlowTest, AfterNextThenHomeTheEasyBrowserOpensOnTheLevelJustPlayed) {
    play::PlayScript* play = StartLevel(0, 5);
    play->KeyBusyTime = -1;
    ShowFinal(play);
    TapElement("FinalPanel/Canvas/PbNext");
    ASSERT_EQ(engine::World::Current().activeScene(), "MainGame");
    play = Play();
    // One second of frames in the new scene before its final panel is shown.
    Frames(30, 1.0f / 30.0f);
    ShowFinal(play);
    TapElement("FinalPanel/Canvas/PbHome");
    ASSERT_EQ(engine::World::Current().activeScene(), "Menu");
    engine::World::Current().LoadSceneNow("Level");
    Frames(1);
    // Next moved the index from 5 to 6, and levels are shown counting from 1, hence "Level: 7".
    // Searching backwards from position 0 can match only at the very start of the text, so this is
    // a test for a prefix.
    EXPECT_EQ(TextOf("UiPanel/Canvas/TextMessage").rfind("Level: 7", 0), 0u) << TextOf("UiPanel/Canvas/TextMessage");
}

// The same level played at a fast, a slow and a very slow frame rate stores every point it earned.
struct FrameRateCase {
    const char* label;
    float dt;
};
// GoogleTest finds this function through the parameter's namespace and prints the label; without
// it, a failure would show the struct as raw bytes.
void PrintTo(const FrameRateCase& c, std::ostream* os) { *os << c.label; }

class FrameRateScoreTest : public PlayFixture, public ::testing::WithParamInterface<FrameRateCase> {};

TEST_P(FrameRateScoreTest, StoresEveryPointEarned) {
    const FrameRateCase c = GetParam();
    StartLevel(1, 0);
    // The same frame time goes to the fly-in and to the play, so the whole run has one rate.
    UntilPlayable(c.dt);
    app::AutoplayResult r = Autoplay(c.dt);
    ASSERT_TRUE(r.finished) << r.error;
    ASSERT_TRUE(log->Contains("AddBonus MenuPanel 0")) << "a bonus late in the level is what the tally lags behind";
    // The expected score is added up from the log, because quick matches earn bonuses and the
    // frame time can change how quickly they follow each other. A fixed number would tie the test
    // to one rate.
    const int earned = EarnedFromLog();
    EXPECT_EQ(store->GetInt("RecordScoreC0_0"), earned);
    EXPECT_EQ(play::PlayScript::CurrentScore, earned);
    EXPECT_EQ(TextOf("FinalPanel/Canvas/ScoreText"), std::to_string(earned));
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, FrameRateScoreTest,
                         ::testing::Values(FrameRateCase{"Sixtieth", 1.0f / 60.0f},
                                           FrameRateCase{"Thirtieth", 1.0f / 30.0f}, FrameRateCase{"Tenth", 0.1f}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace play_test
