#include "host/play/chamber_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "host/play/colour_scale.h"
#include "host/play/palette.h"
#include "library/B_KORDUN.h"

namespace demon::play {
namespace {

constexpr double Partition = KORDUN_PARTITION_X;
constexpr double Height = KORDUN_CHAMBER_HEIGHT;
constexpr double DoorCentre = KORDUN_DOOR_CENTRE_Y;
constexpr double WidestDoor = KORDUN_WIDEST_DOOR;
// The door's whole range, from its lower to its upper jamb at full width.
constexpr double DoorBottom = DoorCentre - WidestDoor;
constexpr double DoorTop = DoorCentre + WidestDoor;

void SetColour(SDL_Renderer* renderer, Rgb colour) {
  SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
}

void Fill(SDL_Renderer* renderer, Rgb colour, int x, int y, int w, int h) {
  SetColour(renderer, colour);
  const SDL_Rect rect{x, y, w, h};
  SDL_RenderFillRect(renderer, &rect);
}

// The partition's band between two heights (y0 < y1) in chamber units.
void FillPartition(SDL_Renderer* renderer, const WindowLayout& layout, Rgb colour, double y0,
                   double y1) {
  const int left = PixelX(layout, Partition) - PartitionThickness / 2;
  const int top = PixelY(layout, y1);
  Fill(renderer, colour, left, top, PartitionThickness, PixelY(layout, y0) - top);
}

void DrawAtoms(SDL_Renderer* renderer, const WindowLayout& layout, const TStatusBlock& block) {
  // An atom is a square a little smaller than one chamber unit, centred on
  // its position, so neighbours one unit apart stay apart.
  const int side = std::max(2, layout.scale - 1);
  // One draw call per shade: 1000 colour changes per frame would be slow on
  // the software renderer.
  std::array<std::vector<SDL_Rect>, SpeedShades> byShade;
  for (const TAtom& atom : block.Atoms) {
    const double speed = std::fabs(static_cast<double>(atom.VX)) + std::fabs(atom.VY);
    byShade[static_cast<std::size_t>(SpeedShade(speed))].push_back(
        {PixelX(layout, atom.X) - side / 2, PixelY(layout, atom.Y) - side / 2, side, side});
  }
  for (std::size_t shade = 0; shade < byShade.size(); ++shade) {
    if (byShade[shade].empty()) continue;
    SetColour(renderer, ShadeColour(static_cast<int>(shade)));
    SDL_RenderFillRects(renderer, byShade[shade].data(), static_cast<int>(byShade[shade].size()));
  }
}

}  // namespace

void DrawChamber(SDL_Renderer* renderer, const WindowLayout& layout, const TStatusBlock& block,
                 int doorHalfWidth) {
  const PixelRect& box = layout.chamber;
  Fill(renderer, ChamberColour, box.x, box.y, box.w, box.h);

  // Atoms on a wall would spill over it by half a square: clip to the box.
  const SDL_Rect clip{box.x, box.y, box.w, box.h};
  SDL_RenderSetClipRect(renderer, &clip);
  DrawAtoms(renderer, layout, block);
  SDL_RenderSetClipRect(renderer, nullptr);

  // The partition over the atoms, so an atom passing the door shows in the
  // opening and one beside the wall does not hide it.
  const double d = std::clamp(doorHalfWidth, 0, static_cast<int>(KORDUN_WIDEST_DOOR));
  FillPartition(renderer, layout, WallColour, 0.0, DoorBottom);
  FillPartition(renderer, layout, WallColour, DoorTop, Height);
  if (d < WidestDoor) {
    FillPartition(renderer, layout, DoorLeafColour, DoorBottom, DoorCentre - d);
    FillPartition(renderer, layout, DoorLeafColour, DoorCentre + d, DoorTop);
  }
  if (d > 0.0) {
    // The jambs: short bars across the partition at the opening's edges.
    const int x = PixelX(layout, Partition) - PartitionThickness / 2 - 3;
    for (const double y : {DoorCentre - d, DoorCentre + d})
      Fill(renderer, JambColour, x, PixelY(layout, y) - 1, PartitionThickness + 6, 2);
  }

  // The outer walls, outside the box so they hide no atom.
  const int t = WallThickness;
  Fill(renderer, WallColour, box.x - t, box.y - t, box.w + 2 * t, t);
  Fill(renderer, WallColour, box.x - t, box.y + box.h, box.w + 2 * t, t);
  Fill(renderer, WallColour, box.x - t, box.y, t, box.h);
  Fill(renderer, WallColour, box.x + box.w, box.y, t, box.h);
}

void DrawDemonsEye(SDL_Renderer* renderer, const WindowLayout& layout, const TStatusBlock& block,
                   const std::vector<Sighting>& sightings) {
  const PixelRect& box = layout.chamber;
  const SDL_Rect clip{box.x, box.y, box.w, box.h};
  SDL_RenderSetClipRect(renderer, &clip);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const int side = std::max(2, layout.scale - 1) + 4;
  for (const Sighting& s : sightings) {
    const TAtom& atom = block.Atoms[s.atom];
    const bool rightwards = s.direction == Approach::LeftToRight;
    // The chamber it leaves: the left one's colour for a rightward atom.
    const Rgb colour = rightwards ? LeftColour : RightColour;
    const auto alpha = static_cast<Uint8>(255 - (s.steps - 1) * 130 / std::max(1, EyeSteps - 1));
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, alpha);
    const int x = PixelX(layout, atom.X);
    const int y = PixelY(layout, atom.Y);
    const SDL_Rect frame{x - side / 2, y - side / 2, side, side};
    SDL_RenderDrawRect(renderer, &frame);
    const int reach = side / 2 + 2 * layout.scale;
    const int tip = rightwards ? x + reach : x - reach;
    SDL_RenderDrawLine(renderer, rightwards ? x + side / 2 : x - side / 2, y, tip, y);
    SDL_RenderDrawLine(renderer, tip, y, rightwards ? tip - 3 : tip + 3, y - 3);
    SDL_RenderDrawLine(renderer, tip, y, rightwards ? tip - 3 : tip + 3, y + 3);
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace demon::play
