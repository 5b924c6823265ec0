// Layout on screens of every shape: the canvas's scale modes, elements held to screen edges,
// cameras whose view widens on narrow screens, and the scenes' interfaces and 3D content kept on
// the screens of 9:16 to 9:21 phones and of portrait and landscape windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "board/MakeCube.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/FieldOfViewFit.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenAnchor.h"
#include "engine/ui/Text.h"
#include "levels/LevelFormat.h"
#include "levels/LevelTables.h"
#include "menu/LevelScript.h"
#include "menu/MenuScript.h"
#include "play/FreeLookCam.h"
#include "play/PlayScript.h"
#include "play/ProtectCameraFromWallClip.h"
#include "play/UI_Script.h"
#include "startup/StartScript.h"
#include "state/SavedLevel.h"
#include "tests/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// A screen's size in whole pixels, handed to Resize; the aspect ratio w / h is what tells phones
// from windows in the tests.
struct Size {
    int w, h;
};
// A label such as "1080x2340" for failure messages, so a failing pass of a loop over screens names
// its screen.
std::string Name(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// Portrait phones of 9:16, 9:19.5 and 9:21, all 1080 wide, so between them just the height
// changes.
const Size kPhones[] = {{1080, 1920}, {1080, 2340}, {1080, 2520}};
// The three phones, then a 4:5 portrait window and a 16:10 landscape one. The last two fail the
// test height > 1.6 x width, by which the menu tests below tell a phone from a window.
const Size kAllScreens[] = {{1080, 1920}, {1080, 2340}, {1080, 2520}, {800, 1000}, {1280, 800}};

// Tests set a screen size first, then build objects or load a scene, run frames so that layout can
// take place, and measure the result in screen pixels.
class LayoutTest : public testing_support::TestWorld {
protected:
    void SetUp() override { TestWorld::SetUp(); }

    // Fit is called here by hand, so the scale can be read at once, before any frame has run. The
    // reference width is left at its default, which the expected scales below take to be 1080.
    GameObject* MakeCanvas(engine::ui::Canvas::ScaleMode mode, float referenceHeight = 1920.0f) {
        GameObject* o = GameObject::Create("Canvas");
        auto* canvas = o->AddComponent<engine::ui::Canvas>();
        canvas->scaleMode = mode;
        canvas->referenceHeight = referenceHeight;
        canvas->Fit();
        return o;
    }
    // The size is in the canvas's units, not pixels: 200 units on a canvas scaled by 800 / 1920
    // come out 83.3 pixels high.
    static GameObject* Element(GameObject* parent, const std::string& name, Vector2 size) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetParent(parent->transform(), false);
        o->AddComponent<engine::ui::RectTransform>()->size = size;
        return o;
    }
    // The rectangle in screen pixels with y growing upwards: x and y are the lower left corner, z
    // the width and w the height, so the top edge is y + w. The object must have a RectTransform,
    // as the pointer is used unchecked.
    static Vector4 RectOf(GameObject* o) { return o->GetComponent<engine::ui::RectTransform>()->ScreenRect(); }

    // Every shown interface element that draws or takes presses, on the scene's own canvases.
    static std::vector<GameObject*> ShownElements() {
        std::vector<GameObject*> out;
        for (auto& o : engine::World::Current().objects()) {
            GameObject* g = o.get();
            // An object counts as shown when its parents are active too, so the contents of a
            // hidden panel are passed over.
            if (!g->activeInHierarchy() || !g->GetComponent<engine::ui::RectTransform>()) continue;
            if (!g->GetComponentInParent<engine::ui::Canvas>()) continue;
            // A bare RectTransform that merely groups others draws nothing and takes no press, so
            // it may reach past the screen without failing a test.
            if (g->GetComponent<engine::ui::Image>() || g->GetComponent<engine::ui::Text>() ||
                g->GetComponent<engine::ui::Button>())
                out.push_back(g);
        }
        return out;
    }

    // One pixel of slack on each side absorbs rounding in the scaled layout. The check is not
    // fatal, so one run lists each element that is off the screen.
    static void ExpectOnScreen(GameObject* o, const std::string& where) {
        const Vector4 r = RectOf(o);
        const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        EXPECT_TRUE(r.x >= -1.0f && r.y >= -1.0f && r.x + r.z <= w + 1.0f && r.y + r.w <= h + 1.0f)
            << where << ": " << o->name() << " at " << r.x << ", " << r.y << " size " << r.z << " x " << r.w;
    }

    // The corners of a sprite's picture, in the world.
    static std::vector<Vector3> SpriteCorners(GameObject* o) {
        // Half the picture in world units is its pixel size / pixelsPerUnit / 2: 200 pixels at 100
        // per unit give corners at -1 and 1 before the object's own transform. This takes the
        // picture as centred on its object. Without a renderer or a sprite the list is empty, and
        // a loop over it checks nothing.
        auto* r = o->GetComponent<engine::SpriteRenderer>();
        std::vector<Vector3> out;
        if (!r || !r->sprite()) return out;
        const Vector2 half = r->sprite()->size / r->sprite()->pixelsPerUnit * 0.5f;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                out.push_back(o->transform()->TransformPoint(Vector3(sx * half.x, sy * half.y, 0.0f)));
        return out;
    }

    // Changes the size alone. Objects that already exist are expected to follow in the next frame,
    // so run Frames before measuring them again.
    static void Resize(Size s) { engine::Screen::SetSize(s.w, s.h); }
};

