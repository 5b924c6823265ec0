// Taps on tiles: the selection of up to two tiles of one face, and the match of the third.
#include <sstream>

#include "board/AutoCellsStatusProc.h"
#include "board/MakeCube.h"
#include "engine/Announcer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "levels/LevelFormat.h"
#include "state/Play.h"
#include "state/Spoken.h"

namespace board {

// Reads the number after the first colon: a name ending in ":57" gives 57. Without a colon the
// answer is 0, which is also a real cell number, so SeledObject checks for the colon itself.
int MakeCube::GetTouchedIndexXY(std::string_view name) {
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos) return 0;
    return levels::Str2Int(name.substr(colon + 1));
}

// SeledCount is the state here: 0 starts a selection, 1 waits for a second tile of the same face,
// 2 for the third. A tap that passes the checks but shows another face starts over from the tapped
// tile.
void MakeCube::SeledObject(std::string name) {
    // The play scene sends what its picking ray hit; an object gone by now is not a tap.
    engine::GameObject* object = engine::GameObject::Find(name);
    if (!object) return;
    const engine::Vector3 p = object->transform()->position();
    if (BusyTime > 0.0f) return;
    if (name.empty() || name[0] != 'C' || name.find(':') == std::string::npos) return;
    const int cell = GetTouchedIndexXY(name);
    // Digits that name no tile of this board (a stray object named like a cell, or a number past
    // the cell store) must not reach the cell store.
    if (!IsLive(cell) || !Cells[cell].Cobj) return;
    // StartSelection takes the cell from this field, not from a parameter, so it must be set
    // before the switch.
    TouchLocXR = cell;
    // Dropped below zero so that SetHint, which refuses while this is positive, can be asked again
    // after the tap.
    if (ShowHintTime > 0.3f) ShowHintTime = -0.1f;
    HideHint();

    switch (SeledCount) {
        case 1:
            // Tapping the chosen tile again neither deselects it nor counts it twice.
            if (name == SeledName[0]) return;
            // Written even if the faces differ; StartSelection then sets SeledCount to 1, and this
            // slot is written again before case 2 reads it.
            TouchLocIdx[1] = TouchLocXR;
            if (Cells[TouchLocXR].Type == Cells[TouchLocIdx[0]].Type) {
                CreateExp(p);
                ShowMaskCube(1, TouchLocXR);
                SeledName[1] = name;
                SeledCount = 2;
                BusyTime = 0.1f;
                SayPicked(TouchLocXR);
                state::PlayCounters::PlaySoundIdx = state::PlayCounters::SD_Clicked;
            } else {
                StartSelection(name, p);
            }
            return;
        case 2:
            if (name == SeledName[0] || name == SeledName[1]) return;
            TouchLocIdx[2] = TouchLocXR;
            if (Cells[TouchLocXR].Type == Cells[TouchLocIdx[0]].Type &&
                Cells[TouchLocXR].Type == Cells[TouchLocIdx[1]].Type) {
                Match(name, p);
            } else {
                // A wrong third tile ends the combo. The error sound is set before StartSelection,
                // which puts in the click only where no sound is waiting.
                RepeatCount = 0;
                RepeatTime = 0.0f;
                state::PlayCounters::PlaySoundIdx = state::PlayCounters::SD_Error;
                StartSelection(name, p);
            }
            return;
        default: StartSelection(name, p); return;
    }
}

void MakeCube::StartSelection(const std::string& name, const engine::Vector3& position) {
    // A tile taken is a click, unless the tap already asked for another sound (a wrong third tile).
    if (state::PlayCounters::PlaySoundIdx == 0) state::PlayCounters::PlaySoundIdx = state::PlayCounters::SD_Clicked;
    CreateExp(position);
    TouchLocIdx[0] = TouchLocXR;
    SeledName[0] = name;
    SeledCount = 1;
    // The old masks go first: ShowMaskCube overwrites slot 0, and the tile remembered there would
    // otherwise stay masked.
    HideMaskCube();
    ShowMaskCube(0, TouchLocXR);
    SayPicked(TouchLocXR);
}

void MakeCube::SayPicked(int cell) const {
    engine::Announcer::Announce(state::PickedSpoken(SelStyle, FaceIndex(Cells[cell].Type)));
}

// Expects the three cells in TouchLocIdx, all of one face. Their Type is left in place, so the
// face can still be announced after the score and count change.
void MakeCube::Match(const std::string& name, const engine::Vector3& position) {
    HideMaskCube();
    CreateExp(position);
    SeledName[2] = name;
    state::PlayCounters::AddScore(10);
    state::PlayCounters::PlaySoundIdx = state::PlayCounters::SD_Paired;
    std::ostringstream line;
    line << "RepeatTime " << RepeatTime << " " << RepeatTimeMax;
    engine::Log::Info(line.str());
    if (RepeatTime < RepeatTimeMax) {
        RepeatCount += 1;
        // The first two quick matches earn no bonus; the third gives BonusIdx 0, the fourth 1.
        if (RepeatCount >= 3) state::PlayCounters::BonusIdx = RepeatCount - 3;
    }
    RepeatTime = 0.0f;
    CardAmount -= 3;
    engine::Announcer::Announce(state::MatchSpoken(SelStyle, FaceIndex(Cells[TouchLocIdx[0]].Type), CardAmount));
    for (int n = 0; n < 3; ++n) {
        const int c = TouchLocIdx[n];
        CCells& cell = Cells[c];
        if (engine::GameObject* tile = cell.Cobj.Get()) {
            // The new name no longer starts with 'C', so a tap on the tile while it is being
            // removed is turned away by SeledObject.
            tile->SetName("Removed" + std::to_string(n) + " " + std::to_string(c));
            if (cell.StatusScipt) cell.StatusScipt->Status = AutoCellsStatusProc::kRemoving;
            PairParticle(tile->transform()->localPosition());
        }
        cell.Idx = -1;
    }
    SeledCount = 0;
    // Runs after the three cells are marked with Idx -1, so the tiles kept for saving are those
    // left after this match.
    KeepTiles();
    // The last set locks taps for 2 seconds instead of 0.1 and starts the final delay.
    if (CardAmount == 0) {
        BusyTime = 2.0f;
        enPairAmounmt = 0;
        FinalDelayTime = 0.5f;
    } else {
        BusyTime = 0.1f;
    }
}

// One shockwave exists at a time: the previous one is destroyed first. For a tile at z 1.0 the new
// one stands at 0.2.
void MakeCube::CreateExp(const engine::Vector3& position) {
    if (SeledExp) engine::Destroy(SeledExp.Get());
    SeledExp = engine::Instantiate(engine::Resources::LoadPrefab("Playing/MyShockwave"),
                                   engine::Vector3(position.x, position.y, position.z - MasterStepZ));
}

void MakeCube::PairParticle(const engine::Vector3& position) {
    engine::GameObject* burst = engine::Instantiate(engine::Resources::LoadPrefab("MyParticles/MyEliminateParticle"),
                                                    position, engine::EulerToQuaternion(engine::Vector3(270, 0, 0)));
    if (!burst) return;
    burst->transform()->SetLocalScale(engine::Vector3(1.0f));
    // No reference to the burst is kept, so its removal after 1.5 seconds is arranged here.
    engine::Destroy(burst, 1.5f);
}

}  // namespace board
