#pragma once
#include <ctime>
#include <string>

namespace platform {

// The current UTC time as 20260101T120000, the suffix that keeps set-aside store files apart
// and sorts them by when they were moved.
inline std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

}  // namespace platform
