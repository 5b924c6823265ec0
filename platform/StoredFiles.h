#pragma once
#include <optional>
#include <string>

#include "platform/KeyValuePreferenceStore.h"

// The data directory's files as the browser keeps them between visits: one slot a file, named
// kFilePrefix + the file's path under the directory, holding "b64:" + its bytes in base64.
namespace platform::stored_files {

inline constexpr const char* kFilePrefix = "tritile/file/";
inline constexpr const char* kDamagedPrefix = "tritile/damaged/";

// Why `name` cannot be a file under the data directory ("", ".", "..", "a//b", "x/", a
// control character ...), or empty when it can.
std::string CheckName(const std::string& name);

std::string Encode(const std::string& bytes);
// The bytes a slot's text holds; nullopt with the reason in `why` when it holds none.
std::optional<std::string> Decode(const std::string& text, std::string* why);

struct Restored {
    int files = 0;    // written into the directory
    int dropped = 0;  // moved to kDamagedPrefix, one error line each
};

// Writes every kept file into `dir`. A slot whose name cannot be a file, whose text holds no
// bytes, whose name lies inside another kept file's (both "a" and "a/b": the first in sorted
// order is kept) or whose file cannot be written is moved aside with one line on the log, and
// the rest go on.
Restored Restore(TextSlots& slots, const std::string& dir);

}  // namespace platform::stored_files
