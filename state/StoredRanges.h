#pragma once
#include <memory>
#include <string>

#include "engine/PreferenceStore.h"

// What each stored key may hold, and how two copies of it are merged: in one table
// (StoredRanges.cpp) beside the key names of RecordKeys.h.
//
// A value outside its range (a hand-edited store, a store of some other build) is repaired as
// it is read: a setting goes back to what a fresh store reads, a counter or record is held at
// the nearest bound. Records, win counts, finished-game counts and the frontier only grow, so
// of two copies the larger holds; for a setting the latest change holds.
namespace state {

int RepairStored(const std::string& key, int value);
bool LargerWins(const std::string& key);

// The store the game reads through: every read repaired, everything else passed on.
std::shared_ptr<engine::PreferenceStore> WithStoredRanges(std::shared_ptr<engine::PreferenceStore> store);

}  // namespace state
