#pragma once
#include <map>
#include <memory>
#include <string>

namespace engine {

// Integers by key, persistent across runs. A key never written reads 0.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int GetInt(const std::string& key) const = 0;
    // Durable before it returns: a crash right after loses nothing acknowledged.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    // Records never go down, whichever running copy of the game wrote last, and counts from
    // two copies add up: each reads and writes its value as one change. RaiseInt stores
    // `value` if it is above the stored one; IncrementInt adds one (a negative count taken as
    // 0) unless the count has reached `limit`. Both return the value stored afterwards.
    virtual int RaiseInt(const std::string& key, int value);
    virtual int IncrementInt(const std::string& key, int limit);
    // Tries again to save values whose write failed (a full disk); the interface calls it now
    // and then while the player is told that progress cannot be saved.
    virtual void RetryPendingWrites() {}

    // The store the game uses; tests install an in-memory one.
    static PreferenceStore& Current();
    static void Install(std::shared_ptr<PreferenceStore> store);
};

class MemoryPreferenceStore : public PreferenceStore {
public:
    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;
    const std::map<std::string, int>& Values() const { return values_; }

private:
    std::map<std::string, int> values_;
};

}  // namespace engine
