/*
 * Runs the same step over the groups of shared fields, each through its own static method. The two
 * lists are kept by hand, so a new group has to be added here; LevelInPlay is only reset, as it
 * declares no ShareFields.
 */
#include "state/State.h"

#include "state/Board.h"
#include "state/Play.h"
#include "state/Rig.h"
#include "state/SavedLevel.h"
#include "state/Selection.h"
#include "state/Startup.h"

namespace state {

void ResetAll() {
    Selection::ResetStatics();
    EasyRecords::ResetStatics();
    PlayCounters::ResetStatics();
    PlayDisplay::ResetStatics();
    BoardSignals::ResetStatics();
    RigTurn::ResetStatics();
    RigDistance::ResetStatics();
    StartupFlags::ResetStatics();
    LevelInPlay::ResetStatics();
}

void ShareAll() {
    Selection::ShareFields("MenuScript");
    // Selection has a RecordScore and a RecordCount too, so the different owner name keeps the two
    // pairs apart.
    EasyRecords::ShareFields("LevelScript");
    PlayCounters::ShareFields("PlayScript");
    PlayDisplay::ShareFields("UI_Script");
    BoardSignals::ShareFields("MakeCube");
    RigTurn::ShareFields("FreeLookCam");
    RigDistance::ShareFields("ProtectCameraFromWallClip");
    StartupFlags::ShareFields("StartScript");
}

}  // namespace state
