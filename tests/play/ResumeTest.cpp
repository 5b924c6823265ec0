// A level kept in play: closed in the middle, it comes back through the menu's Continue with the
// same tiles, faces, score and hints, and plays to its end; the app in the background holds its
// timers still and saves; a finished level keeps nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/AppLifecycle.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "levels/LevelFormat.h"
#include "levels/LevelTables.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

// Plays a level part way, throws the running game away and checks what comes back from the saved
// file. The usual path is StartLevel, UntilPlayable, some matches by Autoplay, Restart, then a tap
// on Continue and UntilPlayable again. What a test compares later must be copied out before
// Restart, since the world and its board are gone afterwards. Single tests also change the style,
// send the app to the background or alter the file along the way.
class ResumeTest : public PlayFixture {
protected:
    // Looked up afresh on each call, as a board pointer does not outlive its scene; null when
    // there is no board to find.
    static board::MakeCube* Board() {
        engine::GameObject* o = engine::GameObject::Find("Scripts");
        return o ? o->GetComponent<board::MakeCube>() : nullptr;
    }
    // Cell to face of every tile on the board.
    static std::map<int, int> Faces() {
        // Tiles already removed have no entry, so equal maps mean the same tiles left as well as
        // the same faces. Without a board the map is empty, and two empty maps would match too.
        std::map<int, int> faces;
        board::MakeCube* board = Board();
        for (int c = 0; board && c < board::MakeCube::CellsDMax; ++c)
            if (board->IsLive(c)) faces[c] = board->Cells[c].Type;
        return faces;
    }
    // The game as the next start finds it: nothing of this run but its files.
    void Restart() {
        engine::World::Current().Reset();
        state::ResetAll();
        engine::World::Current().LoadSceneNow("Menu");
        Frames(60, 1.0f / 30.0f);
    }
    static bool ContinueShown() {
        engine::GameObject* o = engine::GameObject::Find("TarMenuObjects/MenuObjects/Pb_Continue");
        return o && o->activeInHierarchy();
    }
    void TapContinue() { TapMenuButton("Pb_Continue"); }
    // Menu buttons have colliders, so the tap goes to the collider's centre projected to the
    // screen. A failed ASSERT here leaves only this helper, and the calling test goes on.
    void TapMenuButton(const std::string& name) {
        engine::GameObject* o = engine::GameObject::Find("TarMenuObjects/MenuObjects/" + name);
        ASSERT_TRUE(o);
        const engine::Vector3 p =
            engine::Camera::main()->WorldToScreenPoint(o->GetComponent<engine::Collider>()->WorldCenter());
        input.PointerDown({p.x, p.y});
        Frames(1);
        input.PointerUp({p.x, p.y});
        Frames(2);
    }
};

TEST_F(ResumeTest, ALevelClosedInItsMiddleContinuesAsItWas) {
    StartLevel(1, 0);
    UntilPlayable();
    // Three matches of three tiles take the 33 tiles to 24 and, at 10 points each, give the score
    // of 30 asserted below.
    app::AutoplayResult r = Autoplay(1.0f / 30.0f, 3);
    ASSERT_TRUE(r.stopped) << r.error;
    TapElement("MenuPanel/Canvas/MenuPanel/PbHint");
    Frames(2);
    ASSERT_EQ(play::PlayScript::HintCount, 2);
    const std::map<int, int> faces = Faces();
    const int score = play::PlayScript::CurrentScore, cards = board::MakeCube::CardAmount;
    ASSERT_EQ(score, 30);
    ASSERT_EQ(cards, 24);
    ASSERT_EQ(faces.size(), 24u);

    Restart();
    ASSERT_TRUE(ContinueShown());
    // Cleared first, so that a true value after the tap shows that continuing the level set it.
    startup::StartScript::InterstitialShowFlag = false;
    TapContinue();
    ASSERT_EQ(engine::World::Current().activeScene(), "MainGame");
    EXPECT_TRUE(startup::StartScript::InterstitialShowFlag) << "a level started from the menu, as from its grid";
    UntilPlayable();
    EXPECT_EQ(Faces(), faces);
    EXPECT_EQ(play::PlayScript::CurrentScore, score);
    EXPECT_EQ(play::PlayScript::HintCount, 2);
    EXPECT_EQ(board::MakeCube::CardAmount, cards);
    EXPECT_EQ(Play()->SelLevel, 0);
    EXPECT_TRUE(log->Contains("Resumed level 1 with 24 of its 33 tiles left"));

    // The 24 tiles left make 8 more matches, worth 80 on top of the 30 kept; bonuses can add more,
    // so the score check is a lower bound.
    r = Autoplay();
    ASSERT_TRUE(r.finished) << r.error;
    EXPECT_GE(store->GetInt("RecordScoreC0_0"), 30 + 80) << "the whole level's score";
    EXPECT_EQ(store->GetInt("RecordRunMaxC0"), 1);
    EXPECT_FALSE(SavedLevelKept()) << "a finished level keeps nothing to continue";
    Restart();
    EXPECT_FALSE(ContinueShown());
}

