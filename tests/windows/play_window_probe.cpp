// The Windows side of the window test (play_window.sh), a Windows program
// run under the same Wine as demon.exe:
//   run ARGS...          starts demon.exe ARGS beside this program, reads and
//                        closes the library's report boxes, prints each one
//                        and demon's exit code
//   client               prints the play window's client area on the screen
//                        (x y width height), its chamber's middle there (x y)
//                        and its title
//   scoreboard           prints the scoreboard's text as the window holds it
//   resize W H           asks the play window for an outer size of W x H
//   compare SHOT.ppm DX DY WIDTH HEIGHT RECORD DOOR
//                        replays RECORD's doors on the DLL and holds the
//                        chamber of the screenshot SHOT (a client area of
//                        WIDTH x HEIGHT at DX, DY in it) against the picture
//                        of the replayed block with the door at DOOR, pixel
//                        by pixel, and each atom against its own pixel
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/loader/kordun_library.h"
#include "host/play/colour_scale.h"
#include "host/play/palette.h"
#include "host/play/window_layout.h"
#include "host/play_win32/chamber_picture.h"
#include "host/play_win32/play_window.h"
#include "host/session/run_session.h"
#include "tests/library/message_window_watcher_windows.h"

namespace {

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

std::wstring FolderOfThisProgram() {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  std::wstring folder(path.data(), length);
  return folder.substr(0, folder.find_last_of(L"\\/"));
}

int Run(int argc, wchar_t** argv) {
  const std::wstring program = FolderOfThisProgram() + L"\\demon.exe";
  std::wstring commandLine = L"\"" + program + L"\"";
  for (int i = 2; i < argc; ++i) commandLine += std::wstring(L" \"") + argv[i] + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    std::printf("CreateProcessW failed with error %lu\n", GetLastError());
    return 1;
  }
  kordun_test::MessageWindowWatcher::Options options;
  options.process = process.dwProcessId;
  kordun_test::MessageWindowWatcher watcher(options);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  for (const kordun_test::MessageWindow& box : watcher.Stop()) {
    std::string text = box.text;
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " / ");
    std::printf("box: %s: %s\n", box.caption.c_str(), text.c_str());
  }
  std::printf("exit: %lu\n", code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

HWND PlayWindow() { return FindWindowW(demon::win32::WindowClassName, nullptr); }

int Client() {
  const HWND window = PlayWindow();
  if (window == nullptr) return 1;
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  // The chamber's middle on the screen, where the mouse opens the door.
  const demon::play::PixelRect box = demon::play::LayOutWindow(client.right, client.bottom).chamber;
  std::printf("%ld %ld %ld %ld %ld %ld %s\n", origin.x, origin.y, client.right, client.bottom,
              origin.x + box.x + box.w / 2, origin.y + box.y + box.h / 2, Utf8(title).c_str());
  return 0;
}

// Asks for an outer size of width x height, as dragging the frame would.
int Resize(int width, int height) {
  const HWND window = PlayWindow();
  if (window == nullptr) return 1;
  return SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER) ? 0 : 1;
}

int Scoreboard() {
  const HWND window = PlayWindow();
  if (window == nullptr) return 1;
  const HWND board = FindWindowExW(window, nullptr, L"STATIC", nullptr);
  if (board == nullptr || !IsWindowVisible(board)) return 1;
  std::vector<wchar_t> text(8192);
  GetWindowTextW(board, text.data(), static_cast<int>(text.size()));
  std::printf("%s\n", Utf8(text.data()).c_str());
  return 0;
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // rows top down, three bytes a pixel
};

// A binary PPM (P6, maxval 255), as xwdtopnm writes it.
bool ReadPpm(const wchar_t* path, Picture& picture) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> picture.width >> picture.height >> maxval;
  if (magic != "P6" || maxval != 255 || picture.width <= 0 || picture.height <= 0) return false;
  in.get();  // the one white space before the pixels
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  in.read(reinterpret_cast<char*>(picture.rgb.data()),
          static_cast<std::streamsize>(picture.rgb.size()));
  return static_cast<std::size_t>(in.gcount()) == picture.rgb.size();
}

std::vector<uint8_t> ReadDoors(const wchar_t* path) {
  std::ifstream in(path);
  std::vector<uint8_t> doors;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') doors.push_back(static_cast<uint8_t>(std::stoi(line)));
  return doors;
}

