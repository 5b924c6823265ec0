// Scene "Level": the Easy level browser.
#include <set>

#include "engine/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/QuickShowProc.h"
#include "tests/menu/MenuFixture.h"

namespace menu_tests {
namespace {

// Drives the Easy level browser and checks the level it shows, its record line, the stored
// preferences and the static fields it hands to other scenes. A test puts its stored values in
// place before EnterBrowser, because the browser reads them as the scene starts. Buttons are
// pressed either by calling the script directly, which runs no frame, or through PressButton and
// TapScreen, which send a real press and release over two frames. After a direct call that leaves
// the scene, one more frame is run before the new scene is checked.
class LevelScene : public MenuFixture {
protected:
    menu::LevelScript* EnterBrowser() {
        Enter("Level");
        return Browser();
    }
    static std::string RecordLine() {
        auto* o = engine::GameObject::Find("UiPanel/Canvas/TextMessage");
        return o ? o->GetComponent<engine::ui::Text>()->text() : "<no record line>";
    }
    static int PreviewTiles() { return engine::GameObject::Find("MjMastObj")->transform()->childCount(); }
    void PressButton(const std::string& name) {
        auto* o = engine::GameObject::Find("UiPanel/Canvas/" + name);
        ASSERT_NE(o, nullptr) << name;
        engine::Vector4 r = o->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        // The rect keeps its width in z and its height in w, so this is its centre: a button at x
        // 100 that is 60 wide is tapped at x 130.
        TapScreen({r.x + r.z / 2, r.y + r.w / 2});
    }
};

TEST_F(LevelScene, StartsOnTheStoredLevelInTheEasyMode) {
    store->SetInt("SelLevel0", 7);
    // Record keys carry the mode and then the level counted from zero, so 0_7 is the record of the
    // level shown as "Level: 8".
    store->SetInt("RecordScore0_7", 120);
    store->SetInt("RecordCount0_7", 3);
    menu::MenuScript::SelChallenge = 2;  // left over from a challenge level
    menu::LevelScript* b = EnterBrowser();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(menu::MenuScript::SelChallenge, 0) << "the browser lists Easy levels, so it selects the Easy mode";
    EXPECT_EQ(b->SelPage, 7);
    EXPECT_EQ(menu::MenuScript::SelPageMaxL, 100);
    EXPECT_EQ(menu::MenuScript::RecordRunMax, 500);
    EXPECT_TRUE(startup::StartScript::BannerViewCloseFlag);
    EXPECT_FLOAT_EQ(play::ProtectCameraFromWallClip::closestDistance1, 40.0f);
    EXPECT_FLOAT_EQ(play::FreeLookCam::RotYVal, 30.0f);
    EXPECT_FLOAT_EQ(play::FreeLookCam::RotXVal, 0.5f);
    EXPECT_EQ(RecordLine(), "Level: 8\nBest: 120  Wins: 3");
    EXPECT_TRUE(log->Contains("CreateAllCube 7 7"));
    EXPECT_GT(PreviewTiles(), 0);
}

TEST_F(LevelScene, RecordLineShowsBestAndWinsOnlyFromAScoreOfFive) {
    // A score of 4 hides the record although two wins are stored with it; 5 is the first score
    // that shows one.
    store->SetInt("RecordScore0_0", 4);
    store->SetInt("RecordCount0_0", 2);
    store->SetInt("RecordScore0_1", 5);
    // A negative win count is shown as 0.
    store->SetInt("RecordCount0_1", -2);
    menu::LevelScript* b = EnterBrowser();
    EXPECT_EQ(RecordLine(), "Level: 1");
    b->OnButtonRight();
    EXPECT_EQ(RecordLine(), "Level: 2\nBest: 5  Wins: 0");
}

TEST_F(LevelScene, StoredLevelOutsideTheTableOpensTheFirst) {
    // 100 is the first index past the hundred levels, 5000 lies far beyond them and -7 below them;
    // each falls back to level 0.
    for (int stored : {100, 5000, -7}) {
        store->SetInt("SelLevel0", stored);
        menu::LevelScript* b = EnterBrowser();
        EXPECT_EQ(b->SelPage, 0) << stored;
        EXPECT_EQ(RecordLine(), "Level: 1") << stored;
    }
}

TEST_F(LevelScene, PagingWrapsAndJumpsByTwenty) {
    // Single steps wrap round the ends, while jumps of twenty stop at them: 85 + 20 would be 105
    // and gives 99, and 19 - 20 would be -1 and gives 0.
    struct Case {
        int from;
        void (menu::LevelScript::*button)();
        int to;
        const char* name;
    } cases[] = {
        {99, &menu::LevelScript::OnButtonRight, 0, "right"},
        {0, &menu::LevelScript::OnButtonLeft, 99, "left"},
        {50, &menu::LevelScript::OnButtonLeft, 49, "left"},
        {79, &menu::LevelScript::OnButtonFastRight, 99, "fast right"},
        {85, &menu::LevelScript::OnButtonFastRight, 99, "fast right"},
        {3, &menu::LevelScript::OnButtonFastRight, 23, "fast right"},
        {19, &menu::LevelScript::OnButtonFastLeft, 0, "fast left"},
        {25, &menu::LevelScript::OnButtonFastLeft, 5, "fast left"},
    };
    menu::LevelScript* b = EnterBrowser();
    for (const Case& c : cases) {
        // No frame runs inside this loop, so the cool-down has to be cleared by hand or the next
        // button would be ignored.
        b->KeyBusyTime = 0.0f;
        b->SelPage = c.from;
        (b->*c.button)();
        EXPECT_EQ(b->SelPage, c.to) << c.name << " from " << c.from;
        EXPECT_EQ(RecordLine(), "Level: " + std::to_string(c.to + 1));
    }
}

TEST_F(LevelScene, ButtonsRestDuringTheirCoolDown) {
    menu::LevelScript* b = EnterBrowser();
    PressButton("Pb_Right");
    EXPECT_EQ(b->SelPage, 1);
    b->OnButtonRight();  // within 0.1 s of the press
    EXPECT_EQ(b->SelPage, 1);
    // Seven frames at sixty a second are about 0.117 s, just past the cool-down of 0.1 s.
    Frames(7);
    b->OnButtonRight();
    EXPECT_EQ(b->SelPage, 2);
}

TEST_F(LevelScene, PagingRebuildsThePreview) {
    menu::LevelScript* b = EnterBrowser();
    auto* builder = engine::GameObject::Find("L1 Camera")->GetComponent<menu::QuickShowProc>();
    const int first = builder->CardAmount;
    EXPECT_EQ(first, PreviewTiles());
    b->OnButtonRight();
    Frames(1);  // the old tiles go at the end of the frame
    EXPECT_EQ(builder->CardAmount, PreviewTiles());
    EXPECT_TRUE(log->Contains("CreateAllCube 1 1"));
}

TEST_F(LevelScene, TappingThePreviewStartsTheShownLevel) {
    store->SetInt("SelLevel0", 12);
    EnterBrowser();
    TapScreen({360, 640});
    EXPECT_TRUE(log->Contains("CheckObjRay 12 0"));
    EXPECT_EQ(Scene(), "MainGame");
    EXPECT_EQ(menu::MenuScript::SelLevel, 12);
    EXPECT_EQ(menu::MenuScript::SelPage, 12);
    EXPECT_EQ(menu::MenuScript::SelChallenge, 0);
    EXPECT_EQ(StoredValue("SelLevel0"), 12);
    EXPECT_FALSE(startup::StartScript::InterstitialShowFlag) << "a tap on the preview asks for no advertisement";
}

TEST_F(LevelScene, PressOnAButtonOverThePreviewIsTheButtons) {
    EnterBrowser();
    // Put the random-level button right over the preview.
    engine::GameObject::Find("UiPanel/Canvas/Pb_Random")->transform()->SetPosition(engine::Vector3(360, 640, 0));
    // PressButton works out the button's centre after the move, so the tap lands on the same point
    // that starts the shown level in TappingThePreviewStartsTheShownLevel.
    PressButton("Pb_Random");
    // Nothing is stored, so level 0 is shown, and a pick that reached the preview would have
    // logged this line.
    EXPECT_FALSE(log->Contains("CheckObjRay 0 0"));
    EXPECT_TRUE(startup::StartScript::InterstitialShowFlag) << "the random-level button acted";
    EXPECT_EQ(Scene(), "MainGame");
}

TEST_F(LevelScene, TapBesideThePreviewDoesNothing) {
    EnterBrowser();
    TapScreen({10, 1000});
    Frames(1);
    EXPECT_EQ(Scene(), "Level");
}

TEST_F(LevelScene, RandomLevelIsStoredAndStartedWithAnInterstitial) {
    menu::LevelScript* b = EnterBrowser();
    b->OnButtoReshuffle();
    const int r = menu::MenuScript::SelLevel;
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 100);
    EXPECT_EQ(menu::MenuScript::SelPage, r);
    EXPECT_EQ(b->SelLevel, r);
    EXPECT_EQ(StoredValue("SelLevel0"), r);
    EXPECT_TRUE(startup::StartScript::InterstitialShowFlag);
    Frames(1);
    EXPECT_EQ(Scene(), "MainGame");
}

TEST_F(LevelScene, RandomLevelsCoverTheTable) {
    std::set<int> seen;
    menu::LevelScript* b = EnterBrowser();
    // With an even draw a given level is missed 400 times with a chance of 0.99^400, about 2
    // percent, so some 98 of the 100 levels are expected and the limit of 90 leaves room.
    for (int i = 0; i < 400; ++i) {
        b->KeyBusyTime = 0.0f;
        b->OnButtoReshuffle();
        seen.insert(menu::MenuScript::SelLevel);
    }
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 99);
    EXPECT_GT(seen.size(), 90u);
}

