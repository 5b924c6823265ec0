// The level reader and checker: any file text is a level string, a clear error, or a report
// of the rules it breaks; the reachability search runs on what decodes.
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "levels/LevelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string level, error;
    if (!levels::LevelStringFromFileText(std::string_view(reinterpret_cast<const char*>(data), size), level, error))
        return 0;
    levels::LevelReport report = levels::CheckLevel(level);
    if (report.TileCount < 0) __builtin_trap();
    return 0;
}
