#include "hoistrules.h"

#include "designchecks.h"

#include <cmath>
#include <limits>

namespace {
constexpr double gravity = 9.81; // [N/kg]
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Rope factor K of 6×36 ropes by core.
const struct {
    RopeCore core;
    double factor;
} ropeFactors[] = {
    {RopeCore::SteelCore, 0.356},
    {RopeCore::FibreCore, 0.330},
};

// The highest group whose limit the figure meets.
int maxGroup(double figure, double MechanismGroupLimits::*limit)
{
    int best = 0;
    for (const MechanismGroupLimits &row : mechanismGroups) {
        if (figure >= row.*limit)
            best = row.group;
    }
    return best;
}
// A figure against the limit of the winch's group, saying how far it goes.
DesignCheck groupCheck(const QString &key, double value, double MechanismGroupLimits::*limit,
                       int maxGroup, const WinchRating &winch)
{
    DesignCheck check;
    check.key = key;
    check.value = value;
    check.detail = maxGroup;
    check.limit = notANumber;
    if (const MechanismGroupLimits *limits = mechanismGroupLimits(winch.group)) {
        check.limit = limits->*limit;
        check.status = value >= check.limit ? CheckStatus::Pass : CheckStatus::Fail;
        check.reason = QLatin1String(CheckReason::upToGroup);
    } else if (winch.groupOrigin == GroupOrigin::OutsideTable) {
        check.status = CheckStatus::Fail;
        check.reason = QLatin1String(CheckReason::dutyOutsideTable);
    } else {
        check.status = CheckStatus::Unchecked;
        check.reason = QLatin1String(CheckReason::groupNotGiven);
    }
    return check;
}
} // namespace

const std::array<MechanismGroupLimits, 8> mechanismGroups = {{
    {1, 11.2, 3.15},
    {2, 12.5, 3.35},
    {3, 14, 3.55},
    {4, 16, 4.0},
    {5, 18, 4.5},
    {6, 20, 5.6},
    {7, 22.4, 7.1},
    {8, 25, 9.0},
}};

const std::array<DutyGroupBound, 18> dutyGroupBounds = {{
    {LoadSpectrum::Light, 3, 2},
    {LoadSpectrum::Light, 4, 4},
    {LoadSpectrum::Light, 5, 8},
    {LoadSpectrum::Light, 6, 16},
    {LoadSpectrum::Medium, 3, 1},
    {LoadSpectrum::Medium, 4, 2},
    {LoadSpectrum::Medium, 5, 4},
    {LoadSpectrum::Medium, 6, 8},
    {LoadSpectrum::Medium, 7, 16},
    {LoadSpectrum::Heavy, 3, 0.5},
    {LoadSpectrum::Heavy, 4, 1},
    {LoadSpectrum::Heavy, 5, 2},
    {LoadSpectrum::Heavy, 6, 4},
    {LoadSpectrum::Heavy, 7, 8},
    {LoadSpectrum::VeryHeavy, 4, 0.5},
    {LoadSpectrum::VeryHeavy, 5, 1},
    {LoadSpectrum::VeryHeavy, 6, 2},
    {LoadSpectrum::VeryHeavy, 7, 4},
}};

const MechanismGroupLimits *mechanismGroupLimits(int group)
{
    for (const MechanismGroupLimits &row : mechanismGroups) {
        if (row.group == group)
            return &row;
    }
    return nullptr;
}

int maxGroupByDrum(double windingDiameterRatio)
{
    return maxGroup(windingDiameterRatio, &MechanismGroupLimits::drumRatioMin);
}

int maxGroupByRope(double ropeSafety)
{
    return maxGroup(ropeSafety, &MechanismGroupLimits::ropeSafetyMin);
}

double ropeFactor(RopeCore core)
{
    for (const auto &row : ropeFactors) {
        if (row.core == core)
            return row.factor;
    }
    return notANumber;
}

