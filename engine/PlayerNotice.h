#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Short lines the player must see over whatever scene is showing, such as progress that
// cannot be saved. Each source (the preference store ...) sets and clears its own line; the
// interface shows them all, one a line, until they are cleared.
class PlayerNotice {
public:
    static void Set(const std::string& source, const std::string& text);
    static void Clear(const std::string& source);
    // Every line set, in the order of their sources' names; empty when there is none.
    static std::string Text();
    // Changes whenever the lines do, so a view reads Text() only after a change.
    static uint64_t Version();
    static void ClearAll();  // tests
};

}  // namespace engine
