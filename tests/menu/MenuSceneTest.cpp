// Scene "Menu": pages, picking, the level grid, buttons and when settings are stored.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "effects/AutoRotate.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "menu/Shake.h"
#include "state/FaceStyles.h"
#include "tests/menu/MenuFixture.h"

namespace menu_tests {
namespace {

using engine::Vector3;

// Exercises the menu scene: the main page, the two challenge grids, the help page, and the static
// fields and stored preferences behind them. Tests that pick buttons first wait for the page to
// appear and the camera to settle, since a tap is a ray through that camera. Others pass an
// object's name straight to RunMainProc, which needs no camera and runs no frame. MainPage tells
// which page takes buttons (0 main, 10 grid, 40 help), while MenuObjIdx tells which group is in
// view. Further down, ChineseMenu covers pictures by locale and a plain test covers the picture
// files.
class MenuScene : public MenuFixture {
protected:
    // Opens the grid of mode 1 through challenge A and that of any other value through challenge
    // B. Stored pages and records must be in place before the call, as the grid is filled from
    // them.
    menu::MenuScript* OpenGrid(int mode) {
        menu::MenuScript* m = EnterMenuAndSettle();
        m->RunMainProc(mode == 1 ? "Pb_ChallengeA" : "Pb_ChallengeB");
        Frames(90);  // the view glides to the grid
        return m;
    }
    // Looks among inactive objects too, because pages stay hidden until they are shown. The path
    // must name an object of the scene, as the result is used without a check.
    static Vector3 Pos(const std::string& path) {
        return engine::GameObject::FindIncludingInactive(path)->transform()->position();
    }
};

TEST_F(MenuScene, StartsAtTheStartSpotAndShowsTheMainPageHalfASecondLater) {
    menu::MenuScript* m = EnterMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(startup::StartScript::InterstitialReloadFlag);
    EXPECT_TRUE(startup::StartScript::BannerViewReloadFlag);
    EXPECT_FLOAT_EQ(play::ProtectCameraFromWallClip::closestDistance1, 50.0f);
    // The camera target stands 17 in front of a spot, towards negative z; here that is still the
    // waiting spot and not a page.
    EXPECT_EQ(Pos("CamTarget"), Pos("StartPos") + Vector3(0, 0, -17));
    EXPECT_FALSE(engine::GameObject::FindIncludingInactive("TarMenuObjects/MenuObjects")->activeSelf());
    EXPECT_FALSE(engine::GameObject::FindIncludingInactive("TarMenuObjects/LevelObjects")->activeSelf());
    EXPECT_FALSE(engine::GameObject::FindIncludingInactive("TarMenuObjects/HelpObjects/help")->activeSelf());

    // Entering ran one frame, so 21 frames or 0.35 s have passed here. The next twenty bring it to
    // 41 frames or 0.68 s, past the half second.
    Frames(20);  // a third of a second: still waiting
    EXPECT_EQ(menu::MenuScript::RunStep, 1001);
    Frames(20);
    EXPECT_EQ(menu::MenuScript::RunStep, 1002);
    EXPECT_TRUE(engine::GameObject::Find("TarMenuObjects/MenuObjects"));
    EXPECT_EQ(Pos("CamTarget"), Pos("TarMenuObjects/MenuObjects") + Vector3(0, 0, -17));
    auto* spin = engine::GameObject::Find("TarMenuObjects/MenuObjects/Titles")->GetComponent<effects::AutoRotate>();
    EXPECT_EQ(spin->StatusFlag, 2) << "the title spins in with the view";

    Frames(90);
    Vector3 camera = engine::Camera::main()->transform()->position();
    Vector3 page = Pos("TarMenuObjects/MenuObjects");
    EXPECT_NEAR(camera.x, page.x, 0.1f);
    EXPECT_NEAR(camera.y, page.y, 0.1f);
    EXPECT_NEAR(camera.z, page.z - 67.0f, 0.1f) << "17 in front of the page, then the rig's distance of 50";
}

TEST_F(MenuScene, TallScreensStandFurtherBack) {
    // 540 / 1200 is a ratio of 0.45, and on so tall a screen the target stands 20 in front of a
    // page instead of 17.
    engine::Screen::SetSize(540, 1200);  // 9:20
    menu::MenuScript* m = EnterMenuAndSettle();
    EXPECT_EQ(Pos("CamTarget"), Pos("TarMenuObjects/MenuObjects") + Vector3(0, 0, -20));
    m->RunMainProc("Pb_Help");
    EXPECT_EQ(Pos("CamTarget"), Pos("TarMenuObjects/HelpObjects") + Vector3(0, 0, -20));
}

TEST_F(MenuScene, TapsPickButtonsThroughTheMenuCamera) {
    menu::MenuScript* m = EnterMenuAndSettle();
    TapObject("TarMenuObjects/MenuObjects/Pb_ChallengeB");
    EXPECT_TRUE(log->Contains("Checkray Pb_ChallengeB"));
    EXPECT_EQ(m->MainPage, 10);
    EXPECT_EQ(menu::MenuScript::SelChallenge, 2);
    // TapObject finds the screen point through the camera, so the view must have reached the grid
    // before a cell can be tapped.
    Frames(90);
    TapObject("TarMenuObjects/LevelObjects/CellsList/Cell0");
    EXPECT_TRUE(log->Contains("Checkray Cell0"));
    // The tap itself ran two frames, so the scene has already changed; after a direct RunMainProc
    // a further frame is needed.
    EXPECT_EQ(Scene(), "MainGame");
    EXPECT_EQ(menu::MenuScript::SelLevel, 0);
}

TEST_F(MenuScene, TapOnNothingIsLoggedAndLeavesTheHelpPage) {
    menu::MenuScript* m = EnterMenuAndSettle();
    TapScreen({5, 5});
    EXPECT_TRUE(log->Contains("Checkray No! "));
    // A miss on the main page is only logged; the same miss on the help page, below, leads back.
    EXPECT_EQ(m->MainPage, 0);

    m->RunMainProc("Pb_Help");
    EXPECT_EQ(m->MainPage, 40);
    EXPECT_TRUE(engine::GameObject::Find("TarMenuObjects/HelpObjects/help"));
    Frames(90);
    TapScreen({5, 5});
    EXPECT_EQ(m->MainPage, 0);
    EXPECT_EQ(m->MenuObjIdx, 0);
}

TEST_F(MenuScene, OnTheHelpPageAnyPickOnlyReturnsToTheMainPage) {
    menu::MenuScript* m = EnterMenuAndSettle();
    m->RunMainProc("Pb_Help");
    // On the main page this name would select mode 1 and open page 10; on the help page it only
    // closes the help.
    m->RunMainProc("Pb_ChallengeA");
    EXPECT_EQ(m->MainPage, 0);
    EXPECT_EQ(m->MenuObjIdx, 0);
    EXPECT_EQ(menu::MenuScript::SelChallenge, 0) << "the main-page button did not act";
}

TEST_F(MenuScene, HelpPageHasACloseButtonThatLeadsBack) {
    menu::MenuScript* m = EnterMenuAndSettle();
    // Find passes over inactive objects, so the button is not found while its parent is hidden.
    EXPECT_FALSE(engine::GameObject::Find("TarMenuObjects/HelpObjects/help/Pb_Close")) << "hidden with the help";
    m->RunMainProc("Pb_Help");
    Frames(90);
    TapObject("TarMenuObjects/HelpObjects/help/Pb_Close");
    EXPECT_TRUE(log->Contains("Checkray Pb_Close"));
    EXPECT_EQ(m->MainPage, 0);
    EXPECT_EQ(m->MenuObjIdx, 0);
}

TEST_F(MenuScene, OnePickPerTapAlthoughTheInterfaceIsDrawnTwiceAFrame) {
    menu::MenuScript* m = EnterMenuAndSettle();
    TapObject("TarMenuObjects/MenuObjects/Pb_Style");
    // Each pick moves the style on by one, so a tap counted twice would have left it at 2.
    EXPECT_EQ(menu::MenuScript::SelStyle, 1);
    int picks = 0;
    for (auto& t : log->Texts()) picks += t == "Checkray Pb_Style";
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(m->MainPage, 0);
}

TEST_F(MenuScene, FreshGridShowsTheFirstLevelAsNextAndTheRestLocked) {
    for (int mode : {1, 2}) {
        store = std::make_shared<engine::MemoryPreferenceStore>();
        // The new store must be installed as well as kept in the fixture, so that the menu and the
        // test's helpers use the same one and the second mode starts with no progress.
        engine::PreferenceStore::Install(store);
        OpenGrid(mode);
        auto* first = engine::GameObject::Find("TarMenuObjects/LevelObjects/CellsList/Cell0/LevelText0")
                          ->GetComponent<engine::TextMesh>();
        EXPECT_EQ(first->text(), "1");
        EXPECT_EQ(first->color(), menu::MenuScript::kNextLevelTextColor);
        EXPECT_TRUE(CellPartShown(0, "fr__blue"));
        EXPECT_FALSE(CellPartShown(0, "fr__lock"));
        // A page has 16 cells. With no progress only cell 0 is open, and the others show their
        // number, counted from 1, with a lock and no record.
        for (int i = 1; i < 16; ++i) {
            EXPECT_EQ(CellText(i, "LevelText0"), std::to_string(i + 1)) << "mode " << mode << " cell " << i;
            EXPECT_FALSE(CellPartShown(i, "fr__blue")) << i;
            EXPECT_TRUE(CellPartShown(i, "fr__lock")) << i;
            EXPECT_EQ(CellText(i, "ValText"), "");
            EXPECT_EQ(CellText(i, "WinsText"), "");
        }
    }
}

TEST_F(MenuScene, BeatenLevelsShowScoreAndWinsOnlyFromAScoreOfFive) {
    // The keys use the letter C for mode 1 and D for mode 2. A value of 3 means cells 0 to 2 are
    // beaten, cell 3 is the next level and cell 4 is the first locked one.
    store->SetInt("RecordRunMaxC0", 3);
    store->SetInt("RecordScoreC0_0", 120);
    store->SetInt("RecordCountC0_0", 3);
    // One below the limit: the cell is open, but its score and its two wins stay blank.
    store->SetInt("RecordScoreC0_1", 4);
    store->SetInt("RecordCountC0_1", 2);
    OpenGrid(1);
    EXPECT_EQ(CellText(0, "ValText"), "120");
    EXPECT_EQ(CellText(0, "WinsText"), "3");
    EXPECT_EQ(CellText(1, "ValText"), "");
    EXPECT_EQ(CellText(1, "WinsText"), "");
    EXPECT_TRUE(CellPartShown(1, "fr__blue"));
    auto colour = [](int cell) {
        return engine::GameObject::Find("TarMenuObjects/LevelObjects/CellsList/Cell" + std::to_string(cell) +
                                        "/LevelText0")
            ->GetComponent<engine::TextMesh>()
            ->color();
    };
    EXPECT_EQ(colour(2), menu::MenuScript::kLevelTextColor);
    EXPECT_EQ(colour(3), menu::MenuScript::kNextLevelTextColor);
    EXPECT_TRUE(CellPartShown(4, "fr__lock"));
}

TEST_F(MenuScene, LockedCellSetsTheLevelButStartsNothing) {
    menu::MenuScript* m = OpenGrid(1);
    // With nothing stored only cell 0 is open. The level is set even for a locked cell, so
    // SelLevel alone does not show that a level was started.
    m->RunMainProc("Cell3");
    EXPECT_EQ(menu::MenuScript::SelLevel, 3);
    // A scene change would need this frame to take effect, so checking without it would prove
    // nothing.
    Frames(1);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_FALSE(startup::StartScript::InterstitialShowFlag);
    EXPECT_FALSE(Stored("SelPage1"));
}

// A tap on a locked cell answers: the cell shakes and comes back to rest, the error sound plays
// with sound on; an open cell does neither.
TEST_F(MenuScene, LockedCellShakesAndSoundsTheError) {
    menu::MenuScript* m = OpenGrid(1);
    const std::string cell3 = "TarMenuObjects/LevelObjects/CellsList/Cell3";
    // The resting place has to be read before the tap, because the shake moves the cell itself.
    const Vector3 rest = Pos(cell3);
    audio->played.clear();
    TapObject(cell3);
    ASSERT_EQ(audio->played.size(), 1u);
    EXPECT_EQ(audio->played[0].clip, "Sounds/error");
    float widest = 0.0f;
    // The shake swings back and forth, so the largest distance over several frames is kept; a
    // single frame might catch the cell near its middle.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        widest = std::max(widest, std::abs(Pos(cell3).x - rest.x));
        EXPECT_NEAR(Pos(cell3).y, rest.y, 1e-4f);
    }
    EXPECT_GT(widest, 0.1f) << "the cell moves to and fro";
    Frames(30);
    EXPECT_NEAR(Pos(cell3).x, rest.x, 1e-4f) << "and ends where it stood";

