#include "levels/EditorFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

LevelFileError ReadLevelFile(const std::string& path, std::string& text) {
  text.clear();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return LevelFileError::Missing;
  if (std::filesystem::is_directory(path, ec)) return LevelFileError::Directory;
  std::ifstream in(path, std::ios::binary);
  if (!in) return LevelFileError::CannotOpen;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk), in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxLevelFileBytes) {
      text.clear();
      return LevelFileError::TooLarge;
    }
  }
  if (in.bad()) return LevelFileError::CannotRead;
  return LevelFileError::None;
}

std::vector<std::string_view> EditorRecordLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  constexpr std::string_view kTrim = "\" +\r\t'z";
  std::vector<std::string_view> records;
  for (std::string_view line : SplitString(text, '\n')) {
    if (line.empty() || line.front() == '/') continue;
    const std::size_t first = line.find_first_not_of(kTrim);
    if (first == std::string_view::npos) continue;
    line = line.substr(first, line.find_last_not_of(kTrim) - first + 1);
    if (line.size() < 30 || SplitString(line, ',').size() < 8) continue;
    records.push_back(line);
  }
  return records;
}

std::string EditorLine(const StoredTile& tile) { return "\"" + TileRecordText(tile) + "*\"+\n"; }

bool WriteEditorFile(const std::string& path, const std::vector<StoredTile>& tiles, std::string& error) {
  const std::string temp = path + ".tmp";
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + temp;
    return false;
  }
  for (const StoredTile& tile : tiles) out << EditorLine(tile);
  out.close();
  std::error_code ec;
  if (!out) {
    error = "cannot write " + temp;
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot replace " + path + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}
