// Checks on the output files named on the command line, made before any run:
// each output needs a file of its own, in the format its name promises.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace demon {

// The name that stands for standard output where an output allows it.
inline constexpr std::string_view StandardOutputName = "-";

// One output as the user named it: the option and its path.
struct NamedOutput {
  std::string_view option;  // e.g. "--csv"
  std::string path;         // empty when not asked for
};

// A message naming the first two outputs that would land in one file (the
// same file by another spelling or through a link, or both standard
// output), of which only the last would survive; empty when every output
// has a place of its own.
std::string OutputClash(std::span<const NamedOutput> outputs);

// One file the run reads, as the user named it: "--policy" for a script
// it plays, "--library" for the library it loads.
struct NamedInput {
  std::string_view option;
  std::string path;  // empty or "-" (standard input) when there is no file
};

// A message naming the first output that would overwrite one of the run's
// inputs (by another spelling, through a link or as another name of the
// same file); empty when none would.
std::string OutputOverInput(std::span<const NamedOutput> outputs,
                            std::span<const NamedInput> inputs);

// A message when path does not end in one of the extensions (".svg"; the
// case does not matter), naming those accepted; empty when it does.
std::string ExtensionProblem(std::string_view path, std::span<const std::string_view> extensions,
                             std::string_view format);

}  // namespace demon
