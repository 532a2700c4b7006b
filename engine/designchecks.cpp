#include "designchecks.h"

#include "assessment.h"
#include "gearsearch.h"
#include "hoistrules.h"
#include "profileshift.h"
#include "searchkernel.h"
#include "spurgear.h"

#include <QLatin1String>
#include <QVector>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace {

// Preferred modules of ISO 54 [mm].
constexpr double seriesI[] = {1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10, 12, 16, 20, 25, 32, 40, 50};
constexpr double seriesII[] = {1.125, 1.375, 1.75, 2.25, 2.75, 3.5, 4.5, 5.5, 7,
                               9,     11,    14,   18,   22,   28,  36,  45};

// A module read back from a file carries six significant digits at most.
bool sameModule(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * b;
}

template <std::size_t count> bool inSeries(double module, const double (&series)[count])
{
    return std::any_of(std::begin(series), std::end(series),
                       [module](double listed) { return sameModule(module, listed); });
}

DesignCheck limitCheck(double value, double limit, bool meets)
{
    return {QString(), value, limit, meets ? CheckStatus::Pass : CheckStatus::Fail};
}

// A check whose figure passes when it meets its least limit; a figure that is
// not a number fails, as in the search.
DesignCheck atLeast(double value, double limit)
{
    return limitCheck(value, limit, meetsLeast(value, limit));
}

DesignCheck atMost(double value, double limit)
{
    return limitCheck(value, limit, meetsMost(value, limit));
}

// A set with everything its checks read: the search's own reading of the
// inputs and its geometry, and the analysis of the set.
struct Judged {
    const DesignBasis &basis;
    SearchKernel::SearchStep step;
    SearchKernel::Geometry geometry;
    const GearSetAnalysis &analysis;
    const CoaxialTrain &coaxial; // the set shifted to the settings' working centre distance
    const WinchRating &winch;
    const std::array<RatedStage, 2> &rating; // ISO 6336 of each stage
    const RatedShafts &shafts;               // under the mesh forces

    bool reachesWorkingCentreDistance(int stage) const
    {
        return coaxial.stages[stage].reachesWorkingCentreDistance;
    }

    double teeth(int gear) const
    {
        const double counts[] = {geometry.z1, double(geometry.wheel2), geometry.z3,
                                 double(geometry.wheel4)};
        return counts[gear];
    }
    double radius(int gear) const
    {
        const double radii[] = {geometry.r1, geometry.r2, geometry.r3, geometry.r4};
        return radii[gear];
    }
    const SearchKernel::Bore &bore(int gear) const
    {
        const SearchKernel::Bore *bores[] = {&step.motorBore, &step.lsBore, &step.lsBore,
                                             &step.wBore};
        return *bores[gear];
    }
};

// The geometry as the search computes it for a candidate: radii and ratio from
// the tooth counts and the modules.
SearchKernel::Geometry geometryOf(const GearSet &set)
{
    const double z1 = set.Z1;
    const double z2 = set.Z2;
    const double z3 = set.Z3;
    const double z4 = set.Z4;
    return {set.Z2,
            set.Z4,
            set.m1,
            set.m2,
            z1,
            z3,
            (z1 * z3) / (z2 * z4),
            pitchRadius(set.m1, z1),
            pitchRadius(set.m1, z2),
            pitchRadius(set.m2, z3),
            pitchRadius(set.m2, z4)};
}

DesignCheck minTeeth(const Judged &j, int)
{
    double least = j.teeth(0);
    for (int gear = 1; gear < 4; ++gear)
        least = std::min(least, j.teeth(gear));
    return limitCheck(least, j.step.Zmin, least >= j.step.Zmin);
}

