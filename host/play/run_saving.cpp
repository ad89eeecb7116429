#include "host/play/run_saving.h"

#include <ctime>
#include <optional>

#include "host/output/atomic_file.h"
#include "host/output/run_files.h"

namespace demon::play {

SaveTargets SaveRunTargets(const SaveTargets& given, const std::string& stamp) {
  if (!given.record.empty() || !given.csv.empty()) return given;
  return {"demon-run-" + stamp + ".doors", "demon-run-" + stamp + ".csv"};
}

std::string ScreenshotName(const std::string& stamp) { return "demon-play-" + stamp + ".png"; }

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool SaveRun(const RunSession& session, const std::string& players, const SaveTargets& targets,
             std::string& message) {
  message.clear();
  const auto write = [&](const std::string& path, const std::string& text) {
    if (path.empty()) return true;
    std::string error;
    std::optional<AtomicFile> file = AtomicFile::Create(path, error);
    if (!file || !file->Commit(text, error)) {
      message = error;
      return false;
    }
    message += (message.empty() ? "" : ", ") + path;
    return true;
  };
  return write(targets.record, PlayedDoorRecord(session.Trace(), players)) &&
         write(targets.csv, CsvTable(session));
}

}  // namespace demon::play
