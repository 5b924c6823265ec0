#pragma once
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// The time of a log entry in UTC, to the millisecond: "2026-12-24T13:05:12.345Z".
std::string LogTimestamp(std::chrono::system_clock::time_point when);

// Appends every line of the game's log to a file, "TIME [info] text" or "TIME [error] text"
// (TIME as LogTimestamp writes it), one entry per line, flushed as it is written so a crash
// loses nothing that was logged.
class LogFile {
public:
    // Opens `path` for appending and adds the sink; the sink is removed when the LogFile is
    // destroyed. A file above kRotateBytes, at open or once the game's lines take it past
    // that, is renamed to `<path>.old` (replacing an older one; whatever else is at that name
    // is moved aside, and if even that fails the log starts again empty) and a new one
    // started, so the log cannot grow without bound. A link, FIFO, directory, hard link or
    // another user's file at `path` is moved aside (one error line in the new log) rather than
    // followed or waited on. Returns null and sets `error` when the file cannot be opened.
    static std::unique_ptr<LogFile> Open(const std::string& path, std::string& error);

    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    const std::string& Path() const { return path_; }

    static constexpr long kRotateBytes = 1 << 20;

private:
    LogFile(std::string path, int fd);
    void Rotate();

    std::string path_;
    int fd_ = -1;
    long long size_ = 0;
    std::mutex mutex_;  // audio and other library threads may log too
    int sinkId_ = 0;
};

}  // namespace platform