// Exactly the search's test, so that the set it keeps passes and one it drops
// fails. The last layer is the one with the smallest pull: the drum's largest radius.
DesignCheck ratio(const Judged &j, int)
{
    DesignCheck check = limitCheck(j.geometry.ratio, j.step.R, j.geometry.ratio <= j.step.R);
    const double lastPull = j.analysis.layers.isEmpty() ? 0 : j.analysis.layers.constLast().pull;
    check.reason = QLatin1String(CheckReason::pullMargin);
    check.detail = lastPull - j.basis.chain.loadWeight;
    return check;
}

DesignCheck alignment(const Judged &j, int)
{
    const SearchKernel::Geometry &g = j.geometry;
    DesignCheck check{QString(), (g.r3 + g.r4) - (g.r1 + g.r2), j.step.tolerance};
    check.status =
        SearchKernel::alignmentHolds(g, j.step.tolerance) ? CheckStatus::Pass : CheckStatus::Fail;
    return check;
}

// The search tries each coefficient in turn and keeps the last that passes.
DesignCheck strength(const Judged &j, int stage)
{
    const double module = stage == 0 ? j.geometry.module1 : j.geometry.module2;
    const double torque = stage == 0 ? j.step.lsTorque : j.step.wTorque;
    const double pinion = j.teeth(2 * stage);
    double kept = 0;
    for (double coef : GearSearch::widthCoefs) {
        if (module >= GearSearch::leastModule(torque, pinion, coef, j.step.rpe))
            kept = coef;
    }
    const double widest =
        *std::max_element(std::begin(GearSearch::widthCoefs), std::end(GearSearch::widthCoefs));
    const double coef = kept > 0 ? kept : widest;
    DesignCheck check{QString(), module, GearSearch::leastModule(torque, pinion, coef, j.step.rpe),
                      kept > 0 ? CheckStatus::Pass : CheckStatus::Fail};
    check.reason = QLatin1String(kept > 0 ? CheckReason::keptWidthCoef : CheckReason::noWidthCoef);
    check.detail = coef;
    return check;
}

DesignCheck rim(const Judged &j, int gear)
{
    const SearchKernel::RimTest &test = j.step.rim;
    DesignCheck check{QString(), test.wall(j.radius(gear), j.bore(gear)), test.minWall};
    check.status = test.holds(j.radius(gear), j.bore(gear)) ? CheckStatus::Pass : CheckStatus::Fail;
    return check;
}

DesignCheck bending(const Judged &j, int gear)
{
    const GearRating &rating = j.analysis.gears[gear];
    if (!rating.inLewisTable)
        return {QString(), rating.safetyFactor, j.basis.settings.bendingSafetyMin,
                CheckStatus::Unchecked, QLatin1String(CheckReason::outsideLewisTable)};
    return atLeast(rating.safetyFactor, j.basis.settings.bendingSafetyMin);
}

// A stage that cannot reach the working centre distance has no shifted geometry to judge.
DesignCheck withoutWorkingPressureAngle(double value, double limit)
{
    return {QString(), value, limit, CheckStatus::Unchecked,
            QLatin1String(CheckReason::noWorkingPressureAngle)};
}

// A safety factor of the ISO 6336 rating against its least value; not made when
// the stage is not rated or the figure not computable, with the reason why.
DesignCheck ratedSafety(const Judged &j, int gear, Rated GearLoadRating::*safety, double least)
{
    const RatedStage &stage = j.rating[gear / 2];
    if (!stage.rated())
        return {QString(), std::numeric_limits<double>::quiet_NaN(), least, CheckStatus::Unchecked,
                QLatin1String(stage.notRatedReason)};
    const Rated &factor = stage.rating.gears[gear % 2].*safety;
    if (!factor.computable())
        return {QString(), factor.value, least, CheckStatus::Unchecked,
                QLatin1String(factor.reason)};
    return atLeast(factor.value, least);
}

DesignCheck contactSafety(const Judged &j, int gear)
{
    return ratedSafety(j, gear, &GearLoadRating::contactSafety, j.basis.settings.contactSafetyMin);
}