double ropeBreakingForce(RopeCore core, double ropeDiam, double wireGrade)
{
    return ropeFactor(core) * ropeDiam * ropeDiam * wireGrade / 1000;
}

double dailyRunningTime(const HoistDuty &duty)
{
    return 2 * duty.cyclesPerHour * duty.liftingHeight * duty.hoursPerDay /
           (duty.hoistingSpeed * 60);
}

int groupFromDuty(double dailyRunningTime, LoadSpectrum spectrum)
{
    for (const DutyGroupBound &row : dutyGroupBounds) {
        if (row.spectrum == spectrum && dailyRunningTime <= row.maxDailyHours)
            return row.group;
    }
    return 0;
}

WinchRating rateWinch(const PowerInputs &power, const GearSetAnalysis &analysis,
                      const DesignSettings &settings)
{
    WinchRating w;
    w.windingDiam = power.spoolDiam + power.cableDiam;
    w.windingDiameterRatio = w.windingDiam / power.cableDiam;
    w.maxGroupByDrum = maxGroupByDrum(w.windingDiameterRatio);

    w.breakingForceTyped = settings.typedBreakingForce > 0;
    w.ropeBreakingForce =
        w.breakingForceTyped
            ? settings.typedBreakingForce
            : ropeBreakingForce(settings.ropeCore, power.cableDiam, settings.wireGrade);
    w.ropePull = power.loadMass * gravity;
    w.ropeSafety = 1000 * w.ropeBreakingForce / w.ropePull;
    w.maxGroupByRope = maxGroupByRope(w.ropeSafety);

    w.layers = analysis.layers.size();
    const double lastLayerDiam = w.layers > 0 ? analysis.layers.last().diam : notANumber;
    w.hoistingSpeed = w.layers > 0 ? analysis.layers.last().ropeSpeed * 60 : notANumber;

    const bool dutyGiven = settings.cyclesPerHour > 0 && settings.hoursPerDay > 0;
    w.dailyRunningTime = dutyGiven ? dailyRunningTime({settings.cyclesPerHour, power.loadHeight,
                                                       settings.hoursPerDay, w.hoistingSpeed})
                                   : notANumber;
    if (mechanismGroupLimits(settings.mechanismGroup)) {
        w.group = settings.mechanismGroup;
        w.groupOrigin = GroupOrigin::Typed;
    } else if (dutyGiven && settings.spectrum != LoadSpectrum::NotGiven) {
        w.group = groupFromDuty(w.dailyRunningTime, settings.spectrum);
        w.groupOrigin = w.group > 0 ? GroupOrigin::FromDuty : GroupOrigin::OutsideTable;
    }

    // The load's weight is the rope's pull: the same rated load, without the
    // power chain's safety coefficient.
    w.brakeTorque = analysis.hasGearSet
                        ? brakeMargin * w.ropePull * (lastLayerDiam / 2000) * analysis.trainRatio /
                              (stageEfficiency * stageEfficiency)
                        : notANumber;
    return w;
}

DesignCheck drumRatioCheck(const WinchRating &winch)
{
    return groupCheck(QStringLiteral("drumRatio"), winch.windingDiameterRatio,
                      &MechanismGroupLimits::drumRatioMin, winch.maxGroupByDrum, winch);
}

DesignCheck ropeSafetyCheck(const WinchRating &winch)
{
    return groupCheck(QStringLiteral("ropeSafety"), winch.ropeSafety,
                      &MechanismGroupLimits::ropeSafetyMin, winch.maxGroupByRope, winch);
}

DesignCheck layersCheck(const WinchRating &winch)
{
    DesignCheck check;
    check.key = QStringLiteral("layers");
    check.value = winch.layers;
    check.limit = maxGoodLayers;
    check.status = winch.layers > maxGoodLayers ? CheckStatus::Warning : CheckStatus::Pass;
    if (check.status == CheckStatus::Warning)
        check.reason = QLatin1String(CheckReason::manyLayers);
    return check;
}
