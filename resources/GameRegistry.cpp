#include "resources/GameRegistry.h"

#include <memory>
#include <string>

#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "state/State.h"

namespace resources {

namespace {

struct SpriteFile {
    const char* path;
    int width, height;  // pixels of the baked picture
};

// The interface pictures of every scene, from the sprite list (resources/Sprites.list and a
// style button for each face style).
constexpr SpriteFile kSprites[] = {
#include "resources/SpriteList.inc"
};

void RegisterSprites() {
    for (const SpriteFile& s : kSprites) {
        const std::string path = s.path;
        const engine::Vector2 size(static_cast<float>(s.width), static_cast<float>(s.height));
        // Path and size are captured by value because the loader can run after this loop has
        // ended.
        engine::Resources::RegisterLazyAsset(path, [path, size] {
            auto texture = std::make_shared<engine::Texture>(path, engine::Resources::AssetFile(path + ".png"));
            return std::make_shared<engine::Sprite>(path, texture, size);
        });
    }
}

}  // namespace

void RegisterGame() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made during registration also returns at once instead
    // of registering everything twice.
    done = true;
    state::ShareAll();
    RegisterSprites();
    RegisterBoardResources();
    RegisterStartupResources();
    RegisterMenuResources();
    RegisterPlayResources();
    RegisterEffectsResources();
}

}  // namespace resources