DesignCheck bendingSafety(const Judged &j, int gear)
{
    return ratedSafety(j, gear, &GearLoadRating::bendingSafety, j.basis.settings.rootSafetyMin);
}

// The rim under the root the gear is cut with, so a stage that does not reach a_w
// has none to judge. Without rim (t_R <= 0) there is no factor to give; below
// 1.2 the rim factor K_B says how much the rim adds to the bending stress; from
// 1.2 up K_B is 1 and only a raised limit fails it.
DesignCheck rimBackupCheck(const Judged &j, int gear)
{
    const ShiftedGear &cut = j.coaxial.gear(gear);
    const double minimum = j.basis.settings.rimBackupMin;
    const RimBackup backup = rimBackup(j.analysis.gears[gear], cut.rootDiam);
    if (!j.reachesWorkingCentreDistance(gear / 2))
        return withoutWorkingPressureAngle(backup.ratio, minimum);
    DesignCheck check = atLeast(backup.ratio, minimum);
    const bool noRim = !(backup.rimThickness > 0);
    const bool table = backup.keywayInTable;
    if (noRim) {
        check.status = CheckStatus::Fail;
        check.reason = QLatin1String(table ? CheckReason::noRim : CheckReason::noRimNoKeyway);
    } else if (check.status == CheckStatus::Fail && backup.factor > 1) {
        check.reason =
            QLatin1String(table ? CheckReason::rimFactor : CheckReason::rimFactorNoKeyway);
        check.detail = backup.factor;
    } else if (check.status == CheckStatus::Fail) {
        check.reason = QLatin1String(table ? CheckReason::belowRimMinimum
                                           : CheckReason::belowRimMinimumNoKeyway);
    } else if (!table) {
        check.reason = QLatin1String(CheckReason::boreOutsideKeywayTable);
    }
    return check;
}

// Each gear's profile shift x against its undercut limit.
DesignCheck undercut(const Judged &j, int gear)
{
    const ShiftedGear &shifted = j.coaxial.gear(gear);
    if (!j.reachesWorkingCentreDistance(gear / 2))
        return withoutWorkingPressureAngle(shifted.shift, shifted.minProfileShift);
    return atLeast(shifted.shift, shifted.minProfileShift);
}

// ε_α of the shifted stage at the working centre distance.
DesignCheck contactRatioCheck(const Judged &j, int stage)
{
    const double minimum = j.basis.settings.contactRatioMin;
    const double ratio = j.coaxial.stages[stage].contactRatio;
    if (!j.reachesWorkingCentreDistance(stage))
        return withoutWorkingPressureAngle(ratio, minimum);
    return {QString(), ratio, minimum, contactRatioStatus(ratio, minimum)};
}

DesignCheck module(const Judged &j, int stage)
{
    const double m = stage == 0 ? j.geometry.module1 : j.geometry.module2;
    DesignCheck check{QString(), m, nearestPreferredModule(m), CheckStatus::Pass};
    switch (moduleSeries(m)) {
    case ModuleSeries::First:
        break;
    case ModuleSeries::Second:
        check.status = CheckStatus::Warning;
        check.reason = QLatin1String(CheckReason::moduleSeriesII);
        break;
    case ModuleSeries::NonStandard:
        check.status = CheckStatus::Warning;
        check.reason = QLatin1String(CheckReason::moduleNotStandard);
        break;
    }
    return check;
}

DesignCheck coaxial(const Judged &j, int stage)
{
    return coaxialCheck(j.coaxial, stage, j.basis.settings.tipThicknessFactor);
}

DesignCheck tipThickness(const Judged &j, int gear)
{
    return tipThicknessCheck(j.coaxial, gear, j.basis.settings.tipThicknessFactor);
}