// FitScreen must give the smaller of width / 1080 and height / referenceHeight, while MatchWidth
// looks at the width alone.
TEST_F(LayoutTest, FitScreenScalesByTheTighterOfWidthAndHeight) {
    using Mode = engine::ui::Canvas::ScaleMode;
    // One screen and canvas setting with the scale expected of it, in pixels per canvas unit.
    struct Case {
        Size screen;
        Mode mode;
        float referenceHeight;
        float scale;
    };
    // On 1280 x 800 the width would allow 1.185 but the height allows 0.417, so the height
    // decides. On 1080 x 2520 the width holds the scale at 1 though the height would allow 1.3125.
    // On 800 x 1000 the reference height of 1400 gives 0.714, just under the width's 0.741.
    const Case cases[] = {
        {{1080, 1920}, Mode::FitScreen, 1920.0f, 1.0f},
        {{1080, 2520}, Mode::FitScreen, 1920.0f, 1.0f},
        {{540, 960}, Mode::FitScreen, 1920.0f, 0.5f},
        {{1280, 800}, Mode::FitScreen, 1920.0f, 800.0f / 1920.0f},
        {{1280, 800}, Mode::FitScreen, 1400.0f, 800.0f / 1400.0f},
        {{1280, 800}, Mode::MatchWidth, 1920.0f, 1280.0f / 1080.0f},
        {{800, 1000}, Mode::FitScreen, 1400.0f, 1000.0f / 1400.0f},
        {{800, 1000}, Mode::FitScreen, 1920.0f, 1000.0f / 1920.0f},
    };
    for (const Case& c : cases) {
        Resize(c.screen);
        GameObject* o = MakeCanvas(c.mode, c.referenceHeight);
        auto* canvas = o->GetComponent<engine::ui::Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << Name(c.screen);
        EXPECT_NEAR(o->transform()->localScale().x, c.scale, 1e-5f) << Name(c.screen);
        // The screen measured in canvas units must multiply back to pixels: 1280 x 800 at 0.41667
        // is 3072 x 1920 units.
        const Vector2 units = canvas->screenSizeUnits();
        EXPECT_NEAR(units.x * c.scale, static_cast<float>(c.screen.w), 1e-2f) << Name(c.screen);
        EXPECT_NEAR(units.y * c.scale, static_cast<float>(c.screen.h), 1e-2f) << Name(c.screen);
        // Each case gets a canvas of its own; the old one is destroyed, and a frame run, before
        // the next is made.
        engine::World::Current().Destroy(o);
        Frames(1);
    }
}

TEST_F(LayoutTest, AnAnchoredElementFollowsItsEdgeWhenTheScreenChanges) {
    Resize({1280, 800});
    GameObject* canvas = MakeCanvas(engine::ui::Canvas::ScaleMode::FitScreen);
    GameObject* bar = Element(canvas, "Bar", Vector2(1080.0f, 200.0f));
    auto* anchor = bar->AddComponent<engine::ui::ScreenAnchor>();
    // The anchor is a fraction of the screen, here the middle of the top edge. The offset of -100
    // is half the bar's height of 200, which brings the bar's upper edge exactly to the screen's.
    anchor->anchor = Vector2(0.5f, 1.0f);
    anchor->offset = Vector2(0.0f, -100.0f);
    // Stretching overrides the width of 1080 given above: the screen is 3072 units wide, less 80
    // is 2992, or 1246.7 pixels.
    anchor->stretchWidth = true;
    anchor->stretchMargin = Vector2(80.0f, 0.0f);
    Frames(1);
    const float s = 800.0f / 1920.0f;
    Vector4 r = RectOf(bar);
    EXPECT_NEAR(r.y + r.w, 800.0f, 0.01f) << "the bar's top touches the screen's top";
    EXPECT_NEAR(r.w, 200.0f * s, 0.01f);
    EXPECT_NEAR(r.z, 1280.0f - 80.0f * s, 0.05f) << "stretched to the screen's width less the margin";

    // Nothing is fitted or anchored by hand this time, so the frame alone must pick up the new
    // size. The scale is now 1, which makes the width 1080 - 80 = 1000.
    Resize({1080, 2340});
    Frames(1);
    r = RectOf(bar);
    EXPECT_NEAR(r.y + r.w, 2340.0f, 0.01f) << "placed again for the new screen";
    EXPECT_NEAR(r.z, 1000.0f, 0.05f);
}

