// The alternatives: the gear search's own candidates and tests, every set kept, ranked.
//
// A geometry (Z4, Z2, m1, m2) is evaluated as the search evaluates it: the pinions solved,
// rounded and tested, then the coefficient pairs tried on the strength tests in the search's
// order; the last pair that passes is the one the search would keep. A geometry that passes is
// an alternative, whatever its size. The N best are kept in a heap whose worst entry gives the
// threshold T: a geometry whose radius sum is proved above T cannot enter the list.
//
// Within the analysed domain (positive finite ratios up to maxRatio, tooth counts from 0 up to
// maxWheel, modules from 0.1 up to maxTenths tenths, a finite tolerance) the geometries are
// visited best-first instead of in the search's order: the pairs (Z4, m2) in ascending order of
// a lower bound on the sum of any of their candidates, stopping at the first bound above T, and
// per module m1 only the Z2 interval whose candidates can pass the pinion, ratio and size tests,
// and within it the runs of Z2 that the alignment test can pass; with exact alignment, a Z2 whose
// rounded pinion 3 leaves Z3 + Z4 off the step that alignment asks goes no further.
// Since every set carries its place in the search's order, the order of visiting changes
// nothing in the result. Anything else is enumerated literally.
//
// Rounding. The evaluation and the bounds are the search kernel's (searchkernel.h), each with
// its named margin. Each is a real-number bound
// computed through a few roundings of relative size u = 2^-53 on positive quantities, then
// widened by a relative `fewRoundings` of 1e-9, many orders above those errors; so a geometry is
// skipped only when the literal evaluation would reject it too, and anything near an edge is
// evaluated as the search evaluates it.

#include "alternatives.h"

#include "analysis.h"
#include "gearsearch.h"
#include "searchkernel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <queue>
#include <tuple>
#include <vector>

using SearchKernel::fewRoundings;
using SearchKernel::StagePair;

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();
// With the aligned step, a window of at most this many Z2 is evaluated whole: finding its aligned
// runs costs about as much as solving that many pinions 3 that cannot align. A wider one is
// evaluated in its runs when their pinions 3 to try are at most this share of its Z2, each costing
// about two solved ones. Without it every Z2 costs a whole evaluation, and the runs are worth
// finding in any window that alignedRuns takes, for as many pinions 3 as Z2.
constexpr int runsLeastWindow = 16;
constexpr double runsShare = 0.5;

// What every geometry is tested against: the search's own reading of the inputs for an outer
// step, whose wheel 4 is left aside.
using Tests = SearchKernel::SearchStep;

// An alternative with its place in the search's order of visiting.
struct Found {
    Alternative alternative;
    int tenths1;
    int tenths2;

    auto visit() const
    {
        return std::make_tuple(alternative.gears.Z4, alternative.gears.Z2, tenths1, tenths2);
    }
};

// Smaller sums first; of equal sums, the one visited later.
bool ranksBefore(const Found &a, const Found &b)
{
    if (a.alternative.radiusSum != b.alternative.radiusSum)
        return a.alternative.radiusSum < b.alternative.radiusSum;
    return a.visit() > b.visit();
}

// The search's evaluation of one geometry solved as the search solves it, with the search's own
// kept set, every test but the size test. False when it is no alternative, or when a pinion has
// more teeth than a gear set can hold.
bool evaluate(const Tests &tests, const SearchKernel::Geometry &g, int tenths1, int tenths2,
              Found *found)
{
    if (!SearchKernel::geometryPasses(tests, g) || !(g.z1 <= INT_MAX && g.z3 <= INT_MAX))
        return false;

    // The last passing pair is the one the search keeps.
    double k1 = 0;
    double k2 = 0;
    bool passes = false;
    SearchKernel::forEachPassingPair(tests, g, [&](double coef1, double coef2) {
        k1 = coef1;
        k2 = coef2;
        passes = true;
    });
    if (!passes)
        return false;
    found->alternative.gears = SearchKernel::keptSet(tests, g, k1, k2);
    found->alternative.radiusSum = g.radiusSum();
    found->tenths1 = tenths1;
    found->tenths2 = tenths2;
    return true;
}

