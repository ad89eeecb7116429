// The stand-in for Linux builds without the window (no SDL2 or Dear ImGui):
// demon stays headless, and `demon play` says why it cannot play and where
// the chamber can be watched instead.
#include "host/command_line.h"
#include "host/language/text.h"
#include "host/play_command.h"

namespace demon {

bool WindowAvailable() { return false; }

int RunPlay(const PlayOptions&) {
  return UsageError(Tr("this demon was built without the window (it needs SDL2 and Dear ImGui); "
                       "demon.html plays the same chamber in a browser"),
                    "play");
}

}  // namespace demon
