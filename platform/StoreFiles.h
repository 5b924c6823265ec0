#pragma once
#include <string>
#include <vector>

namespace platform {

// Checks on the files of an SQLite store made before SQLite opens them: SQLite takes a
// missing or unreadable write-ahead log as empty and removes it when the last connection
// closes, so damage there would be "repaired" by losing the records it holds.

// A side file (`-wal`, `-shm`, `-journal`) that is not a plain file: a directory, a symbolic
// link, a device. It is renamed to `<side file>.aside-<UTC time>` so the store itself can be
// used; returns one sentence per file moved. Throws StoreError when one cannot be moved.
std::vector<std::string> MoveOddSideFiles(const std::string& path);

// Why the store at `path` and its write-ahead log cannot be taken as they are, or an empty text.
// Found: a main file shorter than its header (or missing) while the log holds data; a log whose
// header is not an SQLite log header; a log written for another database (another page size,
// or a first page of another application). `applicationId` is the id this game's stores carry.
std::string DamageBeforeOpen(const std::string& path, int applicationId);

}  // namespace platform
