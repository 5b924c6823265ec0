/*
 * Sets up boxes, spheres and a body and compares ray casts, sphere casts, overlap queries and
 * motion with distances worked out by hand. Queries are made directly after a change, mostly
 * without running a frame, so they must see the world as it stands at that moment. Only the test
 * of the moving body runs frames, since forces and gravity act in fixed steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "tests/TestWorld.h"

using engine::GameObject;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

namespace {
class PhysicsTest : public testing_support::TestWorld {
protected:
    // The size is the full edge length before scaling, so the default of 2 reaches 1 to each side
    // of the centre.
    GameObject* Box(const char* name, Vector3 pos, Vector3 euler, Vector3 size = Vector3(2.0f)) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(pos);
        o->transform()->SetLocalEulerAngles(euler);
        o->AddComponent<engine::BoxCollider>()->size = size;
        return o;
    }
};
}  // namespace

// A box of edge 2 turned 45 degrees about y has its corners 1.414 from the centre along x and z:
// rays along each axis towards it meet those corners (or the faces for the y axis).
TEST_F(PhysicsTest, RayMeetsARotatedBoxFromEverySide) {
    Box("box", Vector3(0, 0, 0), Vector3(0, 45, 0));
    struct Case {
        Vector3 origin, dir;
        float distance;
        Vector3 normalHint;
    } cases[] = {
        {{0, 0, -10}, {0, 0, 1}, 10 - 1.41421f, {0, 0, -1}}, {{0, 0, 10}, {0, 0, -1}, 10 - 1.41421f, {0, 0, 1}},
        {{-10, 0, 0}, {1, 0, 0}, 10 - 1.41421f, {-1, 0, 0}}, {{10, 0, 0}, {-1, 0, 0}, 10 - 1.41421f, {1, 0, 0}},
        {{0, 10, 0}, {0, -1, 0}, 9.0f, {0, 1, 0}},           {{0, -10, 0}, {0, 1, 0}, 9.0f, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray{c.origin, c.dir}, hit)) << c.origin.x << c.origin.y << c.origin.z;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // At a corner the ray may report either of the two faces that meet there. Both normals are
        // 45 degrees off the axis, a dot product of about 0.707, so a limit of 0.5 accepts either
        // one.
        EXPECT_GT(glm::dot(hit.normal, c.normalHint), 0.5f);
        EXPECT_EQ(hit.collider->gameObject()->name(), "box");
    }
    RaycastHit miss;
    // Passes beside the corner: at x = 1.5 the turned box is 0 thick.
    EXPECT_FALSE(Physics::Raycast(Ray{{1.5f, 0, -10}, {0, 0, 1}}, miss));
    // The corner is about 8.586 away, more than the 5 allowed.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 1}}, miss, 5.0f)) << "beyond the ray's length";
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, -1}}, miss)) << "behind the ray";
}

TEST_F(PhysicsTest, FirstHitIsTheNearestAndAllHitsAreReported) {
    // The farther box is created first, so that the nearest hit cannot come from the order of
    // creation.
    Box("far", Vector3(0, 0, 10), Vector3(0));
    Box("near", Vector3(0, 0, 5), Vector3(0, 0, 30));
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition(Vector3(0, 0, 15));
    ball->AddComponent<engine::SphereCollider>()->radius = 1.0f;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "near");
    // A turn about z leaves the front face at 5 - 1 = 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);

    auto all = Physics::RaycastAll(Ray{{0, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(all.size(), 3u);
    // Searched for by name, so the test does not depend on the order of the hits.
    auto it = std::find_if(all.begin(), all.end(), [](auto& h) { return h.collider->gameObject()->name() == "ball"; });
    ASSERT_NE(it, all.end());
    EXPECT_NEAR(it->distance, 14.0f, 1e-4f);

    // Inactive objects, disabled colliders and objects being destroyed are not hit.
    GameObject::Find("near")->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "far");
    GameObject::Find("far")->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "ball");
    // No frame is run after this: an object stops being hit as soon as its destruction is asked
    // for, though it exists until the frame ends.
    engine::Destroy(ball);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
}

TEST_F(PhysicsTest, ScaledShapesAndSphereQueries) {
    GameObject* big = Box("big", Vector3(0, 0, 10), Vector3(0), Vector3(1.0f));
    big->transform()->SetLocalScale(Vector3(4.0f));
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition(Vector3(3, 0, 0));
    ball->transform()->SetLocalScale(Vector3(2.0f));
    ball->AddComponent<engine::SphereCollider>()->radius = 0.5f;  // world radius 1

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    // An edge of 1 scaled by 4 reaches 2 from the centre, so the front face is at 10 - 2 = 8.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {1, 0, 0}}, hit));
    // The sphere's centre is at 3 and its world radius is 1, so the ray enters at 2.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);

    // A ray that misses the sphere by 0.5 is caught by a sphere cast of radius 0.6.
    Ray beside{{0, 1.5f, -5}, {0, 0, 1}};
    // The ray now passes 1.5 from the centre. A cast of 0.4 reaches only 1 + 0.4 = 1.4, while one
    // of 0.6 reaches 1.6.
    ball->transform()->SetPosition(Vector3(0, 0, 0));
    auto thin = Physics::SphereCastAll(beside, 0.4f);
    auto fat = Physics::SphereCastAll(beside, 0.6f);
    auto hasBall = [](auto& hits) {
        return std::any_of(hits.begin(), hits.end(),
                           [](auto& h) { return h.collider->gameObject()->name() == "ball"; });
    };
    EXPECT_FALSE(hasBall(thin));
    EXPECT_TRUE(hasBall(fat));

    // The box begins at z = 8, which is 0.5 from the probe's centre: 0.6 reaches it and 0.4 does
    // not.
    auto near = Physics::OverlapSphere(Vector3(0, 0, 7.5f), 0.6f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject()->name(), "big");
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 7.5f), 0.4f).empty());
}

TEST_F(PhysicsTest, BodiesFallMoveAndTakeForces) {
    GameObject* o = GameObject::Create("ball");
    auto* body = o->AddComponent<engine::Rigidbody>();
    o->SetTag("Player");
    Frames(50, 0.02f);  // one second of fixed steps
    EXPECT_NEAR(body->velocity.y, -9.81f, 1e-3f);
    // A fall of one second covers about 4.9, and the exact figure depends on how the steps add up,
    // so the limit leaves some room.
    EXPECT_LT(o->transform()->position().y, -4.5f);

    // Gravity and the speed gained so far are removed, leaving the impulse as the only cause of
    // motion.
    body->useGravity = false;
    body->velocity = Vector3(0.0f);
    body->AddForce(Vector3(0, 0, 10), engine::ForceMode::Impulse);
    float z = o->transform()->position().z;
    Frames(1, 0.02f);
    // An impulse of 10 on the default mass gives a speed of 10, and one step of 0.02 s moves the
    // body 0.2.
    EXPECT_NEAR(o->transform()->position().z - z, 0.2f, 1e-4f);
    EXPECT_TRUE(o->CompareTag("Player"));
}

// Boxes keep their world shape between queries: each change must reach the next query.
TEST_F(PhysicsTest, AMovedResizedOrRecentredBoxIsHitWhereItNowIs) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* box = Box("box", Vector3(0), Vector3(0));
    box->transform()->SetParent(parent->transform(), false);
    auto* collider = box->GetComponent<engine::BoxCollider>();
    // Shoots along z at the given x, so the answer tells whether the box covers that x.
    auto hitsAt = [](float x) {
        RaycastHit hit;
        return Physics::Raycast(Ray{{x, 0, -10}, {0, 0, 1}}, hit);
    };
    auto overlapsAt = [](float x) { return !Physics::OverlapSphere(Vector3(x, 0, 0), 0.5f).empty(); };
    // These first queries also make sure a world shape has been worked out before anything
    // changes. Without them the later checks could pass even if an old shape were kept.
    ASSERT_TRUE(hitsAt(0));
    ASSERT_TRUE(overlapsAt(0));

    box->transform()->SetPosition(Vector3(10, 0, 0));
    EXPECT_FALSE(hitsAt(0));
    EXPECT_TRUE(hitsAt(10));
    EXPECT_TRUE(overlapsAt(10));
    // The box itself is not touched; it moves from 10 to 20 through its parent.
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    EXPECT_FALSE(hitsAt(10)) << "after the parent moved";
    EXPECT_TRUE(hitsAt(20));
    EXPECT_TRUE(overlapsAt(20));
    // Half the size is now 3, so the box covers x from 17 to 23. The probe at 23.2 reaches back to
    // 22.7.
    collider->size = Vector3(6.0f);
    EXPECT_TRUE(hitsAt(22.5f)) << "after growing";
    EXPECT_TRUE(overlapsAt(23.2f));
    // The centre is an offset from the object at 20, so the box now covers 7 to 13.
    collider->center = Vector3(-10, 0, 0);
    EXPECT_FALSE(hitsAt(22.5f)) << "after moving its centre";
    EXPECT_TRUE(hitsAt(10));
    EXPECT_TRUE(overlapsAt(10));
    parent->transform()->SetLocalScale(Vector3(0.5f));
    // The box's centre (10 + (10 - 10) * 0.5, scaled offset) and half size now 1.5.
    EXPECT_TRUE(hitsAt(11.4f)) << "after the parent shrank";
    // This x was inside the box before the parent shrank, so a miss shows that the new scale was
    // used. The box now ends at 11.5.
    EXPECT_FALSE(hitsAt(12.6f));
}

// The quick miss round each box must never drop a real hit: rays and probes that only just reach
// the corner of a turned, unevenly scaled box.
TEST_F(PhysicsTest, RaysThatJustReachATurnedBoxsCornerHitIt) {
    GameObject* box = Box("box", Vector3(3, -2, 7), Vector3(20, 35, 50), Vector3(2, 1, 4));
    box->transform()->SetLocalScale(Vector3(3, 0.5f, 1.5f));
    const engine::Transform* t = box->transform();
    const Vector3 centre = t->TransformPoint(Vector3(0));
    // The three bits of the number pick the signs of x, y and z: 5 is binary 101 and gives (1,
    // -0.5, 2). The values are half the box's size, before scaling.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local(corner & 1 ? 1 : -1, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 2 : -2);
        // Drawn in by a thousandth, so that rounding cannot put the target just outside the box.
        const Vector3 inside = t->TransformPoint(local * 0.999f);
        const Vector3 outward = glm::normalize(inside - centre);
        // Straight at the corner from outside, and across it sideways.
        const Vector3 side = glm::normalize(glm::cross(outward, Vector3(0.3f, 1, 0.2f)));
        // Both rays start 50 from the target point and pass through it, well within their length
        // of 60.
        for (Ray ray : {Ray{inside + outward * 50.0f, -outward}, Ray{inside - side * 50.0f, side}}) {
            RaycastHit hit;
            EXPECT_TRUE(Physics::Raycast(ray, hit, 60.0f)) << "corner " << corner;
            EXPECT_FALSE(Physics::SphereCastAll(ray, 0.25f, 60.0f).empty()) << "corner " << corner;
        }
        // The probe's centre is 0.2 from the point inside the box, so a radius of 0.25 reaches it
        // with 0.05 to spare.
        EXPECT_FALSE(Physics::OverlapSphere(inside + outward * 0.2f, 0.25f).empty()) << "corner " << corner;
    }
}
