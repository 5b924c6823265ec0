// What a page finds in the browser's storage at its start, as another build, another tab or a
// hand at the developer tools may leave it: the input is the preference slot's text and then,
// NUL-separated, names and texts of stored files. The restore must keep every good file,
// move each bad one aside and go on; the store must open, read and write.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "fuzz/FuzzSupport.h"
#include "platform/KeyValuePreferenceStore.h"
#include "platform/StoredFiles.h"
#include "state/StoredRanges.h"

namespace sf = platform::stored_files;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tritile-fuzz-stored-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) abort();
        return tmpl;
    }();
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path(), ec);

    std::vector<std::string> parts = fuzz::Split(fuzz::Text(data, size));
    auto slots = std::make_shared<platform::MemoryTextSlots>();
    slots->slots["tritile/prefs"] = parts[0];
    for (size_t i = 1; i + 1 < parts.size(); i += 2) slots->slots[sf::kFilePrefix + parts[i]] = parts[i + 1];
    const size_t stored = slots->Names(sf::kFilePrefix).size();

    sf::Restored r = sf::Restore(*slots, dir);
    if (static_cast<size_t>(r.files + r.dropped) != stored) __builtin_trap();
    // What stays in place is a good name whose file holds its bytes.
    const std::vector<std::string> kept = slots->Names(sf::kFilePrefix);
    if (kept.size() != static_cast<size_t>(r.files)) __builtin_trap();
    for (const std::string& slot : kept) {
        const std::string name = slot.substr(std::string(sf::kFilePrefix).size());
        if (!sf::CheckName(name).empty()) __builtin_trap();
        std::ifstream in(std::filesystem::path(dir) / name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto expected = sf::Decode(slots->slots.at(slot), nullptr);
        if (!expected || bytes.str() != *expected) __builtin_trap();
    }

    platform::KeyValuePreferenceStore store(slots, "tritile/prefs", state::LargerWins);
    const int style = store.GetInt("SelStyle") == 1 ? 2 : 1;
    store.SetInt("SelStyle", style);
    store.SetInt("RecordScoreC0_0", 5);
    platform::KeyValuePreferenceStore again(slots, "tritile/prefs", state::LargerWins);
    if (again.GetInt("SelStyle") != style || again.GetInt("RecordScoreC0_0") < 5) __builtin_trap();
    if (!again.SetAsideSlot().empty()) __builtin_trap();  // what the store wrote reads back clean
    return 0;
}
