#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"

namespace platform {

// What became of a write: kept, or not kept because the storage is full or refused it.
enum class SlotWrite { Kept, Full, Refused };

// A place that keeps named texts across runs, one write at a time and synchronously: the
// browser's localStorage, or a map in tests.
class TextSlots {
public:
    virtual ~TextSlots() = default;
    virtual std::optional<std::string> Read(const std::string& name) const = 0;
    virtual SlotWrite Write(const std::string& name, const std::string& text) = 0;
    virtual void Remove(const std::string& name) = 0;
    // Every name that starts with `prefix`, in sorted order.
    virtual std::vector<std::string> Names(const std::string& prefix) const = 0;
};

class MemoryTextSlots : public TextSlots {
public:
    std::optional<std::string> Read(const std::string& name) const override;
    SlotWrite Write(const std::string& name, const std::string& text) override;
    void Remove(const std::string& name) override { slots.erase(name); }
    std::vector<std::string> Names(const std::string& prefix) const override;
    std::map<std::string, std::string> slots;
    SlotWrite answer = SlotWrite::Kept;  // Full or Refused: as a storage that will not keep it
};

// Player settings and records as one text in one slot:
//   tritile-prefs 1
//   <key>\t<value>
// one line a key, keys escaped (%, tab and line breaks as %XX). Every SetInt rewrites the
// slot before it returns, so what was set survives a closed tab or a crash.
//
// Other writers (a second tab) share the slot: each write reads it again and merges key by
// key, so their values are kept. A key for which `largerWins` holds (records, counters) keeps
// the larger of the two values; any other key keeps the latest change. Reload takes in what
// another writer stored.
//
// Values that could not be written are answered from memory and written again with the next
// SetInt or RetryPendingWrites; meanwhile the player is told through engine::PlayerNotice.
// A slot that is not in this form is copied aside to "<slot>.corrupt-<UTC time>" with one
// line on the log, and the store starts empty.
class KeyValuePreferenceStore : public engine::PreferenceStore {
public:
    using LargerWins = std::function<bool(const std::string& key)>;
    KeyValuePreferenceStore(std::shared_ptr<TextSlots> slots, std::string slot, LargerWins largerWins = {});

    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;
    // Against the values stored now, so another tab's count is not lost.
    int RaiseInt(const std::string& key, int value) override;
    int IncrementInt(const std::string& key, int limit) override;
    void RetryPendingWrites() override;

    // Takes in what other writers stored since; true when a value changed.
    bool Reload();
    size_t PendingWrites() const { return pending_.size(); }

    const std::string& SetAsideSlot() const { return setAside_; }
    // The slot's text for the values held; Parse reads it back (empty reason on success).
    static std::string Format(const std::map<std::string, int>& values);
    static std::string Parse(const std::string& text, std::map<std::string, int>& values);

    static constexpr const char* kHeader = "tritile-prefs 1";

private:
    bool Merge(const std::map<std::string, int>& stored);
    std::map<std::string, int> ReadStored();
    void SetAside(const std::string& text, const std::string& reason);
    void Save();

    std::shared_ptr<TextSlots> slots_;
    std::string slot_;
    LargerWins largerWins_;
    std::string setAside_;
    std::map<std::string, int> values_;
    std::set<std::string> pending_;  // set here, not yet in the slot
    bool failing_ = false;
};

}  // namespace platform
