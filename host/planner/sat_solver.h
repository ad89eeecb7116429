// The few questions the exact solver asks a SAT solver, so that each build
// links the solver it has: CryptoMiniSat natively (cryptominisat_solver.cpp),
// CaDiCaL built from Debian's sources for demon.exe and the page
// (cadical_solver.cpp). Variables count from 0 in the order NewVariable
// hands them out.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "host/planner/budget.h"

namespace demon::planner {

enum class SatAnswer { Yes, No, Unknown };

struct SatLiteral {
  unsigned variable = 0;
  bool negated = false;
  SatLiteral operator~() const { return {variable, !negated}; }
};

class SatSolver {
 public:
  // A question ends as Unknown soon after `interrupt` is set. The solver may
  // set the flag itself when a question ends, so a caller clears it before
  // each question and keeps the reason for stopping in a flag of its own.
  // A solver that asks its caller now and then whether to go on (CaDiCaL)
  // also ends a question once `poll` is over: where no thread can watch the
  // budget and set the flag (the page's module), that is what stops it.
  SatSolver(std::atomic<bool>& interrupt, uint32_t seed, const Budget* poll = nullptr);
  ~SatSolver();
  SatSolver(const SatSolver&) = delete;
  SatSolver& operator=(const SatSolver&) = delete;

  unsigned NewVariable();
  void AddClause(std::initializer_list<SatLiteral> literals);
  // The XOR of the variables is `odd`.
  void AddXor(const std::vector<unsigned>& variables, bool odd);
  SatAnswer Solve(const std::vector<SatLiteral>& assumptions = {});
  // After Yes: the variable's value in the solution found.
  bool Value(unsigned variable) const;
  // After No: the variables of the assumptions that cannot all hold together.
  std::vector<unsigned> Conflict() const;

 private:
  struct Backend;
  std::unique_ptr<Backend> backend_;
};

}  // namespace demon::planner
