#include "conformingsearch.h"

#include "analysis.h"
#include "assessment.h"
#include "gearsearch.h"
#include "leadingstage.h"
#include "profileshift.h"
#include "searchkernel.h"
#include "units.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {
// The bending check's bound on the teeth of gears 1 and 4 per module, and on each set.
//
// The analysis rates a gear by S = rpe/σ_F, σ_F = F_t/(b·m·Y(z)) (Lewis) and F_t = 2000·T/(m·z_p),
// T [N·m] the torque of its pinion's shaft: S = rpe·b·m²·z_p·Y(z)/(2000·T), b ≤ 1000·k_max·m the
// widest face the search gives a stage of module m.
// - Gear 1 (z = z_p = Z1, T = P/ω the motor's): S1 ≤ c1(m1)·Z1·Y(Z1), c1 = rpe·b·m²·ω/(2000·P).
// - Gear 4 (z = Z4, z_p = Z3, T = P·η·Z2/(ω·Z1) the low shaft's): S4 = rpe·b·m2²·ω·q·Z4·Y(Z4)/
//   (2000·P·η) with q = Z1·Z3/(Z2·Z4), at most R by the ratio test (within 4u, its three
//   roundings): S4 ≤ c4(m2)·Z4·Y(Z4), c4 = rpe·b·m2²·ω·R/(2000·P·η).
// Gears 2 and 3 bound the same counts less tightly (with Y of the other gear at its largest). With
// every count from the Lewis table's least on (Zmin ≥ 12), each gear is checked, and z·Y(z) rises
// with z (Y nondecreasing, analysis.cpp). So where c·z·Y(z) < S_min a gear of z teeth and any fewer
// (down to the table's least) fails its bending check: the filter refuses the set.
//
// Rounding. Both sides are real-number bounds; the analysis reaches S through about ten roundings
// of relative size u = 2^-53, this bound through about as many, Y(z) being the same computed
// figure in both, and the check fails S below S_min·(1 - 1e-9) (limitTolerance). A count fails
// here only when c·z·Y(z) falls short of S_min by a relative bendingMargin of 1e-6, far beyond
// those errors together, so the analysis's figure fails as well; a count near its limit is left to
// the review. The least count is found by bisection over the counts that fail: every count left
// out lies below one found to fail, which is what z·Y(z) rising needs.
constexpr double bendingMargin = 1e-6;

// The counts of a gear, from `least` (12 or more) up to below `beyond`.
struct BendingCounts {
    double safetyMin;
    int least;
    int beyond;
    double leastRating; // least·Y(least)

    bool fails(int teeth, double capacity) const
    {
        return teeth * lewisFormFactor(teeth) * capacity * (1 + bendingMargin) < safetyMin;
    }
    // The least count whose gear may pass with a safety of at most capacity·z·Y(z), `beyond` if
    // none may; `least` where the capacity is no positive number.
    int leastPassing(double capacity) const
    {
        // fails(least, capacity), figure for figure, without looking Y up again.
        if (!(std::isnormal(capacity) && capacity > 0) ||
            !(leastRating * capacity * (1 + bendingMargin) < safetyMin))
            return least;
        return SearchKernel::leadingRunEnd(least + 1, beyond,
                                           [&](int teeth) { return fails(teeth, capacity); });
    }
};

// Set by set, with its own face widths and counts, the same formulas give each safety itself (in
// real numbers): rpe·ω/(2000·P) times b12·m1²·Z1 for gears 1 and 2 and b34·m2²·Z3·Z1/(η·Z2) for
// gears 3 and 4, times Y of the gear; judged with the same margin.
struct BendingRating {
    double safetyMin = 0;
    double perPower = 0; // rpe·ω/(2000·P), 0 where the inputs give no bound
    double leastFactor = lewisFormFactor(leastLewisTeeth); // the least Y of the table

    // True only where the review surely finds some gear's Lewis safety below the least (a gear
    // below the Lewis table, whose Y is not a number, fails nothing).
    bool surelyFails(const GearSet &set) const
    {
        if (!(perPower > 0))
            return false;
        const auto fails = [this](double safety) {
            return safety * (1 + bendingMargin) < safetyMin;
        };
        // Rounding is monotonic: where the table's least Y passes, every gear of the stage does,
        // and most sets are spared the look-ups.
        const auto stageFails = [&](double stage, int pinion, int wheel) {
            return fails(stage * leastFactor) && (fails(stage * lewisFormFactor(pinion)) ||
                                                  fails(stage * lewisFormFactor(wheel)));
        };
        const double stage1 = perPower * set.b12 * set.m1 * set.m1 * set.Z1;
        const double stage2 =
            perPower * set.b34 * set.m2 * set.m2 * set.Z3 * set.Z1 / (stageEfficiency * set.Z2);
        return stageFails(stage1, set.Z1, set.Z2) || stageFails(stage2, set.Z3, set.Z4);
    }
};

