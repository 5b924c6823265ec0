#pragma once
#include <condition_variable>
#include <mutex>

union SDL_Event;

namespace platform::sdl {

// Sleeps the main thread until an event arrives or a deadline passes. A video driver that can
// block on its events (X11, Wayland) blocks in SDL_WaitEventTimeout; for one that cannot (the
// offscreen driver, where SDL would poll every millisecond) the wait ends on any event pushed
// from another thread, or at the deadline. Video must be initialised.
class EventWait {
public:
    EventWait();
    ~EventWait();
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;

    // Returns once an event is pending or `seconds` have passed (at most a minute at a time).
    void Wait(double seconds);

private:
    static int Watch(void* self, SDL_Event* event);

    bool driverBlocks_ = false;
    std::mutex mutex_;
    std::condition_variable arrived_;
    bool pending_ = false;
};

}  // namespace platform::sdl
