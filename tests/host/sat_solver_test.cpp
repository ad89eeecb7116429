// The solver interface the exact solver asks through, the same tests for
// each backend (built once per backend the machine has): XOR constraints of
// every parity and length against every assignment, cores that are true
// cores, questions after more clauses, and a question given up at once when
// the interrupt is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "host/planner/sat_solver.h"

namespace {

using demon::planner::SatAnswer;
using demon::planner::SatLiteral;
using demon::planner::SatSolver;

std::vector<SatLiteral> Assignment(const std::vector<unsigned>& variables, unsigned bits) {
  std::vector<SatLiteral> assumptions;
  for (std::size_t i = 0; i < variables.size(); ++i)
    assumptions.push_back({variables[i], ((bits >> i) & 1u) == 0});
  return assumptions;
}

TEST(SatSolver, AnXorHoldsForExactlyTheAssignmentsOfItsParity) {
  for (std::size_t length = 0; length <= 6; ++length) {
    for (const bool odd : {false, true}) {
      std::atomic<bool> interrupt{false};
      SatSolver solver(interrupt, 1);
      std::vector<unsigned> variables;
      for (std::size_t i = 0; i < length; ++i) variables.push_back(solver.NewVariable());
      solver.AddXor(variables, odd);
      for (unsigned bits = 0; bits < (1u << length); ++bits) {
        SCOPED_TRACE("length " + std::to_string(length) + ", odd " + std::to_string(odd) +
                     ", bits " + std::to_string(bits));
        const bool parity = __builtin_popcount(bits) % 2 == 1;
        const SatAnswer answer = solver.Solve(Assignment(variables, bits));
        EXPECT_EQ(answer, parity == odd ? SatAnswer::Yes : SatAnswer::No);
        if (answer == SatAnswer::Yes) {
          for (std::size_t i = 0; i < length; ++i)
            EXPECT_EQ(solver.Value(variables[i]), ((bits >> i) & 1u) != 0);
        }
      }
    }
  }
}

TEST(SatSolver, TheModelSatisfiesXorsThatShareVariables) {
  // x0 ^ x1 ^ x2 = 1, x1 ^ x2 ^ x3 = 0, x0 ^ x3 = 1 with x3 assumed true:
  // x0 = 0, and x1 ^ x2 = 1.
  std::atomic<bool> interrupt{false};
  SatSolver solver(interrupt, 7);
  std::vector<unsigned> x;
  for (int i = 0; i < 4; ++i) x.push_back(solver.NewVariable());
  solver.AddXor({x[0], x[1], x[2]}, true);
  solver.AddXor({x[1], x[2], x[3]}, false);
  solver.AddXor({x[0], x[3]}, true);
  ASSERT_EQ(solver.Solve({{x[3], false}}), SatAnswer::Yes);
  EXPECT_FALSE(solver.Value(x[0]));
  EXPECT_NE(solver.Value(x[1]), solver.Value(x[2]));
  // A clause added after a question narrows the next one.
  solver.AddClause({{x[1], true}});
  ASSERT_EQ(solver.Solve({{x[3], false}}), SatAnswer::Yes);
  EXPECT_FALSE(solver.Value(x[1]));
  EXPECT_TRUE(solver.Value(x[2]));
  solver.AddClause({{x[2], true}});
  EXPECT_EQ(solver.Solve({{x[3], false}}), SatAnswer::No);
}

TEST(SatSolver, ANoNamesAssumptionsThatCannotHoldTogether) {
  std::atomic<bool> interrupt{false};
  SatSolver solver(interrupt, 3);
  std::vector<unsigned> x;
  for (int i = 0; i < 5; ++i) x.push_back(solver.NewVariable());
  // x0 and x1 exclude each other; x2 ^ x3 = 1; x4 is free.
  solver.AddClause({{x[0], true}, {x[1], true}});
  solver.AddXor({x[2], x[3]}, true);
  const std::vector<SatLiteral> asked = {
      {x[4], false}, {x[0], false}, {x[2], false}, {x[1], false}};
  ASSERT_EQ(solver.Solve(asked), SatAnswer::No);
  const std::vector<unsigned> core = solver.Conflict();
  for (unsigned v : {x[0], x[1]})
    EXPECT_NE(std::find(core.begin(), core.end(), v), core.end()) << v;
  // A core is itself impossible, and only assumed variables are in it.
  std::vector<SatLiteral> coreAsked;
  for (unsigned v : core) {
    ASSERT_TRUE(std::any_of(asked.begin(), asked.end(),
                            [&](const SatLiteral& literal) { return literal.variable == v; }));
    coreAsked.push_back({v, false});
  }
  EXPECT_EQ(solver.Solve(coreAsked), SatAnswer::No);
  // The XOR's conflict in turn.
  ASSERT_EQ(solver.Solve({{x[2], false}, {x[4], true}, {x[3], false}}), SatAnswer::No);
  const std::vector<unsigned> xorCore = solver.Conflict();
  for (unsigned v : {x[2], x[3]})
    EXPECT_NE(std::find(xorCore.begin(), xorCore.end(), v), xorCore.end()) << v;
  EXPECT_EQ(solver.Solve({{x[4], false}}), SatAnswer::Yes);
}

TEST(SatSolver, AQuestionIsGivenUpWhenInterrupted) {
  // Fourteen pigeons in thirteen holes: a question no solver settles in
  // any time a test could wait.
  std::atomic<bool> interrupt{false};
  SatSolver solver(interrupt, 1);
  constexpr int pigeons = 14, holes = 13;
  std::vector<std::vector<unsigned>> in(pigeons, std::vector<unsigned>(holes));
  for (auto& row : in)
    for (unsigned& v : row) v = solver.NewVariable();
  for (int p = 0; p < pigeons; ++p) {
    // At least one hole per pigeon, as a chain of clauses of three through
    // fresh variables, since AddClause takes a fixed list.
    unsigned some = solver.NewVariable();
    solver.AddClause({{some, false}});
    for (int h = 0; h < holes; ++h) {
      const unsigned rest = solver.NewVariable();
      solver.AddClause({{some, true}, {in[p][h], false}, {rest, false}});
      some = rest;
    }
    solver.AddClause({{some, true}});
  }
  for (int h = 0; h < holes; ++h)
    for (int p = 0; p < pigeons; ++p)
      for (int q = p + 1; q < pigeons; ++q) solver.AddClause({{in[p][h], true}, {in[q][h], true}});
  // As the planner does: the flag is held up from the moment the time is
  // over until the question ends (a solver may clear it when it starts).
  std::atomic<bool> answered{false};
  std::thread over([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    while (!answered.load()) {
      interrupt = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const SatAnswer answer = solver.Solve();
  answered = true;
  over.join();
  EXPECT_EQ(answer, SatAnswer::Unknown);
}

}  // namespace
