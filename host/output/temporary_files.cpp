#include "host/output/temporary_files.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <cwchar>
#else
#include <unistd.h>
#endif

namespace demon {
namespace {

using Character = std::filesystem::path::value_type;

// A run has four outputs and a window three, with a screenshot or a save
// beside them: room for many more. The paths are copied into fixed places,
// as a signal handler can neither lock nor follow memory that is being
// freed.
constexpr int Places = 32;
constexpr std::size_t LongestPath = 4096;

enum State : int { Free, Filling, Kept };

struct Place {
  std::atomic<int> state{Free};
  Character path[LongestPath];
};

Place places[Places];

static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

int RememberTemporaryFile(const std::filesystem::path& path) {
  const std::filesystem::path::string_type& text = path.native();
  if (text.size() >= LongestPath) return -1;
  for (int i = 0; i < Places; ++i) {
    int expected = Free;
    if (!places[i].state.compare_exchange_strong(expected, Filling)) continue;
    std::memcpy(places[i].path, text.c_str(), (text.size() + 1) * sizeof(Character));
    places[i].state.store(Kept);
    return i;
  }
  return -1;
}

void ForgetTemporaryFile(int place) {
  if (place >= 0 && place < Places) places[place].state.store(Free);
}

void RemoveTemporaryFiles() {
  for (Place& place : places) {
    if (place.state.load() != Kept) continue;
#if defined(_WIN32)
    _wunlink(place.path);
#else
    unlink(place.path);
#endif
  }
}

}  // namespace demon
