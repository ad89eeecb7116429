// How good any run could still be from a state: upper limits of every goal
// that need no search, from the event model alone (model.h).
//
// Why they hold. Call an atom *fixed* when none of its remaining meetings
// passes any door (the model's `free` is false), or when the shut-door run
// leaves it exactly on the partition. A fixed atom ends where the shut-door
// run leaves it whatever the doors: a meeting that no door passes turns it
// back, and a turned-back atom is the mirror image of one that went
// through, so its later meetings stay where the model has them; an atom
// exactly on the partition counts as left. Every plan is therefore one
// assignment of sides in which the fixed atoms keep their shut-door sides,
// and the highest value over all such assignments bounds every plan.
//
// - Pressure, R - L: every free atom on the right is that highest value.
// - A hot side's temperature difference: the figure depends only on which
//   atoms are on the hot side. Take any assignment with k free atoms hot.
//   Swapping a slower hot free atom for a faster cold one adds to the hot
//   side's speed sum and takes the same from the cold side's, with both
//   counts unchanged, so neither mean gets worse. Repeating this, the k
//   fastest free atoms hot do at least as well as any assignment with k;
//   trying every k from 0 to the number of free atoms finds the highest.
//   The figures of each trial are worked out with the library's own float
//   sums in the library's order (FiguresOfSides), so each trial is exactly
//   the number the report would print for its sides. The swap argument is
//   about exact sums; float sums can order two assignments otherwise only
//   where their exact sums lie within the sums' rounding (a few units in
//   the seventh digit) of each other.
// - Report, |R - L| temperature: the better of the two hot sides, since
//   |d| is d or -d.
//
// With `held`, some free atoms are taken as ending on a given side: the
// same argument over the rest gives the best any assignment that keeps
// those holds can reach. The exact solver (exact_solver.h) branches on such
// holds, so its bound falls as it learns which sides cannot be had together.
//
// The per-atom bound lets every free atom choose its side alone. Atoms that
// meet the partition only once more cannot: at that step one door decides
// them all, passing a prefix of them by least door. The *grouped* bound of
// Pressure takes, at each step, the door that leaves the fewest of its
// single-meeting atoms off the right side. Why it holds: an atom with one
// meeting ends on its closed side switched exactly when that step's door is
// at least its least door, so for any plan the single-meeting atoms of a
// step are off the right side as many times as that step's door leaves
// them, which is at least the fewest any door leaves; the steps' doors are
// independent and each such atom belongs to one step, so the sum over the
// steps is at most what any plan leaves off, and every atom off costs 2.
// Each other free atom is still allowed its best side. (It is computed as
// the knapsack below with the count on the right alone as the value, which
// picks exactly that door at each step, and takes holds as that does.)
//
// The grouped bound of a hot side uses the same groups. For a given count
// n of hot atoms, the difference of the means, S_hot / n - (S - S_hot) /
// (N - n), grows with the hot side's speed sum S_hot alone, so the highest
// difference over every count is had from the highest S_hot each count
// allows. That is a knapsack over counts: each step offers its levels (the
// door shut, or just wide enough for one more group), each deciding how
// many of its single-meeting atoms are hot and with what speed; each other
// free atom is hot or not on its own, and of c of those the c fastest are
// the best (the swap argument); the fixed atoms are where they are. Any
// plan's hot side is one of the knapsack's choices, so the best of them is
// at least the plan's, and since its choices are a part of the per-atom
// bound's, it is never above that bound. A held single-meeting atom keeps
// only the levels of its step that leave it on its held side; a held atom
// of any other kind is fixed there; either way every plan that keeps the
// holds is still a choice, so the bound under holds bounds those plans.
//
// The knapsack sums in double; its figure is the library's float figure of
// the sides it chose (FiguresOfSides), the number the report would print
// for them, as for the per-atom bound. In exact sums the knapsack's best is
// the highest; the float figures can order two assignments otherwise only
// where their exact values lie within the float sums' rounding of each
// other: an atom's |VX| + |VY| is added to its chamber's sum in double and
// stored as a float, one rounding by at most 2^-24 of a sum no larger than
// the chamber's whole, so the figure of any assignment is within 2^-24 x
// 1000 x (the total speed + 2 x the fastest) of its exact value: a few
// tenths of a unit at the most. The tests check the bounds against
// every plan of small cases and against the best plans found late in runs.
//
// The exact solver (exact_solver.h) branches on holds and values each
// branch by the grouped relaxation under them (RelaxedSides), late in a run
// also by the coupled one below, at its tightened prices: the branch on
// top bounds every plan not yet ruled out, so the solver's bound falls with
// every conflict it learns, and where the sides of the branch on top can be
// reached, those doors are the best plan there is.
//
// The *coupled* relaxation also holds the atoms that meet the partition
// more than once to their steps' doors, by prices (a Lagrangian
// relaxation). Give each meeting m of such an atom a price p_m, any real
// number. For a plan, write y_m for whether its step's door passes m; the
// atom's final side is its closed side switched by the parity of its y_m.
// Then for any plan
//   value = sum over atoms of what they bring + sum_m p_m y_m - sum_m p_m y_m,
// and the relaxation lets the two sums choose apart: each step chooses a
// door for the prices it earns (the p_m of the meetings it passes, on top
// of its single-meeting atoms as in the grouped relaxation), and each such
// atom chooses its own passes x_m, paying p_m for each, with its side the
// parity of its x_m. A plan is one such choice with x = y, so the
// relaxation's best is at least every plan's, whatever the prices. An
// atom's best for a side takes the meetings of negative price, and where
// their parity is the wrong one, gives up (or adds) the one whose price is
// nearest zero. For Pressure the value is the count, the prices summed on
// top. For a hot side, for each count of hot atoms, the sum that the
// knapsack above finds with the prices added is at least the hot side's
// speed sum of every plan with that count (the same argument, count by
// count), and the difference of the means grows with that sum: the highest
// difference over the counts, of those sums, bounds every plan. With
// prices zero it is exactly the grouped relaxation. Tighten lowers it by
// subgradient steps (where a step's door and an atom's own choice part
// over a meeting, its price moves to bring them together); the prices it
// ends with are as valid as any. As a double it is not a float figure of
// any sides: a hot side's bound adds the float sums' margin (below), and
// Pressure's is rounded down to a count of the atoms' parity. Under holds
// the same argument holds for the plans that keep them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/planner/budget.h"
#include "host/planner/model.h"

