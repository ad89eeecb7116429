#include "host/planner/bounds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace demon::planner {

double UpperBound(const EventModel& model, Objective objective,
                  std::array<bool, AtomCount>* target) {
  if (objective == Objective::Pressure) return AimBound(model, Aim::Pressure, target);
  if (objective == Objective::Temperature) return AimBound(model, Aim::RightHot, target);
  if (model.movements == 0) {
    if (target) target->fill(false);
    return Score(objective, FiguresOfBlock(model.header));
  }
  std::array<bool, AtomCount> leftHot{};
  const double right = AimBound(model, Aim::RightHot, target);
  const double left = AimBound(model, Aim::LeftHot, &leftHot);
  if (left <= right) return right;
  if (target) *target = leftHot;
  return left;
}

double AimBound(const EventModel& model, Aim aim, std::array<bool, AtomCount>* target,
                const std::array<int8_t, AtomCount>* held) {
  if (aim == Aim::Pressure) {
    std::array<bool, AtomCount> sides{};
    if (model.movements == 0) {
      if (target) *target = sides;
      return Score(Objective::Pressure, FiguresOfBlock(model.header));
    }
    for (int i = 0; i < AtomCount; ++i) {
      sides[i] = model.free[i] ? !model.endsOnPartition[i] : ClosedSide(model, i);
      if (held && (*held)[i] >= 0) sides[i] = (*held)[i] == 1;
    }
    if (target) *target = sides;
    return Score(Objective::Pressure, FiguresOfSides(model, sides));
  }
  return HotSideBound(model, aim == Aim::RightHot, target, held);
}

double HotSideBound(const EventModel& model, bool rightHot, std::array<bool, AtomCount>* target,
                    const std::array<int8_t, AtomCount>* held) {
  std::array<bool, AtomCount> sides{};
  if (model.movements == 0) {
    if (target) *target = sides;
    const double hot = Score(Objective::Temperature, FiguresOfBlock(model.header));
    return rightHot ? hot : -hot;
  }
  std::vector<int> freeAtoms;
  for (int i = 0; i < AtomCount; ++i) {
    sides[i] = ClosedSide(model, i);
    if (held && (*held)[i] >= 0)
      sides[i] = (*held)[i] == 1;
    else if (model.free[i])
      freeAtoms.push_back(i);
  }
  std::vector<int> fastestFirst = freeAtoms;
  std::stable_sort(fastestFirst.begin(), fastestFirst.end(),
                   [&](int a, int b) { return model.speed[a] > model.speed[b]; });
  const auto value = [&](const std::array<bool, AtomCount>& trial) {
    const double hot = Score(Objective::Temperature, FiguresOfSides(model, trial));
    return rightHot ? hot : -hot;
  };
  for (int i : freeAtoms) sides[i] = !rightHot;
  double best = value(sides);
  std::array<bool, AtomCount> bestSides = sides;
  for (int i : fastestFirst) {
    sides[i] = rightHot;
    const double trial = value(sides);
    if (trial > best) {
      best = trial;
      bestSides = sides;
    }
  }
  if (target) *target = bestSides;
  return best;
}

