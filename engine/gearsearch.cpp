// The gear train search.
//
// For each wheel Z4 (an outer step), every wheel Z2, both modules m1 and m2 and both face-width
// coefficients, the pinions Z1 and Z3 are solved from the required ratio R and equal centre
// distances, rounded, and tested; every candidate at least as compact as the best so far that
// passes every test becomes the best set at once. Done literally that is (Zmax − Zmin)² M² 4
// candidates, M being the number of modules. This search gives exactly the same signals, in the
// same order, and visits only the geometries that can still be accepted:
//
// - The geometry (pinions, radii, ratio, alignment, rims) does not depend on the coefficients:
//   it is computed once and the coefficient pairs are tried on the strength tests only.
// - Per module, the tooth-count, strength and rim tests give the least pinion that can pass them,
//   hence the least size of each stage (SearchBounds). A second stage that cannot fit within the
//   best sum is skipped for the whole outer step, a first stage for the whole module pair.
// - Per module pair, the real pinions x(Z2) and y(Z2) are monotonic in Z2 and the radius sum is
//   within (m1 + m2)/4 of m2·(x + Z4); so the pinion bounds and the best sum confine Z2 to an
//   interval, and the pairs are swept over Z2 in the search's own order (Z2, then m1, then m2).
//   For one first module, the second modules that the gear-1 diameter or the ratio with pinion 1
//   exclude come first, and are skipped by bisection.
// - With R ≥ 1 the radius sum is bounded from below by a function of m1, m2, Z2 and Z4 that grows
//   with each (sumBeyond): the module loops stop, an outer step ends and a pair's Z2 interval
//   closes where it exceeds the best sum, before any geometry is evaluated.
// - Each bound is widened by a margin far above the rounding errors of the computation it stands
//   for (a relative 1e-6 or 1e-9, and one tooth), so a geometry is skipped only when the literal
//   test would reject it too; anything near an edge is simply evaluated as the literal search does.
//
// The analysis behind the margins holds for positive ratios up to maxRatio, tooth counts up to
// maxWheel, modules from 0.1 up to maxTenths tenths and best sums up to maxBestSum, which covers
// every input of the form; any other outer step that can accept anything is searched literally,
// geometry by geometry.

#include "gearsearch.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <numeric>
#include <vector>

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();

// Lewis' bending formula with a constant form factor y = 0.1825: the force
// 2T/(m·Z) on a face 1000·k·m wide stresses the tooth by 2T/(y·Z·k·m³), which
// must not exceed rpe; so m³ ≥ (2 / 0.1825)·T / (Z·k·rpe), 2 / 0.1825 ≈ 10.96
// (T in N·m, m in mm, rpe in MPa).
constexpr double strengthFactor = 10.96;

constexpr double slack = 1e-6; // covers errors up to a relative 1e-7 (the pinion y, sums)
constexpr double tight = 1e-9; // covers errors of a few roundings (products, quotients, cbrt)

constexpr double maxRatio = 1e12;
constexpr int maxWheel = 100000;
constexpr int maxTenths = 20000;
constexpr double maxBestSum = 1e13;
constexpr double beyondAnyPinion = 1e15; // more teeth than any candidate in those ranges

bool strengthBounds(double torque, int rpe)
{
    return torque > 0 && torque < inf && rpe > 0;
}

// The least real pinions of an accepted candidate: round(x) ≥ least3 needs x ≥ least3 − 1/2, and
// the computed x is within 1e-13·(x + Z4) of the real root; once x is at least 1/2,
// y = R·Z2·Z4/x is computed within a relative 2e-8, and round(y) ≥ least1 needs y ≥ the second.
double leastPinion3Root(double least3, double wheel4)
{
    return (least3 - 0.5) - tight * (least3 + wheel4);
}

double leastPinion1Root(double least1)
{
    return (least1 - 0.5) * (1 - slack);
}

