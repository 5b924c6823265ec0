#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Component.h"
#include "engine/Message.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Behaviour;
class World;

// A named object of a scene: active flag, tag, layer, a transform and an ordered list of components.
// Objects are owned by the world; create them with GameObject::Create or Instantiate and remove
// them with Destroy, which takes effect at the end of the frame.
class GameObject : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    static GameObject* Create(const std::string& name = "GameObject");
    // The first active object with this name, or with this path of names from a root object
    // ("MenuPanel/Canvas/MenuPanel/TilesText"; a leading "/" is allowed).
    static GameObject* Find(const std::string& nameOrPath);
    // Like Find but also inactive objects: scenes hide panels that code shows later.
    static GameObject* FindIncludingInactive(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    // Grows whenever what a search for objects or components could find changes: an object made,
    // marked for removal or removed, retagged, moved in the hierarchy, shown or hidden, or a
    // component added or removed.
    static uint64_t objectsVersion() { return s_objectsVersion; }

    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& tag() const { return tag_; }
    void SetTag(const std::string& tag) {
        tag_ = tag;
        ++s_objectsVersion;
    }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) SetSteps(raw, Behaviour::StepsOf<T>());
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls every handler of this name on this object's behaviours, at once. A missing receiver
    // is not an error.
    void SendMessage(const std::string& message, const MessageArg& arg = {});

    bool destroyPending() const { return destroyPending_; }
    bool dontDestroyOnLoad() const;

private:
    friend class World;
    friend class Component;
    friend class Transform;
    // This object's and its descendants' activeInHierarchy must be asked again (a flag or a
    // parent changed).
    void ForgetActive();
    static inline uint64_t s_objectsVersion = 0;
    void Attach(std::unique_ptr<Component> component);
    static void SetSteps(Behaviour* behaviour, uint8_t steps);
    void RemoveComponent(Component* component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children()) child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    mutable bool activeKnown_ = false;  // activeInHierarchy kept until ForgetActive
    mutable bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool keepOnLoad_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
