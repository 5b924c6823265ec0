#pragma once
// What the fuzz targets share: a quiet log, and inputs split into parts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace fuzz {

inline void QuietLog() {
    static bool done = [] {
        engine::Log::SetStderr(false);
        return true;
    }();
    (void)done;
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Splits at NUL bytes: a command line's words, or a file and its side file.
inline std::vector<std::string> Split(const std::string& text, char at = '\0') {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == at) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

}  // namespace fuzz