// A check of the shafts, keys or bearings. Without the rating, or with a figure
// or limit that has no value, it is not made and says why; a key that cannot be
// fitted (a bore outside the key table, a key not longer than its width) fails.
DesignCheck shaftFigureCheck(const Judged &j, const Rated &value, const Rated &limit,
                             DesignCheck (*judge)(double, double))
{
    if (!j.shafts.rated())
        return {QString(), std::numeric_limits<double>::quiet_NaN(), limit.value,
                CheckStatus::Unchecked, QLatin1String(j.shafts.notRatedReason)};
    for (const Rated *figure : {&value, &limit}) {
        if (figure->computable())
            continue;
        const bool unfitted = figure->reason == ShaftReason::boreOutsideKeyTable ||
                              figure->reason == ShaftReason::keyNotLongerThanWidth;
        return {QString(), value.value, limit.value,
                unfitted ? CheckStatus::Fail : CheckStatus::Unchecked,
                QLatin1String(figure->reason)};
    }
    return judge(value.value, limit.value);
}

// The least safety among the shaft's seats, or the first seat's reason for none.
Rated leastSeatSafety(const ShaftRating &shaft, Rated SeatRating::*safety)
{
    Rated least{std::numeric_limits<double>::infinity(), nullptr};
    for (const SeatRating &seat : shaft.seats) {
        const Rated &figure = seat.*safety;
        if (!figure.computable())
            return figure;
        least.value = std::min(least.value, figure.value);
    }
    return least;
}

DesignCheck shaftSafety(const Judged &j, int shaft, Rated SeatRating::*safety, double least)
{
    const Rated value = leastSeatSafety(j.shafts.rating.shafts[shaft], safety);
    return shaftFigureCheck(j, value, {least, nullptr}, atLeast);
}

DesignCheck shaftFatigue(const Judged &j, int shaft)
{
    return shaftSafety(j, shaft, &SeatRating::fatigueSafety,
                       j.basis.settings.shaftFatigueSafetyMin);
}

DesignCheck shaftYield(const Judged &j, int shaft)
{
    return shaftSafety(j, shaft, &SeatRating::yieldSafety, j.basis.settings.shaftYieldSafetyMin);
}

DesignCheck keyPressure(const Judged &j, int gear)
{
    const KeyRating &key = j.shafts.rating.keys[gear];
    return shaftFigureCheck(j, key.pressure, key.allowablePressure, atMost);
}

DesignCheck keyShear(const Judged &j, int gear)
{
    const KeyRating &key = j.shafts.rating.keys[gear];
    return shaftFigureCheck(j, key.shear, key.allowableShear, atMost);
}

DesignCheck bearingLife(const Judged &j, int bearing)
{
    return shaftFigureCheck(j, j.shafts.rating.bearings[bearing].lifeHours,
                            j.shafts.rating.requiredBearingLife, atLeast);
}

DesignCheck drumRatio(const Judged &j, int)
{
    return drumRatioCheck(j.winch);
}

DesignCheck ropeSafety(const Judged &j, int)
{
    return ropeSafetyCheck(j.winch);
}

DesignCheck layers(const Judged &j, int)
{
    return layersCheck(j.winch);
}

// What a check reads: the gear set; the shafts, keys and bearings under the set's
// forces, which need a set but are no check of the gears themselves; or only the
// drum and the rope, which are judged whether or not there is a set.
enum class Subject { GearSet, Shafts, Winch };

// Whether a check of the gears reads only the settings, the analysis's gears and the train
// shifted to a_w, and can so be judged before the load capacity is rated.
enum class Reads { Anything, ShiftedTrain };

