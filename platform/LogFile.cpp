#include "platform/LogFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/Log.h"
#include "engine/SafeFile.h"

namespace platform {

namespace {

// The size of the file itself; a link at the name is not followed (and is refused at open).
long long SizeAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

}  // namespace

std::string LogTimestamp(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto whole = floor<seconds>(when);
    const std::time_t t = system_clock::to_time_t(whole);
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(duration_cast<milliseconds>(when - whole).count()));
    return text;
}

namespace {

// Gives the log's old name to `path`, whatever sits at that name now (a directory, another
// user's file); false when even that fails.
bool RotateTo(const std::string& path) {
    const std::string old = path + ".old";
    if (::rename(path.c_str(), old.c_str()) == 0) return true;
    std::string error;
    return !engine::MoveAside(old, error).empty() && ::rename(path.c_str(), old.c_str()) == 0;
}

}  // namespace

std::unique_ptr<LogFile> LogFile::Open(const std::string& path, std::string& error) {
    // What sits at the name and is not the game's own plain file goes aside, unfollowed: the
    // log is never written through a link into another file.
    std::string moved;
    if (std::string why = engine::WhyNotOwnPlainFile(path); !why.empty()) {
        std::string target = engine::MoveAside(path, error);
        if (target.empty()) {
            error =
                "Cannot open the log file " + path + ": it is " + why + " and cannot be moved aside (" + error + ").";
            return nullptr;
        }
        moved = "The log file " + path + " was " + why + "; moved it to " + target;
    }
    const bool cannotRotate = SizeAt(path) > kRotateBytes && !RotateTo(path);
    int fd = engine::OpenForAppend(path, error);
    if (fd < 0) {
        error = "Cannot open the log file " + path + ": " + error.substr(error.find(": ") + 2) + ".";
        return nullptr;
    }
    // Without a place for the old lines they go: the cap holds whatever is in the way.
    if (cannotRotate && ::ftruncate(fd, 0) != 0) {
        // Nothing more can be done here; the lines written in the run are still capped.
    }
    error.clear();
    std::unique_ptr<LogFile> log(new LogFile(path, fd));
    if (!moved.empty()) engine::Log::Error(moved);
    return log;
}

LogFile::LogFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {
    struct stat st {};
    size_ = ::fstat(fd_, &st) == 0 ? static_cast<long long>(st.st_size) : 0;
    sinkId_ = engine::Log::AddSink([this](const engine::LogLine& line) {
        std::string entry = LogTimestamp(std::chrono::system_clock::now());
        entry += line.level == engine::LogLevel::Error ? " [error] " : " [info] ";
        entry += line.text;
        // One entry, one line: an embedded break would make a reader split it.
        for (size_t i = 0; i < entry.size(); ++i) {
            if (entry[i] == '\n' || entry[i] == '\r') entry[i] = ' ';
        }
        entry += '\n';
        std::lock_guard<std::mutex> lock(mutex_);
        if (size_ > kRotateBytes) Rotate();
        if (fd_ < 0) return;
        // One write per entry, unbuffered, so a crash loses nothing that was logged; a write
        // that fails (a full disk) drops the entry and the game goes on.
        ssize_t w = ::write(fd_, entry.data(), entry.size());
        if (w > 0) size_ += w;
    });
}

void LogFile::Rotate() {
    // Within a run too: a game left running (or a flood of lines) must not fill the disk.
    if (!RotateTo(path_)) {
        // Without a place for the old lines they go: the cap holds whatever is in the way.
        if (::ftruncate(fd_, 0) == 0) size_ = 0;
        return;
    }
    ::close(fd_);
    std::string error;
    fd_ = engine::OpenForAppend(path_, error);
    size_ = 0;
}

LogFile::~LogFile() {
    engine::Log::RemoveSink(sinkId_);
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
