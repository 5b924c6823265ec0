// The fly-in: every tile waits hidden, then travels along a path into its place.
#include "board/MakeCube.h"
#include "board/PathFollower.h"
#include "engine/GameObject.h"
#include "engine/PathCreator.h"
#include "engine/ReducedMotion.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace board {

namespace {

// The tiles start one after another over `spread` seconds and fly at `speed`; play begins
// `slack` seconds after the last has started, time enough for it to land (the paths are about
// 20 units long). With reduced motion the shape assembles in a second instead of almost five.
struct FlyIn {
    float spread, speed, slack;
};
constexpr FlyIn kFlyIn = {3.0f, 15.0f, 1.8f};
constexpr FlyIn kShortFlyIn = {0.4f, 60.0f, 0.6f};

const FlyIn& CurrentFlyIn() { return engine::ReducedMotion::On() ? kShortFlyIn : kFlyIn; }

}  // namespace

void MakeCube::InitPathVal() {
    std::fill(PathRunFlag.begin(), PathRunFlag.end(), false);
    const int n = CardDefAmount;
    const FlyIn& fly = CurrentFlyIn();
    PathDivStepTime = n > 0 ? fly.spread / static_cast<float>(n) : 0.0f;
    RunPathTime = fly.slack + PathDivStepTime * static_cast<float>(n);
}

void MakeCube::InitPathObject(engine::GameObject* tile, int n) {
    if (!tile || n < 0 || n >= static_cast<int>(PathRunFlag.size())) return;
    if (PathRunFlag[n]) return;
    PathRunFlag[n] = true;
    if (auto* r = tile->GetComponent<engine::Renderer>()) r->SetEnabled(true);
    auto* follower = tile->AddComponent<PathFollower>();
    PathScripts[n] = follower;

    const engine::Vector3 local = tile->transform()->localPosition();
    const char* pathName = local.x > 2.0f    ? "Paths/PathStartLeft"
                           : local.x < -2.0f ? "Paths/PathStartRight"
                                             : "Paths/PathStart";
    const engine::Prefab* prefab = engine::Resources::LoadPrefab(pathName);
    if (!prefab) return;
    engine::GameObject* pathObject = engine::Instantiate(prefab);
    if (!pathObject) return;
    auto* path = pathObject->GetComponent<engine::PathCreator>();
    if (!path) {
        engine::Destroy(pathObject);
        return;
    }
    pathObject->SetName("Path0" + std::to_string(n));
    if (PathMastObj) pathObject->transform()->SetParent(PathMastObj->transform(), true);
    follower->pathCreator = path;
    pathObject->transform()->SetLocalPosition(local);

    follower->Speed = CurrentFlyIn().speed;
    follower->DelayTime = 0.1f + PathDivStepTime * static_cast<float>(n);
    follower->FixedRotate = tile->transform()->localEulerAngles();
    follower->StartHint = true;
    follower->PathObj = pathObject;
    follower->StartFlag = PathFollower::kWaiting;
    follower->Setup();
}

void MakeCube::SkipFlyIn(int) {
    if (RunPathFlag) return;
    for (auto& follower : PathScripts)
        if (follower) follower->Land();
    RunPathTime = 0.0f;
    RunPathFlag = true;
}

}  // namespace board
