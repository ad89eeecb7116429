// The window's fixed colours in one place, so the chamber, the plots and
// the screenshot test agree on them. The series colours are from the
// Okabe-Ito set, told apart under the common forms of colour blindness.
#pragma once

#include "host/play/colour_scale.h"

namespace demon::play {

inline constexpr Rgb WindowColour{36, 39, 46};       // behind everything
inline constexpr Rgb ChamberColour{10, 11, 15};      // the inside of the box
inline constexpr Rgb WallColour{222, 222, 222};      // outer walls and partition
inline constexpr Rgb DoorLeafColour{150, 150, 168};  // the shut part of the door's range
inline constexpr Rgb JambColour{230, 159, 0};        // the edges of the opening
inline constexpr Rgb LeftColour{86, 180, 233};       // the left chamber in plots (sky blue)
inline constexpr Rgb RightColour{230, 159, 0};       // the right chamber in plots (orange)
inline constexpr Rgb EntropyColour{0, 158, 115};     // the gas's entropy change (bluish green)
inline constexpr Rgb DoorColour{204, 121, 167};      // the door over the run (reddish purple)
inline constexpr Rgb StartColour{240, 240, 240};     // the starting distribution

}  // namespace demon::play
