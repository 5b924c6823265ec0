/*
 * Moves level text between disk and memory: capped reads with failures mapped to `LevelFileError`,
 * a filter that yields tile records, and a writer that builds the whole text before replacing the
 * file. Trimming on reading undoes the quoting that `EditorLine` adds.
 */
#include "levels/EditorFile.h"

#include "engine/SafeFile.h"

#include <filesystem>
#include <system_error>

namespace levels {

LevelFileError ReadLevelFile(const std::string& path, std::string& text) {
    text.clear();
    engine::FileText file = engine::ReadFileCapped(path, kMaxLevelFileBytes);
    switch (file.status) {
        case engine::ReadStatus::Ok: text = std::move(file.text); return LevelFileError::None;
        case engine::ReadStatus::Missing: return LevelFileError::Missing;
        case engine::ReadStatus::NotAFile: {
            std::error_code ec;
            // If this query itself fails it yields false, so the answer is NotAFile.
            return std::filesystem::is_directory(path, ec) ? LevelFileError::Directory : LevelFileError::NotAFile;
        }
        case engine::ReadStatus::TooLarge: return LevelFileError::TooLarge;
        case engine::ReadStatus::Failed: break;
    }
    return LevelFileError::CannotOpen;
}

// The records are views into `text`, so its buffer must outlive them.
std::vector<std::string_view> EditorRecordLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    constexpr std::string_view kTrim = "\" +\r\t'z";
    std::vector<std::string_view> records;
    for (std::string_view line : SplitString(text, '\n')) {
        // Tested before trimming: a "/" after leading spaces does not make a comment here.
        if (line.empty() || line.front() == '/') continue;
        const std::size_t first = line.find_first_not_of(kTrim);
        if (first == std::string_view::npos) continue;
        // A line ending in *"+ loses the quote and plus but stops at the "*".
        line = line.substr(first, line.find_last_not_of(kTrim) - first + 1);
        if (line.size() < 30 || SplitString(line, ',').size() < 8) continue;
        records.push_back(line);
    }
    return records;
}

std::string EditorLine(const StoredTile& tile) { return "\"" + TileRecordText(tile) + "*\"+\n"; }

bool WriteEditorFile(const std::string& path, const std::vector<StoredTile>& tiles, std::string& error) {
    std::string text;
    for (const StoredTile& tile : tiles) text += EditorLine(tile);
    std::string why;
    // `error` is set only on failure; an empty tile list writes an empty file.
    if (!engine::WriteFileReplacing(path, text, why)) {
        error = "cannot write " + path + " (" + why + ")";
        return false;
    }
    return true;
}

}  // namespace levels
