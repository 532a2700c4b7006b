// The profile shift to one working centre distance and the hoist rules of the
// winch, against a published worked example and figures worked by hand.

#include "checkfigures.h"
#include "comparenear.h"
#include "designchecks.h"
#include "designfigures.h"
#include "figuretables.h"
#include "gearsetfixture.h"
#include "hoistrules.h"
#include "loadcapacity.h"
#include "profileshift.h"
#include "reducer.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

// Works out a gear set's geometry and loads from fixed inputs, then derives from that analysis the
// shift of both stages to one centre distance and the rating of the winch. The results are
// compared directly, then turned into design checks that are looked up by key. Where a rule needs
// no gears, its function is called alone or the rating is filled in by hand, so that a single
// figure varies. The limits are tested at equality and at the nearest double beyond, and the last
// tests cover the French wording and the module filter.
Q_DECLARE_METATYPE(LoadSpectrum)
Q_DECLARE_METATYPE(RopeCore)
Q_DECLARE_METATYPE(GroupOrigin)
Q_DECLARE_METATYPE(CheckStatus)

namespace {
constexpr double pi = 3.141592653589793;

// The form's default inputs (or another lifting height), analysed for a set.
struct DefaultProject {
    Reducer reducer;

    // The power inputs come first because the analysis reads the power chain worked out from them.
    // The lifting height is the one value that tests vary; it decides how much rope goes on the
    // drum.
    explicit DefaultProject(double liftingHeight = 15)
    {
        reducer.calcPower(550, 1500, 100, 1.5, liftingHeight, 4, 80, 60);
        reducer.actGearsInput(17, 250, 0.5, 5, 0.5, 250, 5, 14, 25, 35, true);
    }

    // At the working centre distance of `settings`, as the train it is shifted with.
    GearSetAnalysis analyse(const GearSet &set,
                            const DesignSettings &settings = DesignSettings()) const
    {
        return analyseGearSet(reducer.powerInputs(), reducer.powerChain(),
                              reducer.gearSearchInputs(), set,
                              workingCentreDistance(set, settings));
    }
};

// The set the search keeps with the alignment box ticked: 23/132/17/61, m 1.5/3,
// centre distances 116.25 and 117 mm.
GearSet tickedBestSet()
{
    // Z2 = 132 drags two other fields with it: r2 = 1.5·132/2 = 99, and the ratio 23·17/(132·61) =
    // 391/8052. Changing the tooth count alone would leave the set at odds with itself.
    GearSet set = defaultBestSet();
    set.Z2 = 132;
    set.r2 = 99;
    set.calculatedReducRatio = 391.0 / 8052;
    return set;
}

// The pointer refers to an element of the caller's list and is valid as long as that list is
// neither changed nor destroyed; an unknown key gives nullptr, to be tested before use.
const DesignCheck *checkOfKey(const QVector<DesignCheck> &checks, const QString &key)
{
    for (const DesignCheck &check : checks) {
        if (check.key == key)
            return &check;
    }
    return nullptr;
}
// A list that dies with the statement gives a copy of its check: a pointer would dangle.
std::optional<DesignCheck> checkOfKey(QVector<DesignCheck> &&checks, const QString &key)
{
    // Inside the function the parameter has a name and is therefore an lvalue, so this call goes
    // to the overload above and does not recurse. The check is copied before the list dies.
    const DesignCheck *check = checkOfKey(checks, key);
    return check ? std::optional<DesignCheck>(*check) : std::nullopt;
}

// The checks of the profile shift, stage by stage then gear by gear.
QVector<DesignCheck> coaxialChecks(const CoaxialTrain &train,
                                   const DesignSettings &settings = DesignSettings())
{
    QVector<DesignCheck> checks = {coaxialCheck(train, 0, settings.tipThicknessFactor),
                                   coaxialCheck(train, 1, settings.tipThicknessFactor)};
    for (int gear = 0; gear < 4; ++gear)
        checks << tipThicknessCheck(train, gear, settings.tipThicknessFactor);
    return checks;
}

QVector<DesignCheck> winchChecks(const WinchRating &winch)
{
    return {drumRatioCheck(winch), ropeSafetyCheck(winch), layersCheck(winch)};
}

} // namespace

class TestDesignFigures : public QObject
{
    Q_OBJECT

private slots:
    void publishedShiftExample();
    void defaultTickedSetShifted();
    void unshiftedSetKeepsReferenceGeometry();
    void negativeShiftSum();
    void commonShiftSumOfSmallerStage();
    void unreachableWorkingCentreDistance_data();
    void unreachableWorkingCentreDistance();
    void tipThickness_data();
    void tipThickness();
    void unsoundShifts_data();
    void unsoundShifts();

    void defaultWinch();
    void groupLimits_data();
    void groupLimits();
    void drumRatioBoundary_data();
    void drumRatioBoundary();
    void ropeFigures_data();
    void ropeFigures();
    void dutyFormula();
    void spectrumRows_data();
    void spectrumRows();
    void groupChecks_data();
    void groupChecks();
    void groupFromTheDuty();
    void heavyDutyInM8();
    void layers();
    void checkWords();
    void verdictLine();
    void verdictCounts_data();
    void verdictCounts();
    void originSentence_data();
    void originSentence();
    void moduleFilter_data();
    void moduleFilter();
};

// Profile Shifted External Spur Gears (bolsover.com): m 3, 12/24 teeth run at
// 56.5 mm with the pinion shifted by 0.6.
void TestDesignFigures::publishedShiftExample()
{
    const ShiftedStage s = shiftStage(12, 24, 3, 56.5, 0.6);
    QVERIFY(s.reachesWorkingCentreDistance);
    QCOMPARE_NEAR(s.referenceCentreDistance, 54.0, 1e-12);
    // For the published figures the tolerance is half a unit of the last digit printed, here
    // 0.0005 for three decimals. Relations that hold exactly, such as a0 = 3·(12 + 24)/2 = 54, are
    // held to 1e-12.
    QCOMPARE_NEAR(s.shiftSum, 0.960, 0.0005);
    QCOMPARE_NEAR(s.workingPressureAngle, 26.0888, 0.00005);
    // The modification is the change of centre distance in modules: (56.5 − 54)/3 = 0.83333. The
    // shift sum is larger, 0.960, and the difference of 0.127 is what the tips are shortened by.
    QCOMPARE_NEAR(s.centreDistanceModification, 0.83333, 0.000005);
    QCOMPARE_NEAR(s.pinionShift, 0.6, 1e-12);
    QCOMPARE_NEAR(s.wheelShift, s.shiftSum - 0.6, 1e-12);
    QCOMPARE_NEAR(s.tipShortening, s.shiftSum - 2.5 / 3, 1e-12);
    // The tip follows m·z + 2m·(1 + x − k): 36 + 6·(1.6 − 0.1267) = 44.84. The root does not
    // depend on the shortening: 36 − 6·(1.25 − 0.6) = 32.1.
    QCOMPARE_NEAR(s.gears[0].tipDiam, 44.840, 0.0005);
    QCOMPARE_NEAR(s.gears[1].tipDiam, 79.400, 0.0005);
    QCOMPARE_NEAR(s.gears[0].rootDiam, 32.100, 0.0005);
    QCOMPARE_NEAR(s.gears[1].rootDiam, 66.660, 0.0005);
    QCOMPARE_NEAR(s.contactRatio, 1.202, 0.0005);
    // d_w = 2·a_w·z/(z_p + z_w): 37.667 and 75.333, adding up to 2·a_w.
    QCOMPARE_NEAR(s.gears[0].workingPitchDiam, 113.0 / 3, 1e-9);
    QCOMPARE_NEAR(s.gears[1].workingPitchDiam, 226.0 / 3, 1e-9);
    // d_b = m·z·cos 20°
    QCOMPARE_NEAR(s.gears[0].baseDiam, 33.8289343, 1e-6);
}

