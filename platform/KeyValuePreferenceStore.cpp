/*
 * Keeps integer settings in a map in memory and mirrors the whole map as one text in a named slot
 * that other writers may change too. Lookups are answered from the map alone. A change goes into
 * the map and is marked pending, then Save reads the slot, merges it key by key and writes the
 * full result back. The marks go only once the slot has kept the text, so a failed write leaves
 * them for a later Save. Text that does not parse is taken out of the slot and counts as empty,
 * while values already in memory stay.
 */
#include "platform/KeyValuePreferenceStore.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/PlayerNotice.h"
#include "platform/SqlitePreferenceStore.h"  // the desktop's notice texts, shown here alike
#include "platform/UtcStamp.h"

namespace platform {

namespace {
// Parse splits at line breaks and at the first tab, so neither may stand raw in a key; '%' is
// escaped so that a key's own "%09" is not read back as a tab.
bool NeedsEscape(char c) { return c == '%' || c == '\t' || c == '\n' || c == '\r'; }

std::string EscapeKey(const std::string& key) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (char c : key) {
        if (NeedsEscape(c)) {
            out += '%';
            // High half first: a tab (9) becomes %09 and '%' (37) becomes %25.
            out += kHex[(static_cast<unsigned char>(c) >> 4) & 15];
            out += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// Lower-case digits give -1 too, since EscapeKey writes upper case only.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool UnescapeKey(const std::string& text, std::string& key) {
    key.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            key += text[i];
            continue;
        }
        // An escape cut short, as in "a%2", gets -1 for the missing digit and is refused instead
        // of being read past the end.
        int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        key += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}
}  // namespace

std::optional<std::string> MemoryTextSlots::Read(const std::string& name) const {
    auto it = slots.find(name);
    if (it == slots.end()) return std::nullopt;
    return it->second;
}

SlotWrite MemoryTextSlots::Write(const std::string& name, const std::string& text) {
    if (answer == SlotWrite::Kept) slots[name] = text;
    return answer;
}

std::vector<std::string> MemoryTextSlots::Names(const std::string& prefix) const {
    std::vector<std::string> names;
    // The map is sorted, so names sharing the prefix sit side by side and the first one without it
    // ends the walk.
    for (auto it = slots.lower_bound(prefix); it != slots.end() && it->first.rfind(prefix, 0) == 0; ++it)
        names.push_back(it->first);
    return names;
}

std::string KeyValuePreferenceStore::Format(const std::map<std::string, int>& values) {
    std::string out = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values) out += EscapeKey(key) + "\t" + std::to_string(value) + "\n";
    return out;
}

std::string KeyValuePreferenceStore::Parse(const std::string& text, std::map<std::string, int>& values) {
    values.clear();
    size_t start = 0, number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Format ends every line with a break, so a missing one means the text was cut; without
        // this check a value 70 cut to 7 would pass.
        if (end == std::string::npos) return "it ends inside a line";
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (++number == 1) {
            if (line != kHeader) return "it does not start with \"" + std::string(kHeader) + "\"";
            continue;
        }
        size_t tab = line.find('\t');
        std::string key;
        if (tab == std::string::npos || !UnescapeKey(line.substr(0, tab), key))
            return "line " + std::to_string(number) + " is not a key and a value";
        std::string digits = line.substr(tab + 1);
        char* rest = nullptr;
        errno = 0;
        long long v = std::strtoll(digits.c_str(), &rest, 10);
        // An empty value needs its own test, as strtoll gives 0 for it without an error. The int
        // limits catch numbers such as 2147483648, which fit a long long.
        if (digits.empty() || *rest != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
            return "line " + std::to_string(number) + " holds no whole number";
        values[key] = static_cast<int>(v);
    }
    if (number == 0) return "it is empty";
    return {};
}

KeyValuePreferenceStore::KeyValuePreferenceStore(std::shared_ptr<TextSlots> slots, std::string slot,
                                                 LargerWins largerWins)
    : slots_(std::move(slots)), slot_(std::move(slot)), largerWins_(std::move(largerWins)) {
    values_ = ReadStored();
}

