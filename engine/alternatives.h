#ifndef ALTERNATIVES_H
#define ALTERNATIVES_H

// The most compact gear sets, not only the best one: every geometry of the gear search that
// passes all its tests but the size test is an alternative, and they rank by their radius sum.

#include "values.h"

#include <QVector>
#include <QtGlobal>

#include <functional>
#include <optional>

// One alternative: the gear set as the search would keep it, and what a designer compares.
struct Alternative {
    GearSet gears;
    double radiusSum = 0;       // r1 + r2 + r3 + r4 [mm]
    double centreDistance1 = 0; // r1 + r2 [mm]
    double centreDistance2 = 0; // r3 + r4 [mm]
    double overallRatio = 0;    // i = (Z2·Z4)/(Z1·Z3), input over output speed
    double ratioShortfall = 0;  // (R − q)/R [%], how much slower than required
    double mass = 0;            // the four gears as solid steel discs [kg]
};

// Told now and then how much of the work is done; returning false stops the work.
using AlternativesProgress = std::function<bool(qint64 done, qint64 total)>;

// Whether a set may be listed at all, beyond the search's tests; none: every set.
using AlternativeFilter = std::function<bool(const GearSet &set)>;

// What a filter is known to ask of every set that turns: one of its stages has a pinion of at
// least `pinion` teeth and a wheel of at least `wheel`. The sweep leaves out unseen the sets that
// the filter would refuse for that.
struct LeadingTeeth {
    int pinion;
    int wheel;
};

// What a filter is known to ask of every set, for the sweep to leave out unseen those it would
// refuse: a leading stage (none: nothing known of it), and per module the least pinion 1 of a first
// stage and the least wheel 4 of a second stage of that module (none: nothing known).
struct FilterBounds {
    std::optional<LeadingTeeth> leading;
    std::function<double(double module)> leastPinion1;
    std::function<double(double module)> leastWheel4;
};

// The longest list a user may ask for.
constexpr int maxAlternatives = 1000;

// The `count` first alternatives for these inputs, against the power chain's required ratio and
// torques, by ascending radius sum and, of equal sums, the one that the
// search visits later first; fewer when fewer exist. Stopped by `progress`, the list holds what
// was found so far and *stopped is set. With `accepts`, the sets it refuses are left out as if
// they were no alternatives: the list is the `count` first of those it accepts. With `bounds`
// too, `accepts` refuses every set that turns and does not meet them.
QVector<Alternative> findAlternatives(const GearSearchInputs &inputs, const PowerChain &chain,
                                      int count, const AlternativesProgress &progress = {},
                                      bool *stopped = nullptr,
                                      const AlternativeFilter &accepts = {},
                                      const FilterBounds &bounds = {});

// The mass of the gear material of a set: each gear a solid steel disc at its pitch diameter,
// gears 1 and 2 of width b12, gears 3 and 4 of width b34 [kg].
double gearSetMass(const GearSet &gears);

#endif // ALTERNATIVES_H
