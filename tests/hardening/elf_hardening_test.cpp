// The hardening of B_KORDUN.so, read back from the built file with readelf,
// so that a change to the build that drops a flag fails here. Every check
// also runs on a library built without the hardening, where it must fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What readelf says about one file.
struct ElfFile {
  std::string path;
  std::string dynamicSection;  // readelf -d
  std::string programHeaders;  // readelf -l
  std::string dynamicSymbols;  // readelf --dyn-syms
  std::string debugInfo;       // readelf --debug-dump=info
  std::string debugMacros;     // readelf --debug-dump=macro
};

std::string Readelf(const std::string& options, const std::string& path) {
  const std::string command = "readelf -W " + options + " '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  return text;
}

ElfFile Read(const std::string& path) {
  return {path,
          Readelf("-d", path),
          Readelf("-l", path),
          Readelf("--dyn-syms", path),
          Readelf("--debug-dump=info", path),
          Readelf("--debug-dump=macro", path)};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// ---------------------------------------------------------------------------
// Compilation units: how each was compiled, from its DW_AT_producer, and the
// macros in force at its end, from the macro information (-g3).
// ---------------------------------------------------------------------------
struct Unit {
  std::string name;
  std::string producer;  // "GNU C++20 12.2.0 -mtune=generic ... -O2 ..."
  long macros = -1;      // offset of its macro unit; -1 when it has none
};

// A number as readelf writes it (0x2295 or 0); -1 for anything else.
long Number(const std::string& text) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 0);
  return end != text.c_str() && *end == '\0' ? value : -1;
}

// The units written in C or C++ (crt objects and assembler units carry no
// flags of ours).
std::vector<Unit> SourceUnits(const ElfFile& file) {
  std::vector<Unit> units;
  const std::regex attribute(
      R"(DW_AT_(producer|name|macros|GNU_macros)\s*:\s*(?:\([^)]*\):?\s*)*(.*))");
  for (const std::string& line : Lines(file.debugInfo)) {
    if (line.find("(DW_TAG_compile_unit)") != std::string::npos) {
      units.emplace_back();
      continue;
    }
    std::smatch match;
    if (units.empty() || !std::regex_search(line, match, attribute)) continue;
    Unit& unit = units.back();
    if (match[1] == "producer" && unit.producer.empty()) unit.producer = match[2];
    if (match[1] == "name" && unit.name.empty()) unit.name = match[2];
    if (match[1] == "macros" || match[1] == "GNU_macros") unit.macros = Number(match[2]);
  }
  std::vector<Unit> source;
  for (const Unit& unit : units)
    if (unit.producer.rfind("GNU C", 0) == 0) source.push_back(unit);
  return source;
}

// The last of the producer's options that starts with one of the prefixes.
std::string LastOption(const Unit& unit, const std::vector<std::string>& prefixes) {
  std::string last;
  for (const std::string& word : Words(unit.producer))
    for (const std::string& prefix : prefixes)
      if (word.rfind(prefix, 0) == 0) last = word;
  return last;
}

// The macro units of .debug_macro: definitions, removals and imports of
// units that several compilation units share, in order.
struct MacroEntry {
  enum Kind { Define, Undefine, Import } kind;
  std::string name;
  std::string value;
  long imported = 0;
};
using MacroUnits = std::map<long, std::vector<MacroEntry>>;

MacroUnits ParseMacros(const std::string& dump) {
  MacroUnits units;
  std::vector<MacroEntry>* current = nullptr;
  const std::regex start(R"(^\s*Offset:\s*(\S+))");
  const std::regex define(R"(DW_MACRO_(define|undef)\w* - lineno : \d+ macro : (\S+) ?(.*))");
  const std::regex import(R"(DW_MACRO_import\w* - offset : (\S+))");
  for (const std::string& line : Lines(dump)) {
    std::smatch match;
    if (std::regex_search(line, match, start)) {
      current = &units[Number(match[1])];
    } else if (current != nullptr && std::regex_search(line, match, define)) {
      current->push_back({match[1] == "define" ? MacroEntry::Define : MacroEntry::Undefine,
                          match[2], match[3], 0});
    } else if (current != nullptr && std::regex_search(line, match, import)) {
      current->push_back({MacroEntry::Import, "", "", Number(match[1])});
    }
  }
  return units;
}

void Evaluate(const MacroUnits& units, long offset, std::map<std::string, std::string>& macros,
              int depth = 0) {
  const auto unit = units.find(offset);
  if (unit == units.end() || depth > 64) return;
  for (const MacroEntry& entry : unit->second) {
    if (entry.kind == MacroEntry::Define) macros[entry.name] = entry.value;
    if (entry.kind == MacroEntry::Undefine) macros.erase(entry.name);
    if (entry.kind == MacroEntry::Import) Evaluate(units, entry.imported, macros, depth + 1);
  }
}

// ---------------------------------------------------------------------------
// The properties. Each returns "" when it holds, else what is wrong.
// ---------------------------------------------------------------------------
std::string RelroSegment(const ElfFile& file) {
  return file.programHeaders.find("GNU_RELRO") != std::string::npos ? "" : "no GNU_RELRO segment";
}

