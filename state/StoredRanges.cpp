#include "state/StoredRanges.h"

#include <climits>

#include "state/RecordKeys.h"

namespace state {

namespace {

enum class Kind { Setting, Counter };

struct Range {
    const char* prefix;  // the key, or the start of a family of keys
    bool family;
    Kind kind;
    int min, max;
};

// The largest challenge table has 304 levels (19 grid pages); its frontier is at most one
// past the last. The level browser shows the 100 Easy levels.
constexpr int kMaxFrontier = 304;
constexpr int kMaxGridPage = 18;
constexpr int kMaxEasyLevel = 99;

constexpr Range kRanges[] = {
    {RecordKeys::kSelStyle, false, Kind::Setting, 0, 2},
    {RecordKeys::kSelSound, false, Kind::Setting, 0, 1},
    {RecordKeys::kSelVolume, false, Kind::Setting, 0, 100},
    {RecordKeys::kSelMotion, false, Kind::Setting, 0, 1},
    {"SelPage", true, Kind::Setting, 0, kMaxGridPage},
    {"SelLevel", true, Kind::Setting, 0, kMaxEasyLevel},
    {"RecordScore", true, Kind::Counter, 0, INT_MAX},
    {"RecordCount", true, Kind::Counter, 0, RecordKeys::kRecordCountStoreMax},
    {"RecordRunMax", true, Kind::Counter, 0, kMaxFrontier},
    {"RunAllCount", true, Kind::Counter, 0, RecordKeys::kRunAllCountMax},
};

const Range* Find(const std::string& key) {
    for (const Range& r : kRanges) {
        if (r.family ? key.rfind(r.prefix, 0) == 0 : key == r.prefix) return &r;
    }
    return nullptr;
}

class RangedStore : public engine::PreferenceStore {
public:
    explicit RangedStore(std::shared_ptr<engine::PreferenceStore> inner) : inner_(std::move(inner)) {}
    int GetInt(const std::string& key) const override { return RepairStored(key, inner_->GetInt(key)); }
    void SetInt(const std::string& key, int value) override { inner_->SetInt(key, value); }
    // Passed on whole: the store below reads and writes the value in one step, so a second
    // copy of the game writing at the same time cannot slip in between.
    int RaiseInt(const std::string& key, int value) override { return RepairStored(key, inner_->RaiseInt(key, value)); }
    int IncrementInt(const std::string& key, int limit) override {
        return RepairStored(key, inner_->IncrementInt(key, limit));
    }
    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    void RetryPendingWrites() override { inner_->RetryPendingWrites(); }

private:
    std::shared_ptr<engine::PreferenceStore> inner_;
};

}  // namespace

int RepairStored(const std::string& key, int value) {
    const Range* r = Find(key);
    if (!r || (value >= r->min && value <= r->max)) return value;
    if (r->kind == Kind::Setting) return 0;
    return value < r->min ? r->min : r->max;
}

bool LargerWins(const std::string& key) {
    const Range* r = Find(key);
    return r && r->kind == Kind::Counter;
}

std::shared_ptr<engine::PreferenceStore> WithStoredRanges(std::shared_ptr<engine::PreferenceStore> store) {
    return std::make_shared<RangedStore>(std::move(store));
}

}  // namespace state