TEST_F(LevelScene, HomeStoresTheLevelAndTheNextVisitOpensOnIt) {
    menu::LevelScript* b = EnterBrowser();
    b->SelPage = 41;
    b->OnButtonHome();
    EXPECT_TRUE(log->Contains("OnButtonHome 41"));
    EXPECT_EQ(StoredValue("SelLevel0"), 41);
    EXPECT_TRUE(startup::StartScript::InterstitialShowFlag);
    // Leaving puts the shared camera fields back from the browser's 40 and 30, since they are
    // static and would otherwise carry over into the next scene.
    EXPECT_FLOAT_EQ(play::ProtectCameraFromWallClip::closestDistance1, 10.0f);
    EXPECT_FLOAT_EQ(play::FreeLookCam::RotYVal, 0.0f);
    Frames(1);
    EXPECT_EQ(Scene(), "Menu");
    // The browser is entered afresh and its new script is used, because b belonged to the scene
    // that was left.
    EXPECT_EQ(EnterBrowser()->SelPage, 41);
}

TEST_F(LevelScene, BackKeyLeavesWithoutStoringTheLevel) {
    store->SetInt("SelLevel0", 3);
    menu::LevelScript* b = EnterBrowser();
    b->OnButtonRight();
    input.KeyDown(engine::KeyCode::Escape);
    Frames(1);  // the menu's own start has not run yet
    EXPECT_EQ(Scene(), "Menu");
    // The browser had moved on to page 4, so the old 3 shows that the Back key writes nothing,
    // unlike the home button.
    EXPECT_EQ(StoredValue("SelLevel0"), 3);
    EXPECT_FALSE(startup::StartScript::InterstitialShowFlag);
    // 10 is the value the browser leaves behind; the menu's own start would already have made it
    // 50.
    EXPECT_FLOAT_EQ(play::ProtectCameraFromWallClip::closestDistance1, 10.0f);
    EXPECT_FLOAT_EQ(play::FreeLookCam::RotXVal, 0.0f);
    EXPECT_FLOAT_EQ(play::FreeLookCam::RotYVal, 0.0f);
}

TEST_F(LevelScene, RigTurnsAroundThePreviewFromAbove) {
    EnterBrowser();
    Frames(120);
    auto* rig = engine::GameObject::Find("LevelCamRig")->GetComponent<play::FreeLookCam>();
    // 120 frames of 0.5 at a turn speed of 1.5 give 90 degrees. One frame more or less is 0.75
    // degrees, well inside the tolerance of 2.
    EXPECT_NEAR(rig->LookAngle(), 120 * 0.5f * 1.5f, 2.0f) << "0.5 a frame times the turn speed";
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject()->name(), "L1 Camera");
    const engine::Vector3 toCentre = engine::Vector3(0, 8, 0) - camera->transform()->position();
    // The rig looks at a point 8 above the origin and keeps the distance of 40 that the browser
    // set as closestDistance1 on entry.
    EXPECT_NEAR(glm::length(toCentre), 40.0f, 0.5f);
    EXPECT_LT(camera->transform()->forward().y, -0.2f) << "looking down at the shape";
}

}  // namespace
}  // namespace menu_tests
