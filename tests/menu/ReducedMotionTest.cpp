// Reduced motion in the menu and the level browser: the idle spins stand still once shown, the
// title shows without its spin, and the level preview does not turn.
#include "effects/AutoFreeRotate.h"
#include "effects/AutoRotate.h"
#include "effects/SelfRotate.h"
#include "engine/ReducedMotion.h"
#include "state/Rig.h"
#include "tests/menu/MenuFixture.h"

namespace menu_tests {
namespace {

using engine::Vector3;

// Compares the spinning effects and the level preview with reduced motion off and on. The setting
// has two switches, SetSystem and SetChosen, and the tests show that either one is enough to stop
// the motion. Both are static and outlive a test, so TearDown turns them off before the base
// fixture cleans up.
class ReducedMotion : public MenuFixture {
protected:
    void TearDown() override {
        engine::ReducedMotion::SetChosen(false);
        engine::ReducedMotion::SetSystem(false);
        MenuFixture::TearDown();
    }
    template <class T>
    T* Make() {
        engine::GameObject* o = engine::GameObject::Create("Spinner");
        return o->AddComponent<T>();
    }
};

TEST_F(ReducedMotion, IdleSpinsShowButStandStill) {
    for (bool reduced : {false, true}) {
        engine::ReducedMotion::SetSystem(reduced);
        auto* turn = Make<effects::AutoFreeRotate>();
        turn->StatusFlag = 2;
        auto* ring = Make<effects::SelfRotate>();
        // That wait is one and a half seconds, or 90 frames; the other 30 give a running spin time
        // to pass the one-degree threshold below.
        Frames(120);  // past the free spin's wait
        EXPECT_EQ(turn->transform()->localScale(), Vector3(1.0f)) << "shown either way";
        const bool turned = std::abs(turn->transform()->eulerAngles().y) > 1.0f;
        const bool ringTurned = std::abs(ring->transform()->eulerAngles().z) > 1.0f;
        EXPECT_EQ(turned, !reduced) << "reduced motion " << reduced;
        EXPECT_EQ(ringTurned, !reduced) << "reduced motion " << reduced;
    }
}

TEST_F(ReducedMotion, TheTitleAppearsFacingForwardWithoutTheSpin) {
    engine::ReducedMotion::SetChosen(true);
    auto* spin = Make<effects::AutoRotate>();
    spin->Speed = -200.0f;
    Frames(1);
    spin->StatusFlag = 1;
    // The count also caps the loop, so a spin that never ends fails the check instead of hanging
    // the test.
    int frames = 0;
    while (spin->StatusFlag != 0 && frames < 200) Frames(1), ++frames;
    // The wait takes about 31 frames. A full turn at this speed would add some 54 more, so the
    // limit tells the two apart.
    EXPECT_LE(frames, 33) << "over right after its half-second wait";
    EXPECT_EQ(spin->transform()->localScale(), Vector3(1.0f));
    EXPECT_NEAR(spin->transform()->eulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(ReducedMotion, TheLevelPreviewDoesNotTurn) {
    Enter("Level");
    Frames(2);
    // The normal value is checked first, so the later zero can only come from switching the
    // setting while the scene runs.
    EXPECT_FLOAT_EQ(state::RigTurn::RotXVal, 0.5f);
    engine::ReducedMotion::SetChosen(true);
    Frames(2);
    EXPECT_FLOAT_EQ(state::RigTurn::RotXVal, 0.0f);
}

}  // namespace
}  // namespace menu_tests
