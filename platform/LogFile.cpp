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

std::unique_ptr<LogFile> LogFile::Open(const std::string& path, std::string& error) {
    if (SizeAt(path) > kRotateBytes) ::rename(path.c_str(), (path + ".old").c_str());
    int fd = engine::OpenForAppend(path, error);
    if (fd < 0) {
        error = "Cannot open the log file " + path + ": " + error.substr(error.find(": ") + 2) + ".";
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<LogFile>(new LogFile(path, fd));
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
    ::close(fd_);
    fd_ = -1;
    ::rename(path_.c_str(), (path_ + ".old").c_str());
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
