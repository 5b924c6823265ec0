/*
 * Spawns and moves particles on the CPU, in world space. Play resets the clock that Update
 * advances; Update fires due bursts and the steady emission through Emit, then ages, moves and
 * removes particles. Emission and motion are separate, so live particles carry on after playing
 * ends. Changes to the particle list are reported to RenderState.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RenderState.h"
#include "engine/Time.h"

namespace engine {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    // Update indexes these flags by burst, so they must cover every entry of bursts: after adding
    // bursts to a playing system, call Play again.
    burstDone_.assign(bursts.size(), false);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    // Without clear, the particles already out live on until their lifetimes end.
    if (clear) particles_.clear();
    RenderState::MarkChanged();
}

void ParticleSystem::Emit(int count) {
    Vector3 origin = transform()->position();
    Quaternion rot = transform()->rotation();
    // Only the x scale counts, applied alike to offset, speed and size; the floor keeps a
    // flattened object from giving zero-sized particles.
    float scale = std::max(std::fabs(transform()->lossyScale().x), 1e-4f);
    // At maxParticles the rest of the request is dropped, not queued.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vector3 dir;
        Vector3 offset(0.0f);
        switch (shape) {
            case Shape::Sphere:
                dir = Random::onUnitSphere();
                offset = dir * shapeRadius;
                break;
            case Shape::Cone: {
                float a = Random::Range(0.0f, 6.2831853f);
                // The square root spreads directions evenly over the cone's circular
                // cross-section; without it they would crowd around the axis.
                float t = std::tan(coneAngle * kDeg2Rad) * std::sqrt(Random::value());
                dir = glm::normalize(rot * Vector3(std::cos(a) * t, std::sin(a) * t, 1.0f));
                break;
            }
            case Shape::Ring: {
                float a = Random::Range(0.0f, 6.2831853f);
                dir = rot * Vector3(std::cos(a), std::sin(a), 0.0f);
                offset = dir * shapeRadius;
                break;
            }
        }
        Particle p;
        p.position = origin + offset * scale;
        // With startSpeed 5 and speedJitter 0.3, speeds fall between 3.5 and 6.5.
        float speed = startSpeed * (1.0f + speedJitter * Random::Range(-1.0f, 1.0f));
        p.velocity = dir * speed * scale;
        p.lifetime = startLifetime * (0.8f + 0.4f * Random::value());
        p.size = startSize * scale;
        particles_.push_back(p);
    }
    RenderState::MarkChanged();
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    if (playing_) {
        elapsed_ += dt;
        for (size_t i = 0; i < bursts.size(); ++i)
            if (!burstDone_[i] && elapsed_ >= bursts[i].time) {
                burstDone_[i] = true;
                Emit(bursts[i].count);
            }
        if (emissionRate > 0) {
            emitDebt_ += emissionRate * dt;
            int n = static_cast<int>(emitDebt_);
            // Carries the unspent fraction over: a rate of 10 and a step of 0.125 give 1.25, so
            // one particle is emitted and 0.25 waits. Low rates thus still emit at high frame
            // rates.
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
        }
        if (elapsed_ >= duration) {
            if (loop) {
                elapsed_ = 0;
                burstDone_.assign(bursts.size(), false);
            } else {
                playing_ = false;
            }
        }
    }
    if (particles_.empty()) return;
    // The exponential makes damping over two half steps equal that of one full step.
    float damp = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= damp;
        p.position += p.velocity * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles_.end());
    // Also reached when the last particle has just been erased, so that its disappearance gets
    // drawn.
    RenderState::MarkChanged();
}

Vector4 ParticleSystem::ColorOf(const Particle& p) const {
    float t = p.lifetime > 0 ? std::min(1.0f, p.age / p.lifetime) : 1.0f;
    return startColor + (endColor - startColor) * t;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = p.lifetime > 0 ? std::min(1.0f, p.age / p.lifetime) : 1.0f;
    // With endSizeFactor 0.5, a particle halfway through its life has 0.75 of its initial size.
    return p.size * (1.0f + (endSizeFactor - 1.0f) * t);
}

}  // namespace engine
