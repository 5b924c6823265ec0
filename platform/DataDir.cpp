#include "platform/DataDir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

DataDirEnv DataDirEnv::FromProcess() {
    DataDirEnv env;
    if (const char* v = std::getenv("XDG_DATA_HOME")) env.xdgDataHome = v;
    if (const char* v = std::getenv("HOME")) env.home = v;
    return env;
}

std::string ChooseDataDir(const std::string& flagValue, const DataDirEnv& env) {
    if (!flagValue.empty()) return flagValue;
    if (!env.xdgDataHome.empty() && env.xdgDataHome.front() == '/') return env.xdgDataHome + "/tritile";
    if (!env.home.empty()) return env.home + "/.local/share/tritile";
    return {};
}

DataDirResult PrepareDataDir(const std::string& flagValue, const DataDirEnv& env) {
    DataDirResult result;
    std::string chosen = ChooseDataDir(flagValue, env);
    if (chosen.empty()) {
        result.error = "No data directory: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR.";
        return result;
    }

    std::error_code ec;
    fs::path dir = fs::absolute(chosen, ec).lexically_normal();
    if (ec) dir = fs::path(chosen).lexically_normal();
    std::string shown = dir.string();
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();

    fs::create_directories(dir, ec);
    if (ec) {
        result.error = "Cannot create the data directory " + shown + ": " + ec.message() + ".";
        return result;
    }
    if (!fs::is_directory(dir, ec)) {
        result.error = "The data directory " + shown + " is not a directory.";
        return result;
    }

    // Permission bits do not tell (root, read-only mounts): try to create a file.
    std::string probe = shown + "/.write-test-XXXXXX";
    int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        result.error = "Cannot write in the data directory " + shown + ": " + std::strerror(errno) + ".";
        return result;
    }
    ::close(fd);
    ::unlink(probe.c_str());

    result.path = shown;
    return result;
}

std::string PreferenceStorePath(const std::string& dataDir) { return dataDir + "/prefs.sqlite3"; }

std::string LogFilePath(const std::string& dataDir) { return dataDir + "/tritile.log"; }

}  // namespace platform
