#ifndef DESIGNCHECKS_H
#define DESIGNCHECKS_H

// The design checks of a gear set: the search's own criteria judged again with
// the present inputs, then what the search does not look at (bending and
// contact stresses, the rim under each keyway, undercut, contact ratio,
// standard modules). Numbers, statuses and reason codes only.

#include "alternatives.h"
#include "analysis.h"
#include "designcheck.h"
#include "designsettings.h"
#include "loadcapacity.h"
#include "profileshift.h"
#include "shaftrating.h"
#include "values.h"

#include <QVector>

// What every check of a set is judged against.
struct DesignBasis {
    PowerInputs power;
    PowerChain chain;
    GearSearchInputs search;
    DesignSettings settings;
};

// The verdict of a whole review: a set conforms only when every check was
// made and none failed; a check that could not be made leaves it incomplete.
enum class VerdictStatus { Conforms, Fails, Incomplete };

// How many checks end with each status, and the verdict they give.
struct DesignVerdict {
    int pass = 0;
    int warning = 0;
    int fail = 0;
    int unchecked = 0;
    VerdictStatus status() const
    {
        if (fail > 0)
            return VerdictStatus::Fails;
        return unchecked > 0 ? VerdictStatus::Incomplete : VerdictStatus::Conforms;
    }
};

struct DesignReview {
    QVector<DesignCheck> checks; // in a fixed order, with fixed keys
    DesignVerdict verdict;
};

// The keys of the kinds of check, in review order; a kind judged per gear or per
// stage is numbered from 1 after its key ("bending1" to "bending4"). Scripts read
// them and the presentation finds each one's caption by them.
namespace CheckKey {
inline constexpr char minTeeth[] = "minTeeth";
inline constexpr char ratio[] = "ratio";
inline constexpr char alignment[] = "alignment";
inline constexpr char strength[] = "strength";
inline constexpr char rim[] = "rim";
inline constexpr char bending[] = "bending";
inline constexpr char contactSafety[] = "contactSafety";
inline constexpr char bendingSafety[] = "bendingSafety";
inline constexpr char rimBackup[] = "rimBackup";
inline constexpr char undercut[] = "undercut";
inline constexpr char contactRatio[] = "contactRatio";
inline constexpr char module[] = "module";
inline constexpr char coaxial[] = "coaxial";
inline constexpr char tipThickness[] = "tipThickness";
inline constexpr char shaftFatigue[] = "shaftFatigue";
inline constexpr char shaftYield[] = "shaftYield";
inline constexpr char keyPressure[] = "keyPressure";
inline constexpr char keyShear[] = "keyShear";
inline constexpr char bearingLife[] = "bearingLife";
inline constexpr char drumRatio[] = "drumRatio";
inline constexpr char ropeSafety[] = "ropeSafety";
inline constexpr char layers[] = "layers";
} // namespace CheckKey

// The key of the `number`th (from 1) check of a kind judged per gear or per stage.
QString numberedCheckKey(const char *kind, int number);
// Every check's key, in review order.
const QVector<QString> &checkKeys();

