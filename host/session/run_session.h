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

// The calls of a run: call 1000 only counts the last step down.
inline constexpr int CallsPerRun = 1000;

// What a host sees after one call.
struct CallRecord {
  int call = 0;      // 1 for the first M_RAB after M_BEGIN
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

  // Whether the run's 1000 calls are made (the block's StepsLeft reads 0).
  bool Finished() const { return block_ == nullptr || block_->StepsLeft == 0; }

  // The further call that makes the library show its report; it changes
  // nothing. Only once Finished().
  void ShowReport() const;

  // The block as it reads now; only after a successful Begin.
  const TStatusBlock& Block() const { return *block_; }

  // The calls made since Begin, in order.
  const std::vector<CallRecord>& Trace() const { return trace_; }

  const EntropyLedger& Ledger() const { return ledger_; }

  const KordunLibrary& Library() const { return library_; }

 private:
  const KordunLibrary& library_;
  TStatusBlock* block_ = nullptr;  // the library's block for this run
  EntropyLedger ledger_;
  std::vector<CallRecord> trace_;
};

}  // namespace demon
