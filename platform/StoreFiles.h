#pragma once
#include <string>
#include <vector>

namespace platform {

// Checks on the files of an SQLite store made before SQLite opens them: SQLite takes a
// missing or unreadable write-ahead log as empty and removes it when the last connection
// closes, so damage there would be "repaired" by losing the records it holds.

struct OddFiles {
    std::vector<std::string> lines;  // one sentence per file moved, for the log
    std::string mainMovedTo;         // where the store itself went; empty when it stayed
};

// Files at the store's names that SQLite must not open: anything but a plain file (a
// directory, a symbolic link, a device, a FIFO), a file with more than one name (a hard link,
// whose other name SQLite would write too), one owned by another user (which this user may
// not be able to write, as after a run as root), and any rollback journal (a store in WAL
// mode has none of its own; SQLite would play a foreign one back into the store). Each is
// renamed to `<name>.aside-<UTC time>`, not followed; a side file going aside leaves the store
// as it is. Throws StoreError when one cannot be moved.
OddFiles MoveAsideOddFiles(const std::string& path);

// Why the store at `path` and its write-ahead log cannot be taken as they are, or an empty text.
// Found: a main file shorter than its header (or missing) while the log holds data; a log whose
// header is not an SQLite log header; a log written for another database (another page size,
// or a first page of another application). `applicationId` is the id this game's stores carry.
std::string DamageBeforeOpen(const std::string& path, int applicationId);

}  // namespace platform
