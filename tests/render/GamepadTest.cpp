#include "platform/sdl/SdlGamepad.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/render/RenderFixture.h"

namespace {

using engine::KeyCode;

// A controller made with SDL's virtual joystick: its presses come back as SDL's own
// controller events, through the game's translation, into an input queue.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        render_test::UseOffscreenDrivers();
        ASSERT_TRUE(pad.Start(mappings));
        Attach();
    }
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        pad.Stop();
    }
    void Attach() {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        Pump();
    }
    // The frame's key presses and releases after SDL's events of the last changes.
    engine::InputSnapshot Pump() {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0)
            pad.Translate(e, queue);
        return queue.TakeFrame();
    }
    engine::InputSnapshot Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        return Pump();
    }
    engine::InputSnapshot Axis(SDL_GameControllerAxis a, Sint16 v) {
        SDL_JoystickSetVirtualAxis(joystick, a, v);
        return Pump();
    }

    std::string mappings;
    platform::sdl::SdlGamepad pad;
    engine::InputQueue queue;
    SDL_Joystick* joystick = nullptr;
    int index = -1;
};

TEST_F(GamepadTest, ButtonsAreTheKeysTheGameKnows) {
    const struct {
        SDL_GameControllerButton button;
        KeyCode key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::Return},
        {SDL_CONTROLLER_BUTTON_B, KeyCode::Escape},
        {SDL_CONTROLLER_BUTTON_X, KeyCode::R},
        {SDL_CONTROLLER_BUTTON_Y, KeyCode::H},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UpArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::DownArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::RightArrow},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::Return},
    };
    for (const auto& c : cases) {
        const engine::InputSnapshot down = Button(c.button, true);
        EXPECT_EQ(down.keysDown, (std::set<KeyCode>{c.key})) << SDL_GameControllerGetStringForButton(c.button);
        const engine::InputSnapshot up = Button(c.button, false);
        EXPECT_EQ(up.keysUp, (std::set<KeyCode>{c.key})) << SDL_GameControllerGetStringForButton(c.button);
    }
}

TEST_F(GamepadTest, SticksAndTriggersPressOncePastTheirPushAndLetGoNearRest) {
    // Raw values of the virtual device: a trigger rests at the bottom of its range, which SDL
    // gives the game as 0, and 12000 of the game's is -8768 of its raw ones.
    const struct {
        SDL_GameControllerAxis axis;
        Sint16 pushed, between, rest;
        KeyCode key;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 30000, 12000, 0, KeyCode::RightArrow},
        {SDL_CONTROLLER_AXIS_LEFTX, -30000, -12000, 0, KeyCode::LeftArrow},
        {SDL_CONTROLLER_AXIS_LEFTY, -30000, -12000, 0, KeyCode::UpArrow},
        {SDL_CONTROLLER_AXIS_RIGHTX, 30000, 12000, 0, KeyCode::D},
        {SDL_CONTROLLER_AXIS_RIGHTY, -30000, -12000, 0, KeyCode::W},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, -8768, -32768, KeyCode::Plus},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, -8768, -32768, KeyCode::Minus},
    };
    for (const auto& c : cases) {
        const char* name = SDL_GameControllerGetStringForAxis(c.axis);
        Axis(c.axis, c.rest);
        EXPECT_EQ(Axis(c.axis, c.pushed).keysDown, (std::set<KeyCode>{c.key})) << name;
        // Wavering between the two lines presses nothing again and lets nothing go.
        const engine::InputSnapshot wavering = Axis(c.axis, c.between);
        EXPECT_TRUE(wavering.keysDown.empty() && wavering.keysUp.empty()) << name;
        EXPECT_EQ(Axis(c.axis, c.pushed).keysDown.size(), 0u) << name;
        EXPECT_EQ(Axis(c.axis, c.rest).keysUp, (std::set<KeyCode>{c.key})) << name;
    }
}

TEST_F(GamepadTest, AKeyHeldByTwoControlsIsHeldUntilBothLetGoAndUnpluggingLetsGo) {
    Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    EXPECT_TRUE(Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false).keysUp.empty());
    EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTY, 0).keysUp, (std::set<KeyCode>{KeyCode::UpArrow}));

    // Pulled out with a button down: its release never comes, so the key is let go at once.
    EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_A, true).keysHeld, (std::set<KeyCode>{KeyCode::Return}));
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
    EXPECT_EQ(Pump().keysUp, (std::set<KeyCode>{KeyCode::Return}));

    // Plugged in again, it plays as before.
    Attach();
    EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_A, true).keysDown, (std::set<KeyCode>{KeyCode::Return}));
}

TEST(Gamepad, ReadsTheMappingsFileOfTheDataDirectory) {
    render_test::UseOffscreenDrivers();
    const std::string file = ::testing::TempDir() + "gamecontrollerdb.txt";
    // A made-up controller: its GUID is not one SDL knows.
    const std::string guid = "03000000aaaa0000bbbb000000000000";
    std::ofstream(file) << "# extra\n" << guid << ",Made Up Pad,a:b1,b:b0,platform:Linux,\n";
    platform::sdl::SdlGamepad pad;
    ASSERT_TRUE(pad.Start(file));
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid.c_str()));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Made Up Pad"), std::string::npos);
    SDL_free(mapping);
    pad.Stop();
    std::remove(file.c_str());
}

}  // namespace
