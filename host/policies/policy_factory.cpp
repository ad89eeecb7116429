#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "host/language/text.h"
#include "host/policies/door_policy.h"
#include "host/policies/hand_over_policy.h"
#include "host/policies/planner_policy.h"
#include "host/policies/policy_makers.h"

namespace demon {
namespace {

struct Entry {
  PolicyKind kind;
  PolicyResult (*make)(std::string_view argument);
  // For the planner, which also takes the search's options.
  PolicyResult (*makePlanner)(std::string_view argument, const PlannerSettings& settings) = nullptr;
};

// The part of a written policy before its colon: "fixed" for "fixed:10".
constexpr std::string_view KindName(std::string_view written) {
  return written.substr(0, written.find(':'));
}

// The planner needs threads, which the WebAssembly build of the policies
// (the page) is made without: there it is not offered.
#ifndef __EMSCRIPTEN__
#define DEMON_HAVE_PLANNER 1
PolicyResult PlannerWithDefaults(std::string_view argument) {
  return MakePlannerPolicy(argument, {});
}
#endif

constexpr std::array Entries = {
#define DEMON_POLICY(maker, syntax, summary, example, person) \
  Entry{{syntax, summary, example, person}, maker},
#include "host/policies/policy_list.h"
#undef DEMON_POLICY
#ifdef DEMON_HAVE_PLANNER
    Entry{{"planner:GOAL",
           N_("plans every remaining call for GOAL: pressure (right - left atoms), "
              "temperature (right hot) or report (either side hot)"),
           // No ready form to cycle to: the planner thinks before its first
           // call, which a window must not wait for (its B key plans aside).
           "", N_("planning demon aiming at {goal}")},
          PlannerWithDefaults,
          MakePlannerPolicy},
#endif
};

const std::array<PolicyKind, Entries.size()> Kinds = [] {
  std::array<PolicyKind, Entries.size()> kinds{};
  for (std::size_t i = 0; i < Entries.size(); ++i) kinds[i] = Entries[i].kind;
  return kinds;
}();

// text's parts between commas, or text whole.
std::vector<std::string_view> Parts(std::string_view text, bool split) {
  std::vector<std::string_view> parts;
  for (std::size_t comma; split && (comma = text.find(',')) != std::string_view::npos;) {
    parts.push_back(text.substr(0, comma));
    text.remove_prefix(comma + 1);
  }
  parts.push_back(text);
  return parts;
}

PolicyResult NoArgumentExpected(std::string_view name, std::string_view argument) {
  return {nullptr, Format(Tr("policy '{policy}' takes no argument, but was given '{argument}'"),
                          {{"policy", std::string(name)}, {"argument", std::string(argument)}})};
}

std::string KnownNames() {
  std::string names;
  for (const Entry& entry : Entries)
    names += (names.empty() ? "" : ", ") + std::string(entry.kind.syntax);
  return names;
}

}  // namespace

std::span<const PolicyKind> PolicyKinds() { return Kinds; }

std::string PersonName(std::string_view written) {
  const std::size_t colon = written.find(':');
  for (const PolicyKind& kind : Kinds) {
    const std::size_t kindColon = kind.syntax.find(':');
    if (kind.syntax.substr(0, kindColon) != written.substr(0, colon)) continue;
    if ((colon == std::string_view::npos) != (kindColon == std::string_view::npos)) break;
    std::string name = Tr(kind.person);
    if (colon == std::string_view::npos) return name;
    // The syntax's placeholders ("A,B") name the fields, and the written
    // argument's parts fill them; a file name may hold commas, so only a
    // syntax with a comma is split at them.
    const std::string_view placeholders = kind.syntax.substr(kindColon + 1);
    const bool split = placeholders.find(',') != std::string_view::npos;
    const std::vector<std::string_view> fields = Parts(placeholders, split);
    const std::vector<std::string_view> parts = Parts(written.substr(colon + 1), split);
    if (fields.size() != parts.size() ||
        std::any_of(parts.begin(), parts.end(), [](std::string_view part) { return part.empty(); }))
      break;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      std::string field = "{" + std::string(fields[i]) + "}";
      for (char& c : field) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (std::size_t at = name.find(field); at != std::string::npos;
           at = name.find(field, at + parts[i].size()))
        name.replace(at, field.size(), parts[i]);
    }
    return name;
  }
  return std::string(written);
}

PolicyResult MakePolicy(std::string_view policyText) { return MakePolicy(policyText, {}); }

PolicyResult MakePolicy(std::string_view policyText, const PlannerSettings& planning) {
  const std::size_t colon = policyText.find(':');
  const std::string_view name = policyText.substr(0, colon);
  const bool hasArgument = colon != std::string_view::npos;
  const std::string_view argument = hasArgument ? policyText.substr(colon + 1) : std::string_view();
  for (const Entry& entry : Entries) {
    if (KindName(entry.kind.syntax) != name) continue;
    // "fixed" alone and "closed:" are both mistakes; the makers see an
    // argument only where the written form has a colon.
    const bool takesArgument = entry.kind.syntax.find(':') != std::string_view::npos;
    if (takesArgument && !hasArgument)
      return {nullptr, Format(Tr("policy '{policy}' needs an argument: {syntax}"),
                              {{"policy", std::string(policyText)},
                               {"syntax", std::string(entry.kind.syntax)}})};
    if (!takesArgument && hasArgument) return NoArgumentExpected(name, argument);
    return entry.makePlanner ? entry.makePlanner(argument, planning) : entry.make(argument);
  }
  return {nullptr, Format(Tr("unknown policy '{policy}' (known: {known})"),
                          {{"policy", std::string(policyText)}, {"known", KnownNames()}})};
}

PolicyResult MakeHandOver(std::string_view firstText, std::string_view laterText,
                          const PlannerSettings& planning) {
  PolicyResult first = MakePolicy(firstText, planning);
  if (!first.policy) return first;
  if (laterText.empty()) return first;
  if (first.policy->LastCall() == DoorPolicy::NeverEnds)
    return {nullptr, Format(Tr("policy '{policy}' never ends, so --then would never take over "
                               "(a script:FILE does)"),
                            {{"policy", std::string(firstText)}})};
  PolicyResult later = MakePolicy(laterText, planning);
  if (!later.policy) return later;
  std::string warning = first.warning;
  if (!later.warning.empty()) warning += (warning.empty() ? "" : "; ") + later.warning;
  return {std::make_unique<HandOverPolicy>(std::move(first.policy), std::move(later.policy)),
          {},
          warning};
}

std::string PolicyProblem(std::string_view written, const std::string& problem) {
  return Format(Tr("policy '{policy}': {problem}"),
                {{"policy", std::string(written)}, {"problem", problem}});
}

}  // namespace demon