// The saved faces are face ids: a style picked on the menu after the level was left draws them
// in its own pictures, and the level is kept in that style from then on.
TEST_F(ResumeTest, AContinuedLevelShowsTheStylePickedOnTheMenuNow) {
    StartLevel(1, 0);
    UntilPlayable();
    const int playedIn = Board()->SelStyle;
    ASSERT_TRUE(Autoplay(1.0f / 30.0f, 1).stopped);
    const std::map<int, int> faces = Faces();

    Restart();
    TapMenuButton("Pb_Style");
    Frames(30);  // past the menu's cool-down after a pick
    const int picked = menu::MenuScript::SelStyle;
    // If the pick gave the same style again, the checks below would pass without proving anything.
    ASSERT_NE(picked, playedIn);
    TapContinue();
    UntilPlayable();
    EXPECT_EQ(Board()->SelStyle, picked);
    EXPECT_EQ(Faces(), faces);
    EXPECT_EQ(menu::MenuScript::SelStyle, picked);

    ASSERT_TRUE(Autoplay(1.0f / 30.0f, 1).stopped);
    const auto kept = state::LevelInPlay::Load([](const state::SavedLevel&) { return std::string(); });
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->style, picked) << "saved again in the style it was continued in";
}

TEST_F(ResumeTest, AnEasyLevelContinuedKeepsTheEasyFrontier) {
    StartLevel(0, 4);
    UntilPlayable();
    ASSERT_TRUE(Autoplay(1.0f / 30.0f, 1).stopped);
    Restart();
    TapContinue();
    UntilPlayable();
    EXPECT_EQ(menu::MenuScript::SelChallenge, 0);
    EXPECT_EQ(menu::MenuScript::SelLevel, 4);
    ASSERT_TRUE(Autoplay().finished);
    // HasKey rather than GetInt, because a missing key and a stored 0 would read alike.
    EXPECT_FALSE(store->HasKey("RecordRunMax0")) << "Easy opens every level and writes no frontier";
    EXPECT_GT(store->GetInt("RecordScore0_4"), 0);
}

TEST_F(ResumeTest, TheBackgroundHoldsTheTimersStillAndKeepsTheLevel) {
    play::PlayScript* play = StartLevel(1, 0);
    Frames(60, 1.0f / 30.0f);  // into the fly-in
    ASSERT_FALSE(board::MakeCube::RunPathFlag);
    engine::AppLifecycle::SetBackground(true);
    EXPECT_TRUE(SavedLevelKept()) << "the level is kept as the game goes away";
    Frames(600, 1.0f / 30.0f);
    EXPECT_FALSE(board::MakeCube::RunPathFlag) << "the fly-in waits";
    engine::AppLifecycle::SetBackground(false);
    UntilPlayable();

    TapElement("MenuPanel/Canvas/MenuPanel/PbHint");
    ASSERT_EQ(play::PlayScript::HintCount, 2);
    board::MakeCube* board = Board();
    const float hint = board->ShowHintTime, lockout = play->KeyBusyTime;
    ASSERT_GT(hint, 5.0f);
    engine::AppLifecycle::SetBackground(true);
    // Twenty seconds of frames pass here, while 200 frames, under seven seconds, are enough for
    // the hint to run out below, so a running timer would show.
    Frames(600, 1.0f / 30.0f);
    // Exact float equality is meant: even one small step of the timer has to fail.
    EXPECT_EQ(board->ShowHintTime, hint) << "the hint's time stands still";
    EXPECT_EQ(play->KeyBusyTime, lockout);
    EXPECT_TRUE(board->childCubeHint[0]) << "the hint is still shown";
    engine::AppLifecycle::SetBackground(false);
    Frames(200, 1.0f / 30.0f);
    EXPECT_FALSE(board->childCubeHint[0]) << "and goes once its time has run";

    Restart();
    TapContinue();
    UntilPlayable();
    EXPECT_EQ(play::PlayScript::HintCount, 2) << "the hint spent before going away stays spent";
}

TEST_F(ResumeTest, ASavedLevelThatNoLongerFitsItsTableIsDroppedWithOneLine) {
    StartLevel(1, 0);
    UntilPlayable();
    ASSERT_TRUE(Autoplay(1.0f / 30.0f, 1).stopped);
    std::string text;
    {
        // The block closes the input file before the same path is opened for writing.
        std::ifstream in(state::LevelInPlay::Path());
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The kept file describes the level by its tile count, 33, and a digest of its level string; a
    // changed digest makes the save look as if it came from a different level string.
    const std::string shape = "shape 33 " + std::to_string(state::ShapeDigest(levels::LevelString(1, 0)));
    // Without this check a missing shape text would make replace throw on npos.
    ASSERT_NE(text.find(shape), std::string::npos) << text;
    // The temporary stream closes at the end of the statement, so the changed text is written out
    // before Restart starts the menu.
    std::ofstream(state::LevelInPlay::Path()) << text.replace(text.find(shape), shape.size(), "shape 33 12345");
    Restart();
    EXPECT_FALSE(ContinueShown());
    // The level is dropped while the menu starts, before any tap, and the exact count of 1 catches
    // a repeated report.
    EXPECT_EQ(LogCount("Saved level dropped: level 1 of mode 1 is no longer the level it was saved from"), 1);
    EXPECT_FALSE(SavedLevelKept());
}

}  // namespace
}  // namespace play_test
