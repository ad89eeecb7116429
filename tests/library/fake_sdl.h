// A stand-in for SDL2 with its versioned soname, libSDL2-2.0.so.0. Loaded by
// the test first, it is what the library's dlopen of that name returns, as
// it would return SDL2; the test then reads what was asked of it.
#pragma once

#include <cstdint>

extern "C" {

// How the stand-in answers, set by the test before each case.
struct FakeSdlBehaviour {
  int initResult;      // SDL_InitSubSystem's result: 0, or -1 as without a reachable display
  const char* driver;  // what SDL_GetCurrentVideoDriver names once video is up
  int boxResult;       // SDL_ShowSimpleMessageBox's result: 0 shown, -1 failed
};

// One SDL_ShowSimpleMessageBox call as it was made.
struct FakeSdlBox {
  std::uint32_t flags;
  char title[256];
  char message[1024];
  bool withoutWindow;  // no parent window was passed
};

// Everything asked of the stand-in since the last FakeSdlReset.
struct FakeSdlCalls {
  int inits;               // SDL_InitSubSystem(SDL_INIT_VIDEO) calls
  int quits;               // SDL_QuitSubSystem(SDL_INIT_VIDEO) calls
  int boxCount;            // SDL_ShowSimpleMessageBox calls
  int boxesWithVideoUp;    // of them, calls while SDL's video was running
  FakeSdlBox boxes[4];     // the first calls, in order
  bool signalHandlersOff;  // SDL_NO_SIGNAL_HANDLERS was "1" while video was up
};

using FakeSdlResetProc = void (*)(FakeSdlBehaviour behaviour);
using FakeSdlCallsProc = const FakeSdlCalls* (*)();
}