// The default inputs with the alignment box ticked: 23/132/17/61. Stage 1
// (a0 116.25) is shifted to the larger a0, 117 mm; stage 2 runs at its own a0
// with a zero sum, its pinion just clear of undercut.
void TestDesignFigures::defaultTickedSetShifted()
{
    const DefaultProject project;
    const GearSetAnalysis analysis = project.analyse(tickedBestSet());
    const CoaxialTrain train = coaxialTrain(analysis, DesignSettings());

    QCOMPARE_NEAR(train.workingCentreDistance, 117.0, 1e-12);
    const ShiftedStage &first = train.stages[0];
    QCOMPARE_NEAR(first.referenceCentreDistance, 116.25, 1e-12);
    QCOMPARE_NEAR(first.workingPressureAngle, 20.9858, 0.00005);
    QCOMPARE_NEAR(first.shiftSum, 0.5119, 0.00005);
    QCOMPARE_NEAR(first.pinionShift, 0.2560, 0.00005);
    QCOMPARE_NEAR(first.wheelShift, 0.2560, 0.00005);
    QCOMPARE_NEAR(first.centreDistanceModification, 0.5, 1e-12);
    QCOMPARE_NEAR(first.contactRatio, 1.628, 0.0005);
    QCOMPARE_NEAR(first.hertzZoneFactor, 2.4300, 0.00005);
    // σH = 189.8·2.42997·sqrt(202.98·(132/23 + 1)/(15·34.5·132/23)), the analysis's own.
    QCOMPARE_NEAR(first.contactStress, 313.0024, 0.00005);
    QCOMPARE(first.contactStress, analysis.stages[0].contactStress);

    const ShiftedStage &second = train.stages[1];
    QCOMPARE_NEAR(second.shiftSum, 0.0, 1e-9);
    QCOMPARE_NEAR(second.pinionShift, 0.0057, 0.00005);
    QCOMPARE_NEAR(second.wheelShift, -0.0057, 0.00005);
    QVERIFY(analysis.gears[2].undercut);
    QVERIFY(!train.gear(2).undercut);
    QCOMPARE_NEAR(train.gear(2).shift, 1 - 17 * std::pow(std::sin(20 * pi / 180), 2) / 2, 1e-12);
    // d_a = m·z + 2m·(1 + x) with k = 0: 51 + 6·1.0056888 = 57.0341.
    QCOMPARE_NEAR(train.gear(2).tipDiam, 57.0341, 0.00005);
    QCOMPARE_NEAR(train.gear(3).rootDiam, 183 - 6 * (1.25 + 0.0056889), 0.00001);

    const QVector<DesignCheck> checks = coaxialChecks(train);
    for (const char *key : {"coaxial1", "coaxial2"}) {
        const DesignCheck *check = checkOfKey(checks, key);
        QVERIFY2(check, key);
        QCOMPARE(check->status, CheckStatus::Pass);
        QCOMPARE(check->reason, QStringLiteral("coaxialByShift"));
    }
    QCOMPARE_NEAR(checkOfKey(checks, "coaxial1")->detail, 0.5119, 0.00005);
    for (const char *key : {"tipThickness1", "tipThickness2", "tipThickness3", "tipThickness4"})
        QCOMPARE(checkOfKey(checks, key)->status, CheckStatus::Pass);
}

// A stage at its own reference centre distance, pinion above 17 teeth: no
// shift at all, the reference tip and root diameters and contact stress.
void TestDesignFigures::unshiftedSetKeepsReferenceGeometry()
{
    const DefaultProject project;
    const GearSetAnalysis analysis = project.analyse(defaultBestSet());
    const CoaxialTrain train = coaxialTrain(analysis, DesignSettings());
    const ShiftedStage &first = train.stages[0];
    QCOMPARE_NEAR(first.shiftSum, 0.0, 1e-9);
    QCOMPARE_NEAR(first.pinionShift, 0.0, 1e-9);
    QCOMPARE_NEAR(first.workingPressureAngle, 20.0, 1e-9);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE_NEAR(train.gear(i).tipDiam, analysis.gears[i].tipDiam, 1e-9);
        QCOMPARE_NEAR(train.gear(i).rootDiam, analysis.gears[i].rootDiam, 1e-9);
        QCOMPARE_NEAR(train.gear(i).workingPitchDiam, analysis.gears[i].pitchDiam, 1e-9);
        // s = m·π/2 at x = 0
        QCOMPARE_NEAR(train.gear(i).thickness, 1.5 * pi / 2, 1e-12);
    }
    QCOMPARE_NEAR(first.hertzZoneFactor, 2.495, 0.0005);
    QCOMPARE(first.contactStress, analysis.stages[0].contactStress);
}

// a_w typed below both a0 of 23/133/17/61 (117 mm): both sums negative.
// Stage 2's pinion keeps its undercut limit and its wheel takes the rest.
void TestDesignFigures::negativeShiftSum()
{
    const DefaultProject project;
    DesignSettings settings;
    settings.workingCentreDistance = 116.25;
    const CoaxialTrain train = coaxialTrain(project.analyse(defaultBestSet(), settings), settings);
    const ShiftedStage &first = train.stages[0];
    QCOMPARE_NEAR(first.workingPressureAngle, 18.9583, 0.00005);
    QCOMPARE_NEAR(first.shiftSum, -0.48762, 0.000005);
    QCOMPARE_NEAR(first.centreDistanceModification, -0.5, 1e-12);
    QCOMPARE_NEAR(first.pinionShift, -0.24381, 0.000005);
    QCOMPARE_NEAR(first.wheelShift, -0.24381, 0.000005);
    QCOMPARE_NEAR(first.hertzZoneFactor, 2.56777, 0.000005);
    QCOMPARE_NEAR(first.contactRatio, 1.83356, 0.000005);
    const ShiftedStage &second = train.stages[1];
    QCOMPARE_NEAR(second.shiftSum, -0.24381, 0.000005);
    QCOMPARE_NEAR(second.tipShortening, 0.00619, 0.000005);
    QCOMPARE_NEAR(second.pinionShift, 0.0056889, 0.0000001);
    QCOMPARE_NEAR(second.wheelShift, -0.24950, 0.000005);
    QVERIFY(!train.gear(2).undercut);
    QCOMPARE_NEAR(train.gear(3).tipDiam, 187.46587, 0.000005);
    QCOMPARE_NEAR(train.gear(3).workingPitchDiam, 2 * 116.25 * 61 / 78, 1e-9);
    QCOMPARE_NEAR(second.contactRatio, 1.69165, 0.000005);
}

