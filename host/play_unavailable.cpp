// The stand-in for builds without the window (no SDL2 or Dear ImGui, or
// Windows): demon stays headless, and `demon play` says why it cannot play.
#include "host/command_line.h"
#include "host/language/text.h"
#include "host/play_command.h"

namespace demon {

bool WindowAvailable() { return false; }

int RunPlay(const PlayOptions&) {
  return UsageError(Tr("this demon was built without the window (it needs SDL2 and Dear ImGui)"),
                    "play");
}

}  // namespace demon
