#include "analysis.h"

#include "drumwinding.h"
#include "gearsearch.h"
#include "spurgear.h"
#include "units.h"

#include <cmath>
#include <limits>

namespace {
using units::mmPerMetre;
using units::nmmPerNm;
using units::pi;

// Lewis form factors of 20° full-depth teeth, by tooth count.
constexpr struct {
    int teeth;
    double factor;
} lewisTable[] = {
    {12, 0.245},  {13, 0.261},  {14, 0.277},  {15, 0.290},  {16, 0.296}, {17, 0.303}, {18, 0.309},
    {19, 0.314},  {20, 0.322},  {21, 0.328},  {22, 0.331},  {24, 0.337}, {26, 0.346}, {28, 0.353},
    {30, 0.359},  {34, 0.371},  {38, 0.384},  {43, 0.397},  {50, 0.409}, {60, 0.422}, {75, 0.435},
    {100, 0.447}, {150, 0.460}, {300, 0.472}, {400, 0.480},
};
static_assert(lewisTable[0].teeth == leastLewisTeeth);

// The conforming search's bending bound relies on z·Y(z) rising with z.
constexpr bool lewisFactorsNeverFall()
{
    for (std::size_t i = 1; i < std::size(lewisTable); ++i) {
        if (lewisTable[i].factor < lewisTable[i - 1].factor)
            return false;
    }
    return true;
}
static_assert(lewisFactorsNeverFall());

ShaftAnalysis shaft(double freq, double pwr)
{
    return {freq, freq * 60 / (2 * pi), pwr, pwr / freq};
}

StageAnalysis stage(int pinion, int wheel, double module, double faceWidth,
                    const ShaftAnalysis &pinionShaft, double workingCentreDistance)
{
    StageAnalysis s;
    s.pinionTeeth = pinion;
    s.wheelTeeth = wheel;
    s.module = module;
    s.faceWidth = faceWidth;
    s.ratio = double(wheel) / pinion;
    s.centreDistance = workingCentreDistance;
    s.referenceCentreDistance = centreDistance(module, pinion, wheel);
    const double pinionDiam = module * pinion;
    s.pitchLineSpeed = pinionShaft.freq * pinionDiam / (2 * mmPerMetre);
    s.tangentialForce = 2 * nmmPerNm * pinionShaft.torque / pinionDiam;
    s.contactStress =
        hertzContactStress(s.tangentialForce, faceWidth, pinionDiam, s.ratio, steelElasticityFactor,
                           zoneFactor(s.referenceCentreDistance, workingCentreDistance));
    return s;
}

GearRating gear(int teeth, const StageAnalysis &stage, double bore, int rpe)
{
    GearRating g;
    g.teeth = teeth;
    g.module = stage.module;
    g.faceWidth = stage.faceWidth;
    g.pitchDiam = stage.module * teeth;
    g.tipDiam = referenceTipDiameter(stage.module, teeth);
    g.rootDiam = referenceRootDiameter(stage.module, teeth);
    g.bore = bore;
    g.keywayDepth = GearSearch::keywayDepth(bore);
    g.inKeywayTable = g.keywayDepth >= 0;
    g.lewisFactor = lewisFormFactor(teeth);
    g.inLewisTable = !std::isnan(g.lewisFactor);
    g.bendingStress =
        lewisBendingStress(stage.tangentialForce, stage.faceWidth, stage.module, g.lewisFactor);
    g.safetyFactor = rpe / g.bendingStress;
    g.minProfileShift = minProfileShift(teeth);
    g.undercut = g.minProfileShift > 0;
    g.mass = gearMass(g.pitchDiam, stage.faceWidth);
    return g;
}

// The cable wound as the power chain winds it, so that the last layer is the
// one whose radius the chain found; it holds what remains of the height.
void windDrum(GearSetAnalysis &analysis, const PowerInputs &power, double winchFreq,
              double winchTorque)
{
    const DrumWinding winding = windCable(power);
    const double height = power.loadHeight * mmPerMetre; // [mm]
    double below = 0;                                    // wound on the layers below [mm]
    analysis.liftingTime = 0;
    for (const WoundLayer &wound : winding.layers) {
        const bool last = winding.holdsHeight && &wound == &winding.layers.last();
        const double top = last ? height : wound.reach;
        DrumLayer layer;
        layer.diam = wound.diam;
        layer.length = (top - below) / mmPerMetre;
        layer.cumulativeLength = top / mmPerMetre;
        layer.ropeSpeed = winchFreq * wound.diam / (2 * mmPerMetre);
        layer.pull = winchTorque / (wound.diam / (2 * mmPerMetre));
        analysis.liftingTime += layer.length / layer.ropeSpeed;
        analysis.layers.append(layer);
        below = wound.reach;
    }
    if (!winding.holdsHeight) // a drum without width never holds the height
        analysis.liftingTime = std::numeric_limits<double>::infinity();
}
} // namespace