// The radius sum of a candidate of a ratio R ≥ 1, bounded without the accuracy of its pinions.
// With Z2, Z4 ≥ 1, R·Z2·Z4 ≥ 1 and every candidate that can pass has x > 0 and y > 0: x ≤ −1/2
// rounds below Zmin ≥ 0; −1/2 < x < 0 makes y < −2; x = ±0 makes y infinite, hence the sum
// infinite or Z1 negative; not a number fails every test. y = R·Z2·Z4/x is computed from the
// computed x, so x·y = R·Z2·Z4 within three roundings; with Z1 ≥ y − 1/2, Z3 ≥ x − 1/2 and
// m1·y + m2·x ≥ 2·√(m1·m2·x·y), the sum of the four radii is at least
//   L = √(m1·m2·R·Z2·Z4) + (m1·Z2 + m2·Z4)/2 − (m1 + m2)/4
// less a relative 1e-15 (the radii, their sum and the square root). L grows with each of m1, m2,
// Z2 and Z4 (its derivative in m1 is at least Z2/2 − 1/4, in m2 at least Z4/2 − 1/4), so when L
// exceeds the best sum at some values it does at all larger ones. The comparison is made with
// both sides positive, each within a relative 1e-15, and the margin `slack` of the best sum.
bool sumBeyond(double m1, double m2, double z2, double z4, double R, double best)
{
    return std::sqrt(m1 * m2 * R * z2 * z4) + (m1 * z2 + m2 * z4) / 2 >
           (best + (m1 + m2) / 4) * (1 + slack);
}

// A bound brought into [low, high]; one that is not a number bounds nothing.
int firstWheel2(double value, int low, int high)
{
    return !(value > low) ? low : value >= high ? high : int(value);
}

int lastWheel2Within(double value, int low, int high)
{
    return !(value < high) ? high : value <= low ? low : int(value);
}

// The Z2 interval of one module pair in an outer step: [first, last], where `last` was computed
// for the best sum `lastFor` and only shrinks with it.
struct PairWindow {
    int module1;
    int module2;
    int first;
    int lastFixed; // independent of the best sum, or found beyond it (which only shrinks)
    int last;
    double lastFor;
};
} // namespace

double GearSearch::RimTest::leastTeeth(double module, const Bore &bore) const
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

// Per module value, what the tests admit whatever the other stage and the wheels; it depends on
// inputs that rarely change, so it is kept from one outer step to the next until one of them does.
// Also the sweep's working lists, whose capacity is kept likewise.
struct GearSearch::SearchBounds : LeastTeeth {
    std::array<double, 12> key{};
    bool known = false;
    bool possible = false;
    double leastPinion1 = 0; // the least of pinion1, whatever the module
    double leastPinion3 = 0;
    double leastWheel2 = 0;

    // R ≥ 1 in the present outer step: sumBeyond holds, and bounds tighter than the others.
    bool largeRatio = false;
    std::vector<double> stage2;           // least r3 + r4 in the present outer step
    std::vector<double> largestDiameter1; // of gear 1, m1·y, in the present outer step
    std::vector<int> seconds;
    std::vector<PairWindow> pairs;
    std::vector<PairWindow> sorted;
    std::vector<int> starts;
    std::vector<int> active;
    std::vector<int> merged;

    void update(const SearchStep &step, double widestCoef);
    bool ratioExcludes(const SearchStep &step, double least1, double least3) const;
    double ratioFirstWheel2(const SearchStep &step, int module1, int module2) const;
    Wheel2Range pinion1Bound(const SearchStep &step, int module1, int module2) const;
    bool secondsExcluded(const SearchStep &step, int module1, int module2,
                         double leastDiameter1) const;
    bool window(const SearchStep &step, int module1, int module2, double best,
                PairWindow &pair) const;
    int lastWheel2(const SearchStep &step, const PairWindow &pair, double best) const;
    bool beyond(const SearchStep &step, int module1, int module2, double wheel2, double best) const
    {
        return largeRatio &&
               sumBeyond(modules[module1], modules[module2], wheel2, step.wheel4, step.R, best);
    }
};

