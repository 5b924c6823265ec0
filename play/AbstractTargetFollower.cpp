/*
 * Keeps a target and calls FollowTarget from the one update that m_UpdateType selects, filling in
 * the object tagged "Player" when auto-targeting is on.
 */
#include "play/AbstractTargetFollower.h"

#include "engine/Time.h"

namespace play {

void AbstractTargetFollower::Start() {
    if (m_AutoTargetPlayer) FindAndTargetPlayer();
}

void AbstractTargetFollower::SetTarget(engine::GameObject* newTransform) { m_Target = newTransform; }

void AbstractTargetFollower::CheckTarget() {
    if (m_AutoTargetPlayer && (!m_Target || !m_Target->activeInHierarchy())) FindAndTargetPlayer();
}

void AbstractTargetFollower::FixedUpdate() {
    // Runs whatever the update type, so a lost target is replaced here too.
    CheckTarget();
    if (m_UpdateType == UpdateType::FixedUpdate) FollowTarget(engine::Time::deltaTime());
}

void AbstractTargetFollower::LateUpdate() {
    CheckTarget();
    if (m_UpdateType == UpdateType::LateUpdate) FollowTarget(engine::Time::deltaTime());
}

void AbstractTargetFollower::ManualUpdate() {
    CheckTarget();
    if (m_UpdateType == UpdateType::ManualUpdate) FollowTarget(engine::Time::deltaTime());
}

void AbstractTargetFollower::FindAndTargetPlayer() {
    // When no player is found the old target stays, possibly null, and the next CheckTarget
    // searches again.
    if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) SetTarget(player);
}

}  // namespace play