namespace demon::planner {

// Where the coupled relaxation is worth its time: with this many calls left
// or fewer, for this many subgradient steps at most (a tenth of a second or
// two late in a run). Earlier the grouped one already proves the optima
// within a second or two.
inline constexpr int CoupledCalls = 300;
inline constexpr int CoupledRounds = 2000;
// Pressure's grouped bound is looser earlier: after 600 calls it can leave
// the optimum unproven for the whole budget, where the coupled one proves
// it in a second or so; for the hot sides it only costs its time there.
inline constexpr int CoupledPressureCalls = 400;

// Whether the coupled relaxation is worth its time for this aim.
inline bool CoupledPays(const EventModel& model, Aim aim) {
  return model.calls <= (aim == Aim::Pressure ? CoupledPressureCalls : CoupledCalls);
}

// The grouped relaxation of one aim, set up once for a model and then
// solved under any holds (as GroupedBound's): the exact solver values its
// branches with it, and asks for the sides it finds. For Pressure the
// right side counts as the hot one, and the count alone as the value.
//
// Built `coupled`, it is the coupled relaxation above: every step with a
// meeting of an atom that may choose is a group, its levels split at every
// such meeting's least door, and each meeting of an atom that meets the
// partition more than once carries a price that the step earns when its
// door passes it and the atom pays when it passes it. Solve is then the
// Lagrangian value at the prices (in double: CoupledBound adds the float
// figures' margin), Tighten lowers it.
class GroupedRelaxation {
 public:
  GroupedRelaxation(const EventModel& model, Aim aim, bool coupled = false);

  // The relaxation's highest value of the aim (a difference in that side's
  // sign, summed in double; below -1e299 where no plan keeps the holds),
  // and in `sides` an assignment that has it.
  double Solve(const std::array<int8_t, AtomCount>* held, std::array<bool, AtomCount>* sides) const;

