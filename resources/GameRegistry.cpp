#include "resources/GameRegistry.h"

namespace resources {

void RegisterGame() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterBoardResources();
    RegisterStartupResources();
    RegisterMenuResources();
    RegisterPlayResources();
    RegisterEffectsResources();
}

}  // namespace resources
