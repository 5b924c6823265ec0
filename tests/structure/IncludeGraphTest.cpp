// How the folders meet, read from the sources' include lines. The game's subsystems share
// process-wide fields through state/ and do not include each other's controllers; the few
// types they share on purpose are listed here, each with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;    // "board/MakeCube.cpp"
    std::string target;  // "menu/MenuScript.h"
    int line;
};

std::vector<Include> IncludesUnder(const std::string& folder) {
    std::vector<Include> out;
    const fs::path root(TRITILE_SOURCE_DIR);
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, include))
                out.push_back({fs::relative(entry.path(), root).generic_string(), m[1].str(), n});
        }
    }
    return out;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Headers of one game folder that other game folders may include, and why.
const std::map<std::string, std::string> kSharedOnPurpose = {
    {"play/FreeLookCam.h", "the orbit rig, which the menu and the level browser place too"},
    {"play/PivotBasedCameraRig.h", "the orbit rig's base"},
    {"play/AbstractTargetFollower.h", "the orbit rig's base"},
    {"play/ProtectCameraFromWallClip.h", "the orbit rig's camera distance"},
};

struct Rule {
    std::string folder;
    std::set<std::string> may;  // folders it may include besides itself
    bool shared;                // and the headers shared on purpose
};

const Rule kRules[] = {
    {"engine", {}, false},
    {"levels", {"engine"}, false},
    {"state", {"engine"}, false},
    {"platform", {"engine"}, false},
    {"effects", {"engine"}, false},
    {"board", {"engine", "state", "levels", "effects"}, true},
    {"play", {"engine", "state", "levels", "effects"}, true},
    {"menu", {"engine", "state", "levels", "effects"}, true},
    {"startup", {"engine", "state", "levels", "effects"}, true},
};

TEST(IncludeGraph, FoldersMeetOnlyWhereTheyShouldEach) {
    for (const Rule& rule : kRules) {
        const std::vector<Include> includes = IncludesUnder(rule.folder);
        EXPECT_FALSE(includes.empty()) << rule.folder << ": no sources found under " << TRITILE_SOURCE_DIR;
        for (const Include& inc : includes) {
            const std::string to = FolderOf(inc.target);
            if (to.empty() || to == rule.folder || rule.may.count(to)) continue;
            if (rule.shared && kSharedOnPurpose.count(inc.target)) continue;
            ADD_FAILURE() << inc.file << ":" << inc.line << " includes " << inc.target << ": " << rule.folder
                          << "/ may include only itself and " << testing::PrintToString(rule.may)
                          << (rule.shared ? " and the shared headers listed in this test" : "")
                          << "; a shared field belongs in state/";
        }
    }
}

TEST(IncludeGraph, EveryHeaderSharedOnPurposeExists) {
    for (const auto& [header, why] : kSharedOnPurpose)
        EXPECT_TRUE(fs::exists(fs::path(TRITILE_SOURCE_DIR) / header)) << header << " (" << why << ") is gone";
}

}  // namespace
