#pragma once
// The level in play, kept in a file of the data directory so that a game closed, killed or sent
// away in the middle of a level can go on with it: which level, the tiles left and their faces,
// the score, the counters and the quick-match series. The play scene writes it at each match
// and when the game goes away, removes it when the level ends or is left, and the menu offers
// it as Continue.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace state {

struct SavedTile {
    int cell = 0;  // the tile's cell number in the level's table
    int face = 0;  // its face id
    bool operator==(const SavedTile&) const = default;
};

struct SavedLevel {
    int mode = 0;   // SelChallenge
    int level = 0;  // level index in the mode's table
    // The level's tile count and a digest of its shape string as the table held them: a table
    // changed by an update no longer matches.
    int tileCount = 0;
    uint32_t shape = 0;
    int score = 0;
    int hints = 0;
    int reshuffles = 0;
    int style = 0;                 // the style it was played in; a continued level takes the menu's choice
    int series = 0;                // quick matches in the series so far
    float sinceMatch = 10000;      // seconds since the last match
    std::vector<SavedTile> tiles;  // the tiles left, by cell
    bool operator==(const SavedLevel&) const = default;
};

// A digest of a level's shape string (FNV-1a).
uint32_t ShapeDigest(std::string_view shape);
// One of the 34 face ids a deal uses.
bool IsFaceId(int id);

std::string SavedLevelText(const SavedLevel& level);
// The level written in `text`, or none with `why` saying what is wrong with it. Every value is
// checked: counts in range, cells once each and below the tile count, faces known and each on a
// multiple of three tiles (a board that could never be cleared is refused).
std::optional<SavedLevel> ReadSavedLevel(std::string_view text, std::string& why);
// Whether the level still fits the table's shape string of its mode and index; `why` if not.
bool FitsShape(const SavedLevel& level, std::string_view shape, int tileCount, std::string& why);

// The file and the level handed from the menu's Continue to the play scene.
class LevelInPlay {
public:
    static constexpr const char* kFileName = "level-in-play.txt";
    static std::string Path();

    // Written whole or not at all (a crash leaves the old file or the new one). False, with a
    // log line, when it could not be written.
    static bool Save(const SavedLevel& level);
    // The saved level, or none. A file that is damaged is removed, with one log line; so is one
    // that `fits` refuses (its answer is the reason, empty when it fits).
    template <class Fits>
    static std::optional<SavedLevel> Load(Fits fits) {
        std::string why;
        std::optional<SavedLevel> level = LoadText(why);
        if (level && why.empty()) why = fits(*level);
        if (!why.empty()) {
            Drop(why);
            return std::nullopt;
        }
        return level;
    }
    static void Clear();

    // Set by the menu's Continue for the play scene that it loads; the play scene takes it.
    inline static std::optional<SavedLevel> Resume;
    // The board's tiles as they stand and its series, kept by the board after its build, at
    // each match and each frame, for the play scene to save.
    inline static std::vector<SavedTile> BoardTiles;
    inline static int BoardSeries = 0;
    inline static float BoardSinceMatch = 10000;

    static void ResetStatics();

private:
    static std::optional<SavedLevel> LoadText(std::string& why);
    static void Drop(const std::string& why);
};

}  // namespace state
