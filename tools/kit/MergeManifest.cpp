// bakemanifest: merges the bakers' lists into one manifest.json, refusing duplicate
// resource names and entries whose file is missing, so a broken bake fails the build
// instead of the game's first load.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "kit/Manifest.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads each --fragment list in turn, checks and collects its entries, then sorts and writes them
// as one document. Any failed check throws, and runTool reports it.
int run(int argc, char** argv) {
    bake::Args args(argc, argv);
    const fs::path root = args.get("root");
    json all = json::array();
    // Shared by all fragments, so a clash between two different bakers is found as well as one
    // within a single list.
    std::set<std::string> names;
    for (const std::string& path : args.all("fragment")) {
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot read asset list " + path);
        json part = json::parse(in);
        if (!part.is_array()) throw std::runtime_error(path + " is not a list");
        for (json& e : part) {
            const std::string name = e.at("name").get<std::string>();
            const std::string file = e.at("file").get<std::string>();
            if (!names.insert(name).second) throw std::runtime_error("resource " + name + " is baked twice");
            if (!fs::is_regular_file(root / file)) throw std::runtime_error("listed file " + file + " was not written");
            // Sizes are measured here from the file itself, replacing any "bytes" value the
            // fragment carried.
            e["bytes"] = std::uintmax_t(fs::file_size(root / file));
            all.push_back(std::move(e));
        }
    }
    // Names are unique by now, so the sorted order does not depend on the order of the --fragment
    // arguments.
    std::sort(all.begin(), all.end(), [](const json& a, const json& b) { return a["name"] < b["name"]; });
    json doc = {{"version", 1},
                {"comment",
                 "Baked assets: resource name, file relative to this folder, kind (texture, sprite, sound, font; "
                 "license and preview files are not game resources)"},
                {"files", all}};
    // The output is opened only after every entry has passed, so a failed check leaves an earlier
    // manifest untouched.
    const std::string out = args.get("out");
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o << doc.dump(1) << "\n";
    if (!o) throw std::runtime_error("cannot write " + out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bake::runTool("bakemanifest", run, argc, argv); }