// The N best so far, the worst on top, below a ceiling: a sum above it is not taken. Whatever
// the ceiling, the list holds the N first of all alternatives once it is full, since whatever
// was skipped or not taken had a sum above the ceiling or the N-th sum, each at least the N-th
// sum at the end, or was in the list already; or, with no ceiling, once the work is done.
// A sweep that does not fill the list skips only what is above its ceiling, so it leaves every
// alternative within that ceiling in the list: the next sweep, below a higher one, starts from
// them, and they fill it sooner.
class Ranking
{
public:
    Ranking(int wanted, const AlternativeFilter &filter)
        : count(std::size_t(wanted)), accepts(filter)
    {
    }

    // A sweep below a higher ceiling after one that did not fill the list, which therefore holds
    // every alternative within the last ceiling: those are not taken again.
    void raise(double newCeiling)
    {
        held = ceiling;
        ceiling = newCeiling;
        ceilingCut = false;
    }
    // Whether the list holds the N first of all alternatives: full, or nothing was left out
    // for the ceiling alone.
    bool complete() const { return heap.size() == count || ceiling == inf || !ceilingCut; }
    // How many of the wanted are found, as a share.
    double filled() const { return count > 0 ? double(heap.size()) / double(count) : 1; }
    // Something was left out for being above the threshold; it counts against the ceiling while
    // the list is not full, the ceiling being the threshold then.
    void noteCut() const
    {
        if (heap.size() < count)
            ceilingCut = true;
    }

    // The sum above which nothing can enter any more.
    double threshold() const
    {
        return heap.size() < count ? ceiling
                                   : std::min(ceiling, heap.front().alternative.radiusSum);
    }

    void offer(const Found &found)
    {
        if (found.alternative.radiusSum <= held)
            return;
        if (found.alternative.radiusSum > ceiling) {
            ceilingCut = true;
            return;
        }
        const bool full = heap.size() == count;
        // Asked last, as it may cost more than the whole evaluation: only of a set that enters.
        if ((full && !ranksBefore(found, heap.front())) ||
            (accepts && !accepts(found.alternative.gears)))
            return;
        if (!full) {
            heap.push_back(found);
            std::push_heap(heap.begin(), heap.end(), ranksBefore);
        } else {
            std::pop_heap(heap.begin(), heap.end(), ranksBefore);
            heap.back() = found;
            std::push_heap(heap.begin(), heap.end(), ranksBefore);
        }
    }

    QVector<Alternative> sorted(double R) const
    {
        std::vector<Found> list = heap;
        std::sort(list.begin(), list.end(), ranksBefore);
        QVector<Alternative> alternatives;
        alternatives.reserve(int(list.size()));
        for (const Found &found : list) {
            Alternative a = found.alternative;
            const GearSet &g = a.gears;
            a.centreDistance1 = g.r1 + g.r2;
            a.centreDistance2 = g.r3 + g.r4;
            a.overallRatio = (double(g.Z2) * g.Z4) / (double(g.Z1) * g.Z3);
            a.ratioShortfall = (R - g.calculatedReducRatio) / R * 100;
            a.mass = gearSetMass(g);
            alternatives.append(a);
        }
        return alternatives;
    }

private:
    std::size_t count;
    AlternativeFilter accepts;
    double held = -inf;    // every alternative with a sum up to this is in the list
    double ceiling = -inf; // none before the first sweep
    mutable bool ceilingCut = false;
    std::vector<Found> heap;
};

// The sweep over the analysed domain.
class Sweep
{
public:
    Sweep(const Tests &inputs, Ranking &list, const FilterBounds &filterBounds)
        : tests(inputs), ranking(list), leading(filterBounds.leading), bounds(filterBounds)
    {
    }

