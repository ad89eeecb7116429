// One run of the chamber as a host drives it: M_BEGIN, then one M_RAB per
// frame with a door, the block read after every call. The headless run and a
// window host share it; who chooses the doors and how fast is theirs.
#pragma once

#include <cstdint>
#include <vector>

#include "host/ledger/entropy_ledger.h"
#include "host/loader/kordun_library.h"
#include "library/B_KORDUN.h"

namespace demon {

// The calls of a run: the last only counts the last step down.
inline constexpr int CallsPerRun = KORDUN_CALLS_PER_RUN;

// What a host sees after one call.
struct CallRecord {
  int call = 0;  // 1 for the first M_RAB after M_BEGIN; 0 for the start

  uint8_t door = 0;  // the half-width passed to M_RAB
  int32_t stepsLeft = 0;
  int32_t leftAtoms = 0;
  int32_t rightAtoms = 0;
  float leftTemperature = 0.0f;
  float rightTemperature = 0.0f;
  double entropyChange = 0.0;  // S/k of the gas now minus at the start of the run
};

class RunSession {
 public:
  // The library must stay loaded while the session is used.
  explicit RunSession(const KordunLibrary& library) : library_(library) {}

  // Starts a new run (M_BEGIN). False when the library handed out no block,
  // which it does only when it could not allocate one.
  bool Begin();

  // One M_RAB with the given door, recorded. Only while !Finished().
  const CallRecord& Call(uint8_t door);

  // Whether the run is over: the block's StepsLeft reads 0, or the host has
  // made the run's 1000 calls (a library that does not count down would
  // otherwise be driven for ever).
  bool Finished() const {
    return block_ == nullptr || block_->StepsLeft == 0 ||
           trace_.size() >= static_cast<std::size_t>(CallsPerRun);
  }

  // Whether the host made its 1000 calls and the library still did not
  // finish the run: it is not the chamber library it claims to be.
  bool Overran() const {
    return block_ != nullptr && block_->StepsLeft != 0 &&
           trace_.size() >= static_cast<std::size_t>(CallsPerRun);
  }

  // The further call that makes the library show its report; it changes
  // nothing. Only once Finished().
  void ShowReport() const;

  // The block as it reads now; only after a successful Begin.
  const TStatusBlock& Block() const { return *block_; }

  // The calls made since Begin, in order.
  const std::vector<CallRecord>& Trace() const { return trace_; }

  // The chamber as M_BEGIN laid it out (call 0, door 0). Its counts and
  // temperatures are taken from the atoms, because the block's own still
  // hold the last movement's figures until the first M_RAB.
  const CallRecord& Start() const { return start_; }

  const EntropyLedger& Ledger() const { return ledger_; }

  const KordunLibrary& Library() const { return library_; }

 private:
  const KordunLibrary& library_;
  TStatusBlock* block_ = nullptr;  // the library's block for this run
  EntropyLedger ledger_;
  CallRecord start_;
  std::vector<CallRecord> trace_;
};

// The counts and temperatures of a block's chambers read from its atoms
// (X <= 100 is left), the way the library counts them after a movement.
CallRecord RecordFromAtoms(const TStatusBlock& block);

}  // namespace demon
