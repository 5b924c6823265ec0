#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/PreferenceStore.h"

namespace platform {

// A place that keeps named texts across runs, one write at a time and synchronously: the
// browser's localStorage, or a map in tests.
class TextSlots {
public:
    virtual ~TextSlots() = default;
    virtual std::optional<std::string> Read(const std::string& name) const = 0;
    // False when the text could not be kept (storage full, storage refused).
    virtual bool Write(const std::string& name, const std::string& text) = 0;
    virtual void Remove(const std::string& name) = 0;
};

class MemoryTextSlots : public TextSlots {
public:
    std::optional<std::string> Read(const std::string& name) const override;
    bool Write(const std::string& name, const std::string& text) override;
    void Remove(const std::string& name) override { slots.erase(name); }
    std::map<std::string, std::string> slots;
    bool refuseWrites = false;  // as a full storage does
};

// Player settings and records as one text in one slot:
//   tritile-prefs 1
//   <key>\t<value>
// one line a key, keys escaped (%, tab and line breaks as %XX). Every SetInt rewrites the
// slot before it returns, so what was set survives a closed tab or a crash. A value that could
// not be written is answered from memory and written with the next SetInt. A slot that is not
// in this form is copied aside to "<slot>.corrupt-<UTC time>" with one line on the log, and
// the store starts empty.
class KeyValuePreferenceStore : public engine::PreferenceStore {
public:
    KeyValuePreferenceStore(std::shared_ptr<TextSlots> slots, std::string slot);

    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;

    const std::string& SetAsideSlot() const { return setAside_; }
    // The slot's text for the values held; Parse reads it back (empty reason on success).
    static std::string Format(const std::map<std::string, int>& values);
    static std::string Parse(const std::string& text, std::map<std::string, int>& values);

    static constexpr const char* kHeader = "tritile-prefs 1";

private:
    std::shared_ptr<TextSlots> slots_;
    std::string slot_;
    std::string setAside_;
    std::map<std::string, int> values_;
    bool failing_ = false;
};

}  // namespace platform