    bool run(const AlternativesProgress &progress);

private:
    struct Pair {
        double bound; // on the sum of any candidate of the pair
        int wheel4;
        int second; // the module of stage 2
        bool operator>(const Pair &other) const { return bound > other.bound; }
        bool operator<(const Pair &other) const { return bound < other.bound; }
    };
    Pair pairAt(int wheel4, int second) const;
    void prepare();
    void visitPair(int wheel4, int second);
    // A first module for a pair (Z4, m2), with the step of Z3 + Z4 that alignment leaves them.
    struct Window {
        int wheel4;
        int first;
        int second;
        qint64 step;
    };
    void visitWheels2(const Window &window, double leastWheel2);
    int lastWheel2(int wheel4, int first, int second, int firstWheel2) const;
    qint64 alignedStep(int first, int second) const;
    bool aboveThreshold(double lowerSum) const;
    double ratioLeastWheel2(int wheel4, double pinion1, int second) const;
    StagePair stagePair(int first, int second, int wheel4) const
    {
        return {tests.module(first), tests.module(second), double(wheel4), tests.R};
    }
    int moduleCount() const { return int(tests.moduleCount()); }

    bool leadingWindow(int second, const StagePair &pair, double *from, double *last) const;
    // Narrowing costs about a tenth of a Z2 evaluated, per window: once it has narrowed fewer
    // than one window in 64 over thousands, the search leaves its windows whole, as exact.
    bool leadingWorthTrying() const
    {
        return leadingTried < 4096 || leadingNarrowed * 64 >= leadingTried;
    }

    const Tests &tests;
    Ranking &ranking;
    std::optional<LeadingTeeth> leading;
    const FilterBounds &bounds;
    qint64 leadingTried = 0;
    qint64 leadingNarrowed = 0;
    double tolerance = 0;
    // Per module: the search's lower bounds on Z1, Z2, Z3 and Z4 of any alternative with it, on
    // the centre distance of a first stage with it, and on the diameters from it on; Z1 and what
    // follows from it and Z4 raised to the filter's least pinion 1 and wheel 4, which every set
    // it accepts reaches, so that each bound holds for the sets that may enter the list.
    SearchKernel::LeastTeeth least;
    // For the bound of large ratios: the largest module.
    bool largeRatio = false;
    double largestModule = 0;
    std::vector<SearchKernel::Wheel2Run> runs; // of alignedRuns, kept for its capacity
    // Where some module pairs may align exactly under the tolerance, the aligned step of each
    // pair once found (1 where it does not align exactly), 0 before (a step is at most t1, within
    // 16 bits in the analysed ranges).
    mutable std::vector<std::uint16_t> steps;
    bool mayAlignExactly = false;
    // Over one sweep: the Z2 evaluated, and those that the threshold left out of the windows.
    qint64 evaluated = 0;
    qint64 leftOut = 0;
};

// Whether a real lower bound on a candidate's sum proves the computed sum above the threshold.
bool Sweep::aboveThreshold(double lowerSum) const
{
    const bool above = SearchKernel::sumProvedAbove(lowerSum, ranking.threshold(), tolerance);
    if (above)
        ranking.noteCut();
    return above;
}

void Sweep::prepare()
{
    tolerance = tests.tolerance;
    least.compute(tests, bounds.leastPinion1, bounds.leastWheel4);
    const int count = moduleCount();
    // No two modules have a common divisor above the last one's tenths.
    mayAlignExactly = SearchKernel::alignsExactly(tolerance, tests.lastTenth);
    if (mayAlignExactly)
        steps.assign(std::size_t(count) * std::size_t(count), 0);
    // Below 1 the other bounds are the tighter ones, and cheaper.
    largeRatio = tests.R >= 1;
    largestModule = tests.module(count - 1);
}

// The least Z2 that the ratio test admits.
double Sweep::ratioLeastWheel2(int wheel4, double pinion1, int second) const
{
    return SearchKernel::ratioFirstWheel(pinion1, least.pinion3[std::size_t(second)], tests.R,
                                         wheel4);
}

