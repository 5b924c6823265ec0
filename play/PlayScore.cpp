// The score tally, the bonus for quick series of matches, and the presentation effects.
#include <cstdio>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "play/PlayScript.h"

namespace play {

namespace {
constexpr const char* kPlayPanel = "MenuPanel/Canvas/MenuPanel";
constexpr float kBonusLifetime = 100.5f;

// Gives the pose as text with two decimals, for the log. snprintf cuts text that would overrun the
// buffer and still ends it with a null.
std::string VectorText(const engine::Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

// Puts an effect under the main camera at a local pose, so it stays in front of the view.
void AttachToCamera(engine::GameObject* effect, const engine::Vector3& localPosition,
                    const engine::Vector3& localAngles) {
    // With no effect this does nothing. With no main camera the effect keeps no new parent, and
    // the pose below then counts from the world. The parent is set first because scale, position
    // and angles are all local to it.
    if (!effect) return;
    if (engine::Camera* camera = engine::Camera::main()) effect->transform()->SetParent(camera->transform());
    effect->transform()->SetLocalScale(engine::Vector3(2.0f));
    effect->transform()->SetLocalPosition(localPosition);
    effect->transform()->SetLocalEulerAngles(localAngles);
}
}  // namespace

// Moves the displayed tally towards the score by at most 10 a call: from 0 to a score of 25 it
// shows 10, 20, then 25. A tally above the score is left alone.
void PlayScript::UpdateAddBonus() {
    if (CurrentScore > CurrentScoreo + 10) CurrentScoreo += 10;
    else if (CurrentScore > CurrentScoreo) CurrentScoreo = CurrentScore;

    // BonusIdx is a one-shot request, where -1 means none. Resetting it keeps the same bonus from
    // being paid again next frame.
    if (BonusIdx >= 0) {
        AddBonus(BonusIdx);
        BonusIdx = -1;
    }
}

void PlayScript::InitBonus() {
    if (engine::GameObject* anchor =
            engine::GameObject::FindIncludingInactive("MenuPanel/Canvas/MenuPanel/BonusImageOrg")) {
        BonusOrgPos = anchor->transform()->localPosition();
        engine::Vector3 s = anchor->transform()->localScale();
        // The anchor's y scale serves for x too, so the graphic is not stretched sideways. Without
        // an anchor the field defaults stay.
        BonusOrgSca = engine::Vector3(s.y, s.y, s.z);
    }
    BonusIdx = -1;
}

void PlayScript::AddBonus(int idx) {
    if (idx < 0) return;
    // Long series stay at the last step: 12 becomes 9, worth 500. The points also pick the prefab,
    // so each value in the table needs its own BonusAdd prefab.
    if (idx > 9) idx = 9;
    const int v = kBonusTable[idx];

    engine::GameObject* bonus =
        engine::Instantiate(engine::Resources::LoadPrefab("BonusScore/BonusAdd" + std::to_string(v)));
    engine::GameObject* panel = engine::GameObject::Find(kPlayPanel);
    if (bonus) {
        if (panel) bonus->transform()->SetParent(panel->transform());
        bonus->transform()->SetLocalScale(BonusOrgSca);
    }
    engine::Log::Info("AddBonus " + (panel ? panel->name() : std::string("none")) + " " + std::to_string(idx));

    const int r = engine::Random::Range(0, 2);
    // An r of 0 puts the graphic 300 units left of the anchor, and 1 puts it on the anchor.
    engine::Vector3 pos(BonusOrgPos.x + static_cast<float>(r - 1) * 300.0f, BonusOrgPos.y, BonusOrgPos.z);
    if (bonus) bonus->transform()->SetLocalPosition(pos);
    engine::Log::Info("pos " + VectorText(pos));

    // Points and sound do not depend on the graphic, so a missing prefab or panel costs the player
    // nothing.
    AddScore(v);
    if (bonus) engine::Destroy(bonus, kBonusLifetime);
    PlaySound(SD_Good);
}

bool PlayScript::BonusOnShow() const {
    // A bonus graphic's root stays long after its picture has risen, faded and gone; the
    // picture is what the player sees.
    engine::GameObject* panel = engine::GameObject::Find(kPlayPanel);
    if (!panel) return false;
    for (engine::Transform* child : panel->transform()->children()) {
        engine::GameObject* root = child->gameObject();
        // A prefix test, so BonusAdd50 and BonusAdd500 both match while the anchor BonusImageOrg
        // does not.
        if (root->name().rfind("BonusAdd", 0) != 0 || root->destroyPending()) continue;
        for (engine::Transform* part : child->children())
            if (!part->gameObject()->destroyPending() && part->gameObject()->activeInHierarchy()) return true;
    }
    return false;
}

void PlayScript::SrartParticle2() {
    engine::GameObject* flash = engine::Instantiate(
        engine::Resources::LoadPrefab("MyParticles/MyFlash_StartParticlesB1"), engine::Vector3(0.0f, -1.0f, 30.0f));
    AttachToCamera(flash, engine::Vector3(0.0f, -1.0f, 30.0f), engine::Vector3(90.0f, 90.0f, 0.0f));
}

void PlayScript::FinalParticle() {
    engine::GameObject* burst = engine::Instantiate(engine::Resources::LoadPrefab("MyParticles/MyFinalParticlesB1"),
                                                    engine::Vector3(0.0f, 2.0f, 30.0f));
    AttachToCamera(burst, engine::Vector3(0.0f, 2.0f, 30.0f), engine::Vector3(0.0f));
}

void PlayScript::SetHideTargetObj() {
    // With TargetObjMax at 6 this covers markers 0 to 4; names not found are skipped.
    for (int i = 0; i <= TargetObjMax - 2; ++i)
        if (engine::GameObject* marker = engine::GameObject::Find("TargetObjBuf" + std::to_string(i)))
            marker->SetActive(false);
}

}  // namespace play