// The Variantes' column: the smaller stage's Σx at the larger a0. 23/132/17/61:
// stage 1 (116.25) to 117 mm; 23/133/17/62 (m 3 for stage 2: a2 = 118.5): stage
// 1 (117) to 118.5 mm, Σx = 156·(inv α_w − inv 20°)/(2·tan 20°) with
// cos α_w = 117·cos 20°/118.5.
void TestDesignFigures::commonShiftSumOfSmallerStage()
{
    QCOMPARE_NEAR(commonShiftSum(tickedBestSet()), 0.5119, 0.00005);
    GearSet set = defaultBestSet();
    // Only the tooth count is changed; r4 keeps the value that belongs to 61 teeth. The expected
    // 3·(17 + 62)/2 = 118.5 mm therefore has to come from the teeth and the module: the stored
    // radii would still add up to 117 and give a zero sum.
    set.Z4 = 62;
    const double alpha = 20 * pi / 180;
    const double alphaW = std::acos(117 * std::cos(alpha) / 118.5);
    const double expected =
        156 * ((std::tan(alphaW) - alphaW) - (std::tan(alpha) - alpha)) / (2 * std::tan(alpha));
    QCOMPARE_NEAR(commonShiftSum(set), expected, 1e-12);
    // Guards the worked figure itself: the stage opens by 1.5 mm, one whole module, and the sum
    // must exceed that by the tip shortening.
    QVERIFY(expected > 1);
    QCOMPARE_NEAR(commonShiftSum(defaultBestSet()), 0.0, 1e-9);
}

// a0·cos α: 109.239 mm for stage 1 (a0 116.25), 109.944 mm for stage 2 (a0 117).
// Just above 109.239 mm stage 1 is reached only with Σx −3.17, which leaves gear
// 1 a tip circle inside its base circle: a pointed tooth, so not coaxial.
void TestDesignFigures::unreachableWorkingCentreDistance_data()
{
    QTest::addColumn<double>("workingCentreDistance");
    QTest::addColumn<QString>("firstReason");
    QTest::addColumn<QString>("secondReason");

    const QString byShift = QStringLiteral("coaxialByShift");
    const QString unreached = QStringLiteral("noWorkingPressureAngle");
    QTest::newRow("both reach, just above stage 2's bound") << 109.945 << byShift << byShift;
    QTest::newRow("stage 2 cannot") << 109.9 << byShift << unreached;
    QTest::newRow("stage 1 just reaches, pointed")
        << 109.24 << QStringLiteral("gearThinTip") << unreached;
    QTest::newRow("neither") << 109.2 << unreached << unreached;
}

void TestDesignFigures::unreachableWorkingCentreDistance()
{
    QFETCH(double, workingCentreDistance);
    QFETCH(QString, firstReason);
    QFETCH(QString, secondReason);

    const DefaultProject project;
    DesignSettings settings;
    settings.workingCentreDistance = workingCentreDistance;
    const CoaxialTrain train = coaxialTrain(project.analyse(tickedBestSet(), settings), settings);
    const QVector<DesignCheck> checks = coaxialChecks(train, settings);
    const QString reasons[] = {firstReason, secondReason};
    for (int s = 0; s < 2; ++s) {
        const bool reaches = reasons[s] != QLatin1String("noWorkingPressureAngle");
        const ShiftedStage &stage = train.stages[s];
        QCOMPARE(stage.reachesWorkingCentreDistance, reaches);
        QCOMPARE(std::isnan(stage.workingPressureAngle), !reaches);
        QCOMPARE(std::isnan(train.gear(2 * s).tipDiam), !reaches);
        const DesignCheck *coaxial = checkOfKey(checks, QStringLiteral("coaxial%1").arg(s + 1));
        QVERIFY(coaxial);
        QCOMPARE(coaxial->reason, reasons[s]);
        QCOMPARE(coaxial->status, reasons[s] == QLatin1String("coaxialByShift")
                                      ? CheckStatus::Pass
                                      : CheckStatus::Fail);
        QCOMPARE_NEAR(coaxial->limit, (s == 0 ? 116.25 : 117.0) * std::cos(20 * pi / 180), 1e-9);
        const DesignCheck *tip =
            checkOfKey(checks, QStringLiteral("tipThickness%1").arg(2 * s + 1));
        QVERIFY(tip);
        QCOMPARE(tip->status == CheckStatus::Unchecked, !reaches);
    }
}

// The published pair with its pinion shifted further: the tooth thins towards
// a point. s_a = d_a·(s/(m·z) + inv α - inv α_a), worked by hand.
void TestDesignFigures::tipThickness_data()
{
    QTest::addColumn<double>("pinionShift");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("tipThickness");
    QTest::addColumn<CheckStatus>("status");
    QTest::addColumn<QString>("reason");

    QTest::newRow("published shift") << 0.6 << 0.25 << 1.26408 << CheckStatus::Pass << QString();
    QTest::newRow("just above 0.25·m") << 0.8 << 0.25 << 0.76629 << CheckStatus::Pass << QString();
    QTest::newRow("thin tip") << 0.9 << 0.25 << 0.49388 << CheckStatus::Fail << "thinTip";
    QTest::newRow("thin for a stricter factor")
        << 0.8 << 0.26 << 0.76629 << CheckStatus::Fail << "thinTip";
    QTest::newRow("nearly pointed") << 1.0 << 0.25 << 0.20596 << CheckStatus::Fail << "thinTip";
    QTest::newRow("pointed") << 1.1 << 0.25 << -0.09735 << CheckStatus::Fail << "pointedTooth";
}

void TestDesignFigures::tipThickness()
{
    QFETCH(double, pinionShift);
    QFETCH(double, factor);
    QFETCH(double, tipThickness);
    QFETCH(CheckStatus, status);
    QFETCH(QString, reason);

    CoaxialTrain train;
    train.workingCentreDistance = 56.5;
    train.stages[0] = shiftStage(12, 24, 3, 56.5, pinionShift);
    train.stages[1] = shiftStage(12, 24, 3, 56.5, 0.6);
    QCOMPARE_NEAR(train.gear(0).tipThickness, tipThickness, 0.000005);
    DesignSettings settings;
    settings.tipThicknessFactor = factor;
    const QVector<DesignCheck> checks = coaxialChecks(train, settings);
    const DesignCheck *check = checkOfKey(checks, "tipThickness1");
    QVERIFY(check);
    QCOMPARE(check->limit, factor * 3);
    QCOMPARE(check->status, status);
    QCOMPARE(check->reason, reason);
    // The stage fails with the pinion named, however thin or pointed its tip.
    const DesignCheck *coaxial = checkOfKey(checks, "coaxial1");
    QVERIFY(coaxial);
    QCOMPARE(coaxial->status, status);
    QCOMPARE(coaxial->reason, status == CheckStatus::Pass ? QStringLiteral("coaxialByShift")
                                                          : QStringLiteral("gearThinTip"));
}

