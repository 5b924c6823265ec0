#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Math.h"

namespace engine {

class GameObject;
class Transform;

// A named object tree that Instantiate builds into the scene.
struct Prefab {
    std::string name;
    // Builds the tree and returns its root. Runs inside a build scope: creation steps wait until
    // it returns.
    std::function<GameObject*()> build;
};

// The registry of named resources: prefabs ("MjCube/CubeBox0", "Playing/MyShockwave") and assets
// (materials, sprites, sounds, textures) by name path. Loading a name that is not registered
// gives null, as the game's code expects of a missing resource.
class Resources {
public:
    static void RegisterPrefab(const std::string& path, std::function<GameObject*()> build);
    static void RegisterAsset(const std::string& path, std::shared_ptr<Asset> asset);
    // Creates an asset on first load and keeps it (pictures are many and mostly unused).
    static void RegisterLazyAsset(const std::string& path, std::function<std::shared_ptr<Asset>()> make);

    static const Prefab* LoadPrefab(const std::string& path);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadAsset(path));
    }
    static std::shared_ptr<Asset> LoadAsset(const std::string& path);
    static bool Exists(const std::string& path);
    static std::vector<std::string> Names();

    // The folder the baked pictures and sounds live in.
    static const std::string& AssetRoot();
    static void SetAssetRoot(const std::string& root);
    static std::string AssetFile(const std::string& relative);
};

// Copies a prefab into the scene at a pose; null for a null prefab.
GameObject* Instantiate(const Prefab* prefab, const Vector3& position = Vector3(0.0f),
                        const Quaternion& rotation = Quaternion(1, 0, 0, 0), Transform* parent = nullptr);

}  // namespace engine
