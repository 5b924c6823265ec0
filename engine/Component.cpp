/*
 * Reads the transform and name through the owner, giving null or an empty name without one, and
 * marks the render state only when enabled really changes.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/RenderState.h"

namespace engine {

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string none;
    return owner_ ? owner_->name() : none;
}

void Component::SetEnabled(bool on) {
    if (enabled_ != on) RenderState::MarkChanged();
    enabled_ = on;
}

}  // namespace engine