// Two children of one panel differ in followParent alone. The scale on this screen is 1, so canvas
// units, world units and pixels are the same number here.
TEST_F(LayoutTest, AnElementKeptOnScreenStaysWhenItsParentSlides) {
    Resize({1080, 2340});
    GameObject* canvas = MakeCanvas(engine::ui::Canvas::ScaleMode::FitScreen);
    GameObject* panel = Element(canvas, "Panel", Vector2(1080.0f, 2340.0f));
    GameObject* top = Element(panel, "Top", Vector2(100.0f, 100.0f));
    GameObject* button = Element(panel, "Button", Vector2(100.0f, 100.0f));
    for (auto [o, followParent, anchorPoint, offset] :
         {std::tuple{top, true, Vector2(0.5f, 1.0f), Vector2(0.0f, -50.0f)},
          std::tuple{button, false, Vector2(0.25f, 0.0f), Vector2(0.0f, 170.0f)}}) {
        // The anchors are added before the first frame, so both elements are placed while the
        // panel is still where it was made. The later slide is then the one thing that can part
        // them.
        auto* a = o->AddComponent<engine::ui::ScreenAnchor>();
        a->anchor = anchorPoint;
        a->offset = offset;
        a->followParent = followParent;
    }
    Frames(1);
    // Slid down as a whole, as the play panel is on tall screens.
    Vector3 p = panel->transform()->position();
    p.y -= 80.0f;
    // The panel is moved after that first placement, and the next frame must carry the top element
    // along but put the button back.
    panel->transform()->SetPosition(p);
    Frames(1);
    EXPECT_NEAR(top->transform()->position().y, 2340.0f - 50.0f - 80.0f, 0.01f) << "the top element goes along";
    // Being a child of the panel, the button would sit at 170 - 80 = 90 if it went along. Its x is
    // a quarter of 1080, or 270.
    EXPECT_NEAR(button->transform()->position().y, 170.0f, 0.01f) << "the button keeps to the bottom edge";
    EXPECT_NEAR(button->transform()->position().x, 270.0f, 0.01f);
}

TEST_F(LayoutTest, TheFieldOfViewKeepsTheWidthOnNarrowScreensAndTheHeightOnWideOnes) {
    // The horizontal angle that a vertical 30 degrees gives at 9:16. Tangents of half angles scale
    // with the aspect, not the angles themselves: tan 15 x 9/16 = 0.1507, which is about 17.1
    // degrees across.
    const float across = 2.0f * std::atan(std::tan(15.0f * engine::kDeg2Rad) * 9.0f / 16.0f) * engine::kRad2Deg;
    EXPECT_NEAR(engine::FitFieldOfView(30.0f, across, 9.0f / 16.0f), 30.0f, 1e-3f) << "the shape it was made for";
    // Wider than 9:16, the width seen already exceeds the minimum, so the vertical minimum decides
    // and the angle stays at 30.
    EXPECT_NEAR(engine::FitFieldOfView(30.0f, across, 16.0f / 9.0f), 30.0f, 1e-3f);
    EXPECT_NEAR(engine::FitFieldOfView(30.0f, across, 0.8f), 30.0f, 1e-3f);
    // At 9:21 the half angle's tangent has to grow to 0.1507 x 21/9 = 0.3517, so the vertical
    // angle opens to about 38.8 degrees.
    const float tall = engine::FitFieldOfView(30.0f, across, 9.0f / 21.0f);
    EXPECT_GT(tall, 30.0f);
    const float seenAcross =
        2.0f * std::atan(std::tan(tall * 0.5f * engine::kDeg2Rad) * 9.0f / 21.0f) * engine::kRad2Deg;
    EXPECT_NEAR(seenAcross, across, 1e-3f) << "a 9:21 phone sees as much across as a 9:16 one";

    // From here the component is tested rather than the bare function. The second screen, 1080 x
    // 2520, is exactly 9:21, so the angle worked out above is the one expected.
    Resize({1080, 1920});
    GameObject* o = GameObject::Create("Camera");
    auto* camera = o->AddComponent<engine::Camera>();
    auto* fit = o->AddComponent<engine::FieldOfViewFit>();
    fit->minVerticalAngle = 30.0f;
    fit->minHorizontalAngle = across;
    Frames(1);
    EXPECT_NEAR(camera->fieldOfView, 30.0f, 1e-3f);
    Resize({1080, 2520});
    Frames(1);
    EXPECT_NEAR(camera->fieldOfView, tall, 1e-3f) << "follows the screen";
}

TEST_F(LayoutTest, EveryInterfaceElementOfTheScenesIsOnTheScreen) {
    for (Size size : kAllScreens) {
        // The size is set before the scene loads, so what the scene places while loading already
        // sees the right screen.
        Resize(size);
        for (const std::string scene : {"Start", "Level", "MainGame", "Sandbox"}) {
            engine::World::Current().LoadSceneNow(scene);
            Frames(2);
            if (scene == "MainGame") {
                // The final card too, shown over the board.
                engine::GameObject::FindIncludingInactive("FinalPanel")->SetActive(true);
                Frames(1);
            }
            const std::vector<GameObject*> elements = ShownElements();
            // Guards the loop below from passing on a scene where nothing was found to check.
            EXPECT_GT(elements.size(), 3u) << scene;
            for (GameObject* o : elements) ExpectOnScreen(o, scene + " " + Name(size));
        }
    }
}

