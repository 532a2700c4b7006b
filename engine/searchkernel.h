#ifndef SEARCHKERNEL_H
#define SEARCHKERNEL_H

// What the gear search and the alternatives share: the reading of the inputs, the evaluation of
// one geometry with its coefficient-pair rule, the least teeth per module, and every bound by
// which a geometry is skipped, each with its named margin. A bound is a real-number bound
// computed through a few roundings and widened by a margin far above their errors, so that a
// geometry is skipped only when the literal evaluation would reject it too.

#include "gearsearch.h"
#include "spurgear.h"
#include "values.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace SearchKernel {

// A relative margin that covers a few roundings (products, quotients, a square or cube root).
constexpr double fewRoundings = 1e-9;
// A relative margin that covers errors up to a relative 1e-7 (the computed pinion y, sums).
constexpr double accumulatedErrors = 1e-6;

// The bore of a gear, with what its rim test subtracts.
struct Bore {
    double half;
    double keyway;
};

struct RimTest {
    double c; // cos of the pressure-angle constant, in radians
    double minWall;

    // Written as the search has always written it: the rim test only grows with the radius,
    // since each operation in it is monotonic.
    double wall(double radius, const Bore &bore) const
    {
        return 2 * radius * c - bore.half - bore.keyway;
    }
    bool holds(double radius, const Bore &bore) const { return wall(radius, bore) >= minWall; }

    // The least whole tooth count from which a gear of this module passes, found exactly by
    // stepping from the real-valued estimate; 0 when it is not found near there (no bound),
    // infinite when no count of a possible candidate passes.
    double leastTeeth(double module, const Bore &bore) const;
};

// What one outer step reads from its inputs. Events are processed only between outer steps, so
// no slot can change an input, a torque or the ratio within one; the best set changes only by the
// step's own acceptances (the slots connected to actGearsResult show results and leave the engine
// alone). The outer step is therefore the unit of re-reading: a power input or a project loaded
// during a search takes effect from the next outer step, as it always has. The alternatives read
// the inputs once, as one step whose wheel 4 is left aside.
struct SearchStep {
    int wheel4;
    int Zmin;
    int Zmax;
    int firstTenth; // modules are firstTenth / 10 to lastTenth / 10 by steps of 0.5
    int lastTenth;
    double R;
    double lsTorque;
    double wTorque;
    int rpe;
    double tolerance; // 0 when the alignment tolerance is not considered
    RimTest rim;
    Bore motorBore;
    Bore lsBore;
    Bore wBore;

    qint64 moduleCount() const
    {
        return firstTenth <= lastTenth ? (qint64(lastTenth) - firstTenth) / 5 + 1 : 0;
    }
    int tenths(int index) const { return firstTenth + 5 * index; }
    double module(int index) const { return tenths(index) / 10.0; }
};
SearchStep stepFor(int wheel4, const GearSearchInputs &inputs, const PowerChain &chain);

// Whether no candidate of the step can pass, known from its inputs alone: the ratio is not a
// finite number, or cannot give four positive tooth counts, or no wheel or module is in range.
bool noCandidatePasses(const SearchStep &step);
// Whether the step's inputs are within the ranges for which the bounds are proved (their margins
// cover the rounding errors there); others are searched literally.
bool withinAnalysedRanges(const SearchStep &step);

// A geometry and the candidate it gives: the pinions solved for the exact ratio R with equal
// centre distances and rounded, the ratio and the pitch radii.
struct Geometry {
    int wheel2;
    int wheel4;
    double module1;
    double module2;
    double z1; // rounded pinions
    double z3;
    double ratio; // q = (Z1·Z3)/(Z2·Z4)
    double r1;    // pitch radii [mm]
    double r2;
    double r3;
    double r4;

