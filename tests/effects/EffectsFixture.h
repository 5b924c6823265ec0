#pragma once
// A clean world plus helpers to place one behaviour on one object. Frame times are powers of two
// so that countdowns land exactly on the frame a reader can work out by hand.
#include <string>

#include "effects/MirrorReflection.h"
#include "effects/SpecialEffectsScript.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "tests/TestWorld.h"

namespace effects_tests {

constexpr float kDt = 1.0f / 64.0f;

class EffectsTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        effects::SpecialEffectsScript::ResetStatics();
        effects::MirrorReflection::ResetStatics();
        engine::Camera::SetRenderHandler(nullptr);
    }
    void TearDown() override {
        engine::Camera::SetRenderHandler(nullptr);
        TestWorld::TearDown();
    }

    // An object with one behaviour whose settings the caller writes before its creation step.
    template <class T, class Setup>
    T* Place(const std::string& name, Setup setup) {
        engine::World::BuildScope scope;
        engine::GameObject* o = engine::GameObject::Create(name);
        T* b = o->AddComponent<T>();
        setup(o, b);
        return b;
    }
    void Step(int n) { Frames(n, kDt); }
};

}  // namespace effects_tests
