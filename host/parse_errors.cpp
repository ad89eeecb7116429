#include "host/parse_errors.h"

#include <algorithm>
#include <regex>
#include <string_view>
#include <vector>

#include "host/language/text.h"

namespace demon {
namespace {

// The number of single-letter edits between two words.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The option of the command (or of demon itself) nearest to a mistyped
// one, or "" when none is near enough to be what was meant.
std::string NearestOption(std::string_view typed, const CLI::App& where) {
  const std::string_view name = typed.substr(0, typed.find('='));
  std::string best;
  std::size_t bestDistance = std::max<std::size_t>(1, name.size() / 3) + 1;
  const auto consider = [&](const CLI::App& app) {
    for (const CLI::Option* option : app.get_options()) {
      for (const std::string& longName : option->get_lnames()) {
        const std::size_t distance = EditDistance(name, "--" + longName);
        if (distance < bestDistance) {
          bestDistance = distance;
          best = "--" + longName;
        }
      }
    }
  };
  consider(where);
  if (where.get_parent() != nullptr) consider(*where.get_parent());
  return best;
}

// The words CLI11 put after "expected:" ("a b c"), one by one.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string Extras(const std::string& list, const CLI::App& where) {
  // CLI11 lists them last first.
  std::vector<std::string> words = Words(list);
  std::reverse(words.begin(), words.end());
  std::string written;
  for (const std::string& word : words) written += (written.empty() ? "" : " ") + word;
  std::string text = Format(
      TrN("unexpected argument: {arguments}", "unexpected arguments: {arguments}", words.size()),
      {{"arguments", written}});
  for (const std::string& word : words) {
    if (!word.starts_with("-")) continue;
    const std::string nearest = NearestOption(word, where);
    if (!nearest.empty()) {
      text += Format(Tr(" (did you mean {option}?)"), {{"option", nearest}});
      break;
    }
  }
  return text;
}

}  // namespace

std::string ParseErrorText(const CLI::ParseError& error, const CLI::App& where) {
  // CLI11 2.1's wording of each message it makes, which is all it gives.
  const std::string text = error.what();
  std::smatch match;
  if (std::regex_match(text, match,
                       std::regex("The following arguments? (?:was|were) not expected: (.*)")))
    return Extras(match[1], where);
  if (std::regex_match(text, match,
                       std::regex("(\\S+): At Most (\\d+) required but received (\\d+)")))
    return Format(
        TrN("{option} may be given only once (it was given {count} time)",
            "{option} may be given only once (it was given {count} times)", std::stoul(match[3])),
        {{"option", match[1]}, {"count", match[3]}});
  if (std::regex_match(text, match, std::regex("(\\S+): \\d+ required (\\S*) ?missing")) ||
      std::regex_match(
          text, match,
          std::regex("Expected (?:exactly|at least) \\d+ arguments? to (\\S+), got 0")))
    return Format(Tr("{option} needs a value"), {{"option", match[1]}});
  if (std::regex_match(text, match, std::regex("(\\S+): Value (.*) not in range (\\S+) to (\\S+)")))
    return Format(
        Tr("{option}: give a number from {low} to {high} (got '{value}')"),
        {{"option", match[1]}, {"value", match[2]}, {"low", match[3]}, {"high", match[4]}});
  if (std::regex_match(text, match, std::regex("Could not convert: (\\S+) = (.*)")))
    return Format(Tr("{option}: '{value}' is not a number"),
                  {{"option", match[1]}, {"value", match[2]}});
  if (std::regex_match(text, match,
                       std::regex("The value (.*) is not an allowed value for (\\S+)")))
    return Format(Tr("{option}: '{value}' is not allowed here"),
                  {{"option", match[2]}, {"value", match[1]}});
  if (std::regex_match(text, match, std::regex("(\\S+): Should be true/false or a number")) ||
      std::regex_match(text, match, std::regex("(\\S+): too many inputs for a flag")) ||
      std::regex_match(text, match, std::regex("(\\S+) was given a disallowed flag override")))
    return Format(Tr("{option} takes no value"), {{"option", match[1]}});
  // A check of demon's own has already said what was wrong, in the user's
  // language; CLI11 only puts the option's name before it.
  if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) return text;
  // Anything else CLI11 might say, kept whole under a message of ours.
  return Format(Tr("the command line could not be read: {reason}"), {{"reason", text}});
}

}  // namespace demon
