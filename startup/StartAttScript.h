#pragma once
#include "engine/Behaviour.h"

namespace startup {

// The first scene's only behaviour: waits a tenth of a second, then loads scene "Start".
class StartAttScript : public engine::Behaviour {
public:
    StartAttScript();

    float StartTime = 1.0f;  // remaining wait; set to 0.1 at start

    void Start() override;
    void Update() override;
    void Start1();  // scene "Start"
};

}  // namespace startup
