#include "host/session/run_session.h"

#include <cmath>

namespace demon {

CallRecord RecordFromAtoms(const TStatusBlock& block) {
  CallRecord record;
  record.stepsLeft = block.StepsLeft;
  double leftSum = 0.0, rightSum = 0.0;
  for (const TAtom& atom : block.Atoms) {
    const double speed = std::fabs(double(atom.VX)) + std::fabs(double(atom.VY));
    if (atom.X > 100.0f) {
      ++record.rightAtoms;
      rightSum += speed;
    } else {
      ++record.leftAtoms;
      leftSum += speed;
    }
  }
  if (record.leftAtoms > 0) record.leftTemperature = float(leftSum / record.leftAtoms);
  if (record.rightAtoms > 0) record.rightTemperature = float(rightSum / record.rightAtoms);
  return record;
}

bool RunSession::Begin() {
  block_ = nullptr;
  trace_.clear();
  trace_.reserve(CallsPerRun);
  start_ = {};
  library_.begin(&block_);
  if (block_ == nullptr) return false;
  ledger_.Start(*block_);
  start_ = RecordFromAtoms(*block_);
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