double lewisFormFactor(int teeth)
{
    if (teeth < leastLewisTeeth)
        return std::numeric_limits<double>::quiet_NaN();
    for (int i = 1; i < int(std::size(lewisTable)); ++i) {
        const auto &low = lewisTable[i - 1];
        const auto &high = lewisTable[i];
        if (teeth <= high.teeth)
            return low.factor +
                   (high.factor - low.factor) * (teeth - low.teeth) / (high.teeth - low.teeth);
    }
    return lewisTable[std::size(lewisTable) - 1].factor;
}

double lewisBendingStress(double tangentialForce, double faceWidth, double module,
                          double formFactor)
{
    return tangentialForce / (faceWidth * module * formFactor);
}

double hertzContactStress(double tangentialForce, double faceWidth, double pinionDiam,
                          double toothRatio, double elasticityFactor, double zoneFactor)
{
    return elasticityFactor * zoneFactor *
           std::sqrt(tangentialForce * (toothRatio + 1) / (faceWidth * pinionDiam * toothRatio));
}

double zoneFactor(double referenceCentreDistance, double workingCentreDistance)
{
    const double cosAlpha = std::cos(standardPressureAngle);
    const double cosWorking = referenceCentreDistance * cosAlpha / workingCentreDistance;
    if (!(cosWorking <= 1))
        return std::numeric_limits<double>::quiet_NaN();
    return std::sqrt(2 * cosWorking / (cosAlpha * cosAlpha * std::sin(std::acos(cosWorking))));
}

double minProfileShift(int teeth)
{
    const double sine = std::sin(standardPressureAngle);
    return 1 - teeth * sine * sine / 2;
}

GearSet typedGearSetWith(const TypedGearSet &typed, const GearSet &best)
{
    GearSet set = best;
    set.Z1 = typed.Z1;
    set.Z2 = typed.Z2;
    set.Z3 = typed.Z3;
    set.Z4 = typed.Z4;
    set.r1 = pitchRadius(best.m1, typed.Z1);
    set.r2 = pitchRadius(best.m1, typed.Z2);
    set.r3 = pitchRadius(best.m2, typed.Z3);
    set.r4 = pitchRadius(best.m2, typed.Z4);
    set.calculatedReducRatio = double(typed.Z1) * typed.Z3 / (double(typed.Z2) * typed.Z4);
    return set;
}

double gearMass(double pitchDiam, double faceWidth)
{
    return steelDensity * pi * pitchDiam * pitchDiam / 4 * faceWidth;
}

GearSetAnalysis analyseGearSet(const PowerInputs &power, const PowerChain &chain,
                               const GearSearchInputs &search, const GearSet &set,
                               double workingCentreDistance)
{
    GearSetAnalysis a;
    a.set = set;
    a.requiredRatio = chain.totalReduc;
    a.hasGearSet = gearSetTurns(set);
    if (!a.hasGearSet) {
        windDrum(a, power, chain.winch.outputFreq, chain.winch.ratedTorque);
        return a;
    }

    const double motorFreq = chain.motorShaft.outputFreq;
    const double lowFreq = motorFreq * set.Z1 / set.Z2;
    const double winchFreq = lowFreq * set.Z3 / set.Z4;
    a.motorShaft = shaft(motorFreq, power.motorPwr);
    a.lowShaft = shaft(lowFreq, power.motorPwr * stageEfficiency);
    a.winch = shaft(winchFreq, power.motorPwr * stageEfficiency * stageEfficiency);
    a.totalRatio = double(set.Z2) * set.Z4 / (double(set.Z1) * set.Z3);
    a.trainRatio = double(set.Z1) * set.Z3 / (double(set.Z2) * set.Z4);
    a.shortfall = (a.requiredRatio - a.trainRatio) / a.requiredRatio * 100;

    a.stages[0] = stage(set.Z1, set.Z2, set.m1, set.b12, a.motorShaft, workingCentreDistance);
    a.stages[1] = stage(set.Z3, set.Z4, set.m2, set.b34, a.lowShaft, workingCentreDistance);
    a.misalignment = a.stages[1].referenceCentreDistance - a.stages[0].referenceCentreDistance;

    a.gears[0] = gear(set.Z1, a.stages[0], search.motorAxisDiam, search.rpe);
    a.gears[1] = gear(set.Z2, a.stages[0], search.lsDiam, search.rpe);
    a.gears[2] = gear(set.Z3, a.stages[1], search.lsDiam, search.rpe);
    a.gears[3] = gear(set.Z4, a.stages[1], search.wAxisDiam, search.rpe);
    for (const GearRating &g : a.gears)
        a.totalMass += g.mass;

    windDrum(a, power, a.winch.freq, a.winch.torque);
    return a;
}
