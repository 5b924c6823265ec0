#include "platform/web/Browser.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "engine/PlayerNotice.h"
#include "platform/SqlitePreferenceStore.h"  // the desktop's notice texts, shown here alike
#include "platform/StoredFiles.h"
#include "platform/web/WebApp.h"

extern "C" {
char* tritile_slot_read(const char* name);
int tritile_slot_write(const char* name, const char* text);
void tritile_slot_remove(const char* name);
char* tritile_slot_names(const char* prefix);
int tritile_storage_lasting();
void tritile_watch_store(const char* slot);
int tritile_keep_files(const char* dir);
void tritile_console(int level, const char* text);
char* tritile_browser_language();
int tritile_resume_audio();
}

namespace platform::web {

namespace {
std::optional<std::string> TakeString(char* p) {
    if (!p) return std::nullopt;
    std::string s(p);
    std::free(p);
    return s;
}

// The page's store and what to do when another tab changed it, for the page's events.
struct Watched {
    std::weak_ptr<KeyValuePreferenceStore> store;
    std::function<void()> changed;
};
Watched& TheWatched() {
    static Watched watched;
    return watched;
}
}  // namespace

std::optional<std::string> BrowserSlots::Read(const std::string& name) const {
    return TakeString(tritile_slot_read(name.c_str()));
}

SlotWrite BrowserSlots::Write(const std::string& name, const std::string& text) {
    switch (tritile_slot_write(name.c_str(), text.c_str())) {
        case 1: return SlotWrite::Kept;
        case 2: return SlotWrite::Full;
        default: return SlotWrite::Refused;
    }
}

void BrowserSlots::Remove(const std::string& name) { tritile_slot_remove(name.c_str()); }

std::vector<std::string> BrowserSlots::Names(const std::string& prefix) const {
    // Each name ends with a NUL; names that hold one never reach here.
    std::vector<std::string> names;
    char* list = tritile_slot_names(prefix.c_str());
    if (!list) return names;
    for (const char* p = list; *p; p += std::strlen(p) + 1) names.emplace_back(p);
    std::free(list);
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<engine::PreferenceStore> OpenBrowserPreferenceStore(KeyValuePreferenceStore::LargerWins largerWins,
                                                                    std::function<void()> changed) {
    auto store = std::make_shared<KeyValuePreferenceStore>(std::make_shared<BrowserSlots>(), kPreferenceSlot,
                                                           std::move(largerWins));
    TheWatched() = {store, std::move(changed)};
    tritile_watch_store(kPreferenceSlot);
    // Said from the start, not only at the first write.
    if (!tritile_storage_lasting())
        engine::PlayerNotice::Set(SqlitePreferenceStore::kNoticeSource, SqlitePreferenceStore::kCannotSaveNotice);
    return store;
}

int KeepDataFiles(const std::string& dir) {
    BrowserSlots slots;
    const int restored = stored_files::Restore(slots, dir).files;
    tritile_keep_files(dir.c_str());
    return restored;
}

// Call it once: each call adds another sink.
void LogToConsole() {
    engine::Log::SetStderr(false);
    engine::Log::AddSink([](const engine::LogLine& line) {
        tritile_console(line.level == engine::LogLevel::Error ? 1 : 0, line.text.c_str());
    });
}

std::string BrowserLocale() { return TakeString(tritile_browser_language()).value_or(""); }

bool ResumeAudio() { return tritile_resume_audio() != 0; }

}  // namespace platform::web

// The page's events (platform/web/library_tritile.js): another tab wrote the store, or this
// page is being hidden and what could not be saved gets another try.
extern "C" EMSCRIPTEN_KEEPALIVE void tritile_store_changed() {
    auto& watched = platform::web::TheWatched();
    auto store = watched.store.lock();
    if (store && store->Reload() && watched.changed) watched.changed();
    platform::web::WakePage();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tritile_store_flush() {
    if (auto store = platform::web::TheWatched().store.lock()) store->RetryPendingWrites();
}