    double radiusSum() const { return r1 + r2 + r3 + r4; }
};
// The real pinion of gear 3 for the exact ratio R with equal centre distances: the positive root
// x of m2·x² + (m2·Z4 − m1·Z2)·x − m1·R·Z2·Z4 = 0.
inline double realPinion3(double R, double z2, double z4, double module1, double module2)
{
    const double spread = z4 * module2 - z2 * module1;
    const double D = 4 * module1 * module2 * R * z2 * z4 + spread * spread;
    return (std::sqrt(D) + z2 * module1 - z4 * module2) / (2 * module2);
}
// One module pair with one wheel 4 under the ratio R: what the bounds on Z2 are functions of.
struct StagePair {
    double module1;
    double module2;
    double wheel4;
    double R;
};
// The real pinion of gear 3 of a pair and Z2, as solve computes it.
inline double realPinion3(const StagePair &pair, int wheel2)
{
    return realPinion3(pair.R, wheel2, pair.wheel4, pair.module1, pair.module2);
}
// The geometry of a pair (whose Z4 is a whole number) and Z2 from its real pinion 3, x.
inline Geometry geometryAt(double x, const StagePair &pair, int wheel2)
{
    const double z2 = wheel2;
    const double z4 = pair.wheel4;
    const double y = pair.R * z2 * z4 / x;
    const double z3 = std::round(x);
    const double z1 = std::round(y);
    return {wheel2,
            int(z4),
            pair.module1,
            pair.module2,
            z1,
            z3,
            (z1 * z3) / (z2 * z4),
            pitchRadius(pair.module1, z1),
            pitchRadius(pair.module1, z2),
            pitchRadius(pair.module2, z3),
            pitchRadius(pair.module2, z4)};
}
inline Geometry solve(double R, int wheel2, int wheel4, double module1, double module2)
{
    const StagePair pair = {module1, module2, double(wheel4), R};
    return geometryAt(realPinion3(pair, wheel2), pair, wheel2);
}

// The alignment test alone: r1 + r2 within `tolerance` of r3 + r4.
inline bool alignmentHolds(const Geometry &g, double tolerance)
{
    return (g.r3 + g.r4) - tolerance <= g.r1 + g.r2 && g.r1 + g.r2 <= (g.r3 + g.r4) + tolerance;
}

// Whether a geometry passes every test but the size test and the strength tests, which the
// coefficients decide: the least tooth count, the ratio, the alignment and the rims.
inline bool geometryPasses(const SearchStep &step, const Geometry &g)
{
    if (!(g.z3 >= step.Zmin) || !(g.z1 >= step.Zmin))
        return false;
    if (!(g.ratio <= step.R))
        return false;
    if (!alignmentHolds(g, step.tolerance))
        return false;
    return step.rim.holds(g.r1, step.motorBore) && step.rim.holds(g.r2, step.lsBore) &&
           step.rim.holds(g.r3, step.lsBore) && step.rim.holds(g.r4, step.wBore);
}

// The coefficient pairs of a geometry that pass both strength tests, in the search's order:
// (0.01, 0.01), (0.01, 0.006), (0.006, 0.01), (0.006, 0.006). The search accepts each in turn
// (its sum ties the one just accepted, and of equal sums the later wins), so the last one is the
// pair that a set of this geometry keeps.
template <typename Passing>
void forEachPassingPair(const SearchStep &step, const Geometry &g, const Passing &passing)
{
    for (double coef1 : GearSearch::widthCoefs) {
        if (!(g.module1 >= GearSearch::leastModule(step.lsTorque, g.z1, coef1, step.rpe)))
            continue;
        for (double coef2 : GearSearch::widthCoefs) {
            if (g.module2 >= GearSearch::leastModule(step.wTorque, g.z3, coef2, step.rpe))
                passing(coef1, coef2);
        }
    }
}

// The gear set that the search keeps of a geometry that passes with the coefficients k1, k2.
GearSet keptSet(const SearchStep &step, const Geometry &geometry, double k1, double k2);

// Whether the strength test fails for every pinion whatever the module.
bool strengthNeverPasses(double torque, int rpe);

