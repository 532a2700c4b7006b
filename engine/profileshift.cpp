#include "profileshift.h"

#include "designchecks.h"
#include "loadcapacity.h"
#include "spurgear.h"
#include "units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
using units::pi;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

double degrees(double radians)
{
    return radians * 180 / pi;
}

// ε_α of the shifted pair at a_w, as the load capacity rates it.
double contactRatio(const ShiftedStage &stage, double workingCentreDistance)
{
    return transverseContactRatio(meshOf(stage, workingCentreDistance),
                                  stage.workingPressureAngle * units::radiansPerDegree);
}

// The teeth of one stage and the pinion shift the settings type for it, if any.
struct StageTeeth {
    int pinion;
    int wheel;
    double module;
    std::optional<double> typedPinionShift;
};

// Every figure of a stage that does not reach a_w, but its teeth and a0.
void markUnreachable(ShiftedStage &s)
{
    for (double *figure : {&s.workingPressureAngle, &s.shiftSum, &s.pinionShift, &s.wheelShift,
                           &s.centreDistanceModification, &s.tipShortening, &s.contactRatio,
                           &s.hertzZoneFactor, &s.contactStress})
        *figure = notANumber;
    for (ShiftedGear &g : s.gears) {
        g.pitchDiam = g.module * g.teeth;
        g.minProfileShift = minProfileShift(g.teeth);
        g.shift = g.tipDiam = g.rootDiam = g.baseDiam = notANumber;
        g.workingPitchDiam = g.thickness = g.tipThickness = notANumber;
    }
}
} // namespace

double involute(double angle)
{
    return std::tan(angle) - angle;
}

ShiftedGear shiftedGear(int teeth, int pairTeeth, double module, double shift,
                        double workingCentreDistance, double tipShortening)
{
    const double alpha = standardPressureAngle;
    const double pitchDiam = module * teeth;
    ShiftedGear g;
    g.teeth = teeth;
    g.module = module;
    g.pitchDiam = pitchDiam;
    g.shift = shift;
    g.minProfileShift = minProfileShift(teeth);
    g.undercut = !meetsLeast(shift, g.minProfileShift); // as the undercut check judges it
    g.tipDiam = pitchDiam + 2 * module * (1 + shift - tipShortening);
    g.rootDiam = pitchDiam - 2 * module * (1.25 - shift);
    g.baseDiam = pitchDiam * std::cos(alpha);
    g.workingPitchDiam = 2 * workingCentreDistance * teeth / (teeth + pairTeeth);
    g.thickness = module * (pi / 2 + 2 * shift * std::tan(alpha));
    const double tipPressureAngle = std::acos(g.baseDiam / g.tipDiam);
    g.tipThickness =
        g.tipDiam * (g.thickness / pitchDiam + involute(alpha) - involute(tipPressureAngle));
    return g;
}

ShiftedStage shiftStage(int pinionTeeth, int wheelTeeth, double module,
                        double workingCentreDistance, std::optional<double> typedPinionShift)
{
    const double alpha = standardPressureAngle;
    const int teeth = pinionTeeth + wheelTeeth;
    const double a0 = centreDistance(module, pinionTeeth, wheelTeeth);
    const double cosWorking = a0 * std::cos(alpha) / workingCentreDistance;
    ShiftedStage s;
    s.referenceCentreDistance = a0;
    s.gears[0].teeth = pinionTeeth;
    s.gears[1].teeth = wheelTeeth;
    s.gears[0].module = s.gears[1].module = module;
    if (!(cosWorking <= 1)) {
        markUnreachable(s);
        return s;
    }

    s.reachesWorkingCentreDistance = true;
    const double alphaW = std::acos(cosWorking);
    s.workingPressureAngle = degrees(alphaW);
    s.shiftSum = teeth * (involute(alphaW) - involute(alpha)) / (2 * std::tan(alpha));
    s.centreDistanceModification = (workingCentreDistance - a0) / module;
    s.tipShortening = s.shiftSum - s.centreDistanceModification;
    s.pinionShift =
        typedPinionShift.value_or(std::max(s.shiftSum / 2, minProfileShift(pinionTeeth)));
    s.wheelShift = s.shiftSum - s.pinionShift;
    s.gears[0] = shiftedGear(pinionTeeth, wheelTeeth, module, s.pinionShift, workingCentreDistance,
                             s.tipShortening);
    s.gears[1] = shiftedGear(wheelTeeth, pinionTeeth, module, s.wheelShift, workingCentreDistance,
                             s.tipShortening);
    s.contactRatio = contactRatio(s, workingCentreDistance);
    s.hertzZoneFactor = zoneFactor(a0, workingCentreDistance);
    s.contactStress = notANumber; // needs the stage's load: see coaxialTrain
    return s;
}

double commonShiftSum(const GearSet &set)
{
    const double a1 = centreDistance(set.m1, set.Z1, set.Z2);
    const double a2 = centreDistance(set.m2, set.Z3, set.Z4);
    const ShiftedStage smaller = a1 < a2 ? shiftStage(set.Z1, set.Z2, set.m1, a2, std::nullopt)
                                         : shiftStage(set.Z3, set.Z4, set.m2, a1, std::nullopt);
    return smaller.shiftSum;
}

double workingCentreDistance(const GearSet &set, const DesignSettings &settings)
{
    if (settings.workingCentreDistance > 0)
        return settings.workingCentreDistance;
    return std::max(centreDistance(set.m1, set.Z1, set.Z2), centreDistance(set.m2, set.Z3, set.Z4));
}