// Shifts that leave no sound tooth. An 8-tooth pinion at its undercut limit
// (x = 0.5321, a0 = a_w) keeps a tip of 0.0396·m. The default set at a_w 130 mm
// needs Σx 11.397 on stage 1: gear 1's root circle (47.846 mm) passes its tip
// circle (46.404 mm), though its tip is still 1.706 mm thick.
void TestDesignFigures::unsoundShifts_data()
{
    QTest::addColumn<int>("pinionTeeth");
    QTest::addColumn<double>("workingCentreDistance");
    QTest::addColumn<double>("tipThickness");
    QTest::addColumn<QString>("tipReason");
    QTest::addColumn<QString>("coaxialReason");
    QTest::addColumn<QString>("coaxialWords");

    QTest::newRow("8-tooth pinion") << 8 << 0.0 << 0.0396 * 1.5 << "thinTip"
                                    << "gearThinTip"
                                    << "roue 1 : dent trop mince en tête";
    QTest::newRow("a_w 130 mm") << 23 << 130.0 << 1.7057 << "rootBeyondTip"
                                << "gearRootBeyondTip"
                                << "roue 1 : cercle de pied au-delà du cercle de tête";
}

void TestDesignFigures::unsoundShifts()
{
    QFETCH(int, pinionTeeth);
    QFETCH(double, workingCentreDistance);
    QFETCH(double, tipThickness);
    QFETCH(QString, tipReason);
    QFETCH(QString, coaxialReason);
    QFETCH(QString, coaxialWords);

    const DefaultProject project;
    GearSet set = defaultBestSet();
    set.Z1 = pinionTeeth;
    set.Z2 = 156 - pinionTeeth; // a0 stays 117 mm
    DesignSettings settings;
    settings.workingCentreDistance = workingCentreDistance;
    const CoaxialTrain train = coaxialTrain(project.analyse(set, settings), settings);
    QCOMPARE_NEAR(train.gear(0).tipThickness, tipThickness, 0.0001);
    const QVector<DesignCheck> checks = coaxialChecks(train, settings);
    const DesignCheck *tip = checkOfKey(checks, "tipThickness1");
    QVERIFY(tip);
    QCOMPARE(tip->status, CheckStatus::Fail);
    QCOMPARE(tip->reason, tipReason);
    const DesignCheck *coaxial = checkOfKey(checks, "coaxial1");
    QVERIFY(coaxial);
    QCOMPARE(coaxial->status, CheckStatus::Fail);
    QCOMPARE(coaxial->reason, coaxialReason);
    QCOMPARE(checkReasonText(*coaxial), coaxialWords);
    // Stage 2 keeps its sound teeth.
    QCOMPARE(checkOfKey(checks, "coaxial2")->status, CheckStatus::Pass);
}

// The default project (6×36 IWRC, grade 1960) on 23/133/17/61: D = 60 + 4 mm,
// F_min = 0.356·4²·1960/1000, S = 100·9.81, four layers ending at 88 mm.
void TestDesignFigures::defaultWinch()
{
    const DefaultProject project;
    const WinchRating w = rateWinch(project.reducer.powerInputs(),
                                    project.analyse(defaultBestSet()), DesignSettings());
    QCOMPARE_NEAR(w.windingDiam, 64.0, 1e-12);
    QCOMPARE_NEAR(w.windingDiameterRatio, 16.0, 1e-12);
    // D/d = 16 is exactly M4's minimum; M5 would need 18.
    QCOMPARE(w.maxGroupByDrum, 4);
    QCOMPARE_NEAR(w.ropeBreakingForce, 11.16, 0.005);
    // Checked twice on purpose: the line above holds the figure as rounded to two decimals, this
    // one the full product 0.356·16·1960/1000.
    QCOMPARE_NEAR(w.ropeBreakingForce, 11.16416, 1e-9);
    QVERIFY(!w.breakingForceTyped);
    QCOMPARE_NEAR(w.ropePull, 981.0, 1e-9);
    QCOMPARE_NEAR(w.ropeSafety, 11.38, 0.005);
    // 11164.16/981 = 11.38 is above M8's 9.0, the highest group in the table, so the rope is no
    // obstacle to any of them.
    QCOMPARE(w.maxGroupByRope, 8);
    // Group 0 stands for no group; its origin says why. Without a typed group or a duty the
    // running time is NaN, not 0 h, which would be a real duty.
    QCOMPARE(w.group, 0);
    QCOMPARE(w.groupOrigin, GroupOrigin::NotGiven);
    QVERIFY(std::isnan(w.dailyRunningTime));
    // Worked on the last layer, 88/2 = 44 mm, where the load has the longest lever: 1.25·981·0.044
    // = 53.96 N·m at the drum, brought to the motor by the reduction 0.048194 and divided by
    // 0.9025 = 0.95².
    QCOMPARE_NEAR(w.brakeTorque, 1.25 * 981 * 0.044 * 0.048194 / 0.9025, 0.0001);
    QCOMPARE_NEAR(w.brakeTorque, 2.88, 0.005);
    QCOMPARE(w.layers, 4);
    // V: the winch at 50π·(23/133)·(17/61) rad/s winding on 88 mm, in m/min.
    QCOMPARE_NEAR(w.hoistingSpeed, 50 * pi * 23 / 133 * 17 / 61 * 0.044 * 60, 1e-9);

    const QVector<DesignCheck> checks = winchChecks(w);
    const DesignCheck *drum = checkOfKey(checks, "drumRatio");
    QVERIFY(drum);
    // Without a group there is nothing to judge against, but value and detail are still filled in:
    // the drum goes up to M4 and the rope up to M8.
    QCOMPARE(drum->status, CheckStatus::Unchecked);
    QCOMPARE(drum->reason, QStringLiteral("groupNotGiven"));
    QCOMPARE(drum->value, 16.0);
    QCOMPARE(drum->detail, 4.0);
    const DesignCheck *rope = checkOfKey(checks, "ropeSafety");
    QVERIFY(rope);
    QCOMPARE(rope->status, CheckStatus::Unchecked);
    QCOMPARE(rope->detail, 8.0);
    const DesignCheck *layers = checkOfKey(checks, "layers");
    QVERIFY(layers);
    // Layers are judged even without a group: their limit does not depend on it.
    QCOMPARE(layers->status, CheckStatus::Warning);
    QCOMPARE(layers->reason, QStringLiteral("manyLayers"));
    QCOMPARE(layers->value, 4.0);
}

// Each group's limits met exactly or but for the last digit, and missed by just
// more than the tolerance.
void TestDesignFigures::groupLimits_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<double>("drumRatio");
    QTest::addColumn<double>("ropeSafety");

    QTest::newRow("M1") << 1 << 11.2 << 3.15;
    QTest::newRow("M2") << 2 << 12.5 << 3.35;
    QTest::newRow("M3") << 3 << 14.0 << 3.55;
    QTest::newRow("M4") << 4 << 16.0 << 4.0;
    QTest::newRow("M5") << 5 << 18.0 << 4.5;
    QTest::newRow("M6") << 6 << 20.0 << 5.6;
    QTest::newRow("M7") << 7 << 22.4 << 7.1;
    QTest::newRow("M8") << 8 << 25.0 << 9.0;
}

