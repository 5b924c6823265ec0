/*
 * Keeps a process-wide table of scene builders by name, along with the name of the first scene.
 * Loading and the active scene's name are passed on to the current World, so this code holds no
 * state about what is running.
 */
#include "engine/Scene.h"

#include <map>

#include "engine/World.h"

namespace engine {

namespace {
struct SceneRegistry {
    std::map<std::string, SceneManager::Builder> builders;
    std::string first;
};
SceneRegistry& Registry() {
    static SceneRegistry registry;
    return registry;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
    // Registering a name again replaces its builder.
    Registry().builders[name] = std::move(builder);
}

bool SceneManager::Exists(const std::string& name) { return Registry().builders.count(name) != 0; }

const SceneManager::Builder* SceneManager::Get(const std::string& name) {
    auto& b = Registry().builders;
    auto it = b.find(name);
    // The pointer leads into the table and stays valid while other scenes are registered.
    return it == b.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneManager::Names() {
    std::vector<std::string> names;
    // The map gives the names in sorted order, not in the order of registration.
    for (auto& [name, builder] : Registry().builders) names.push_back(name);
    return names;
}

void SceneManager::LoadScene(const std::string& name) { World::Current().LoadScene(name); }

const std::string& SceneManager::ActiveSceneName() { return World::Current().activeScene(); }

// The name is not checked against the builders, so it may be set before that scene is registered.
void SceneManager::SetFirstScene(const std::string& name) { Registry().first = name; }

const std::string& SceneManager::FirstScene() { return Registry().first; }

}  // namespace engine