// The reason codes that the checks give; the presentation words them.
namespace CheckReason {
inline constexpr char noGearSet[] = "noGearSet"; // the set has no teeth or no module
// ratio: the pull left at the drum's last layer over the load's weight (detail,
// in N). With the power chain's own efficiencies it is at least zero exactly
// when q <= R, so it is the ratio check said in forces, not a check of its own.
inline constexpr char pullMargin[] = "pullMargin";
// strength: the coefficient that the search keeps (detail), or none passes
// (the limit is then the module needed with the widest coefficient, given in detail).
inline constexpr char keptWidthCoef[] = "keptWidthCoef";
inline constexpr char noWidthCoef[] = "noWidthCoef";
inline constexpr char outsideLewisTable[] = "outsideLewisTable"; // fewer than 12 teeth
// rim under the keyway: m_B below its limit and below 1.2 with the rim factor K_B
// (detail), below a limit raised above 1.2 (where K_B is 1), or no rim at all; the
// "NoKeyway" forms say that the bore is outside the keyway table and was taken
// without keyway.
inline constexpr char rimFactor[] = "rimFactor";
inline constexpr char rimFactorNoKeyway[] = "rimFactorNoKeyway";
inline constexpr char belowRimMinimum[] = "belowRimMinimum";
inline constexpr char belowRimMinimumNoKeyway[] = "belowRimMinimumNoKeyway";
inline constexpr char noRim[] = "noRim";
inline constexpr char noRimNoKeyway[] = "noRimNoKeyway";
inline constexpr char boreOutsideKeywayTable[] = "boreOutsideKeywayTable";
inline constexpr char moduleSeriesII[] = "moduleSeriesII";
inline constexpr char moduleNotStandard[] = "moduleNotStandard";
// undercut, contact ratio and the load capacity: the stage has no working
// pressure angle at a_w (a0·cos α > a_w), so no shifted geometry.
inline constexpr char noWorkingPressureAngle[] = "noWorkingPressureAngle";
// coaxial: a_w reached by shifting, with Σx (detail); or reached with a shift that
// leaves a gear (its number as detail) a root circle beyond its tip circle or a
// tip thinner than its limit.
inline constexpr char coaxialByShift[] = "coaxialByShift";
inline constexpr char gearRootBeyondTip[] = "gearRootBeyondTip";
inline constexpr char gearThinTip[] = "gearThinTip";
// tip thickness: s_a <= 0, below its limit, or a root circle at or beyond the tip circle.
inline constexpr char pointedTooth[] = "pointedTooth";
inline constexpr char thinTip[] = "thinTip";
inline constexpr char rootBeyondTip[] = "rootBeyondTip";
// drum and rope by mechanism group, with the highest group met (detail): the
// group judged, none given, or a duty beyond the spectrum's table.
inline constexpr char upToGroup[] = "upToGroup";
inline constexpr char groupNotGiven[] = "groupNotGiven";
inline constexpr char dutyOutsideTable[] = "dutyOutsideTable";
inline constexpr char manyLayers[] = "manyLayers"; // more than 3 layers of cable
// Every code above: a new code is added here too, so that its words are checked.
inline constexpr const char *all[] = {
    noGearSet,
    pullMargin,
    keptWidthCoef,
    noWidthCoef,
    outsideLewisTable,
    rimFactor,
    rimFactorNoKeyway,
    belowRimMinimum,
    belowRimMinimumNoKeyway,
    noRim,
    noRimNoKeyway,
    boreOutsideKeywayTable,
    moduleSeriesII,
    moduleNotStandard,
    noWorkingPressureAngle,
    coaxialByShift,
    gearRootBeyondTip,
    gearThinTip,
    pointedTooth,
    thinTip,
    rootBeyondTip,
    upToGroup,
    groupNotGiven,
    dutyOutsideTable,
    manyLayers,
    // The load capacity's, for its checks and its figures.
    RatingReason::materialNotGiven,
    RatingReason::outsideDynamicFactorRange,
    RatingReason::gradeOutsideTable,
    RatingReason::tooFewTeethForRootMethod,
    RatingReason::rootMethodNotConverged,
    RatingReason::notchOutsideRange,
    RatingReason::noSinglePairContact,
    RatingReason::lifeNotGiven,
    // The shafts', keys' and bearings'.
    ShaftReason::materialNotGiven,
    ShaftReason::diameterOutsideSizeRange,
    ShaftReason::boreOutsideKeyTable,
    ShaftReason::keyNotLongerThanWidth,
    ShaftReason::ratingNotGiven,
    ShaftReason::lifeNotGiven,
};
} // namespace CheckReason