void TestDesignFigures::groupLimits()
{
    QFETCH(int, group);
    QFETCH(double, drumRatio);
    QFETCH(double, ropeSafety);

    const auto missed = [](double limit) { return limit * (1 - 2 * limitTolerance); };
    QCOMPARE(maxGroupByDrum(drumRatio), group);
    QCOMPARE(maxGroupByDrum(std::nextafter(drumRatio, 0.0)), group);
    QCOMPARE(maxGroupByDrum(missed(drumRatio)), group - 1);
    QCOMPARE(maxGroupByRope(ropeSafety), group);
    QCOMPARE(maxGroupByRope(std::nextafter(ropeSafety, 0.0)), group);
    QCOMPARE(maxGroupByRope(missed(ropeSafety)), group - 1);
    const MechanismGroupLimits *limits = mechanismGroupLimits(group);
    QVERIFY(limits);
    QCOMPARE(limits->drumRatioMin, drumRatio);
    QCOMPARE(limits->ropeSafetyMin, ropeSafety);
}

// D/d from the power inputs: exactly 16 on the default drum, just below on a
// drum 0.01 mm smaller.
void TestDesignFigures::drumRatioBoundary_data()
{
    QTest::addColumn<double>("spoolDiam");
    QTest::addColumn<int>("mechanismGroup");
    QTest::addColumn<int>("maxGroup");
    QTest::addColumn<CheckStatus>("status");

    // The rope's centre line is what counts: (60 + 4)/4 = 16 and (59.99 + 4)/4 = 15.9975. The
    // second misses M4 and falls back to M3, whose minimum is 14.
    QTest::newRow("D/d 16, M4") << 60.0 << 4 << 4 << CheckStatus::Pass;
    QTest::newRow("D/d 16, M5") << 60.0 << 5 << 4 << CheckStatus::Fail;
    QTest::newRow("D/d 15.9975, M4") << 59.99 << 4 << 3 << CheckStatus::Fail;
    QTest::newRow("D/d 15.9975, M3") << 59.99 << 3 << 3 << CheckStatus::Pass;
    QTest::newRow("D/d 25, M8") << 96.0 << 8 << 8 << CheckStatus::Pass;
    QTest::newRow("D/d 11, below M1") << 40.0 << 1 << 0 << CheckStatus::Fail;
}

void TestDesignFigures::drumRatioBoundary()
{
    QFETCH(double, spoolDiam);
    QFETCH(int, mechanismGroup);
    QFETCH(int, maxGroup);
    QFETCH(CheckStatus, status);

    // The three inputs that drum and rope figures need are set, and the analysis is left empty:
    // D/d does not depend on the gears. The load gives the rope a pull to be rated against.
    PowerInputs power;
    power.spoolDiam = spoolDiam;
    power.cableDiam = 4;
    power.loadMass = 100;
    DesignSettings settings;
    settings.mechanismGroup = mechanismGroup;
    const WinchRating w = rateWinch(power, GearSetAnalysis(), settings);
    QCOMPARE(w.maxGroupByDrum, maxGroup);
    QCOMPARE(w.group, mechanismGroup);
    QCOMPARE(w.groupOrigin, GroupOrigin::Typed);
    const QVector<DesignCheck> checks = winchChecks(w);
    const DesignCheck *check = checkOfKey(checks, "drumRatio");
    QVERIFY(check);
    QCOMPARE(check->status, status);
    // The limit comes from the group asked for, the detail from the highest group the drum allows;
    // on D/d 16 with M5 they are 18 and 4.
    QCOMPARE(check->limit, mechanismGroupLimits(mechanismGroup)->drumRatioMin);
    QCOMPARE(check->detail, double(maxGroup));
}

// F_min = K·d²·R_r/1000 by core and grade, or typed; Z_p = 1000·F_min/S.
void TestDesignFigures::ropeFigures_data()
{
    QTest::addColumn<RopeCore>("core");
    QTest::addColumn<int>("grade");
    QTest::addColumn<double>("typed");
    QTest::addColumn<double>("breakingForce");
    QTest::addColumn<int>("maxGroup");

    QTest::newRow("IWRC 1960") << RopeCore::SteelCore << 1960 << 0.0 << 11.16416 << 8;
    QTest::newRow("IWRC 1770") << RopeCore::SteelCore << 1770 << 0.0 << 10.08192 << 8;
    QTest::newRow("FC 1960") << RopeCore::FibreCore << 1960 << 0.0 << 10.3488 << 8;
    // The weakest of the calculated ropes: 9345.6/981 = 9.53 still passes M8's 9.0, so the four
    // rows differ in force but not in group.
    QTest::newRow("FC 1770") << RopeCore::FibreCore << 1770 << 0.0 << 9.3456 << 8;
    // 5 kN on 981 N: Z_p 5.097, between M5's 4.5 and M6's 5.6.
    QTest::newRow("typed 5 kN") << RopeCore::SteelCore << 1960 << 5.0 << 5.0 << 5;
    // Around M7's 7.1 over a pull of 981 N (6.9651 kN).
    QTest::newRow("typed just above M7's limit")
        << RopeCore::FibreCore << 1770 << 6.97 << 6.97 << 7;
    QTest::newRow("typed just below M7's limit")
        << RopeCore::FibreCore << 1770 << 6.96 << 6.96 << 6;
}

void TestDesignFigures::ropeFigures()
{
    QFETCH(RopeCore, core);
    QFETCH(int, grade);
    QFETCH(double, typed);
    QFETCH(double, breakingForce);
    QFETCH(int, maxGroup);

    PowerInputs power;
    power.spoolDiam = 60;
    power.cableDiam = 4;
    power.loadMass = 100;
    DesignSettings settings;
    settings.ropeCore = core;
    settings.wireGrade = grade;
    settings.typedBreakingForce = typed;
    const WinchRating w = rateWinch(power, GearSetAnalysis(), settings);
    QCOMPARE_NEAR(w.ropeBreakingForce, breakingForce, 1e-9);
    // A typed force of 0 means that none was given: the force is then calculated from the core,
    // the grade and the diameter.
    QCOMPARE(w.breakingForceTyped, typed > 0);
    QCOMPARE_NEAR(w.ropeSafety, 1000 * breakingForce / 981, 1e-9);
    QCOMPARE(w.maxGroupByRope, maxGroup);
}