namespace {

constexpr double Unreachable = -std::numeric_limits<double>::infinity();

// sum[n] = the highest of best[c] + concave[n - c] over the counts c of
// `reached` (where best is reachable) with 0 <= n - c < concave.size(),
// for n from low to high, and from[n] the c that gives it; only the c from
// reached[first] to reached[last] are tried. `concave` is a prefix sum of
// speeds fastest first, so its steps never grow. Then the highest c for n
// never falls as n grows: were c2 < c1 the highest for n2 > n1 where c1 is
// for n1, the two pairs (n1, c2) and (n2, c1) take counts n1 - c2 and n2 -
// c1 of the concave sum, both between the counts n1 - c1 and n2 - c2 of the
// pairs chosen and with the same total, so by concavity their sum is at
// least those pairs' sum; c1 would then be at least as good as c2 for n2.
// So each middle row is solved over the c its neighbours leave, and the
// halves on either side over the c on that side of its answer: each row
// costs a share of the tries, not all of them.
void ConvolveWithConcave(const double* best, const std::vector<int>& reached,
                         const std::vector<double>& concave, std::vector<double>& sum,
                         std::vector<int>& from, int low, int high, std::size_t first,
                         std::size_t last) {
  if (low > high) return;
  const int middle = low + (high - low) / 2;
  const int widest = static_cast<int>(concave.size()) - 1;
  double top = Unreachable;
  int topAt = -1;
  std::size_t topIndex = first;
  for (std::size_t k = first; k <= last; ++k) {
    const int c = reached[k];
    if (c > middle) break;
    if (middle - c > widest) continue;
    const double value = best[c] + concave[static_cast<std::size_t>(middle - c)];
    if (value >= top) {
      top = value;
      topAt = c;
      topIndex = k;
    }
  }
  sum[static_cast<std::size_t>(middle)] = top;
  from[static_cast<std::size_t>(middle)] = topAt;
  // A row with no pair at all within the range has none anywhere: it
  // splits nothing.
  const std::size_t leftLast = topAt < 0 ? last : topIndex;
  const std::size_t rightFirst = topAt < 0 ? first : topIndex;
  ConvolveWithConcave(best, reached, concave, sum, from, low, middle - 1, first, leftLast);
  ConvolveWithConcave(best, reached, concave, sum, from, middle + 1, high, rightFirst, last);
}

// Each atom's remaining meetings, counted.
std::array<int, AtomCount> MeetingCounts(const EventModel& model) {
  std::array<int, AtomCount> meetings{};
  for (const StepMeetings& step : model.steps)
    for (const Meeting& meeting : step.meetings) ++meetings[static_cast<std::size_t>(meeting.atom)];
  return meetings;
}

// How far the library's float figure of a hot side can lie above its exact
// value (the header's argument): a rounding of at most 2^-24 of the
// chamber's sum for each atom added, and of each mean.
double FloatMargin(const EventModel& model) {
  double total = 0.0;
  double fastest = 0.0;
  for (int i = 0; i < AtomCount; ++i) {
    total += model.speed[i];
    fastest = std::max(fastest, model.speed[i]);
  }
  return 1.01 * std::ldexp(1.0, -24) * ReportScale * (total + 2.0 * fastest) + 1e-9;
}

bool Single(const EventModel& model, const std::array<int, AtomCount>& meetings, int atom) {
  return meetings[static_cast<std::size_t>(atom)] == 1 && !model.endsOnPartition[atom];
}

}  // namespace

