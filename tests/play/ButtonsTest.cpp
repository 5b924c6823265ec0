// The play scene's buttons through the interface: lock-outs, conditions, editor buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "engine/Application.h"
#include "engine/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

// Presses the play scene's buttons at chosen moments and checks which presses are accepted. An
// accepted press is recognised by its "GUI" log line and by its effect on counts, flags, the
// active scene or the store; an ignored one must leave these alone. Frames are mostly 1/30 s so
// that the waits between presses are easy to add up. BackTest repeats one check at four moments of
// a level, and the last tests cover the dimmed look and the editor buttons.
class ButtonsTest : public PlayFixture {};

TEST_F(ButtonsTest, AButtonInTheFirstHalfSecondIsIgnored) {
    play::PlayScript* play = StartLevel(0, 1);
    Frames(10, 1.0f / 30.0f);  // 0.33 s
    ShowFinal(play);
    TapElement("FinalPanel/Canvas/PbHome");
    EXPECT_FALSE(log->Contains("GUI Home"));
    EXPECT_EQ(engine::World::Current().activeScene(), "MainGame");
    EXPECT_FALSE(startup::StartScript::InterstitialShowFlag);

    Frames(6, 1.0f / 30.0f);
    TapElement("FinalPanel/Canvas/PbHome");
    EXPECT_TRUE(log->Contains("GUI Home"));
    EXPECT_EQ(engine::World::Current().activeScene(), "Menu");
}

TEST_F(ButtonsTest, ASecondPressWithinTheLockOutIsIgnored) {
    play::PlayScript* play = StartLevel(1, 0);
    UntilPlayable();
    TapElement("MenuPanel/Canvas/MenuPanel/PbHint");
    EXPECT_EQ(LogCount("GUI Hint"), 1);
    EXPECT_EQ(play::PlayScript::HintCount, 2) << "the board showed a hint and spent one";
    // Touch input is held off for 0.3 s after an accepted hint.
    EXPECT_GT(play->CheckTouchTime1, 0.2f);
    EXPECT_LE(play->CheckTouchTime1, 0.3f);
    Frames(1);
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/PbHint/Text"), "2");
    ASSERT_FALSE(audio->played.empty());
    EXPECT_EQ(audio->played.back().clip, "Sounds/hint");
    EXPECT_EQ(audio->played.back().volume, 0.75f);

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
    EXPECT_EQ(play::PlayScript::HintCount, 3);

    UntilPlayable();
    TapElement("MenuPanel/Canvas/MenuPanel/PbReshuffle");
    EXPECT_FALSE(log->Contains("GUI Reshuffle")) << "a level starts with no reshuffles";
    EXPECT_EQ(TextOf("MenuPanel/Canvas/MenuPanel/PbReshuffle/Text"), "0");
    Frames(30, 1.0f / 30.0f);

    play::PlayScript::ReshuffleCount = 1;
    TapElement("MenuPanel/Canvas/MenuPanel/PbReshuffle");
    EXPECT_TRUE(log->Contains("GUI Reshuffle"));
    EXPECT_EQ(play::PlayScript::ReshuffleCount, 0) << "the board spent it";
    EXPECT_GT(board::MakeCube::BusyTime, 0.0f);

    Frames(30, 1.0f / 30.0f);
    play::PlayScript::HintCount = 0;
    TapElement("MenuPanel/Canvas/MenuPanel/PbHint");
    EXPECT_FALSE(log->Contains("GUI Hint"));
}

// Back (Escape, the phone's back key) asks before it leaves a level that has not ended, as Home
// does; Leave stores nothing, keeps nothing to continue and shows no advertisement. After the
// level's end it leaves at once, as Home on the final card does.
struct BackCase {
    const char* label;
    int moment;  // 0 first frame, 1 fly-in, 2 play with points scored, 3 final card
};
// GoogleTest finds this by argument type and prints the label in failure messages instead of the
// struct's raw bytes.
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.label; }