// N 10 cycles/h, T 8 h/day, H 15 m, V 10 m/min: t = 2·10·15·8/(10·60) = 4 h,
// the medium spectrum's M5 bound.
void TestDesignFigures::dutyFormula()
{
    // The values are given in the order N, H, T, V. The factor 2 counts the way up and the way
    // down of each cycle, and the 60 turns the speed per minute into one per hour.
    const double t = dailyRunningTime({10, 15, 8, 10});
    QCOMPARE_NEAR(t, 4.0, 1e-12);
    QCOMPARE(groupFromDuty(t, LoadSpectrum::Medium), 5);
    // The default drum (D/d 16) then fails M5's 18.
    WinchRating w;
    // Only the fields that the drum check reads are filled in; the others keep their defaults, and
    // the rope and layer checks made along with it are not looked at.
    w.windingDiameterRatio = 16;
    w.maxGroupByDrum = 4;
    w.group = 5;
    w.groupOrigin = GroupOrigin::FromDuty;
    const QVector<DesignCheck> checks = winchChecks(w);
    const DesignCheck *drum = checkOfKey(checks, "drumRatio");
    QVERIFY(drum);
    QCOMPARE(drum->status, CheckStatus::Fail);
    QCOMPARE(drum->limit, 18.0);
}

// FEM 9.511's table as the standard prints it: per spectrum, the group of each
// class of daily running time, closed above (0: beyond the table). Each class's
// bound is still in it; just past it (beyond the tolerance) is the next class.
void TestDesignFigures::spectrumRows_data()
{
    QTest::addColumn<LoadSpectrum>("spectrum");
    QTest::addColumn<double>("hours");
    QTest::addColumn<int>("group");

    const double bounds[] = {0.25, 0.5, 1, 2, 4, 8, 16};
    const struct {
        const char *name;
        LoadSpectrum spectrum;
        int groups[8]; // t <= 0.25, <= 0.5, <= 1, <= 2, <= 4, <= 8, <= 16, > 16 h
    } rows[] = {
        {"light", LoadSpectrum::Light, {1, 1, 2, 3, 4, 5, 6, 7}},
        {"medium", LoadSpectrum::Medium, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"heavy", LoadSpectrum::Heavy, {2, 3, 4, 5, 6, 7, 8, 0}},
        {"very heavy", LoadSpectrum::VeryHeavy, {3, 4, 5, 6, 7, 8, 0, 0}},
    };
    for (const auto &row : rows) {
        QTest::addRow("%s, 0 h", row.name) << row.spectrum << 0.0 << row.groups[0];
        for (int i = 0; i < 7; ++i) {
            QTest::addRow("%s, at %g h", row.name, bounds[i])
                << row.spectrum << bounds[i] << row.groups[i];
            QTest::addRow("%s, by rounding above %g h", row.name, bounds[i])
                << row.spectrum << std::nextafter(bounds[i], 100.0) << row.groups[i];
            QTest::addRow("%s, above %g h", row.name, bounds[i])
                << row.spectrum << bounds[i] * (1 + 2 * limitTolerance) << row.groups[i + 1];
        }
        QTest::addRow("%s, 24 h", row.name) << row.spectrum << 24.0 << row.groups[7];
    }
    QTest::newRow("no spectrum") << LoadSpectrum::NotGiven << 1.0 << 0;
}

void TestDesignFigures::spectrumRows()
{
    QFETCH(LoadSpectrum, spectrum);
    QFETCH(double, hours);
    QFETCH(int, group);

    QCOMPARE(groupFromDuty(hours, spectrum), group);
}

// The rope check by group on the default rope (Z_p 11.38), and both checks
// without a group or beyond the duty table.
void TestDesignFigures::groupChecks_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<GroupOrigin>("origin");
    QTest::addColumn<double>("ropeSafety");
    QTest::addColumn<CheckStatus>("status");
    QTest::addColumn<QString>("reason");

    QTest::newRow("M8 met") << 8 << GroupOrigin::Typed << 11.38 << CheckStatus::Pass << "upToGroup";
    QTest::newRow("M8 at its limit")
        << 8 << GroupOrigin::Typed << 9.0 << CheckStatus::Pass << "upToGroup";
    // 8.99 is just under M8's 9.0. The reason is upToGroup for a pass and for a failure alike: it
    // tells how far the rope goes, and the status tells whether that is enough.
    QTest::newRow("M8 missed") << 8 << GroupOrigin::FromDuty << 8.99 << CheckStatus::Fail
                               << "upToGroup";
    QTest::newRow("no group") << 0 << GroupOrigin::NotGiven << 11.38 << CheckStatus::Unchecked
                              << "groupNotGiven";
    // A duty beyond the table fails, while a missing group is only unchecked: in the first case
    // the service is known and no group covers it.
    QTest::newRow("outside the table")
        << 0 << GroupOrigin::OutsideTable << 11.38 << CheckStatus::Fail << "dutyOutsideTable";
}

void TestDesignFigures::groupChecks()
{
    QFETCH(int, group);
    QFETCH(GroupOrigin, origin);
    QFETCH(double, ropeSafety);
    QFETCH(CheckStatus, status);
    QFETCH(QString, reason);

    WinchRating w;
    // A ratio of 30 is above the 25 of M8, so the drum passes with any group and the rope alone
    // decides the row.
    w.windingDiameterRatio = 30;
    w.maxGroupByDrum = 8;
    w.ropeSafety = ropeSafety;
    // Derived with the real function, since a rating built by hand does not keep this field in
    // step with ropeSafety.
    w.maxGroupByRope = maxGroupByRope(ropeSafety);
    w.group = group;
    w.groupOrigin = origin;
    const QVector<DesignCheck> checks = winchChecks(w);
    const DesignCheck *rope = checkOfKey(checks, "ropeSafety");
    QVERIFY(rope);
    QCOMPARE(rope->status, status);
    QCOMPARE(rope->reason, reason);
    QCOMPARE(rope->value, ropeSafety);
    const DesignCheck *drum = checkOfKey(checks, "drumRatio");
    QVERIFY(drum);
    QCOMPARE(drum->reason, reason);
    // With a group the drum passes whatever the rope does. Without one, both checks share the same
    // status and reason, since the cause lies in the group and not in the part.
    QCOMPARE(drum->status, group ? CheckStatus::Pass : status);
}

// The group read from the duty, with V the analysis's hoisting speed on the
// last layer (19.986 m/min on the default set): t = 2·N·15·T/(V·60).
void TestDesignFigures::groupFromTheDuty()
{
    const DefaultProject project;
    const GearSetAnalysis analysis = project.analyse(defaultBestSet());
    const double speed = 50 * pi * 23 / 133 * 17 / 61 * 0.044 * 60; // [m/min]
    DesignSettings settings;
    settings.cyclesPerHour = 20;
    settings.hoursPerDay = 8;
    settings.spectrum = LoadSpectrum::Medium;
    WinchRating w = rateWinch(project.reducer.powerInputs(), analysis, settings);
    QCOMPARE_NEAR(w.dailyRunningTime, 2 * 20 * 15 * 8 / (speed * 60), 1e-9); // 4.0029 h
    QCOMPARE(w.group, 6);
    QCOMPARE(w.groupOrigin, GroupOrigin::FromDuty);

    settings.hoursPerDay = 40; // 20 h a day: M8, above the medium row's 16 h
    w = rateWinch(project.reducer.powerInputs(), analysis, settings);
    QCOMPARE(w.group, 8);
    settings.spectrum = LoadSpectrum::VeryHeavy; // beyond the very heavy row's 8 h
    w = rateWinch(project.reducer.powerInputs(), analysis, settings);
    QCOMPARE(w.groupOrigin, GroupOrigin::OutsideTable);
    QCOMPARE(checkOfKey(winchChecks(w), "drumRatio")->status, CheckStatus::Fail);
    settings.spectrum = LoadSpectrum::Medium;

    settings.mechanismGroup = 2; // a typed group stands over the duty
    w = rateWinch(project.reducer.powerInputs(), analysis, settings);
    QCOMPARE(w.group, 2);
    QCOMPARE(w.groupOrigin, GroupOrigin::Typed);
    QCOMPARE(checkOfKey(winchChecks(w), "drumRatio")->status, CheckStatus::Pass);

    settings.mechanismGroup = 0;
    settings.spectrum = LoadSpectrum::NotGiven; // t is still given, but no group
    w = rateWinch(project.reducer.powerInputs(), analysis, settings);
    QVERIFY(!std::isnan(w.dailyRunningTime));
    QCOMPARE(w.groupOrigin, GroupOrigin::NotGiven);
}

