// The opening view: the camera stands back just far enough for the level's shape to fill the
// play area between the top bar and the bottom buttons, across and up, with a margin.
#include <algorithm>

#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "levels/CameraReach.h"
#include "levels/LevelTables.h"
#include "play/OrbitFit.h"
#include "play/PlayScript.h"
#include "state/Selection.h"

namespace play {

namespace {
constexpr const char* kPanel = "MenuPanel/Canvas/MenuPanel";

const engine::ui::RectTransform* RectAt(const std::string& path) {
    engine::GameObject* o = engine::GameObject::Find(path);
    return o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
}
}  // namespace

engine::Vector4 PlayScript::PlayArea() const {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    float bottom = 0.0f, top = h;
    const std::string panel = kPanel;
    if (const auto* bar = RectAt(panel + "/HudBack")) top = std::min(top, bar->ScreenRect().y);
    for (const char* button : {"/PbHint", "/PbReshuffle"})
        if (const auto* rect = RectAt(panel + button)) {
            const engine::Vector4 r = rect->ScreenRect();
            bottom = std::max(bottom, r.y + r.w);
        }
    const float margin = kViewMargin * std::min(w, h);
    return engine::Vector4(margin, bottom + margin, std::max(w - 2.0f * margin, 1.0f),
                           std::max(top - bottom - 2.0f * margin, 1.0f));
}

float PlayScript::OpeningDistance() const {
    const float fixed = RateWH > 1.99f ? levels::kCameraDistanceStartTall : levels::kCameraDistanceStart;
    if (!_camPlayer) return fixed;
    const std::vector<engine::Vector3> corners =
        LevelTileCorners(levels::LevelString(state::Selection::SelChallenge, SelLevel));
    if (corners.empty()) return fixed;
    const engine::Vector2 screen(static_cast<float>(engine::Screen::width()),
                                 static_cast<float>(engine::Screen::height()));
    const float fit = FitOrbitDistance(corners, TangentsOfRect(PlayArea(), screen, _camPlayer->fieldOfView));
    return std::clamp(fit, levels::kGestureZoomNearest, levels::kCameraDistanceMax);
}

}  // namespace play