void GearSearch::SearchBounds::update(const SearchStep &step, double widestCoef)
{
    // A bore's keyway depth follows from its half diameter.
    const std::array<double, 12> inputs = {
        double(step.Zmin), double(step.firstTenth), double(step.lastTenth),
        double(step.rpe),  step.lsTorque,           step.wTorque,
        step.rim.c,        step.rim.minWall,        step.motorBore.half,
        step.lsBore.half,  step.wBore.half,         widestCoef};
    // Bit for bit, so that a not-a-number input counts as unchanged too.
    if (known && std::memcmp(inputs.data(), key.data(), sizeof key) == 0)
        return;
    key = inputs;
    known = true;

    possible = !strengthNeverPasses(step.lsTorque, step.rpe) &&
               !strengthNeverPasses(step.wTorque, step.rpe);
    leastPinion1 = std::max(step.Zmin, strengthBounds(step.lsTorque, step.rpe) ? 1 : 0);
    leastPinion3 = std::max(step.Zmin, strengthBounds(step.wTorque, step.rpe) ? 1 : 0);
    leastWheel2 = std::max(step.Zmin, 1); // Z2 = 0 gives a pinion 0/0
    compute(step, widestCoef);
    stage2.resize(modules.size());
    largestDiameter1.resize(modules.size());
}

