// B_DEMON: the chamber — geometry, the atoms and counters of the current run,
// the reproducible layout of a new run and the motion of one step.
//
// The unit is procedural on purpose: one module-level state, two operations.
// It knows nothing of the host, the status block or any window.
#pragma once

#include <cstdint>

namespace B_DEMON {

// ---------------------------------------------------------------------------
// Geometry and run constants (chamber units; velocities in units per step)
// ---------------------------------------------------------------------------
inline constexpr int32_t ChamberWidth = 200;     // outer walls at x = 0 and x = 200
inline constexpr int32_t ChamberHeight = 100;    // outer walls at y = 0 and y = 100
inline constexpr int32_t PartitionX = 100;       // splits the box into left and right
inline constexpr int32_t DoorCentreY = 50;       // the opening is centred here
inline constexpr int32_t MaxDoorHalfWidth = 25;  // wider doors act as this
inline constexpr int32_t StepsPerRun = 1000;     // the countdown's starting value
inline constexpr uint32_t RunSeed = 1314;        // generator seed before every layout
inline constexpr int32_t AtomCapacity = 1000;    // slots in Atoms and in the block

// One atom. The field order and widths are copied byte for byte to hosts.
struct TAtom {
  float X;   // horizontal position, 0..200
  float Y;   // vertical position, 0..100
  float VX;  // horizontal velocity; only its sign ever changes
  float VY;  // vertical velocity; only its sign ever changes
};
static_assert(sizeof(TAtom) == 16, "TAtom is four packed floats");

// ---------------------------------------------------------------------------
// Module state: the one authoritative copy. All zero at load but AtomCount.
// ---------------------------------------------------------------------------
extern TAtom Atoms[AtomCapacity];  // only the first AtomCount take part
extern int32_t AtomCount;          // atoms in play; 1000 unless clamped
extern int32_t StepsLeft;          // steps remaining in the current run
extern int32_t LeftAtoms;          // atoms at x <= 100 after the last movement
extern int32_t RightAtoms;         // atoms at x > 100 after the last movement
extern float LeftTemperature;      // left mean of |VX| + |VY| after that movement
extern float RightTemperature;     // right mean of |VX| + |VY| after that movement

// Lays out a new run from the platform generator, which the caller seeds
// (with RunSeed) just before. Sets StepsLeft to StepsPerRun and leaves the
// counts and temperatures of the last movement untouched.
void InitChamber();

// Counts the run down and, unless that reaches 0, moves every atom by one
// step with a door of half-width Door (above MaxDoorHalfWidth acts as it),
// then recounts both chambers. Callers call it only while StepsLeft != 0.
void StepChamber(uint8_t Door);

}  // namespace B_DEMON
