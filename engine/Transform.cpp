/*
 * Keeps a tree of poses whose world values are computed on demand. A setter that sees a real
 * difference goes through Changed, which tells RenderState and marks the node and its whole
 * subtree stale. Readers of the world pose call UpdateWorld, which walks up the parents once and
 * keeps the result until the next change. World-space setters convert into the parent's space and
 * end in the local setters. Parent and child links are raw pointers that SetParent and the
 * destructor keep in step.
 */
#include "engine/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/RenderState.h"

namespace engine {

Transform::~Transform() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Surviving children become roots with their local pose unchanged, so what they cached from
    // this node no longer holds.
    for (Transform* child : children_) {
        child->parent_ = nullptr;
        child->Invalidate();
        child->owner_->ForgetActive();
    }
}

void Transform::Changed() {
    RenderState::MarkChanged();
    Invalidate();
}

void Transform::Invalidate() {
    // Every node below, even one already marked: a child read since may be valid again.
    worldValid_ = false;
    // Counts even when the cache was already stale, so the holder of an older number still sees a
    // difference.
    ++worldVersion_;
    for (Transform* child : children_) child->Invalidate();
}

// Setting the same pose again is common (rigs write every frame) and must not count as a change,
// or an idle scene would be redrawn every frame.
void Transform::SetLocalPosition(const Vector3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    Changed();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized before the comparison, so (2, 0, 0, 0) set over the identity counts as no change.
    Quaternion n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    Changed();
}

void Transform::SetLocalScale(const Vector3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    Changed();
}

Matrix4 Transform::localMatrix() const {
    // A point is scaled first, then turned, then moved: with scale 2 and position (1, 0, 0), the
    // point (1, 0, 0) lands at (3, 0, 0).
    Matrix4 m = glm::translate(Matrix4(1.0f), localPosition_);
    m = m * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

void Transform::UpdateWorld() const {
    if (worldValid_) return;
    // Multiplied from the object outwards, bit for bit as before the cache: a parent's cached
    // pose times ours would round differently.
    Matrix4 m = localMatrix();
    Quaternion q = localRotation_;
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        m = p->localMatrix() * m;
        q = p->localRotation_ * q;
        // Multiplied per axis without regard to rotation, so under a turned, unevenly scaled
        // parent it only approximates what world_ holds.
        s *= p->localScale_;
    }
    world_ = m;
    worldRotation_ = glm::normalize(q);
    worldScale_ = s;
    worldValid_ = true;
    // The inverse is worked out only when worldToLocalMatrix asks for it.
    inverseValid_ = false;
}

const Matrix4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

const Matrix4& Transform::worldToLocalMatrix() const {
    UpdateWorld();
    if (!inverseValid_) {
        worldInverse_ = glm::inverse(world_);
        inverseValid_ = true;
    }
    return worldInverse_;
}

Vector3 Transform::position() const {
    // Only the parent's matrix is needed, so this node's own cache stays untouched.
    if (!parent_) return localPosition_;
    return Vector3(parent_->localToWorldMatrix() * Vector4(localPosition_, 1.0f));
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Transform::SetPosition(const Vector3& p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)));
}

void Transform::SetRotation(const Quaternion& q) {
    if (!parent_) {
        SetLocalRotation(q);
        return;
    }
    // World rotation is parent * local, hence local is inverse(parent) * world.
    SetLocalRotation(glm::inverse(parent_->rotation()) * q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

void Transform::Rotate(const Vector3& degrees) { SetLocalRotation(localRotation_ * EulerToQuaternion(degrees)); }

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = target - position();
    // A target this close gives no usable direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // Read before the links change; afterwards these getters would answer for the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Invalidate();
    owner_->ForgetActive();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        // World scale 3 under a parent scale of 2 gives local 1.5; a zero parent scale cannot be
        // divided out, so the world value is taken as it is.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        SetLocalScale(Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)));
    }
    // Needed even when the setters above found nothing new or did not run: Invalidate alone does
    // not tell RenderState that the world pose moved.
    Changed();
}

// Goes down one level per name, taking the first child that matches. Empty parts are skipped, so
// "A//B" and "A/B/" both mean "A/B". A missing name gives null, and so does a path without names,
// rather than this node.
Transform* Transform::Find(const std::string& path) const {
    const Transform* node = this;
    size_t start = 0;
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* found = nullptr;
            for (Transform* c : node->children_) {
                if (c->owner_ && c->owner_->name() == part) {
                    found = c;
                    break;
                }
            }
            node = found;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node == this ? nullptr : const_cast<Transform*>(node);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A node counts as a child of itself, and a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