TEST_F(LayoutTest, TheStartSceneShowsTheTitleInTheSystemsScript) {
    for (auto [language, sprite] : {std::pair{engine::SystemLanguage::ChineseTraditional, "Menu/title_zh_hant"},
                                    std::pair{engine::SystemLanguage::ChineseSimplified, "Menu/title_zh"},
                                    std::pair{engine::SystemLanguage::English, "Menu/title"}}) {
        // The language is set before the scene is loaded, and the scene is loaded anew for each
        // one, so a title chosen at start-up is caught as well.
        engine::Application::SetSystemLanguage(language);
        engine::World::Current().LoadSceneNow("Start");
        Frames(1);
        auto* title = GameObject::Find("Canvas/Title")->GetComponent<engine::ui::Image>();
        // Fatal, because the next line reads through both pointers.
        ASSERT_TRUE(title && title->sprite());
        EXPECT_EQ(title->sprite()->name, sprite);
    }
    // The list above already ends on English; this keeps it so if the list is reordered. The
    // browser test at the end compares an English sentence.
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
}

TEST_F(LayoutTest, ThePlayButtonsStayClearOfTheBottomEdgeOnTallPhones) {
    // On tall screens the panel slides down; the buttons keep their place above the bottom edge.
    for (Size size : kPhones) {
        Resize(size);
        // Mode and level are static members that the play scene is started with, so they are set
        // before the load.
        menu::MenuScript::SelChallenge = 0;
        menu::MenuScript::SelLevel = 0;
        engine::World::Current().LoadSceneNow("MainGame");
        Frames(2);
        for (const char* path : {"MenuPanel/Canvas/MenuPanel/PbHint", "MenuPanel/Canvas/MenuPanel/PbReshuffle"}) {
            const Vector4 r = RectOf(GameObject::Find(path));
            EXPECT_GE(r.y, 60.0f) << path << " " << Name(size);
        }
        const Vector4 hud = RectOf(GameObject::Find("MenuPanel/Canvas/MenuPanel/HudBack"));
        // 1080 / 1920 is 0.5625 and not tall; the other two phones, at 0.46 and 0.43, are.
        const bool tall = static_cast<float>(size.w) / static_cast<float>(size.h) < 0.51f;
        // The slide is 84 pixels on a screen 2436 high and grows with the height: 80.7 on 2340,
        // which puts the bar's upper edge at about 2259.3.
        const float drop = tall ? 84.0f * static_cast<float>(size.h) / 2436.0f : 0.0f;
        EXPECT_NEAR(hud.y + hud.w, static_cast<float>(size.h) - drop, 0.5f) << "the top bar slides down with the panel";
    }
}

// The play scene's Home keeps out of the way of everything else on it: the top bar, the bonus
// graphics (at their anchor or 300 units left of it) and the thumb buttons.
TEST_F(LayoutTest, ThePlayHomeButtonIsClearOfTheTopBarTheBonusAndTheThumbButtons) {
    // Rectangles here are a corner and a size, as RectOf returns them. The comparisons are strict,
    // so two that merely share an edge do not overlap.
    auto overlap = [](const Vector4& a, const Vector4& b) {
        return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
    };
    for (Size size : kAllScreens) {
        Resize(size);
        menu::MenuScript::SelChallenge = 0;
        menu::MenuScript::SelLevel = 0;
        engine::World::Current().LoadSceneNow("MainGame");
        Frames(2);
        const std::string panel = "MenuPanel/Canvas/MenuPanel/";
        GameObject* home = GameObject::Find(panel + "PbHome");
        ASSERT_TRUE(home) << Name(size);
        ExpectOnScreen(home, Name(size));
        const Vector4 r = RectOf(home);
        std::vector<std::pair<std::string, Vector4>> others;
        for (const char* name : {"HudBack", "PbHint", "PbReshuffle", "BonusImageOrg"})
            others.emplace_back(name, RectOf(GameObject::FindIncludingInactive(panel + name)));
        // Takes the last entry, so BonusImageOrg must stay at the end of the list of names above.
        // That list is searched with inactive objects included, since a hidden bonus still has a
        // place to keep free.
        Vector4 bonusLeft = others.back().second;
        // Turns 300 units into pixels by the picture's own width, which is 512 x 0.8 = 409.6
        // units. Drawn 170.7 pixels wide, it moves 125 pixels to the left.
        bonusLeft.x -= 300.0f * bonusLeft.z / (512.0f * 0.8f);
        others.emplace_back("the bonus placed left", bonusLeft);
        for (const auto& [name, other] : others) EXPECT_FALSE(overlap(r, other)) << name << " " << Name(size);
        // A top corner: in the left quarter of the screen, above the middle.
        EXPECT_LT(r.x + r.z, static_cast<float>(size.w) * 0.25f) << Name(size);
        EXPECT_GT(r.y, static_cast<float>(size.h) * 0.6f) << Name(size);
    }
}

