// Each baker lists what it wrote in a fragment; bakemanifest merges the fragments into
// the asset manifest the game's resource registry reads.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bake {

// Kinds of baked files. Only the first four are game resources.
inline constexpr const char* kTexture = "texture";
inline constexpr const char* kSprite = "sprite";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kFont = "font";
inline constexpr const char* kLicense = "license";
inline constexpr const char* kPreview = "preview";

class Fragment {
public:
    // `name` is the resource path ("Menu/title"), `file` the path relative to the asset root.
    void add(const std::string& name, const std::string& file, const std::string& kind,
             nlohmann::json extra = nlohmann::json::object());
    void write(const std::string& path) const;

private:
    nlohmann::json entries_ = nlohmann::json::array();
};

// Creates the parent folders of `path`.
void makeParentDirs(const std::string& path);
// Copies a file, creating folders; throws with both paths on failure.
void copyFile(const std::string& from, const std::string& to);

// Command-line helper: "--key value" pairs; throws on a missing key.
class Args {
public:
    Args(int argc, char** argv);
    std::string get(const std::string& key) const;
    std::vector<std::string> all(const std::string& key) const;
    bool has(const std::string& key) const;

private:
    std::vector<std::pair<std::string, std::string>> kv_;
};

// Copies each "--license SOURCE=NAME" file to <out>/licenses/NAME and lists it.
void addLicenses(Fragment& fragment, const Args& args, const std::string& out);

// The body of a baker's main(): an exception becomes one "tool: reason" line on stderr and
// exit status 1, so a failed bake stops the build with a readable cause.
int runTool(const char* tool, int (*run)(int, char**), int argc, char** argv);

}  // namespace bake
