#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

class Texture;

// What a particle system does, apart from the system itself so that effects can be written
// as tables of settings (designated initializers name only what differs from these defaults).
struct ParticleSettings {
    struct Burst {
        float time = 0;  // seconds after Play
        int count = 10;
    };
    enum class Shape { Sphere, Cone, Ring };

    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float speedJitter = 0.3f;  // fraction of startSpeed varied at random
    float startSize = 0.5f;
    float endSizeFactor = 1.0f;  // size at end of life relative to start
    Vector4 startColor{1, 1, 1, 1};
    Vector4 endColor{1, 1, 1, 0};
    float gravity = 0.0f;       // units per second squared, downward
    float drag = 0.0f;          // per second
    float emissionRate = 0.0f;  // particles per second while playing
    Shape shape = Shape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;  // degrees, around the object's +z
    std::vector<Burst> bursts;
    int maxParticles = 500;
    std::shared_ptr<Texture> texture;  // none: a soft round dot
    bool additive = true;
    // Among blended things, lower orders draw first (behind). The layer name is kept for scenes
    // that group effects by it.
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

// Particles simulated by the engine and drawn by the window as camera-facing quads. The model is
// small on purpose: bursts, a lifetime, a speed, a size and a colour that fades over life.
class ParticleSystem : public Behaviour, public ParticleSettings {
public:
    struct Particle {
        Vector3 position;  // world space
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
    };

    void Apply(const ParticleSettings& settings) { static_cast<ParticleSettings&>(*this) = settings; }

    void Play();
    void Stop(bool clear = false);
    void Emit(int count);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size of a particle now.
    Vector4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void Awake() override;
    void Update() override;

private:
    bool playing_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
    std::vector<bool> burstDone_;
    std::vector<Particle> particles_;
};

}  // namespace engine