void GearSearch::LeastTeeth::compute(const SearchStep &step, double widestCoef)
{
    const double leastWheel = std::max(step.Zmin, 1); // Z2 = 0 or Z4 = 0 gives a ratio 0/0
    leastStage1 = inf;
    const int count = int(step.moduleCount());
    for (auto *table : {&modules, &pinion1, &wheel2, &stage1, &pinion3, &wheel4})
        table->resize(count);
    for (int i = 0; i < count; ++i) {
        const double module = (step.firstTenth + 5 * i) / 10.0;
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
    // A larger module never needs more teeth; where a rim count was not found exactly, the
    // lower of two neighbouring bounds still holds, and keeps the tables monotonic.
    for (int i = 1; i < count; ++i) {
        pinion1[i] = std::min(pinion1[i], pinion1[i - 1]);
        pinion3[i] = std::min(pinion3[i], pinion3[i - 1]);
    }
}

// Whether the ratio bound of window() puts the first Z2 of a module pair beyond the wheels.
bool GearSearch::SearchBounds::ratioExcludes(const SearchStep &step, double least1,
                                             double least3) const
{
    return least1 * least3 / (step.R * step.wheel4) * (1 - tight) > step.Zmax;
}

// The least Z2 of a module pair that the ratio test admits: Z1·Z3 ≤ R·Z2·Z4 within a few
// roundings (see also ratioExcludes).
double GearSearch::SearchBounds::ratioFirstWheel2(const SearchStep &step, int module1,
                                                  int module2) const
{
    return std::ceil(pinion1[module1] * pinion3[module2] / (step.R * step.wheel4) * (1 - tight)) -
           1;
}

GearSearch::Wheel2Range GearSearch::SearchBounds::pinion1Bound(const SearchStep &step, int module1,
                                                               int module2) const
{
    if (!(pinion3[module2] >= 1))
        return {};
    return pinion1Wheels2(pinion1[module1], modules[module1], modules[module2], step.R,
                          step.wheel4);
}

// Whether the gear-1 diameter bound, or the ratio and pinion-1 bounds together, leave no Z2 for
// the pair. Whatever they exclude for one second module they exclude for every smaller one, the
// first module staying: a smaller second module has least Z3 no smaller (the tables are
// monotonic), so
// - with R ≤ 1 a largest gear-1 diameter m2·R·Z4·(x + Z4)/(x + R·Z4) no larger, the least x being
//   no smaller and the quotient decreasing in x (infinite at both when the least Z3 is below 1);
// - a ratio bound no smaller, and A and B of the pinion-1 bound no smaller while ly stays, so that
//   any Z2 ≥ 0 with B' + A'·Z2 ≤ 0 there has B + A·Z2 ≤ 0 here; where A > 0 here, A' > 0 there.
// These hold of the real bounds, which lie within the margins of the computed ones.
bool GearSearch::SearchBounds::secondsExcluded(const SearchStep &step, int module1, int module2,
                                               double leastDiameter1) const
{
    if (leastDiameter1 > largestDiameter1[module2])
        return true;
    const Wheel2Range bound = pinion1Bound(step, module1, module2);
    return bound.none || ratioFirstWheel2(step, module1, module2) > bound.last;
}

// The Z2 interval of a module pair, false when it is empty. Every bound holds for any candidate
// that passes the pinion and ratio tests (and, for those that use `best`, the size test).
bool GearSearch::SearchBounds::window(const SearchStep &step, int module1, int module2, double best,
                                      PairWindow &pair) const
{
    const double m1 = modules[module1];
    const double m2 = modules[module2];
    const double least3 = pinion3[module2];
    const double z4 = step.wheel4;
    const double R = step.R;

    double first = std::max(wheel2[module1], ratioFirstWheel2(step, module1, module2));
    // Pinion 3, through x(Z2).
    const double leastX = leastPinion3Root(least3, z4);
    if (leastX > 0)
        first =
            std::max(first, std::ceil(wheel2ForPinion3(leastX, m1, m2, z4, R) * (1 - tight)) - 1);

    const Wheel2Range bound = pinion1Bound(step, module1, module2);
    if (bound.none)
        return false;
    first = std::max(first, bound.first);
    const double last = std::min(double(step.Zmax - 1), bound.last);
    if (!(first <= last))
        return false;
    pair.module1 = module1;
    pair.module2 = module2;
    pair.first = firstWheel2(first, step.Zmin, step.Zmax);
    if (beyond(step, module1, module2, pair.first, best))
        return false;
    pair.lastFixed = lastWheel2Within(last, step.Zmin - 1, step.Zmax - 1);
    pair.last = lastWheel2(step, pair, best);
    pair.lastFor = best;
    return pair.first <= pair.last;
}

// The last Z2 of a pair whose candidates can still fit within the best sum.
int GearSearch::SearchBounds::lastWheel2(const SearchStep &step, const PairWindow &pair,
                                         double best) const
{
    const double m1 = modules[pair.module1];
    const double m2 = modules[pair.module2];
    const double least1 = pinion1[pair.module1];
    const double least3 = pinion3[pair.module2];
    const double z4 = step.wheel4;
    const double widest = best * (1 + slack);

    double last = pair.lastFixed;
    // Each radius is at least its module times its least teeth over two.
    last = std::min(last, std::floor((2 * widest - m2 * (least3 + z4)) / m1 - least1) + 1);
    if (least3 >= 1) {
        // With the rounded pinions the sum is within (m1 + m2)/4 of m2·(x + Z4), that is twice
        // the real centre distance, and within a relative 1e-7 more with the rounding errors of
        // x and y; m2·(x + Z4) grows with Z2.
        const double widestX = (best + (m1 + m2) / 4) * (1 + slack) / m2 - z4;
        if (!(widestX > 0))
            return pair.first - 1;
        last = std::min(
            last, std::floor(wheel2ForPinion3(widestX, m1, m2, z4, step.R) * (1 + tight)) + 1);
    }
    return lastWheel2Within(last, pair.first - 1, pair.lastFixed);
}

// The strength test m ≥ leastModule(T, Z, k, rpe) fails for every pinion.
bool GearSearch::strengthNeverPasses(double torque, int rpe)
{
    return std::isnan(torque) || (rpe == 0 && torque >= 0) || (torque == inf && rpe > 0) ||
           (torque == -inf && rpe < 0);
}

// Passing needs m³ ≥ strengthFactor·T / (Z·k·rpe) within a few roundings and one ulp of cbrt, and
// zero teeth make the bound infinite.
double GearSearch::strengthLeastTeeth(double torque, int rpe, double widestCoef, double module)
{
    if (!strengthBounds(torque, rpe))
        return 0;
    const double least = strengthFactor * torque / (widestCoef * rpe) / (module * module * module);
    return std::max(1.0, std::ceil(least * (1 - tight)));
}

// From m2·x² + (m2·Z4 − m1·Z2)·x − m1·R·Z2·Z4 = 0, Z2 = m2·x·(x + Z4) / (m1·(x + R·Z4)), whose
// derivative has the sign of x² + 2·R·Z4·x + R·Z4², positive for x > 0.
double GearSearch::wheel2ForPinion3(double x, double module1, double module2, double wheel4,
                                    double R)
{
    return module2 * x * (x + wheel4) / (module1 * (x + R * wheel4));
}

// Pinion 1, once x is at least 1/2 (the least pinion 3 being at least 1): y is the positive root
// of m1·y² + (m1·Z2 − m2·Z4)·y − m2·R·Z2·Z4, so y ≥ ly reads B + A·Z2 ≤ 0 with
// A = m1·ly − m2·R·Z4 and B = ly·(m1·ly − m2·Z4): a bound on Z2 whose side is the sign of A.
// Within the analysed ranges, each product and sum is within a relative `tight` of its real
// value, and the bound is widened by a tooth.
GearSearch::Wheel2Range GearSearch::pinion1Wheels2(double least1, double module1, double module2,
                                                   double R, int wheel4)
{
    Wheel2Range bound;
    const double ly = leastPinion1Root(least1);
    if (!(ly > 0))
        return bound;
    const double m1 = module1;
    const double m2 = module2;
    const double p = m1 * ly;
    const double q = m2 * R * wheel4;
    const double w = m2 * wheel4;
    const double lowA = p * (1 - tight) - q * (1 + tight);
    const double highA = p * (1 + tight) - q * (1 - tight);
    if (lowA > 0) {
        const double highNumerator = ly * (w * (1 + tight) - p * (1 - tight));
        bound.none = highNumerator < 0;
        bound.last = std::floor(highNumerator / lowA * (1 + tight)) + 1;
    } else if (highA < 0) {
        const double lowNumerator = ly * (p * (1 - tight) - w * (1 + tight));
        if (lowNumerator > 0) {
            const double highDenominator = q * (1 + tight) - p * (1 - tight);
            bound.first = std::ceil(lowNumerator / highDenominator * (1 - tight)) - 1;
        }
    }
    return bound;
}

double GearSearch::leastModule(double torque, double teeth, double widthCoef, int rpe)
{
    return std::cbrt(strengthFactor * torque / (teeth * widthCoef * rpe));
}

double GearSearch::keywayDepth(double D)
{
    if (!(D >= 6.0))
        return -1.0; // below the table, or not a number
    if (D <= 8.0)
        return 0.8; // the smallest band includes both of its ends
    static const struct {
        double below;
        double depth;
    } bands[] = {{10.0, 1.2}, {12.0, 1.5}, {17.0, 2.0}, {22.0, 2.5},
                 {44.0, 3.0}, {50.0, 3.5}, {65.0, 4.0}};
    for (const auto &band : bands) {
        if (D < band.below)
            return band.depth;
    }
    return -1.0;
}

GearSearch::SearchStep GearSearch::stepFor(int wheel4, const GearSearchInputs &inputs,
                                           const PowerChain &chain)
{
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
            {std::cos(pressureAngle), minWallThickness},
            {inputs.motorAxisDiam / 2, keywayDepth(inputs.motorAxisDiam)},
            {inputs.lsDiam / 2, keywayDepth(inputs.lsDiam)},
            {inputs.wAxisDiam / 2, keywayDepth(inputs.wAxisDiam)}};
}

