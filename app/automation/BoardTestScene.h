#pragma once

namespace app {

// Scene "BoardTest" and its rig's fields (BoardTestRig.AimSetMember, BoardTestRig.AimedCell):
// builds level MenuScript.SelLevel of the selected table, taps pick tiles through the camera,
// and setting AimSetMember to 0, 1 or 2 turns the camera onto that tile of the lowest
// matchable set, so that a tap at the screen centre lands on it.
void RegisterBoardTestScene();

}  // namespace app
