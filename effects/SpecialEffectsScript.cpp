#include "effects/SpecialEffectsScript.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace effects {

SpecialEffectsScript::SpecialEffectsScript() { on("Explosion", &SpecialEffectsScript::Explosion); }

void SpecialEffectsScript::Awake() {
    if (Instance) engine::Log::Error("Multiple instances of SpecialEffectsHelper!");
    Instance = this;
    sortedTemplate_ = fireEffect;
}

void SpecialEffectsScript::Explosion(engine::Vector3 position) { instantiate(fireEffect, position); }

engine::ParticleSystem* SpecialEffectsScript::instantiate(const engine::Prefab* prefab, engine::Vector3 position) {
    engine::GameObject* copy = engine::Instantiate(prefab, position, engine::Quaternion(1, 0, 0, 0));
    if (!copy) return nullptr;
    auto* effect = copy->GetComponent<engine::ParticleSystem>();
    if (!effect) effect = copy->GetComponentInChildren<engine::ParticleSystem>(true);
    if (prefab && prefab == sortedTemplate_) {
        // Behind everything else of its layer: the whole copy, children's particles included.
        for (auto* ps : copy->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            ps->sortingLayerName = kSortingLayer;
            ps->sortingOrder = kSortingOrder;
        }
    }
    // A template without particles has no lifetime to wait for: the copy goes at the end of the frame.
    engine::Destroy(copy, effect ? effect->startLifetime : 0.0f);
    return effect;
}

void SpecialEffectsScript::ResetStatics() { Instance.Reset(); }

}  // namespace effects