    // Two taps in a row shake about the same resting place.
    m->RunMainProc("Cell3");
    // The second pick comes while the first shake is still running. If it took the cell's position
    // at that moment as its rest, the cell would end up beside its place.
    Frames(5);
    m->RunMainProc("Cell3");
    Frames(40);
    EXPECT_NEAR(Pos(cell3).x, rest.x, 1e-4f);

    menu::MenuScript::SelSound = false;
    audio->played.clear();
    const std::string cell5 = "TarMenuObjects/LevelObjects/CellsList/Cell5";
    const float rest5 = Pos(cell5).x;
    m->RunMainProc("Cell5");
    EXPECT_TRUE(audio->played.empty()) << "sound off: the shake alone";
    Frames(4);
    EXPECT_GT(std::abs(Pos(cell5).x - rest5), 0.05f);

    // Sound is switched on again so that the silence for the open cell comes from the cell and not
    // from the setting.
    menu::MenuScript::SelSound = true;
    m->RunMainProc("Cell0");
    EXPECT_TRUE(audio->played.empty());
    EXPECT_FALSE(engine::GameObject::Find("TarMenuObjects/LevelObjects/CellsList/Cell0")->GetComponent<menu::Shake>());
}

TEST_F(MenuScene, GridShowsItsPageOfTheModesPages) {
    menu::MenuScript* m = OpenGrid(1);
    const std::string page = "TarMenuObjects/LevelObjects/PageText";
    auto text = [&] { return engine::GameObject::Find(page)->GetComponent<engine::TextMesh>()->text(); };
    EXPECT_EQ(text(), "1 / 13");
    m->RunMainProc("Pb_Left");
    Frames(1);
    EXPECT_EQ(text(), "13 / 13");
    // The challenge buttons act only on the main page, so the grid is left before the other mode
    // is opened.
    m->RunMainProc("Pb_Home");
    m->RunMainProc("Pb_ChallengeB");
    m->RunMainProc("Pb_FastRight");
    Frames(1);
    // The fast button moves five pages: from index 0 to 5, shown as page 6 of the 19 in this mode.
    EXPECT_EQ(text(), "6 / 19");
}

TEST_F(MenuScene, OpenCellStoresThePageAndStartsTheLevelWithAnInterstitial) {
    store->SetInt("RecordRunMaxD0", 100);
    store->SetInt("SelPage2", 2);
    OpenGrid(2);
    // Page 2 starts at level 2 * 16 = 32, so cell 10 is level 42, shown as 43. The stored progress
    // of 100 keeps it open.
    EXPECT_EQ(CellText(10, "LevelText0"), "43");
    TapObject("TarMenuObjects/LevelObjects/CellsList/Cell10");
    EXPECT_EQ(menu::MenuScript::SelLevel, 42);
    EXPECT_EQ(menu::MenuScript::SelChallenge, 2);
    EXPECT_TRUE(startup::StartScript::InterstitialShowFlag);
    EXPECT_EQ(StoredValue("SelPage2"), 2);
    EXPECT_EQ(Scene(), "MainGame");
}

TEST_F(MenuScene, CellNamesAreReadByLengthAndDigits) {
    store->SetInt("RecordRunMaxC0", 300);
    menu::MenuScript* m = OpenGrid(1);
    // A cell name is "Cell" followed by one or two digits. These have no digits, a letter among
    // them, three digits, or are too short.
    for (const char* name : {"Cell", "Cell1x", "Cellar", "Cell123", "Ce"}) {
        // No cell can give -1, so finding it again shows that the name was not taken as a cell.
        menu::MenuScript::SelLevel = -1;
        m->RunMainProc(name);
        EXPECT_EQ(menu::MenuScript::SelLevel, -1) << name;
    }
    m->RunMainProc("Cell15");
    EXPECT_EQ(menu::MenuScript::SelLevel, 15);
}

TEST_F(MenuScene, GridPagingWrapsAtTheModesPageCount) {
    // Pages count from zero. Single steps wrap round the ends, but jumps of five stop there: 11 +
    // 5 would be 16 and gives 12, the last page of mode 1, while 13 + 5 lands exactly on 18, the
    // last of mode 2.
    struct Case {
        int mode, from;
        const char* button;
        int to;
    } cases[] = {
        {1, 0, "Pb_Left", 12},       {1, 12, "Pb_Right", 0},   {1, 3, "Pb_FastRight", 8},   {1, 8, "Pb_FastRight", 12},
        {1, 11, "Pb_FastRight", 12}, {1, 5, "Pb_FastLeft", 0}, {1, 6, "Pb_FastLeft", 1},    {1, 4, "Pb_Left", 3},
        {2, 18, "Pb_Right", 0},      {2, 0, "Pb_Left", 18},    {2, 13, "Pb_FastRight", 18}, {2, 12, "Pb_FastRight", 17},
    };
    menu::MenuScript* m = EnterMenuAndSettle();
    EXPECT_EQ(menu::MenuScript::SelPageMax[1], 13);
    EXPECT_EQ(menu::MenuScript::SelPageMax[2], 19);
    for (const Case& c : cases) {
        m->RunMainProc("Pb_Home");
        m->RunMainProc(c.mode == 1 ? "Pb_ChallengeA" : "Pb_ChallengeB");
        // Set once the grid is open, so that the stored page cannot replace it.
        menu::MenuScript::SelPage = c.from;
        m->RunMainProc(c.button);
        EXPECT_EQ(menu::MenuScript::SelPage, c.to) << "mode " << c.mode << " page " << c.from << " " << c.button;
        // The first cell of page p shows 16 * p + 1, for example 193 on page 12.
        EXPECT_EQ(CellText(0, "LevelText0"), std::to_string(16 * c.to + 1));
    }
}

TEST_F(MenuScene, OtherPagesButtonsDoNothing) {
    menu::MenuScript* m = EnterMenuAndSettle();
    // Grid buttons are tried on the main page first, then main-page buttons on the grid; each page
    // answers only to its own.
    m->RunMainProc("Pb_Right");
    m->RunMainProc("Cell2");
    EXPECT_EQ(menu::MenuScript::SelPage, 0);
    EXPECT_EQ(menu::MenuScript::SelLevel, 0);
    m->RunMainProc("Pb_ChallengeA");
    m->RunMainProc("Pb_Style");
    m->RunMainProc("Pb_Easy");
    EXPECT_EQ(menu::MenuScript::SelStyle, 0);
    EXPECT_EQ(menu::MenuScript::RunStep, 1002);
    EXPECT_EQ(m->MainPage, 10);
}

TEST_F(MenuScene, DamagedPageAndFrontierDoNotReachPastTheGrid) {
    // Sixteen cells times this page is 32,000,000,000, too large for a 32-bit int, so the page has
    // to be checked before a level is worked out from it.
    store->SetInt("SelPage1", 2000000000);
    // The largest 32-bit int: adding one to it would overflow, and with it as the progress no
    // level counts as locked.
    store->SetInt("RecordRunMaxC0", 2147483647);
    menu::MenuScript* m = OpenGrid(1);
    EXPECT_EQ(menu::MenuScript::SelPage, 0) << "a page past the last one shows the first";
    EXPECT_EQ(CellText(0, "LevelText0"), "1");
    menu::MenuScript::SelPage = 2000000000;  // as if it came back from a damaged store again
    // The progress value locks nothing here, so only the bounds of page and table can keep this
    // level from starting.
    m->RunMainProc("Cell15");
    EXPECT_EQ(Scene(), "Menu");
    Frames(1);
    EXPECT_EQ(Scene(), "Menu") << "no level past the table is started";
    m->RunMainProc("Pb_Left");
    EXPECT_EQ(menu::MenuScript::SelPage, 0);
}

TEST_F(MenuScene, PageKeysMoveTheViewOneGroupPerPress) {
    menu::MenuScript* m = EnterMenuAndSettle();
    Key(engine::KeyCode::PageUp);
    EXPECT_EQ(m->MenuObjIdx, 1);
    EXPECT_EQ(Pos("CamTarget"), Pos("TarMenuObjects/LevelObjects") + Vector3(0, 0, -17));
    EXPECT_EQ(m->MainPage, 0) << "keys change only the view";
    Key(engine::KeyCode::PageDown);
    // The view index runs through four groups and wraps: 1 goes down to 0, then 0 to 3, and the
    // last PageUp takes 3 back to 0.
    Key(engine::KeyCode::PageDown);
    EXPECT_EQ(m->MenuObjIdx, 3);
    Key(engine::KeyCode::PageUp);
    EXPECT_EQ(m->MenuObjIdx, 0);
}

TEST_F(MenuScene, EasyShowsTheTransitionViewThenTheBrowser) {
    menu::MenuScript* m = EnterMenuAndSettle();
    menu::MenuScript::SelChallenge = 2;
    m->RunMainProc("Pb_Easy");
    EXPECT_EQ(m->MenuObjIdx, 3);
    EXPECT_EQ(menu::MenuScript::SelChallenge, 0);
    // The transition view holds the menu for a while: after 10 frames it is still there, after 25,
    // about 0.42 s, the browser has taken over.
    Frames(10);
    EXPECT_EQ(Scene(), "Menu");
    Frames(15);
    EXPECT_EQ(Scene(), "Level");
    EXPECT_TRUE(Stored("SelPage0"));
}

TEST_F(MenuScene, StyleAndSoundButtonsShowTheirState) {
    menu::MenuScript* m = EnterMenuAndSettle();
    EXPECT_EQ(SpriteName("TarMenuObjects/MenuObjects/Pb_Style"), "Menu/pb_pattern1");
    EXPECT_EQ(SpriteName("TarMenuObjects/MenuObjects/Pb_Sound"), "Menu/pb_sound_on");
    const char* patterns[] = {"Menu/pb_pattern2", "Menu/pb_pattern3", "Menu/pb_pattern1"};
    for (const char* want : patterns) {
        m->RunMainProc("Pb_Style");
        EXPECT_EQ(SpriteName("TarMenuObjects/MenuObjects/Pb_Style"), want);
    }
    m->RunMainProc("Pb_Sound");
    EXPECT_FALSE(menu::MenuScript::SelSound);
    EXPECT_EQ(SpriteName("TarMenuObjects/MenuObjects/Pb_Sound"), "Menu/pb_sound_off");
}

TEST_F(MenuScene, StoredSettingsOpenTheMenu) {
    store->SetInt("SelStyle", 2);
    // The sound setting is stored the other way round: 1 means off and 0 means on.
    store->SetInt("SelSound", 1);
    EnterMenu();
    EXPECT_EQ(menu::MenuScript::SelStyle, 2);
    EXPECT_FALSE(menu::MenuScript::SelSound);
    EXPECT_EQ(SpriteName("TarMenuObjects/MenuObjects/Pb_Style"), "Menu/pb_pattern3");
    EXPECT_EQ(SpriteName("TarMenuObjects/MenuObjects/Pb_Sound"), "Menu/pb_sound_off");
}

// A changed setting is stored the moment it changes, on whatever page the player goes on to.
TEST_F(MenuScene, ChangedSettingsAreStoredTheMomentTheyChange) {
    menu::MenuScript* m = EnterMenuAndSettle();
    m->RunMainProc("Pb_Style");
    EXPECT_EQ(StoredValue("SelStyle"), 1);
    EXPECT_FALSE(Stored("SelSound")) << "only the changed setting is written";
    m->RunMainProc("Pb_Sound");
    EXPECT_EQ(StoredValue("SelSound"), 1);
    m->RunMainProc("Pb_Sound");
    EXPECT_EQ(StoredValue("SelSound"), 0);
    m->RunMainProc("Pb_Style");
    // With three styles, the two presses take 1 to 2 and then back to 0.
    m->RunMainProc("Pb_Style");
    EXPECT_EQ(StoredValue("SelStyle"), 0) << "the style wraps round and is stored as shown";
    EXPECT_FALSE(Stored("SelPage1")) << "the grid page is still stored only by leaving the grid";

    m->RunMainProc("Pb_ChallengeA");
    // Leaving the grid by its home button is what writes the page, here 0.
    m->RunMainProc("Pb_Home");
    EXPECT_EQ(StoredValue("SelStyle"), 0);
    EXPECT_EQ(StoredValue("SelSound"), 0);
    EXPECT_EQ(StoredValue("SelPage1"), 0);
}

TEST_F(MenuScene, UnchangedSettingsAreNotWrittenWhenLeaving) {
    // Progress of 5 leaves cell 2 open, so picking it starts a level and leaves the menu.
    store->SetInt("RecordRunMaxC0", 5);
    menu::MenuScript* m = OpenGrid(1);
    // Right and then left ends on page 0 again, so Cell2 still means level 2.
    m->RunMainProc("Pb_Right");
    m->RunMainProc("Pb_Left");
    m->RunMainProc("Cell2");
    EXPECT_EQ(Scene(), "Menu");
    Frames(1);
    EXPECT_EQ(Scene(), "MainGame");
    EXPECT_FALSE(Stored("SelStyle"));
    EXPECT_FALSE(Stored("SelSound"));
    EXPECT_TRUE(Stored("SelPage1"));
}

TEST_F(MenuScene, BackKeyOnTheMainPageEndsTheApplicationKeepingAChangedStyle) {
    menu::MenuScript* m = EnterMenuAndSettle();
    m->RunMainProc("Pb_Style");
    Key(engine::KeyCode::Escape);
    EXPECT_TRUE(engine::Application::isQuitting());
    EXPECT_EQ(StoredValue("SelStyle"), 1);
}

// Back on a sub-page leads to the main page, as the grid's home button or a tap on the help page
// do; only a second Back, on the main page, ends the game.
TEST_F(MenuScene, BackKeyOnASubPageReturnsToTheMainPage) {
    menu::MenuScript* m = EnterMenuAndSettle();
    const Vector3 mainView = Pos("TarMenuObjects/MenuObjects") + Vector3(0, 0, -17);
    struct Case {
        const char* open;
        int page;
    };
    for (const Case& c : {Case{"Pb_ChallengeA", 10}, Case{"Pb_ChallengeB", 10}, Case{"Pb_Help", 40}}) {
        SCOPED_TRACE(c.open);
        m->RunMainProc(c.open);
        ASSERT_EQ(m->MainPage, c.page);
        // Moves the grid from page 0 to 1, so the page stored on leaving can be told apart from
        // the default.
        if (c.page == 10) m->RunMainProc("Pb_Right");
        Frames(60);
        Key(engine::KeyCode::Escape);
        EXPECT_FALSE(engine::Application::isQuitting());
        EXPECT_EQ(Scene(), "Menu");
        EXPECT_EQ(m->MainPage, 0);
        EXPECT_EQ(m->MenuObjIdx, 0);
        const Vector3 at = Pos("CamTarget");
        EXPECT_NEAR(at.x, mainView.x, 1e-3f);
        EXPECT_NEAR(at.y, mainView.y, 1e-3f);
        if (c.page == 10) {
            // The key ends in the mode, so this reads SelPage1 after challenge A and SelPage2
            // after challenge B.
            EXPECT_EQ(StoredValue("SelPage" + std::to_string(menu::MenuScript::SelChallenge)), 1)
                << "leaving the grid stores its page, as its home button does";
        }
    }
    m->RunMainProc("Pb_Style");
    EXPECT_EQ(menu::MenuScript::SelStyle, 1) << "the main page takes its buttons again";
    Key(engine::KeyCode::Escape);
    EXPECT_TRUE(engine::Application::isQuitting()) << "Back on the main page ends the game";
}

TEST_F(MenuScene, PrivacyButtonFollowsTheConsentPlatformAndReopensTheForm) {
    menu::MenuScript* m = EnterMenuAndSettle();
    EXPECT_FALSE(engine::GameObject::Find("TarMenuObjects/MenuObjects/Pb_Privacy"));
    // The flag is set after the menu has started, and the button must appear within a frame, so
    // the menu has to keep watching it.
    startup::StartScript::PrivacyButtonFlag = true;
    Frames(1);
    ASSERT_TRUE(engine::GameObject::Find("TarMenuObjects/MenuObjects/Pb_Privacy"));
    TapObject("TarMenuObjects/MenuObjects/Pb_Privacy");
    EXPECT_TRUE(log->Contains("ShowPrivacyOptionsForm"));
    EXPECT_TRUE(startup::StartScript::CallShowPrivacyFlag);
    EXPECT_EQ(m->MainPage, 0);
}

// The system language is not part of a scene and would last into later tests, so TearDown puts
// English back before the shared clean-up.
class ChineseMenu : public MenuFixture {
protected:
    void TearDown() override {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        MenuFixture::TearDown();
    }
    // The start-up controller's language check, without the rest of its start.
    void DetectLanguage(const std::string& locale) {
        engine::Application::SetSystemLanguage(engine::Application::LanguageFromLocale(locale));
        engine::GameObject* holder = engine::GameObject::Create("StartScript");
        // The object is inactive while the component is added, so the controller can be disabled
        // before anything of it runs.
        holder->SetActive(false);
        auto* start = holder->AddComponent<startup::StartScript>();
        start->SetEnabled(false);
        holder->SetActive(true);  // creation step only: the disabled controller never starts
    }
};

TEST_F(ChineseMenu, ChineseLocalesGetTheChineseTitleAndHelp) {
    // zh_TW and zh_HK get the pictures ending in zh_hant, zh_CN and zh_SG those ending in zh.
    // Other languages, Japanese included, get the plain ones.
    struct Case {
        const char* locale;
        const char* title;
        const char* help;
    } cases[] = {
        {"zh_CN", "Menu/title_zh", "Menu/help_zh"},
        {"zh_TW", "Menu/title_zh_hant", "Menu/help_zh_hant"},
        {"zh_HK", "Menu/title_zh_hant", "Menu/help_zh_hant"},
        {"zh_SG", "Menu/title_zh", "Menu/help_zh"},
        {"en_US", "Menu/title", "Menu/help"},
        {"ja_JP", "Menu/title", "Menu/help"},
    };
    for (const Case& c : cases) {
        // Clears the previous locale's scene and controller. It must come before DetectLanguage,
        // which creates its holder object in the current world.
        engine::World::Current().Reset();
        DetectLanguage(c.locale);
        EnterMenu();
        EXPECT_EQ(SpriteName("TarMenuObjects/MenuObjects/Titles/Title"), c.title) << c.locale;
        EXPECT_EQ(SpriteName("TarMenuObjects/HelpObjects/help"), c.help) << c.locale;
    }
}

// Every picture the menu shows, each style's button among them, is a sprite whose baked file is
// there.
TEST(MenuPictures, EveryMenuPictureIsARealPictureFile) {
    // This test has no fixture to set up a world, so it registers the game itself before it loads
    // a sprite.
    resources::RegisterGame();
    std::vector<std::string> names = {"Menu/title",   "Menu/title_zh",     "Menu/title_zh_hant", "Menu/help",
                                      "Menu/help_zh", "Menu/help_zh_hant", "Menu/pb_sound_on",   "Menu/pb_sound_off"};
    // Style pictures come from the table itself, so a style added there is checked without a
    // change here.
    for (const state::FaceStyle& style : state::kFaceStyles) names.push_back(style.menuPicture);
    for (const std::string& name : names) {
        auto sprite = engine::Resources::Load<engine::Sprite>(name);
        ASSERT_TRUE(sprite) << name;
        ASSERT_TRUE(sprite->texture) << name;
        // Named under the asset root of the registration, which an earlier test may have made.
        EXPECT_TRUE(sprite->texture->file.ends_with("/" + name + ".png")) << sprite->texture->file;
        EXPECT_GT(sprite->size.x, 0.0f) << name;
#ifndef __EMSCRIPTEN__  // the browser's tests see the host's disk, not the page's asset package
        // The sprite checks above look only at names and sizes, so the file is also looked up on
        // disk, under the asset folder given to the build.
        const std::string baked = std::string(TRITILE_ASSET_DIR) + "/" + name + ".png";
        EXPECT_TRUE(std::filesystem::is_regular_file(baked)) << baked << " was not baked";
#endif
    }
}

}  // namespace
}  // namespace menu_tests
