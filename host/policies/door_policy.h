// Door policies: who plays the demon. A policy chooses the door half-width of
// every call of a run from what a host can see, the status block before the
// call. The headless run and a window host drive the same policies.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "library/B_KORDUN.h"

namespace demon {

class DoorPolicy {
 public:
  virtual ~DoorPolicy() = default;

  // The policy as it is written on the command line, e.g. "fixed:10".
  virtual std::string Name() const = 0;

  // Called at the start of every run (after M_BEGIN), so a policy with a
  // memory (a script's position, a generator) starts over.
  virtual void Reset() = 0;

  // The door half-width for call `call` (1 for the first M_RAB after
  // M_BEGIN), from the block as it reads before that call. 0 closes the
  // door; the library treats 25 and above as fully open.
  virtual uint8_t Decide(const TStatusBlock& block, int call) = 0;

  // The last call this policy has a door for, after which it hands over to
  // the next one (--then): a script's last line. NeverEnds for the others.
  virtual int LastCall() const { return NeverEnds; }
  static constexpr int NeverEnds = 1 << 30;
};

// One kind of policy, for help texts and for hosts that offer a choice.
struct PolicyKind {
  std::string_view syntax;  // how it is written, e.g. "fixed:N"
  const char* summary;      // one line on what it does, in English: Tr gives it translated
  // Ready to use as written, e.g. "fixed:10"; empty when it needs a file,
  // or plans at length before its first call (the planner).
  std::string_view example;
  // Its name for people, in English (Tr translates it), with a field for
  // each part of the argument, named as in the syntax: {n} for fixed:N,
  // {a} and {b} for alternate:A,B.
  const char* person;
};

// Every kind of policy, in the order a host should offer them. A host that
// lets the user cycle through policies can offer every kind's example.
std::span<const PolicyKind> PolicyKinds();

// The policy as written ("alternate:0,10") named for people in the chosen
// language ("door 0 and 10 wide in turn"); as written where it is no kind's
// form.
std::string PersonName(std::string_view written);

// What MakePolicy gave: a policy, or a message naming what is wrong.
struct PolicyResult {
  std::unique_ptr<DoorPolicy> policy;
  std::string error;         // empty on success
  std::string warning = {};  // something odd but playable (a script of no doors); else empty
};

// Builds a policy from its written form ("closed", "fixed:10",
// "script:doors.txt", ...). A script is read here, so a missing file or a
// bad line is reported now rather than in mid-run.
PolicyResult MakePolicy(std::string_view policyText);

// The name script:FILE reads standard input by.
inline constexpr std::string_view StandardInputName = "-";

// The file a policy reads its doors from ("doors.txt" for
// "script:doors.txt"); empty for a policy that reads none.
std::string_view ScriptFile(std::string_view policyText);

}  // namespace demon