// Per module value of a step's range, the least teeth of each gear that the tooth-count,
// strength (with the widest coefficient) and rim tests admit, whatever the other stage and the
// wheels; infinite where no count passes.
struct LeastTeeth {
    std::vector<double> modules;
    std::vector<double> pinion1; // Z1, never rising with the module
    std::vector<double> wheel2;  // Z2
    std::vector<double> stage1;  // r1 + r2
    std::vector<double> pinion3; // Z3, never rising with the module
    // Z4 by its rim test alone, exactly (it passes from there on), unless compute was given a
    // larger least.
    std::vector<double> wheel4;
    double leastStage1 = std::numeric_limits<double>::infinity(); // the least of stage1
    // From each module on (for a first module and every larger one), the least pitch diameters
    // m·Z2 of wheel 2 and m·Z1 of pinion 1, and the least leastDiameter1 of gear 1.
    std::vector<double> wheel2DiameterFrom;
    std::vector<double> pinion1DiameterFrom;
    std::vector<double> diameter1From;
    // The end of the leading run of modules along which stage1 never rises (a weak material asks
    // small modules for many teeth).
    int stage1FallsUntil = 0;

    // With the widest coefficient, for which the strength test admits the fewest teeth; with
    // `leastPinion1` and `leastWheel4`, counts that every pinion 1 and wheel 4 of that module is
    // known to reach besides.
    void compute(const SearchStep &step,
                 const std::function<double(double module)> &leastPinion1 = {},
                 const std::function<double(double module)> &leastWheel4 = {});
    // m2·(least Z3 + Z4)/2: the least centre distance of a second stage of this module and Z4.
    double leastSecondStage(std::size_t second, double z4) const
    {
        return modules[second] * (pinion3[second] + z4) / 2;
    }
};

// The end of the leading run of [from, to) on which `holds` is true (`to` where it holds
// throughout), by bisection. Near the run's end a computed bound may not be monotonic: every
// index skipped still lies below one at which `holds` was found true, which is what a bound that
// holds for an index and every smaller one needs.
template <typename Holds> int leadingRunEnd(int from, int to, const Holds &holds)
{
    while (from < to) {
        const int middle = from + (to - from) / 2;
        if (holds(middle))
            from = middle + 1;
        else
            to = middle;
    }
    return from;
}

// The same for a run that is most often empty: `from` at once where `holds` is false there.
template <typename Holds> int leadingRunEndFrom(int from, int to, const Holds &holds)
{
    return from < to && holds(from) ? leadingRunEnd(from + 1, to, holds) : from;
}

// Z2 as a function of the real pinion x of gear 3: the inverse of x(Z2), and both grow together.
// From m2·x² + (m2·Z4 − m1·Z2)·x − m1·R·Z2·Z4 = 0, Z2 = m2·x·(x + Z4) / (m1·(x + R·Z4)), whose
// derivative has the sign of x² + 2·R·Z4·x + R·Z4², positive for x > 0.
inline double wheel2ForPinion3(double x, const StagePair &pair)
{
    return pair.module2 * x * (x + pair.wheel4) / (pair.module1 * (x + pair.R * pair.wheel4));
}

