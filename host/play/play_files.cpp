#include "host/play/play_files.h"

#include <utility>

#include "host/loader/kordun_library.h"
#include "host/output/output_paths.h"
#include "host/policies/door_policy.h"

namespace demon::play {
namespace {

bool Writable(const std::string& path, std::string& error) {
  return path.empty() || AtomicFile::Create(path, error).has_value();
}

}  // namespace

std::optional<PlayFiles> PreparePlayFiles(const PlayOptions& options, std::string& error) {
  std::string library = options.library.empty() ? DefaultKordunLibraryPath() : options.library;
  // Two outputs in one file would keep only the last.
  const NamedOutput named[] = {
      {"--screenshot", options.screenshot}, {"--record", options.record}, {"--csv", options.csv}};
  error = OutputClash(named);
  if (!error.empty()) return std::nullopt;
  const NamedInput inputs[] = {{"--policy", std::string(ScriptFile(options.policy))},
                               {"--library", library}};
  error = OutputOverInput(named, inputs);
  if (!error.empty()) return std::nullopt;
  std::optional<AtomicFile> screenshot =
      options.screenshot.empty() ? std::nullopt : AtomicFile::Create(options.screenshot, error);
  if (!options.screenshot.empty() && !screenshot) return std::nullopt;
  SaveTargets keep{options.record, options.csv};
  if (!Writable(keep.record, error) || !Writable(keep.csv, error)) return std::nullopt;
  return PlayFiles{std::move(library), std::move(screenshot), std::move(keep)};
}

}  // namespace demon::play
