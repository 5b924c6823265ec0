/*
 * Keeps one record for the whole program: the installed announcer and the latest text. Announce
 * stores the text before passing it on, so Last already returns it inside Say.
 */
#include "engine/Announcer.h"

namespace engine {

namespace {

struct Said {
    std::shared_ptr<Announcer> announcer;
    std::string last;
};

Said& TheSaid() {
    static Said said;
    return said;
}

}  // namespace

void Announcer::Install(std::shared_ptr<Announcer> announcer) { TheSaid().announcer = std::move(announcer); }

void Announcer::Announce(const std::string& text) {
    // An empty text leaves Last as it was.
    if (text.empty()) return;
    Said& said = TheSaid();
    said.last = text;
    if (said.announcer) said.announcer->Say(text);
}

const std::string& Announcer::Last() { return TheSaid().last; }

void Announcer::Reset() {
    TheSaid().announcer.reset();
    TheSaid().last.clear();
}

}  // namespace engine
