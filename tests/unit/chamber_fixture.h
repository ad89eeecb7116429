// Puts the chamber module back the way a test found it, so that tests that
// plant states do not leak them into the next test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "platform/random.h"
#include "simulation/B_DEMON.h"

namespace kordun_test {

class ChamberTest : public ::testing::Test {
 protected:
  void SetUp() override { Save(); }
  void TearDown() override { Restore(); }

  static void NewLayout() {
    platform::RandSeed(B_DEMON::RunSeed);
    B_DEMON::InitChamber();
  }

 private:
  void Save() {
    std::memcpy(atoms_, B_DEMON::Atoms, sizeof atoms_);
    atomCount_ = B_DEMON::AtomCount;
    stepsLeft_ = B_DEMON::StepsLeft;
    left_ = B_DEMON::LeftAtoms;
    right_ = B_DEMON::RightAtoms;
    leftTemperature_ = B_DEMON::LeftTemperature;
    rightTemperature_ = B_DEMON::RightTemperature;
  }
  void Restore() const {
    std::memcpy(B_DEMON::Atoms, atoms_, sizeof atoms_);
    B_DEMON::AtomCount = atomCount_;
    B_DEMON::StepsLeft = stepsLeft_;
    B_DEMON::LeftAtoms = left_;
    B_DEMON::RightAtoms = right_;
    B_DEMON::LeftTemperature = leftTemperature_;
    B_DEMON::RightTemperature = rightTemperature_;
  }

  B_DEMON::TAtom atoms_[B_DEMON::AtomCapacity]{};
  int32_t atomCount_ = 0, stepsLeft_ = 0, left_ = 0, right_ = 0;
  float leftTemperature_ = 0, rightTemperature_ = 0;
};

}  // namespace kordun_test
