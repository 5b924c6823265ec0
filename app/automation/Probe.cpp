/*
 * Answers a text request with JSON about the running game: the shared state, a point to press, the
 * tiles that can be picked, the keys' focus, or the arrow keys that lead to a tile. Probe chooses
 * a helper by how the request begins, and the helpers look up the world's objects, the main camera
 * and the UI anew on each call, keeping nothing in between. A position therefore holds only until
 * the camera or the object moves, and a caller should ask again after that. A request that can't
 * be met gives an error object in place of the result.
 */
#include "app/automation/Probe.h"

#include <sstream>

#include "app/automation/Autoplay.h"
#include "app/automation/Driver.h"
#include "board/MakeCube.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SharedFields.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "play/PlayScript.h"
#include "play/TileCursor.h"

namespace app {

namespace {

// The stream keeps its default of six significant digits, so 1234.567 is written as 1234.57.
std::string Point(engine::Vector2 p) {
    std::ostringstream out;
    out << "{\"x\":" << p.x << ",\"y\":" << p.y << "}";
    return out.str();
}

// JsonString adds the quotes around the message, which is why none are written here.
std::string Error(const std::string& why) { return "{\"error\":" + engine::JsonString(why) + "}"; }

// A button by its object's name or by the operation it calls, as the driver's "button" step.
engine::ui::Button* FindButton(const std::string& name) {
    // The first match in the list wins. Inactive buttons are passed over, so a hidden panel's
    // button can't stand in for a visible one of the same name.
    for (engine::ui::Button* b : engine::ui::Button::All()) {
        if (!b->gameObject()->activeInHierarchy()) continue;
        bool match = b->gameObject()->name() == name;
        for (auto& binding : b->onClick) match = match || binding.operation == name;
        if (match) return b;
    }
    return nullptr;
}

// A button is tried before a plain object, so a name that is both an operation and an object leads
// to the button.
std::string Where(const std::string& name) {
    engine::GameObject* o = nullptr;
    if (engine::ui::Button* b = FindButton(name)) o = b->gameObject();
    if (!o) o = engine::GameObject::Find(name);
    if (!o) return Error("no active object or button named '" + name + "'");
    if (auto* rect = o->GetComponent<engine::ui::RectTransform>()) {
        // The rectangle is x, y, width, height: one at (100, 40) sized 200 by 60 gives the middle
        // (200, 70).
        engine::Vector4 r = rect->ScreenRect();
        return Point(engine::Vector2(r.x + r.z * 0.5f, r.y + r.w * 0.5f));
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return Error("no main camera to project '" + name + "' through");
    auto* collider = o->GetComponent<engine::Collider>();
    // An object without a collider is located by its transform's position instead.
    engine::Vector3 sp = cam->WorldToScreenPoint(collider ? collider->WorldCenter() : o->transform()->position());
    // A point behind the camera still projects to some x and y, so depth has to be checked before
    // they are used.
    if (sp.z <= 0) return Error("'" + name + "' is behind the main camera");
    return Point(engine::Vector2(sp.x, sp.y));
}

// Without a main camera no tile passes the filter below and the answer is an empty list, not an
// error.
std::string Tiles() {
    engine::Camera* cam = engine::Camera::main();
    const board::MakeCube* board = nullptr;
    for (auto& o : engine::World::Current().objects())
        if (!board && !o->destroyPending()) board = o->GetComponent<board::MakeCube>();
    auto selected = [board](const std::string& name) {
        if (!board) return false;
        // SeledCount says how many slots of SeledName are in use, and the bound of 3 keeps the
        // index inside the slots read here. With a count of 2, only slots 0 and 1 are compared.
        for (int i = 0; i < board::MakeCube::SeledCount && i < 3; ++i)
            if (board->SeledName[static_cast<size_t>(i)] == name) return true;
        return false;
    };
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    std::ostringstream out;
    out << "[";
    bool first = true;
    for (auto& o : engine::World::Current().objects()) {
        // The rfind from position 0 is a prefix test: only names that begin with "Cell:" count as
        // tiles.
        if (o->name().rfind("Cell:", 0) != 0 || o->destroyPending() || !o->activeInHierarchy() || !cam) continue;
        auto* collider = o->GetComponent<engine::Collider>();
        if (!collider || !collider->Hittable()) continue;
        engine::Vector3 sp = cam->WorldToScreenPoint(collider->WorldCenter());
        engine::Vector2 p(sp.x, sp.y);
        // A tile is left out when its middle is behind the camera, off the screen or under a
        // button, since a press there would not reach it.
        if (sp.z <= 0 || p.x < 0 || p.y < 0 || p.x > w || p.y > h || engine::ui::EventSystem::ButtonAt(p)) continue;
        // Only what a press there would pick: the first tile along the line of sight.
        engine::RaycastHit hit;
        bool picked = engine::Physics::Raycast(cam->ScreenPointToRay(engine::Vector3(p, 0.0f)), hit, 200.0f) &&
                      hit.collider && hit.collider->gameObject() == o.get();
        if (!picked) continue;
        out << (first ? "" : ",") << "{\"name\":" << engine::JsonString(o->name())
            << ",\"face\":" << engine::JsonString(TileFace(o.get())) << ",\"x\":" << p.x << ",\"y\":" << p.y
            << ",\"selected\":" << (selected(o->name()) ? "true" : "false") << "}";
        first = false;
    }
    out << "]";
    return out.str();
}

// Gives null in a scene without a play script, which both callers check.
play::PlayScript* FindPlay() {
    for (auto& o : engine::World::Current().objects())
        if (!o->destroyPending())
            if (auto* p = o->GetComponent<play::PlayScript>()) return p;
    return nullptr;
}

// The keys' focus: the focused button or picture's name, or the board and its cursor's tile.
std::string Focus() {
    // Nothing focused, no play script or no cursor tile each give an empty name, so the four keys
    // are present in every answer.
    engine::Component* focused = engine::ui::FocusNavigator::focused();
    play::PlayScript* play = FindPlay();
    engine::GameObject* tile = play ? play->Cursor.tile() : nullptr;
    return "{\"focused\":" + engine::JsonString(focused ? focused->gameObject()->name() : "") +
           ",\"board\":" + (engine::ui::FocusNavigator::onWorldStop() ? "true" : "false") +
           ",\"cursor\":" + engine::JsonString(tile ? tile->name() : "") +
           ",\"ring\":" + (engine::ui::FocusNavigator::ringShown() ? "true" : "false") + "}";
}

// The arrows, by the browsers' key names, that take the tile cursor to the tile.
std::string Arrows(const std::string& name) {
    play::PlayScript* play = FindPlay();
    engine::GameObject* to = engine::GameObject::Find(name);
    if (!play || !play->_camPlayer || !play->Cursor.tile() || !to) return Error("no cursor or no tile '" + name + "'");
    std::string out = "[";
    // The list starts as "[" alone, so a size above 1 means a key is already there and a comma is
    // due. Up then left gives ["ArrowUp","ArrowLeft"], and an empty path gives [].
    for (engine::KeyCode k :
         play::TileCursor::ArrowPath(*play->_camPlayer, play->_fDistance, play->Cursor.tile(), to)) {
        const char* key = k == engine::KeyCode::UpArrow     ? "ArrowUp"
                          : k == engine::KeyCode::DownArrow ? "ArrowDown"
                          : k == engine::KeyCode::LeftArrow ? "ArrowLeft"
                                                            : "ArrowRight";
        out += std::string(out.size() > 1 ? "," : "") + "\"" + key + "\"";
    }
    return out + "]";
}

}  // namespace

std::string Probe(const std::string& request) {
    if (request == "state") {
        // The driver's dump, {"scene", "fields"}, with the screen size in front.
        std::string dump = DumpJson();
        // substr(1) drops the dump's opening brace so that its members follow the two sizes in one
        // object. This relies on the dump starting with the brace and having at least one member.
        return "{\"width\":" + std::to_string(engine::Screen::width()) +
               ",\"height\":" + std::to_string(engine::Screen::height()) + "," + dump.substr(1);
    }
    // 6 is the length of "where " with its space. The rest is taken whole, so names may contain
    // spaces.
    if (request.rfind("where ", 0) == 0) return Where(request.substr(6));
    if (request == "tiles") return Tiles();
    if (request == "focus") return Focus();
    if (request.rfind("arrows ", 0) == 0) return Arrows(request.substr(7));
    return Error("unknown request '" + request + "' (state, where NAME, tiles, focus, arrows TILE)");
}

}  // namespace app
