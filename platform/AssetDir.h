#pragma once
#include <string>
#include <vector>

namespace platform {

// The places the game's baked pictures and sounds may be, apart so tests can set them.
struct AssetDirSearch {
    std::string fromEnvironment;  // TRITILE_ASSETS; empty when unset
    std::string executable;       // the running program's own path (/proc/self/exe)
    std::string installed;        // the install data dir's folder, compiled in
    static AssetDirSearch FromProcess();
};

struct AssetDirResult {
    std::string path;   // empty on failure
    std::string error;  // a sentence for the player; empty on success
    bool ok() const { return error.empty(); }
};

// The folder that holds the assets (their manifest.json): TRITILE_ASSETS when set (and then
// only it), else <program dir>/../share/tritile/assets (an installed copy, wherever its prefix
// was moved), else <program dir>/assets (the build tree), else the compiled-in install folder.
AssetDirResult FindAssetDir(const AssetDirSearch& search = AssetDirSearch::FromProcess());

}  // namespace platform
