#pragma once
#include "engine/Behaviour.h"

namespace play {

// A button target with nothing to do: scenes may bind to it while a button has no action yet.
class PlayBottonScript : public engine::Behaviour {
public:
    PlayBottonScript() { on("BottonProc1", &PlayBottonScript::BottonProc1); }
    void Start() override {}
    void BottonProc1() {}
};

}  // namespace play
