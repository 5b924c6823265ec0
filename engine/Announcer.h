#pragma once
#include <memory>
#include <string>

namespace engine {

// Says short texts to a player who uses a screen reader: the scene, the control with the focus,
// the tile picked, a match. The game calls Announce; the backend's announcer says it (the
// browser's through the page's live region). With none installed, as on the desktop, the text
// is only kept. It is said at once, without waiting for a frame.
class Announcer {
public:
    virtual ~Announcer() = default;
    virtual void Say(const std::string& text) = 0;

    static void Install(std::shared_ptr<Announcer> announcer);  // null: none
    static void Announce(const std::string& text);
    static const std::string& Last();  // the latest text, for the driver and tests
    static void Reset();               // tests
};

}  // namespace engine
