/*
 * Each line goes first to standard error, unless that is turned off, and then to the sinks in the
 * order they were added; LogCapture is a sink that stores lines for as long as it lives.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace engine {

namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool toStderr = true;
};
// Built on first use, so other static initialisers can already log.
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
    LogLine line{level, text};
    auto& state = State();
    if (state.toStderr) {
        std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info]", text.c_str());
    }
    // Copy: a sink may remove itself while being called.
    auto sinks = state.sinks;
    // A sink removed by an earlier one during this loop still gets this line.
    for (auto& [id, sink] : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    auto& state = State();
    int id = state.nextId++;
    state.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

void Log::SetStderr(bool on) { State().toStderr = on; }

LogCapture::LogCapture() {
    // The sink holds this, so the destructor must remove it before lines_ goes away.
    id_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(const std::string& text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

}  // namespace engine
