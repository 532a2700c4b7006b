// The shared evaluation and bounds of the gear search and the alternatives.
//
// The analysis behind the margins holds for positive ratios up to maxRatio, tooth counts up to
// maxWheel, modules from 0.1 up to maxTenths tenths and best sums up to maxBestSum, which covers
// every input of the form (withinAnalysedRanges); anything else is evaluated literally.

#include "searchkernel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace SearchKernel {
namespace {
constexpr double inf = std::numeric_limits<double>::infinity();

constexpr double maxRatio = 1e12;
constexpr int maxWheel = 100000;
constexpr int maxTenths = 20000;
constexpr double beyondAnyPinion = 1e15; // more teeth than any candidate in those ranges

bool strengthBounds(double torque, int rpe)
{
    return torque > 0 && torque < inf && rpe > 0;
}

// The least pinion that the strength test admits with this module and the widest coefficient;
// 0 when the test gives no bound. Passing needs m³ ≥ strengthFactor·T / (Z·k·rpe) within a few
// roundings and one ulp of cbrt, and zero teeth make the bound infinite.
double strengthLeastTeeth(double torque, int rpe, double widestCoef, double module)
{
    if (!strengthBounds(torque, rpe))
        return 0;
    const double least =
        GearSearch::strengthFactor * torque / (widestCoef * rpe) / (module * module * module);
    return std::max(1.0, std::ceil(least * (1 - fewRoundings)));
}
} // namespace

double RimTest::leastTeeth(double module, const Bore &bore) const
{
    const auto passes = [&](double teeth) { return holds(pitchRadius(module, teeth), bore); };
    if (!passes(beyondAnyPinion))
        return inf;
    double teeth = std::ceil((minWall + bore.half + bore.keyway) / c / module);
    teeth = teeth >= 0 ? std::min(teeth, beyondAnyPinion) : 0;
    constexpr int steps = 8;
    if (passes(teeth)) {
        for (int i = 0; i < steps; ++i) {
            if (teeth == 0 || !passes(teeth - 1))
                return teeth;
            --teeth;
        }
        return 0;
    }
    for (int i = 0; i < steps; ++i) {
        ++teeth;
        if (passes(teeth))
            return teeth;
    }
    return teeth + 1; // every count up to here fails
}

SearchStep stepFor(int wheel4, const GearSearchInputs &inputs, const PowerChain &chain)
{
    const auto bore = [](double diameter) {
        return Bore{diameter / 2, GearSearch::keywayDepth(diameter)};
    };
    return {wheel4,
            inputs.Zmin,
            inputs.Zmax,
            int(inputs.mMin * 10),
            int(inputs.mMax * 10),
            chain.totalReduc,
            chain.lowShaft.ratedTorque,
            chain.winch.ratedTorque,
            inputs.rpe,
            inputs.considerAlignTolerance ? inputs.gearsAlignTolerance : 0,
            {std::cos(GearSearch::pressureAngleRadians), GearSearch::minWallThickness},
            bore(inputs.motorAxisDiam),
            bore(inputs.lsDiam),
            bore(inputs.wAxisDiam)};
}

bool noCandidatePasses(const SearchStep &step)
{
    // With a ratio that is infinite or not a number, a pinion or the ratio test is not a number
    // for every candidate. With a ratio of 0 or below, one of the four tooth counts is 0 or below
    // (y = R·Z2·Z4/x has the sign of −x), and so is its radius: no rim test passes if none passes
    // at radius 0.
    const bool rimAtZero = step.rim.holds(0, step.motorBore) || step.rim.holds(0, step.lsBore) ||
                           step.rim.holds(0, step.wBore);
    const bool noRatio = !std::isfinite(step.R) ||
                         (step.R <= 0 && step.firstTenth >= 1 && step.rim.c > 0 && !rimAtZero);
    return noRatio || step.Zmin >= step.Zmax || step.moduleCount() == 0;
}

bool withinAnalysedRanges(const SearchStep &step)
{
    return step.R > 0 && step.R <= maxRatio && step.Zmin >= 0 && step.Zmax <= maxWheel + 1 &&
           step.wheel4 >= 0 && step.firstTenth >= 1 && step.lastTenth <= maxTenths &&
           step.rim.c > 0 && std::isfinite(step.rim.minWall);
}

GearSet keptSet(const SearchStep &step, const Geometry &g, double k1, double k2)
{
    GearSet set;
    set.Z1 = int(g.z1);
    set.Z2 = g.wheel2;
    set.Z3 = int(g.z3);
    set.Z4 = g.wheel4;
    set.m1 = g.module1;
    set.m2 = g.module2;
    set.k1 = k1;
    set.k2 = k2;
    set.r1 = g.r1;
    set.r2 = g.r2;
    set.r3 = g.r3;
    set.r4 = g.r4;
    set.calculatedReducRatio = g.ratio;
    const auto least = [&](double torque, int teeth, double coef) {
        return GearSearch::leastModule(torque, teeth, coef, step.rpe);
    };
    set.minM1 = std::max(least(step.lsTorque, set.Z1, k1), least(step.lsTorque, set.Z2, k1));
    set.minM2 = std::max(least(step.wTorque, set.Z3, k2), least(step.wTorque, set.Z4, k2));
    set.b12 = faceWidth(k1, g.module1);
    set.b34 = faceWidth(k2, g.module2);
    return set;
}

