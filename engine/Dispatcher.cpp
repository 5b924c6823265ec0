#include "engine/Dispatcher.h"

#include <utility>
#include <vector>

#include "engine/Time.h"

namespace engine {

namespace {
struct Pending {
    Dispatcher::Callback callback;
    float remaining;
    long postedFrame;
};
struct DispatcherState {
    std::vector<Pending> pending;
};
DispatcherState& State() {
    static DispatcherState state;
    return state;
}
// Float frame times summed over many frames land a hair off the exact delay; this keeps a delay
// of 0.5 s at 30 frames of 1/60 s due in the 30th frame.
constexpr float kDueSlack = 1e-5f;
}  // namespace

void Dispatcher::Post(Callback callback, float delaySeconds) {
    if (!callback) return;
    auto& s = State();
    s.pending.push_back({std::move(callback), delaySeconds > 0.0f ? delaySeconds : 0.0f, Time::frameCount()});
    Time::WakeAfterUnscaled(s.pending.back().remaining);
}

void Dispatcher::RunDue() {
    auto& s = State();
    const long frame = Time::frameCount();
    const float dt = Time::unscaledDeltaTime();
    std::vector<Pending> due;
    std::vector<Pending> waiting;
    for (auto& p : s.pending) {
        if (p.postedFrame >= frame) {
            waiting.push_back(std::move(p));
            continue;
        }
        p.remaining -= dt;
        (p.remaining <= kDueSlack ? due : waiting).push_back(std::move(p));
    }
    s.pending.swap(waiting);
    for (const auto& p : s.pending) Time::WakeAfterUnscaled(p.remaining);
    // Callbacks may post more; those land in s.pending with this frame's number and wait.
    for (auto& p : due) p.callback();
}

void Dispatcher::Reset() { State().pending.clear(); }

}  // namespace engine
