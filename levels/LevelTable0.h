#pragma once

namespace levels {

// Level shapes of one mode, generated at build time (tools/levelgen).
class LevelTable0 {
public:
    static const char* const TabDef0[];
    static const int Count;
};

}  // namespace levels