// One row per kind of check: its key (numbered by gear or stage when there
// are several), how it is judged and what it reads.
const struct {
    const char *key;
    int count;
    DesignCheck (*judge)(const Judged &, int index);
    Subject subject = Subject::GearSet;
    Reads reads = Reads::Anything;
} checkRows[] = {
    {CheckKey::minTeeth, 1, minTeeth},
    {CheckKey::ratio, 1, ratio},
    {CheckKey::alignment, 1, alignment},
    {CheckKey::strength, 2, strength},
    {CheckKey::rim, 4, rim},
    {CheckKey::bending, 4, bending},
    {CheckKey::contactSafety, 4, contactSafety},
    {CheckKey::bendingSafety, 4, bendingSafety},
    {CheckKey::rimBackup, 4, rimBackupCheck, Subject::GearSet, Reads::ShiftedTrain},
    {CheckKey::undercut, 4, undercut, Subject::GearSet, Reads::ShiftedTrain},
    {CheckKey::contactRatio, 2, contactRatioCheck, Subject::GearSet, Reads::ShiftedTrain},
    {CheckKey::module, 2, module},
    {CheckKey::coaxial, 2, coaxial, Subject::GearSet, Reads::ShiftedTrain},
    {CheckKey::tipThickness, 4, tipThickness, Subject::GearSet, Reads::ShiftedTrain},
    {CheckKey::shaftFatigue, shaftCount, shaftFatigue, Subject::Shafts},
    {CheckKey::shaftYield, shaftCount, shaftYield, Subject::Shafts},
    {CheckKey::keyPressure, gearCount, keyPressure, Subject::Shafts},
    {CheckKey::keyShear, gearCount, keyShear, Subject::Shafts},
    {CheckKey::bearingLife, bearingCount, bearingLife, Subject::Shafts},
    {CheckKey::drumRatio, 1, drumRatio, Subject::Winch},
    {CheckKey::ropeSafety, 1, ropeSafety, Subject::Winch},
    {CheckKey::layers, 1, layers, Subject::Winch},
};

// The search's criteria are the first rows, up to the rims.
constexpr int searchCriteriaCount = 1 + 1 + 1 + 2 + 4;

} // namespace

QString numberedCheckKey(const char *kind, int number)
{
    return QLatin1String(kind) + QString::number(number);
}

// Written once: the alternatives' list reviews a thousand sets, and shares these
// strings instead of writing them again for each.
const QVector<QString> &checkKeys()
{
    static const QVector<QString> keys = [] {
        QVector<QString> written;
        for (const auto &row : checkRows)
            for (int index = 0; index < row.count; ++index)
                written << (row.count > 1 ? numberedCheckKey(row.key, index + 1)
                                          : QString(QLatin1String(row.key)));
        return written;
    }();
    return keys;
}

DesignReview reviewAssessment(const DesignBasis &basis, const SetAssessment &assessment)
{
    const GearSet &set = assessment.set;
    const bool turns = gearSetTurns(set);
    const Judged judged{basis,
                        SearchKernel::stepFor(set.Z4, basis.search, basis.chain),
                        geometryOf(set),
                        assessment.analysis,
                        assessment.coaxial,
                        assessment.winch,
                        assessment.rating,
                        assessment.shafts};
    const QVector<QString> &keys = checkKeys();
    DesignReview review;
    review.checks.reserve(keys.size());
    for (const auto &row : checkRows) {
        for (int index = 0; index < row.count; ++index) {
            DesignCheck check = turns || row.subject == Subject::Winch
                                    ? row.judge(judged, index)
                                    : DesignCheck{QString(), 0, 0, CheckStatus::Unchecked,
                                                  QLatin1String(CheckReason::noGearSet)};
            check.key = keys[review.checks.size()];
            review.checks.append(std::move(check));
        }
    }
    review.verdict = verdictOf(review.checks);
    return review;
}

DesignVerdict verdictOf(const QVector<DesignCheck> &checks)
{
    DesignVerdict verdict;
    for (const DesignCheck &check : checks) {
        switch (check.status) {
        case CheckStatus::Pass:
            ++verdict.pass;
            break;
        case CheckStatus::Warning:
            ++verdict.warning;
            break;
        case CheckStatus::Fail:
            ++verdict.fail;
            break;
        case CheckStatus::Unchecked:
            ++verdict.unchecked;
            break;
        }
    }
    return verdict;
}