// A pair (Z4, m2) has C2 = m2·(Z3 + Z4)/2 ≥ m2·(least Z3 + Z4)/2, and its candidates have
// C1 ≥ C2 − t by the alignment test and C1 ≥ the least first stage, so the sum C1 + C2 is at
// least the larger of 2·C2 − t and C2 + that stage. It grows with Z4.
Sweep::Pair Sweep::pairAt(int wheel4, int second) const
{
    const double m2 = tests.module(second);
    const double stage2 = least.leastSecondStage(std::size_t(second), wheel4);
    double bound = std::max(2 * stage2 - tolerance, stage2 + least.leastStage1);
    if (largeRatio && least.pinion3[second] >= 1)
        bound = std::max(bound,
                         SearchKernel::largeRatioSum(least.wheel2DiameterFrom.front(),
                                                     {largestModule, m2, double(wheel4), tests.R},
                                                     largestModule + m2));
    return Pair{bound, wheel4, second};
}

// Sweeps below a ceiling that grows from the least bound of any pair until the list fills or
// the ceiling left nothing out, so that the first sweeps, which find few sets, prune as hard as
// the last; the last ceiling is none at all.
bool Sweep::run(const AlternativesProgress &progress)
{
    prepare();
    // Per module m2 the pairs come in order of Z4, and a queue merges the modules.
    std::vector<Pair> firsts;
    qint64 total = 0;
    const double leastWheel4 = std::max(tests.Zmin, 1); // Z4 = 0 gives a ratio 0/0
    for (int second = 0; second < moduleCount(); ++second) {
        // The ratio needs Z2·Z4 ≥ least1·least3 / R within 3u, with Z2 below Zmax.
        const double ratioWheel4 = SearchKernel::ratioFirstWheel(
            least.pinion1.back(), least.pinion3[second], tests.R, tests.Zmax - 1);
        const double from = std::max({leastWheel4, least.wheel4[second], ratioWheel4});
        if (!(least.pinion3[second] < inf) || !(from < tests.Zmax))
            continue;
        const int wheel4 = int(from);
        total += tests.Zmax - wheel4;
        firsts.push_back(pairAt(wheel4, second));
    }
    if (firsts.empty() || !(least.leastStage1 < inf))
        return true;
    const double leastBound = std::min_element(firsts.begin(), firsts.end(), std::less<>())->bound;
    constexpr int guesses = 60;
    double above = (std::abs(leastBound) + 1) * 0.05;
    double filledBefore = 0;
    for (int guess = 0; guess <= guesses; ++guess) {
        ranking.raise(guess < guesses ? leastBound + above : inf);
        std::priority_queue<Pair, std::vector<Pair>, std::greater<>> pairs(std::greater<>(),
                                                                           firsts);
        qint64 done = 0;
        evaluated = 0;
        leftOut = 0;
        while (!pairs.empty()) {
            const Pair pair = pairs.top();
            if (aboveThreshold(pair.bound))
                break; // and so is every pair left
            pairs.pop();
            visitPair(pair.wheel4, pair.second);
            if (pair.wheel4 + 1 < tests.Zmax)
                pairs.push(pairAt(pair.wheel4 + 1, pair.second));
            if (progress && !progress(++done, total))
                return false;
        }
        if (ranking.complete())
            break;
        // The list grows about as the square of the ceiling's height above the least bound, or
        // faster: a list filled to a share s is most likely full with a height 1/√s times as high.
        // Filled to a quarter or more, or grown by nothing over a sweep, it may hold all there
        // are: then no ceiling at all, but only where that costs about what this sweep did. Until
        // the list fills, a sweep without a ceiling evaluates every Z2 of a window, so the Z2
        // that this ceiling left out of the windows it visited are that sweep's extra work on
        // them: where they outnumber the Z2 evaluated, the windows hold many more sets beyond
        // the ceiling and a higher ceiling fills the list for far less. Whatever the ceilings,
        // the list is the same (see Ranking): this only chooses the cheaper sweep.
        const bool withoutCeilingCheap = leftOut <= evaluated;
        if (withoutCeilingCheap && (ranking.filled() >= 0.25 ||
                                    (ranking.filled() > 0 && ranking.filled() == filledBefore)))
            above = inf;
        filledBefore = ranking.filled();
        above *= std::clamp(1 / std::sqrt(std::max(ranking.filled(), 1e-6)), 2.0, 16.0);
    }
    if (progress)
        progress(total, total);
    return true;
}

