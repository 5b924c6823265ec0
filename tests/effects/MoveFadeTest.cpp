// Movers and faders at a fixed frame time of 1/64 s.
#include <cmath>

#include "effects/FreeMoveScript.h"
#include "effects/GuiMoveUpScript.h"
#include "effects/MoveUpScript.h"
#include "effects/ObjFadeoutScript.h"
#include "engine/Renderer.h"
#include "engine/ui/Image.h"
#include "tests/effects/EffectsFixture.h"

namespace effects_tests {
namespace {

using engine::Vector3;

class MoveFade : public EffectsTest {};

struct FreeMoveCase {
    const char* name;
    float speed, delay, moveTime, distance;
    int status;           // as set by the scene
    int lastMovingFrame;  // frames after which it is still on its way
    float distanceThere;  // covered by then
    int arrivalFrame;     // frames after which Status is 9, at the target (0: never)
};

TEST_F(MoveFade, FreeMoveWaitsMovesAndArrives) {
    const FreeMoveCase cases[] = {
        // 33 frames of delay (it waits while the delay is 0 or more), then 10/64 a frame: 5 units
        // take 32 frames, the last one landing exactly.
        {.name = "delay then move 5 units",
         .speed = 10.0f,
         .delay = 0.5f,
         .moveTime = -1.0f,
         .distance = 5.0f,
         .status = 2,
         .lastMovingFrame = 64,
         .distanceThere = 31 * 10.0f / 64.0f,
         .arrivalFrame = 65},
        // The 0.2 s limit runs out in the 13th moving frame: a jump over the rest of the 100 units.
        {.name = "time limit jumps to the target",
         .speed = 10.0f,
         .delay = 0.5f,
         .moveTime = 0.2f,
         .distance = 100.0f,
         .status = 2,
         .lastMovingFrame = 45,
         .distanceThere = 12 * 10.0f / 64.0f,
         .arrivalFrame = 46},
        {.name = "no delay",
         .speed = 64.0f,
         .delay = -1.0f,
         .moveTime = -1.0f,
         .distance = 3.0f,
         .status = 2,
         .lastMovingFrame = 2,
         .distanceThere = 2.0f,
         .arrivalFrame = 3},
        {.name = "idle status never moves",
         .speed = 10.0f,
         .delay = 0.5f,
         .moveTime = -1.0f,
         .distance = 5.0f,
         .status = 0,
         .lastMovingFrame = 200,
         .distanceThere = 0.0f,
         .arrivalFrame = 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World::Current().Reset();
        const Vector3 start(1.0f, 2.0f, 3.0f);
        const Vector3 target = start + Vector3(c.distance, 0.0f, 0.0f);
        effects::FreeMoveScript* mover =
            Place<effects::FreeMoveScript>("Mover", [&](engine::GameObject* o, effects::FreeMoveScript* m) {
                o->transform()->SetPosition(start);
                m->Speed = c.speed;
                m->DelayTime = c.delay;
                m->MoveTime = c.moveTime;
                m->NewPosition = target;
                m->Status = c.status;
            });
        Step(c.lastMovingFrame);
        EXPECT_EQ(mover->Status, c.status);
        EXPECT_NEAR(mover->transform()->position().x - start.x, c.distanceThere, 1e-4f);
        if (c.arrivalFrame == 0) continue;
        Step(c.arrivalFrame - c.lastMovingFrame);
        EXPECT_EQ(mover->Status, 9);
        EXPECT_EQ(mover->transform()->position(), target);
        Step(10);
        EXPECT_EQ(mover->Status, 9);
    }
}

TEST_F(MoveFade, FreeMoveWaitsOutItsDelayBeforeMoving) {
    effects::FreeMoveScript* mover =
        Place<effects::FreeMoveScript>("Mover", [](engine::GameObject*, effects::FreeMoveScript* m) {
            m->NewPosition = Vector3(5.0f, 0.0f, 0.0f);
            m->Status = 2;
        });
    Step(33);
    EXPECT_EQ(mover->transform()->position(), Vector3(0.0f));
    Step(1);
    EXPECT_GT(mover->transform()->position().x, 0.0f);
}

engine::SpriteRenderer* Sprite(engine::GameObject* o) { return o->AddComponent<engine::SpriteRenderer>(); }

TEST_F(MoveFade, MoveUpRisesOneUnitASecondAndIsClearAfterPointEightSeconds) {
    engine::SpriteRenderer* sprite = nullptr;
    effects::MoveUpScript* rise =
        Place<effects::MoveUpScript>("Riser", [&](engine::GameObject* o, effects::MoveUpScript*) {
            o->transform()->SetPosition(Vector3(2.0f, 1.0f, 0.0f));
            sprite = Sprite(o);
        });
    Step(1);
    EXPECT_EQ(rise->m_SpriteRenderer, sprite);
    EXPECT_EQ(rise->OrgPosition, Vector3(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(rise->NewPosition, Vector3(2.0f, 31.0f, 0.0f));

    // 17 frames of delay, then 1.25/64 of opacity a frame: 50 frames leave 0.023, the 51st
    // (0.8 s of rising) would leave 0.004, which counts as clear.
    Step(16);
    EXPECT_EQ(rise->transform()->position().y, 1.0f);
    EXPECT_EQ(sprite->color().a, 1.0f);
    Step(50);
    EXPECT_NEAR(sprite->color().a, 1.0f - 50 * 1.25f / 64.0f, 1e-5f);
    Step(1);
    EXPECT_EQ(sprite->color().a, 0.0f);
    EXPECT_NEAR(rise->transform()->position().y, 1.0f + 51.0f / 64.0f, 1e-5f);

    // 97 rising frames in all (while MoveTime is 0 or more), then it stays, and is not removed.
    engine::Ref<engine::GameObject> alive(rise->gameObject());
    Step(200);
    EXPECT_NEAR(rise->transform()->position().y, 1.0f + 97.0f / 64.0f, 1e-4f);
    EXPECT_EQ(sprite->color().a, 0.0f);
    EXPECT_TRUE(alive);
}

TEST_F(MoveFade, ObjFadeoutClearsTenFramesAfterItsDelayAndGoesAfterOneAndAHalfSeconds) {
    engine::SpriteRenderer* sprite = nullptr;
    effects::ObjFadeoutScript* fade = Place<effects::ObjFadeoutScript>(
        "Fader", [&](engine::GameObject* o, effects::ObjFadeoutScript*) { sprite = Sprite(o); });
    engine::Ref<engine::GameObject> alive(fade->gameObject());
    Step(32);  // the 0.5 s delay
    EXPECT_EQ(sprite->color().a, 1.0f);
    Step(9);
    EXPECT_NEAR(sprite->color().a, 0.1f, 1e-5f);
    Step(1);
    EXPECT_EQ(sprite->color().a, 0.0f);
    Step(95 - 42);
    ASSERT_TRUE(alive);
    Step(1);  // 96 frames: 1.5 s
    EXPECT_FALSE(alive);
}

TEST_F(MoveFade, ObjFadeoutWithoutSpriteStillGoesOnTime) {
    effects::ObjFadeoutScript* fade =
        Place<effects::ObjFadeoutScript>("Fader", [](engine::GameObject*, effects::ObjFadeoutScript* f) {
            f->LifeTime = 0.25f;
            f->DelayTime = 0.25f;
        });
    engine::Ref<engine::GameObject> alive(fade->gameObject());
    Step(31);
    EXPECT_TRUE(alive);
    Step(1);
    EXPECT_FALSE(alive);
}

struct GuiCase {
    const char* name;
    int startFlag;
    float delay, moveTime, speed;
    int framesAlive;   // still there after this many frames
    float risenThen;   // how far it has risen by then
    int movedFrames;   // fade steps by then (opacity 0.975^n)
    int removedAfter;  // gone after this many frames (0: stays)
};

TEST_F(MoveFade, GuiMoveUpRisesFadesAndGoes) {
    const GuiCase cases[] = {
        // 8 frames of delay, then 16 frames of 2 units each; the last one removes it.
        {"start request", 1, 0.125f, 0.25f, 128.0f, 23, 30.0f, 15, 24},
        // Nothing to move or fade; the removal arranged at the start takes it after the delay.
        {"no move time", 1, 0.5f, 0.0f, 150.5f, 31, 0.0f, 0, 32},
        // Running from the scene: no removal in advance, and without move time never any.
        {"running from the scene, no move time", 2, 0.125f, 0.0f, 128.0f, 200, 0.0f, 0, 0},
        {"idle", 0, 0.125f, 0.25f, 128.0f, 200, 0.0f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World::Current().Reset();
        engine::ui::Image* image = nullptr;
        effects::GuiMoveUpScript* gui =
            Place<effects::GuiMoveUpScript>("Bonus", [&](engine::GameObject* o, effects::GuiMoveUpScript* g) {
                o->transform()->SetPosition(Vector3(300.0f, 500.0f, 0.0f));
                image = o->AddComponent<engine::ui::Image>();
                g->StartFlag = c.startFlag;
                g->DelayTime = c.delay;
                g->MoveTime = c.moveTime;
                g->Speed = c.speed;
            });
        engine::Ref<engine::GameObject> alive(gui->gameObject());
        Step(c.framesAlive);
        ASSERT_TRUE(alive);
        EXPECT_NEAR(gui->transform()->position().y - 500.0f, c.risenThen, 1e-3f);
        EXPECT_NEAR(image->color().a, std::pow(0.975f, static_cast<float>(c.movedFrames)), 1e-4f);
        if (c.removedAfter == 0) continue;
        Step(c.removedAfter - c.framesAlive);
        EXPECT_FALSE(alive);
    }
}

TEST_F(MoveFade, GuiMoveUpTargets) {
    // A start request aims 300 up from where the object is then; running from the scene keeps
    // the 350 taken at its start.
    effects::GuiMoveUpScript* requested =
        Place<effects::GuiMoveUpScript>("A", [](engine::GameObject* o, effects::GuiMoveUpScript* g) {
            o->transform()->SetPosition(Vector3(0.0f, 100.0f, 0.0f));
            g->StartFlag = 1;
            g->DelayTime = 0.0f;
            g->MoveTime = 10.0f;
            g->Speed = 64.0f * 1000.0f;
        });
    effects::GuiMoveUpScript* running =
        Place<effects::GuiMoveUpScript>("B", [](engine::GameObject* o, effects::GuiMoveUpScript* g) {
            o->transform()->SetPosition(Vector3(0.0f, 100.0f, 0.0f));
            g->StartFlag = 2;
            g->DelayTime = 0.0f;
            g->MoveTime = 10.0f;
            g->Speed = 64.0f * 1000.0f;
        });
    Step(2);
    EXPECT_EQ(requested->NewPosition, Vector3(0.0f, 400.0f, 0.0f));
    EXPECT_EQ(requested->transform()->position(), Vector3(0.0f, 400.0f, 0.0f));
    EXPECT_EQ(requested->StartFlag, 2);
    EXPECT_EQ(running->NewPosition, Vector3(0.0f, 450.0f, 0.0f));
    EXPECT_EQ(running->transform()->position(), Vector3(0.0f, 450.0f, 0.0f));
}

}  // namespace
}  // namespace effects_tests
