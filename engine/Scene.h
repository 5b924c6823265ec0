#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Scenes are named builder functions that create their objects. Loading one destroys every object
// not kept across loads and runs the builder.
class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(const std::string& name, Builder builder);
    static bool Exists(const std::string& name);
    static const Builder* Get(const std::string& name);
    static std::vector<std::string> Names();

    // Deferred to the end of the frame, as the game expects.
    static void LoadScene(const std::string& name);
    static const std::string& ActiveSceneName();

    // The scene the game starts from when no other is asked for.
    static void SetFirstScene(const std::string& name);
    static const std::string& FirstScene();
};

}  // namespace engine
