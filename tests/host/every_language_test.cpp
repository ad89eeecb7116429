// Every bad input answered in every language demon speaks, from the first
// word to the last: a message that names the input and holds no word of
// another language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/language/catalog_table.h"
#include "host/language/text.h"
#include "host/policies/door_policy.h"
#include "tests/host/demon_process.h"

namespace {

using demon_test::ProcessResult;
using demon_test::RunDemon;

constexpr int Usage = 2;
constexpr int LibraryProblem = 3;

// The words of a text: runs of letters (every byte of a multibyte UTF-8
// letter counts as one), lower-cased where ASCII.
std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || std::isalpha(byte)) {
      word += static_cast<char>(byte < 0x80 ? std::tolower(byte) : byte);
    } else {
      if (!word.empty()) words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

bool IsAscii(std::string_view word) {
  for (const char c : word)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The words only English has: in demon's English messages, and in no
// translation of the language (a shared word, such as "demon", is neither's).
std::set<std::string> EnglishOnly(const demon::catalog::Language& language) {
  std::set<std::string> english, translated;
  for (const demon::catalog::Entry& entry : language.entries) {
    for (const std::string& w : WordsOf(entry.key.substr(entry.key.find('\4') + 1)))
      english.insert(w);
    for (const std::string& w : WordsOf(entry.forms)) translated.insert(w);
  }
  for (const std::string& w : translated) english.erase(w);
  return english;
}

// The words only a translation has, which English output must not show.
std::set<std::string> TranslatedOnly() {
  std::set<std::string> english, translated;
  for (const demon::catalog::Language& language : demon::catalog::Languages()) {
    for (const demon::catalog::Entry& entry : language.entries) {
      for (const std::string& w : WordsOf(entry.key)) english.insert(w);
      for (const std::string& w : WordsOf(entry.forms)) translated.insert(w);
    }
  }
  for (const std::string& w : english) translated.erase(w);
  return translated;
}

struct BadInput {
  const char* what;
  std::vector<std::string> arguments;
  std::string named;  // what the message must name
  int exitCode;
};

const std::vector<BadInput>& BadInputs() {
  static const std::vector<BadInput> inputs = {
      {"unknown policy", {"run", "--policy", "nosuch"}, "nosuch", Usage},
      {"bad arguments", {"run", "--policy", "alternate:5"}, "alternate:5", Usage},
      {"door out of range", {"run", "--policy", "fixed:300"}, "300", Usage},
      {"seed not a number", {"run", "--policy", "random:x1"}, "random:x1", Usage},
      {"number out of range", {"run", "--threads", "5000"}, "5000", Usage},
      {"not a number", {"run", "--budget", "ten"}, "ten", Usage},
      {"missing library",
       {"run", "--library", "/nonexistent/B_KORDUN.so"},
       "/nonexistent/B_KORDUN.so",
       LibraryProblem},
      {"unreadable script",
       {"run", "--policy", "script:/nonexistent/doors.txt"},
       "/nonexistent/doors.txt",
       Usage},
      {"mistyped option", {"run", "--polcy", "closed"}, "--polcy", Usage},
      {"unknown command", {"rnu"}, "rnu", Usage},
      {"option given twice", {"run", "--policy", "closed", "--policy", "open"}, "--policy", Usage},
      {"missing value", {"run", "--csv"}, "--csv", Usage},
  };
  return inputs;
}

// What a message may hold beside the language's words: what was typed, and
// the names that are the same in every language.
std::string WithoutNeutralWords(std::string text, const BadInput& input) {
  std::vector<std::string> neutral(input.arguments);
  neutral.push_back(input.named);
  for (const char* name : {"demon run --help",
                           "demon --help",
                           "--library PATH",
                           "--library",
                           "--policy",
                           "--help",
                           "run, play, bound",
                           "B_KORDUN.so",
                           "script:FILE",
                           "PATH",
                           "closed",
                           "open",
                           "temperature",
                           "pressure",
                           "fixed:N",
                           "alternate:A,B",
                           "random:SEED",
                           "planner:GOAL",
                           "A,B",
                           "demon:"})
    neutral.push_back(name);
  // Longest first, so a name inside another goes with it.
  std::sort(neutral.begin(), neutral.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& name : neutral)
    for (std::size_t at; (at = text.find(name)) != std::string::npos;) text.erase(at, name.size());
  return text;
}

TEST(EveryLanguage, EachBadInputIsAnsweredInTheLanguageAndNamesTheInput) {
  const std::set<std::string> translatedOnly = TranslatedOnly();
  for (const BadInput& input : BadInputs()) {
    // English, and the user's language from the locale without --lang.
    const ProcessResult english = RunDemon(input.arguments);
    EXPECT_EQ(english.exitCode, input.exitCode) << input.what << ":\n" << english.err;
    EXPECT_NE(english.err.find(input.named), std::string::npos) << input.what << ":\n"
                                                                << english.err;
    for (const std::string& word : WordsOf(WithoutNeutralWords(english.err, input)))
      EXPECT_EQ(translatedOnly.count(word), 0u) << input.what << ": '" << word << "' in\n"
                                                << english.err;

    for (const demon::catalog::Language& language : demon::catalog::Languages()) {
      const std::string code(language.code);
      const std::set<std::string> englishOnly = EnglishOnly(language);
      std::vector<std::string> arguments = {"--lang", code};
      arguments.insert(arguments.end(), input.arguments.begin(), input.arguments.end());
      for (const ProcessResult& result :
           {RunDemon(arguments), RunDemon(input.arguments, {{"LC_ALL", code + ".UTF-8"}})}) {
        const std::string where = std::string(input.what) + " in " + code + ":\n" + result.err;
        EXPECT_EQ(result.exitCode, input.exitCode) << where;
        EXPECT_NE(result.err.find(input.named), std::string::npos) << where;
        const std::vector<std::string> words = WordsOf(WithoutNeutralWords(result.err, input));
        EXPECT_FALSE(words.empty()) << where;
        for (const std::string& word : words) {
          EXPECT_EQ(englishOnly.count(word), 0u) << "'" << word << "', " << where;
          // A language written in another script has no Latin word left.
          if (code == "ru" || code == "uk") {
            EXPECT_FALSE(IsAscii(word)) << "'" << word << "', " << where;
          }
        }
      }
    }
  }
}

}  // namespace

namespace {

// Every policy of the registry in each command's help, in every language,
// with its summary in that language.
TEST(EveryLanguage, TheHelpListsEveryPolicyWithItsSummary) {
  std::vector<std::string> codes = {"en"};
  for (const demon::catalog::Language& language : demon::catalog::Languages())
    codes.emplace_back(language.code);
  for (const std::string& code : codes) {
    demon::UseLanguage(code);
    for (const char* command : {"run", "play", "bound"}) {
      // --lang stands before the command or among its options alike.
      for (const ProcessResult& help : {RunDemon({"--lang", code, command, "--help"}),
                                        RunDemon({command, "--lang", code, "--help"})}) {
        EXPECT_EQ(help.exitCode, 0) << code << " " << command << ":\n" << help.err;
        for (const demon::PolicyKind& kind : demon::PolicyKinds()) {
          const std::size_t at = help.out.find("  " + std::string(kind.syntax) + " ");
          ASSERT_NE(at, std::string::npos) << kind.syntax << " in " << code << " " << command;
          const std::string line = help.out.substr(at, help.out.find('\n', at) - at);
          EXPECT_NE(line.find(demon::Tr(kind.summary)), std::string::npos) << code << ": " << line;
          if (code != "en") {
            EXPECT_EQ(line.find(kind.summary), std::string::npos) << code << ": " << line;
          }
        }
      }
    }
  }
  demon::UseLanguage("en");
}

}  // namespace
