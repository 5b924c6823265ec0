/*
 * Feeds hand-built SDL events through the window's poll into an input queue and checks the
 * snapshot taken for that frame, along with the window's own foreground, redraw and quit state.
 * What is held carries over from one delivery to the next, so the order of the steps within a test
 * matters. Positions go from SDL's top-left origin to the game's bottom-left one, in drawable
 * pixels. The last two tests open no window: one calls the translator directly, the other goes
 * through SDL's locale hint.
 */
#include <SDL.h>

#include <vector>

#include "engine/Application.h"
#include "platform/sdl/SdlInput.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::KeyCode;
using engine::Vector2;

// Events go through SDL's own queue (SDL_PushEvent, then the window's poll), as a device's would.
class InputTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        render_test::UseOffscreenDrivers();
        platform::sdl::SdlWindow::Config config;
        config.width = 540;
        config.height = 960;
        config.hidden = true;
        std::string error;
        ASSERT_TRUE(window.Open(config, &error)) << error;
        window.onForegroundChanged = [this](bool fg) { foregroundCalls.push_back(fg); };
        window.PollEvents(input);  // whatever opening the window queued
        input.TakeFrame();
        // The callback was already set while the opening events were polled, so any calls they
        // caused are dropped and the tests compare against a list that starts empty.
        foregroundCalls.clear();
    }
    void TearDown() override {
        window.Close();
        TestWorld::TearDown();
    }

    // One call is one frame: all events of the list land in the same snapshot, and the next call
    // starts a new one. To see a press and its release as separate frames, deliver them
    // separately.
    engine::InputSnapshot Deliver(std::vector<SDL_Event> events) {
        for (auto& e : events) SDL_PushEvent(&e);
        window.PollEvents(input);
        return input.TakeFrame();
    }
    // SDL gives finger positions as fractions of the window from its top left, so x and y run from
    // 0 to 1 here, not in pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Here x and y are window pixels from the top left. Passing SDL_TOUCH_MOUSEID as which marks
    // the event as one SDL made up from a touch.
    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    // Only the scancode is filled in, not the layout's key symbol, so these tests hold only while
    // keys are translated by scancode.
    static SDL_Event Key(Uint32 type, SDL_Scancode sc, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        e.key.repeat = repeat ? 1 : 0;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    static SDL_Event Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }
    // Fills both the whole and the precise step. The cast cuts fractions off, so 0.5 would give a
    // whole step of 0.
    static SDL_Event Wheel(float y, bool flipped = false, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.preciseY = y;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        e.wheel.which = which;
        return e;
    }

    platform::sdl::SdlWindow window;
    std::vector<bool> foregroundCalls;
};

