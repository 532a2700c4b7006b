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
    const auto passes = [&](double teeth) { return holds(module * teeth / 2, bore); };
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

void LeastTeeth::compute(const SearchStep &step)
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
        wheel2[i] = std::max(leastWheel, step.rim.leastTeeth(module, step.lsBore));
        pinion3[i] = std::max({double(step.Zmin),
                               strengthLeastTeeth(step.wTorque, step.rpe, widestCoef, module),
                               step.rim.leastTeeth(module, step.lsBore)});
        wheel4[i] = step.rim.leastTeeth(module, step.wBore);
        stage1[i] = module * (pinion1[i] + wheel2[i]) / 2;
        leastStage1 = std::min(leastStage1, stage1[i]);
    }
    // A larger module never needs more teeth; where a rim count was not found exactly, the lower
    // of two neighbouring bounds still holds, and keeps the tables monotonic.
    for (std::size_t i = 1; i < std::size_t(count); ++i) {
        pinion1[i] = std::min(pinion1[i], pinion1[i - 1]);
        pinion3[i] = std::min(pinion3[i], pinion3[i - 1]);
    }
}

} // namespace SearchKernel