// The least real pinion x of gear 3 of a candidate that passes with Z3 ≥ least3 (≥ 1).
// round(x) ≥ least3 needs x ≥ least3 − 1/2, and the computed x is within 1e-13·(x + Z4) of the
// real root (its numerator √D + Z2·m1 − Z4·m2 has terms no larger than
// √D + Z2·m1 + Z4·m2 = 2·m2·(x + Z4)).
inline double leastPinion3Root(double least3, double wheel4)
{
    return (least3 - 0.5) - fewRoundings * (least3 + wheel4);
}
// The least real pinion y of gear 1 of a candidate that passes with Z1 ≥ least1, once x ≥ 1/2.
// Once x is at least 1/2, y = R·Z2·Z4/x is computed within a relative 2e-8, and round(y) ≥ least1
// needs y ≥ least1 − 1/2.
inline double leastPinion1Root(double least1)
{
    return (least1 - 0.5) * (1 - accumulatedErrors);
}
// With R ≤ 1, the largest pitch diameter m1·y of gear 1 of a candidate whose Z3 is at least
// least3 (≥ 1), whatever m1; infinite where that does not hold. The real pinions have
// m1·(y + Z2) = m2·(x + Z4) and x·y = R·Z2·Z4, so m1·y = m2·R·Z4·(x + Z4)/(x + R·Z4), which only
// decreases as x grows (its derivative has the sign of Z4·(R − 1)): it is largest at the least x.
inline double largestDiameter1At(double leastX, double module2, double R, double wheel4)
{
    return module2 * R * wheel4 * (leastX + wheel4) / (leastX + R * wheel4) * (1 + fewRoundings);
}
inline double largestDiameter1(double least3, double module2, double R, double wheel4)
{
    if (!(R <= 1 && least3 >= 1))
        return std::numeric_limits<double>::infinity();
    return largestDiameter1At(std::max(leastPinion3Root(least3, wheel4), 0.0), module2, R, wheel4);
}
// With R ≤ 1 and least3 ≥ 1, the same for a candidate that passes the ratio test with Z1 ≥ least1
// too, as a real x at which to take largestDiameter1At. The ratio test gives
// x·y = R·Z2·Z4 ≥ Z1·Z3 ≥ P = least1·least3 within a few roundings, and x·y grows with x while
// y = m1·y/m1 falls: with y ≥ ly = leastPinion1Root(least1), x is at most the x̂ where y = ly and
// at least P/y, so a candidate needs x̂ ≥ P/ly, that is m1·ly = m1·y(x̂) ≤ m1·y(P/ly), the diameter
// at x = P/ly. It only rises as least1 falls, least1/ly being at least least1/(least1 − 1/2).
inline double ratioPinion3(double least1, double least3)
{
    return least1 * least3 * (1 - fewRoundings) / leastPinion1Root(least1);
}
// The least pitch diameter m1·y of gear 1 of a candidate whose Z1 is at least least1, once x is
// at least 1/2.
inline double leastDiameter1(double module1, double least1)
{
    return module1 * leastPinion1Root(least1);
}

// The least Z2 that the pinion bound of gear 3 admits, from at least one; -inf when it gives none.
// Z2 ≥ Z2(least x), the real Z2 within a few roundings of the computed one: the least whole Z2
// from there.
inline double pinion3FirstWheel2(double least3, const StagePair &pair)
{
    const double leastX = leastPinion3Root(least3, pair.wheel4);
    if (!(leastX > 0))
        return -std::numeric_limits<double>::infinity();
    return std::ceil(wheel2ForPinion3(leastX, pair) * (1 - fewRoundings));
}

// A wheel (Z2 for a Z4, or Z4 for the largest Z2) whose candidates pass the ratio test with
// pinions of at least least1 and least3 teeth against `otherWheel` is above this: Z1·Z3 ≤ R·Z2·Z4
// within a few roundings, and Z1·Z3 ≥ least1·least3.
inline double ratioLeastWheel(double least1, double least3, double R, double otherWheel)
{
    return least1 * least3 / (R * otherWheel) * (1 - fewRoundings);
}
// The same as a whole number of teeth.
inline double ratioFirstWheel(double least1, double least3, double R, double otherWheel)
{
    return std::ceil(ratioLeastWheel(least1, least3, R, otherWheel));
}