int Compare(wchar_t** argv) {
  Picture shot;
  if (!ReadPpm(argv[2], shot)) {
    std::printf("cannot read the screenshot\n");
    return 1;
  }
  const int dx = _wtoi(argv[3]);
  const int dy = _wtoi(argv[4]);
  const int width = _wtoi(argv[5]);
  const int height = _wtoi(argv[6]);
  const std::vector<uint8_t> doors = ReadDoors(argv[7]);
  const int door = _wtoi(argv[8]);

  const demon::LoadResult loaded =
      demon::LoadKordunLibrary(Utf8(FolderOfThisProgram() + L"\\B_KORDUN.dll"));
  if (!loaded.error.empty()) {
    std::printf("%s\n", loaded.error.c_str());
    return 1;
  }
  demon::RunSession session(loaded.library);
  if (!session.Begin()) return 1;
  for (const uint8_t d : doors) session.Call(d);
  const TStatusBlock& block = session.Block();

  const demon::play::WindowLayout layout = demon::play::LayOutWindow(width, height);
  // The expected picture, painted in order as the window paints it.
  const demon::play::PixelRect& box = layout.chamber;
  const int t = demon::play::WallThickness;
  const int left = box.x - t, top = box.y - t, w = box.w + 2 * t, h = box.h + 2 * t;
  std::vector<demon::play::Rgb> expected(static_cast<std::size_t>(w) * h);
  for (const demon::win32::FilledRect& part : demon::win32::ChamberPicture(layout, block, door))
    for (int y = part.rect.y; y < part.rect.y + part.rect.h; ++y)
      for (int x = part.rect.x; x < part.rect.x + part.rect.w; ++x)
        if (x >= left && x < left + w && y >= top && y < top + h)
          expected[static_cast<std::size_t>(y - top) * w + (x - left)] = part.colour;

  int differing = 0, atomPixels = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int sx = dx + left + x, sy = dy + top + y;
      if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) return 1;
      const unsigned char* got = &shot.rgb[(static_cast<std::size_t>(sy) * shot.width + sx) * 3];
      const demon::play::Rgb want = expected[static_cast<std::size_t>(y) * w + x];
      if (got[0] != want.r || got[1] != want.g || got[2] != want.b) {
        if (differing < 5)
          std::printf("pixel %d,%d of the client area: %d %d %d, expected %d %d %d\n", left + x,
                      top + y, got[0], got[1], got[2], want.r, want.g, want.b);
        ++differing;
      }
      const demon::play::Rgb empty = demon::play::ChamberColour;
      if (want.r != empty.r || want.g != empty.g || want.b != empty.b) ++atomPixels;
    }
  }
  // And apart from how the window paints: every atom away from the walls
  // and the partition shows at its own pixel in about its speed's colour.
  int misplaced = 0;
  for (const TAtom& atom : block.Atoms) {
    if (atom.X < 2.0f || atom.X > 198.0f || std::fabs(atom.X - 100.0f) < 2.0f || atom.Y < 2.0f ||
        atom.Y > 98.0f)
      continue;
    const int x = box.x + static_cast<int>(std::lround(static_cast<double>(atom.X) * layout.scale));
    const int y =
        box.y + box.h - static_cast<int>(std::lround(static_cast<double>(atom.Y) * layout.scale));
    const unsigned char* got =
        &shot.rgb[(static_cast<std::size_t>(dy + y) * shot.width + (dx + x)) * 3];
    const demon::play::Rgb want =
        demon::play::SpeedColour(std::fabs(static_cast<double>(atom.VX)) + std::fabs(atom.VY));
    // Another atom's square may lie over this one: a slower or faster
    // colour, but never the empty chamber.
    const demon::play::Rgb empty = demon::play::ChamberColour;
    const bool blank = got[0] == empty.r && got[1] == empty.g && got[2] == empty.b;
    const bool similar =
        std::abs(got[0] - want.r) + std::abs(got[1] - want.g) + std::abs(got[2] - want.b) <= 48;
    if (blank || !similar) ++misplaced;
  }
  // Overlapping squares may hide a few atoms' colours, never many.
  if (misplaced > 20) {
    std::printf("%d atoms are not where the block has them\n", misplaced);
    return 1;
  }
  std::printf("calls %zu, atoms R-L %d, %d of %d chamber pixels differ (%d not empty)\n",
              doors.size(), block.RightAtoms - block.LeftAtoms, differing, w * h, atomPixels);
  return differing == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Lines end in LF, for the shell that reads them.
  _setmode(_fileno(stdout), _O_BINARY);
  const std::wstring command = argc > 1 ? argv[1] : L"";
  int code = 2;
  if (command == L"run") code = Run(argc, argv);
  if (command == L"client") code = Client();
  if (command == L"scoreboard") code = Scoreboard();
  if (command == L"resize" && argc == 4) code = Resize(_wtoi(argv[2]), _wtoi(argv[3]));
  if (command == L"compare" && argc == 9) code = Compare(argv);
  std::fflush(stdout);
  return code;
}