std::string BoundAtLoad(const ElfFile& file) {
  // Full RELRO needs every symbol bound before the tables are made read-only.
  for (const std::string& line : Lines(file.dynamicSection)) {
    if (line.find("(FLAGS)") != std::string::npos && line.find("BIND_NOW") != std::string::npos)
      return "";
    if (line.find("(FLAGS_1)") != std::string::npos && line.find(" NOW") != std::string::npos)
      return "";
  }
  return "neither BIND_NOW nor NOW among the dynamic flags";
}

std::string StackNotExecutable(const ElfFile& file) {
  for (const std::string& line : Lines(file.programHeaders)) {
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0] != "GNU_STACK") continue;
    // Type, offset, addresses, sizes, then the flags and the alignment.
    const std::string flags = words.size() >= 8 ? words[words.size() - 2] : "";
    return flags.find('E') == std::string::npos ? "" : "GNU_STACK is " + flags;
  }
  // Without the header the loader makes the stack executable.
  return "no GNU_STACK header";
}

// Defined and undefined dynamic symbols, without their version suffixes.
std::set<std::string> DynamicSymbols(const ElfFile& file, bool defined) {
  std::set<std::string> names;
  for (const std::string& line : Lines(file.dynamicSymbols)) {
    const std::vector<std::string> words = Words(line);
    // Num: Value Size Type Bind Vis Ndx Name
    if (words.size() < 8 || words[0].back() != ':' || words[0] == "Num:") continue;
    if (words[4] == "LOCAL") continue;
    if ((words[6] != "UND") != defined) continue;
    names.insert(words[7].substr(0, words[7].find('@')));
  }
  return names;
}

std::string ExactlyTheThreeExports(const ElfFile& file) {
  const std::set<std::string> expected{"M_BEGIN", "M_RAB", "STRUK"};
  const std::set<std::string> found = DynamicSymbols(file, true);
  if (found == expected) return "";
  std::string names;
  for (const std::string& name : found) names += " " + name;
  return "defines" + names;
}

std::string CallsTheStackGuard(const ElfFile& file) {
  return DynamicSymbols(file, false).count("__stack_chk_fail") == 1
             ? ""
             : "__stack_chk_fail is not imported: no function is guarded";
}

std::string EveryUnitGuardedAndOptimised(const ElfFile& file) {
  const std::vector<Unit> units = SourceUnits(file);
  if (units.empty()) return "no compilation unit with debug information";
  for (const Unit& unit : units) {
    const std::string guard = LastOption(unit, {"-fstack-protector", "-fno-stack-protector"});
    if (guard != "-fstack-protector-strong")
      return unit.name + " compiled with '" + guard + "', not -fstack-protector-strong";
    const std::string level = LastOption(unit, {"-O"});
    if (level.empty() || level == "-O0") return unit.name + " compiled without optimisation";
  }
  return "";
}

std::string EveryUnitFortified(const ElfFile& file) {
  const std::vector<Unit> units = SourceUnits(file);
  if (units.empty()) return "no compilation unit with debug information";
  const MacroUnits macroUnits = ParseMacros(file.debugMacros);
  for (const Unit& unit : units) {
    if (unit.macros < 0) return unit.name + " has no macro information (compiled without -g3)";
    std::map<std::string, std::string> macros;
    Evaluate(macroUnits, unit.macros, macros);
    const auto asked = macros.find("_FORTIFY_SOURCE");
    if (asked == macros.end() || asked->second != "2")
      return unit.name + " compiled without -D_FORTIFY_SOURCE=2";
    // glibc's own verdict: 0 when the optimisation the checks need is off.
    const auto level = macros.find("__USE_FORTIFY_LEVEL");
    if (level != macros.end() && level->second != "2")
      return unit.name + " has __USE_FORTIFY_LEVEL " + level->second;
  }
  return "";
}

struct Property {
  const char* name;
  std::string (*check)(const ElfFile&);
};

const Property Properties[] = {
    {"RELRO segment (-z relro)", RelroSegment},
    {"bound at load, so RELRO is full (-z now)", BoundAtLoad},
    {"non-executable stack (-z noexecstack)", StackNotExecutable},
    {"exactly M_BEGIN, M_RAB and STRUK defined", ExactlyTheThreeExports},
    {"stack guard in use (-fstack-protector-strong)", CallsTheStackGuard},
    {"every unit -fstack-protector-strong and optimised", EveryUnitGuardedAndOptimised},
    {"every unit -D_FORTIFY_SOURCE=2 in effect", EveryUnitFortified},
};

TEST(ElfHardening, TheLibraryHasEveryProperty) {
  const ElfFile library = Read(KORDUN_LIBRARY_PATH);
  ASSERT_NE(library.dynamicSymbols.find("Symbol table"), std::string::npos)
      << library.dynamicSymbols;
  for (const Property& property : Properties)
    EXPECT_EQ(property.check(library), "") << property.name << " in " << library.path;
}

TEST(ElfHardening, AnUnhardenedLibraryFailsEveryCheck) {
  const ElfFile sample = Read(KORDUN_UNHARDENED_SAMPLE_PATH);
  ASSERT_NE(sample.dynamicSymbols.find("Symbol table"), std::string::npos) << sample.dynamicSymbols;
  for (const Property& property : Properties)
    EXPECT_NE(property.check(sample), "") << property.name << " found in " << sample.path;
}

}  // namespace
