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
// Each other free atom is still allowed its best side.
//
// The grouped bound of a hot side uses the same groups. For a given count
// n of hot atoms, the difference of the means, S_hot / n - (S - S_hot) /
// (N - n), grows with the hot side's speed sum S_hot alone, so the highest
// difference over every count is had from the highest S_hot each count
// allows. That is a knapsack over counts: each step offers its levels (the
// door shut, or just wide enough for one more group), each deciding how
// many of its single-meeting atoms are hot and with what speed; each other
// free atom is hot or not on its own; the fixed atoms are where they are.
// Any plan's hot side is one of the knapsack's choices, so the best of them
// is at least the plan's. The knapsack sums in double, not in the library's
// float sums, so the bound adds what the float sums of 1000 speeds can
// differ from the exact ones by (a float's last place of the mean for each
// addition, for both chambers): under one unit of the figure.
// Late in a run most free atoms meet the partition once or twice, and this
// is where the per-atom bound is loosest.
#pragma once

#include <array>
#include <cstdint>

#include "host/planner/model.h"

namespace demon::planner {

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
