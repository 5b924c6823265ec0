#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Canvas;
class Image;
}  // namespace ui
}  // namespace engine

namespace effects {

// A pulsing ring drawn over the screen where the object (a hint marker round a tile) is seen,
// on top of whatever stands in front of it, so a marked tile shows from any side. The ring
// lives on an interface canvas of its own, made at start and removed with the object.
class HintGlow : public engine::Behaviour {
public:
    float PulsePerSecond = 1.6f;
    float RingScale = 1.4f;      // ring diameter over the object's size on the screen
    float MinDiameter = 110.0f;  // in canvas units: small far tiles still get a ring a thumb can see

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The ring's image, for tests and the shell's pulse; null before start.
    engine::ui::Image* Ring() const;

private:
    engine::Ref<engine::GameObject> canvas_;
    engine::Ref<engine::GameObject> ring_;
    float time_ = 0.0f;
};

}  // namespace effects