TEST_F(InputTest, FingersArePixelsFromTheBottomLeftAndTheFirstIsThePrimaryButton) {
    // In the 540 by 960 window, x is 0.25 * 540 = 135, and y is flipped: (1 - 0.25) * 960 = 720.
    auto s = Deliver({Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f)});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].fingerId, 0);
    EXPECT_EQ(s.touches[0].phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(s.touches[0].position.x, 135.0f);
    EXPECT_FLOAT_EQ(s.touches[0].position.y, 720.0f);
    EXPECT_TRUE(s.buttonDown[0]);
    EXPECT_EQ(s.pointer, Vector2(135.0f, 720.0f));

    // SDL's ids, 77 and 90, become small ones in order of arrival, 0 and 1. The first finger moves
    // by 10/540 of the width, which is 10 pixels.
    s = Deliver({Finger(SDL_FINGERDOWN, 90, 0.75f, 0.5f), Finger(SDL_FINGERMOTION, 77, 0.25f + 10.0f / 540, 0.25f)});
    ASSERT_EQ(s.touches.size(), 2u);
    EXPECT_EQ(s.touches[1].fingerId, 1);
    EXPECT_FLOAT_EQ(s.touches[0].deltaPosition.x, 10.0f);
    // The pointer follows the first finger, not the second: its 10 pixels come to 1 after scaling.
    EXPECT_NEAR(engine::Input::kMotionScale * s.pointerDelta.x, 1.0f, 1e-4f);

    // The first finger lifts: its id is free again for the next finger down.
    s = Deliver({Finger(SDL_FINGERUP, 77, 0.27f, 0.25f)});
    EXPECT_TRUE(s.buttonUp[0]);
    s = Deliver({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    // Finger 90 is still down and keeps id 1 at the front of the list. The new finger comes after
    // it but takes the freed id 0, so a touch's place in the list is not its id.
    ASSERT_EQ(s.touches.size(), 2u);
    EXPECT_EQ(s.touches[1].fingerId, 0);
}

TEST_F(InputTest, MouseButtonsWheelAndTouchMadeMouseEvents) {
    // SDL's mouse events made up from a touch must not press a second time.
    auto s = Deliver({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(s.buttonDown[0]);

    s = Deliver({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20)});
    EXPECT_TRUE(s.buttonDown[0]);
    EXPECT_TRUE(s.touches.empty());
    // A mouse position is taken at the pixel's centre, hence the halves: x is 10.5 and y is 960 -
    // 20.5 = 939.5.
    EXPECT_EQ(s.pointer, Vector2(10.5f, 960.0f - 20.5f));
    s = Deliver(
        {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 20), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 20)});
    EXPECT_TRUE(s.buttonUp[0]);
    EXPECT_TRUE(s.buttonDown[1]);
    // The pointer went from x 10 to x 30 between the two frames.
    EXPECT_NEAR(s.pointerDelta.x, 20.0f, 1e-4f);

    struct Case {
        float y;
        bool flipped;
        // The direction expected of the result; multiplying by it makes each right answer
        // positive. A flipped step of 1 must come out negative, as an unflipped -2 does.
        float sign;
    } cases[] = {{1.0f, false, 1.0f}, {-2.0f, false, -1.0f}, {1.0f, true, -1.0f}};
    for (const Case& c : cases) {
        s = Deliver({Wheel(c.y, c.flipped)});
        EXPECT_GT(s.wheel * c.sign, 0.0f) << c.y << (c.flipped ? " flipped" : "");
    }
    s = Deliver({Wheel(1.0f, false, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(s.wheel, 0.0f);
}

TEST_F(InputTest, KeysTheGameReadsIncludingTheBackKey) {
    struct Case {
        SDL_Scancode scancode;
        KeyCode key;
    } cases[] = {{SDL_SCANCODE_PAGEUP, KeyCode::PageUp}, {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
                 {SDL_SCANCODE_C, KeyCode::C},           {SDL_SCANCODE_Q, KeyCode::Q},
                 {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_AC_BACK, KeyCode::Escape}};
    // Two scancodes share Escape. Each case ends with its release, so the back key's press counts
    // as a new one and not as Escape still held.
    for (const Case& c : cases) {
        auto s = Deliver({Key(SDL_KEYDOWN, c.scancode)});
        EXPECT_EQ(s.keysDown.count(c.key), 1u) << SDL_GetScancodeName(c.scancode);
        // Auto-repeat is not a new press.
        s = Deliver({Key(SDL_KEYDOWN, c.scancode, true)});
        EXPECT_EQ(s.keysDown.count(c.key), 0u);
        EXPECT_EQ(s.keysHeld.count(c.key), 1u);
        s = Deliver({Key(SDL_KEYUP, c.scancode)});
        EXPECT_EQ(s.keysUp.count(c.key), 1u);
    }
}

TEST_F(InputTest, BackgroundAndForegroundAreReportedOncePerChangeAndReleaseHeldInput) {
    // Holds a mouse button, a key and a finger at once, so that the one change below has to
    // release all three kinds.
    auto s = Deliver({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100), Key(SDL_KEYDOWN, SDL_SCANCODE_C),
                      Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
    EXPECT_TRUE(s.buttonDown[0]);
    // Focus lost, then minimised: one change. The releases would never come: they are made here.
    s = Deliver({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(foregroundCalls, std::vector<bool>({false}));
    EXPECT_TRUE(s.buttonUp[0]);
    EXPECT_EQ(s.keysUp.count(KeyCode::C), 1u);
    // The finger stays in the list for this frame, in its Ended phase, so that the game sees it
    // lift.
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, engine::TouchPhase::Ended);
    EXPECT_FALSE(window.foreground());

    // Two events again, but one change: only a single true is added.
    Deliver({Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(foregroundCalls, std::vector<bool>({false, true}));

    // Focus moving to another window and back is not the background, but what was held is let go.
    s = Deliver({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100)});
    s = Deliver({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(s.buttonUp[0]);
    Deliver({Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    // The list has not grown: losing focus without being minimised made no call either way.
    EXPECT_EQ(foregroundCalls, std::vector<bool>({false, true}));
    EXPECT_TRUE(window.foreground());
    // The application events, which SDL sends on mobile systems, must reach the same callback
    // without any window event.
    SDL_Event app{};
    app.type = SDL_APP_DIDENTERBACKGROUND;
    Deliver({app});
    app.type = SDL_APP_DIDENTERFOREGROUND;
    Deliver({app});
    EXPECT_EQ(foregroundCalls, std::vector<bool>({false, true, false, true}));
    EXPECT_TRUE(window.TakeRedraw());  // coming back redraws
}

TEST_F(InputTest, QuitAndExposeReachTheWindow) {
    // Takes whatever redraw opening the window left pending, so that the next one can only come
    // from the expose event.
    window.TakeRedraw();
    Deliver({Window(SDL_WINDOWEVENT_EXPOSED)});
    EXPECT_TRUE(window.TakeRedraw());
    // Taking the redraw clears it, so one expose asks for one redraw.
    EXPECT_FALSE(window.TakeRedraw());
    EXPECT_FALSE(window.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Deliver({quit});
    EXPECT_TRUE(window.quitRequested());
}

TEST(SdlInputTest, HighDensityScreensGiveDrawablePixels) {
    platform::sdl::SdlInput in;
    // The window is 540 by 960 and its drawable twice that each way, so window positions and
    // drawable pixels differ.
    in.SetSizes(540, 960, 1080, 1920);
    engine::InputQueue q;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    in.Translate(e, q);
    // The event is a union, so it is cleared before it becomes a finger event; otherwise bytes of
    // the mouse event would remain in it.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 1;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.0f;
    in.Translate(e, q);
    auto s = q.TakeFrame();
    ASSERT_EQ(s.touches.size(), 1u);
    // Half of the drawable's width is 540, and y 0 at SDL's top is the full height of 1920.
    // Unscaled, this would be 270 and 960.
    EXPECT_EQ(s.touches[0].position, Vector2(540.0f, 1920.0f));
    EXPECT_TRUE(s.buttonDown[0]);
}

// In a list the first locale decides: en_US,zh_CN gives English. Chinese is split by region, TW
// and HK traditional, CN simplified, and a language without an entry of its own gives Other.
TEST(SdlInputTest, PreferredLocaleChoosesTheLanguage) {
    struct Case {
        const char* locales;
        engine::SystemLanguage language;
    } cases[] = {{"zh_TW", engine::SystemLanguage::ChineseTraditional},
                 {"zh_HK", engine::SystemLanguage::ChineseTraditional},
                 {"zh_CN", engine::SystemLanguage::ChineseSimplified},
                 {"en_US,zh_CN", engine::SystemLanguage::English},
                 {"fr_FR", engine::SystemLanguage::Other}};
    for (const Case& c : cases) {
        SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, c.locales);
        std::string locale = platform::sdl::SdlWindow::PreferredLocale();
        EXPECT_EQ(engine::Application::LanguageFromLocale(locale), c.language) << c.locales << " -> " << locale;
    }
    // Hints hold for the whole process, so the last case's locale is taken back before other tests
    // run.
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, nullptr);
}

}  // namespace
