#pragma once
#include <functional>

namespace engine {

// Runs callbacks on the main thread at the start of a later frame, as platform services (the
// advertising and consent platforms) answer: never inside the call that asked, always in a frame
// after the one that posted, and optionally once some unscaled seconds have passed. Callbacks
// run in the order they fall due, posting order among those due in the same frame. Main thread
// only.
class Dispatcher {
public:
    using Callback = std::function<void()>;

    // `delaySeconds` of unscaled frame time, counted over the frames after this one.
    static void Post(Callback callback, float delaySeconds = 0.0f);

    // Called by the world at the top of every frame, after the frame's time has been taken:
    // runs every callback that is due. Callbacks posted while it runs wait for a later frame.
    static void RunDue();

    // Forgets every pending callback (a world reset between tests).
    static void Reset();
};

}  // namespace engine
