/*
 * Keeps one line of text per source, in a map guarded by a mutex, so calls may come from different
 * threads. Every change raises a counter while the lock is held. Readers poll that counter without
 * locking and fetch the text only when it has moved.
 */
#include "engine/PlayerNotice.h"

#include <atomic>
#include <map>
#include <mutex>

namespace engine {

namespace {
// Never destroyed: a store destroyed at exit clears its line after other statics are gone.
std::mutex& Lock() {
    static auto* m = new std::mutex;
    return *m;
}
std::map<std::string, std::string>& Lines() {
    static auto* lines = new std::map<std::string, std::string>;
    return *lines;
}
std::atomic<uint64_t> version{0};
}  // namespace

void PlayerNotice::Set(const std::string& source, const std::string& text) {
    std::lock_guard<std::mutex> lock(Lock());
    if (text.empty()) {
        // Clearing a source that has no line leaves the version alone.
        if (Lines().erase(source)) ++version;
    } else if (auto& line = Lines()[source]; line != text) {
        line = text;
        ++version;
    }
}

void PlayerNotice::Clear(const std::string& source) { Set(source, ""); }

std::string PlayerNotice::Text() {
    std::lock_guard<std::mutex> lock(Lock());
    std::string out;
    // Empty texts are not stored, so out is empty only before the first line and no stray newline
    // appears.
    for (auto& [source, text] : Lines()) out += (out.empty() ? "" : "\n") + text;
    return out;
}

void PlayerNotice::ClearAll() {
    std::lock_guard<std::mutex> lock(Lock());
    Lines().clear();
    ++version;
}

uint64_t PlayerNotice::Version() { return version.load(); }

}  // namespace engine