void Sweep::visitPair(int wheel4, int second)
{
    const double m2 = tests.module(second);
    const double stage2 = least.leastSecondStage(std::size_t(second), wheel4);
    // Whatever the first module, C1 ≥ m1·Z2/2 with Z2 ≥ least1·least3 / (R·Z4) by the ratio: at
    // least the least pitch diameter of gear 1 times least3 / (2·R·Z4).
    const double ratioStage1 = least.pinion1DiameterFrom.front() * least.pinion3[second] /
                               (tests.R * wheel4) * (1 - fewRoundings) / 2;
    if (aboveThreshold(stage2 + ratioStage1) || aboveThreshold(2 * ratioStage1 - tolerance))
        return;
    // The first modules, whose least Z1 is the largest, may leave the ratio no Z2 in range.
    const auto beyondRange = [&](double pinion1) {
        return !(ratioLeastWheel2(wheel4, pinion1, second) < tests.Zmax);
    };
    const int count = moduleCount();
    int firstInRange = SearchKernel::leadingRunEndFrom(
        0, count, [&](int first) { return beyondRange(least.pinion1[std::size_t(first)]); });
    // The least Z2 that pinion 3 admits, Z2(least x) = m2·x·(x + Z4) / (m1·(x + R·Z4)) computed
    // as visitWheels2 computes it, has m1 in its divisor alone: each rounded operation being
    // monotonic, it never rises with m1. The first modules for which it lies beyond the wheels,
    // whose windows visitWheels2 finds empty, are a leading run, skipped by bisection.
    if (least.pinion3[second] >= 1) {
        const auto pinion3Beyond = [&](int first) {
            return !(SearchKernel::pinion3FirstWheel2(
                         least.pinion3[second], stagePair(first, second, wheel4)) < tests.Zmax);
        };
        firstInRange = SearchKernel::leadingRunEndFrom(firstInRange, count, pinion3Beyond);
    }
    // From a first module on, C1 = m1·(Z1 + Z2)/2 with Z1 ≥ least1 and, by the ratio,
    // Z2 ≥ least1·least3/(R·Z4) less a few roundings (ratioFirstWheel): at least
    // m1·least1·(1 + least3/(R·Z4))/2, and so, with half a module to spare, at least the least
    // pinion-1 diameter from there on times (1 + least3/(R·Z4))/2, less half the largest module.
    // Once that is above the
    // threshold it is for every larger first module.
    const double ratioShare =
        (1 + least.pinion3[second] / (tests.R * wheel4)) * (1 - fewRoundings) / 2;
    // With R ≤ 1 gear 1 has a largest pitch diameter for the pair and a first module's least Z1:
    // that module has no candidate where its least diameter is larger, and none from it on where
    // the least of all larger ones is, since a larger module has a least Z1 no larger and so a
    // largest diameter no larger. The ratio's least pinion 3 (ratioPinion3) tightens it here, where
    // it ends the loop over first modules; the search leaves that out, see collectModulePairs.
    // A first module's candidates have C1 ≥ stage1, so a sum of at least stage1 + C2 and, by the
    // alignment test, 2·stage1 − t. Along the leading run where stage1 never rises, the modules
    // whose stage1 is beyond the threshold (or infinite: no count passes) come first, and are
    // skipped by bisection.
    const auto stage1Beyond = [&](double stage1) {
        return !(stage1 < inf) || aboveThreshold(stage1 + stage2) ||
               aboveThreshold(2 * stage1 - tolerance);
    };
    firstInRange = SearchKernel::leadingRunEndFrom(
        firstInRange, std::max(firstInRange, least.stage1FallsUntil),
        [&](int first) { return stage1Beyond(least.stage1[std::size_t(first)]); });
    const double least3 = least.pinion3[second];
    const bool diameterBound = tests.R <= 1 && least3 >= 1;
    // Of least1 alone, which takes few values: found again only when it changes.
    double largestFor = std::numeric_limits<double>::quiet_NaN();
    double largest = inf;
    // These bounds hold for a first module and every larger one (each is taken at least values
    // from that module on): where one passes the threshold the loop over first modules ends.
    const bool largeRatioBound = largeRatio && least3 >= 1;
    const auto firstsEnd = [&](int first) {
        const std::size_t f = std::size_t(first);
        const double leastFirstStage =
            least.pinion1DiameterFrom[f] * ratioShare - largestModule / 2;
        return aboveThreshold(leastFirstStage + stage2) ||
               aboveThreshold(2 * leastFirstStage - tolerance) ||
               (largeRatioBound && aboveThreshold(SearchKernel::largeRatioSum(
                                       least.wheel2DiameterFrom[f],
                                       stagePair(first, second, wheel4), largestModule + m2)));
    };
    for (int first = firstInRange; first < count; ++first) {
        const double least1 = least.pinion1[std::size_t(first)];
        if (diameterBound && least1 >= 1 && least1 < inf) {
            if (!(least1 == largestFor)) {
                largestFor = least1;
                largest = SearchKernel::largestDiameter1At(
                    std::max(SearchKernel::ratioPinion3(least1, least3) * (1 - fewRoundings),
                             SearchKernel::leastPinion3Root(least3, wheel4)),
                    m2, tests.R, wheel4);
            }
            if (least.diameter1From[std::size_t(first)] > largest)
                break;
            if (SearchKernel::leastDiameter1(least.modules[std::size_t(first)], least1) > largest)
                continue;
        }
        if (firstsEnd(first))
            break;
        if (!(least.stage1[first] < inf))
            continue;
        const qint64 step = alignedStep(first, second);
        if (step > 1 && aboveThreshold(SearchKernel::alignedLeastSum(step, tests.tenths(second))))
            continue;
        // The ratio asks for a wheel 2 of at least least1·least3 / (R·Z4) teeth.
        const double m1 = least.modules[std::size_t(first)];
        const double wheel2 =
            std::max(least.wheel2[first], ratioLeastWheel2(wheel4, least.pinion1[first], second));
        const double firstStage = m1 * (least.pinion1[first] + wheel2) / 2;
        if (aboveThreshold(firstStage + stage2) || aboveThreshold(2 * firstStage - tolerance))
            continue;
        if (largeRatioBound &&
            aboveThreshold(SearchKernel::largeRatioSum(m1 * least.wheel2[first],
                                                       stagePair(first, second, wheel4), m1 + m2)))
            continue;
        visitWheels2({wheel4, first, second, step}, wheel2);
    }
}

