#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Message.h"

namespace engine {

// The base of all game code. The world calls the steps in the frame order:
//   input snapshot, FixedUpdate (0.02 s steps), Start of new behaviours, Update, LateUpdate,
//   OnWillRenderObject and rendering, OnGUI (twice: layout then paint), end-of-frame destroys,
//   then a pending scene load.
// Awake runs when the behaviour is created (for scene and prefab objects: once the whole tree is
// built, so settings written by the builder are in place); Start runs before its first Update.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnWillRenderObject() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    void SetEnabled(bool on) override;
    // Active object and enabled behaviour.
    bool isActiveAndEnabled() const;

    // Named-message dispatch. Returns whether this behaviour has a handler for the name.
    bool Receive(const std::string& message, const MessageArg& arg);

    // Life-cycle flags, kept by the world.
    bool started() const { return started_; }

    // The per-frame steps a behaviour type overrides; the world calls each step only on the
    // behaviours that have it. Told by AddComponent, which knows the type; any other way in gets
    // every step.
    enum Step : uint8_t {
        kFixedUpdate = 1 << 0,
        kUpdate = 1 << 1,
        kLateUpdate = 1 << 2,
        kWillRender = 1 << 3,
        kGUI = 1 << 4,
        kAllSteps = 0x1f,
    };
    template <class T>
    static constexpr uint8_t StepsOf() {
        using Base = void (Behaviour::*)();
        uint8_t steps = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Base>) steps |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), Base>) steps |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Base>) steps |= kLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnWillRenderObject), Base>) steps |= kWillRender;
        if constexpr (!std::is_same_v<decltype(&T::OnGUI), Base>) steps |= kGUI;
        return steps;
    }
    uint8_t steps() const { return steps_; }

protected:
    // Registers a named operation: on("Start0", &MakeCube::Start0). The operation takes no
    // argument or one int, float, bool, string, vector or MessageArg.
    template <class T, class Arg>
    void on(const std::string& message, void (T::*op)(Arg)) {
        using A = std::decay_t<Arg>;
        T* self = static_cast<T*>(this);
        handlers_[message].push_back([self, op](const MessageArg& arg) {
            if constexpr (std::is_same_v<A, MessageArg>) (self->*op)(arg);
            else if constexpr (std::is_same_v<A, int>) (self->*op)(ArgInt(arg));
            else if constexpr (std::is_same_v<A, float>) (self->*op)(ArgFloat(arg));
            else if constexpr (std::is_same_v<A, bool>) (self->*op)(ArgBool(arg));
            else if constexpr (std::is_same_v<A, std::string>) (self->*op)(ArgString(arg));
            else if constexpr (std::is_same_v<A, Vector3>) (self->*op)(ArgVector(arg));
            else static_assert(sizeof(A) == 0, "unsupported message argument type");
        });
    }
    template <class T>
    void on(const std::string& message, void (T::*op)()) {
        T* self = static_cast<T*>(this);
        handlers_[message].push_back([self, op](const MessageArg&) { (self->*op)(); });
    }

private:
    friend class World;
    friend class GameObject;
    std::unordered_map<std::string, std::vector<std::function<void(const MessageArg&)>>> handlers_;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    uint8_t steps_ = kAllSteps;
};

}  // namespace engine
