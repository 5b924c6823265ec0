#include "board/AutoCellsStatusProc.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace board {

void AutoCellsStatusProc::Update() {
    if (Status == kRemoving) ScaleToRemoved(engine::Time::deltaTime());
}

void AutoCellsStatusProc::ScaleToRemoved(float dt) {
    if (RemoveScaleTime <= 0.0f) return;
    RemoveScaleTime -= dt;
    if (RemoveScaleTime <= 0.0f) {
        // The engine removes it at the end of the frame, so this frame still shrinks it once.
        engine::Destroy(gameObject());
        Status = kIdle;
    }
    engine::Transform* t = transform();
    engine::Vector3 s = t->localScale() * kShrinkPerFrame;
    if (s.x < 0.0f) s = engine::Vector3(0.0f);
    t->SetLocalScale(s);
}

}  // namespace board
