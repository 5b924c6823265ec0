#include "platform/DataDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string EnvValue(const char* name) {
    const char* v = std::getenv(name);
    // A std::string cannot be built from null, so an unset variable reads as empty; BaseDir treats
    // both alike.
    return v ? v : "";
}

// Our folder in an XDG base directory: the variable's when it is absolute, else the default
// one under HOME.
std::string BaseDir(const std::string& xdgValue, const std::string& home, const char* underHome) {
    if (!xdgValue.empty() && xdgValue.front() == '/') return xdgValue + "/tritile";
    // With HOME "/home/p" and "/.cache" this gives "/home/p/.cache/tritile".
    if (!home.empty()) return home + underHome + "/tritile";
    return {};
}

}  // namespace

DataDirEnv DataDirEnv::FromProcess() { return {EnvValue("XDG_DATA_HOME"), EnvValue("HOME")}; }

std::string ChooseDataDir(const std::string& flagValue, const DataDirEnv& env) {
    // The flag is used as given, with no "/tritile" added; it may be relative, since PrepareDir
    // resolves it.
    return flagValue.empty() ? BaseDir(env.xdgDataHome, env.home, "/.local/share") : flagValue;
}

StateDirEnv StateDirEnv::FromProcess() { return {EnvValue("XDG_STATE_HOME"), EnvValue("HOME")}; }

std::string ChooseLogDir(const std::string& flagValue, const StateDirEnv& env) {
    return flagValue.empty() ? BaseDir(env.xdgStateHome, env.home, "/.local/state") : flagValue;
}

CacheDirEnv CacheDirEnv::FromProcess() { return {EnvValue("XDG_CACHE_HOME"), EnvValue("HOME")}; }

std::string ChooseCacheDir(const CacheDirEnv& env) { return BaseDir(env.xdgCacheHome, env.home, "/.cache"); }

int MakeDirectories(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return 0;
    if (dir.has_parent_path() && dir.parent_path() != dir) {
        if (int err = MakeDirectories(dir.parent_path()); err != 0) return err;
    }
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return 0;
    return errno;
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

    if (int err = MakeDirectories(dir); err != 0) {
        result.error = "Cannot create the " + what + " " + shown + ": " + std::strerror(err) + ".";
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
        // A folder that is there but takes no new file (a read-only mount, no free inodes, no
        // permission) still holds what was saved: the game reads it and says nothing is saved.
        if (errno != EROFS && errno != EACCES && errno != EPERM && errno != ENOSPC && errno != EDQUOT) {
            result.error = "Cannot write in the " + what + " " + shown + ": " + std::strerror(errno) + ".";
            return result;
        }
    } else {
        ::close(fd);
        ::unlink(probe.c_str());
    }

    result.path = shown;
    return result;
}

}  // namespace

DataDirResult PrepareDataDir(const std::string& flagValue, const DataDirEnv& env) {
    std::string chosen = ChooseDataDir(flagValue, env);
    // Also reached when XDG_DATA_HOME is relative and HOME is empty.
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

std::string WindowPlacementPath(const std::string& logDir) { return logDir + "/window.json"; }

}  // namespace platform
