// The play scene's buttons through the interface: lock-outs, conditions, editor buttons.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Application.h"
#include "engine/ui/Text.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

class ButtonsTest : public PlayFixture {};

TEST_F(ButtonsTest, AButtonInTheFirstHalfSecondIsIgnored) {
    PlayScript* play = StartLevel(0, 1);
    Frames(10, 1.0f / 30.0f);  // 0.33 s
    ShowFinal(play);
    TapElement("FinalPanel/Canvas/PbHome");
    EXPECT_FALSE(log->Contains("GUI Home"));
    EXPECT_EQ(engine::World::Current().activeScene(), "MainGame");
    EXPECT_FALSE(StartScript::InterstitialShowFlag);

    Frames(6, 1.0f / 30.0f);
    TapElement("FinalPanel/Canvas/PbHome");
    EXPECT_TRUE(log->Contains("GUI Home"));
    EXPECT_EQ(engine::World::Current().activeScene(), "Menu");
}

TEST_F(ButtonsTest, ASecondPressWithinTheLockOutIsIgnored) {
    PlayScript* play = StartLevel(1, 0);
    UntilPlayable();
    TapElement("MenuPanel/Canvas/MenuPanel/PbHint");
    EXPECT_EQ(LogCount("GUI Hint"), 1);
    EXPECT_EQ(PlayScript::HintCount, 2) << "the board showed a hint and spent one";
    // Touch input is held off for 0.3 s after an accepted hint.
    EXPECT_GT(play->CheckTouchTime1, 0.2f);
    EXPECT_LE(play->CheckTouchTime1, 0.3f);
    Frames(1);
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/PbHint/Text"), "2");

    Frames(13, 1.0f / 30.0f);  // the second press comes 0.5 s after the first
    TapElement("MenuPanel/Canvas/MenuPanel/PbHint");
    EXPECT_EQ(LogCount("GUI Hint"), 1);
    Frames(6, 1.0f / 30.0f);
    TapElement("MenuPanel/Canvas/MenuPanel/PbHint");
    EXPECT_EQ(LogCount("GUI Hint"), 2);
}

TEST_F(ButtonsTest, HintAndReshuffleNeedPlayAndACount) {
    StartLevel(0, 2);
    Frames(30, 1.0f / 30.0f);  // past the lock-out, before play begins
    TapElement("MenuPanel/Canvas/MenuPanel/PbHint");
    EXPECT_FALSE(log->Contains("GUI Hint"));
    EXPECT_EQ(PlayScript::HintCount, 3);

    UntilPlayable();
    TapElement("MenuPanel/Canvas/MenuPanel/PbReshuffle");
    EXPECT_FALSE(log->Contains("GUI Reshuffle")) << "a level starts with no reshuffles";
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/PbReshuffle/Text"), "0");

    PlayScript::ReshuffleCount = 1;
    TapElement("MenuPanel/Canvas/MenuPanel/PbReshuffle");
    EXPECT_TRUE(log->Contains("GUI Reshuffle"));
    EXPECT_EQ(PlayScript::ReshuffleCount, 0) << "the board spent it";
    EXPECT_GT(MakeCube::BusyTime, 0.0f);

    Frames(30, 1.0f / 30.0f);
    PlayScript::HintCount = 0;
    TapElement("MenuPanel/Canvas/MenuPanel/PbHint");
    EXPECT_FALSE(log->Contains("GUI Hint"));
}

TEST_F(ButtonsTest, TheEditorBuildShowsSaveAndLoad) {
    const std::string dir = testing::TempDir() + "tritile-play-editor-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string oldPath = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir);
    PlayScript::EditorMode = true;
    PlayScript* play = StartLevel(0, 0);
    ASSERT_TRUE(engine::GameObject::Find("MenuPanel/Canvas/MenuPanel/SaveButton"));
    ASSERT_TRUE(engine::GameObject::Find("MenuPanel/Canvas/MenuPanel/LoadButton"));
    Frames(20, 1.0f / 30.0f);
    TapElement("MenuPanel/Canvas/MenuPanel/SaveButton");
    EXPECT_GT(play->KeyBusyTime, 2.6f) << "the editor buttons lock out for 2.75 s";
    EXPECT_TRUE(std::filesystem::exists(MakeCube::EditorFilePath()));
    // Nothing else is accepted during that time.
    ShowFinal(play);
    Frames(40, 1.0f / 30.0f);
    TapElement("FinalPanel/Canvas/PbHome");
    EXPECT_FALSE(log->Contains("GUI Home"));
    engine::Application::SetPersistentDataPath(oldPath);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace play_test
