#pragma once
// The sound's volume and reduced motion, kept in the store beside the other settings.
//
// "SelSound" keeps its meaning (1 muted, anything else sound on), so older stores read as they
// did; "SelVolume" beside it holds the volume the sound comes back at, 1..100 percent (0, what a
// fresh store reads, means 100). A volume of 0 is the muted sound button, not a stored volume.
// "SelMotion" is 1 for reduced motion.
namespace state {

inline constexpr int kFullVolume = 100;

// The menu's sound button toggles SelSound: muted <-> the last volume.
//
// Reads the three into Selection (SelSound, SelVolume) and engine::ReducedMotion.
void ReadChoices();
// 0 mutes and keeps the last volume; 1..100 sets it with the sound on. Out of range: clamped.
void SetVolume(int percent);
void SetReducedMotion(bool reduced);
// The scale for every sound played: 0 when muted, else the volume as 0..1.
float SoundScale();

}  // namespace state