// The strength test m ≥ leastModule(T, Z, k, rpe) fails for every pinion.
bool strengthNeverPasses(double torque, int rpe)
{
    return std::isnan(torque) || (rpe == 0 && torque >= 0) || (torque == inf && rpe > 0) ||
           (torque == -inf && rpe < 0);
}

void LeastTeeth::compute(const SearchStep &step,
                         const std::function<double(double module)> &leastPinion1,
                         const std::function<double(double module)> &leastWheel4)
{
    const double widestCoef =
        *std::max_element(std::begin(GearSearch::widthCoefs), std::end(GearSearch::widthCoefs));
    const double leastWheel = std::max(step.Zmin, 1); // Z2 = 0 or Z4 = 0 gives a ratio 0/0
    leastStage1 = inf;
    const int count = int(step.moduleCount());
    for (auto *table : {&modules, &pinion1, &wheel2, &stage1, &pinion3, &wheel4})
        table->resize(std::size_t(count));
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        const double module = step.module(int(i));
        modules[i] = module;
        pinion1[i] = std::max({double(step.Zmin),
                               strengthLeastTeeth(step.lsTorque, step.rpe, widestCoef, module),
                               step.rim.leastTeeth(module, step.motorBore)});
        if (leastPinion1)
            pinion1[i] = std::max(pinion1[i], leastPinion1(module));
        wheel2[i] = std::max(leastWheel, step.rim.leastTeeth(module, step.lsBore));
        pinion3[i] = std::max({double(step.Zmin),
                               strengthLeastTeeth(step.wTorque, step.rpe, widestCoef, module),
                               step.rim.leastTeeth(module, step.lsBore)});
        wheel4[i] = step.rim.leastTeeth(module, step.wBore);
        if (leastWheel4)
            wheel4[i] = std::max(wheel4[i], leastWheel4(module));
        stage1[i] = module * (pinion1[i] + wheel2[i]) / 2;
        leastStage1 = std::min(leastStage1, stage1[i]);
    }
    // A larger module never needs more teeth; where a rim count was not found exactly, the lower
    // of two neighbouring bounds still holds, and keeps the tables monotonic.
    for (std::size_t i = 1; i < std::size_t(count); ++i) {
        pinion1[i] = std::min(pinion1[i], pinion1[i - 1]);
        pinion3[i] = std::min(pinion3[i], pinion3[i - 1]);
    }
    const auto leastFromEach = [count](std::vector<double> &table, const auto &valueAt) {
        table.resize(std::size_t(count));
        double least = inf;
        for (std::size_t i = std::size_t(count); i-- > 0;)
            table[i] = least = std::min(least, valueAt(i));
    };
    leastFromEach(wheel2DiameterFrom, [&](std::size_t i) { return modules[i] * wheel2[i]; });
    leastFromEach(pinion1DiameterFrom, [&](std::size_t i) { return modules[i] * pinion1[i]; });
    leastFromEach(diameter1From,
                  [&](std::size_t i) { return leastDiameter1(modules[i], pinion1[i]); });
    stage1FallsUntil = count > 0 ? 1 : 0;
    while (stage1FallsUntil < count &&
           stage1[std::size_t(stage1FallsUntil)] <= stage1[std::size_t(stage1FallsUntil) - 1])
        ++stage1FallsUntil;
}

AlignedResidues alignedResidues(int tenths1, int tenths2, qint64 bound)
{
    const qint64 gcd = tenthsGcd(tenths1, tenths2);
    AlignedResidues residues;
    residues.bound = bound;
    residues.spread = bound / gcd;
    if (2 * residues.spread + 1 >= tenths1 / gcd)
        return residues;
    residues.period = tenths1 / gcd;
    if (residues.spread == 0)
        return residues; // the one class is that of the multiples of the period
    // The inverse of t2' modulo t1', by Euclid's algorithm extended: old·t2' ≡ a (mod t1') at
    // each step, a ending at gcd(t2', t1') = 1.
    qint64 a = (tenths2 / gcd) % residues.period;
    qint64 b = residues.period;
    qint64 old = 1;
    qint64 next = 0;
    while (b != 0) {
        const qint64 q = a / b;
        a -= q * b;
        old -= q * next;
        std::swap(a, b);
        std::swap(old, next);
    }
    residues.inverse = (old % residues.period + residues.period) % residues.period;
    return residues;
}

