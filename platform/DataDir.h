#pragma once
#include <filesystem>
#include <string>

namespace platform {

// The environment values that choose the data directory, apart so tests can set them.
struct DataDirEnv {
    std::string xdgDataHome;
    std::string home;
    static DataDirEnv FromProcess();
};

// The environment values that choose where the log goes.
struct StateDirEnv {
    std::string xdgStateHome;
    std::string home;
    static StateDirEnv FromProcess();
};

// The environment values that choose where cached files go.
struct CacheDirEnv {
    std::string xdgCacheHome;
    std::string home;
    static CacheDirEnv FromProcess();
};

struct DataDirResult {
    std::string path;   // absolute, without a trailing slash; empty on failure
    std::string error;  // a sentence for the player; empty on success
    bool ok() const { return error.empty(); }
};

// Where the game keeps its files: `flagValue` (the --data-dir argument, empty when not
// given), else $XDG_DATA_HOME/tritile, else $HOME/.local/share/tritile. A relative
// XDG_DATA_HOME is ignored, as the XDG base directory rules ask. Returns an empty text when
// no candidate is known.
std::string ChooseDataDir(const std::string& flagValue, const DataDirEnv& env);

// Chooses the directory, creates it with its parents (mode 700) and checks that a file can be
// created in it. One that is there but takes no new file (a read-only mount, no free inodes,
// no permission) is still taken: the game reads what it holds, and says that it saves nothing.
DataDirResult PrepareDataDir(const std::string& flagValue, const DataDirEnv& env = DataDirEnv::FromProcess());

// Where the log goes: the --data-dir directory when given (everything stays in the one
// directory it names), else $XDG_STATE_HOME/tritile, else $HOME/.local/state/tritile (a
// relative XDG_STATE_HOME is ignored). Empty when no candidate is known.
std::string ChooseLogDir(const std::string& flagValue, const StateDirEnv& env);

// Chooses the log's directory and makes it ready as PrepareDataDir does.
DataDirResult PrepareLogDir(const std::string& flagValue, const StateDirEnv& env = StateDirEnv::FromProcess());

// Where files go that the game can make again (compiled shaders): $XDG_CACHE_HOME/tritile,
// else $HOME/.cache/tritile (a relative XDG_CACHE_HOME is ignored); empty when neither is known.
// Not under --data-dir: what is there is the player's, and a cache holds nothing of theirs.
std::string ChooseCacheDir(const CacheDirEnv& env = CacheDirEnv::FromProcess());

// Creates `dir` and each missing parent with mode 700 (the folders hold one player's files, as
// the XDG base directory rules ask); folders already there keep their mode. 0, or the errno
// of the step that failed.
int MakeDirectories(const std::filesystem::path& dir);

std::string PreferenceStorePath(const std::string& dataDir);  // <dir>/prefs.sqlite3
std::string LogFilePath(const std::string& logDir);           // <dir>/tritile.log
// Where the window was left, kept beside the log: <dir>/window.json
std::string WindowPlacementPath(const std::string& logDir);

}  // namespace platform
