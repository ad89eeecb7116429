// The 32-bit DLL's speed under Wine, in one process: the DLL's M_RAB, as a
// host loads and calls it, against the straightforward step and the
// movement floor compiled into this program from the same sources with the
// DLL's flags, and the library's own step compiled in with the four-atom
// groups forced (the DLL on a CPU without AVX2). Google Benchmark is not
// built for the cross compiler, so this program has its own small harness:
// each figure is the median over repetitions of a batch of calls timed
// with QueryPerformanceCounter, and the spread beside it.
//
// Every batch starts from the same state, a fresh run's layout after 20
// steps with the door open, and makes 900 calls, so that no run reaches its
// end and its report. After the timing the program checks that the DLL,
// the straightforward step and the fast step compiled in leave the same
// atoms, bit for bit, and exits with 1 if not.
//
// Usage: kordun_dll_bench [--repetitions N]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/movement_floor.h"
#include "library/B_KORDUN.h"
#include "platform/random.h"
#include "simulation/B_DEMON.h"
#include "simulation/group_width.h"
#include "simulation/scalar_step.h"
#include "simulation/step_and_copy.h"

namespace {

using BeginProc = void(KORDUN_CALL*)(TStatusBlock**);
using StepProc = void(KORDUN_CALL*)(uint8_t);

constexpr int WarmUpSteps = 20;
constexpr int CallsPerBatch = 900;  // a run has 999 movements

struct Dll {
  BeginProc begin = nullptr;
  StepProc step = nullptr;
};

// FARPROC to the export's real type, through the one function pointer type
// that every other converts to without a warning.
template <typename Proc>
Proc As(FARPROC proc) {
  return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(proc));
}

// B_KORDUN.dll from this program's own folder, as a host that ships it
// beside itself loads it.
bool LoadDll(Dll& dll) {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  std::wstring file(path.data(), length);
  file = file.substr(0, file.find_last_of(L"\\/") + 1) + L"B_KORDUN.dll";
  const HMODULE module = LoadLibraryW(file.c_str());
  if (module == nullptr) {
    std::fprintf(stderr,
                 "kordun_dll_bench: cannot load B_KORDUN.dll beside the program (error %lu)\n",
                 GetLastError());
    return false;
  }
  dll.begin = As<BeginProc>(GetProcAddress(module, "M_BEGIN"));
  dll.step = As<StepProc>(GetProcAddress(module, "M_RAB"));
  if (dll.begin == nullptr || dll.step == nullptr) {
    std::fprintf(stderr, "kordun_dll_bench: B_KORDUN.dll lacks M_BEGIN or M_RAB\n");
    return false;
  }
  return true;
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  return static_cast<double>(to.QuadPart - from.QuadPart) / frequency;
}

// One candidate: how a batch starts (untimed) and one timed call.
struct Candidate {
  const char* name;
  void (*start)();
  void (*call)(uint8_t door);
};

Dll dll;
TStatusBlock* dllBlock = nullptr;
TStatusBlock floorBlock;

// The module state this program links (not the DLL's): a fresh layout after
// the warm-up steps, the countdown held up.
void StartCompiledIn() {
  platform::RandSeed(B_DEMON::RunSeed);
  B_DEMON::InitChamber();
  for (int step = 0; step < WarmUpSteps; ++step) B_DEMON::StepChamber(25);
  B_DEMON::StepsLeft = B_DEMON::StepsPerRun;
}

void StartDll() {
  // Each M_BEGIN hands out a new block and keeps the old one readable, as
  // it must; a batch's 16 KB are left to the process.
  dll.begin(&dllBlock);
  for (int step = 0; step < WarmUpSteps; ++step) dll.step(25);
}

void CallDll(uint8_t door) { dll.step(door); }
void CallStraightforward(uint8_t door) { B_DEMON::StepChamberScalar(door); }
// The compiled-in step as StartFourAtoms or StartWidest set it, with the
// block's records written as M_RAB writes them (in the step's stores).
void CallCompiledInStep(uint8_t door) {
  B_DEMON::internal::StepChamberAndCopy(door, floorBlock.Atoms);
}
void CallFloor(uint8_t door) {
  std::memcpy(floorBlock.Atoms, B_DEMON::Atoms, sizeof floorBlock.Atoms);
  kordun_bench::WidestMovement()(B_DEMON::rules::CappedDoor(door));
}
void CallFourAtomFloor(uint8_t door) {
  std::memcpy(floorBlock.Atoms, B_DEMON::Atoms, sizeof floorBlock.Atoms);
  kordun_bench::MoveFourAtATime(B_DEMON::rules::CappedDoor(door));
}

void StartFourAtoms() {
  B_DEMON::internal::UseEightAtomGroups(true);
  StartCompiledIn();
  B_DEMON::internal::UseEightAtomGroups(false);
}

