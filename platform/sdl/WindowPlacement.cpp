/*
 * Turns a window placement into one line of JSON and back, and fits a placement to a set of
 * screens. Loading reads a size-capped file and parses it strictly: a bad field rejects the whole
 * text rather than being patched. Neither loading nor saving calls FitToScreens, so a loaded
 * placement may still lie off every screen.
 */
#include "platform/sdl/WindowPlacement.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SafeFile.h"

namespace platform::sdl {

namespace {

// Larger than any desktop: a value beyond it is damage, not a window.
constexpr int kMaxCoordinate = 1 << 16;
constexpr size_t kMaxFileBytes = 4096;

// Shared area, 0 when apart or only touching. Both sides are tested because two negative ones
// would multiply to a positive area: -100 by -100 gives 10000.
long Overlap(const WindowPlacement& p, const ScreenArea& s) {
    const long w = std::min(p.x + p.width, s.x + s.w) - std::max(p.x, s.x);
    const long h = std::min(p.y + p.height, s.y + s.h) - std::max(p.y, s.y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

std::optional<WindowPlacement> ParsePlacement(const std::string& text) {
    // With exceptions off, malformed text gives a discarded value, which is not an object.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    WindowPlacement p;
    for (auto [key, field] : {std::pair{"x", &p.x}, {"y", &p.y}, {"width", &p.width}, {"height", &p.height}}) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return std::nullopt;
        const auto value = it->get<long long>();
        if (value < -kMaxCoordinate || value > kMaxCoordinate) return std::nullopt;
        *field = static_cast<int>(value);
    }
    if (p.width <= 0 || p.height <= 0) return std::nullopt;
    // Optional, unlike the four numbers: when absent, the window counts as not full screen.
    auto full = j.find("fullscreen");
    if (full != j.end()) {
        if (!full->is_boolean()) return std::nullopt;
        p.fullscreen = full->get<bool>();
    }
    return p;
}

std::string FormatPlacement(const WindowPlacement& p) {
    return nlohmann::json{
               {"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}}
               .dump() +
           "\n";
}

WindowPlacement FitToScreens(WindowPlacement p, const std::vector<ScreenArea>& screens) {
    if (screens.empty()) return p;
    const ScreenArea* best = &screens.front();
    long most = 0;
    // Strictly greater, so on a tie the earlier screen wins.
    for (const ScreenArea& s : screens)
        if (long o = Overlap(p, s); o > most) {
            most = o;
            best = &s;
        }
    const ScreenArea& s = *best;
    // Size before position, whose upper bound depends on it: 540 wide at x 1800 on a 1920 screen
    // starting at 0 moves to 1380.
    p.width = std::clamp(p.width, 1, std::max(1, s.w));
    p.height = std::clamp(p.height, 1, std::max(1, s.h));
    p.x = std::clamp(p.x, s.x, s.x + s.w - p.width);
    p.y = std::clamp(p.y, s.y, s.y + s.h - p.height);
    return p;
}

std::optional<WindowPlacement> LoadPlacement(const std::string& path) {
    engine::FileText file = engine::ReadFileCapped(path, kMaxFileBytes);
    // No file yet is ordinary, so it is not logged.
    if (file.status == engine::ReadStatus::Missing) return std::nullopt;
    if (!file.ok()) {
        engine::Log::Info("Window placement not read: " + file.error);
        return std::nullopt;
    }
    auto p = ParsePlacement(file.text);
    if (!p) engine::Log::Info("Window placement in " + path + " is not one; the window opens at its default size");
    return p;
}

bool SavePlacement(const std::string& path, const WindowPlacement& placement) {
    std::string error;
    if (engine::WriteFileReplacing(path, FormatPlacement(placement), error)) return true;
    engine::Log::Info("Window placement not kept: " + error);
    return false;
}

}  // namespace platform::sdl
