#pragma once
#include <functional>
#include <map>
#include <utility>

namespace engine::ads {

// A list of listeners on one event of an ad, as the advertising platform raises them. Adding
// returns an id for Remove. Raising calls every listener in the order they were added; a
// listener may add or remove listeners while it runs (the call works on a copy).
template <class... Args>
class AdEvent {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        int id = nextId_++;
        listeners_.emplace(id, std::move(listener));
        return id;
    }
    void Remove(int id) { listeners_.erase(id); }
    void Clear() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }
    size_t size() const { return listeners_.size(); }

    void Raise(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, listener] : copy)
            if (listener) listener(args...);
    }

private:
    std::map<int, Listener> listeners_;
    int nextId_ = 1;
};

}  // namespace engine::ads
