/*
 * Keeps one process-wide table from path to entry and builds scene objects from the prefabs in it.
 * Registering fills a slot of the entry and loading looks it up, running a lazy asset's maker the
 * first time it is needed. Instantiate takes a prefab found this way, runs its builder and places
 * the resulting root.
 */
#include "engine/Resources.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

namespace {
// One path can hold a prefab and an asset side by side; registering one leaves the other alone.
struct Entry {
    std::shared_ptr<Prefab> prefab;
    std::shared_ptr<Asset> asset;
    std::function<std::shared_ptr<Asset>()> make;
};
struct Registry {
    std::map<std::string, Entry> entries;
    std::string assetRoot = ".";
};
Registry& Reg() {
    static Registry registry;
    return registry;
}
}  // namespace

void Resources::RegisterPrefab(const std::string& path, std::function<GameObject*()> build) {
    Reg().entries[path].prefab = std::make_shared<Prefab>(Prefab{path, std::move(build)});
}

void Resources::RegisterAsset(const std::string& path, std::shared_ptr<Asset> asset) {
    auto& e = Reg().entries[path];
    e.asset = std::move(asset);
    // The asset replaces any lazy maker registered earlier under this path.
    e.make = nullptr;
}

void Resources::RegisterLazyAsset(const std::string& path, std::function<std::shared_ptr<Asset>()> make) {
    auto& e = Reg().entries[path];
    // Dropping the kept asset makes the next load run the new maker; those who already hold the
    // old asset keep it.
    e.asset.reset();
    e.make = std::move(make);
}

const Prefab* Resources::LoadPrefab(const std::string& path) {
    auto& entries = Reg().entries;
    auto it = entries.find(path);
    // A path that holds only an asset also gives null here.
    return it == entries.end() ? nullptr : it->second.prefab.get();
}

std::shared_ptr<Asset> Resources::LoadAsset(const std::string& path) {
    auto& entries = Reg().entries;
    auto it = entries.find(path);
    if (it == entries.end()) return nullptr;
    Entry& e = it->second;
    // A maker that returns null is run again on the next load, since only a non-null result counts
    // as made.
    if (!e.asset && e.make) e.asset = e.make();
    return e.asset;
}

// True for a prefab or an asset, and a lazy asset is not created by asking.
bool Resources::Exists(const std::string& path) { return Reg().entries.count(path) != 0; }

std::vector<std::string> Resources::Names() {
    std::vector<std::string> names;
    for (auto& [name, e] : Reg().entries) names.push_back(name);
    return names;
}

const std::string& Resources::AssetRoot() { return Reg().assetRoot; }
void Resources::SetAssetRoot(const std::string& root) { Reg().assetRoot = root; }

std::string Resources::AssetFile(const std::string& relative) {
    if (!relative.empty() && relative[0] == '/') return relative;
    return Reg().assetRoot + "/" + relative;
}

GameObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!prefab || !prefab->build) return nullptr;
    // The scope lasts until this function returns, so the parent and pose are set while it is
    // still open.
    World::BuildScope scope;
    GameObject* root = prefab->build();
    if (!root) return nullptr;
    Transform* t = root->transform();
    if (parent) t->SetParent(parent, false);
    t->SetPosition(position);
    t->SetRotation(rotation);
    return root;
}

}  // namespace engine
