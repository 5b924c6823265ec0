/*
 * Holds the process-wide preference store and an in-memory implementation that serves until
 * another is installed. The raise and increment operations are built on the virtual GetInt and
 * SetInt, so a store gets them by supplying those two.
 */
#include "engine/PreferenceStore.h"

#include <algorithm>

namespace engine {

namespace {
std::shared_ptr<PreferenceStore>& Slot() {
    static std::shared_ptr<PreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    return store;
}
}  // namespace

int PreferenceStore::RaiseInt(const std::string& key, int value) {
    const int stored = GetInt(key);
    if (stored >= value) return stored;
    SetInt(key, value);
    return value;
}

int PreferenceStore::IncrementInt(const std::string& key, int limit) {
    // Testing the limit before adding keeps the sum from overflowing; with limit 3, a stored -4
    // becomes 1, and a stored 3 is returned unwritten.
    const int stored = std::max(GetInt(key), 0);
    if (stored >= limit) return stored;
    SetInt(key, stored + 1);
    return stored + 1;
}

PreferenceStore& PreferenceStore::Current() { return *Slot(); }

void PreferenceStore::Install(std::shared_ptr<PreferenceStore> store) {
    Slot() = store ? std::move(store) : std::make_shared<MemoryPreferenceStore>();
}

int MemoryPreferenceStore::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) { values_[key] = value; }

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

}  // namespace engine
