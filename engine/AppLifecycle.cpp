/*
 * Tells registered listeners when the app goes to the background or closes, and pauses game time
 * while it is in the background. SetBackground acts only on a change, so a repeated report does
 * not tell the listeners again.
 */
#include "engine/AppLifecycle.h"

#include <map>

#include "engine/Time.h"

namespace engine {

namespace {
std::map<int, std::function<void()>>& Listeners() {
    static std::map<int, std::function<void()>> listeners;
    return listeners;
}
int nextId = 1;
}  // namespace

void AppLifecycle::SetBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    Time::SetPaused(background);
    if (background) TellListeners();
}

void AppLifecycle::Closing() { TellListeners(); }

void AppLifecycle::TellListeners() {
    // A listener may stop listening while it is told.
    const std::map<int, std::function<void()>> now = Listeners();
    // Checked against the live map, so a listener removed by an earlier one is skipped; one added
    // meanwhile waits for the next round.
    for (const auto& [id, listener] : now)
        if (Listeners().count(id)) listener();
}

int AppLifecycle::Listen(std::function<void()> onLeaving) {
    const int id = nextId++;
    Listeners()[id] = std::move(onLeaving);
    return id;
}

void AppLifecycle::Unlisten(int id) { Listeners().erase(id); }

void AppLifecycle::SetBackGuarded(bool guarded) {
    if (guarded == backGuarded_) return;
    backGuarded_ = guarded;
    if (onBackGuardChanged) onBackGuardChanged(guarded);
}

// Reading clears the press, so one press is answered once.
bool AppLifecycle::TakeBack() {
    const bool pressed = backPressed_;
    backPressed_ = false;
    return pressed;
}

void AppLifecycle::Reset() {
    Listeners().clear();
    background_ = backGuarded_ = backPressed_ = false;
    Time::SetPaused(false);
}

}  // namespace engine
