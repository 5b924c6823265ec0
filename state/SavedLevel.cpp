/*
 * Turns a level in play into lines of text and back, and keeps that text in one file. Saving
 * builds the whole text first and then hands it to the file writer; loading reads a capped amount,
 * splits it into keyed lines, checks the numbers and then the tiles. The reason for a refusal
 * travels in `why`, and a non-empty `why` is what makes Load drop the file. The static fields that
 * scenes share are separate from the file: resetting them leaves it in place.
 */
#include "state/SavedLevel.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SafeFile.h"
#include "state/FaceStyles.h"

namespace state {

namespace {

constexpr std::string_view kHeader = "tritile level in play 1";
// Far above what a valid level needs: 800 tiles of at most seven characters each, as in " 799:63",
// come to 5600 bytes.
constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr int kMaxTiles = 800;
constexpr int kMaxCounter = 99;  // hints or reshuffles a level could ever hold
constexpr int kMaxSeries = 1000;
// Equals the 10000 second cap that SavedLevelText applies, in milliseconds, so the longest wait it
// writes can be read back.
constexpr long long kMaxSinceMatchMs = 10000LL * 1000;

// The whole text must be one decimal number: "12x" fails because parsing stops before the end, and
// an overflow fails through `ec`. Use `value` only after true, since "12x" still stores 12.
bool Number(std::string_view text, long long& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end;
}

std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    size_t at = 0;
    // The `<=` keeps empty parts: empty text gives one empty part, and "a\n" split at the line end
    // gives "a" and "". The parts are views into `text`, which must outlive them.
    while (at <= text.size()) {
        size_t next = text.find(by, at);
        if (next == std::string_view::npos) next = text.size();
        parts.push_back(text.substr(at, next - at));
        at = next + 1;
    }
    return parts;
}

// Reads the values of one "key v1 v2 ..." line into `out`, each within [low, high].
bool Values(const std::map<std::string_view, std::string_view>& lines, std::string_view key,
            std::initializer_list<std::pair<long long*, std::pair<long long, long long>>> out, std::string& why) {
    auto it = lines.find(key);
    if (it == lines.end()) {
        why = "no line '" + std::string(key) + "'";
        return false;
    }
    std::vector<std::string_view> words = Split(it->second, ' ');
    // The count must match before `words` is indexed below. A key with nothing after it still
    // yields one empty word, which Number then refuses.
    if (words.size() != out.size()) {
        why = "line '" + std::string(key) + "' holds " + std::to_string(words.size()) + " values, not " +
              std::to_string(out.size());
        return false;
    }
    size_t i = 0;
    for (const auto& [value, range] : out) {
        // Both bounds are inclusive. Values ahead of a bad one are already stored, so after false
        // the caller must discard them all.
        if (!Number(words[i], *value) || *value < range.first || *value > range.second) {
            why = "'" + std::string(key) + "' value '" + std::string(words[i]) + "' is not a number from " +
                  std::to_string(range.first) + " to " + std::to_string(range.second);
            return false;
        }
        ++i;
    }
    return true;
}

}  // namespace

uint32_t ShapeDigest(std::string_view shape) {
    uint32_t h = 2166136261u;
    // Going through unsigned char gives the same digest whether plain char is signed or not, and
    // the 32-bit product wraps by design. Any change here makes FitsShape refuse the levels
    // already saved.
    for (unsigned char c : shape) h = (h ^ c) * 16777619u;
    return h;
}

bool IsFaceId(int id) {
    // Four suits of sixteen ids, each numbered from 1: nine faces in the first three, seven in
    // the last.
    if (id < 1 || id > 63) return false;
    const int suit = id / 16, number = id % 16;
    // For example 25 is suit 1, number 9 and passes, 26 is number 10 and fails, and 16 fails with
    // number 0. In the last suit 55 passes and 56 does not.
    return number >= 1 && number <= (suit < 3 ? 9 : 7);
}

