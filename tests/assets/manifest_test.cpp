// The manifest: the game's registry loads by it, so it must list every baked file, each
// with a file that exists, and every resource name the game asks for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "AssetSupport.h"

using namespace assets;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Checks the baked manifest against the asset folder in both directions, then against the names
// and kinds the game asks for. The first two tests each parse the manifest afresh here, and a
// missing or malformed file makes the parse throw, which fails the test that asked. The last test
// leaves the real assets alone: it runs the manifest tool on small hand-written lists in a
// temporary folder and looks at its exit status and output.
json manifest() {
    std::ifstream in(path("manifest.json"));
    return json::parse(in);
}

}  // namespace

TEST(AssetManifest, ListsEveryBakedFileOnceWithAKnownKind) {
    json doc = manifest();
    const std::set<std::string> kinds = {"texture", "sprite", "sound", "font", "license", "preview"};
    std::set<std::string> names, listed;
    for (const json& e : doc.at("files")) {
        std::string name = e.at("name"), file = e.at("file"), kind = e.at("kind");
        // insert().second is false when the name is already in the set, so a repeat is reported at
        // its second entry.
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        EXPECT_TRUE(kinds.count(kind)) << name << " has kind " << kind;
        EXPECT_TRUE(fs::is_regular_file(path(file))) << file;
        EXPECT_EQ(e.at("bytes").get<std::uintmax_t>(), fs::file_size(path(file))) << file << " changed after listing";
        listed.insert(file);
        // An entry can name a second file, its atlas. It joins the listed files so that the walk
        // below does not report it as unlisted.
        if (e.contains("atlas")) listed.insert(e.at("atlas").get<std::string>());
        if (e.contains("width") && (kind == "texture" || kind == "sprite")) {
            Picture p = loadPng(file);
            EXPECT_EQ(p.w, e.at("width").get<int>()) << file;
            EXPECT_EQ(p.h, e.at("height").get<int>()) << file;
        }
    }
    // The loop above goes from the list to the disk. This one goes from the disk to the list and
    // catches files that no entry mentions.
    for (const auto& f : fs::recursive_directory_iterator(root())) {
        if (!f.is_regular_file()) continue;
        // generic_string() puts forward slashes between folders on every platform, the form the
        // manifest's paths have.
        std::string rel = fs::relative(f.path(), root()).generic_string();
        if (rel == "manifest.json") continue;
        EXPECT_TRUE(listed.count(rel)) << rel << " is baked but not in the manifest";
    }
}

TEST(AssetManifest, HasEveryResourceTheGameLoadsByName) {
    json doc = manifest();
    std::map<std::string, std::string> kindOf;
    // A repeated name keeps the kind of its last entry here; the test above is the one that
    // reports repeats.
    for (const json& e : doc.at("files")) kindOf[e.at("name")] = e.at("kind");
    std::vector<std::pair<std::string, std::string>> wanted;
    for (const std::string& look : lookFolders()) {
        // One wanted name for each look, style and face together, so adding a look or a style
        // widens this check without an edit here.
        for (const std::string& style : styleFolders())
            for (const std::string& n : faceNames(style))
                wanted.push_back({"Cells/Material/" + look + "/" + style + "/" + n, "texture"});
        wanted.push_back({"Cells/Material/" + look + "/Mahjong/mjpng_xx", "texture"});
    }
    for (const char* s :
         {"Menu/title_zh", "Menu/help_zh", "Menu/title_zh_hant", "Menu/help_zh_hant", "Menu/pb_pattern1",
          "Menu/pb_pattern2", "Menu/pb_pattern3", "Menu/pb_sound_on", "Menu/pb_sound_off", "Menu/title", "Menu/help"})
        wanted.push_back({s, "sprite"});
    for (int v : {50, 100, 200, 300, 500}) wanted.push_back({"BonusScore/BonusAdd" + std::to_string(v), "sprite"});
    for (const char* s : {"start", "paired", "final", "hint", "reshuffle", "click", "error", "ohoh", "good"})
        wanted.push_back({std::string("Sounds/") + s, "sound"});
    wanted.push_back({"Fonts/ui", "font"});
    for (const auto& [name, kind] : wanted) {
        auto it = kindOf.find(name);
        // Must be an ASSERT: the next line reads through the iterator, which is not allowed at
        // end().
        ASSERT_NE(it, kindOf.end()) << name << " missing";
        EXPECT_EQ(it->second, kind) << name;
    }
    // The licence of every font the pictures come from travels with them.
    for (const char* lic : {"fonts-noto-core", "fonts-noto-color-emoji", "fonts-dejavu-core", "fonts-wqy-microhei"})
        EXPECT_EQ(kindOf[std::string("licenses/") + lic + ".txt"], "license") << lic;
}

// The manifest step is where a broken bake must stop the build, not the game's first load.
TEST(AssetManifest, MergeRefusesDuplicateNamesAndMissingFiles) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tritile_manifest_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "root");
    // The temporary stream closes at the end of the statement, so the one byte is on disk before
    // the tool runs.
    std::ofstream(dir / "root" / "a.png") << "x";
    auto writeList = [&](const std::string& file, const json& list) { std::ofstream(dir / file) << list.dump(); };
    auto merge = [&](std::initializer_list<const char*> lists) {
        std::string cmd = std::string("\"") + TRITILE_BAKEMANIFEST + "\" --root \"" + (dir / "root").string() +
                          "\" --out \"" + (dir / "manifest.json").string() + "\"";
        for (const char* l : lists) cmd += " --fragment \"" + (dir / l).string() + "\"";
        // std::system gives back a raw status, so callers only compare it with 0. Refusals are
        // expected here, hence the discarded error output.
        return std::system((cmd + " 2>/dev/null").c_str());
    };
    writeList("good.json", json::array({{{"name", "A/a"}, {"file", "a.png"}, {"kind", "sprite"}}}));
    // Valid by itself: only the name shared with good.json makes the pair wrong.
    writeList("again.json", json::array({{{"name", "A/a"}, {"file", "a.png"}, {"kind", "sprite"}}}));
    writeList("missing.json", json::array({{{"name", "B/b"}, {"file", "b.png"}, {"kind", "sprite"}}}));

    ASSERT_EQ(merge({"good.json"}), 0);
    std::ifstream in(dir / "manifest.json");
    json doc = json::parse(in);
    ASSERT_EQ(doc.at("files").size(), 1u);
    // The list gave no size, so the tool measured the file: "x" is 1 byte.
    EXPECT_EQ(doc["files"][0]["bytes"], 1);

    EXPECT_NE(merge({"good.json", "again.json"}), 0) << "a name baked twice";
    EXPECT_NE(merge({"good.json", "missing.json"}), 0) << "a listed file that was not written";
    EXPECT_NE(merge({"good.json", "absent.json"}), 0) << "a baker's list that is missing";
    fs::remove_all(dir);
}