TEST_F(LayoutTest, TheFinalCardsButtonsStayInsideItsGoldLine) {
    // The card picture draws its gold line 1.9 margins (24 px) in from its 800 x 640 edges.
    const float insetX = 1.9f * 24.0f / 800.0f, insetY = 1.9f * 24.0f / 640.0f;
    for (Size size : kAllScreens) {
        Resize(size);
        menu::MenuScript::SelChallenge = 0;
        menu::MenuScript::SelLevel = 0;
        engine::World::Current().LoadSceneNow("MainGame");
        Frames(1);
        for (const char* root : {"FinalPanel", "Final1Panel"}) {
            // Each card is switched on by hand, as no game is played to its end here, and gets a
            // frame to be laid out before it is measured.
            engine::GameObject::FindIncludingInactive(root)->SetActive(true);
            Frames(1);
            const std::string canvas = std::string(root) + "/Canvas/";
            const Vector4 back = RectOf(GameObject::Find(canvas + "Back"));
            // The insets are fractions of the picture, 0.057 across and 0.07125 up, so they hold
            // at any scale. A card 800 pixels wide with its left edge at 100 has its line at 145.6
            // and 854.4.
            const float left = back.x + back.z * insetX, right = back.x + back.z * (1.0f - insetX);
            const float bottom = back.y + back.w * insetY, top = back.y + back.w * (1.0f - insetY);
            for (const char* name : {"PbNext", "PbPlay", "PbHome"}) {
                const Vector4 r = RectOf(GameObject::Find(canvas + name));
                EXPECT_TRUE(r.x >= left && r.x + r.z <= right && r.y >= bottom && r.y + r.w <= top)
                    << root << " " << name << " " << Name(size) << ": " << r.y << " above " << bottom;
            }
        }
    }
}

TEST_F(LayoutTest, TheWidestShapesFitAcrossEveryPhoneInPlay) {
    // Easy level 29 and Challenge B level 289 reach 14 units out from the orbit axis.
    for (auto [mode, level] : {std::pair{0, 28}, std::pair{2, 288}}) {
        for (Size size : kPhones) {
            Resize(size);
            // Static state outlives a scene, so both classes are reset before each load, or the
            // previous pass would leak into this one. The selection is set after the resets.
            play::PlayScript::ResetStatics();
            board::MakeCube::ResetStatics();
            menu::MenuScript::SelChallenge = mode;
            menu::MenuScript::SelLevel = level;
            engine::World::Current().LoadSceneNow("MainGame");
            auto* play = GameObject::Find("PlayManager")->GetComponent<play::PlayScript>();
            // Lets the opening run until play begins, in steps of 1/30 s. The limit of 2000
            // frames, about 67 s of game time, turns a start that never comes into a failure
            // instead of a hang.
            for (int i = 0; i < 2000 && !play->StartRunFlag; ++i) Frames(1, 1.0f / 30.0f);
            ASSERT_TRUE(play->StartRunFlag);
            engine::Camera* camera = engine::Camera::main();
            ASSERT_TRUE(camera);
            int tiles = 0;
            for (engine::Transform* t : GameObject::Find("MjMastObj")->transform()->children()) {
                // Tiles that are not shown are left out, since their positions say nothing about
                // what the player sees.
                if (!t->gameObject()->activeInHierarchy()) continue;
                const Vector3 p = camera->WorldToScreenPoint(t->position());
                ++tiles;
                // This tests the tile's centre, and across the screen alone; neither the tile's
                // own width nor its height on the screen is covered.
                EXPECT_TRUE(p.x > 0.0f && p.x < static_cast<float>(size.w))
                    << "mode " << mode << " level " << level << " " << Name(size) << ": a tile at x " << p.x;
            }
            // A count, so that an empty or nearly empty board cannot pass for one that fits.
            EXPECT_GT(tiles, 20);
        }
    }
}

TEST_F(LayoutTest, TheWidestEasyShapeFitsAcrossEveryPhoneInTheBrowser) {
    for (Size size : kPhones) {
        Resize(size);
        menu::LevelScript::ResetStatics();
        // The browser takes its level from the store, not from MenuScript's statics as the play
        // scene does. Index 28 is level 29, the same shape as in the test above.
        store->SetInt("SelLevel0", 28);
        engine::World::Current().LoadSceneNow("Level");
        auto* camera = GameObject::Find("L1 Camera")->GetComponent<engine::Camera>();
        // Sampled round the slow turn of the rig.
        for (int second = 1; second <= 12; ++second) {
            // Twelve samples 60 frames apart: a shape that fits from the front may reach further
            // across once it has turned.
            Frames(60);
            int tiles = 0;
            for (engine::Transform* t : GameObject::Find("MjMastObj")->transform()->children()) {
                const Vector3 p = camera->WorldToScreenPoint(t->position());
                ++tiles;
                EXPECT_TRUE(p.x > 0.0f && p.x < static_cast<float>(size.w))
                    << Name(size) << " after " << second << " s: a tile at x " << p.x;
            }
            // Fatal, as the later samples would tell nothing new without tiles.
            ASSERT_GT(tiles, 20);
        }
    }
}

