// The path follower, the follow camera, the wheel zoom, the keyboard mover and the ball kicker.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "effects/BallControl.h"
#include "effects/CameraController.h"
#include "effects/CameraZoom.h"
#include "effects/PathCamFollower.h"
#include "effects/PlayerMovement.h"
#include "engine/BezierPath.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Mesh.h"
#include "engine/PathCreator.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Rigidbody.h"
#include "engine/SharedFields.h"
#include "engine/Time.h"
#include "tests/effects/EffectsFixture.h"

namespace effects_tests {
namespace {

using engine::Vector3;

// Compares component by component, so the tolerance bounds each axis separately and a failure
// shows which axis is off. The default of 1e-3 leaves room for float error from rotations and
// curve sampling; the callers that expect closer results pass a smaller one.
void ExpectVectorNear(const Vector3& got, const Vector3& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Builds a path and a follower for it, and reads back the two things the tests watch from outside:
// whether the follower is drawn and which way it faces. The tests count in frames of 1/64 s, and
// the follower covers 5 units a second, so 5/64 of a unit a frame.
class PathFollower : public EffectsTest {
protected:
    // Takes the path by value and moves it into a PathCreator on a new object. The returned
    // pointer is borrowed, so it must not be used once the world has been reset.
    engine::PathCreator* MakePath(engine::BezierPath path) {
        auto* creator = engine::GameObject::Create("Path")->AddComponent<engine::PathCreator>();
        creator->SetPath(std::move(path));
        return creator;
    }
    // Sets the fields inside the Place callback, before the test steps its first frame. A null
    // path is allowed. FixedRotate is given two distinct non-zero angles, so that reaching it at
    // the end cannot be mistaken for a heading taken from the path.
    effects::PathCamFollower* MakeFollower(engine::PathCreator* path, int startFlag, float delay) {
        return Place<effects::PathCamFollower>("Flyer", [&](engine::GameObject* o, effects::PathCamFollower* f) {
            auto* r = o->AddComponent<engine::MeshRenderer>();
            r->mesh = engine::Mesh::Cube();
            f->pathCreator = path;
            f->StartFlag = startFlag;
            f->DelayTime = delay;
            f->FixedRotate = Vector3(10.0f, 45.0f, 0.0f);
        });
    }
    static bool Shown(effects::PathCamFollower* f) {
        return f->gameObject()->GetComponent<engine::Renderer>()->enabled();
    }
    // Yaw in degrees: 90 faces +x and 270 faces -x, the two directions along the straight paths
    // used here.
    static float Heading(effects::PathCamFollower* f) { return f->transform()->localEulerAngles().y; }
};

// Follows one trip by running frame counts. At 5/64 of a unit a frame the 10 units need 128
// frames, so the checks after 40, 100 and 140 frames fall before the middle, after it and past the
// end.
TEST_F(PathFollower, TravelsFacingBackThenAheadAndEndsAtTheFixedOrientation) {
    engine::PathCreator* path = MakePath(engine::BezierPath::Through({Vector3(0, 0, 0), Vector3(10, 0, 0)}));
    effects::PathCamFollower* f = MakeFollower(path, 2, 0.0f);
    Step(1);
    EXPECT_FLOAT_EQ(f->TotalTime, path->length());
    // The middle is half the measured length, about 5 units here; it is the point where the
    // heading turns round.
    EXPECT_FLOAT_EQ(f->MidDistance, path->length() / 2.0f);
    EXPECT_EQ(f->endOfPathInstruction, engine::EndOfPathInstruction::Stop);
    // Hidden until it has travelled for a frame.
    EXPECT_FALSE(Shown(f));
    Step(1);
    EXPECT_TRUE(Shown(f));

    Step(38);  // about 3 of the 10 units: looking back along the path (towards -x)
    EXPECT_LT(f->distanceTravelled, f->MidDistance);
    EXPECT_NEAR(Heading(f), 270.0f, 0.5f);
    // 100 frames in all, so roughly 7.8 units: beyond the middle but short of the end, which is
    // why StartFlag must still be non-zero below.
    Step(60);  // past the middle: looking ahead
    EXPECT_GT(f->distanceTravelled, f->MidDistance);
    EXPECT_NEAR(Heading(f), 90.0f, 0.5f);
    EXPECT_NE(f->StartFlag, 0);

    // 140 frames in all, more than the 128 needed. Arrival clears StartFlag and replaces the
    // heading with FixedRotate.
    Step(40);
    EXPECT_EQ(f->StartFlag, 0);
    EXPECT_GE(f->distanceTravelled, f->TotalTime);
    ExpectVectorNear(f->transform()->localEulerAngles(), Vector3(10.0f, 45.0f, 0.0f));
    EXPECT_NEAR(f->transform()->position().x, 10.0f, 0.6f);
    const Vector3 end = f->transform()->position();
    // With StartFlag at 0 further frames must leave the object exactly where it stopped, hence the
    // comparison without a tolerance.
    Step(10);
    EXPECT_EQ(f->transform()->position(), end);
}

// StartFlag 0 keeps the follower from travelling, so the log lines and the position come from its
// start alone.
TEST_F(PathFollower, StartLogsThePathAndPlacesTheObjectAtItsStart) {
    engine::PathCreator* path = MakePath(engine::BezierPath::Through({Vector3(2, 1, 0), Vector3(2, 1, 8)}));
    MakeFollower(path, 0, 0.0f);
    Step(1);
    const std::vector<std::string> lines = log->Texts();
    std::vector<std::string> mine;
    // Searching backwards from position 0 can only match at the very beginning, so this is a
    // starts-with test. The 23 cut off must equal the number of dots in the prefix, or the letters
    // compared below would shift.
    for (const auto& l : lines)
        if (l.rfind(".......................", 0) == 0) mine.push_back(l.substr(23));
    // Stops the test on a wrong count, because the lines below index the vector up to 5.
    ASSERT_EQ(mine.size(), 6u);
    EXPECT_EQ(mine[0], "c " + engine::SharedFields::FormatFloat(path->length()));
    EXPECT_EQ(mine[1], "d Stop");
    EXPECT_EQ(mine[2], "e 0");
    EXPECT_EQ(mine[3], "e " + engine::SharedFields::FormatFloat(path->GetTime(1)));
    EXPECT_EQ(mine[4], "f 1");
    EXPECT_EQ(mine[5], "g " + std::to_string(path->NumPoints()));
    ExpectVectorNear(engine::GameObject::Find("Flyer")->transform()->position(), Vector3(2, 1, 0));
}

// Four equal control points give a curve of length 0. The end test, distance travelled at least
// TotalTime, then holds as 0 >= 0, and the follower must finish without producing an invalid
// position or rotation.
TEST_F(PathFollower, AZeroLengthPathFinishesOnTheFirstTravellingFrame) {
    const Vector3 p(3, 4, 5);
    engine::PathCreator* path = MakePath(engine::BezierPath({p, p, p, p}));
    effects::PathCamFollower* f = MakeFollower(path, 1, 0.0f);  // no delay: travels from the first frame
    Step(1);
    EXPECT_EQ(f->TotalTime, 0.0f);
    EXPECT_EQ(f->StartFlag, 0);
    ExpectVectorNear(f->transform()->localEulerAngles(), Vector3(10.0f, 45.0f, 0.0f));
    ExpectVectorNear(f->transform()->position(), p);
}

TEST_F(PathFollower, WaitsOutItsDelay) {
    engine::PathCreator* path = MakePath(engine::BezierPath::Through({Vector3(0, 0, 0), Vector3(10, 0, 0)}));
    effects::PathCamFollower* f = MakeFollower(path, 1, 0.25f);
    // 16 frames of 1/64 s are exactly the 0.25 s delay. By then the flag has gone from 1 to 2, but
    // nothing has been travelled; the 17th frame makes the first move.
    Step(16);
    EXPECT_EQ(f->StartFlag, 2);
    EXPECT_EQ(f->distanceTravelled, 0.0f);
    Step(1);
    EXPECT_FLOAT_EQ(f->distanceTravelled, 5.0f / 64.0f);
}

TEST_F(PathFollower, AnEditedPathCarriesOnFromTheNearestPoint) {
    engine::PathCreator* path = MakePath(engine::BezierPath::Through({Vector3(0, 0, 0), Vector3(10, 0, 0)}));
    effects::PathCamFollower* f = MakeFollower(path, 2, 0.0f);
    Step(40);
    const Vector3 at = f->transform()->position();
    // No frame is stepped after this call, so the follower has to correct its distance while the
    // path is being replaced. The new line starts at x = -10, one unit to the side: from x = 3 the
    // nearest point lies 3 + 10 = 13 units along it.
    path->SetPath(engine::BezierPath::Through({Vector3(-10, 0, 1), Vector3(10, 0, 1)}));
    EXPECT_NEAR(f->distanceTravelled, path->GetClosestDistanceAlongPath(at), 1e-4f);
    EXPECT_NEAR(f->distanceTravelled, at.x + 10.0f, 0.05f);
}

// StartFlag 2 would normally hide the object and set it travelling. Without a path it stays
// visible, covers no distance and writes none of the start lines.
TEST_F(PathFollower, WithoutAPathNothingHappens) {
    effects::PathCamFollower* f = MakeFollower(nullptr, 2, 0.0f);
    Step(5);
    EXPECT_TRUE(Shown(f));
    EXPECT_EQ(f->distanceTravelled, 0.0f);
    for (const auto& l : log->Texts()) EXPECT_NE(l.rfind(".......................", 0), 0u) << l;
}

// Shared by the tests of the follow camera, the wheel zoom, the keyboard mover and the ball
// kicker; only the follow camera tests use its two helpers.
class CameraHelpers : public EffectsTest {
protected:
    // The target may be null, which the missing target test relies on. Position and target are set
    // before the first frame, since the offset the camera keeps is its position minus the target's
    // at that time.
    effects::CameraController* MakeFollowCamera(Vector3 at, engine::GameObject* target, float smoothness) {
        return Place<effects::CameraController>("Camera", [&](engine::GameObject* o, effects::CameraController* c) {
            o->transform()->SetPosition(at);
            o->AddComponent<engine::Camera>();
            c->targetObject = target;
            c->cameraFollowSmoothness = smoothness;
        });
    }
    engine::GameObject* Target(Vector3 at) {
        engine::GameObject* t = engine::GameObject::Create("Target");
        t->transform()->SetPosition(at);
        return t;
    }
};

// The target's coordinates serve as turning angles in degrees, so a target at the origin turns the
// offset by 0 and the camera holds its place over all ten frames.
TEST_F(CameraHelpers, FollowingATargetAtTheOriginTurnsNothing) {
    effects::CameraController* c = MakeFollowCamera(Vector3(0, 5, -10), Target(Vector3(0.0f)), 0.5f);
    Step(10);
    ExpectVectorNear(c->_cameraOffset, Vector3(0, 5, -10));
    ExpectVectorNear(c->transform()->position(), Vector3(0, 5, -10));
    ExpectVectorNear(c->transform()->forward(), glm::normalize(Vector3(0, -5, 10)));
}

// Camera minus target gives an offset of (0, 0, -10). The target's x of 10 turns it 10 degrees
// about the y axis each frame, to about (-1.74, 0, -9.85) after the first, even though the target
// stands still. Smoothness 1 moves the camera the whole way at once, so positions can be compared
// directly.
TEST_F(CameraHelpers, ATargetAwayFromTheOriginTurnsTheOffsetByItsCoordinates) {
    effects::CameraController* c = MakeFollowCamera(Vector3(10, 0, -10), Target(Vector3(10, 0, 0)), 1.0f);
    Step(1);
    const Vector3 once = engine::AngleAxis(10.0f, Vector3(0, 1, 0)) * Vector3(0, 0, -10);
    ExpectVectorNear(c->_cameraOffset, once);
    EXPECT_EQ(c->prepos, Vector3(10, 0, 0));
    Step(1);
    // The turned offset took effect in this frame's move, and turned again.
    ExpectVectorNear(c->transform()->position(), Vector3(10, 0, 0) + once);
    ExpectVectorNear(c->_cameraOffset, engine::AngleAxis(20.0f, Vector3(0, 1, 0)) * Vector3(0, 0, -10));

    // A height tilts it about the left axis as well.
    engine::World::Current().Reset();
    // The reset removed the first camera and target, so c must not be used from here on. With x at
    // 0 only the height of 2 acts: 2 degrees about (-1, 0, 0) take the offset to about (0, -0.35,
    // -9.99).
    effects::CameraController* tilted = MakeFollowCamera(Vector3(0, 2, -10), Target(Vector3(0, 2, 0)), 1.0f);
    Step(1);
    ExpectVectorNear(tilted->_cameraOffset, engine::AngleAxis(2.0f, Vector3(-1, 0, 0)) * Vector3(0, 0, -10));
}

TEST_F(CameraHelpers, WithoutSmoothnessTheCameraOnlyTurnsToTheTarget) {
    engine::GameObject* target = Target(Vector3(0.0f));
    effects::CameraController* c = MakeFollowCamera(Vector3(0, 5, -10), target, 0.0f);
    // One frame with the target still at the origin lets the camera take its offset before the
    // target moves away.
    Step(1);
    target->transform()->SetPosition(Vector3(0, 0, 6));
    Step(3);
    ExpectVectorNear(c->transform()->position(), Vector3(0, 5, -10));
    // From (0, 5, -10) to the target at (0, 0, 6) the direction is (0, -5, 16): the camera turned
    // although it did not move.
    ExpectVectorNear(c->transform()->forward(), glm::normalize(Vector3(0, -5, 16)));
}

TEST_F(CameraHelpers, AMissingTargetIsReportedEveryFrame) {
    MakeFollowCamera(Vector3(0.0f), nullptr, 0.5f);
    Step(3);
    int count = 0;
    // Counts only this exact text, so other log lines do not disturb the result: three frames,
    // three errors.
    for (const auto& l : log->Lines())
        if (l.text == "Target Object is not assigned. Please assign a target object in the inspector.") {
            EXPECT_EQ(l.level, engine::LogLevel::Error);
            ++count;
        }
    EXPECT_EQ(count, 3);
}

TEST_F(CameraHelpers, TheWheelZoomsWithinTheBounds) {
    // The expected view is fov - wheel * sensitivity, clamped to the bounds: 60 - 1 * 10 = 50,
    // while 60 + 3 * 10 = 90 is cut to 80 and 30 - 2 * 10 = 10 is raised to 20.
    struct Case {
        const char* name;
        float fov, zoomMin, zoomMax, sensitivity, wheel, expected;
    };
    const Case cases[] = {
        {"bounds left at 0 clamp at once", 60, 0, 0, 10, 0, 0},
        {"away from the player narrows the view", 60, 20, 80, 10, 1, 50},
        {"towards widens it, up to the top bound", 60, 20, 80, 10, -3, 80},
        {"down to the lower bound", 30, 20, 80, 10, 2, 20},
        {"still wheel keeps the view", 45, 20, 80, 10, 0, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World::Current().Reset();
        engine::Camera* camera = nullptr;
        Place<effects::CameraZoom>("Camera", [&](engine::GameObject* o, effects::CameraZoom* z) {
            camera = o->AddComponent<engine::Camera>();
            camera->fieldOfView = c.fov;
            z->zoomMin = c.zoomMin;
            z->zoomMax = c.zoomMax;
            z->sensitivity = c.sensitivity;
        });
        if (c.wheel != 0) input.Wheel(c.wheel);
        Step(1);
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.expected);
        // The test never assigns targetCamera; the zoom finds the camera on its own object.
        EXPECT_EQ(camera->gameObject()->GetComponent<effects::CameraZoom>()->targetCamera, camera);
    }
}

TEST_F(CameraHelpers, KeysMoveAlongTheObjectsOwnAxes) {
    using engine::KeyCode;
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        float yaw;
        Vector3 moved;  // after 4 frames at 16 units a second: one unit a key
    };
    const Case cases[] = {
        {"W forward", {KeyCode::W}, 0, {0, 0, 1}},
        {"down arrow back", {KeyCode::DownArrow}, 0, {0, 0, -1}},
        {"A left", {KeyCode::A}, 0, {-1, 0, 0}},
        {"right arrow right", {KeyCode::RightArrow}, 0, {1, 0, 0}},
        {"W and S cancel", {KeyCode::W, KeyCode::S}, 0, {0, 0, 0}},
        {"up and D together", {KeyCode::UpArrow, KeyCode::D}, 0, {1, 0, 1}},
        {"W and up arrow count once", {KeyCode::W, KeyCode::UpArrow}, 0, {0, 0, 1}},
        {"turned a quarter: forward is +x", {KeyCode::W}, 90, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World::Current().Reset();
        // A fresh queue for each case, so that no key state carries over from the case before.
        input = engine::InputQueue();
        effects::PlayerMovement* mover =
            Place<effects::PlayerMovement>("Player", [&](engine::GameObject* o, effects::PlayerMovement* m) {
                o->transform()->SetEulerAngles(Vector3(0, c.yaw, 0));
                m->moveSpeed = 16.0f;
            });
        for (KeyCode k : c.keys) input.KeyDown(k);
        // 4 frames of 1/64 s at 16 units a second make one unit. Two keys on different axes give a
        // full unit on each, so the diagonal is not shortened to length 1.
        Step(4);
        ExpectVectorNear(mover->transform()->position(), c.moved, 1e-4f);
        for (KeyCode k : c.keys) input.KeyUp(k);
        // Once the keys are released the position must stay put: there is no gliding on.
        Step(4);
        ExpectVectorNear(mover->transform()->position(), c.moved, 1e-4f);
    }
}

TEST_F(CameraHelpers, TheSpaceBarThrowsEveryLiveBall) {
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < 3; ++i) {
        auto* body = engine::GameObject::Create("Ball" + std::to_string(i))->AddComponent<engine::Rigidbody>();
        // Without gravity only the throw changes a velocity, so the values below can be compared
        // exactly.
        body->useGravity = false;
        bodies.push_back(body);
    }
    effects::BallControl* kicker =
        Place<effects::BallControl>("Kicker", [&](engine::GameObject*, effects::BallControl* b) {
            for (auto* body : bodies) b->balls.emplace_back(body);
        });
    // Destroyed after it was listed, so the kicker still holds three entries, one of them for an
    // object that is gone. The checks below therefore read only bodies 0 and 2.
    engine::Destroy(bodies[1]->gameObject());
    Step(3);
    for (auto* body : {bodies[0], bodies[2]}) EXPECT_EQ(body->velocity, Vector3(0.0f));

    // Seeded right before the throw and again before the replay, so both draw the same sequence. A
    // draw added, dropped or reordered in the kicker would break the comparison.
    engine::Random::Seed(42);
    input.KeyDown(engine::KeyCode::Space);
    Step(1);
    input.KeyUp(engine::KeyCode::Space);

    // The same draws in the same order: a point on the sphere, a speed of 10..29, a push of
    // 100..999 along the kicker's up direction, ball after ball; the destroyed one is skipped.
    engine::Random::Seed(42);
    std::vector<Vector3> velocities;
    std::vector<float> pushes;
    // Two rounds for three entries: a skipped ball must use up no random numbers, or the last ball
    // would get values from later in the sequence.
    for (int i = 0; i < 2; ++i) {
        const Vector3 u = engine::Random::onUnitSphere();
        const int c = engine::Random::Range(10, 30);
        velocities.push_back(Vector3(u.x * c, 0.0f, u.z * c));
        pushes.push_back(static_cast<float>(engine::Random::Range(100, 1000)));
        EXPECT_GE(c, 10);
        EXPECT_LE(c, 29);
    }
    // The expected y is 0 because the throw sets only a horizontal velocity; the upward push has
    // not acted yet at this point.
    ExpectVectorNear(bodies[0]->velocity, velocities[0], 1e-5f);
    ExpectVectorNear(bodies[2]->velocity, velocities[1], 1e-5f);

    // The push acts over one fixed step.
    Step(2);
    // A force applied for one step adds force * step / mass, which here comes to push * step, as
    // for a mass of 1.
    EXPECT_NEAR(bodies[0]->velocity.y, pushes[0] * engine::Time::kFixedDeltaTime, 1e-4f);
    EXPECT_NEAR(bodies[2]->velocity.y, pushes[1] * engine::Time::kFixedDeltaTime, 1e-4f);
    EXPECT_GT(bodies[0]->velocity.y, 0.0f);
    (void)kicker;

    // Later frames throw nothing more.
    const Vector3 v = bodies[0]->velocity;
    Step(3);
    EXPECT_EQ(bodies[0]->velocity, v);
}

}  // namespace
}  // namespace effects_tests
