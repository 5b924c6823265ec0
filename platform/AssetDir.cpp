/*
 * Finds the game's asset folder by testing possible places for a manifest.json. FromProcess
 * gathers the places from the environment, the running program and the build, and FindAssetDir
 * tries them in order, returning either a path or a message for the player.
 */
#include "platform/AssetDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

AssetDirSearch AssetDirSearch::FromProcess() {
    AssetDirSearch search;
    if (const char* v = std::getenv("TRITILE_ASSETS")) search.fromEnvironment = v;
    std::error_code ec;
    // The program's real file: a link to it (/usr/games/tritile -> ...) still finds its prefix.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the path stays empty and FindAssetDir leaves out both folders
    // beside the program.
    if (!ec) search.executable = self.string();
#ifdef TRITILE_INSTALL_ASSET_DIR
    search.installed = TRITILE_INSTALL_ASSET_DIR;
#endif
    return search;
}

namespace {
bool HoldsAssets(const fs::path& dir) {
    std::error_code ec;
    // An empty path is refused first, as it would otherwise test for a manifest in the current
    // directory. With the error code, a failed lookup counts as "no" instead of throwing.
    return !dir.empty() && fs::is_regular_file(dir / "manifest.json", ec);
}
}  // namespace

AssetDirResult FindAssetDir(const AssetDirSearch& search) {
    // A wrong setting is reported rather than passed over, so the player does not unknowingly run
    // with other assets.
    if (!search.fromEnvironment.empty()) {
        if (HoldsAssets(search.fromEnvironment)) return {search.fromEnvironment, {}};
        return {{},
                "TRITILE_ASSETS is " + search.fromEnvironment +
                    ", which holds no game assets (no manifest.json); unset it or name the assets folder."};
    }
    std::vector<fs::path> candidates;
    if (!search.executable.empty()) {
        const fs::path dir = fs::path(search.executable).parent_path();
        // For /opt/bin/tritile this gives /opt/share/tritile/assets; the ".." is resolved in the
        // text alone, without touching the disk.
        candidates.push_back((dir / ".." / "share" / "tritile" / "assets").lexically_normal());
        candidates.push_back(dir / "assets");
    }
    if (!search.installed.empty()) candidates.push_back(search.installed);
    std::string looked;
    for (const fs::path& c : candidates) {
        if (HoldsAssets(c)) return {c.string(), {}};
        looked += (looked.empty() ? "" : ", ") + c.string();
    }
    return {{},
            "Cannot find the game's assets (looked in " + (looked.empty() ? std::string("no folder") : looked) +
                "); reinstall the game or set TRITILE_ASSETS to the assets folder."};
}

}  // namespace platform