TEST_F(LayoutTest, EveryMenuPageIsInViewAndItsButtonsClearOfABanner) {
    // A phone's banner strip covers up to 90 dp at the bottom; a phone is about 411 dp across.
    for (Size size : kAllScreens) {
        Resize(size);
        menu::MenuScript::ResetStatics();
        engine::World::Current().LoadSceneNow("Menu");
        Frames(60);
        auto* menu = GameObject::Find("MenuScript")->GetComponent<menu::MenuScript>();
        // Integer arithmetic: 1080 x 16 / 10 is 1728, below 1920, so a phone; 800 gives 1280,
        // above 1000, so a window.
        const bool phone = size.h > size.w * 16 / 10;
        // On a 1080 wide phone one dp is 1080 / 411 pixels, so 90 dp come to 236.5 pixels. A
        // window counts 90 plain pixels.
        const float banner = phone ? 90.0f * static_cast<float>(size.w) / 411.0f : 90.0f;
        for (int page : {0, 1, 2}) {
            // The help button shows the help picture as it brings the page into view.
            if (page == 2) GameObject::FindIncludingInactive("TarMenuObjects/HelpObjects/help")->SetActive(true);
            // The page is set directly instead of by a press, then given 120 frames before
            // anything on it is measured.
            menu->MenuObjIdx = page;
            menu->SetMenuShapePos(false);
            Frames(120);
            engine::Camera* camera = engine::Camera::main();
            GameObject* group = GameObject::Find("TarMenuObjects/" + menu->MenuObjectsName[page]);
            ASSERT_TRUE(group);
            int pictures = 0;
            for (auto* r : group->GetComponentsInChildren<engine::SpriteRenderer>()) {
                GameObject* o = r->gameObject();
                if (!o->activeInHierarchy()) continue;
                ++pictures;
                // A picture belongs to a button if it or its direct parent has a collider, which
                // takes in a label or icon hung under the button.
                const bool button = o->GetComponent<engine::Collider>() ||
                                    o->transform()->parent()->gameObject()->GetComponent<engine::Collider>();
                for (const Vector3& corner : SpriteCorners(o)) {
                    const Vector3 p = camera->WorldToScreenPoint(corner);
                    const std::string where = Name(size) + " page " + std::to_string(page) + ": " + o->name();
                    // The lower edge is left to the next check because its limit varies: a button
                    // must clear the banner, while a plain picture may run behind it down to the
                    // screen's edge.
                    EXPECT_TRUE(p.x >= 0.0f && p.x <= static_cast<float>(size.w) && p.y <= static_cast<float>(size.h))
                        << where << " at " << p.x << ", " << p.y;
                    EXPECT_GE(p.y, button ? banner : 0.0f) << where;
                }
            }
            EXPECT_GT(pictures, 0) << page;
        }
    }
}

