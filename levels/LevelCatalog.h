#pragma once

namespace levels {

// What each generated level is: its shape family and the parameters it was built with.
// Kept beside the tables so tests and tools can reason about variety without guessing
// from coordinates.
struct LevelInfo {
    const char* Family;
    const char* Variant;
};

class LevelCatalog {
public:
    static const LevelInfo Table0[];   // parallel to LevelTable0::TabDef0
    static const LevelInfo TableC0[];  // parallel to LevelTableC0::TabDef0
    static const LevelInfo TableC1[];  // parallel to LevelTableC1::TabDef0
};

}  // namespace levels
