/*
 * Owns the game objects and runs a frame as a fixed sequence: clock, input, fixed steps, starts,
 * updates, drawing, interface, then destruction and a requested scene change. A behaviour sits in
 * several lists of raw pointers, chosen by the steps it takes, which the stepping loops walk.
 * Destroying has two phases: objects are marked and components queued, then FlushDestroys makes
 * the last calls and frees them. Callbacks may create or remove objects, so behaviours needed
 * after one are held as Ref, and unregistering leaves a null hole instead of shortening a list.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/AppLifecycle.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Dispatcher.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

World& World::Current() {
    // Never destroyed: at exit, objects would otherwise be torn down after the registries
    // (cameras, colliders, buttons) that their destructors leave.
    static World* world = new World();
    return *world;
}

GameObject* World::CreateObject(const std::string& name) {
    objects_.push_back(std::make_unique<GameObject>(name));
    return objects_.back().get();
}

// Marks the whole subtree and frees nothing. An object already marked ends the recursion.
void World::MarkDestroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    object->destroyPending_ = true;
    ++GameObject::s_objectsVersion;
    destroysPending_ = true;
    for (Transform* child : object->transform()->children()) MarkDestroy(child->gameObject());
}

// The delay runs in scaled time and the current frame already counts: 0.05 asked during frames of
// 0.02 leaves 0.03, 0.01, then -0.01, so the object is marked at the end of the third.
void World::Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0.0f) {
        delayed_.push_back({Ref<GameObject>(object), delay});
        return;
    }
    MarkDestroy(object);
}

void World::Destroy(Component* component) {
    if (!component) return;
    componentDestroys_.emplace_back(component);
    destroysPending_ = true;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    object->transform()->root()->gameObject()->keepOnLoad_ = true;
}

// Objects marked for destruction are still listed until FlushDestroys has run.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform()->parent()) roots.push_back(o.get());
    return roots;
}

World::BuildScope::BuildScope() { ++World::Current().buildDepth_; }

// Only the outermost scope wakes what was built. The list is swapped out first because an Awake
// may open a scope of its own and refill pendingAwake_; the Refs cover a behaviour that an earlier
// Awake removed.
World::BuildScope::~BuildScope() {
    World& w = World::Current();
    if (--w.buildDepth_ > 0) return;
    std::vector<Behaviour*> pending;
    pending.swap(w.pendingAwake_);
    std::vector<Ref<Behaviour>> refs(pending.begin(), pending.end());
    for (auto& r : refs)
        if (r) w.TryAwake(r.Get());
}

// Registering and unregistering choose lists by the same mask, so steps() must answer alike both
// times, or a pointer to the removed behaviour would stay in a list.
template <class Fn>
void World::ForEachList(uint8_t steps, Fn fn) {
    fn(behaviours_);
    fn(unstarted_);
    if (steps & Behaviour::kFixedUpdate) fn(fixedSteps_);
    if (steps & Behaviour::kUpdate) fn(updateSteps_);
    if (steps & Behaviour::kLateUpdate) fn(lateSteps_);
    if (steps & Behaviour::kWillRender) fn(willRenderSteps_);
    if (steps & Behaviour::kGUI) fn(guiSteps_);
}

void World::RegisterBehaviour(Behaviour* b) {
    ForEachList(b->steps(), [b](std::vector<Behaviour*>& list) { list.push_back(b); });
    TryAwake(b);
}

void World::UnregisterBehaviour(Behaviour* b) {
    // Entries are compacted at the end of the frame; stepping loops skip holes. Searched from the
    // back: what goes first is mostly what came last (a scene's objects, a removed tile's parts).
    ForEachList(b->steps(), [b](std::vector<Behaviour*>& list) {
        auto it = std::find(list.rbegin(), list.rend(), b);
        if (it != list.rend()) *it = nullptr;
    });
    behaviourHoles_ = true;
    for (auto& entry : pendingAwake_)
        if (entry == b) entry = nullptr;
}

// Inside a build scope the call is only queued. An inactive object is left alone, and
// ActivationChanged comes back here when it turns active. The flags are set before the callbacks
// so that a nested call cannot repeat them, and `alive` is checked because Awake may remove the
// behaviour.
void World::TryAwake(Behaviour* b) {
    if (!b) return;
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(b);
        return;
    }
    if (b->awoken_ || !b->gameObject() || !b->gameObject()->activeInHierarchy()) return;
    b->awoken_ = true;
    Ref<Behaviour> alive(b);
    b->Awake();
    if (alive && b->enabled() && !b->enableCalled_) {
        b->enableCalled_ = true;
        b->OnEnable();
    }
}

// Works on a snapshot, since the callbacks may change the hierarchy, and compares the state again
// for each entry. When a parent is switched on, a child that is itself off still reads inactive
// and is skipped; when it is switched off, such a child has enableCalled_ false and gets no second
// OnDisable.
void World::ActivationChanged(GameObject* root, bool nowActive) {
    std::vector<Ref<Behaviour>> subtree;
    for (Behaviour* b : root->GetComponentsInChildren<Behaviour>(true)) subtree.emplace_back(b);
    for (auto& r : subtree) {
        Behaviour* b = r.Get();
        if (!b || b->gameObject()->activeInHierarchy() != nowActive) continue;
        if (nowActive) {
            if (!b->awoken_) {
                TryAwake(b);
            } else if (b->enabled() && !b->enableCalled_) {
                b->enableCalled_ = true;
                b->OnEnable();
            }
        } else if (b->awoken_ && b->enableCalled_) {
            b->enableCalled_ = false;
            b->OnDisable();
        }
    }
}

namespace {
// Walks by index because fn may add behaviours and so reallocate the list; the second bound covers
// a list that became shorter meanwhile.
template <class Fn>
void ForEachStepping(const std::vector<Behaviour*>& list, Fn fn) {
    // Behaviours created during this loop are not in its range: they start next frame.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (b && b->started() && b->isActiveAndEnabled()) fn(b);
    }
}
}  // namespace

// A behaviour added by a Start waits for the next call, as the count is taken beforehand. Erasing
// waits until the loop is over so that indices do not shift; null holes stay for FlushDestroys to
// compact.
void World::RunStarts() {
    size_t n = unstarted_.size();
    bool anyStarted = false;
    for (size_t i = 0; i < n && i < unstarted_.size(); ++i) {
        Behaviour* b = unstarted_[i];
        if (!b || b->started_ || !b->awoken_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        anyStarted = true;
        b->Start();
    }
    if (anyStarted)
        unstarted_.erase(
            std::remove_if(unstarted_.begin(), unstarted_.end(), [](const Behaviour* b) { return b && b->started_; }),
            unstarted_.end());
}

// The test must match the one in RunStarts, or this would promise starts that never come or miss
// some that do.
bool World::startsPending() const {
    return scenePending_ || std::any_of(unstarted_.begin(), unstarted_.end(), [](const Behaviour* b) {
               return b && !b->started_ && b->awoken_ && b->isActiveAndEnabled();
           });
}

void World::RunFrame(float dt) {
    Time::BeginFrame(dt);
    Dispatcher::RunDue();
    const float frameDelta = Time::deltaTime();

    ui::Canvas::FitAll();
    ui::EventSystem::Process();

    // Whole steps are taken and the rest is carried over: from empty, a frame of 0.035 runs one
    // step and keeps 0.015, and a following one of 0.05 makes 0.065, which runs three and keeps
    // 0.005.
    fixedAccumulator_ += frameDelta;
    while (fixedAccumulator_ >= Time::kFixedDeltaTime) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        Time::SetStepDelta(Time::kFixedDeltaTime);
        ForEachStepping(fixedSteps_, [](Behaviour* b) { b->FixedUpdate(); });
        Physics::Step(Time::kFixedDeltaTime);
    }
    // Puts back the frame's own delta, which the fixed steps replaced, before Start and Update
    // read it.
    Time::SetStepDelta(frameDelta);

    // Runs after the fixed steps, so a behaviour started here gets its first Update in this frame
    // but its first FixedUpdate in a later one.
    RunStarts();
    ForEachStepping(updateSteps_, [](Behaviour* b) { b->Update(); });
    ForEachStepping(lateSteps_, [](Behaviour* b) { b->LateUpdate(); });

    Camera::SetCurrent(Camera::main());
    ForEachStepping(willRenderSteps_, [](Behaviour* b) {
        if (auto* r = b->gameObject()->GetComponent<Renderer>(); r && r->enabled()) b->OnWillRenderObject();
    });
    if (renderHook_) renderHook_();
    Camera::SetCurrent(nullptr);

    // Layout pass, then paint pass: code that must act once per tap has to prove it.
    for (int pass = 0; pass < 2; ++pass) ForEachStepping(guiSteps_, [](Behaviour* b) { b->OnGUI(); });

    RunDelayedDestroys();
    FlushDestroys();
    // Comes after the flush; behaviours the builder creates are started by the next frame's
    // RunStarts.
    if (scenePending_) BuildScene(pendingScene_);
    AudioOutput::Current().FrameEnded();
}

void World::RunDelayedDestroys() {
    float dt = Time::deltaTime();
    for (auto& d : delayed_) {
        if (!d.object) continue;
        d.remaining -= dt;
        if (d.remaining <= 0.0f) MarkDestroy(d.object.Get());
        else Time::WakeAfter(d.remaining);
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const Delayed& d) { return !d.object || d.object->destroyPending(); }),
                   delayed_.end());
}

void World::FlushDestroys() {
    while (destroysPending_) {
        // Cleared before any callback, so a destroy requested by one sets it again and brings
        // another round.
        destroysPending_ = false;

        std::vector<Ref<Component>> components;
        // Swapped out because OnDestroy may queue further components while this batch is being
        // walked.
        components.swap(componentDestroys_);
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                if (b->awoken_ && b->enableCalled_) b->OnDisable();
                if (ref && b->awoken_) b->OnDestroy();
            }
            if (ref && c->gameObject()) c->gameObject()->RemoveComponent(c);
        }

        // Last calls first: they may destroy or create more objects, which the loop picks up.
        std::vector<Ref<Behaviour>> dying;
        for (auto& o : objects_)
            if (o->destroyPending_)
                for (auto& c : o->components_)
                    if (auto* b = dynamic_cast<Behaviour*>(c.get())) dying.emplace_back(b);
        // Two passes, so the OnDisable calls on this batch are over before its first OnDestroy.
        for (auto& r : dying)
            if (r && r->awoken_ && r->enableCalled_ && r->gameObject()->activeInHierarchy()) {
                r->enableCalled_ = false;
                r->OnDisable();
            }
        for (auto& r : dying)
            if (r && r->awoken_) r->OnDestroy();

        std::vector<std::unique_ptr<GameObject>> doomed;
        std::vector<std::unique_ptr<GameObject>> kept;
        kept.reserve(objects_.size());
        for (auto& o : objects_) (o->destroyPending_ ? doomed : kept).push_back(std::move(o));
        // Done before anything is freed, so destructors run with objects_ holding only the
        // survivors.
        objects_.swap(kept);
        // Children before parents, so every transform unlinks from a live parent.
        std::stable_sort(doomed.begin(), doomed.end(), [](const auto& a, const auto& b) {
            // Counts the ancestors: a root gives 0, its child 1, a grandchild 2, and the
            // grandchild goes first. The parent links are still intact here because nothing has
            // been freed yet.
            auto depth = [](const GameObject* g) {
                int d = 0;
                for (const Transform* t = g->transform(); t->parent(); t = t->parent()) ++d;
                return d;
            };
            return depth(a.get()) > depth(b.get());
        });
        // Reset one by one, since a vector does not promise the order in which it destroys its
        // elements.
        for (auto& o : doomed) o.reset();
    }
    if (behaviourHoles_) {
        behaviourHoles_ = false;
        ForEachList(Behaviour::kAllSteps, [](std::vector<Behaviour*>& list) {
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        });
    }
    pendingAwake_.erase(std::remove(pendingAwake_.begin(), pendingAwake_.end(), nullptr), pendingAwake_.end());
}

// Only records the request; of several in one frame, the last name wins.
void World::LoadScene(const std::string& name) {
    pendingScene_ = name;
    scenePending_ = true;
}

void World::LoadSceneNow(const std::string& name) { BuildScene(name); }

// The builder is looked up before anything is destroyed, so an unknown name leaves the present
// scene standing. The pending flag is cleared first, so a LoadScene called by the builder stays
// pending for a later frame.
void World::BuildScene(const std::string& name) {
    scenePending_ = false;
    const SceneManager::Builder* builder = SceneManager::Get(name);
    if (!builder) {
        Log::Error("Scene not found: " + name);
        return;
    }
    for (auto& o : objects_)
        if (!o->dontDestroyOnLoad()) MarkDestroy(o.get());
    FlushDestroys();
    activeScene_ = name;
    Application::maxDrawRate = 0;
    // Holds back Awake until the builder has returned, so the first Awake already finds the whole
    // scene built.
    BuildScope scope;
    (*builder)();
}

// Also removes objects kept across loads. The queues and flags are cleared after the flush, which
// drops whatever the last OnDestroy calls requested.
void World::Reset() {
    for (auto& o : objects_) MarkDestroy(o.get());
    FlushDestroys();
    delayed_.clear();
    componentDestroys_.clear();
    Dispatcher::Reset();
    activeScene_.clear();
    pendingScene_.clear();
    scenePending_ = false;
    quitRequested_ = false;
    fixedAccumulator_ = 0.0f;
    Time::Reset();
    AppLifecycle::Reset();
}

}  // namespace engine