// Continue, shown while a level is kept, stands between the title and the first mode button, and
// the column of the title, Continue, the modes and the row of small buttons keeps even gaps with
// it, every button clear of the screen's edges and of a banner at the bottom, on every screen.
TEST_F(LayoutTest, ContinueFitsBetweenTheTitleAndTheModes) {
    // A kept level for Continue to offer. The tile count and the digest are computed from the real
    // level string, so they go on matching if that level is edited.
    state::SavedLevel kept;
    kept.mode = 1;
    const std::string_view shape = levels::LevelString(1, 0);
    kept.tileCount = levels::LevelTileCount(shape);
    kept.shape = state::ShapeDigest(shape);
    kept.tiles = {{0, 1}, {1, 1}, {2, 1}};
    std::vector<Size> sizes(std::begin(kAllScreens), std::end(kAllScreens));
    // Adds two smaller 9:16 screens and two wide windows. At 844 x 390 the column has the least
    // height to fit into.
    sizes.insert(sizes.end(), {{720, 1280}, {540, 960}, {844, 390}, {1920, 1080}});
    for (Size size : sizes) {
        SCOPED_TRACE(Name(size));
        Resize(size);
        menu::MenuScript::ResetStatics();
        // Saved afresh for every screen before the menu loads, as Continue is shown only while a
        // level is kept.
        ASSERT_TRUE(state::LevelInPlay::Save(kept));
        engine::World::Current().LoadSceneNow("Menu");
        Frames(120);
        engine::Camera* camera = engine::Camera::main();
        // Screen bounds (left, bottom, right, top) of a picture.
        auto bounds = [&](const std::string& name) {
            GameObject* o = GameObject::Find("TarMenuObjects/MenuObjects/" + name);
            EXPECT_TRUE(o && o->activeInHierarchy()) << name;
            // Starts inside out so that the first corner sets all four edges. Unlike RectOf, z and
            // w are the right and top edges here, not a width and a height; mixing the two forms
            // gives wrong gaps.
            Vector4 b(1e9f, 1e9f, -1e9f, -1e9f);
            // A missing object has already been reported above, and the empty list keeps it from
            // being read through a null pointer.
            for (const Vector3& corner : o ? SpriteCorners(o) : std::vector<Vector3>{}) {
                const Vector3 p = camera->WorldToScreenPoint(corner);
                b = Vector4(std::min(b.x, p.x), std::min(b.y, p.y), std::max(b.z, p.x), std::max(b.w, p.y));
            }
            return b;
        };
        // The plate a button picture draws, without its clear margin and drop shadow: a wide
        // button's rim runs from 6.3 % below its top to 11.7 % above its bottom, a square one's
        // from 4.9 % to 9.1 %.
        auto plate = [&](const std::string& name, float top, float bottom) {
            Vector4 b = bounds(name);
            // With a picture 200 pixels high whose bottom is at 100, a wide button's plate runs
            // from 123.4 to 287.4. The left and right edges stay those of the whole picture.
            const float h = b.w - b.y;
            return Vector4(b.x, b.y + bottom * h, b.z, b.w - top * h);
        };
        const Vector4 title = bounds("Titles/Title"), go = plate("Pb_Continue", 0.063f, 0.117f);
        const Vector4 easy = plate("Pb_Easy", 0.063f, 0.117f), a = plate("Pb_ChallengeA", 0.063f, 0.117f);
        const Vector4 b = plate("Pb_ChallengeB", 0.063f, 0.117f), row = plate("Pb_Sound", 0.049f, 0.091f);
        // The title picture's lowest tenth is clear: its ribbon ends at nine tenths of its height.
        const float titleDrawn = title.y + 0.1f * (title.w - title.y);
        // Listed from the top down, each the lower edge of one item less the upper edge of the
        // next, so an overlap comes out negative. Pb_Sound stands for the whole row of small
        // buttons.
        const float gaps[] = {titleDrawn - go.w, go.y - easy.w, easy.y - a.w, a.y - b.w, b.y - row.w};
        const float mean = std::accumulate(std::begin(gaps), std::end(gaps), 0.0f) / std::size(gaps);
        for (size_t i = 0; i < std::size(gaps); ++i) {
            EXPECT_GT(gaps[i], 0.0f) << "gap " << i << ": the pictures overlap";
            // Even means within 15 % of the mean gap: for a mean of 20 pixels, from 17 to 23.
            EXPECT_NEAR(gaps[i], mean, 0.15f * mean) << "gap " << i << " of the column is uneven";
        }
        EXPECT_GT(go.x, 0.0f);
        EXPECT_LT(go.z, static_cast<float>(size.w));
        EXPECT_GT(go.w - go.y, 0.75f * (easy.w - easy.y)) << "Continue is a button of its own size, not a tag";

        // An anchored adaptive banner: 50 dp for each 320 dp across, at most 90 dp and 15 % of the
        // screen's height; a phone is about 411 dp across, a window counts pixels.
        const bool phone = size.h > size.w * 16 / 10;
        const float dp = phone ? static_cast<float>(size.w) / 411.0f : 1.0f;
        const float wDp = static_cast<float>(size.w) / dp, hDp = static_cast<float>(size.h) / dp;
        // For 1080 x 1920 the limits are 64.2, 90 and 109 dp; the smallest, 64.2, is 168.75
        // pixels. For 844 x 390 they are 131.9, 90 and 58, so the banner is 58 pixels high.
        const float banner = dp * std::max(50.0f, std::min({wDp * 50.0f / 320.0f, 90.0f, std::floor(hDp * 0.15f)}));
        for (const char* name : {"Pb_Style", "Pb_Sound", "Pb_Help"})
            EXPECT_GT(bounds(name).y, banner) << name << " runs into the banner";
    }
}