// The wheels Z2 of one module pair and Z4 whose candidates can have a pinion 1 of at least
// `least1` teeth, when their pinion 3 has at least one: none, or within [first, last].
struct Wheel2Range {
    bool none = false;
    double first = -std::numeric_limits<double>::infinity();
    double last = std::numeric_limits<double>::infinity();
};
// Pinion 1, once x is at least 1/2 (the least pinion 3 being at least 1): y is the positive root
// of m1·y² + (m1·Z2 − m2·Z4)·y − m2·R·Z2·Z4, so y ≥ ly reads B + A·Z2 ≤ 0 with
// A = m1·ly − m2·R·Z4 and B = ly·(m1·ly − m2·Z4): a bound on Z2 whose side is the sign of A.
// Within the analysed ranges, each product and sum is within a relative `fewRoundings` of its
// real value: widened by that, the bound is rounded to the whole Z2 within it.
inline Wheel2Range pinion1Wheels2(double least1, const StagePair &pair)
{
    constexpr double e = fewRoundings;
    Wheel2Range bound;
    const double ly = leastPinion1Root(least1);
    if (!(ly > 0))
        return bound;
    const double p = pair.module1 * ly;
    const double q = pair.module2 * pair.R * pair.wheel4;
    const double w = pair.module2 * pair.wheel4;
    const double lowA = p * (1 - e) - q * (1 + e);
    const double highA = p * (1 + e) - q * (1 - e);
    if (lowA > 0) {
        const double highNumerator = ly * (w * (1 + e) - p * (1 - e));
        bound.none = highNumerator < 0;
        bound.last = std::floor(highNumerator / lowA * (1 + e));
    } else if (highA < 0) {
        const double lowNumerator = ly * (p * (1 - e) - w * (1 + e));
        if (lowNumerator > 0) {
            const double highDenominator = q * (1 + e) - p * (1 - e);
            bound.first = std::ceil(lowNumerator / highDenominator * (1 - e));
        }
    }
    return bound;
}

// Whether a real lower bound on a candidate's radius sum, computed from terms no larger than it,
// proves its computed sum above `threshold`.
// The candidate's sum, the threshold and the tolerance are each computed within a relative 1e-7
// of what they stand for, far within `accumulatedErrors` of the larger of them.
inline bool sumProvedAbove(double lowerSum, double threshold, double tolerance)
{
    return !(lowerSum <= threshold + accumulatedErrors * (std::abs(threshold) + std::abs(lowerSum) +
                                                          std::abs(tolerance)));
}

// For R ≥ 1: a lower bound on the radius sum of any candidate of a module pair whose wheel 2 has
// at least the pitch diameter `wheel2Diameter` (m1·Z2), the pair's wheel 4 and, for the rounding
// of the pinions, the modules m1 + m2 = `moduleSum` at most.
// With Z2, Z4 ≥ 1, R·Z2·Z4 ≥ 1 and every candidate that can pass has x > 0 and y > 0: x ≤ −1/2
// rounds below Zmin ≥ 0; −1/2 < x < 0 makes y < −2; x = ±0 makes y infinite, hence the sum
// infinite or Z1 negative; not a number fails every test. y = R·Z2·Z4/x is computed from the
// computed x, so x·y = R·Z2·Z4 within three roundings; with Z1 ≥ y − 1/2, Z3 ≥ x − 1/2 and
// m1·y + m2·x ≥ 2·√(m1·m2·x·y), the sum of the four radii is at least
//   L = √(m1·m2·R·Z2·Z4) + (m1·Z2 + m2·Z4)/2 − (m1 + m2)/4
// less a relative 1e-15 (the radii, their sum and the square root; L is at least half its first
// two terms). L grows with each of m1·Z2, m2 and Z4 (its derivative in m2 is at least
// Z4/2 − 1/4), and in m1 at Z2 fixed (at least Z2/2 − 1/4), so when L exceeds a sum at some values
// it does at all larger ones; a larger `moduleSum` only lowers it.
inline double largeRatioSum(double wheel2Diameter, const StagePair &pair, double moduleSum)
{
    return std::sqrt(wheel2Diameter * pair.module2 * pair.R * pair.wheel4) +
           (wheel2Diameter + pair.module2 * pair.wheel4) / 2 - moduleSum / 4;
}