GearSearch::GearSearch() : bounds(std::make_unique<SearchBounds>()) {}

GearSearch::~GearSearch() = default;

void GearSearch::searchWheel(int wheel4, const GearSearchInputs &inputs, const PowerChain &chain,
                             GearSet &best, const Accepted &accepted)
{
    this->best = &best;
    this->accepted = &accepted;
    const SearchStep step = stepFor(wheel4, inputs, chain);
    if (noCandidatePasses(step))
        return;
    if (withinAnalysedRanges(step))
        searchStepPruned(step, *bounds);
    else
        searchStepLiterally(step);
}

bool GearSearch::noCandidatePasses(const SearchStep &step)
{
    // With a ratio that is infinite or not a number, a pinion or the ratio test is not a
    // number for every candidate. With a ratio of 0 or below, one of the four tooth counts
    // is 0 or below (y = R·Z2·Z4/x has the sign of −x), and so is its radius: no rim test
    // passes if none passes at radius 0.
    const bool rimAtZero = step.rim.holds(0, step.motorBore) || step.rim.holds(0, step.lsBore) ||
                           step.rim.holds(0, step.wBore);
    const bool noRatio = !std::isfinite(step.R) ||
                         (step.R <= 0 && step.firstTenth >= 1 && step.rim.c > 0 && !rimAtZero);
    return noRatio || step.Zmin >= step.Zmax || step.moduleCount() == 0;
}

