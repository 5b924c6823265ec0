#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a game object relative to its parent.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return QuaternionToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }

    // World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    Matrix4 localMatrix() const;
    // Kept between changes: a pose setter (here or on any ancestor) or a new parent marks this
    // transform and everything below it for recomputation on the next read.
    const Matrix4& localToWorldMatrix() const;
    const Matrix4& worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }

    // Turns by Euler angles (degrees) about the object's own axes.
    void Rotate(const Vector3& degrees);
    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    void LookAt(const Vector3& target, const Vector3& up = Vector3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // worldPositionStays: keep the world pose (the local pose is recomputed), else keep the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name or by a path of names below this transform ("Canvas/MenuPanel/Text").
    Transform* Find(const std::string& path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    // Grows whenever this transform's world pose may have changed: what caches derived from the
    // pose compare.
    uint64_t worldVersion() const { return worldVersion_; }

private:
    void Changed();
    // The world pose is cached until this transform or one above it changes.
    void Invalidate();
    void UpdateWorld() const;

    GameObject* owner_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4 world_{1.0f};
    mutable Matrix4 worldInverse_{1.0f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable Vector3 worldScale_{1.0f};
    mutable bool worldValid_ = false;
    mutable bool inverseValid_ = false;
    uint64_t worldVersion_ = 0;
};

}  // namespace engine