bool failsShiftedGeometryCheck(const DesignBasis &basis, const GearSetAnalysis &analysis,
                               const CoaxialTrain &train)
{
    const WinchRating noWinch;
    const std::array<RatedStage, 2> notRated{};
    const RatedShafts shaftsNotRated;
    const Judged judged{basis, {}, {}, analysis, train, noWinch, notRated, shaftsNotRated};
    for (const auto &row : checkRows) {
        if (row.reads != Reads::ShiftedTrain)
            continue;
        for (int index = 0; index < row.count; ++index)
            if (row.judge(judged, index).status == CheckStatus::Fail)
                return true;
    }
    return false;
}

bool failsGearCheck(const QVector<DesignCheck> &checks)
{
    int index = 0;
    for (const auto &row : checkRows) {
        for (int n = 0; n < row.count && index < checks.size(); ++n, ++index)
            if (row.subject == Subject::GearSet && checks[index].status == CheckStatus::Fail)
                return true;
    }
    return false;
}

bool passesSearchCriteria(const QVector<DesignCheck> &checks)
{
    if (checks.size() < searchCriteriaCount)
        return false;
    return std::all_of(checks.begin(), checks.begin() + searchCriteriaCount,
                       [](const DesignCheck &check) { return check.status == CheckStatus::Pass; });
}

bool meetsLeast(double value, double least)
{
    return value >= least - limitTolerance * std::abs(least);
}

bool meetsMost(double value, double most)
{
    return value <= most + limitTolerance * std::abs(most);
}

RimBackup rimBackup(const GearRating &gear, double rootDiam)
{
    RimBackup backup;
    backup.keywayInTable = gear.keywayDepth >= 0;
    const double keyway = backup.keywayInTable ? gear.keywayDepth : 0;
    backup.rimThickness = rootDiam / 2 - (gear.bore / 2 + keyway);
    backup.toothHeight = 2.25 * gear.module;
    backup.ratio = backup.rimThickness / backup.toothHeight;
    // AGMA 2001-D04, rim thickness factor (Shigley, eq. 14-40): the curve is
    // 1.0 at 1.2 and would fall below 1, then below 0, above it.
    if (!(backup.rimThickness > 0))
        backup.factor = 0;
    else if (meetsLeast(backup.ratio, fullRimBackupRatio))
        backup.factor = 1;
    else
        backup.factor = 1.6 * std::log(2.242 / backup.ratio);
    return backup;
}

CheckStatus contactRatioStatus(double ratio, double minimum)
{
    if (meetsLeast(ratio, minimum))
        return CheckStatus::Pass;
    if (meetsLeast(ratio, leastContinuousContactRatio))
        return CheckStatus::Warning;
    return CheckStatus::Fail;
}

ModuleSeries moduleSeries(double module)
{
    if (inSeries(module, seriesI))
        return ModuleSeries::First;
    if (inSeries(module, seriesII))
        return ModuleSeries::Second;
    return ModuleSeries::NonStandard;
}

double nearestPreferredModule(double module)
{
    return *std::min_element(std::begin(seriesI), std::end(seriesI), [module](double a, double b) {
        return std::abs(a - module) < std::abs(b - module);
    });
}

bool modulesAllowed(const GearSet &set, ModuleChoice choice)
{
    const auto allowed = [choice](double module) {
        switch (choice) {
        case ModuleChoice::SeriesI:
            return moduleSeries(module) == ModuleSeries::First;
        case ModuleChoice::SeriesIAndII:
            return moduleSeries(module) != ModuleSeries::NonStandard;
        case ModuleChoice::All:
            break;
        }
        return true;
    };
    return allowed(set.m1) && allowed(set.m2);
}

QVector<Alternative> alternativesWithModules(const QVector<Alternative> &list, ModuleChoice choice,
                                             int count)
{
    QVector<Alternative> kept;
    for (const Alternative &alternative : list) {
        if (kept.size() == count)
            break;
        if (modulesAllowed(alternative.gears, choice))
            kept.append(alternative);
    }
    return kept;
}
