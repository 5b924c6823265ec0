#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/KeyValuePreferenceStore.h"

namespace platform::web {

// The browser's localStorage as named texts (a map for the page's life where storage is off).
class BrowserSlots : public TextSlots {
public:
    std::optional<std::string> Read(const std::string& name) const override;
    SlotWrite Write(const std::string& name, const std::string& text) override;
    void Remove(const std::string& name) override;
    std::vector<std::string> Names(const std::string& prefix) const override;
};

// The preference store of the page: one slot of localStorage, written on every change and
// merged with what other tabs wrote (see KeyValuePreferenceStore). It takes in another tab's
// writes as the browser reports them, and writes what is pending again when the page is
// hidden; `changed` runs after another tab's values were taken in.
std::shared_ptr<engine::PreferenceStore> OpenBrowserPreferenceStore(KeyValuePreferenceStore::LargerWins largerWins,
                                                                    std::function<void()> changed);
inline constexpr const char* kPreferenceSlot = "tritile/prefs";

// Restores the files of the data directory kept in storage and keeps every later change to
// them (written, renamed, removed) as it happens. Returns the number of files restored.
int KeepDataFiles(const std::string& dir);

// Log lines go to the browser's console (errors as console.error) instead of standard error.
void LogToConsole();

// The browser's first preferred language as a locale ("zh_TW", "en_US"), empty if none.
std::string BrowserLocale();

// Asks the page's audio to start (browsers allow it only from a gesture). True once it runs or
// when there is nothing to start.
bool ResumeAudio();

}  // namespace platform::web
