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

StateDirEnv StateDirEnv::FromProcess() {
    StateDirEnv env;
    if (const char* v = std::getenv("XDG_STATE_HOME")) env.xdgStateHome = v;
    if (const char* v = std::getenv("HOME")) env.home = v;
    return env;
}

std::string ChooseLogDir(const std::string& flagValue, const StateDirEnv& env) {
    if (!flagValue.empty()) return flagValue;
    if (!env.xdgStateHome.empty() && env.xdgStateHome.front() == '/') return env.xdgStateHome + "/tritile";
    if (!env.home.empty()) return env.home + "/.local/state/tritile";
    return {};
}

CacheDirEnv CacheDirEnv::FromProcess() {
    CacheDirEnv env;
    if (const char* v = std::getenv("XDG_CACHE_HOME")) env.xdgCacheHome = v;
    if (const char* v = std::getenv("HOME")) env.home = v;
    return env;
}

std::string ChooseCacheDir(const CacheDirEnv& env) {
    if (!env.xdgCacheHome.empty() && env.xdgCacheHome.front() == '/') return env.xdgCacheHome + "/tritile";
    if (!env.home.empty()) return env.home + "/.cache/tritile";
    return {};
}

namespace {

// Creates `chosen` with its parents and checks that a file can be made in it; `what` names it
// in the error ("data directory").
DataDirResult PrepareDir(const std::string& chosen, const std::string& what) {
    DataDirResult result;

    std::error_code ec;
    fs::path dir = fs::absolute(chosen, ec).lexically_normal();
    if (ec) dir = fs::path(chosen).lexically_normal();
    std::string shown = dir.string();
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();

    fs::create_directories(dir, ec);
    if (ec) {
        result.error = "Cannot create the " + what + " " + shown + ": " + ec.message() + ".";
        return result;
    }
    if (!fs::is_directory(dir, ec)) {
        result.error = "The " + what + " " + shown + " is not a directory.";
        return result;
    }

    // Permission bits do not tell (root, read-only mounts): try to create a file.
    std::string probe = shown + "/.write-test-XXXXXX";
    int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        result.error = "Cannot write in the " + what + " " + shown + ": " + std::strerror(errno) + ".";
        return result;
    }
    ::close(fd);
    ::unlink(probe.c_str());

    result.path = shown;
    return result;
}

}  // namespace

DataDirResult PrepareDataDir(const std::string& flagValue, const DataDirEnv& env) {
    std::string chosen = ChooseDataDir(flagValue, env);
    if (chosen.empty()) return {{}, "No data directory: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR."};
    return PrepareDir(chosen, "data directory");
}

DataDirResult PrepareLogDir(const std::string& flagValue, const StateDirEnv& env) {
    std::string chosen = ChooseLogDir(flagValue, env);
    if (chosen.empty()) return {{}, "No directory for the log: neither XDG_STATE_HOME nor HOME is set."};
    return PrepareDir(chosen, "log directory");
}

std::string PreferenceStorePath(const std::string& dataDir) { return dataDir + "/prefs.sqlite3"; }

std::string LogFilePath(const std::string& logDir) { return logDir + "/tritile.log"; }

}  // namespace platform
