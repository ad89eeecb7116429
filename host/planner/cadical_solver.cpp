// CaDiCaL, built from Debian's source package where CryptoMiniSat is not to
// be had (demon.exe, the page). It knows clauses only, so an XOR is a chain
// of two-input XORs through fresh variables, four clauses each: every
// assignment of the given variables has exactly one extension to the chain,
// so the chain adds no solutions and loses none.
#include <cadical.hpp>

#include "host/planner/sat_solver.h"

namespace demon::planner {

namespace {

int LitOf(unsigned variable, bool negated) {
  const int lit = static_cast<int>(variable) + 1;
  return negated ? -lit : lit;
}

class Interrupt : public CaDiCaL::Terminator {
 public:
  Interrupt(std::atomic<bool>& flag, const Budget* poll) : flag_(flag), poll_(poll) {}
  bool terminate() override {
    return flag_.load(std::memory_order_relaxed) || (poll_ && poll_->Over());
  }

 private:
  std::atomic<bool>& flag_;
  const Budget* poll_;
};

}  // namespace

struct SatSolver::Backend {
  Backend(std::atomic<bool>& flag, uint32_t seed, const Budget* poll) : interrupt(flag, poll) {
    solver.set("seed", static_cast<int>(seed & 0x7fffffffu));
    solver.connect_terminator(&interrupt);
  }
  ~Backend() { solver.disconnect_terminator(); }
  void Add(std::initializer_list<int> lits) {
    for (int lit : lits) solver.add(lit);
    solver.add(0);
  }
  CaDiCaL::Solver solver;
  Interrupt interrupt;
  unsigned variables = 0;
  std::vector<SatLiteral> assumed;
};

SatSolver::SatSolver(std::atomic<bool>& interrupt, uint32_t seed, const Budget* poll)
    : backend_(std::make_unique<Backend>(interrupt, seed, poll)) {}

SatSolver::~SatSolver() = default;

unsigned SatSolver::NewVariable() { return backend_->variables++; }

void SatSolver::AddClause(std::initializer_list<SatLiteral> literals) {
  for (SatLiteral literal : literals)
    backend_->solver.add(LitOf(literal.variable, literal.negated));
  backend_->solver.add(0);
}

void SatSolver::AddXor(const std::vector<unsigned>& variables, bool odd) {
  if (variables.empty()) {
    if (odd) backend_->Add({});  // an empty XOR is even: no solution
    return;
  }
  int sum = LitOf(variables[0], false);
  for (std::size_t i = 1; i < variables.size(); ++i) {
    const int x = LitOf(variables[i], false);
    const int t = LitOf(backend_->variables++, false);
    // t = sum XOR x
    backend_->Add({-t, sum, x});
    backend_->Add({-t, -sum, -x});
    backend_->Add({t, -sum, x});
    backend_->Add({t, sum, -x});
    sum = t;
  }
  backend_->Add({odd ? sum : -sum});
}

SatAnswer SatSolver::Solve(const std::vector<SatLiteral>& assumptions) {
  backend_->assumed = assumptions;
  for (SatLiteral literal : assumptions)
    backend_->solver.assume(LitOf(literal.variable, literal.negated));
  switch (backend_->solver.solve()) {
    case 10:
      return SatAnswer::Yes;
    case 20:
      return SatAnswer::No;
    default:
      return SatAnswer::Unknown;
  }
}

bool SatSolver::Value(unsigned variable) const {
  // A variable no clause mentions may be either; the solver reports it false.
  if (static_cast<int>(variable) >= backend_->solver.vars()) return false;
  return backend_->solver.val(LitOf(variable, false)) > 0;
}

std::vector<unsigned> SatSolver::Conflict() const {
  std::vector<unsigned> variables;
  for (SatLiteral literal : backend_->assumed)
    if (backend_->solver.failed(LitOf(literal.variable, literal.negated)))
      variables.push_back(literal.variable);
  return variables;
}

}  // namespace demon::planner
