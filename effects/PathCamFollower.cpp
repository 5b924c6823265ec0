/*
 * Moves an object along a path by distance rather than by time. Start hooks into path edits, puts
 * the object at the path's beginning and hides it; LateUpdate then advances distanceTravelled
 * while StartFlag is not 0, smooths the position toward the matching path point and turns the
 * object. A path edit sets the distance anew from where the object stands.
 */
#include "effects/PathCamFollower.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Motion.h"
#include "engine/PathCreator.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/SharedFields.h"
#include "engine/Time.h"

namespace effects {

using engine::Vector3;

namespace {
std::string Num(float v) { return engine::SharedFields::FormatFloat(v); }
}  // namespace

const char* PathCamFollower::EndOfPathName(engine::EndOfPathInstruction e) {
    switch (e) {
        case engine::EndOfPathInstruction::Loop: return "Loop";
        case engine::EndOfPathInstruction::Reverse: return "Reverse";
        case engine::EndOfPathInstruction::Stop: return "Stop";
    }
    return "Stop";
}

void PathCamFollower::Start() {
    engine::PathCreator* path = pathCreator.Get();
    if (!path) return;
    listener_ = path->AddPathUpdatedListener([this] { OnPathChanged(); });
    endOfPathInstruction = engine::EndOfPathInstruction::Stop;
    distanceTravelled = 0.0f;
    transform()->SetPosition(path->GetPointAtDistance(0.0f, endOfPathInstruction));
    // A camera carried along has nothing to hide.
    if (auto* r = gameObject()->GetComponent<engine::Renderer>()) r->SetEnabled(false);

    const int n = path->NumPoints();
    engine::Log::Info(".......................c " + Num(path->length()));
    engine::Log::Info(std::string(".......................d ") + EndOfPathName(endOfPathInstruction));
    engine::Log::Info(".......................e " + Num(path->GetTime(0)));
    engine::Log::Info(".......................e " + Num(path->GetTime(1)));
    engine::Log::Info(".......................f " + Num(path->GetTime(n - 1)));
    engine::Log::Info(".......................g " + std::to_string(path->path().times().size()));

    // A distance despite its name: a length of 40 at Speed 5 takes about 8 seconds, with
    // MidDistance at 20.
    TotalTime = path->length();
    MidDistance = TotalTime / 2.0f;
}

void PathCamFollower::LateUpdate() {
    engine::PathCreator* path = pathCreator.Get();
    if (!path || StartFlag == 0) return;
    const float dt = engine::Time::deltaTime();
    // With no delay left, flag 1 travels at once; otherwise the frame that ends the delay only
    // sets flag 2, and the travel begins on the next.
    if (StartFlag == 1 && DelayTime > 0.0f) {
        DelayTime -= dt;
        if (DelayTime <= 0.0f) StartFlag = 2;
        return;
    }

    engine::Transform* t = transform();
    // The distance is normally still 0 on the first travelling frame, so the object appears on the
    // second, once it has begun to move.
    if (distanceTravelled > 0.0f)
        if (auto* r = gameObject()->GetComponent<engine::Renderer>()) r->SetEnabled(true);
    distanceTravelled += Speed * dt;

    // Facing back along the path for the first half, one step ahead for the second.
    const Vector3 lookTarget = distanceTravelled <= MidDistance
                                   ? t->position()
                                   : path->GetPointAtDistance(distanceTravelled + Speed * dt, endOfPathInstruction);
    const Vector3 goal = path->GetPointAtDistance(distanceTravelled, endOfPathInstruction);
    t->SetPosition(engine::SmoothDamp(t->position(), goal, velocity, Speed * dt, engine::Physics::kInfinity, dt));
    // In the first half lookTarget is the position from before the move above, so the object faces
    // the place it has just left.
    t->LookAt(lookTarget);
    // Only the heading survives; tilt and roll from LookAt are dropped.
    t->SetLocalEulerAngles(Vector3(0.0f, t->localEulerAngles().y, 0.0f));

    if (distanceTravelled >= TotalTime) {
        t->SetLocalEulerAngles(FixedRotate);
        StartFlag = 0;
    }
}

void PathCamFollower::OnPathChanged() {
    if (engine::PathCreator* path = pathCreator.Get())
        distanceTravelled = path->GetClosestDistanceAlongPath(transform()->position());
}

void PathCamFollower::OnDestroy() {
    if (engine::PathCreator* path = pathCreator.Get()) path->RemovePathUpdatedListener(listener_);
}

}  // namespace effects