// The Z2 interval of one module pair for one Z4, from at least `leastWheel2`, swept upwards; its
// end is brought in as the threshold falls.
void Sweep::visitWheels2(const Window &window, double leastWheel2)
{
    const int wheel4 = window.wheel4;
    const int first = window.first;
    const int second = window.second;
    const qint64 step = window.step;
    const StagePair pair = stagePair(first, second, wheel4);
    double from = leastWheel2;
    // Pinions 3 and 1 confine Z2 as in the search.
    double fixedLast = tests.Zmax - 1;
    if (least.pinion3[second] >= 1) {
        const double least3 =
            step > 1 ? SearchKernel::alignedLeastPinion3(least.pinion3[second], step, wheel4)
                     : least.pinion3[second];
        from = std::max(from, SearchKernel::pinion3FirstWheel2(least3, pair));
        const SearchKernel::Wheel2Range range =
            SearchKernel::pinion1Wheels2(least.pinion1[first], pair);
        if (range.none)
            return;
        from = std::max(from, range.first);
        fixedLast = std::min(fixedLast, range.last);
        if (leading && least.pinion1[first] >= 1 && leadingWorthTrying()) {
            ++leadingTried;
            const double before[] = {from, fixedLast};
            if (!leadingWindow(second, pair, &from, &fixedLast)) {
                ++leadingNarrowed;
                return;
            }
            leadingNarrowed += from != before[0] || fixedLast != before[1];
        }
    }
    if (!(from < tests.Zmax) || !(from <= fixedLast))
        return;
    const int stageFirst = int(from);
    const auto lastInWindow = [&] {
        return int(std::min(double(lastWheel2(wheel4, first, second, stageFirst)), fixedLast));
    };
    int last = lastInWindow();
    leftOut += qint64(fixedLast) - std::max(last, stageFirst - 1);
    if (last < stageFirst)
        return;
    const SearchKernel::AlignedRunsQuery query = {pair,
                                                  tests.tenths(first),
                                                  tests.tenths(second),
                                                  least.pinion3[std::size_t(second)],
                                                  tolerance,
                                                  stageFirst,
                                                  last,
                                                  step > 1 ? runsShare : 1.0};
    runs.clear();
    if ((step > 1 && last - stageFirst < runsLeastWindow) ||
        !SearchKernel::alignedRuns(query, runs))
        runs.assign(1, {stageFirst, last});
    double threshold = ranking.threshold();
    Found found;
    // The runs come by their first Z2 and may overlap: each Z2 is evaluated once. A Z2 whose
    // pinion 3 cannot align fails evaluate's alignment test.
    int wheel2 = stageFirst;
    for (const SearchKernel::Wheel2Run &run : runs) {
        for (wheel2 = std::max(wheel2, run.from); wheel2 <= std::min(run.to, last); ++wheel2) {
            const double x = SearchKernel::realPinion3(pair, wheel2);
            if (step > 1 && !SearchKernel::pinion3Aligns(x, wheel4, step))
                continue;
            ++evaluated;
            if (!evaluate(tests, SearchKernel::geometryAt(x, pair, wheel2), tests.tenths(first),
                          tests.tenths(second), &found))
                continue;
            ranking.offer(found);
            if (ranking.threshold() != threshold) {
                threshold = ranking.threshold();
                last = lastInWindow();
            }
        }
    }
}

