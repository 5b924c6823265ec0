/*
 * Records written files as JSON entries and gives command-line tools their argument parsing, file
 * copying and error exit. Entries gather in memory through add and reach the disk only when write
 * is called. Failures travel as exceptions up to runTool, which turns them into an exit status.
 */
#include "kit/Manifest.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace bake {

void Fragment::add(const std::string& name, const std::string& file, const std::string& kind, nlohmann::json extra) {
    nlohmann::json e = std::move(extra);
    // The fixed keys are set after `extra` is taken over, so they win over keys of the same name
    // in it.
    e["name"] = name;
    e["file"] = file;
    e["kind"] = kind;
    entries_.push_back(std::move(e));
}

void Fragment::write(const std::string& path) const {
    makeParentDirs(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << entries_.dump(1) << "\n";
    // One check after writing also catches a failed open, because the stream keeps its error
    // state.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void makeParentDirs(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent, and there is no folder to create.
    if (!parent.empty()) fs::create_directories(parent);
}

void copyFile(const std::string& from, const std::string& to) {
    makeParentDirs(to);
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) throw std::runtime_error("cannot copy " + from + " to " + to + ": " + ec.message());
}

Args::Args(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        // A trailing key without a value is refused too. The word after a key is taken as its
        // value even if it starts with "--".
        if (k.rfind("--", 0) != 0 || i + 1 >= argc)
            throw std::runtime_error("bad argument: " + k + " (expected --key value)");
        kv_.emplace_back(k.substr(2), argv[++i]);
    }
}

std::string Args::get(const std::string& key) const {
    // The first match wins for a repeated key; `all` returns every value in command-line order.
    for (const auto& [k, v] : kv_)
        if (k == key) return v;
    throw std::runtime_error("missing argument --" + key);
}

std::vector<std::string> Args::all(const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& [k, v] : kv_)
        if (k == key) out.push_back(v);
    return out;
}

bool Args::has(const std::string& key) const {
    for (const auto& [k, v] : kv_)
        if (k == key) return true;
    return false;
}

void addLicenses(Fragment& fragment, const Args& args, const std::string& out) {
    for (const std::string& spec : args.all("license")) {
        // Splits at the first '=', so NAME may contain one but SOURCE may not.
        size_t eq = spec.find('=');
        if (eq == std::string::npos) throw std::runtime_error("--license wants SOURCE=NAME, got " + spec);
        std::string file = "licenses/" + spec.substr(eq + 1);
        copyFile(spec.substr(0, eq), out + "/" + file);
        fragment.add(file, file, kLicense);
    }
}

int runTool(const char* tool, int (*run)(int, char**), int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 1;
    }
}

}  // namespace bake