// A cell's best score and win count read at a glance on a phone, and stay inside the cell's frame
// however long the numbers are.
TEST_F(LayoutTest, TheGridsRecordsAreLegibleAndInsideTheirCells) {
    for (Size size : kPhones) {
        Resize(size);
        menu::MenuScript::ResetStatics();
        // Cell 0 gets a record of ordinary length and cell 1 long numbers to strain the width.
        // Cell 2 gets no wins, for the check at the end.
        store->SetInt("RecordRunMaxC0", 3);
        store->SetInt("RecordScoreC0_0", 12480);
        store->SetInt("RecordCountC0_0", 12);
        store->SetInt("RecordScoreC0_1", 123456);
        store->SetInt("RecordCountC0_1", 999);
        engine::World::Current().LoadSceneNow("Menu");
        Frames(60);
        // Opens the grid under the name of its menu button, after the records are stored and the
        // scene is loaded.
        GameObject::Find("MenuScript")->GetComponent<menu::MenuScript>()->RunMainProc("Pb_ChallengeA");
        Frames(120);
        engine::Camera* camera = engine::Camera::main();
        const std::string cells = "TarMenuObjects/LevelObjects/CellsList/Cell";
        auto text = [&](int cell, const char* child) {
            // Inactive objects are searched too, because the label of a cell without wins is
            // expected to exist but be hidden.
            GameObject* o = GameObject::FindIncludingInactive(cells + std::to_string(cell) + "/" + child);
            return o ? o->GetComponent<engine::TextMesh>() : nullptr;
        };
        // The height of a line's em on the screen, in pixels.
        auto emPixels = [&](engine::TextMesh* t) {
            // A line's em is fontSize x characterSize / 10 in the text's own units: size 40 at 0.5
            // gives 2. Projecting both ends of it brings in each scale above the text and the
            // camera's distance.
            const float em = static_cast<float>(t->fontSize) * t->characterSize / 10.0f;
            const Vector3 a = camera->WorldToScreenPoint(t->transform()->TransformPoint(Vector3(0.0f)));
            const Vector3 b = camera->WorldToScreenPoint(t->transform()->TransformPoint(Vector3(0.0f, em, 0.0f)));
            return std::abs(b.y - a.y);
        };
        // Left and right ends of a text in its cell's units, as the renderer lays it out.
        auto span = [&](engine::TextMesh* t) {
            // Glyph advances are given at the font's base size, so they are scaled to the text's
            // size and then to units. An advance of 30 at base size 60, drawn at size 40 with
            // characterSize 0.5, adds 20 x 0.05 = 1 unit.
            const engine::ui::Font& font = engine::ui::Font::Current();
            float w = 0.0f;
            for (char32_t c : engine::ui::DecodeUtf8(t->text()))
                w += font.GetGlyph(c, t->bold).advance * static_cast<float>(t->fontSize) / font.baseSize();
            w *= t->characterSize / 10.0f;
            const float x = t->transform()->localPosition().x;
            const bool left = t->anchor == engine::TextMesh::Anchor::MiddleLeft;
            // A MiddleLeft text starts at its position; one with another anchor is taken as
            // centred on it.
            return std::pair<float, float>(left ? x : x - w / 2, left ? x + w : x + w / 2);
        };
        const std::string where = Name(size);
        for (int cell : {0, 1}) {
            engine::TextMesh* score = text(cell, "ValText");
            engine::TextMesh* wins = text(cell, "WinsText");
            engine::TextMesh* label = text(cell, "WinsLabel");
            ASSERT_TRUE(score && wins && label) << where;
            ASSERT_TRUE(label->gameObject()->activeInHierarchy()) << where << " the win count is labelled";
            // The least size is asked of the ordinary record. The long numbers of cell 1 have to
            // stay inside the frame but may be smaller.
            if (cell == 0) {
                EXPECT_GE(emPixels(score), 38.0f) << where;
                EXPECT_GE(emPixels(wins), 32.0f) << where;
            }
            for (engine::TextMesh* t : {score, wins, label}) {
                const auto [l, r] = span(t);
                // The frame's gold line is 1.29 units out: a margin of a sixth of a unit inside it.
                EXPECT_GE(l, -1.12f) << where << " cell " << cell << " " << t->text();
                EXPECT_LE(r, 1.12f) << where << " cell " << cell << " " << t->text();
            }
            // The label stands left of the count and must end before it begins, even with a count
            // of three digits.
            EXPECT_LT(span(label).second, span(wins).first) << where;
        }
        EXPECT_FALSE(text(2, "WinsLabel")->gameObject()->activeInHierarchy()) << where << " no wins, no label";
    }
}

// The browser says what its shape is for, on every screen, clear of its buttons and record line.
TEST_F(LayoutTest, TheBrowserSaysTapTheShapeToPlayClearOfItsButtons) {
    for (Size size : kAllScreens) {
        Resize(size);
        engine::World::Current().LoadSceneNow("Level");
        Frames(2);
        GameObject* hint = GameObject::Find("UiPanel/Canvas/TapHint");
        GameObject* panel = GameObject::Find("UiPanel/Canvas/TapHintPanel");
        ASSERT_TRUE(hint && panel) << Name(size);
        EXPECT_EQ(hint->GetComponent<engine::ui::Text>()->text(), "Tap the shape to play");
        // The panel behind the words is measured, not the text itself.
        const Vector4 r = RectOf(panel);
        for (GameObject* o : ShownElements()) {
            // Buttons and the record line are what the hint must not cover; other elements may lie
            // under it, among them the hint's own text and panel.
            if (!o->GetComponent<engine::ui::Button>() && o->name() != "MessagePanel") continue;
            const Vector4 b = RectOf(o);
            // Two rectangles are apart if one lies wholly to a side of, above or below the other;
            // sharing an edge still counts as apart.
            const bool apart = b.x >= r.x + r.z || r.x >= b.x + b.z || b.y >= r.y + r.w || r.y >= b.y + b.w;
            EXPECT_TRUE(apart) << Name(size) << ": the hint overlaps " << o->name();
        }
    }
}

}  // namespace