// The alignment test compares r1 + r2 = t1·(Z1 + Z2)/20 with r3 + r4 = t2·(Z3 + Z4)/20, t1 and t2
// being the modules in tenths, each sum computed within 3u of its real value (the module, the
// product, the sum; halving is exact). Passing puts the computed sums within max(t, 0) of each
// other, widened by a rounding (with t < 0 only equal sums pass, as with t = 0), so the real
// ones within max(t, 0)·(1 + u) plus 4u of both; as r1 + r2 is then at most about r3 + r4 + t,
// D = t1·(Z1 + Z2) − t2·(Z3 + Z4) has |D| ≤ 20·max(t, 0)·(1 + 9u) + 9u·t2·(Z3 + Z4), below
// `within`, whose second term uses the largest Z3 tried. D is a whole number, so a candidate
// with Z3 = k and Z1 + Z2 = S passes only if |t1·S − t2·(k + Z4)| ≤ E = ⌊within⌋; as D is a
// multiple of g = gcd(t1, t2), only the k whose k + Z4 is in one of the residue classes of
// AlignedResidues has such an S (below g, E leaves one class, the multiples of t1/g).
//
// Such a candidate has its real pinions within 1/2 of k and of S − Z2 (a rounded value is
// within 1/2 of the computed one, ties included) less their errors: 10u·(x + Z4) for x and, as
// x is about 1/2 or more (k ≥ least3 ≥ 1), a relative 3e-10 for y ≤ S + 1. The real pinions
// have equal centre distances, m1·(y + Z2) = m2·(x + Z4), so y + Z2 within 1/2 of S puts x
// within m1/(2·m2) of m1·S/m2 − Z4. Both intervals of x, widened by 1e-9·(k + 1 + Z4 +
// m1·(S + 1)/m2), far above those errors and the few roundings of their ends, confine x; and
// as Z2(x) grows with x, Z2 lies within Z2 at their ends, give or take a relative `fewRoundings`
// for its few roundings. The k to try lie between the rounded pinions 3 at both ends of the window,
// one either side, x growing with Z2 and computed within 10u·(x + Z4).
//
// False when the runs are not worth finding (a window of up to three Z2, or a list of k that
// would cost more than the window); the run is then the whole window.
bool alignedRuns(const AlignedRunsQuery &query, std::vector<Wheel2Run> &runs)
{
    const int from = query.from;
    const int last = query.last;
    if (!(query.least3 >= 1) || last - from < 3)
        return false;
    const StagePair &pair = query.pair;
    const qint64 t1 = query.tenths1;
    const qint64 t2 = query.tenths2;
    const double m1 = pair.module1;
    const double m2 = pair.module2;
    const double z4 = pair.wheel4;
    const int wheel4 = int(z4);
    const double lowPinion = std::round(realPinion3(pair.R, from, z4, m1, m2));
    const double highPinion = std::round(realPinion3(pair.R, last, z4, m1, m2));
    const double kFrom = std::max(lowPinion - 1, query.least3);
    const double kTo = highPinion + 1;
    if (!(kFrom <= kTo && kTo <= 1e9))
        return false;
    const double within = 20 * std::max(query.tolerance, 0.0) * (1 + fewRoundings) +
                          fewRoundings * double(t2) * (kTo + z4 + 1);
    if (!(within < 1e9))
        return false;
    const AlignedResidues residues = alignedResidues(query.tenths1, query.tenths2, qint64(within));
    // Where the residues leave one S to each k (see AlignedResidues), otherwise those within ±E.
    const qint64 period = residues.period;
    const double sums = residues.filters() ? 1 : double(2 * residues.bound / t1 + 1);
    const double tries = double(residues.classes()) * ((kTo - kFrom) / double(period) + 1) * sums;
    if (!(tries <= query.share * double(last - from + 1)))
        return false;

    const qint64 E = residues.bound;
    const std::size_t appended = runs.size();
    const auto floorDiv = [](qint64 a, qint64 b) { return a / b - (a % b != 0 && a < 0); };
    for (qint64 c = 0; c < residues.classes(); ++c) {
        qint64 k = qint64(kFrom);
        k += ((residues.residue(c) - (k + wheel4)) % period + period) % period;
        for (; k <= qint64(kTo); k += period) {
            const qint64 P = t2 * (k + wheel4);
            // Z1 ≥ Zmin ≥ 0, so S ≥ Z2.
            for (qint64 S = std::max(-floorDiv(E - P, t1), qint64(from)); S <= floorDiv(P + E, t1);
                 ++S) {
                const double widen =
                    fewRoundings * (double(k) + 1 + z4 + m1 * (double(S) + 1) / m2);
                const double low =
                    std::max(double(k) - 0.5, m1 * (double(S) - 0.5) / m2 - z4) - widen;
                const double high =
                    std::min(double(k) + 0.5, m1 * (double(S) + 0.5) / m2 - z4) + widen;
                if (!(low <= high) || !(high > 0))
                    continue;
                const auto wheel2At = [&](double x) { return wheel2ForPinion3(x, pair); };
                const double lowWheel2 =
                    low > 0 ? std::ceil(wheel2At(low) * (1 - fewRoundings)) : from;
                const double highWheel2 = std::floor(wheel2At(high) * (1 + fewRoundings));
                const Wheel2Run run = {int(std::clamp(lowWheel2, double(from), double(last) + 1)),
                                       int(std::clamp(highWheel2, double(from) - 1, double(last)))};
                if (run.from <= run.to)
                    runs.push_back(run);
            }
        }
    }
    std::sort(runs.begin() + std::ptrdiff_t(appended), runs.end());
    return true;
}

} // namespace SearchKernel
