// The fly-in: every tile waits hidden, then travels along a path into its place.
#include "board/MakeCube.h"
#include "board/PathFollower.h"
#include "engine/GameObject.h"
#include "engine/PathCreator.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace board {

void MakeCube::InitPathVal() {
    std::fill(PathRunFlag.begin(), PathRunFlag.end(), false);
    const int n = CardDefAmount;
    PathDivStepTime = n > 0 ? 3.0f / static_cast<float>(n) : 0.0f;
    RunPathTime = 1.8f + PathDivStepTime * static_cast<float>(n);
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

    follower->Speed = 15.0f;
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
