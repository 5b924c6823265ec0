#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class ParticleSystem;
struct Prefab;
}  // namespace engine

namespace effects {

// Spawns one-shot copies of a particle effect at world points and removes each copy once its
// particles have lived out. The instance created last is reachable by any code through Instance;
// scenes bind its "Explosion" operation (argument: the world point).
class SpecialEffectsScript : public engine::Behaviour {
public:
    static inline engine::Ref<SpecialEffectsScript> Instance;

    // The effect Explosion copies. Our prefabs are build functions, not objects whose renderer
    // could be changed once; the sorting set at creation is given to every copy instead.
    const engine::Prefab* fireEffect = nullptr;

    static constexpr const char* kSortingLayer = "Galaxy";
    static constexpr int kSortingOrder = -50;

    SpecialEffectsScript();
    void Awake() override;

    void Explosion(engine::Vector3 position);
    // A copy of the template at the position, unrotated, destroyed one start lifetime later.
    engine::ParticleSystem* instantiate(const engine::Prefab* prefab, engine::Vector3 position);

    static void ResetStatics();

private:
    const engine::Prefab* sortedTemplate_ = nullptr;  // the template that had fireEffect's place at creation
};

}  // namespace effects
