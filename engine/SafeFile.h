#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Reading and writing the small files the game keeps or is given (settings, the consent
// answer, the editor file, scripts), so that what sits at their names cannot hang, exhaust or
// redirect the game.

enum class ReadStatus { Ok, Missing, NotAFile, TooLarge, Failed };

struct FileText {
    ReadStatus status = ReadStatus::Failed;
    std::string text;   // the whole file when Ok
    std::string error;  // a sentence naming the file and the trouble, empty when Ok or Missing
    bool ok() const { return status == ReadStatus::Ok; }
};

// The largest asset file (picture, sound, font, glyph table) the game reads.
constexpr size_t kMaxAssetBytes = size_t{64} << 20;

// Reads a whole regular file of at most `maxBytes`, following links, without waiting on a
// FIFO or a device: anything but a plain file is refused (NotAFile), a larger one is refused
// before it is read (TooLarge).
FileText ReadFileCapped(const std::string& path, size_t maxBytes);

// Replaces the file at `path` with `bytes` so that a crash leaves the old file or the new one
// and a link planted at the name (or at any temporary name) is never followed: the bytes go to
// a new file of a unique name created exclusively beside it, which is synced, renamed over
// `path` (replacing a link there, not its target) and the directory synced; temporary files
// of the name left by a killed writer are removed once they are old. False and an
// `error` sentence when it could not be done; the old file is then untouched.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& error);

// Removes the temporary files that WriteFileReplacing left in `dir` when its writer was
// killed before the rename (of the file `name` only, or of any name when empty): those older
// than kStaleTemporarySeconds, which no running writer can still be filling.
void RemoveStaleTemporaries(const std::string& dir, const std::string& name = "");
constexpr long kStaleTemporarySeconds = 600;

// Opens `path` for appending, creating it (mode 0644) if missing, without following a link
// at the name and without waiting on a FIFO; -1 and an `error` sentence when it is not a
// regular file or cannot be opened. The caller closes the descriptor.
int OpenForAppend(const std::string& path, std::string& error);

// Why the file at `path` must not be opened as the game's own: anything but a plain file (a
// directory, a symbolic link, a device, a FIFO), a file of more than one name (a hard link,
// whose other name would be written too) or one that belongs to another user (which this user
// may not be able to write, as after a run as root). Empty when it may, or when it is missing.
std::string WhyNotOwnPlainFile(const std::string& path);

// Renames `path` to `<path>.aside-<UTC time>` (with a number when that is taken) without
// following anything at either name. The new name, or empty with `error` set.
std::string MoveAside(const std::string& path, std::string& error);

}  // namespace engine
