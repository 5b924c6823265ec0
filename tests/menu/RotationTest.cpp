// The rotation behaviours.
#include <cmath>

#include "effects/AutoFreeRotate.h"
#include "effects/AutoRotate.h"
#include "effects/SelfRotate.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "tests/TestWorld.h"
#include "tests/menu/MenuFixture.h"

namespace {

using engine::Vector3;

// Steps the rotation behaviours frame by frame and checks their scale and angles. AutoRotate and
// AutoFreeRotate are driven through StatusFlag: a test writes 1 to start, the next frame hides the
// object and moves the flag to 2, and the object reappears after a wait. AutoRotate then returns
// to 0 by itself, while AutoFreeRotate keeps turning until the flag is cleared. Hiding is done by
// scale, so it is recognised by a zero localScale.
class Rotation : public testing_support::TestWorld {
protected:
    template <class T>
    T* Make() {
        engine::GameObject* o = engine::GameObject::Create("Spinner");
        // A scale other than 1 shows that a behaviour brings back the object's own size after
        // hiding it, not a fixed one.
        o->transform()->SetLocalScale(Vector3(2.0f));
        return o->AddComponent<T>();
    }
    static bool Hidden(engine::Behaviour* b) { return b->transform()->localScale() == Vector3(0.0f); }
};

TEST_F(Rotation, AutoRotateSpinsInOnceAndEndsFacingForward) {
    auto* spin = Make<effects::AutoRotate>();
    spin->Speed = -200.0f;
    Frames(1);
    EXPECT_TRUE(Hidden(spin)) << "hidden from the start";
    spin->StatusFlag = 1;
    Frames(1);
    EXPECT_EQ(spin->StatusFlag, 2);
    EXPECT_NEAR(spin->transform()->eulerAngles().y, 180.0f, 1e-3f);

    int hiddenFrames = 0;
    while (Hidden(spin) && hiddenFrames < 100) {
        Frames(1);
        ++hiddenFrames;
    }
    EXPECT_NEAR(hiddenFrames, 31, 1) << "half a second at 60 frames a second";
    EXPECT_EQ(spin->transform()->localScale(), Vector3(2.0f));

    int turningFrames = 0;
    while (spin->StatusFlag != 0 && turningFrames < 200) {
        Frames(1);
        ++turningFrames;
    }
    // Half a turn at 200 degrees a second takes 180 / 200 = 0.9 seconds, about 54 frames.
    EXPECT_NEAR(turningFrames / 60.0f, 0.9f, 0.05f);
    // The comparison is exact, so the spin has to finish on the identity rotation and not merely
    // near it.
    EXPECT_EQ(spin->transform()->rotation(), engine::Quaternion(1, 0, 0, 0));
    Frames(10);
    EXPECT_EQ(spin->transform()->rotation(), engine::Quaternion(1, 0, 0, 0)) << "idle";
}

TEST_F(Rotation, AutoRotateRestartsFromHiddenWhileTurning) {
    auto* spin = Make<effects::AutoRotate>();
    spin->Speed = -200.0f;
    spin->StatusFlag = 1;
    // About 31 of these frames go to the wait, which leaves the spin roughly a third of the way
    // through its turn.
    Frames(50);
    ASSERT_FALSE(Hidden(spin));
    ASSERT_EQ(spin->StatusFlag, 2);
    spin->StatusFlag = 1;
    Frames(1);
    EXPECT_TRUE(Hidden(spin));
    EXPECT_NEAR(spin->transform()->eulerAngles().y, 180.0f, 1e-3f);
    // The wait is back at its full length, so the restarting frame takes nothing off it.
    EXPECT_FLOAT_EQ(spin->DelayTime, 0.5f);
}

TEST_F(Rotation, AutoRotateWithPositiveSpeedSnapsForward) {
    auto* spin = Make<effects::AutoRotate>();
    spin->StatusFlag = 1;
    // Just past the wait. From here a negative speed would need 0.9 seconds, but this one ends
    // within two frames.
    Frames(33);
    ASSERT_FALSE(Hidden(spin));
    Frames(2);
    EXPECT_EQ(spin->StatusFlag, 0);
}

TEST_F(Rotation, AutoFreeRotateTurnsForEverAfterItsWait) {
    auto* turn = Make<effects::AutoFreeRotate>();
    turn->Speed = 90.0f;
    Frames(1);
    EXPECT_FALSE(Hidden(turn)) << "visible until started";
    turn->StatusFlag = 1;
    Frames(1);
    EXPECT_TRUE(Hidden(turn));
    Frames(60);
    EXPECT_TRUE(Hidden(turn)) << "one second into a wait of one and a half";
    // Together with the frames before, this makes about 1.7 seconds, past the wait.
    Frames(40);
    EXPECT_FALSE(Hidden(turn));
    Frames(600);
    EXPECT_EQ(turn->StatusFlag, 2);
    const float before = turn->transform()->eulerAngles().y;
    Frames(10);
    // Ten frames at 90 degrees a second make 10 / 60 * 90 = 15 degrees. Wrapping keeps the
    // difference right when the angle passes 360 in between.
    EXPECT_NEAR(engine::WrapDegrees(turn->transform()->eulerAngles().y - before), 15.0f, 0.01f);
    turn->StatusFlag = 0;
    const engine::Quaternion stopped = turn->transform()->rotation();
    Frames(10);
    EXPECT_EQ(turn->transform()->rotation(), stopped);
}

TEST_F(Rotation, ZeroFrameTimeHoldsBothWaits) {
    auto* spin = Make<effects::AutoRotate>();
    auto* turn = Make<effects::AutoFreeRotate>();
    spin->StatusFlag = 1;
    turn->StatusFlag = 1;
    // The waits count elapsed time, not frames, so a hundred frames of zero length leave both
    // objects hidden.
    Frames(100, 0.0f);
    EXPECT_TRUE(Hidden(spin));
    EXPECT_TRUE(Hidden(turn));
}

TEST_F(Rotation, SelfRotateTurnsTenDegreesASecondAboutMinusZ) {
    auto* self = Make<effects::SelfRotate>();
    Frames(60);
    const Vector3 e = self->transform()->eulerAngles();
    // One second turns it by -10 degrees, which reads as 350.
    EXPECT_NEAR(e.z, 350.0f, 0.05f);
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);
}

}  // namespace

