/*
 * Counts down a tenth of a second of frame time, then loads scene "Start"; each unfinished frame
 * asks to be woken when the rest is over.
 */
#include "startup/StartAttScript.h"

#include "engine/Scene.h"
#include "engine/Time.h"

namespace startup {

StartAttScript::StartAttScript() { on("Start1", &StartAttScript::Start1); }

void StartAttScript::Start() { StartTime = 0.1f; }

void StartAttScript::Update() {
    if (StartTime <= 0.0f) return;
    StartTime -= engine::Time::deltaTime();
    if (StartTime <= 0.0f) Start1();
    else engine::Time::WakeAfter(StartTime);
}

void StartAttScript::Start1() { engine::SceneManager::LoadScene("Start"); }

}  // namespace startup
