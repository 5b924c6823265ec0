#pragma once
// The scene builders' kit: objects placed under a parent, interface elements and pictures,
// pictures standing in a 3D page, and interface elements held at screen edges.
#include <string>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/ui/FocusTarget.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenAnchor.h"

namespace resources::layout {

// An object at a local position under `parent` (none: at the scene's root).
inline engine::GameObject* Node(engine::GameObject* parent, const std::string& name,
                                const engine::Vector3& localPosition = engine::Vector3(0.0f)) {
    engine::GameObject* o = engine::GameObject::Create(name);
    if (parent) o->transform()->SetParent(parent->transform(), false);
    o->transform()->SetLocalPosition(localPosition);
    return o;
}

// An interface element: a rectangle of the given size at a point of its parent (reference
// pixels from the parent's centre).
inline engine::GameObject* Element(engine::GameObject* parent, const std::string& name, engine::Vector2 at,
                                   engine::Vector2 size) {
    engine::GameObject* o = Node(parent, name, engine::Vector3(at, 0.0f));
    o->AddComponent<engine::ui::RectTransform>()->size = size;
    return o;
}

// An interface element showing a sprite, tinted by `colour`.
inline engine::ui::Image* Picture(engine::GameObject* parent, const std::string& name, engine::Vector2 at,
                                  engine::Vector2 size, const std::string& sprite,
                                  engine::Vector4 colour = engine::Vector4(1.0f)) {
    engine::GameObject* o = Element(parent, name, at, size);
    auto* image = o->AddComponent<engine::ui::Image>();
    image->SetSprite(engine::Resources::Load<engine::Sprite>(sprite));
    image->SetColor(colour);
    return image;
}

// A sprite standing in a 3D scene at `scale`; with a collider (`button`) it is a button whose
// name is its command.
inline engine::GameObject* WorldPicture(engine::GameObject* parent, const std::string& name, const engine::Vector3& at,
                                        const std::string& sprite, float scale, bool button) {
    engine::GameObject* o = Node(parent, name, at);
    o->transform()->SetLocalScale(engine::Vector3(scale, scale, 1.0f));
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    auto s = engine::Resources::Load<engine::Sprite>(sprite);
    r->SetSprite(s);
    if (button) {
        auto* box = o->AddComponent<engine::BoxCollider>();
        const engine::Vector2 size = s ? s->size / s->pixelsPerUnit : engine::Vector2(1.0f);
        box->size = engine::Vector3(size.x, size.y, 0.2f);
        o->AddComponent<engine::ui::FocusTarget>();
    }
    return o;
}

inline const engine::Vector2 kTop{0.5f, 1.0f};
inline const engine::Vector2 kBottom{0.5f, 0.0f};
inline const engine::Vector2 kCentre{0.5f, 0.5f};
inline const engine::Vector2 kTopLeft{0.0f, 1.0f};

// A particle effect as a prefab: one object named `object` with a particle system of these
// settings. A positive `lifetime` destroys the object that many seconds after it is made.
struct ParticleEffect {
    const char* path;
    const char* object;
    float lifetime;
    engine::ParticleSettings settings;
};

inline void RegisterParticleEffect(const ParticleEffect& effect) {
    engine::Resources::RegisterPrefab(effect.path, [effect] {
        engine::GameObject* o = engine::GameObject::Create(effect.object);
        o->AddComponent<engine::ParticleSystem>()->Apply(effect.settings);
        if (effect.lifetime > 0.0f) engine::Destroy(o, effect.lifetime);
        return o;
    });
}

// Holds `o` at `offset` canvas units from the screen point `anchor` (see ui::ScreenAnchor) and
// places it there at once, so code that runs at creation finds it in place.
inline engine::ui::ScreenAnchor* Anchor(engine::GameObject* o, engine::Vector2 anchor, engine::Vector2 offset,
                                        bool followParent = true) {
    auto* a = o->AddComponent<engine::ui::ScreenAnchor>();
    a->anchor = anchor;
    a->offset = offset;
    a->followParent = followParent;
    a->Apply();
    return a;
}

// Makes `o` cover the whole screen, less a margin, whatever its shape.
inline engine::ui::ScreenAnchor* Cover(engine::GameObject* o, engine::Vector2 margin = {0.0f, 0.0f}) {
    auto* a = Anchor(o, kCentre, {0.0f, 0.0f});
    a->stretchWidth = a->stretchHeight = true;
    a->stretchMargin = margin;
    a->Apply();
    return a;
}

}  // namespace resources::layout