GroupedRelaxation::GroupedRelaxation(const EventModel& model, Aim aim, bool coupled)
    : model_(model),
      rightHot_(aim != Aim::LeftHot),
      pressure_(aim == Aim::Pressure),
      coupled_(coupled) {
  const bool rightHot = rightHot_;
  const std::array<int, AtomCount> meetings = MeetingCounts(model);
  for (int i = 0; i < AtomCount; ++i) {
    total_ += model.speed[i];
    single_[i] = Single(model, meetings, i);
    chooses_[i] = model.free[i] && !model.endsOnPartition[i];
    if (chooses_[i] && !single_[i]) fastestFirst_.push_back(i);
    singles_ += chooses_[i] && single_[i] ? 1 : 0;
  }
  std::stable_sort(fastestFirst_.begin(), fastestFirst_.end(),
                   [&](int a, int b) { return model.speed[a] > model.speed[b]; });
  // Coupled, Pressure's value is the count alone: the levels carry no speed.
  const double weight = coupled && pressure_ ? 0.0 : 1.0;
  // Each step's levels, as (hot count, hot speed) of its single-meeting
  // atoms: the door shut, then each door just wide enough for one more
  // group that holds one of them (coupled: one of any atom that chooses).
  // Each such atom switches at one level.
  for (std::size_t s = 0; s < model.steps.size(); ++s) {
    const std::vector<Meeting>& step = model.steps[s].meetings;
    const auto splits = [&](int atom) { return single_[atom] || (coupled && chooses_[atom]); };
    int hot = 0;
    double speed = 0.0;
    int members = 0;
    for (const Meeting& meeting : step) {
      if (!splits(meeting.atom)) continue;
      ++members;
      if (single_[meeting.atom] && model.endsRightClosed[meeting.atom] == rightHot) {
        ++hot;
        speed += weight * model.speed[meeting.atom];
      }
    }
    if (members == 0) continue;
    const int32_t g = static_cast<int32_t>(groupSteps_.size());
    groupSteps_.push_back(static_cast<int32_t>(s));
    levelBegin_.push_back(static_cast<int32_t>(levels_.size()));
    levels_.push_back({hot, speed});
    for (std::size_t k = 0; k < step.size();) {
      const uint8_t door = step[k].leastDoor;
      bool switched = false;
      for (; k < step.size() && step[k].leastDoor == door; ++k) {
        const int atom = step[k].atom;
        if (!splits(atom)) continue;
        switched = true;
        const int32_t level = static_cast<int32_t>(levels_.size()) - levelBegin_.back();
        if (!single_[atom]) {
          priced_[atom].push_back(static_cast<int32_t>(crossings_.size()));
          crossings_.push_back({atom, g, level});
          continue;
        }
        // Passing switches it: hot now exactly when it was cold shut.
        const bool nowHot = model.endsRightClosed[atom] != rightHot;
        hot += nowHot ? 1 : -1;
        speed += weight * (nowHot ? model.speed[atom] : -model.speed[atom]);
        stepOf_[atom] = g;
        switchesAt_[atom] = level;
      }
      if (switched) levels_.push_back({hot, speed});
    }
  }
  levelBegin_.push_back(static_cast<int32_t>(levels_.size()));
  price_.assign(crossings_.size(), 0.0);
}

GroupedRelaxation::Offsets GroupedRelaxation::OffsetsOf(int atom) const {
  // The atom passes the meetings it is paid for; where their parity leaves
  // it on the other side, it gives up the one whose price is nearest zero.
  double gain = 0.0;
  double nearest = std::numeric_limits<double>::infinity();
  bool odd = false;
  for (const int32_t c : priced_[atom]) {
    const double price = price_[static_cast<std::size_t>(c)];
    if (price < 0.0) {
      gain -= price;
      odd = !odd;
    }
    nearest = std::min(nearest, std::fabs(price));
  }
  const bool hotWhenOdd = model_.endsRightClosed[atom] != rightHot_;
  const double weight = pressure_ ? 0.0 : model_.speed[atom];
  const double even = odd ? gain - nearest : gain;
  const double oddValue = odd ? gain : gain - nearest;
  return hotWhenOdd ? Offsets{weight + oddValue, even} : Offsets{weight + even, oddValue};
}

