#ifndef ALTERNATIVES_H
#define ALTERNATIVES_H

// The most compact gear sets, not only the best one: every geometry of the gear search that
// passes all its tests but the size test is an alternative, and they rank by their radius sum.

#include "values.h"

#include <QVector>
#include <QtGlobal>

#include <functional>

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

// What the alternatives are computed from: the search's inputs and constants, taken once.
struct AlternativesInputs {
    GearSearchInputs search;
    double totalReduc = 0;       // the required ratio R
    double lsTorque = 0;         // rated torque of the low shaft, for stage 1 [N·m]
    double wTorque = 0;          // rated torque of the winch shaft, for stage 2 [N·m]
    double pressureAngle = 0;    // as the search holds it; its cosine is taken in radians
    double minWallThickness = 0; // [mm]
    QVector<double> widthCoefs;  // face-width coefficients, in the search's order
};

// Told now and then how much of the work is done; returning false stops the work.
using AlternativesProgress = std::function<bool(qint64 done, qint64 total)>;

// The `count` first alternatives, by ascending radius sum and, of equal sums, the one that the
// search visits later first; fewer when fewer exist. Stopped by `progress`, the list holds what
// was found so far and *stopped is set.
QVector<Alternative> findAlternatives(const AlternativesInputs &inputs, int count,
                                      const AlternativesProgress &progress = {},
                                      bool *stopped = nullptr);

// The mass of the gear material of a set: each gear a solid steel disc at its pitch diameter,
// gears 1 and 2 of width b12, gears 3 and 4 of width b34 [kg].
double gearSetMass(const GearSet &gears);

#endif // ALTERNATIVES_H
