/*
 * Checks the transform hierarchy: parenting, lookup by name, path and tag, and the world poses and
 * active states that objects derive from their ancestors. Those derived answers are kept between
 * reads, so several tests alternate a change with a read: the read fills the kept answer, and the
 * next change must make it stale. Expected values are either worked out by hand or recomputed from
 * the chain of local poses. Most objects come from GameObject::Create, while the parents that must
 * die at a chosen moment are held by a unique_ptr.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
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

// The parent is moved, turned and scaled, so a mistake in any of the three parts of the conversion
// shows in one of the two children.
TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    parent->transform()->SetLocalEulerAngles(Vector3(0, 90, 0));
    parent->transform()->SetLocalScale(Vector3(2, 2, 2));

    GameObject* kept = GameObject::Create("kept");
    kept->transform()->SetPosition(Vector3(1, 2, 3));
    // Keeping the world pose means that the local one is rewritten: the offset (-9, 2, 3) from the
    // parent, turned back a quarter and halved, becomes the local position (-1.5, 1, -4.5), and
    // the local scale becomes 0.5.
    kept->transform()->SetParent(parent->transform(), true);
    ExpectNear(kept->transform()->position(), Vector3(1, 2, 3));
    ExpectNear(kept->transform()->lossyScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(kept->transform()->eulerAngles().y, 0.0f, 1e-3f);

    GameObject* local = GameObject::Create("local");
    local->transform()->SetPosition(Vector3(1, 0, 0));
    // Keeping the local pose reads the old numbers (1, 0, 0) in the new parent's space, so the
    // object jumps in the world.
    local->transform()->SetParent(parent->transform(), false);
    ExpectNear(local->transform()->localPosition(), Vector3(1, 0, 0));
    // Turned a quarter about y (+x goes to -z) and scaled by 2, from (10, 0, 0).
    ExpectNear(local->transform()->position(), Vector3(10, 0, -2));

    // Children move with their parent; unparenting keeps the world pose.
    parent->transform()->SetPosition(Vector3(0, 0, 0));
    ExpectNear(local->transform()->position(), Vector3(0, 0, -2));
    local->transform()->SetParent(nullptr, true);
    ExpectNear(local->transform()->position(), Vector3(0, 0, -2));
    // Only "kept" is still attached; unparenting must also take the child off its old parent's
    // list.
    EXPECT_EQ(parent->transform()->childCount(), 1);
}

TEST_F(TransformTest, FindsByNameAndByPath) {
    GameObject* root = GameObject::Create("MenuPanel");
    GameObject* canvas = GameObject::Create("Canvas");
    // The same name as the root on purpose: a path has to be followed level by level and not
    // settled by the first object that bears its last name.
    GameObject* panel = GameObject::Create("MenuPanel");
    GameObject* text = GameObject::Create("TilesText");
    canvas->transform()->SetParent(root->transform());
    panel->transform()->SetParent(canvas->transform());
    text->transform()->SetParent(panel->transform());

    EXPECT_EQ(GameObject::Find("MenuPanel/Canvas/MenuPanel/TilesText"), text);
    EXPECT_EQ(GameObject::Find("/MenuPanel/Canvas"), canvas);
    // A bare name matches at any depth, while a leading slash ties the path's first name to a
    // root.
    EXPECT_EQ(GameObject::Find("TilesText"), text);
    // A search from a transform starts among its children, so the path leaves out the root's own
    // name.
    EXPECT_EQ(root->transform()->Find("Canvas/MenuPanel"), panel->transform());
    EXPECT_EQ(GameObject::Find("MenuPanel/Nope"), nullptr);
    EXPECT_EQ(GameObject::Find("/Canvas"), nullptr);  // not a root

    // The text's own flag stays on; it is hidden only through its ancestor, and that is enough for
    // Find to pass over it.
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("MenuPanel/Canvas/MenuPanel/TilesText"), nullptr);
    EXPECT_EQ(GameObject::FindIncludingInactive("MenuPanel/Canvas/MenuPanel/TilesText"), text);
}

// The search by tag keeps its last answer between changes: each kind of change must reach it,
// each asked right after the one before so a kept answer would show.
TEST_F(TransformTest, FindWithTagSeesEveryChangeSinceItsLastAnswer) {
    // Asked while nothing has the tag, so that "none" is the first answer kept and has to be
    // dropped later like any other.
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    GameObject* player = GameObject::Create("player");
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    player->SetTag("Player");
    EXPECT_EQ(GameObject::FindWithTag("Player"), player) << "retagged";
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    player->transform()->SetParent(hidden->transform());
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr) << "moved under an inactive parent";
    hidden->SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("Player"), player) << "its parent shown";
    // No frame runs before the next question, so the search must already pass over an object that
    // is only marked, together with its children.
    engine::World::Current().Destroy(hidden);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr) << "marked for removal with its parent";
    GameObject* next = GameObject::Create("next");
    next->SetTag("Player");
    EXPECT_EQ(GameObject::FindWithTag("Player"), next) << "a new one";
    EXPECT_EQ(GameObject::FindWithTag("Other"), nullptr);
}

namespace {
// The world matrix as the chain of local poses gives it, computed afresh.
engine::Matrix4 ChainMatrix(const engine::Transform* t) {
    engine::Matrix4 m = t->localMatrix();
    // Each parent's matrix goes on the left, so a point passes through the leaf's pose first and
    // the root's last. Nothing but local matrices is read, which keeps the result independent of
    // the stored world poses.
    for (const engine::Transform* p = t->parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

void ExpectMatrixNear(const engine::Matrix4& a, const engine::Matrix4& b, const std::string& what) {
    // The first index is the column and the second the row, as glm stores its matrices; the
    // message prints them in that order.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << what << " [" << c << "][" << r << "]";
}
}  // namespace

// World poses are kept between reads: every change above a transform must reach it, however deep,
// and a read in between must not leave a stale pose behind.
TEST_F(TransformTest, AChildsWorldPoseFollowsEveryChangeAboveIt) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid");
    GameObject* leaf = GameObject::Create("leaf");
    GameObject* other = GameObject::Create("other");
    // All three are still at their starting poses, so keeping the local pose changes nothing yet;
    // the leaf gets its own offset afterwards.
    mid->transform()->SetParent(root->transform(), false);
    leaf->transform()->SetParent(mid->transform(), false);
    leaf->transform()->SetLocalPosition(Vector3(1, 2, 3));
    other->transform()->SetPosition(Vector3(-5, 1, 0));
    other->transform()->SetLocalEulerAngles(Vector3(0, 0, 30));

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    engine::Transform* r = root->transform();
    engine::Transform* m = mid->transform();
    engine::Transform* l = leaf->transform();
    // The steps build on one another and their order matters: the reads after one step leave kept
    // poses that the next must invalidate. The parent changes near the end also alter which
    // ancestors the leaf depends on.
    const std::vector<Step> steps = {
        {"root local position", [&] { r->SetLocalPosition(Vector3(10, 0, 0)); }},
        {"root local rotation", [&] { r->SetLocalEulerAngles(Vector3(0, 90, 0)); }},
        {"root scale", [&] { r->SetLocalScale(Vector3(2, 3, 4)); }},
        {"mid world position", [&] { m->SetPosition(Vector3(0, 5, 0)); }},
        {"mid world rotation", [&] { m->SetEulerAngles(Vector3(30, 0, 0)); }},
        {"mid rotate", [&] { m->Rotate(Vector3(0, 0, 45)); }},
        {"mid translate", [&] { m->Translate(Vector3(1, 1, 1)); }},
        {"mid look at", [&] { m->LookAt(Vector3(20, 0, 20)); }},
        {"mid to another parent, world pose kept", [&] { m->SetParent(other->transform(), true); }},
        {"mid back, local pose kept", [&] { m->SetParent(r, false); }},
        {"leaf to the root", [&] { l->SetParent(nullptr, true); }},
        {"leaf under mid again", [&] { l->SetParent(m, false); }},
    };
    for (const Step& step : steps) {
        step.change();
        // This holds the stored matrices to the local poses, whatever those are. It does not by
        // itself tell whether a step such as SetParent put the object in the right place.
        ExpectMatrixNear(l->localToWorldMatrix(), ChainMatrix(l), step.what);
        ExpectMatrixNear(l->worldToLocalMatrix(), glm::inverse(ChainMatrix(l)), step.what);
        // The fourth column of a world matrix is its translation, so it must equal the position.
        ExpectNear(l->position(), Vector3(ChainMatrix(l)[3]));
    }
}

TEST_F(TransformTest, AChildLosingItsParentToDestructionBecomesARootAtItsLocalPose) {
    // Owned here and not made through Create, so that reset() below destroys it at once.
    auto parent = std::make_unique<GameObject>("parent");
    GameObject* child = GameObject::Create("child");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition(Vector3(1, 0, 0));
    // This read stores a world pose that includes the parent, 10 + 1 = 11; without it, the checks
    // after the destruction could pass even if nothing were invalidated.
    ExpectNear(Vector3(child->transform()->localToWorldMatrix()[3]), Vector3(11, 0, 0));
    parent.reset();
    EXPECT_EQ(child->transform()->parent(), nullptr);
    // The local position survives and the world position is what changes, from 11 to 1. This is
    // the opposite of SetParent(nullptr, true), which keeps the world pose.
    ExpectNear(child->transform()->position(), Vector3(1, 0, 0));
    ExpectMatrixNear(child->transform()->localToWorldMatrix(), child->transform()->localMatrix(), "as a root");
}

// Whether an object is active in the hierarchy is kept between asks: every change of a flag above
// it or of its parent must reach it.
TEST_F(TransformTest, ActiveInHierarchyFollowsFlagsAndParentsAbove) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid");
    GameObject* leaf = GameObject::Create("leaf");
    GameObject* off = GameObject::Create("off");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    off->SetActive(false);
    // The leaf's own flag is never touched in this test; its answers change only through what is
    // above it.
    EXPECT_TRUE(leaf->activeInHierarchy());

    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy()) << "root hidden";
    root->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy()) << "root shown";
    mid->transform()->SetParent(off->transform());
    EXPECT_FALSE(leaf->activeInHierarchy()) << "under a hidden parent";
    EXPECT_FALSE(mid->activeInHierarchy());
    leaf->transform()->SetParent(root->transform());
    EXPECT_TRUE(leaf->activeInHierarchy()) << "moved out from under it";
    // Back under the hidden branch with no question in between, so the next answer must take in
    // both this move and the flag set after it.
    leaf->transform()->SetParent(mid->transform());
    off->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy()) << "the hidden parent shown";

    auto hidden = std::make_unique<GameObject>("hidden");
    hidden->SetActive(false);
    GameObject* orphan = GameObject::Create("orphan");
    orphan->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(orphan->activeInHierarchy());
    // Nothing tells the orphan to become active: losing its inactive parent makes it a root, and
    // then its own flag alone decides.
    hidden.reset();
    EXPECT_TRUE(orphan->activeInHierarchy()) << "its hidden parent gone";
}