// Narrows a window to the hull of the Z2 whose sets may have a leading stage: false when none
// has. Every alternative of the window turns (Z3 ≥ least3 ≥ 1, so x ≥ 1/2 and Z2 ≥ 1; Z1 ≥ least1
// ≥ 1; Z4 ≥ 1; modules of a tenth or more), so the filter refuses it unless its stage 1 has
// Z1 ≥ p and Z2 ≥ w, or its stage 2 has Z3 ≥ p and Z4 ≥ w. Each kernel bound holds for any least
// count of one or more: a Z3 ≥ p needs Z2 ≥ pinion3FirstWheel2(p) and a Z1 ≥ p (with x ≥ 1/2)
// a Z2 within pinion1Wheels2(p); stage 2 leaves Z2 unbounded above. A window left as it is stays
// exact: where every pinion 3 of the pair has p teeth or more, it is not narrowed.
bool Sweep::leadingWindow(int second, const StagePair &pair, double *from, double *last) const
{
    const double pinion = leading->pinion;
    const double wheel = leading->wheel;
    const bool stage2Leads = pair.wheel4 >= wheel;
    if (stage2Leads && least.pinion3[std::size_t(second)] >= pinion)
        return true;
    // The hull starts at or below stage 2's least Z2: where that is within the window already,
    // stage 1 cannot narrow it.
    const double stage2First = stage2Leads ? SearchKernel::pinion3FirstWheel2(pinion, pair) : inf;
    if (!(stage2First > *from))
        return true;
    const SearchKernel::Wheel2Range stage1 = SearchKernel::pinion1Wheels2(pinion, pair);
    const double stage1First = std::max(stage1.first, wheel);
    const bool stage1Leads = !stage1.none && stage1First <= stage1.last;
    if (!stage1Leads && !stage2Leads)
        return false;
    *from = std::max(*from, stage1Leads ? std::min(stage1First, stage2First) : stage2First);
    if (!stage2Leads)
        *last = std::min(*last, stage1.last);
    return true;
}