// What a Z2 interval's last value follows: a bound on the radius sum and the stages' least teeth.
struct SumBound {
    double threshold; // no candidate above this sum is wanted
    double tolerance; // of the alignment test, 0 or more
    double least1;    // least Z1 of the first module
    double least3;    // least Z3 of the second module
};
// The last Z2 of a module pair and Z4 whose candidates can have a radius sum within the bound;
// below `first` when there is none from `first` on.
// C1 = m1·(Z1 + Z2)/2 is at most T − C2, C2 being at least m2·(least3 + Z4)/2, and, by the
// alignment test, (T + t)/2; so Z2 ≤ 2·C1/m1 − least1. With least3 ≥ 1 and the real pinions x, y
// (ratio exactly R, equal centre distances), the rounded ones within 1/2 of them, the sum is at
// least m2·(x + Z4) − (m1 + m2)/4, that is twice the real centre distance less the rounding, and
// within a relative 1e-7 more with the errors of the computed x and y (x ≥ 1/2, so y within a
// relative 3e-10, and m1·y ≤ m2·(x + Z4)); m2·(x + Z4) grows with Z2, hence x ≤ widestX and
// Z2 ≤ Z2(widestX). Each is widened by its margin and rounded down to a whole Z2.
inline double lastWheel2(const SumBound &bound, const StagePair &pair, int first)
{
    const double T = bound.threshold;
    if (!(T < std::numeric_limits<double>::infinity()))
        return std::numeric_limits<double>::infinity();
    const double m1 = pair.module1;
    const double m2 = pair.module2;
    const double stage2 = m2 * (bound.least3 + pair.wheel4) / 2;
    const double t = bound.tolerance;
    const double widestStage1 = std::min(T - stage2, (T + t) / 2) +
                                accumulatedErrors * (std::abs(T) + std::abs(stage2) + std::abs(t));
    double last = std::floor(2 * widestStage1 / m1 - bound.least1);
    if (bound.least3 >= 1) {
        const double widestX = (T + (m1 + m2) / 4) * (1 + accumulatedErrors) / m2 - pair.wheel4;
        if (!(widestX > 0))
            return first - 1;
        last = std::min(last, std::floor(wheel2ForPinion3(widestX, pair) * (1 + fewRoundings)));
    }
    return last;
}