// A heavy duty of 14.9 h a day on a 96 mm drum (D/d 25) with the default rope
// (Z_p 11.38): FEM 9.511 puts it in M8, which both meet.
void TestDesignFigures::heavyDutyInM8()
{
    Reducer reducer;
    reducer.calcPower(550, 1500, 100, 1.5, 15, 4, 80, 96);
    reducer.actGearsInput(17, 250, 0.5, 5, 0.5, 250, 5, 14, 25, 35, true);
    const GearSetAnalysis analysis =
        analyseGearSet(reducer.powerInputs(), reducer.powerChain(), reducer.gearSearchInputs(),
                       defaultBestSet(), workingCentreDistance(defaultBestSet(), DesignSettings()));
    const double speed = analysis.layers.last().ropeSpeed * 60; // [m/min]
    DesignSettings settings;
    settings.spectrum = LoadSpectrum::Heavy;
    settings.hoursPerDay = 16;
    settings.cyclesPerHour = 14.9 * speed * 60 / (2 * 15 * 16); // t = 2·N·H·T/(V·60)
    const WinchRating w = rateWinch(reducer.powerInputs(), analysis, settings);
    QCOMPARE_NEAR(w.dailyRunningTime, 14.9, 1e-9);
    QCOMPARE(w.group, 8);
    QCOMPARE(w.groupOrigin, GroupOrigin::FromDuty);
    QCOMPARE_NEAR(w.windingDiameterRatio, 25.0, 1e-12);
    const QVector<DesignCheck> checks = winchChecks(w);
    for (const char *key : {"drumRatio", "ropeSafety"}) {
        const DesignCheck *check = checkOfKey(checks, key);
        QVERIFY2(check, key);
        QCOMPARE(check->status, CheckStatus::Pass);
        QCOMPARE(check->reason, QStringLiteral("upToGroup"));
    }
}

// Three layers wind well; a fourth warns.
void TestDesignFigures::layers()
{
    // 13.57 m fit on three layers, 19.10 m on four.
    for (const auto &[height, layers, status] :
         {std::tuple{13.5, 3, CheckStatus::Pass}, std::tuple{13.6, 4, CheckStatus::Warning}}) {
        // A project per height, since the length of rope to wind is fixed when the power inputs
        // are given. The two heights lie on either side of the 13.57 m that three layers hold.
        const DefaultProject project(height);
        const WinchRating w = rateWinch(project.reducer.powerInputs(),
                                        project.analyse(defaultBestSet()), DesignSettings());
        QCOMPARE(w.layers, layers);
        QCOMPARE(checkOfKey(winchChecks(w), "layers")->status, status);
    }
}

// Without a group the checks still say how far the drum and the rope go.
void TestDesignFigures::checkWords()
{
    const DefaultProject project;
    const GearSetAnalysis analysis = project.analyse(defaultBestSet());
    const QVector<DesignCheck> checks =
        winchChecks(rateWinch(project.reducer.powerInputs(), analysis, DesignSettings()));
    const DesignCheck *drum = checkOfKey(checks, "drumRatio");
    QCOMPARE(checkCaption(*drum), QStringLiteral("Enroulement du tambour D/d"));
    QCOMPARE(checkValueText(*drum), QStringLiteral("16.0"));
    QCOMPARE(checkReasonText(*drum),
             QStringLiteral("convient jusqu'au groupe M4 ; groupe de mécanisme non renseigné"));
    QCOMPARE(checkReasonText(*checkOfKey(checks, "ropeSafety")),
             QStringLiteral("convient jusqu'au groupe M8 ; groupe de mécanisme non renseigné"));
    DesignCheck none = *drum;
    none.detail = 0;
    none.reason = QStringLiteral("upToGroup");
    QCOMPARE(checkReasonText(none), QStringLiteral("convient à aucun groupe"));

    const QVector<DesignCheck> shifted =
        coaxialChecks(coaxialTrain(project.analyse(tickedBestSet()), DesignSettings()));
    const DesignCheck *coaxial = checkOfKey(shifted, "coaxial1");
    QCOMPARE(checkCaption(*coaxial),
             QStringLiteral("Étage 1 à l'entraxe a_w (minimal atteignable : a0·cos α)"));
    QCOMPARE(checkReasonText(*coaxial), QStringLiteral("coaxial par déport, Σx = 0.5119"));
    QCOMPARE(checkCaption(*checkOfKey(shifted, "tipThickness3")),
             QStringLiteral("Épaisseur en tête de la roue 3 (s_a)"));

    // From m_B 1.2 up K_B is 1: a raised minimum is missed without a factor.
    DesignCheck rim;
    rim.reason = QStringLiteral("belowRimMinimum");
    rim.detail = 0;
    QCOMPARE(checkReasonText(rim), QStringLiteral("jante sous le minimum demandé"));
    rim.reason = QStringLiteral("rimFactor");
    rim.detail = 1.4105638773008013;
    QCOMPARE(checkReasonText(rim), QStringLiteral("jante mince : facteur de jante K_B = 1.411"));

    WinchRating winch;
    winch.group = 5;
    winch.groupOrigin = GroupOrigin::FromDuty;
    const WinchFigure &group = figureOfKey(winchFigures, "group");
    QCOMPARE(winchFigureText(winch, group), QStringLiteral("M5 (d'après le service)"));
    winch.groupOrigin = GroupOrigin::OutsideTable;
    QCOMPARE(winchFigureText(winch, group), QStringLiteral("hors tableau"));
    QCOMPARE(groupName(0), QStringLiteral("aucun"));
}

