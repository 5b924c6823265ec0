#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {

class Behaviour;

// Owns every game object and runs the frame loop. There is one world per process, as there is one
// engine; tests reset it between cases.
class World {
public:
    static World& Current();

    GameObject* CreateObject(const std::string& name);
    // Marks an object and its children for removal at the end of the frame, or after a delay in
    // (scaled) seconds.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // Keeps a root object (and its children) alive across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // One frame of the game, in the engine's frame order; dt is the real frame time in seconds
    // (capped and scaled here). The input snapshot must have been set before.
    void RunFrame(float dt);

    // Deferred to the end of the frame.
    void LoadScene(const std::string& name);
    // Immediate: used by the application to enter its first scene and by tests.
    void LoadSceneNow(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    // Behaviours that will start next frame (a scene just built, an object just made active):
    // what they do first is still to come.
    bool startsPending() const;

    // While a build runs (a scene builder, Instantiate), creation steps wait until the whole tree
    // exists and the builder has written its settings.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> RootObjects() const;

    // Drawing, called once per frame after the before-render steps. The window sets it.
    void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void ClearQuitRequest() { quitRequested_ = false; }  // a driver that goes on after a quit

    // Destroys everything, survivors included, and forgets the scene: a clean world for a test.
    void Reset();

    // Behaviour life cycle, called by GameObject.
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void ActivationChanged(GameObject* root, bool nowActive);
    void TryAwake(Behaviour* b);

private:
    World() = default;
    void RunStarts();
    template <class Fn>
    void ForEachList(uint8_t steps, Fn fn);
    void RunDelayedDestroys();
    void FlushDestroys();
    void MarkDestroy(GameObject* object);
    void BuildScene(const std::string& name);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    // Behaviours not started yet, and for each frame step those whose type has it; all in the
    // order of registration, holes (nullptr) compacted at the end of the frame.
    std::vector<Behaviour*> unstarted_;
    std::vector<Behaviour*> fixedSteps_, updateSteps_, lateSteps_, willRenderSteps_, guiSteps_;
    bool behaviourHoles_ = false;
    std::vector<Behaviour*> pendingAwake_;
    struct Delayed {
        Ref<GameObject> object;
        float remaining;
    };
    std::vector<Delayed> delayed_;
    std::vector<Ref<Component>> componentDestroys_;
    bool destroysPending_ = false;
    int buildDepth_ = 0;
    std::string activeScene_;
    std::string pendingScene_;
    bool scenePending_ = false;
    bool quitRequested_ = false;
    std::function<void()> renderHook_;
    float fixedAccumulator_ = 0.0f;
};

// Shorthands in the style game code reads best.
inline void Destroy(GameObject* object, float delay = 0.0f) { World::Current().Destroy(object, delay); }
inline void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

}  // namespace engine