// The greatest common divisor of two positive numbers of tenths, by Euclid's remainders (a few
// divisions for the form's modules).
inline int tenthsGcd(int a, int b)
{
    while (b != 0) {
        const int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// Whether the alignment test with a tolerance t passes, for two modules whose tenths t1 and t2
// have the greatest common divisor g, only the candidates that align exactly: there
// D = t1·(Z1 + Z2) − t2·(Z3 + Z4) has |D| ≤ 20·max(t, 0)·(1 + 9u) + 9u·t2·(Z3 + Z4) (see
// alignedRuns), whose second term is below 0.0999 while t2·(Z3 + Z4) is below 10^14 (t2 up to
// maxTenths, a Z3 that fits an int). With 20·t < g − 0.1 the first is below g − 0.1 + 9u·g, so
// |D| < g; D is a multiple of g, hence 0. With g = 1 that is below 0.045 mm, as with no tolerance;
// modules on the half-millimetre grid (g a multiple of 5) align exactly below 0.245 mm. A negative
// t passes as 0 does; one that is not a number passes nothing, and is not taken as exact.
inline bool alignsExactly(double tolerance, qint64 gcd)
{
    return 20 * tolerance < double(gcd) - 0.1;
}

// Where the pair aligns exactly (alignsExactly), a candidate passes only if
// t1·(Z1 + Z2) = t2·(Z3 + Z4), so Z3 + Z4 is a multiple of this step, t1 / gcd(t1, t2); 1
// elsewhere, where no step is known.
inline qint64 alignedStep(int tenths1, int tenths2, double tolerance)
{
    const qint64 gcd = tenthsGcd(tenths1, tenths2);
    return alignsExactly(tolerance, gcd) ? tenths1 / gcd : 1;
}

// With exact alignment, a lower bound on the radius sum of any candidate of the modules (in
// tenths t1 and t2, their aligned step): t1·(Z1 + Z2) = t2·(Z3 + Z4) is a common multiple of t1
// and t2, positive (Z4 ≥ 1, Z3 ≥ 0), so at least their lcm, t2·step; each centre distance t·Z/20
// is at least lcm/20 mm, and the sum of the four radii, computed within a few roundings, at least
// lcm/10 mm. With modules off the half-millimetre grid that is often above the best sum.
inline double alignedLeastSum(qint64 step, int tenths2)
{
    return double(step) * tenths2 / 10 * (1 - fewRoundings);
}

// With exact alignment, the least Z3 from least3 (≥ 1) of a candidate that can pass: the least
// whose Z3 + Z4 is a multiple of the aligned step. least3 itself where it is not below 2^31.
inline double alignedLeastPinion3(double least3, qint64 step, int wheel4)
{
    if (!(least3 < 2147483648.0))
        return least3;
    const qint64 k = qint64(least3);
    return double(k + ((-(k + wheel4)) % step + step) % step);
}

// With exact alignment, whether the real pinion x of gear 3 can be that of a candidate that passes
// with a Z3 that fits an int: Z3 = round(x) with Z3 + Z4 a multiple of the aligned step. For x from
// 0 to 2^31 the truncation t is exact, and so is x − t, its fractional part: Z3 is t, or t + 1
// from a half on, as std::round gives it. Any other x is left to the evaluation.
inline bool pinion3Aligns(double x, int wheel4, qint64 step)
{
    if (!(x >= 0 && x < 2147483648.0))
        return true;
    const qint64 t = qint64(x);
    const qint64 z3 = t + (x - double(t) >= 0.5);
    return (z3 + wheel4) % step == 0;
}

// The sums P = Z3 + Z4 with which a candidate of two modules (t1 and t2 in tenths) can pass the
// alignment test, when D = t1·(Z1 + Z2) − t2·P is known to be within ±E (`bound`, see
// alignedRuns). D is a multiple of g = gcd(t1, t2), so D/g = t1'·S − t2'·P lies within ±J,
// J = ⌊E/g⌋, with t1' = t1/g and t2' = t2/g coprime: t2'·P ≡ −d (mod t1') for some d in [−J, J].
// Where 2J + 1 < t1' that leaves 2J + 1 residues of P modulo t1', P ≡ −d·t2'⁻¹, each with one
// S = (t2'·P + d)/t1'; elsewhere every P (a period of 1).
struct AlignedResidues {
    qint64 bound = 0;   // E
    qint64 spread = 0;  // J
    qint64 period = 1;  // t1' where the residues filter, 1 otherwise
    qint64 inverse = 0; // t2'⁻¹ modulo t1'

    bool filters() const { return period > 1; }
    qint64 classes() const { return filters() ? 2 * spread + 1 : 1; }
    // The residue modulo the period of the sums of one class, from 0 to classes() − 1.
    qint64 residue(qint64 index) const
    {
        const qint64 d = index - spread;
        return filters() ? ((-d * inverse) % period + period) % period : 0;
    }
};
AlignedResidues alignedResidues(int tenths1, int tenths2, qint64 bound);

// A run of wheels Z2, from `from` to `to` included.
struct Wheel2Run {
    int from;
    int to;
    bool operator<(const Wheel2Run &other) const { return from < other.from; }
};
// One module pair (in tenths too) and Z4, its least Z3, the tolerance of the alignment test and a
// window of Z2.
struct AlignedRunsQuery {
    StagePair pair;
    int tenths1;
    int tenths2;
    double least3;
    double tolerance;
    int from;
    int last;
    double share; // the runs are found when their pinions to try are at most this share of Z2
};
// The runs of Z2 within the window whose candidates can pass the alignment test, appended to
// `runs` by their first Z2 (they may overlap); false when they are not worth finding (a window of
// up to three Z2, or more pinions to try than `share` times the window), the run being then the
// whole window, and nothing appended.
bool alignedRuns(const AlignedRunsQuery &query, std::vector<Wheel2Run> &runs);

} // namespace SearchKernel

#endif // SEARCHKERNEL_H
