// CryptoMiniSat takes XOR clauses as they are and answers with its own
// types, which this file alone sees.
#include <cryptominisat5/cryptominisat.h>

#include "host/planner/sat_solver.h"

namespace demon::planner {

struct SatSolver::Backend {
  Backend(std::atomic<bool>& interrupt, uint32_t seed) : solver(nullptr, &interrupt) {
    solver.set_seed(seed);
  }
  CMSat::SATSolver solver;
  std::vector<CMSat::Lit> clause;
};

namespace {

CMSat::Lit LitOf(SatLiteral literal) { return CMSat::Lit(literal.variable, literal.negated); }

}  // namespace

SatSolver::SatSolver(std::atomic<bool>& interrupt, uint32_t seed, const Budget*)
    : backend_(std::make_unique<Backend>(interrupt, seed)) {}

SatSolver::~SatSolver() = default;

unsigned SatSolver::NewVariable() {
  backend_->solver.new_var();
  return backend_->solver.nVars() - 1;
}

void SatSolver::AddClause(std::initializer_list<SatLiteral> literals) {
  std::vector<CMSat::Lit>& clause = backend_->clause;
  clause.clear();
  for (SatLiteral literal : literals) clause.push_back(LitOf(literal));
  backend_->solver.add_clause(clause);
}

void SatSolver::AddXor(const std::vector<unsigned>& variables, bool odd) {
  backend_->solver.add_xor_clause(variables, odd);
}

SatAnswer SatSolver::Solve(const std::vector<SatLiteral>& assumptions) {
  std::vector<CMSat::Lit> lits;
  lits.reserve(assumptions.size());
  for (SatLiteral literal : assumptions) lits.push_back(LitOf(literal));
  const CMSat::lbool answer = backend_->solver.solve(&lits);
  if (answer == CMSat::l_True) return SatAnswer::Yes;
  if (answer == CMSat::l_False) return SatAnswer::No;
  return SatAnswer::Unknown;
}

bool SatSolver::Value(unsigned variable) const {
  return backend_->solver.get_model()[variable] == CMSat::l_True;
}

std::vector<unsigned> SatSolver::Conflict() const {
  std::vector<unsigned> variables;
  for (const CMSat::Lit lit : backend_->solver.get_conflict()) variables.push_back(lit.var());
  return variables;
}

}  // namespace demon::planner
