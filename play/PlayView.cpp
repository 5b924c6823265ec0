// The opening view: the camera stands back just far enough for the level's shape to fill the
// play area between the top bar and the bottom buttons, across and up, with a margin.
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenAnchor.h"
#include "levels/CameraReach.h"
#include "levels/LevelTables.h"
#include "play/CameraAim.h"
#include "play/OrbitFit.h"
#include "play/PlayScript.h"
#include "play/ProtectCameraFromWallClip.h"
#include "state/Selection.h"

namespace play {

namespace {
constexpr const char* kPanel = "MenuPanel/Canvas/MenuPanel";

const engine::ui::RectTransform* RectAt(const std::string& path) {
    engine::GameObject* o = engine::GameObject::Find(path);
    return o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
}
}  // namespace

std::vector<engine::Vector4> PlayScript::PlayAreas() const {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const float margin = kViewMargin * std::min(w, h);
    auto inset = [margin](float left, float bottom, float right, float top) {
        return engine::Vector4(left + margin, bottom + margin, std::max(right - left - 2.0f * margin, 1.0f),
                               std::max(top - bottom - 2.0f * margin, 1.0f));
    };
    float top = h;
    const std::string panel = kPanel;
    if (const auto* bar = RectAt(panel + "/HudBack")) top = std::min(top, bar->ScreenRect().y);
    // The buttons stand in the bottom corners: the shape may sit above them across the whole
    // width, or between them down to the bottom edge, which on a landscape screen is the taller
    // and still wide enough part.
    float above = 0.0f, left = 0.0f, right = w;
    bool buttons = false;
    for (const char* button : {"/PbHint", "/PbReshuffle"})
        if (const auto* rect = RectAt(panel + button)) {
            const engine::Vector4 r = rect->ScreenRect();
            above = std::max(above, r.y + r.w);
            if (r.x + r.z * 0.5f < w * 0.5f) left = std::max(left, r.x + r.z);
            else right = std::min(right, r.x);
            buttons = true;
        }
    std::vector<engine::Vector4> areas{inset(0.0f, above, w, top)};
    if (buttons && right - left > 2.0f * margin) areas.push_back(inset(left, 0.0f, right, top));
    return areas;
}

ViewTangents PlayScript::Tangents(const engine::Vector4& area) const {
    const engine::Vector2 screen(static_cast<float>(engine::Screen::width()),
                                 static_cast<float>(engine::Screen::height()));
    return TangentsOfRect(area, screen, _camPlayer ? _camPlayer->fieldOfView : 60.0f);
}

PlayScript::OpeningView PlayScript::FitOpeningView() const {
    OpeningView view;
    const std::vector<engine::Vector4> areas = PlayAreas();
    view.area = areas.front();
    view.distance = RateWH > 1.99f ? levels::kCameraDistanceStartTall : levels::kCameraDistanceStart;
    if (!_camPlayer) return view;
    const std::vector<engine::Vector3> corners =
        LevelTileCorners(levels::LevelString(state::Selection::SelChallenge, SelLevel));
    if (corners.empty()) return view;
    // The shapes are built about the orbit centre but not always centred on it (a bowl hangs
    // below it): the camera looks at the middle of the shape's bounds instead, shown in the
    // middle of the play area, and stands back as far as that view needs in the area that shows
    // the shape largest.
    view.aim = BoundsCentre(corners);
    view.distance = std::numeric_limits<float>::infinity();
    for (const engine::Vector4& area : areas) {
        const float d = FitAimedOrbitDistance(corners, view.aim, Tangents(area));
        if (d < view.distance) view.distance = d, view.area = area;
    }
    view.distance = std::clamp(view.distance, levels::kGestureZoomNearest, levels::kCameraDistanceMax);
    view.aimed = true;
    return view;
}

engine::Vector4 PlayScript::PlayArea() const { return FitOpeningView().area; }

float PlayScript::OpeningDistance() const { return FitOpeningView().distance; }

void PlayScript::SetUpOpeningView() { ProtectCameraFromWallClip::closestDistance1 = AimAtShape().distance; }

PlayScript::OpeningView PlayScript::AimAtShape() {
    // The panel may just have been moved as a whole (InitMenuPanel) or the screen turned: put the
    // elements that keep to points of the screen back there now rather than in their next frame
    // step, so the play area is measured where the player will see it.
    const std::string panel = kPanel;
    for (const char* element : {"/HudBack", "/PbHint", "/PbReshuffle"})
        if (engine::GameObject* o = engine::GameObject::Find(panel + element))
            if (auto* anchor = o->GetComponent<engine::ui::ScreenAnchor>()) anchor->Apply();
    const OpeningView view = FitOpeningView();
    aimedScreen_ =
        engine::Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    CameraAim* aim = _camPlayer ? _camPlayer->gameObject()->GetComponentInParent<CameraAim>() : nullptr;
    if (!aim) return view;
    aim->aiming = view.aimed;
    aim->point = view.aim + engine::Vector3(0.0f, levels::kOrbitCentreY, 0.0f);
    aim->area = Tangents(view.area);
    return view;
}

void PlayScript::KeepAimOnResize() {
    // A turned phone or a resized window moves the play area: the shape goes back to its middle,
    // at the distance the player left it. The interface settles on the new size over the frame
    // of the change, so the aim is taken again in the frame after.
    const engine::Vector2 screen(static_cast<float>(engine::Screen::width()),
                                 static_cast<float>(engine::Screen::height()));
    if (screen != aimedScreen_) {
        AimAtShape();
        reaimNextFrame_ = true;
    } else if (reaimNextFrame_) {
        AimAtShape();
        reaimNextFrame_ = false;
    }
}

}  // namespace play