// The checks of an assessed set (assessment.h: the retained one, an
// alternative, or the typed one with the retained set's modules and widths),
// from the figures the assessment computed once, in this order: minTeeth, ratio,
// alignment, strength1-2, rim1-4 (the search's criteria); bending1-4 (the
// search's Lewis bound judged with SF_min), contactSafety1-4 and bendingSafety1-4
// (S_H and S_F of the ISO 6336 rating, unchecked with the rating's reason code when
// a figure is not computable), rimBackup1-4, undercut1-4, contactRatio1-2, module1-2;
// then the profile shift to one working centre distance (coaxial1-2,
// tipThickness1-4), the shafts, keys and bearings under the mesh forces
// (shaftFatigue1-3 and shaftYield1-3: the least n_f and n_y of the shaft's seats;
// keyPressure1-4 and keyShear1-4: p and τ of each gear's key at most their
// allowable values, a key shorter than its width or a bore outside the key table
// failing; bearingLife1-6: L₁₀h at least the required life; unchecked with the
// reason while a steel, a C or a required life is not given) and the winch's
// hoist rules (drumRatio, ropeSafety, layers). Undercut, contact ratio and the rating take each
// stage cut with shifted profiles at the working centre distance (profileshift.h). Without a set
// that turns, every check of the gears is unchecked (noGearSet); the hoist rules, which read the
// drum and the rope only, are judged all the same.
struct SetAssessment;
DesignReview reviewAssessment(const DesignBasis &basis, const SetAssessment &assessment);
DesignVerdict verdictOf(const QVector<DesignCheck> &checks);
// Whether the review of a set that turns fails one of the checks that read only its analysis
// and its train shifted to a_w (rimBackup, undercut, contactRatio, coaxial, tipThickness),
// judged as the review judges them.
bool failsShiftedGeometryCheck(const DesignBasis &basis, const GearSetAnalysis &analysis,
                               const CoaxialTrain &coaxial);
// Whether a check of the gear set fails; the shafts', keys' and bearings' checks and the
// winch's drum and rope checks, which judge no gear, are left aside.
bool failsGearCheck(const QVector<DesignCheck> &checks);
// Whether every criterion of the gear search passes (the first nine checks).
bool passesSearchCriteria(const QVector<DesignCheck> &checks);

// A figure meets a least (or greatest) limit when it is at least (at most) the
// limit less (plus) limitTolerance of it. The figures are a few dozen double
// operations on inputs of a few digits: inputs that meet a limit exactly give a
// figure a few units of the last place off it (101.2/8.8 is 12.499999999999998
// against 12.5), some 1e-16 relative. 1e-9 is far above that rounding and far
// below any difference the inputs can express. A figure that is not a number
// meets no limit. The gear search's own criteria judge exactly, as the search does.
inline constexpr double limitTolerance = 1e-9;
bool meetsLeast(double value, double least);
bool meetsMost(double value, double most);

// The rim under a keyway, after AGMA 2001-D04 (rim thickness factor K_B; Shigley,
// eq. 14-40): t_R = d_f/2 - (B/2 + t) from the root circle the gear is cut with,
// d_f = d - 2m·(1.25 - x) with its profile shift x, h_t = 2.25·m, m_B = t_R/h_t;
// K_B = 1.6·ln(2.242/m_B) for m_B < 1.2, and 1 from 1.2 up.
struct RimBackup {
    double rimThickness = 0; // t_R [mm]
    double toothHeight = 0;  // h_t [mm]
    double ratio = 0;        // m_B
    double factor = 0;       // K_B; 0 without rim (t_R <= 0)
    bool keywayInTable = true;
};
// m_B from which the rim no longer weakens the tooth: K_B = 1.
inline constexpr double fullRimBackupRatio = 1.2;
RimBackup rimBackup(const GearRating &gear, double rootDiam);

// At least `minimum` conforms; below 1.0 the teeth lose contact; a warning between.
CheckStatus contactRatioStatus(double ratio, double minimum);
inline constexpr double leastContinuousContactRatio = 1.0;

// ISO 54: series I is preferred, series II the second choice.
enum class ModuleSeries { First, Second, NonStandard };
ModuleSeries moduleSeries(double module);
// The module of series I nearest to `module`.
double nearestPreferredModule(double module);

bool modulesAllowed(const GearSet &set, ModuleChoice choice);
// The first `count` alternatives of `list` (most compact first) whose two
// modules the choice allows.
QVector<Alternative> alternativesWithModules(const QVector<Alternative> &list, ModuleChoice choice,
                                             int count);

#endif // DESIGNCHECKS_H