BendingRating bendingRating(const DesignBasis &basis)
{
    const double safetyMin = basis.settings.bendingSafetyMin;
    const double power = basis.power.motorPwr;
    const double motorFreq = basis.chain.motorShaft.outputFreq;
    const bool bounded = safetyMin > 0 && std::isfinite(safetyMin) && basis.search.rpe > 0 &&
                         power > 0 && std::isfinite(power) && motorFreq > 0 &&
                         std::isfinite(motorFreq);
    if (!bounded)
        return {};
    const double perPower = basis.search.rpe * motorFreq / (2 * units::nmmPerNm * power);
    BendingRating rating;
    rating.safetyMin = safetyMin;
    rating.perPower = std::isnormal(perPower) ? perPower : 0;
    return rating;
}

// The filter's least pinion 1 and wheel 4 per module, where the bending check bounds them.
FilterBounds bendingBounds(const DesignBasis &basis, const BendingRating &rating)
{
    const GearSearchInputs &search = basis.search;
    const double safetyMin = rating.safetyMin;
    const double R = SearchKernel::stepFor(0, search, basis.chain).R;
    if (!(search.Zmin >= leastLewisTeeth && rating.perPower > 0 && R > 0 && std::isfinite(R)))
        return {};
    const double widestCoef =
        *std::max_element(std::begin(GearSearch::widthCoefs), std::end(GearSearch::widthCoefs));
    // rpe·ω·b·m² over 2000·P, of a stage of module m at its widest.
    const double perPower = rating.perPower;
    const auto stage1 = [perPower, widestCoef](double module) {
        return perPower * faceWidth(widestCoef, module) * module * module;
    };
    FilterBounds bounds;
    // Every gear has Zmin teeth or more and every wheel fewer than Zmax: the counts below Zmax
    // are told apart, and where they all fail, a pinion, which may have more, needs Zmax at least.
    const int least = search.Zmin;
    const BendingCounts counts{safetyMin, least, std::max(search.Zmax, least),
                               least * lewisFormFactor(least)};
    bounds.leastPinion1 = [=](double module) { return counts.leastPassing(stage1(module)); };
    bounds.leastWheel4 = [=](double module) {
        return counts.leastPassing(stage1(module) * R / stageEfficiency);
    };
    return bounds;
}
} // namespace

bool conformingSet(const DesignBasis &basis, const GearSet &set)
{
    // The modules first: a set outside the series needs no review.
    if (!modulesAllowed(set, basis.settings.conformingModules))
        return false;
    // Then the checks that the review judges from the shifted train and the analysis alone (a
    // set that does not turn has every gear check unchecked). The train shifted from the set
    // alone is the review's, figure for figure, and costs a fraction of the analysis: its
    // coaxial check, two checks that fail a stage for a thin tip or a root beyond the tip,
    // rejects such a set before the analysis. A demanding rim backup, contact ratio or undercut
    // then rejects most of the rest before their load capacity is rated and every check written.
    if (!gearSetTurns(set))
        return !failsGearCheck(assess(basis, set).review.checks);
    const CoaxialTrain train = shiftedTrain(set, basis.settings);
    const double tipFactor = basis.settings.tipThicknessFactor;
    if (failsCoaxial(train.stages[0], tipFactor) || failsCoaxial(train.stages[1], tipFactor))
        return false;
    // The analysis at the train's a_w is the assessment's own: made once, it serves both.
    GearSetAnalysis analysis =
        analyseGearSet(basis.power, basis.chain, basis.search, set, train.workingCentreDistance);
    if (failsShiftedGeometryCheck(basis, analysis, train))
        return false;
    return !failsGearCheck(assessAnalysed(basis, std::move(analysis)).review.checks);
}

QVector<Alternative> findConformingSets(const DesignBasis &basis, int count,
                                        const AlternativesProgress &progress, bool *stopped)
{
    // The leading stage's table proves some inputs to have no conforming set at all, and spares
    // the others' sets that its gears reject the shifted train and the review; its least
    // pinion and wheel spare the sweep the sets without a stage that may lead, and the bending
    // check's least pinion 1 and wheel 4 per module those whose gear 1 or 4 surely fails it.
    const LeadingStageBound leading(basis);
    if (!leading.someSetMayConform()) {
        if (stopped)
            *stopped = false;
        return {};
    }
    const BendingRating bending = bendingRating(basis);
    FilterBounds bounds = bendingBounds(basis, bending);
    bounds.leading = leading.leastLeadingTeeth();
    return findAlternatives(
        basis.search, basis.chain, count, progress, stopped,
        [&basis, &leading, &bending](const GearSet &set) {
            return leading.mayConform(set) && !bending.surelyFails(set) &&
                   conformingSet(basis, set);
        },
        bounds);
}