bool GearSearch::withinAnalysedRanges(const SearchStep &step)
{
    return step.R > 0 && step.R <= maxRatio && step.Zmin >= 0 && step.Zmax <= maxWheel + 1 &&
           step.wheel4 >= 0 && step.firstTenth >= 1 && step.lastTenth <= maxTenths &&
           step.rim.c > 0 && std::isfinite(step.rim.minWall);
}

void GearSearch::searchStepLiterally(const SearchStep &step)
{
    for (int wheel2 = step.Zmin; wheel2 < step.Zmax; ++wheel2) {
        for (int a = step.firstTenth; a <= step.lastTenth; a += 5) {
            for (int b = step.firstTenth; b <= step.lastTenth; b += 5)
                tryGeometry(step, wheel2, a / 10.0, b / 10.0);
        }
    }
}

void GearSearch::searchStepPruned(const SearchStep &step, SearchBounds &bounds)
{
    double best = bestRadiusSum();
    // Every candidate that reaches the size test has positive radii (r2 > 0), and none passes the
    // alignment test against a tolerance that is not a number. With Z4 = 0 the ratio is 0/0.
    if (!(best > 0) || std::isnan(step.tolerance) || step.wheel4 == 0)
        return;
    if (!(best <= maxBestSum)) {
        searchStepLiterally(step);
        return;
    }
    bounds.update(step, *std::max_element(std::begin(widthCoefs), std::end(widthCoefs)));
    if (!bounds.possible)
        return;

    const double z4 = step.wheel4;
    const double tolerance = std::max(step.tolerance, 0.0);
    const double widest = best * (1 + slack);
    const int count = int(step.moduleCount());
    bounds.largeRatio = step.R >= 1;
    // The least pinions only decrease with the module, so the modules that the ratio bound
    // excludes come first.
    const auto pastRatio = [&](const std::vector<double> &least, double other) {
        return int(std::partition_point(
                       least.begin(), least.end(),
                       [&](double teeth) { return bounds.ratioExcludes(step, teeth, other); }) -
                   least.begin());
    };

    // The second stages that can fit within the best sum whatever the first one.
    auto &seconds = bounds.seconds;
    seconds.clear();
    double leastStage2 = inf;
    for (int second = pastRatio(bounds.pinion3, bounds.pinion1.back()); second < count; ++second) {
        const double m2 = bounds.modules[second];
        if (m2 * (bounds.leastPinion3 + z4) / 2 + bounds.leastStage1 > widest ||
            bounds.beyond(step, 0, second, bounds.leastWheel2, best))
            break; // and so for every larger module
        if (z4 < bounds.wheel4[second])
            continue; // the rim of gear 4 fails
        const double stage2 = m2 * (bounds.pinion3[second] + z4) / 2;
        if (!(stage2 + bounds.leastStage1 <= widest))
            continue;
        // Alignment: r1 + r2 ≥ r3 + r4 − t, so the sum is at least twice the second stage less t.
        if (tolerance <= best && 2 * stage2 - tolerance > widest)
            continue;
        bounds.stage2[second] = stage2;
        // With R ≤ 1, y only decreases as x grows, so gear 1 is never larger than with the least
        // x; its pitch diameter m1·y = m2·R·Z4·(x + Z4) / (x + R·Z4) does not depend on m1.
        const double x = std::max(leastPinion3Root(bounds.pinion3[second], z4), 0.0);
        bounds.largestDiameter1[second] =
            step.R <= 1 && bounds.pinion3[second] >= 1
                ? m2 * step.R * z4 * (x + z4) / (x + step.R * z4) * (1 + tight)
                : inf;
        seconds.push_back(second);
        leastStage2 = std::min(leastStage2, stage2);
    }
    if (seconds.empty())
        return;

    // The module pairs, in the search's order, with their Z2 intervals.
    auto &pairs = bounds.pairs;
    pairs.clear();
    for (int first = pastRatio(bounds.pinion1, bounds.pinion3[seconds.back()]); first < count;
         ++first) {
        const double m1 = bounds.modules[first];
        if (m1 * (bounds.leastPinion1 + bounds.leastWheel2) / 2 + leastStage2 > widest ||
            bounds.beyond(step, first, seconds.front(), bounds.leastWheel2, best))
            break;
        if (!(bounds.stage1[first] + leastStage2 <= widest))
            continue;
        const double leastDiameter1 = m1 * leastPinion1Root(bounds.pinion1[first]);
        // What secondsExcluded excludes is a leading run of the second modules: they are skipped
        // up to the first that it admits, found by bisection. Whatever the tests give near its
        // edge, every module skipped lies below one that it was found to exclude.
        const auto excluded = [&](int second) {
            return bounds.secondsExcluded(step, first, second, leastDiameter1);
        };
        if (excluded(seconds.back()))
            continue;
        std::size_t from = 0;
        for (std::size_t to = seconds.size() - 1; from < to;) {
            const std::size_t middle = from + (to - from) / 2;
            if (excluded(seconds[middle]))
                from = middle + 1;
            else
                to = middle;
        }
        for (std::size_t k = from; k < seconds.size(); ++k) {
            const int second = seconds[k];
            if (bounds.beyond(step, first, second, bounds.wheel2[first], best))
                break; // and so for every larger second module
            if (!(bounds.stage1[first] + bounds.stage2[second] <= widest) ||
                leastDiameter1 > bounds.largestDiameter1[second] ||
                bounds.ratioExcludes(step, bounds.pinion1[first], bounds.pinion3[second]))
                continue;
            PairWindow pair;
            if (bounds.window(step, first, second, best, pair))
                pairs.push_back(pair);
        }
    }
    if (pairs.empty())
        return;
    // By first Z2, counting: of equal ones in the search's order, which they were built in.
    auto &starts = bounds.starts;
    starts.assign(std::size_t(step.Zmax - step.Zmin) + 2, 0);
    for (const PairWindow &pair : pairs)
        ++starts[std::size_t(pair.first - step.Zmin) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    auto &sorted = bounds.sorted;
    sorted.resize(pairs.size());
    for (const PairWindow &pair : pairs)
        sorted[std::size_t(starts[std::size_t(pair.first - step.Zmin)]++)] = pair;
    pairs.swap(sorted);

    // Sweep Z2 upwards; the active pairs are kept in the search's order and leave once Z2 passes
    // their last value for the present best sum.
    auto &active = bounds.active;
    auto &merged = bounds.merged;
    active.clear();
    const auto order = [count, &pairs](int a, int b) {
        return pairs[a].module1 * count + pairs[a].module2 <
               pairs[b].module1 * count + pairs[b].module2;
    };
    std::size_t next = 0;
    int wheel2 = pairs.front().first;
    while (next < pairs.size() || !active.empty()) {
        if (active.empty())
            wheel2 = std::max(wheel2, pairs[next].first);
        const std::size_t entering = next;
        while (next < pairs.size() && pairs[next].first <= wheel2)
            ++next;
        if (next > entering) {
            merged.clear();
            std::size_t i = 0;
            for (int index = int(entering); index < int(next); ++index) {
                for (; i < active.size() && order(active[i], index); ++i)
                    merged.push_back(active[i]);
                merged.push_back(index);
            }
            merged.insert(merged.end(), active.begin() + i, active.end());
            active.swap(merged);
        }
        std::size_t kept = 0;
        for (const int index : active) {
            PairWindow &pair = pairs[index];
            if (pair.lastFor != best) {
                pair.last = bounds.lastWheel2(step, pair, best);
                pair.lastFor = best;
            }
            if (wheel2 > pair.last)
                continue;
            if (bounds.beyond(step, pair.module1, pair.module2, wheel2, best)) {
                pair.lastFixed = pair.last = wheel2 - 1; // for every smaller best sum too
                continue;
            }
            active[kept++] = index;
            tryGeometry(step, wheel2, bounds.modules[pair.module1], bounds.modules[pair.module2]);
            best = bestRadiusSum();
        }
        active.resize(kept);
        ++wheel2;
    }
}

GearSearch::Geometry GearSearch::solve(double R, int wheel2, int wheel4, double module1,
                                       double module2)
{
    const double z2 = wheel2;
    const double z4 = wheel4;
    // Pinions for the exact ratio R with equal centre distances: x is the positive root of
    // m2·x² + (m2·Z4 − m1·Z2)·x − m1·R·Z2·Z4 = 0.
    const double spread = z4 * module2 - z2 * module1;
    const double D = 4 * module1 * module2 * R * z2 * z4 + spread * spread;
    const double x = (std::sqrt(D) + z2 * module1 - z4 * module2) / (2 * module2);
    const double y = R * z2 * z4 / x;
    const double z3 = std::round(x);
    const double z1 = std::round(y);
    return {wheel2,
            wheel4,
            module1,
            module2,
            z1,
            z3,
            (z1 * z3) / (z2 * z4),
            module1 * z1 / 2,
            module1 * z2 / 2,
            module2 * z3 / 2,
            module2 * z4 / 2};
}

GearSet GearSearch::keptSet(const Geometry &g, double k1, double k2, double lsTorque,
                            double wTorque, int rpe)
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
    set.minM1 =
        std::max(leastModule(lsTorque, set.Z1, k1, rpe), leastModule(lsTorque, set.Z2, k1, rpe));
    set.minM2 =
        std::max(leastModule(wTorque, set.Z3, k2, rpe), leastModule(wTorque, set.Z4, k2, rpe));
    set.b12 = faceWidth(k1, g.module1);
    set.b34 = faceWidth(k2, g.module2);
    return set;
}

