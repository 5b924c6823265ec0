/*
 * Picks the spoken name of a control from the game's table, its label or its object name, and
 * passes it to the announcer.
 */
#include "engine/ControlNames.h"

#include "engine/Announcer.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
ControlNames::Table& TheTable() {
    static ControlNames::Table table;
    return table;
}
}  // namespace

void ControlNames::SetTable(Table table) { TheTable() = std::move(table); }

std::string ControlNames::Of(const GameObject& control) {
    if (TheTable())
        if (std::string name = TheTable()(control.name()); !name.empty()) return name;
    // Labels on inactive objects are skipped; the first non-empty text, depth first, wins.
    for (auto* text : control.GetComponentsInChildren<ui::Text>(false))
        if (!text->text().empty()) return text->text();
    return control.name();
}

void ControlNames::AnnounceFocus(const GameObject& control) { Announcer::Announce(Of(control)); }

}  // namespace engine