  // Coupled only: subgradient steps on the prices, towards `reached` (the
  // value of a plan known), for at most `rounds` steps or until the budget
  // ends, keeping the prices of the lowest value met; that value as
  // CoupledBound has it.
  double Tighten(double reached, const Budget& budget, int rounds);

  // Coupled only: a bound of every plan that keeps the holds, from Solve at
  // the prices as they are: the float figures' margin added for a hot
  // side, and for Pressure the highest count of the right parity below.
  double CoupledBound(const std::array<int8_t, AtomCount>* held = nullptr) const;

 private:
  struct Level {
    int hot;       // single-meeting atoms of the step on the hot side
    double speed;  // and their speed sum
  };
  // A priced meeting: its atom, its group and the first level passing it.
  struct Crossing {
    int32_t atom;
    int32_t group;
    int32_t level;
  };
  // An atom that meets the partition more than once, under the prices:
  // its best value (the prices it gains) ending hot and ending cold.
  struct Offsets {
    double hot;
    double cold;
  };
  Offsets OffsetsOf(int atom) const;
  const EventModel& model_;
  bool rightHot_;
  bool pressure_;
  bool coupled_;
  double total_ = 0.0;
  int singles_ = 0;
  std::array<bool, AtomCount> single_{};         // free, and meets the partition once more
  std::array<bool, AtomCount> chooses_{};        // free, and not ending on the partition
  std::array<int32_t, AtomCount> stepOf_{};      // a single-meeting atom's step, among groupSteps_
  std::array<int32_t, AtomCount> switchesAt_{};  // and the first of its levels that passes it
  std::vector<int> fastestFirst_;                // the free atoms that meet it more than once
  std::vector<int32_t> groupSteps_;              // the steps with single-meeting atoms
  std::vector<int32_t> levelBegin_;              // each one's levels in levels_
  std::vector<Level> levels_;
  std::vector<Crossing> crossings_;                     // coupled: the priced meetings
  std::vector<double> price_;                           // and their prices
  std::array<std::vector<int32_t>, AtomCount> priced_;  // each atom's, in crossings_
  // Solve's working rows, kept from one call to the next: one relaxation
  // serves one thread.
  mutable std::vector<double> table_;
  mutable std::vector<int> low_, high_, first_, last_;
  mutable std::vector<double> extra_;  // coupled: each level's prices
  mutable std::vector<int> chosen_;    // each group's level in the last sides
  mutable int chosenHot_ = 0;          // and the hot side's count there
};

// The sides of the tighter of the per-atom bound and the grouped
// relaxation under `held` (as AimBound's), with the library's figure of
// those sides, or below -1e299 where no plan keeps the holds: the value of
// the exact solver's branches and the target that annealing aims at. For
// Pressure, the per-atom bound's sides.
double RelaxedSides(const EventModel& model, Aim aim, const GroupedRelaxation* grouped,
                    const std::array<int8_t, AtomCount>* held, std::array<bool, AtomCount>& sides);

// The highest value the objective can reach from the model's state.
// `target` receives the sides that reach it.
double UpperBound(const EventModel& model, Objective objective,
                  std::array<bool, AtomCount>* target = nullptr);

// The same for one aim: Pressure, or one hot side (the difference in that
// side's sign). With `held`, the atoms it gives as 0 (left) or 1 (right)
// are taken as ending there, and only those it gives as -1 may end anywhere
// they can.
double AimBound(const EventModel& model, Aim aim, std::array<bool, AtomCount>* target = nullptr,
                const std::array<int8_t, AtomCount>* held = nullptr);

// AimBound of the hot side: the right when rightHot.
double HotSideBound(const EventModel& model, bool rightHot,
                    std::array<bool, AtomCount>* target = nullptr,
                    const std::array<int8_t, AtomCount>* held = nullptr);

// The grouped bound of the aim, or the per-atom one where that is tighter;
// with `held` as for AimBound (for a hot side: a held single-meeting atom
// allows only the levels of its step that leave it on its held side).
double GroupedBound(const EventModel& model, Aim aim,
                    const std::array<int8_t, AtomCount>* held = nullptr);

}  // namespace demon::planner