void StartWidest() {
  B_DEMON::internal::UseEightAtomGroups(true);
  StartCompiledIn();
}

struct Figure {
  double median;  // ns per call
  double spread;  // (max - min) / median over the repetitions
};

Figure Time(const Candidate& candidate, uint8_t door, int repetitions) {
  std::vector<double> perCall;
  for (int repetition = 0; repetition < repetitions + 1; ++repetition) {
    candidate.start();
    LARGE_INTEGER from;
    LARGE_INTEGER to;
    QueryPerformanceCounter(&from);
    for (int call = 0; call < CallsPerBatch; ++call) candidate.call(door);
    QueryPerformanceCounter(&to);
    // The first batch warms the caches and the branch predictors up.
    if (repetition > 0) perCall.push_back(Seconds(from, to) * 1e9 / CallsPerBatch);
  }
  std::sort(perCall.begin(), perCall.end());
  const double median = perCall[perCall.size() / 2];
  return {median, (perCall.back() - perCall.front()) / median};
}

// The same 920 steps three ways (the DLL, the straightforward step, the
// fast step compiled in) leave the same atoms.
bool SameAtomsEveryWay(uint8_t door) {
  StartDll();
  for (int call = 0; call < CallsPerBatch; ++call) dll.step(door);
  StartWidest();
  for (int call = 0; call < CallsPerBatch; ++call) B_DEMON::StepChamberScalar(door);
  const bool straightforward =
      std::memcmp(dllBlock->Atoms, B_DEMON::Atoms, sizeof dllBlock->Atoms) == 0;
  StartFourAtoms();
  for (int call = 0; call < CallsPerBatch; ++call) B_DEMON::StepChamber(door);
  B_DEMON::internal::UseEightAtomGroups(true);
  const bool fourAtoms = std::memcmp(dllBlock->Atoms, B_DEMON::Atoms, sizeof dllBlock->Atoms) == 0;
  if (!straightforward || !fourAtoms)
    std::fprintf(stderr, "kordun_dll_bench: door %d: the DLL's atoms differ from the %s\n", door,
                 straightforward ? "four-atom step's" : "straightforward step's");
  return straightforward && fourAtoms;
}

}  // namespace

int main(int argc, char** argv) {
  int repetitions = 15;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--repetitions" && i + 1 < argc) {
      repetitions = std::atoi(argv[++i]);
    } else if (argument == "--help") {
      std::printf("Usage: kordun_dll_bench [--repetitions N]  (default 15, at least 1)\n");
      return 0;
    } else {
      std::fprintf(stderr, "kordun_dll_bench: unknown argument %s (try --help)\n", argv[i]);
      return 2;
    }
  }
  if (repetitions < 1) {
    std::fprintf(stderr, "kordun_dll_bench: --repetitions needs a count of at least 1\n");
    return 2;
  }
  if (!LoadDll(dll)) return 1;

  const bool avx2 = B_DEMON::internal::EightAtomGroupsAvailable();
  std::printf("B_KORDUN.dll, 32-bit, %s; medians of %d batches of %d calls, ns per call\n",
              avx2 ? "CPU with AVX2 (eight-atom groups)" : "CPU without AVX2 (four-atom groups)",
              repetitions, CallsPerBatch);
  const Candidate candidates[] = {
      {"M_RAB (the DLL)", StartDll, CallDll},
      {"straightforward step", StartWidest, CallStraightforward},
      {"step, four-atom groups, with copy", StartFourAtoms, CallCompiledInStep},
      {"step, CPU's choice, with copy", StartWidest, CallCompiledInStep},
      {"movement floor", StartWidest, CallFloor},
      {"movement floor, four-atom groups", StartWidest, CallFourAtomFloor},
  };
  constexpr int Candidates = sizeof candidates / sizeof candidates[0];
  for (const uint8_t door : {uint8_t{0}, uint8_t{25}}) {
    Figure figures[Candidates];
    std::printf("\ndoor %d\n", door);
    for (int c = 0; c < Candidates; ++c) {
      figures[c] = Time(candidates[c], door, repetitions);
      std::printf("  %-34s %9.0f ns  spread %4.1f %%\n", candidates[c].name, figures[c].median,
                  100 * figures[c].spread);
    }
    std::printf("  straightforward / M_RAB            %9.2f\n",
                figures[1].median / figures[0].median);
    std::printf("  straightforward / four-atom step   %9.2f\n",
                figures[1].median / figures[2].median);
    std::printf("  M_RAB / movement floor             %9.2f\n",
                figures[0].median / figures[4].median);
  }
  std::printf("\n");
  bool same = true;
  for (const uint8_t door : {uint8_t{0}, uint8_t{25}}) same = SameAtomsEveryWay(door) && same;
  std::printf("%s\n", same ? "the DLL and the compiled-in steps agree bit for bit"
                           : "the DLL and the compiled-in steps DISAGREE");
  return same ? 0 : 1;
}