// Where the modules align exactly under the tolerance, the step of Z3 + Z4 of an alternative of
// them (its Z3 fits an int, as evaluate asks); otherwise 1.
qint64 Sweep::alignedStep(int first, int second) const
{
    if (!mayAlignExactly)
        return 1;
    std::uint16_t &step = steps[std::size_t(first) * least.modules.size() + std::size_t(second)];
    if (step == 0)
        step = std::uint16_t(
            SearchKernel::alignedStep(tests.tenths(first), tests.tenths(second), tolerance));
    return step;
}

// The last Z2 whose candidates can still have a sum within the threshold.
int Sweep::lastWheel2(int wheel4, int first, int second, int firstWheel2) const
{
    const SearchKernel::SumBound bound = {ranking.threshold(), tolerance,
                                          least.pinion1[std::size_t(first)],
                                          least.pinion3[std::size_t(second)]};
    const double within =
        std::min(SearchKernel::lastWheel2(bound, stagePair(first, second, wheel4), firstWheel2),
                 double(tests.Zmax - 1));
    const int last = int(std::max(within, double(firstWheel2 - 1)));
    if (last < tests.Zmax - 1)
        ranking.noteCut();
    return last;
}

// Every geometry in the search's order, for the inputs the analysis does not cover.
bool enumerateLiterally(const Tests &tests, Ranking &ranking, const AlternativesProgress &progress)
{
    const qint64 total = qint64(tests.Zmax) - tests.Zmin;
    ranking.raise(inf);
    Found found;
    for (int wheel4 = tests.Zmin; wheel4 < tests.Zmax; ++wheel4) {
        for (int wheel2 = tests.Zmin; wheel2 < tests.Zmax; ++wheel2) {
            for (int a = tests.firstTenth; a <= tests.lastTenth; a += 5) {
                for (int b = tests.firstTenth; b <= tests.lastTenth; b += 5) {
                    const SearchKernel::Geometry g =
                        SearchKernel::solve(tests.R, wheel2, wheel4, a / 10.0, b / 10.0);
                    if (evaluate(tests, g, a, b, &found))
                        ranking.offer(found);
                }
            }
        }
        if (progress && !progress(qint64(wheel4) - tests.Zmin + 1, total))
            return false;
    }
    return true;
}

// Inputs for which no geometry is an alternative, known without looking at any: those for
// which the search looks at none, and those whose alignment or strength tests fail throughout.
bool noneCanPass(const Tests &tests)
{
    return SearchKernel::noCandidatePasses(tests) || std::isnan(tests.tolerance) ||
           SearchKernel::strengthNeverPasses(tests.lsTorque, tests.rpe) ||
           SearchKernel::strengthNeverPasses(tests.wTorque, tests.rpe);
}

bool analysed(const Tests &tests)
{
    return SearchKernel::withinAnalysedRanges(tests) && std::isfinite(tests.tolerance);
}
} // namespace

double gearSetMass(const GearSet &g)
{
    return gearMass(2 * g.r1, g.b12) + gearMass(2 * g.r2, g.b12) + gearMass(2 * g.r3, g.b34) +
           gearMass(2 * g.r4, g.b34);
}

QVector<Alternative> findAlternatives(const GearSearchInputs &s, const PowerChain &chain, int count,
                                      const AlternativesProgress &progress, bool *stopped,
                                      const AlternativeFilter &accepts, const FilterBounds &bounds)
{
    const Tests tests = SearchKernel::stepFor(0, s, chain);
    Ranking ranking(std::max(count, 0), accepts);
    bool finished = true;
    if (count > 0 && !noneCanPass(tests)) {
        if (analysed(tests)) {
            Sweep sweep(tests, ranking, bounds);
            finished = sweep.run(progress);
        } else {
            finished = enumerateLiterally(tests, ranking, progress);
        }
    }
    if (stopped)
        *stopped = !finished;
    return ranking.sorted(chain.totalReduc);
}