class BackTest : public PlayFixture, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackTest, LeavesForTheMenuAsHomeDoes) {
    const BackCase c = GetParam();
    play::PlayScript* play = StartLevel(1, 0);
    Frames(1);
    if (c.moment == 1) {
        for (int i = 0; i < 300 && play->RunStep < 1103; ++i) Frames(1);
        ASSERT_FALSE(board::MakeCube::RunPathFlag) << "still flying in";
    }
    if (c.moment >= 2) UntilPlayable();
    if (c.moment == 2) {
        play::PlayScript* p = Play();
        TapElement("MenuPanel/Canvas/MenuPanel/PbHint");  // the lock-out of a button does not hold Back
        ASSERT_GT(p->KeyBusyTime, 0.0f);
        play::PlayScript::CurrentScore = 120;
    }
    if (c.moment == 3) {
        app::AutoplayResult r = Autoplay();
        ASSERT_TRUE(r.finished) << r.error;
    }
    const std::map<std::string, int> stored = store->Values();
    startup::StartScript::BannerViewReloadFlag = startup::StartScript::InterstitialShowFlag = false;

    auto back = [&] {
        input.KeyDown(engine::KeyCode::Escape);
        Frames(1);
        input.KeyUp(engine::KeyCode::Escape);
        Frames(1);
    };
    back();
    if (c.moment < 3) {
        EXPECT_EQ(engine::World::Current().activeScene(), "MainGame");
        EXPECT_TRUE(LeaveCardShown()) << "Back asks first";
        back();
        EXPECT_FALSE(LeaveCardShown()) << "Back again answers Stay";
        EXPECT_EQ(engine::World::Current().activeScene(), "MainGame");
        back();
        TapElement("LeaveCard/Canvas/Card/PbYes");
        Frames(1);
    }
    EXPECT_EQ(engine::World::Current().activeScene(), "Menu");
    EXPECT_EQ(LogCount("GUI Home"), 1);
    EXPECT_TRUE(startup::StartScript::BannerViewReloadFlag);
    EXPECT_EQ(startup::StartScript::InterstitialShowFlag, c.moment == 3)
        << "no advertisement for a level left unfinished";
    EXPECT_EQ(store->Values(), stored) << "leaving writes nothing";
    EXPECT_FALSE(SavedLevelKept()) << "nothing to continue";
    if (c.moment < 3) EXPECT_FALSE(store->HasKey("RecordScoreC0_0"));
    else EXPECT_EQ(store->GetInt("RecordCountC0_0"), 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, BackTest,
                         ::testing::Values(BackCase{"FirstFrame", 0}, BackCase{"FlyIn", 1}, BackCase{"Play", 2},
                                           BackCase{"FinalCard", 3}),
                         [](const auto& info) { return std::string(info.param.label); });

// The play scene's own Home, in reach from the fly-in on; like every button it ignores the first
// The leave card's detail in Chinese is a picture in the script the system uses; the question
// keeps its text.
TEST_F(ButtonsTest, TheLeaveCardsDetailIsInTheSystemsChinese) {
    struct Case {
        const char* locale;
        const char* picture;
    } const cases[] = {{"zh_CN", "Play/leave_note_zh"}, {"zh_TW", "Play/leave_note_zh_hant"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        engine::Application::SetSystemLanguage(engine::Application::LanguageFromLocale(c.locale));
        startup::StartScript::LangZhFlag = true;
        StartLevel(1, 0);
        UntilPlayable();
        TapElement("MenuPanel/Canvas/MenuPanel/PbHome");
        ASSERT_TRUE(LeaveCardShown());
        EXPECT_EQ(TextOf("LeaveCard/Canvas/Card/Text"), "Leave this level?");
        engine::GameObject* line = engine::GameObject::Find("LeaveCard/Canvas/Card/DetailPicture");
        ASSERT_TRUE(line);
        auto sprite = line->GetComponent<engine::ui::Image>()->sprite();
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->name, c.picture);
        EXPECT_FALSE(engine::GameObject::Find("LeaveCard/Canvas/Card/Detail"));
    }
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
}

// half second of the scene.
TEST_F(ButtonsTest, HomeInPlayLeavesWithoutARecord) {
    StartLevel(1, 0);
    Frames(5, 1.0f / 30.0f);
    TapElement("MenuPanel/Canvas/MenuPanel/PbHome");
    EXPECT_EQ(engine::World::Current().activeScene(), "MainGame");
    for (int i = 0; i < 60 && Play()->RunStep < 1103; ++i) Frames(1, 1.0f / 30.0f);
    ASSERT_FALSE(board::MakeCube::RunPathFlag);
    play::PlayScript::CurrentScore = 50;
    startup::StartScript::InterstitialShowFlag = true;  // the start's advertisement, not yet shown
    TapElement("MenuPanel/Canvas/MenuPanel/PbHome");
    ASSERT_TRUE(LeaveCardShown());
    EXPECT_EQ(TextOf("LeaveCard/Canvas/Card/Text"), "Leave this level?");
    EXPECT_EQ(TextOf("LeaveCard/Canvas/Card/Detail"), "Your progress in this level will be lost.");
    EXPECT_FALSE(engine::GameObject::Find("LeaveCard/Canvas/Card/DetailPicture"));
    TapElement("LeaveCard/Canvas/Card/PbNo");
    EXPECT_FALSE(LeaveCardShown());
    EXPECT_EQ(engine::World::Current().activeScene(), "MainGame") << "Stay goes on";
    Frames(30, 1.0f / 30.0f);
    TapElement("MenuPanel/Canvas/MenuPanel/PbHome");
    TapElement("LeaveCard/Canvas/Card/PbYes");
    Frames(1);
    EXPECT_TRUE(log->Contains("GUI Home"));
    EXPECT_TRUE(startup::StartScript::BannerViewReloadFlag);
    EXPECT_FALSE(startup::StartScript::InterstitialShowFlag) << "leaving during the fly-in shows no advertisement";
    EXPECT_TRUE(log->Contains("Level left before its end"));
    EXPECT_EQ(engine::World::Current().activeScene(), "Menu");
    EXPECT_TRUE(store->Values().empty());
    EXPECT_FALSE(SavedLevelKept());
}

// The hint button reads dimmed while its count is 0, and as made otherwise; the reshuffle button
// never does, as at 0 it offers an ad for one more.
TEST_F(ButtonsTest, AHintButtonAtZeroIsDimmed) {
    StartLevel(0, 0);
    Frames(1);
    auto look = [](const std::string& button) {
        const std::string path = "MenuPanel/Canvas/MenuPanel/" + button;
        std::vector<engine::Vector4> colours;
        for (const std::string& part : {path, path + "/Badge"})
            colours.push_back(engine::GameObject::Find(part)->GetComponent<engine::ui::Image>()->color());
        colours.push_back(engine::GameObject::Find(path + "/Text")->GetComponent<engine::ui::Text>()->color());
        return colours;
    };
    const auto hintAsMade = look("PbHint");
    for (const engine::Vector4& c : hintAsMade) EXPECT_EQ(c.a, 1.0f) << "3 hints: shown as made";
    // At 0 the reshuffle button offers an ad for one, so it is never shown as spent.
    for (const engine::Vector4& c : look("PbReshuffle")) EXPECT_EQ(c.a, 1.0f) << "no reshuffle: still shown as made";

    play::PlayScript::HintCount = 0;
    play::PlayScript::ReshuffleCount = 1;
    Frames(1);
    const auto hintDimmed = look("PbHint");
    for (size_t i = 0; i < hintDimmed.size(); ++i) {
        EXPECT_LT(hintDimmed[i].a, 0.7f);
        EXPECT_LT(hintDimmed[i].r, hintAsMade[i].r + 1e-6f);
    }
    for (const engine::Vector4& c : look("PbReshuffle")) EXPECT_EQ(c.a, 1.0f);
    play::PlayScript::HintCount = 2;
    Frames(1);
    EXPECT_EQ(look("PbHint"), hintAsMade);
    // Dimmed, it still takes the press: a tap on it never picks a tile behind it.
    play::PlayScript::ReshuffleCount = 0;
    Frames(1);
    const engine::Vector4 r = engine::GameObject::Find("MenuPanel/Canvas/MenuPanel/PbReshuffle")
                                  ->GetComponent<engine::ui::RectTransform>()
                                  ->ScreenRect();
    EXPECT_TRUE(engine::ui::EventSystem::ButtonAt(engine::Vector2(r.x + r.z * 0.5f, r.y + r.w * 0.5f)));
}

TEST_F(ButtonsTest, ReshuffleAtZeroOffersARewardedAdWhoseRewardIsAReshuffle) {
    StartLevel(0, 3);
    UntilPlayable();
    const std::string button = "MenuPanel/Canvas/MenuPanel/PbReshuffle";
    const std::string card = std::string(play::PlayScript::kReshuffleOfferName) + "/Canvas/Card/";
    // No ad loaded yet: one is asked for, and nothing is offered.
    startup::StartScript::RewardStatus = startup::StartScript::ST_NONE;
    startup::StartScript::RewarReloadFlag = false;
    TapElement(button);
    EXPECT_TRUE(startup::StartScript::RewarReloadFlag);
    EXPECT_EQ(engine::GameObject::Find(card), nullptr);

    startup::StartScript::RewardStatus = startup::StartScript::ST_LOADED;
    Frames(30, 1.0f / 30.0f);
    TapElement(button);
    ASSERT_NE(engine::GameObject::Find(card), nullptr);
    // Broken over two lines to fit the card.
    EXPECT_EQ(TextOf(card + "Text"), "Watch a short ad\nfor a reshuffle?");
    // A tap beside the card answers nothing and picks no tile behind it.
    const engine::Vector2 beside(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.8f);
    input.TouchDown(0, beside);
    Frames(1, 1.0f / 30.0f);
    input.TouchUp(0);
    Frames(1, 1.0f / 30.0f);
    EXPECT_NE(engine::GameObject::Find(card), nullptr);
    EXPECT_EQ(board::MakeCube::SeledCount, 0);
    TapElement(card + "PbNo");
    EXPECT_EQ(engine::GameObject::Find(card), nullptr);
    EXPECT_FALSE(startup::StartScript::RewarShowFlag);

    Frames(30, 1.0f / 30.0f);
    TapElement(button);
    TapElement(card + "PbYes");
    EXPECT_EQ(engine::GameObject::Find(card), nullptr);
    EXPECT_TRUE(startup::StartScript::RewarShowFlag) << "the rewarded ad is asked for";
    EXPECT_EQ(play::PlayScript::ReshuffleCount, 0);

    // The advertising code hands over the reward: one reshuffle, and a new ad is asked for.
    startup::StartScript::RewarReloadFlag = false;
    startup::StartScript::GetRewardAmountFlag = true;
    Frames(1);
    EXPECT_EQ(play::PlayScript::ReshuffleCount, 1);
    EXPECT_FALSE(startup::StartScript::GetRewardAmountFlag);
    EXPECT_TRUE(startup::StartScript::RewarReloadFlag);
    EXPECT_EQ(TextOf(button + "/Text"), "1");
    Frames(30, 1.0f / 30.0f);
    TapElement(button);
    EXPECT_TRUE(log->Contains("GUI Reshuffle"));
    EXPECT_EQ(play::PlayScript::ReshuffleCount, 0) << "the board spent it";
}

TEST_F(ButtonsTest, TheEditorBuildShowsSaveAndLoad) {
    const std::string dir = testing::TempDir() + "tritile-play-editor-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string oldPath = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir);
    play::PlayScript::EditorMode = true;
    play::PlayScript* play = StartLevel(0, 0);
    ASSERT_TRUE(engine::GameObject::Find("MenuPanel/Canvas/MenuPanel/SaveButton"));
    ASSERT_TRUE(engine::GameObject::Find("MenuPanel/Canvas/MenuPanel/LoadButton"));
    Frames(20, 1.0f / 30.0f);
    TapElement("MenuPanel/Canvas/MenuPanel/SaveButton");
    EXPECT_GT(play->KeyBusyTime, 2.6f) << "the editor buttons lock out for 2.75 s";
    EXPECT_TRUE(std::filesystem::exists(board::MakeCube::EditorFilePath()));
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