// The checks not made, grouped by why in the order of their first check; a
// reason without a cause of its own is said in the check's remark.
void TestDesignFigures::verdictLine()
{
    using S = CheckStatus;
    DesignReview review;
    review.checks = {
        {"bending1", 0, 1, S::Unchecked, CheckReason::outsideLewisTable},
        {"drumRatio", 16, qQNaN(), S::Unchecked, CheckReason::groupNotGiven, 4},
        {"contactSafety2", qQNaN(), 1, S::Unchecked, RatingReason::materialNotGiven},
        {"bending3", 0, 1, S::Unchecked, CheckReason::outsideLewisTable},
        {"layers", 4, 3, S::Warning, CheckReason::manyLayers},
    };
    review.verdict = verdictOf(review.checks);
    QCOMPARE(review.verdict.status(), VerdictStatus::Incomplete);
    QCOMPARE(verdictStatusKey(review.verdict.status()), "incomplete");
    QCOMPARE(verdictSummary(review),
             QStringLiteral("Bilan : incomplet — avertissement : Couches de câble sur le tambour "
                            "; non vérifié (facteur de Lewis hors table, moins de 12 dents) : "
                            "Flexion de la roue 1 (Rpe/σF, recherche), Flexion de la roue 3 "
                            "(Rpe/σF, recherche) ; non vérifié (groupe de mécanisme non "
                            "renseigné) : Enroulement du tambour D/d ; non vérifié (matériau non "
                            "renseigné) : Sécurité à la pression de contact de la roue 2 (S_H, "
                            "ISO 6336) ; 0 non "
                            "conforme, 1 avertissement, 0 conforme, 4 non vérifiés"));

    review.checks.append({"rimBackup2", 1, 1.2, S::Fail, CheckReason::rimFactor, 1.1});
    review.verdict = verdictOf(review.checks);
    QCOMPARE(verdictStatusKey(review.verdict.status()), "fails");
    QVERIFY(verdictSummary(review).startsWith(
        QStringLiteral("Bilan : non conforme — en défaut : Jante sous la rainure de la roue 2 "
                       "(m_B) ; avertissement : ")));

    review.checks = {{"layers", 4, 3, S::Warning, CheckReason::manyLayers}};
    review.verdict = verdictOf(review.checks);
    QCOMPARE(verdictStatusKey(review.verdict.status()), "conforms");
    QCOMPARE(verdictSummary(review),
             QStringLiteral("Bilan : conforme — avertissement : Couches de câble sur le tambour "
                            "; 0 non conforme, 1 avertissement, 0 conforme, 0 non vérifié"));
}

// The counts that end the verdict line, each word in the singular below two.
void TestDesignFigures::verdictCounts_data()
{
    QTest::addColumn<int>("each"); // checks of each status
    QTest::addColumn<QString>("counts");

    QTest::newRow("none") << 0 << "0 non conforme, 0 avertissement, 0 conforme, 0 non vérifié";
    QTest::newRow("one") << 1 << "1 non conforme, 1 avertissement, 1 conforme, 1 non vérifié";
    QTest::newRow("two") << 2 << "2 non conformes, 2 avertissements, 2 conformes, 2 non vérifiés";
}

void TestDesignFigures::verdictCounts()
{
    QFETCH(int, each);
    QFETCH(QString, counts);

    using S = CheckStatus;
    DesignReview review;
    for (int i = 0; i < each; ++i) {
        review.checks.append({"layers", 4, 3, S::Warning, CheckReason::manyLayers});
        review.checks.append({"rimBackup2", 1, 1.2, S::Fail, CheckReason::rimFactor, 1.1});
        review.checks.append({"rimBackup1", 2, 1.2, S::Pass});
        review.checks.append({"bending1", 0, 1, S::Unchecked, CheckReason::outsideLewisTable});
    }
    review.verdict = verdictOf(review.checks);
    const QString line = verdictSummary(review);
    QVERIFY2(line.endsWith((each > 0 ? QStringLiteral(" ; ") : QStringLiteral(" — ")) + counts),
             qPrintable(line));
}

// Only a finished search's set, with the inputs it was found with, is the most compact one.
void TestDesignFigures::originSentence_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("hasGearSet");
    QTest::addColumn<bool>("searchRunning");
    QTest::addColumn<QString>("sentence");

    const int search = int(GearSetSource::Search);
    QTest::newRow("search found a set")
        << search << true << false
        << "Le plus compact des jeux qui passent tous les critères de la recherche (plus petite "
           "somme des quatre rayons primitifs).";
    QTest::newRow("search found none")
        << search << false << false
        << "La dernière recherche n'a trouvé aucun jeu qui passe tous ses critères.";
    QTest::newRow("search running, a set so far")
        << search << true << true
        << "Recherche en cours : meilleur jeu trouvé jusqu'ici, résultat provisoire.";
    QTest::newRow("search running, none so far")
        << search << false << true << "Recherche en cours : aucun jeu trouvé jusqu'ici.";
    QTest::newRow("project without a set")
        << int(GearSetSource::Project) << false << false
        << "Le projet chargé ne contient aucun jeu d'engrenages.";
    QTest::newRow("nothing yet") << int(GearSetSource::None) << false << false
                                 << "Aucun jeu d'engrenages n'est retenu.";
}

void TestDesignFigures::originSentence()
{
    QFETCH(int, source);
    QFETCH(bool, hasGearSet);
    QFETCH(bool, searchRunning);
    QFETCH(QString, sentence);

    GearSetOrigin origin;
    origin.source = GearSetSource(source);
    origin.hasGearSet = hasGearSet;
    origin.searchRunning = searchRunning;
    QCOMPARE(gearSetOriginText(origin), sentence);
    QCOMPARE(origin.isCurrentSearchResult(),
             sentence.startsWith(QStringLiteral("Le plus compact")));
}

// ISO 54: 3 is series I, 3.5 series II, 6.5 neither.
void TestDesignFigures::moduleFilter_data()
{
    QTest::addColumn<double>("m2");
    QTest::addColumn<bool>("seriesI");
    QTest::addColumn<bool>("seriesIAndII");

    QTest::newRow("3") << 3.0 << true << true;
    QTest::newRow("3.5") << 3.5 << false << true;
    QTest::newRow("6.5") << 6.5 << false << false;
}

void TestDesignFigures::moduleFilter()
{
    QFETCH(double, m2);
    QFETCH(bool, seriesI);
    QFETCH(bool, seriesIAndII);

    GearSet set = defaultBestSet();
    set.m2 = m2;
    QVERIFY(modulesAllowed(set, ModuleChoice::All));
    QCOMPARE(modulesAllowed(set, ModuleChoice::SeriesI), seriesI);
    QCOMPARE(modulesAllowed(set, ModuleChoice::SeriesIAndII), seriesIAndII);

    // The filtered list keeps the order and stops at its count.
    Alternative standard;
    standard.gears = defaultBestSet();
    Alternative tested;
    tested.gears = set;
    // The tested set comes first, followed by three that pass. If it is allowed it must stay first
    // in the result; if not, the next one moves up. Either way more than two sets qualify, so the
    // count of 2 really cuts the list.
    const QVector<Alternative> list = {tested, standard, standard, standard};
    const QVector<Alternative> kept = alternativesWithModules(list, ModuleChoice::SeriesI, 2);
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept[0].gears.m2, seriesI ? m2 : 3.0);
}

// No window is needed, so the tests run under a core application; the moc output for the class
// above has to be included in this same source file.
QTEST_GUILESS_MAIN(TestDesignFigures)
#include "tst_designfigures.moc"
