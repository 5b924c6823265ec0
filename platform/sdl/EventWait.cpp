#include "platform/sdl/EventWait.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

namespace platform::sdl {

namespace {
constexpr double kLongestWait = 60.0;
}

EventWait::EventWait() {
    const char* driver = SDL_GetCurrentVideoDriver();
    driverBlocks_ = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
                    std::strcmp(driver, "evdev") != 0;
    if (!driverBlocks_) SDL_AddEventWatch(&EventWait::Watch, this);
}

EventWait::~EventWait() {
    if (!driverBlocks_) SDL_DelEventWatch(&EventWait::Watch, this);
}

int EventWait::Watch(void* self, SDL_Event* event) {
    // Every poll marks its end in the queue with a sentinel of its own: not an arrival.
    if (event->type == SDL_POLLSENTINEL) return 0;
    auto* wait = static_cast<EventWait*>(self);
    {
        std::lock_guard<std::mutex> lock(wait->mutex_);
        wait->pending_ = true;
    }
    wait->arrived_.notify_one();
    return 0;
}

void EventWait::Wait(double seconds) {
    seconds = std::clamp(seconds, 0.0, kLongestWait);
    if (driverBlocks_) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000.0)));
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (!pending_ && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        arrived_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return pending_; });
    if (!std::exchange(pending_, false)) return;
    lock.unlock();
    // The watch sees an event just before it is queued: a poll must not find the queue empty.
    for (int i = 0; i < 100 && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

}  // namespace platform::sdl
