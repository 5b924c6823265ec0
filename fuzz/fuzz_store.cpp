// Opening a damaged store: the input is the main file, and after a NUL its write-ahead log,
// as a crash, a disk or another program may leave them. The store must open (setting aside
// what it cannot use) and then read and write.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz/FuzzSupport.h"
#include "platform/SqlitePreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tritile-fuzz-store-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) abort();
        return tmpl;
    }();
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path(), ec);
    std::string text = fuzz::Text(data, size);
    size_t nul = text.find('\0');
    const std::string path = dir + "/prefs.sqlite3";
    std::ofstream(path, std::ios::binary) << text.substr(0, nul);
    if (nul != std::string::npos) std::ofstream(path + "-wal", std::ios::binary) << text.substr(nul + 1);
    try {
        auto store = platform::SqlitePreferenceStore::Open(path);
        int style = store->GetInt("SelStyle");
        store->SetInt("SelStyle", style + 1 > 2 ? 0 : style + 1);
        if (store->GetInt("SelStyle") != (style + 1 > 2 ? 0 : style + 1)) __builtin_trap();
        (void)store->HasKey("RecordRunMaxC0");
    } catch (const platform::StoreError&) {
        // A file that can be neither used nor moved aside is a clear error, not a crash.
    }
    return 0;
}
