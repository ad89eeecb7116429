// Draws the chamber to scale with SDL's renderer: the box, the partition at
// x = 100 with the door's whole range (y 25..75) shown as a door leaf and the
// opening cut out of it at the current half-width, and every atom coloured
// by its speed.
#pragma once

#include <SDL.h>

#include <vector>

#include "host/play/demons_eye.h"
#include "host/play/window_layout.h"
#include "library/B_KORDUN.h"

namespace demon::play {

// doorHalfWidth is what the door is now (above 25 acts as 25, as in the
// library); block is read, not kept.
void DrawChamber(SDL_Renderer* renderer, const WindowLayout& layout, const TStatusBlock& block,
                 int doorHalfWidth);

// The demon's eye over the chamber: a frame round each atom about to reach
// the partition, in the colour of the chamber it comes from, and a tick
// pointing where it is going; the sooner it arrives, the brighter.
void DrawDemonsEye(SDL_Renderer* renderer, const WindowLayout& layout, const TStatusBlock& block,
                   const std::vector<Sighting>& sightings);

}  // namespace demon::play
