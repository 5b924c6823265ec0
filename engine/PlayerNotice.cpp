#include "engine/PlayerNotice.h"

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
}  // namespace

void PlayerNotice::Set(const std::string& source, const std::string& text) {
    std::lock_guard<std::mutex> lock(Lock());
    if (text.empty()) {
        Lines().erase(source);
    } else {
        Lines()[source] = text;
    }
}

void PlayerNotice::Clear(const std::string& source) { Set(source, ""); }

std::string PlayerNotice::Text() {
    std::lock_guard<std::mutex> lock(Lock());
    std::string out;
    for (auto& [source, text] : Lines()) out += (out.empty() ? "" : "\n") + text;
    return out;
}

void PlayerNotice::ClearAll() {
    std::lock_guard<std::mutex> lock(Lock());
    Lines().clear();
}

}  // namespace engine
