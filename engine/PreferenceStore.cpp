/*
 * Holds the one installed preference store behind a shared slot, along with a store that keeps its
 * values in memory only.
 */
#include "engine/PreferenceStore.h"

namespace engine {

namespace {
std::shared_ptr<PreferenceStore>& Slot() {
    static std::shared_ptr<PreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    return store;
}
}  // namespace

PreferenceStore& PreferenceStore::Current() { return *Slot(); }

void PreferenceStore::Install(std::shared_ptr<PreferenceStore> store) {
    // Null installs a fresh, empty memory store, so Current always has something to refer to.
    // References taken from Current earlier may dangle after this.
    Slot() = store ? std::move(store) : std::make_shared<MemoryPreferenceStore>();
}

int MemoryPreferenceStore::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) { values_[key] = value; }

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

}  // namespace engine