std::string SavedLevelText(const SavedLevel& l) {
    std::string t(kHeader);
    t += "\nmode " + std::to_string(l.mode);
    t += "\nlevel " + std::to_string(l.level);
    t += "\nshape " + std::to_string(l.tileCount) + " " + std::to_string(l.shape);
    t += "\nscore " + std::to_string(l.score);
    t += "\nhints " + std::to_string(l.hints);
    t += "\nreshuffles " + std::to_string(l.reshuffles);
    t += "\nstyle " + std::to_string(l.style);
    // NaN would pass through the clamp, so a value that is not finite becomes the cap before
    // rounding. A wait of 2.5 seconds is written as 2500.
    const float since = std::isfinite(l.sinceMatch) ? std::clamp(l.sinceMatch, 0.0f, 10000.0f) : 10000.0f;
    t += "\nseries " + std::to_string(l.series) + " " + std::to_string(std::lround(since * 1000.0f));
    t += "\ntiles";
    // Each tile brings its own leading space, giving "tiles 4:1 7:1". With no tiles left the line
    // is the bare key, which ReadSavedLevel refuses.
    for (const SavedTile& tile : l.tiles) t += " " + std::to_string(tile.cell) + ":" + std::to_string(tile.face);
    t += "\n";
    return t;
}

std::optional<SavedLevel> ReadSavedLevel(std::string_view text, std::string& why) {
    std::vector<std::string_view> rows = Split(text, '\n');
    // The text ends with a line break, so Split leaves one empty row at the end. Only that one is
    // removed; a further blank row becomes an empty key and is refused.
    if (!rows.empty() && rows.back().empty()) rows.pop_back();
    if (rows.empty() || rows[0] != kHeader) {
        why = "it does not begin with '" + std::string(kHeader) + "'";
        return std::nullopt;
    }
    std::map<std::string_view, std::string_view> lines;
    for (size_t i = 1; i < rows.size(); ++i) {
        const size_t space = rows[i].find(' ');
        const std::string_view key = rows[i].substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view() : rows[i].substr(space + 1);
        if (!lines.emplace(key, rest).second) {
            why = "line '" + std::string(key) + "' comes twice";
            return std::nullopt;
        }
    }
    // Read as long long so that the ranges are checked before the casts to narrower types. They
    // stay unset until their Values call succeeds, so nothing may use them before the whole chain
    // has passed.
    long long mode, level, tiles, shape, score, hints, reshuffles, style, series, sinceMs;
    if (!Values(lines, "mode", {{&mode, {0, 2}}}, why) || !Values(lines, "level", {{&level, {0, 9999}}}, why) ||
        !Values(lines, "shape", {{&tiles, {1, kMaxTiles}}, {&shape, {0, UINT32_MAX}}}, why) ||
        !Values(lines, "score", {{&score, {0, INT32_MAX}}}, why) ||
        !Values(lines, "hints", {{&hints, {0, kMaxCounter}}}, why) ||
        !Values(lines, "reshuffles", {{&reshuffles, {0, kMaxCounter}}}, why) ||
        !Values(lines, "style", {{&style, {0, kStyleCount - 1}}}, why) ||
        !Values(lines, "series", {{&series, {0, kMaxSeries}}, {&sinceMs, {0, kMaxSinceMatchMs}}}, why))
        return std::nullopt;
    // Eight keys were found above, so nine lines with "tiles" among them leave no room for an
    // unknown key.
    if (lines.size() != 9 || !lines.count("tiles")) {
        why = lines.count("tiles") ? "it holds lines of no meaning here" : "no line 'tiles'";
        return std::nullopt;
    }
    SavedLevel l;
    l.mode = static_cast<int>(mode);
    l.level = static_cast<int>(level);
    l.tileCount = static_cast<int>(tiles);
    l.shape = static_cast<uint32_t>(shape);
    l.score = static_cast<int>(score);
    l.hints = static_cast<int>(hints);
    l.reshuffles = static_cast<int>(reshuffles);
    l.style = static_cast<int>(style);
    l.series = static_cast<int>(series);
    l.sinceMatch = static_cast<float>(sinceMs) / 1000.0f;

    std::set<int> cells;
    std::map<int, int> faces;
    for (std::string_view word : Split(lines["tiles"], ' ')) {
        const size_t colon = word.find(':');
        long long cell, face;
        // The colon test must come first: npos + 1 wraps to 0, and the second substr would then
        // take the whole word as the face.
        if (colon == std::string_view::npos || !Number(word.substr(0, colon), cell) ||
            !Number(word.substr(colon + 1), face) || cell < 0 || cell >= tiles || !IsFaceId(static_cast<int>(face))) {
            why = "tile '" + std::string(word) + "' is not a cell below " + std::to_string(tiles) + " and a face";
            return std::nullopt;
        }
        if (!cells.insert(static_cast<int>(cell)).second) {
            why = "cell " + std::to_string(cell) + " comes twice";
            return std::nullopt;
        }
        ++faces[static_cast<int>(face)];
        l.tiles.push_back({static_cast<int>(cell), static_cast<int>(face)});
    }
    // The counts are final only after the last tile, so this waits for the loop to end. A face on
    // 6 tiles passes and one on 4 is refused.
    for (const auto& [face, count] : faces)
        if (count % 3 != 0) {
            why =
                "face " + std::to_string(face) + " is on " + std::to_string(count) + " tiles, not a multiple of three";
            return std::nullopt;
        }
    return l;
}

