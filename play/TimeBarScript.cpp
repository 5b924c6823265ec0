#include "play/TimeBarScript.h"

#include "engine/GameObject.h"
#include "state/Startup.h"

namespace play {

float TimeBarScript::Progress() {
    // A wait of no length has nothing left to show: a full bar, not a division by zero.
    if (!(state::StartupFlags::StartTimeOrg > 0.0f)) return 1.0f;
    float p = (state::StartupFlags::StartTimeOrg - state::StartupFlags::StartTime) / state::StartupFlags::StartTimeOrg;
    if (p > 1.0f) p = 1.0f;
    // A wait set longer than its full length would mirror the bar.
    if (p < 0.0f) p = 0.0f;
    return p;
}

void TimeBarScript::Update() {
    engine::Vector3 scale = transform()->localScale();
    float p = Progress();
    if (scale.x != p) {
        scale.x = p;
        transform()->SetLocalScale(scale);
    }
}

}  // namespace play
