#pragma once
// Every group of process-wide fields (state/*.h), at once.
namespace state {

// Puts every field back to the value the process starts with (tests start from here).
void ResetAll();

// Registers every field for the automation driver under the name of the class that owns it,
// "MenuScript.SelLevel", "MakeCube.CardAmount", ... Safe to call more than once.
void ShareAll();

}  // namespace state
