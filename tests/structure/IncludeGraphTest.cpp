// How the folders meet is the build's to say: each folder is a library whose include root holds
// that folder alone, so a source sees only the folders of the libraries it links (the top
// CMakeLists.txt). What the build cannot see is a path that climbs out of its folder
// ("../play/PlayScript.h") or names a file by where it lies on disk: such an include finds its
// file whatever the source links, so it is refused here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const kCodeFolders[] = {"engine", "state",   "levels",    "effects",  "board", "play",
                                    "menu",   "startup", "resources", "platform", "app"};

TEST(IncludeGraph, NoIncludeClimbsPastTheBuildsLayers) {
    const fs::path root(TRITILE_SOURCE_DIR);
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const char* folder : kCodeFolders) {
        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            ++files;
            std::ifstream in(entry.path());
            std::string text;
            for (int n = 1; std::getline(in, text); ++n) {
                std::smatch m;
                if (!std::regex_search(text, m, include)) continue;
                const std::string target = m[1].str();
                EXPECT_TRUE(target.find("..") == std::string::npos && target[0] != '/')
                    << fs::relative(entry.path(), root).generic_string() << ":" << n << " includes " << target
                    << ": include by the folder-qualified path (\"board/MakeCube.h\"), which the build checks";
            }
        }
        EXPECT_GT(files, 0) << folder << ": no sources found under " << TRITILE_SOURCE_DIR;
    }
}

// Each folder of the game keeps its names in a namespace of the folder's name, so a name says
// where it lives and two folders cannot clash.
TEST(IncludeGraph, EveryGameFolderOpensANamespaceOfItsName) {
    const fs::path root(TRITILE_SOURCE_DIR);
    for (const char* folder : {"state", "levels", "effects", "board", "play", "menu", "startup", "resources"}) {
        const std::regex own("^namespace " + std::string(folder) + "(::\\w+)* \\{", std::regex::multiline);
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(std::regex_search(text, own))
                << fs::relative(entry.path(), root).generic_string() << " opens no namespace " << folder;
        }
    }
}

}  // namespace
