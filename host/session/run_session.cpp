#include "host/session/run_session.h"

namespace demon {

bool RunSession::Begin() {
  block_ = nullptr;
  trace_.clear();
  trace_.reserve(CallsPerRun);
  library_.begin(&block_);
  if (block_ == nullptr) return false;
  ledger_.Start(*block_);
  return true;
}

const CallRecord& RunSession::Call(uint8_t door) {
  library_.step(door);
  const TStatusBlock& block = *block_;
  CallRecord record;
  record.call = static_cast<int>(trace_.size()) + 1;
  record.door = door;
  record.stepsLeft = block.StepsLeft;
  record.leftAtoms = block.LeftAtoms;
  record.rightAtoms = block.RightAtoms;
  record.leftTemperature = block.LeftTemperature;
  record.rightTemperature = block.RightTemperature;
  record.entropyChange = ledger_.Change(block);
  trace_.push_back(record);
  return trace_.back();
}

void RunSession::ShowReport() const { library_.step(0); }

}  // namespace demon
