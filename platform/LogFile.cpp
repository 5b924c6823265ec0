#include "platform/LogFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace platform {

std::unique_ptr<LogFile> LogFile::Open(const std::string& path, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > static_cast<std::uintmax_t>(kRotateBytes)) {
        std::filesystem::rename(path, path + ".old", ec);
    }
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        error = "Cannot open the log file " + path + ": " + std::strerror(errno) + ".";
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<LogFile>(new LogFile(path, file));
}

LogFile::LogFile(std::string path, std::FILE* file) : path_(std::move(path)), file_(file) {
    sinkId_ = engine::Log::AddSink([this](const engine::LogLine& line) {
        std::string text = line.text;
        // One entry, one line: an embedded break would make a reader split it.
        for (char& c : text) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        std::lock_guard<std::mutex> lock(mutex_);
        std::fputs(line.level == engine::LogLevel::Error ? "[error] " : "[info] ", file_);
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    });
}

LogFile::~LogFile() {
    engine::Log::RemoveSink(sinkId_);
    std::lock_guard<std::mutex> lock(mutex_);
    std::fclose(file_);
}

}  // namespace platform