bool FitsShape(const SavedLevel& l, std::string_view shape, int tileCount, std::string& why) {
    if (tileCount != l.tileCount || ShapeDigest(shape) != l.shape) {
        // The index counts from 0, so index 4 is reported as level 5.
        why = "level " + std::to_string(l.level + 1) + " of mode " + std::to_string(l.mode) +
              " is no longer the level it was saved from";
        return false;
    }
    return true;
}

std::string LevelInPlay::Path() {
    const std::string& dir = engine::Application::persistentDataPath();
    // Without a data directory the bare name is used, relative to the working directory.
    if (dir.empty()) return kFileName;
    return (std::filesystem::path(dir) / kFileName).string();
}

bool LevelInPlay::Save(const SavedLevel& level) {
    // Said once while it keeps failing (a full disk), not at every match.
    static bool failing = false;
    std::string error;
    if (engine::WriteFileReplacing(Path(), SavedLevelText(level), error)) {
        // Two failures followed by two successes log two lines: one at the first failure and one
        // at the first success.
        if (failing) engine::Log::Info("The level in play is kept again");
        failing = false;
        return true;
    }
    if (!failing) engine::Log::Info("The level in play cannot be kept: " + error);
    failing = true;
    return false;
}

std::optional<SavedLevel> LevelInPlay::LoadText(std::string& why) {
    engine::FileText file = engine::ReadFileCapped(Path(), kMaxFileBytes);
    // Leaving `why` empty tells Load that nothing was saved, so it drops nothing and logs nothing.
    if (file.status == engine::ReadStatus::Missing) return std::nullopt;
    if (!file.ok()) {
        // The fallback text matters: with an empty `why`, Load would take an unreadable file for a
        // missing one.
        why = file.error.empty() ? "it cannot be read" : file.error;
        return std::nullopt;
    }
    return ReadSavedLevel(file.text, why);
}

void LevelInPlay::Drop(const std::string& why) {
    engine::Log::Info("Saved level dropped: " + why);
    Clear();
}

void LevelInPlay::Clear() {
    std::error_code ec;
    // With an error code passed in, remove reports a file that is not there as false with no
    // error, so clearing twice stays silent.
    if (!std::filesystem::remove(Path(), ec) && ec)
        engine::Log::Info("The saved level " + Path() + " cannot be removed: " + ec.message());
}

void LevelInPlay::ResetStatics() {
    Resume.reset();
    BoardTiles.clear();
    BoardSeries = 0;
    BoardSinceMatch = 10000;
}

}  // namespace state