double GroupedRelaxation::Solve(const std::array<int8_t, AtomCount>* held,
                                std::array<bool, AtomCount>* sides) const {
  const EventModel& model = model_;
  const bool rightHot = rightHot_;
  const auto heldAt = [&](int atom) -> int8_t { return held ? (*held)[atom] : int8_t{-1}; };
  const std::size_t steps = groupSteps_.size();
  // Fixed: the atoms that cannot choose, and the held ones that are not
  // decided by one step's door. A held single-meeting atom limits its
  // step's levels instead: to those before its switch, or from it on.
  int fixedHot = 0;
  double fixedHotSum = 0.0;
  double fixedPrices = 0.0;  // coupled: what the held atoms that meet it more than once gain
  std::array<bool, AtomCount> side{};
  first_.assign(steps, 0);
  last_.resize(steps);
  for (std::size_t g = 0; g < steps; ++g) last_[g] = levelBegin_[g + 1] - levelBegin_[g] - 1;
  for (int i = 0; i < AtomCount; ++i) {
    if (chooses_[i] && single_[i]) {
      if (heldAt(i) < 0) continue;
      const std::size_t g = static_cast<std::size_t>(stepOf_[i]);
      if ((heldAt(i) == 1) == model.endsRightClosed[i])
        last_[g] = std::min(last_[g], switchesAt_[i] - 1);
      else
        first_[g] = std::max(first_[g], switchesAt_[i]);
      continue;
    }
    if (chooses_[i] && heldAt(i) < 0) continue;
    side[i] = chooses_[i] ? heldAt(i) == 1 : ClosedSide(model, i);
    if (side[i] == rightHot) {
      ++fixedHot;
      fixedHotSum += model.speed[i];
    }
    if (coupled_ && chooses_[i]) {
      const Offsets offsets = OffsetsOf(i);
      fixedPrices +=
          side[i] == rightHot ? offsets.hot - (pressure_ ? 0.0 : model.speed[i]) : offsets.cold;
    }
  }
  // The atoms that choose alone, fastest first: for c of them hot, the c
  // fastest are the best (the swap argument). Coupled, the same with each
  // one's value hot over its value cold in place of its speed, from a base
  // of every one's value cold.
  std::vector<int> alone;
  for (int i : fastestFirst_)
    if (heldAt(i) < 0) alone.push_back(i);
  std::vector<double> aloneSum(alone.size() + 1, 0.0);
  if (coupled_) {
    std::vector<std::pair<double, int>> gains;
    for (int i : alone) {
      const Offsets offsets = OffsetsOf(i);
      aloneSum[0] += offsets.cold;
      gains.emplace_back(offsets.hot - offsets.cold, i);
    }
    std::stable_sort(gains.begin(), gains.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t c = 0; c < alone.size(); ++c) {
      alone[c] = gains[c].second;
      aloneSum[c + 1] = aloneSum[c] + gains[c].first;
    }
    // Each level's prices: those of the priced meetings its door passes.
    extra_.assign(levels_.size(), 0.0);
    for (std::size_t c = 0; c < crossings_.size(); ++c)
      extra_[static_cast<std::size_t>(levelBegin_[crossings_[c].group] + crossings_[c].level)] +=
          price_[c];
    for (std::size_t g = 0; g < steps; ++g)
      for (int32_t l = levelBegin_[g] + 1; l < levelBegin_[g + 1]; ++l)
        extra_[static_cast<std::size_t>(l)] += extra_[static_cast<std::size_t>(l - 1)];
  } else {
    for (std::size_t c = 0; c < alone.size(); ++c)
      aloneSum[c + 1] = aloneSum[c] + model.speed[alone[c]];
  }
  const auto levelValue = [&](std::size_t g, int l) {
    const std::size_t at = static_cast<std::size_t>(levelBegin_[g] + l);
    return coupled_ ? levels_[at].speed + extra_[at] : levels_[at].speed;
  };

  // Row g of the table: the highest speed sum of c hot single-meeting
  // atoms over the first g steps, reachable for c from low_[g] to high_[g].
  const std::size_t width = static_cast<std::size_t>(singles_) + 1;
  table_.assign((steps + 1) * width, Unreachable);
  low_.assign(steps + 1, 0);
  high_.assign(steps + 1, 0);
  table_[0] = 0.0;
  bool possible = true;
  for (std::size_t g = 0; g < steps && possible; ++g) {
    if (first_[g] > last_[g]) {
      possible = false;  // the holds leave this step no door
      break;
    }
    const double* row = table_.data() + g * width;
    double* next = table_.data() + (g + 1) * width;
    const Level* levels = levels_.data() + levelBegin_[g];
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (int l = first_[g]; l <= last_[g]; ++l) {
      lowest = std::min(lowest, levels[l].hot);
      highest = std::max(highest, levels[l].hot);
    }
    low_[g + 1] = low_[g] + lowest;
    high_[g + 1] = high_[g] + highest;
    for (int l = first_[g]; l <= last_[g]; ++l) {
      const double speed = levelValue(g, l);
      double* to = next + levels[l].hot;
      for (int c = low_[g]; c <= high_[g]; ++c) to[c] = std::max(to[c], row[c] + speed);
    }
  }
  if (!possible) return Unreachable;
  const double* best = table_.data() + steps * width;

  // For each count of hot atoms the highest hot speed sum, over how they
  // split between the steps' atoms and those that choose alone; only then
  // the difference of the means, once per count.
  std::vector<int> reached;
  for (int c = low_[steps]; c <= high_[steps]; ++c)
    if (best[c] != Unreachable) reached.push_back(c);
  const std::size_t counts = width + aloneSum.size();
  std::vector<double> highestSum(counts, Unreachable);
  std::vector<int> singlesAt(counts, -1);
  if (!reached.empty())
    ConvolveWithConcave(best, reached, aloneSum, highestSum, singlesAt, 0,
                        static_cast<int>(counts) - 1, 0, reached.size() - 1);
  double top = Unreachable;
  int bestCount = -1;
  for (std::size_t n = 0; n < counts; ++n) {
    if (highestSum[n] == Unreachable) continue;
    const int hotCount = fixedHot + static_cast<int>(n);
    const int coldCount = AtomCount - hotCount;
    // Coupled, the sum is a bound of the hot side's sum (of Pressure's
    // prices alone) for this count, and the value grows with it.
    const double hotSum = fixedHotSum + fixedPrices + highestSum[n];
    const double hotMean = hotCount == 0 ? 0.0 : hotSum / hotCount;
    const double coldMean = coldCount == 0 ? 0.0 : (total_ - hotSum) / coldCount;
    const double counted = static_cast<double>(hotCount - coldCount);
    const double value = pressure_ ? (coupled_ ? counted + fixedPrices + highestSum[n] : counted)
                                   : (hotMean - coldMean) * ReportScale;
    if (value > top) {
      top = value;
      bestCount = static_cast<int>(n);
    }
  }
  if (sides && bestCount >= 0) {
    chosenHot_ = fixedHot + bestCount;
    chosen_.assign(steps, 0);
    const int bestSingles = singlesAt[static_cast<std::size_t>(bestCount)];
    const std::size_t bestAlone = static_cast<std::size_t>(bestCount - bestSingles);
    for (std::size_t a = 0; a < alone.size(); ++a) side[alone[a]] = (a < bestAlone) == rightHot;
    // Back through the table: at each step a level that gives the row's
    // sum from the row before (the same sums, so exactly equal).
    int c = bestSingles;
    for (std::size_t g = steps; g-- > 0;) {
      const double* row = table_.data() + g * width;
      const double want = table_[(g + 1) * width + static_cast<std::size_t>(c)];
      const Level* levels = levels_.data() + levelBegin_[g];
      int chosen = first_[g];
      for (int l = first_[g]; l <= last_[g]; ++l) {
        const int from = c - levels[l].hot;
        if (from >= low_[g] && from <= high_[g] && row[from] + levelValue(g, l) == want) {
          chosen = l;
          break;
        }
      }
      chosen_[g] = chosen;
      c -= levels[chosen].hot;
      for (const Meeting& meeting : model.steps[static_cast<std::size_t>(groupSteps_[g])].meetings)
        if (single_[meeting.atom])
          side[meeting.atom] =
              model.endsRightClosed[meeting.atom] != (switchesAt_[meeting.atom] <= chosen);
    }
    *sides = side;
  }
  return top;
}

