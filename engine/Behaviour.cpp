/*
 * Pairs OnEnable with OnDisable through enableCalled_ and runs the handlers registered for a named
 * message. A behaviour not yet awake is handed to the World when it is enabled.
 */
#include "engine/Behaviour.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

Behaviour::~Behaviour() { World::Current().UnregisterBehaviour(this); }

void Behaviour::SetEnabled(bool on) {
    bool was = enabled();
    Component::SetEnabled(on);
    if (was == on || !gameObject() || !gameObject()->activeInHierarchy()) return;
    if (on) {
        if (!awoken_) {
            World::Current().TryAwake(this);
        } else {
            // Set before the callback, so an OnEnable that disables its own behaviour still gets
            // the matching OnDisable.
            enableCalled_ = true;
            OnEnable();
        }
    } else if (awoken_ && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const { return enabled() && gameObject() && gameObject()->activeInHierarchy(); }

bool Behaviour::Receive(const std::string& message, const MessageArg& arg) {
    auto it = handlers_.find(message);
    if (it == handlers_.end()) return false;
    // Copy: a handler may register more handlers.
    auto calls = it->second;
    for (auto& call : calls) call(arg);
    return true;
}

}  // namespace engine