CoaxialTrain shiftedTrain(const GearSet &set, const DesignSettings &settings)
{
    CoaxialTrain train;
    train.workingCentreDistance = workingCentreDistance(set, settings);
    const std::array<StageTeeth, 2> stages = {{{set.Z1, set.Z2, set.m1, settings.pinionShift1},
                                               {set.Z3, set.Z4, set.m2, settings.pinionShift2}}};
    for (int i = 0; i < 2; ++i)
        train.stages[i] = shiftStage(stages[i].pinion, stages[i].wheel, stages[i].module,
                                     train.workingCentreDistance, stages[i].typedPinionShift);
    return train;
}

CoaxialTrain coaxialTrain(const GearSetAnalysis &analysis, const DesignSettings &settings)
{
    if (!analysis.hasGearSet)
        return {};
    CoaxialTrain train = shiftedTrain(analysis.set, settings);
    for (int i = 0; i < 2; ++i) {
        ShiftedStage &s = train.stages[i];
        for (int g = 0; g < 2; ++g) {
            s.gears[g].referenceTipDiam = analysis.gears[2 * i + g].tipDiam;
            s.gears[g].referenceRootDiam = analysis.gears[2 * i + g].rootDiam;
        }
        // The analysis's own σH, at the same a_w: one figure for the stage.
        s.contactStress = analysis.stages[i].contactStress;
    }
    return train;
}

namespace {
// What a shift leaves of a gear's tooth, worst first: no tooth at all where the
// root circle reaches the tip circle, a tooth that ends in a point (s_a <= 0, a tip
// circle inside the base circle too), or a tip thinner than `factor` × m.
enum class ToothShape { RootBeyondTip, Pointed, ThinTip, Sound };

ToothShape toothShape(const ShiftedGear &g, double factor)
{
    if (!(g.rootDiam < g.tipDiam))
        return ToothShape::RootBeyondTip;
    if (!(g.tipThickness > 0))
        return ToothShape::Pointed;
    if (!meetsLeast(g.tipThickness, factor * g.module))
        return ToothShape::ThinTip;
    return ToothShape::Sound;
}
} // namespace

bool failsCoaxial(const ShiftedStage &s, double tipThicknessFactor)
{
    return !s.reachesWorkingCentreDistance ||
           std::any_of(s.gears.begin(), s.gears.end(), [&](const ShiftedGear &g) {
               return toothShape(g, tipThicknessFactor) != ToothShape::Sound;
           });
}

DesignCheck coaxialCheck(const CoaxialTrain &train, int stage, double tipThicknessFactor)
{
    const ShiftedStage &s = train.stages[stage];
    DesignCheck check;
    check.key = numberedCheckKey(CheckKey::coaxial, stage + 1);
    check.value = train.workingCentreDistance;
    check.limit = s.referenceCentreDistance * std::cos(standardPressureAngle);
    check.detail = s.shiftSum;
    if (!s.reachesWorkingCentreDistance) {
        check.status = CheckStatus::Fail;
        check.reason = QLatin1String(CheckReason::noWorkingPressureAngle);
        return check;
    }
    check.status = CheckStatus::Pass;
    check.reason = QLatin1String(CheckReason::coaxialByShift);
    for (int g = 0; g < 2; ++g) {
        const ToothShape shape = toothShape(s.gears[g], tipThicknessFactor);
        if (shape == ToothShape::Sound)
            continue;
        check.status = CheckStatus::Fail;
        check.reason =
            QLatin1String(shape == ToothShape::RootBeyondTip ? CheckReason::gearRootBeyondTip
                                                             : CheckReason::gearThinTip);
        check.detail = 2 * stage + g + 1;
        break;
    }
    return check;
}

DesignCheck tipThicknessCheck(const CoaxialTrain &train, int gear, double factor)
{
    const ShiftedGear &g = train.gear(gear);
    DesignCheck check;
    check.key = numberedCheckKey(CheckKey::tipThickness, gear + 1);
    check.value = g.tipThickness;
    check.limit = factor * g.module;
    check.status = CheckStatus::Fail;
    if (!train.stages[gear / 2].reachesWorkingCentreDistance) {
        check.status = CheckStatus::Unchecked;
        check.reason = QLatin1String(CheckReason::noWorkingPressureAngle);
        return check;
    }
    switch (toothShape(g, factor)) {
    case ToothShape::RootBeyondTip:
        check.reason = QLatin1String(CheckReason::rootBeyondTip);
        break;
    case ToothShape::Pointed:
        check.reason = QLatin1String(CheckReason::pointedTooth);
        break;
    case ToothShape::ThinTip:
        check.reason = QLatin1String(CheckReason::thinTip);
        break;
    case ToothShape::Sound:
        check.status = CheckStatus::Pass;
        break;
    }
    return check;
}

MeshGeometry meshOf(const ShiftedStage &stage, double workingCentreDistance)
{
    MeshGeometry mesh;
    for (int g = 0; g < 2; ++g) {
        mesh.teeth[g] = stage.gears[g].teeth;
        mesh.shifts[g] = stage.gears[g].shift;
        mesh.tipDiams[g] = stage.gears[g].tipDiam;
    }
    mesh.module = stage.gears[0].module;
    mesh.workingCentreDistance = workingCentreDistance;
    return mesh;
}
