/*
 * Looks up game objects, works out whether they are active through their parents, and owns their
 * components. Two caches rest on shared bookkeeping: each object remembers its active state, and
 * tag lookups remember their answers for one value of s_objectsVersion. ForgetActive clears the
 * first through a whole subtree and moves the version on, which outdates the second. The world
 * holds the objects and is told of new behaviours and of changes in activity.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Behaviour.h"
#include "engine/RenderState.h"
#include "engine/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) { ++s_objectsVersion; }

// Components are destroyed last attached first.
GameObject::~GameObject() {
    ++s_objectsVersion;
    // Components go before the transform so they may still read it.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name) { return World::Current().CreateObject(name); }

namespace {
// A path is split at its first slash, and the rest is looked up below each object with the first
// name until one has it. A leading slash accepts only objects without a parent as the start, so
// "/A/B" skips an A that is itself a child.
GameObject* FindImpl(const std::string& nameOrPath, bool includeInactive) {
    auto& world = World::Current();
    std::string path = nameOrPath;
    bool rooted = !path.empty() && path[0] == '/';
    if (rooted) path.erase(0, 1);
    size_t slash = path.find('/');
    auto usable = [&](GameObject* o) { return !o->destroyPending() && (includeInactive || o->activeInHierarchy()); };
    if (slash == std::string::npos) {
        for (auto& o : world.objects()) {
            if (o->name() != path || !usable(o.get())) continue;
            if (rooted && o->transform()->parent()) continue;
            return o.get();
        }
        return nullptr;
    }
    std::string first = path.substr(0, slash);
    std::string rest = path.substr(slash + 1);
    for (auto& o : world.objects()) {
        if (o->name() != first || o->destroyPending()) continue;
        if (rooted && o->transform()->parent()) continue;
        Transform* t = o->transform()->Find(rest);
        if (t && usable(t->gameObject())) return t->gameObject();
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) { return FindImpl(nameOrPath, false); }

GameObject* GameObject::FindIncludingInactive(const std::string& nameOrPath) { return FindImpl(nameOrPath, true); }

GameObject* GameObject::FindWithTag(const std::string& tag) {
    // Followers look for their target every frame, and between two looks the scene's objects
    // have mostly stayed as they were: the last answer for a tag holds until they change.
    struct Answer {
        uint64_t version;
        GameObject* found;
    };
    static auto* answers = new std::unordered_map<std::string, Answer>();
    auto known = answers->find(tag);
    // The version must match before the pointer is used, since the object may have been destroyed,
    // which also moves the version. A remembered null counts as an answer too.
    if (known != answers->end() && known->second.version == s_objectsVersion) return known->second.found;
    GameObject* found = nullptr;
    for (auto& o : World::Current().objects())
        if (o->tag_ == tag && o->activeInHierarchy() && !o->destroyPending()) {
            found = o.get();
            break;
        }
    (*answers)[tag] = {s_objectsVersion, found};
    return found;
}

bool GameObject::activeInHierarchy() const {
    if (!activeKnown_) {
        const Transform* parent = transform_.parent();
        // Asking the parent fills the caches of the ancestors it has to consult, so siblings asked
        // later stop at the first known one.
        activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
        activeKnown_ = true;
    }
    return activeInHierarchy_;
}

void GameObject::ForgetActive() {
    ++s_objectsVersion;
    activeKnown_ = false;
    // Descendants derive their state from this object, so their remembered answers have to go as
    // well.
    for (Transform* child : transform_.children()) child->gameObject()->ForgetActive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // This has to be read before the flag changes. Switching on a child of an inactive parent
    // gives false both times, so the world isn't told.
    bool before = activeInHierarchy();
    activeSelf_ = active;
    ForgetActive();
    bool after = activeInHierarchy();
    RenderState::MarkChanged();
    if (before != after) World::Current().ActivationChanged(this, after);
}

void GameObject::SetSteps(Behaviour* behaviour, uint8_t steps) { behaviour->steps_ = steps; }

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set first so that OnAttach can reach the object, and a behaviour is registered
    // with the world only after OnAttach has returned.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    raw->OnAttach();
    ++s_objectsVersion;
    RenderState::MarkChanged();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) World::Current().RegisterBehaviour(b);
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
    // Erasing the owning pointer destroys the component at once, so the caller's pointer is dead
    // afterwards.
    if (it != components_.end()) components_.erase(it);
    ++s_objectsVersion;
    RenderState::MarkChanged();
}

void GameObject::SendMessage(const std::string& message, const MessageArg& arg) {
    // Handlers may add components; walk a copy of the list.
    std::vector<Ref<Behaviour>> receivers;
    for (auto& c : components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    // Each reference is tested just before its call, because an earlier handler may have removed
    // that behaviour.
    for (auto& r : receivers)
        if (r) r->Receive(message, arg);
}

bool GameObject::dontDestroyOnLoad() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    // Only the topmost ancestor's flag counts; one set on a child has no effect while it has a
    // parent.
    return t->gameObject()->keepOnLoad_;
}

}  // namespace engine
