#pragma once
#include <memory>

#include "engine/Announcer.h"

namespace platform::web {

// Gives the canvas its role and name, adds the page's live region (#announce) and returns the
// announcer that writes the game's texts there for screen readers to say.
std::shared_ptr<engine::Announcer> MakeLiveRegionAnnouncer();

// The browser's prefers-reduced-motion, now; `changed` is told of each later change.
bool PrefersReducedMotion(void (*changed)(bool reduced));

}  // namespace platform::web
