#include "host/output/output_paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "host/language/text.h"

namespace demon {
namespace {

// The one spelling of a path: links followed, ./ and ../ resolved, as far as
// the path exists; the rest made absolute and tidied.
std::filesystem::path Canonical(const std::string& path) {
  std::error_code code;
  std::filesystem::path absolute = std::filesystem::absolute(path, code).lexically_normal();
  // A link to a file not yet written names that file too; weakly_canonical
  // follows only links whose target exists. (A bound on the hops, as the
  // system has, stops a loop of links.)
  for (int hop = 0; hop < 40; ++hop) {
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(absolute, code))) break;
    const std::filesystem::path target = std::filesystem::read_symlink(absolute, code);
    if (code) break;
    absolute = (absolute.parent_path() / target).lexically_normal();
  }
  std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, code);
  return code ? absolute : canonical;
}

// Whether two names, neither of them standard output, reach one file.
bool SameFile(const std::string& a, const std::string& b) {
  if (Canonical(a) == Canonical(b)) return true;
  // Hard links, and names the spelling alone does not give away.
  std::error_code code;
  return std::filesystem::equivalent(a, b, code) && !code;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), text.end() - ending.size(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

std::string OutputClash(std::span<const NamedOutput> outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i].path.empty()) continue;
    const bool toStandardOutput = outputs[i].path == StandardOutputName;
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (outputs[j].path.empty()) continue;
      const bool same = toStandardOutput ? outputs[j].path == StandardOutputName
                                         : outputs[j].path != StandardOutputName &&
                                               SameFile(outputs[i].path, outputs[j].path);
      if (!same) continue;
      const std::string a(outputs[i].option), b(outputs[j].option);
      if (toStandardOutput)
        return Format(Tr("{first} and {second} both write to standard output: give one of them "
                         "a file"),
                      {{"first", a}, {"second", b}});
      return Format(Tr("{first} {first_file} and {second} {second_file} name the same file: give "
                       "each output its own"),
                    {{"first", a},
                     {"first_file", outputs[i].path},
                     {"second", b},
                     {"second_file", outputs[j].path}});
    }
  }
  return {};
}

std::string OutputOverInput(std::span<const NamedOutput> outputs,
                            std::span<const NamedInput> inputs) {
  for (const NamedOutput& output : outputs) {
    if (output.path.empty() || output.path == StandardOutputName) continue;
    for (const NamedInput& input : inputs) {
      if (input.path.empty() || input.path == "-" || !SameFile(output.path, input.path)) continue;
      const bool library = input.option == "--library";
      const Field fields[] = {{"output", std::string(output.option)},
                              {"file", output.path},
                              {"input", input.path},
                              {"option", std::string(input.option)}};
      const char* pattern =
          library ? Tr("{output} {file} would overwrite {input}, the library of {option}: give the "
                       "output another name")
                  : Tr("{output} {file} would overwrite {input}, the script of {option}: give the "
                       "output another name");
      return Format(pattern, {fields[0], fields[1], fields[2], fields[3]});
    }
  }
  return {};
}

std::string ExtensionProblem(std::string_view path, std::span<const std::string_view> extensions,
                             std::string_view format) {
  for (const std::string_view extension : extensions)
    if (EndsWithIgnoringCase(path, extension)) return {};
  std::string accepted;
  for (const std::string_view extension : extensions)
    accepted += (accepted.empty() ? "" : ", ") + std::string(extension);
  return Format(
      Tr("writes {format} only: give a name ending in {extensions} (got '{file}')"),
      {{"format", std::string(format)}, {"extensions", accepted}, {"file", std::string(path)}});
}

}  // namespace demon