std::map<std::string, int> KeyValuePreferenceStore::ReadStored() {
    std::map<std::string, int> stored;
    std::optional<std::string> text = slots_->Read(slot_);
    if (!text) return stored;
    std::string reason = Parse(*text, stored);
    if (reason.empty()) return stored;
    // Parse may have filled in the lines before the bad one; none of them are used.
    stored.clear();
    SetAside(*text, reason);
    return stored;
}

void KeyValuePreferenceStore::SetAside(const std::string& text, const std::string& reason) {
    std::string base = slot_ + ".corrupt-" + UtcStamp() + "Z";
    setAside_ = base;
    // Tries the plain name, then "-2", "-3" and so on, so an earlier copy with the same stamp is
    // not overwritten.
    for (int n = 2; slots_->Read(setAside_); ++n) setAside_ = base + "-" + std::to_string(n);
    if (slots_->Write(setAside_, text) == SlotWrite::Kept) {
        engine::Log::Error("Preference store " + slot_ + " is damaged (" + reason + "); moved it to " + setAside_ +
                           " and started a fresh store");
    } else {
        engine::Log::Error("Preference store " + slot_ + " is damaged (" + reason +
                           ") and there is no room to keep a copy; started a fresh store");
        setAside_.clear();
    }
    // Runs whether or not a copy was kept, and after the copy, so a run that ends in between still
    // leaves the text in the slot.
    slots_->Remove(slot_);
}

// Keys missing from `stored` keep their value in memory. With 5 here and 8 stored the result is 8,
// unless the key is pending and not a larger-wins key, which keeps 5.
bool KeyValuePreferenceStore::Merge(const std::map<std::string, int>& stored) {
    bool changed = false;
    for (const auto& [key, theirs] : stored) {
        auto it = values_.find(key);
        int merged = theirs;
        if (it != values_.end()) {
            const bool larger = largerWins_ && largerWins_(key);
            // A change of our own not yet stored is the latest one.
            if (larger) merged = std::max(it->second, theirs);
            else if (pending_.count(key)) merged = it->second;
        }
        if (it == values_.end() || it->second != merged) {
            values_[key] = merged;
            changed = true;
        }
    }
    return changed;
}

bool KeyValuePreferenceStore::Reload() {
    // The result covers this merge only; what the merge inside Save takes in is not reported.
    bool changed = Merge(ReadStored());
    if (!pending_.empty()) Save();
    return changed;
}

// An unknown key reads as 0; HasKey tells it from a stored 0.
int KeyValuePreferenceStore::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool KeyValuePreferenceStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void KeyValuePreferenceStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    // Must come before Save: its merge would otherwise put the slot's old value back over the new
    // one.
    pending_.insert(key);
    Save();
}

int KeyValuePreferenceStore::RaiseInt(const std::string& key, int value) {
    // Brings the map up to date before the base class does its work, since GetInt answers from the
    // map and not from the slot.
    Merge(ReadStored());
    return PreferenceStore::RaiseInt(key, value);
}

int KeyValuePreferenceStore::IncrementInt(const std::string& key, int limit) {
    Merge(ReadStored());
    return PreferenceStore::IncrementInt(key, limit);
}

void KeyValuePreferenceStore::RetryPendingWrites() {
    if (!pending_.empty()) Save();
}

void KeyValuePreferenceStore::Save() {
    Merge(ReadStored());
    const SlotWrite result = slots_->Write(slot_, Format(values_));
    if (result == SlotWrite::Kept) {
        // The text held the whole map, so one kept write settles every pending key.
        pending_.clear();
        if (failing_) {
            failing_ = false;
            engine::PlayerNotice::Clear(SqlitePreferenceStore::kNoticeSource);
            engine::Log::Info("Preference store " + slot_ + ": saving works again");
        }
        return;
    }
    const bool full = result == SlotWrite::Full;
    engine::PlayerNotice::Set(SqlitePreferenceStore::kNoticeSource,
                              full ? SqlitePreferenceStore::kDiskFullNotice : SqlitePreferenceStore::kCannotSaveNotice);
    // One line when writing starts to fail, not one a write.
    if (!failing_)
        engine::Log::Error("Preference store " + slot_ + ": cannot save (" +
                           (full ? "storage full" : "storage refused") + "); values are kept until a save succeeds");
    failing_ = true;
}

}  // namespace platform
