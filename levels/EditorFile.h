#pragma once
// The level editor's file and level files in general: reading one whole, picking the tile
// records out of the editor's lines, and writing the editor's lines.
//
// The editor's file holds one quoted record per line followed by "+"; lines starting with
// "/" are comments. Its lines joined and followed by "z" give a level string.

#include "levels/LevelFormat.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace levels {

inline constexpr const char* kEditorFileName = "mjdefs.txt";

// A level file is a few kilobytes; a device such as /dev/zero must not take all memory.
inline constexpr std::size_t kMaxLevelFileBytes = std::size_t{16} << 20;

enum class LevelFileError { None, Missing, Directory, NotAFile, CannotOpen, TooLarge, CannotRead };

// Reads the whole file into `text`; on failure says why. Only a plain file (or a link to one)
// is read, without waiting on a FIFO, and one larger than kMaxLevelFileBytes is refused before
// it is read.
LevelFileError ReadLevelFile(const std::string& path, std::string& text);

// The tile records of the editor's file text, in order. A line counts when it is not
// empty, does not start with "/", and, with quotes, spaces, "+", carriage returns, tabs,
// apostrophes and "z" trimmed from both ends, is still 30 characters or more and splits at
// "," into at least 8 fields. The trimmed record keeps its "*", which the field rule reads
// past. A byte-order mark at the start of the text is skipped.
std::vector<std::string_view> EditorRecordLines(std::string_view text);

// One line of the editor's file: the record in double quotes, its "*" inside them, then "+".
std::string EditorLine(const StoredTile& tile);

// Writes the tiles as the editor's file at `path`. The lines go to a new file of a unique
// name beside it, created exclusively, synced and renamed over it, so a failed save never
// leaves a half-written file in place of a good one and a link planted at the name (or at a
// temporary name) is replaced, never written through. Returns false with a message
// ("cannot write ...") otherwise.
bool WriteEditorFile(const std::string& path, const std::vector<StoredTile>& tiles, std::string& error);

}  // namespace levels