namespace {
class TitleSpin : public menu_tests::MenuFixture {};
}  // namespace

// While the menu title turns in from facing away, its picture reads left to right on the screen
// at every frame it is seen; it never shows its mirror image.
TEST_F(TitleSpin, TitleNeverReadsMirroredWhileItTurns) {
    EnterMenu();
    engine::GameObject* title = engine::GameObject::FindIncludingInactive("TarMenuObjects/MenuObjects/Titles/Title");
    ASSERT_TRUE(title);
    // The spin sits on the title's parent, so the title's own local rotation does not show it. The
    // checks below therefore go through the world matrix.
    auto* spin = title->transform()->parent()->gameObject()->GetComponent<effects::AutoRotate>();
    ASSERT_TRUE(spin);
    int seen = 0, edgeOn = 0;
    // The first ten frames run whatever the flag says, because it may still be 0 before the menu
    // starts the spin. The cap of 240 ends the loop if the spin never stops.
    for (int frame = 0; frame < 240 && (frame < 10 || spin->StatusFlag != 0); ++frame) {
        Frames(1);
        engine::Camera* camera = engine::Camera::main();
        ASSERT_TRUE(camera);
        const engine::Matrix4 m = title->transform()->localToWorldMatrix();
        if (glm::length(Vector3(m[0])) < 1e-4f) continue;  // hidden
        const Vector3 centre = camera->WorldToScreenPoint(Vector3(m[3]));
        const Vector3 right = camera->WorldToScreenPoint(Vector3(m * engine::Vector4(0.5f, 0, 0, 1)));
        const Vector3 up = camera->WorldToScreenPoint(Vector3(m * engine::Vector4(0, 0.5f, 0, 1)));
        const float width = right.x - centre.x;
        // Seen almost from the side, the title is under two pixels wide from centre to edge, too
        // little for the sign to tell left from right.
        if (std::fabs(width) < 2.0f) {
            ++edgeOn;
            continue;
        }
        ++seen;
        EXPECT_GT(width, 0.0f) << "frame " << frame << ": the title's right side shows on the left";
        EXPECT_GT(up.y - centre.y, 0.0f) << "frame " << frame;
    }
    // Without this, a title that stayed hidden throughout would pass, since the direction checks
    // would never run.
    EXPECT_GT(seen, 30) << "the spin was watched";
    EXPECT_EQ(spin->StatusFlag, 0) << "and it ended";
}
