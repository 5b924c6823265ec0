#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace engine::ui {

class Text;

// Shows engine::PlayerNotice on the interface: the object `panel` is active while there is
// a notice, with `text` showing it. While it shows, the preference store is asked now and
// then to try its unsaved values again, so the notice goes once there is room.
class PlayerNoticeView : public Behaviour {
public:
    GameObject* panel = nullptr;
    Text* text = nullptr;
    float retrySeconds = 2.0f;  // real time, whatever the time scale

    void Update() override;

private:
    std::string shown_;
    uint64_t seenVersion_ = ~uint64_t{0};
    float untilRetry_ = 0.0f;
};

}  // namespace engine::ui
