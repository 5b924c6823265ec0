#pragma once
#include <string>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;

// Anything attached to a game object: behaviours, colliders, renderers, cameras.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;

    // A component can be switched off without removing it (a renderer stops drawing, a collider
    // stops being hit, a behaviour stops stepping).
    bool enabled() const { return enabled_; }
    virtual void SetEnabled(bool on);

    // Called once, after the owner has attached the component and before any step.
    virtual void OnAttach() {}

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
