#pragma once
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
    bool hasWillRender_ = false;  // its class overrides OnWillRenderObject
};

}  // namespace engine