namespace {

// The highest right-minus-left count at or below a relaxed value: the count
// has the parity of the atoms' number.
double CountBelow(double value) {
  double count = std::floor(value + 1e-6);
  if (std::fmod(count - AtomCount, 2.0) != 0.0) count -= 1.0;
  return count;
}

}  // namespace

double GroupedRelaxation::CoupledBound(const std::array<int8_t, AtomCount>* held) const {
  const double value = Solve(held, nullptr);
  if (value < -1e299) return value;
  if (pressure_) return CountBelow(value);
  return value + FloatMargin(model_);
}

double GroupedRelaxation::Tighten(double reached, const Budget& budget, int rounds) {
  std::array<bool, AtomCount> sides{};
  std::vector<double> bestPrices = price_;
  double lowest = Solve(nullptr, &sides);
  double value = lowest;
  // Polyak's step: each aims to close this share of the gap to `reached`,
  // halved where a run of steps finds nothing lower (measured late in a
  // run: a longer patience and a smaller last share than these buy a few
  // tenths of a percent for twice the time).
  double step = 2.0;
  int stale = 0;
  std::vector<double> direction(crossings_.size());
  for (int round = 0; round < rounds && !budget.Over() && value > -1e299; ++round) {
    // The subgradient: where the step's door and the atom's own choice part
    // over one of its meetings, the price moves to bring them together.
    double norm = 0.0;
    for (int atom : fastestFirst_) {
      // The passes the atom chose for its side, as OffsetsOf has them.
      const std::vector<int32_t>& mine = priced_[atom];
      const bool hot = sides[atom] == rightHot_;
      const bool wantOdd = hot == (model_.endsRightClosed[atom] != rightHot_);
      bool odd = false;
      std::size_t nearest = mine.size();
      for (std::size_t k = 0; k < mine.size(); ++k) {
        const double price = price_[static_cast<std::size_t>(mine[k])];
        if (price < 0.0) odd = !odd;
        if (nearest == mine.size() ||
            std::fabs(price) < std::fabs(price_[static_cast<std::size_t>(mine[nearest])]))
          nearest = k;
      }
      for (std::size_t k = 0; k < mine.size(); ++k) {
        const std::size_t c = static_cast<std::size_t>(mine[k]);
        bool passes = price_[c] < 0.0;
        if (odd != wantOdd && k == nearest) passes = !passes;
        const bool opened =
            chosen_[static_cast<std::size_t>(crossings_[c].group)] >= crossings_[c].level;
        direction[c] = (opened ? 1.0 : 0.0) - (passes ? 1.0 : 0.0);
        norm += direction[c] * direction[c];
      }
    }
    if (norm == 0.0) break;  // the sides are a plan's: no prices do better
    const double slope =
        pressure_ ? 1.0
                  : ReportScale * ((chosenHot_ > 0 ? 1.0 / chosenHot_ : 0.0) +
                                   (chosenHot_ < AtomCount ? 1.0 / (AtomCount - chosenHot_) : 0.0));
    const double gap = std::max(value - reached, 1e-3 * std::max(1.0, std::fabs(value)));
    const double move = step * gap / (slope * norm);
    for (std::size_t c = 0; c < price_.size(); ++c) price_[c] -= move * direction[c];
    value = Solve(nullptr, &sides);
    if (value < lowest) {
      lowest = value;
      bestPrices = price_;
      stale = 0;
    } else if (++stale >= 30) {
      step /= 2.0;
      stale = 0;
      if (step < 1e-5) break;
    }
    // Pressure's bound is a count: once it rounds down to the plan's, the
    // plan is proven and more steps cannot lower the bound below it.
    if ((pressure_ ? CountBelow(lowest) : lowest) <= reached) break;
  }
  price_ = bestPrices;
  return CoupledBound();
}

double RelaxedSides(const EventModel& model, Aim aim, const GroupedRelaxation* grouped,
                    const std::array<int8_t, AtomCount>* held, std::array<bool, AtomCount>& sides) {
  double value = AimBound(model, aim, &sides, held);
  if (!grouped || model.movements == 0) return value;
  std::array<bool, AtomCount> relaxed{};
  const double exact = grouped->Solve(held, &relaxed);
  if (exact < -1e299) return exact;
  const double figure = AimScore(aim, FiguresOfSides(model, relaxed));
  if (figure < value) {
    value = figure;
    sides = relaxed;
  }
  return value;
}

double GroupedBound(const EventModel& model, Aim aim, const std::array<int8_t, AtomCount>* held) {
  const double perAtom = AimBound(model, aim, nullptr, held);
  if (model.movements == 0) return perAtom;
  const GroupedRelaxation relaxation(model, aim);
  std::array<bool, AtomCount> sides{};
  return std::min(perAtom, RelaxedSides(model, aim, &relaxation, held, sides));
}

}  // namespace demon::planner
