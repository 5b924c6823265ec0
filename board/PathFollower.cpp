/*
 * Places the object by one number, the distance travelled, which is turned into a point on the
 * path each frame. Setup puts it at zero, Update counts the delay down and then adds to it, and
 * Land sets it to the full length and lets Update finish.
 */
#include "board/PathFollower.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace board {

using engine::EndOfPathInstruction;

void PathFollower::Setup() {
    // The flag is set before the path is looked up, so pathCreator must be filled in before the
    // first call.
    if (setUp_) return;
    setUp_ = true;
    engine::PathCreator* path = pathCreator.Get();
    if (!path) return;
    listener_ = path->AddPathUpdatedListener([this] { OnPathChanged(); });
    distanceTravelled = 0.0f;
    transform()->SetPosition(path->GetPointAtDistance(0.0f, EndOfPathInstruction::Stop));
    if (StartHint) SetRendererVisible(false);
    TotalTime = path->length();
}

void PathFollower::Start() { Setup(); }

void PathFollower::Update() {
    engine::PathCreator* path = pathCreator.Get();
    if (!path || StartFlag == kIdle) return;
    const float dt = engine::Time::deltaTime();
    if (StartFlag == kWaiting && DelayTime > 0.0f) {
        DelayTime -= dt;
        if (DelayTime > 0.0f) return;
        StartFlag = kFlying;
        if (StartHint) SetRendererVisible(true);
        // Travel begins with the next frame, from distance zero.
        return;
    }
    distanceTravelled += Speed * dt;
    transform()->SetLocalEulerAngles(FixedRotate);
    transform()->SetPosition(path->GetPointAtDistance(distanceTravelled, EndOfPathInstruction::Stop));
    if (distanceTravelled >= TotalTime && PathObj) {
        path->RemovePathUpdatedListener(listener_);
        listener_ = 0;
        engine::Destroy(PathObj.Get());
    }
}

void PathFollower::Land() {
    engine::PathCreator* path = pathCreator.Get();
    if (!path || StartFlag == kIdle) return;
    StartFlag = kFlying;
    DelayTime = 0.0f;
    SetRendererVisible(true);
    // Update can only add to this, so its arrival test already holds in the call below.
    distanceTravelled = TotalTime;
    Update();
}

void PathFollower::OnDestroy() {
    // The listener holds a bare `this`, so it must not outlive the follower.
    if (engine::PathCreator* path = pathCreator.Get(); path && listener_) path->RemovePathUpdatedListener(listener_);
    listener_ = 0;
}

void PathFollower::OnPathChanged() {
    if (engine::PathCreator* path = pathCreator.Get())
        distanceTravelled = path->GetClosestDistanceAlongPath(transform()->position());
}

void PathFollower::SetRendererVisible(bool visible) {
    if (auto* r = gameObject()->GetComponent<engine::Renderer>()) r->SetEnabled(visible);
}

}  // namespace board