bool GearSearch::geometryPasses(const SearchStep &step, const Geometry &g)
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

bool GearSearch::alignmentHolds(const Geometry &g, double t)
{
    return (g.r3 + g.r4) - t <= g.r1 + g.r2 && g.r1 + g.r2 <= (g.r3 + g.r4) + t;
}

// One geometry, evaluated exactly as the literal search evaluates each of its four candidates:
// the tests that do not involve the coefficients once, then each coefficient pair on the strength
// tests, in the search's order. Once a pair is accepted the best sum is this geometry's own, so the
// later pairs pass the size test as well and, of equal sums, the later one wins.
void GearSearch::tryGeometry(const SearchStep &step, int wheel2, double module1, double module2)
{
    const Geometry g = solve(step.R, wheel2, step.wheel4, module1, module2);
    if (!(g.r1 + g.r2 + g.r3 + g.r4 <= bestRadiusSum()) || !geometryPasses(step, g))
        return;

    for (double coef1 : widthCoefs) {
        if (!(module1 >= leastModule(step.lsTorque, g.z1, coef1, step.rpe)))
            continue;
        for (double coef2 : widthCoefs) {
            if (!(module2 >= leastModule(step.wTorque, g.z3, coef2, step.rpe)))
                continue;
            const GearSet set = keptSet(g, coef1, coef2, step.lsTorque, step.wTorque, step.rpe);
            *best = set;
            (*accepted)(set);
        }
    }
}
