/*
 * Connects the game's storage, log, language and sound to the page through a handful of C
 * functions. Strings go out as C pointers and come back as heap memory that is copied and freed
 * here, while integer results become flags or counts.
 */
#include "platform/web/Browser.h"

#include <cstdlib>

#include "engine/Log.h"

extern "C" {
char* tritile_slot_read(const char* name);
int tritile_slot_write(const char* name, const char* text);
void tritile_slot_remove(const char* name);
int tritile_keep_files(const char* dir);
void tritile_console(int level, const char* text);
char* tritile_browser_language();
int tritile_resume_audio();
}

namespace platform::web {

namespace {
// Takes ownership of p, which must be freeable with free. Null becomes nullopt, so a missing text
// stays distinct from an empty one.
std::optional<std::string> TakeString(char* p) {
    if (!p) return std::nullopt;
    std::string s(p);
    std::free(p);
    return s;
}
}  // namespace

std::optional<std::string> BrowserSlots::Read(const std::string& name) const {
    return TakeString(tritile_slot_read(name.c_str()));
}

bool BrowserSlots::Write(const std::string& name, const std::string& text) {
    // Only a pointer crosses, so text after an embedded zero byte is lost.
    return tritile_slot_write(name.c_str(), text.c_str()) != 0;
}

void BrowserSlots::Remove(const std::string& name) { tritile_slot_remove(name.c_str()); }

std::shared_ptr<engine::PreferenceStore> OpenBrowserPreferenceStore() {
    return std::make_shared<KeyValuePreferenceStore>(std::make_shared<BrowserSlots>(), kPreferenceSlot);
}

int KeepDataFiles(const std::string& dir) { return tritile_keep_files(dir.c_str()); }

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
