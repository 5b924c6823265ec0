#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "tests/TestWorld.h"

using engine::GameObject;
using engine::Vector3;

namespace {
class TransformTest : public testing_support::TestWorld {};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    parent->transform()->SetLocalEulerAngles(Vector3(0, 90, 0));
    parent->transform()->SetLocalScale(Vector3(2, 2, 2));

    GameObject* kept = GameObject::Create("kept");
    kept->transform()->SetPosition(Vector3(1, 2, 3));
    kept->transform()->SetParent(parent->transform(), true);
    ExpectNear(kept->transform()->position(), Vector3(1, 2, 3));
    ExpectNear(kept->transform()->lossyScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(kept->transform()->eulerAngles().y, 0.0f, 1e-3f);

    GameObject* local = GameObject::Create("local");
    local->transform()->SetPosition(Vector3(1, 0, 0));
    local->transform()->SetParent(parent->transform(), false);
    ExpectNear(local->transform()->localPosition(), Vector3(1, 0, 0));
    // Turned a quarter about y (+x goes to -z) and scaled by 2, from (10, 0, 0).
    ExpectNear(local->transform()->position(), Vector3(10, 0, -2));

    // Children move with their parent; unparenting keeps the world pose.
    parent->transform()->SetPosition(Vector3(0, 0, 0));
    ExpectNear(local->transform()->position(), Vector3(0, 0, -2));
    local->transform()->SetParent(nullptr, true);
    ExpectNear(local->transform()->position(), Vector3(0, 0, -2));
    EXPECT_EQ(parent->transform()->childCount(), 1);
}

TEST_F(TransformTest, FindsByNameAndByPath) {
    GameObject* root = GameObject::Create("MenuPanel");
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("MenuPanel");
    GameObject* text = GameObject::Create("TilesText");
    canvas->transform()->SetParent(root->transform());
    panel->transform()->SetParent(canvas->transform());
    text->transform()->SetParent(panel->transform());

    EXPECT_EQ(GameObject::Find("MenuPanel/Canvas/MenuPanel/TilesText"), text);
    EXPECT_EQ(GameObject::Find("/MenuPanel/Canvas"), canvas);
    EXPECT_EQ(GameObject::Find("TilesText"), text);
    EXPECT_EQ(root->transform()->Find("Canvas/MenuPanel"), panel->transform());
    EXPECT_EQ(GameObject::Find("MenuPanel/Nope"), nullptr);
    EXPECT_EQ(GameObject::Find("/Canvas"), nullptr);  // not a root

    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("MenuPanel/Canvas/MenuPanel/TilesText"), nullptr);
    EXPECT_EQ(GameObject::FindIncludingInactive("MenuPanel/Canvas/MenuPanel/TilesText"), text);
}
