// The search for conforming sets against the complete ordered list of alternatives, each
// reviewed, on seeded projects; and the form's defaults.

#include "conformingsearch.h"
#include "formdefaults.h"
#include "literalalternatives.h"
#include "profileshift.h"
#include "reducer.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <random>

namespace {
const double pi = 3.141592653589793;

// What a row draws its projects from.
struct ProjectDraw {
    int span;             // of the teeth
    double strictness;    // the share of settings drawn above their default
    double tipFactor;     // for every project, 0 to draw it
    double typedShift;    // the chance of a typed pinion shift on each stage
    int leastTeeth;       // Zmin for every project, -1 to draw it
    double bendingSafety; // the least Lewis safety for every project, 0 to leave its default
};

// A project drawn from a seed whose literal enumeration stays quick: few teeth, few modules.
class ProjectMaker
{
public:
    explicit ProjectMaker(quint64 seed) : random(seed) {}

    double uniform(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(random);
    }
    int integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(double p) { return uniform(0, 1) < p; }
    template <typename T> T pick(std::initializer_list<T> values)
    {
        return values.begin()[integer(0, int(values.size()) - 1)];
    }

    // Teeth over `span` at most, modules on the half-millimetre grid or in tenths, a ratio the
    // teeth can reach, settings anywhere in their ranges and a material now and then.
    DesignBasis project(const ProjectDraw &draw)
    {
        const int span = draw.span;
        const double strictness = draw.strictness;
        PowerInputs power = formPowerInputs();
        power.motorPwr = std::exp(uniform(std::log(50.0), std::log(2000.0)));
        power.loadMass = std::exp(uniform(std::log(5.0), std::log(500.0)));
        power.cableDiam = uniform(2, 10);
        power.spoolWidth = uniform(30, 150);
        power.spoolDiam = uniform(30, 150);
        GearSearchInputs g = formGearSearchInputs();
        g.Zmin = draw.leastTeeth >= 0 ? draw.leastTeeth : integer(8, 30);
        g.Zmax = g.Zmin + integer(span / 2, span);
        g.mMin = chance(0.7) ? integer(1, 6) * 0.5 : integer(5, 40) / 10.0;
        g.mMax = g.mMin + 0.5 * integer(0, 3);
        g.rpe = integer(300, 2000);
        g.gearsAlignTolerance = pick({0.0, 0.25, 1.0, uniform(0, 10)});
        g.considerAlignTolerance = chance(0.5);
        for (double *bore : {&g.motorAxisDiam, &g.lsDiam, &g.wAxisDiam})
            *bore = chance(0.8) ? std::round(uniform(0, 20) * 4) / 4 : uniform(0, 65);
        Reducer reducer;
        reducer.calcPower(power);
        // The motor speed that gives a ratio the teeth can reach, with pinions of 8 teeth at least.
        const double reachable = std::pow(std::max(g.Zmin, 8) / double(g.Zmax - 1), 2);
        power.motorSpeed = 1;
        reducer.calcPower(power);
        power.motorSpeed = reducer.powerChain().winch.outputFreq * 60 /
                           (2 * pi * std::min(1.0, reachable * uniform(1.2, 4)));
        reducer.calcPower(power);
        reducer.actGearsInput(g);

        DesignSettings s;
        s.rimBackupMin = chance(strictness) ? uniform(1.2, 3.5) : uniform(0.1, 1.2);
        s.contactRatioMin = chance(strictness) ? uniform(1.2, 1.9) : uniform(1, 1.2);
        s.tipThicknessFactor = chance(strictness) ? uniform(0.25, 0.5) : uniform(0, 0.25);
        if (draw.tipFactor > 0)
            s.tipThicknessFactor = draw.tipFactor;
        if (chance(0.3))
            s.workingCentreDistance = uniform(0, 300);
        s.conformingModules =
            pick({ModuleChoice::All, ModuleChoice::SeriesI, ModuleChoice::SeriesIAndII});
        if (chance(0.4)) {
            for (GearCapacitySettings &gear : s.gears) {
                gear.material = GearMaterialChoice(integer(1, 5));
                gear.contactLimit = uniform(300, 1500);
                gear.bendingEndurance = uniform(200, 1000);
            }
        }
        if (draw.typedShift > 0) {
            for (std::optional<double> *shift : {&s.pinionShift1, &s.pinionShift2})
                if (chance(draw.typedShift))
                    *shift = uniform(-0.5, 1);
        }
        if (draw.bendingSafety > 0)
            s.bendingSafetyMin = draw.bendingSafety;
        reducer.setDesignSettings(s);
        return reducer.designBasis();
    }

    std::mt19937_64 random;
};

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameSet(const GearSet &g, const GearSet &h)
{
    return g.Z1 == h.Z1 && g.Z2 == h.Z2 && g.Z3 == h.Z3 && g.Z4 == h.Z4 && sameBits(g.m1, h.m1) &&
           sameBits(g.m2, h.m2) && sameBits(g.k1, h.k1) && sameBits(g.k2, h.k2) &&
           sameBits(g.r1, h.r1) && sameBits(g.r2, h.r2) && sameBits(g.r3, h.r3) &&
           sameBits(g.r4, h.r4) && sameBits(g.b12, h.b12) && sameBits(g.b34, h.b34) &&
           sameBits(g.calculatedReducRatio, h.calculatedReducRatio);
}
} // namespace

class TestConforming : public QObject
{
    Q_OBJECT

private slots:
    void againstBruteForce_data();
    void againstBruteForce();
    void formDefaults();
    void stopWhenAsked();
};

void TestConforming::againstBruteForce_data()
{
    QTest::addColumn<int>("cases");
    QTest::addColumn<int>("span");          // of the teeth
    QTest::addColumn<double>("strictness"); // the share of settings drawn above their default
    // Cases that each row must draw, so that the comparison covers them: alternatives of which
    // none conforms, and a first conforming set beyond the 1000th alternative.
    QTest::addColumn<int>("leastNone");
    QTest::addColumn<int>("leastFar");
    // A tip thickness factor for every project, 0 to draw it: a tip of a module, which no
    // 20° full-depth tooth has, rejects every set on the train's own checks; 0.84 of a module
    // only wheels shifted back from a small pinion reach, and then their pinion is too thin;
    // an unshifted 20-tooth gear's own puts sets right at the limit.
    QTest::addColumn<double>("tipFactor");
    QTest::addColumn<double>("typedShift"); // the chance of a typed pinion shift per stage
    // Zmin for every project, -1 to draw it: pinions from 0 or 1 tooth, far below any that may
    // lead a stage, and 0.8 of a module, which only gears of some 80 teeth or more reach.
    QTest::addColumn<int>("leastTeeth");
    // The least Lewis safety for every project, 0 to leave its default: above what the search's
    // own strength test ensures, it refuses the sets of the fewest teeth or smallest modules.
    QTest::addColumn<double>("bendingSafety");

    const double tipOf20 = shiftedGear(20, 20, 1, 0, 20, 0).tipThickness;
    QTest::newRow("settings about their defaults")
        << 150 << 40 << 0.2 << 20 << 1 << 0.0 << 0.0 << -1 << 0.0;
    QTest::newRow("demanding settings") << 100 << 40 << 0.7 << 20 << 0 << 0.0 << 0.0 << -1 << 0.0;
    QTest::newRow("demanding settings, more teeth")
        << 40 << 90 << 0.8 << 5 << 1 << 0.0 << 0.0 << -1 << 0.0;
    QTest::newRow("demanding settings, many teeth")
        << 20 << 140 << 0.9 << 3 << 1 << 0.0 << 0.0 << -1 << 0.0;
    QTest::newRow("tips of a module") << 20 << 40 << 0.5 << 15 << 0 << 1.0 << 0.0 << -1 << 0.0;
    QTest::newRow("tips of half a module") << 30 << 40 << 0.2 << 0 << 0 << 0.5 << 0.0 << -1 << 0.0;
    QTest::newRow("tips of 0.84 module") << 20 << 40 << 0.5 << 15 << 0 << 0.84 << 0.0 << -1 << 0.0;
    QTest::newRow("tips of 0.7 module, many teeth")
        << 10 << 140 << 0.5 << 5 << 0 << 0.7 << 0.0 << -1 << 0.0;
    QTest::newRow("tips of an unshifted 20-tooth gear")
        << 40 << 20 << 0.5 << 5 << 0 << tipOf20 << 0.0 << -1 << 0.0;
    QTest::newRow("few teeth, undercut") << 40 << 8 << 0.2 << 5 << 0 << 0.0 << 0.0 << -1 << 0.0;
    QTest::newRow("typed pinion shifts") << 40 << 40 << 0.5 << 5 << 0 << 0.0 << 0.6 << -1 << 0.0;
    QTest::newRow("pinions from 0 teeth") << 150 << 40 << 0.0 << 40 << 0 << 0.0 << 0.0 << 0 << 0.0;
    QTest::newRow("pinions from 1 tooth") << 150 << 60 << 0.1 << 40 << 0 << 0.0 << 0.0 << 1 << 0.0;
    QTest::newRow("tips of 0.8 module, many teeth")
        << 10 << 220 << 0.0 << 5 << 0 << 0.8 << 0.0 << -1 << 0.0;
    QTest::newRow("weak in bending, pinions from 12")
        << 45 << 40 << 0.0 << 0 << 0 << 0.0 << 0.0 << 12 << 3.0;
    QTest::newRow("weaker in bending, pinions from 20")
        << 45 << 60 << 0.0 << 0 << 0 << 0.0 << 0.0 << 20 << 4.0;
}

void TestConforming::againstBruteForce()
{
    QFETCH(int, cases);
    QFETCH(int, span);
    QFETCH(double, strictness);
    QFETCH(int, leastNone);
    QFETCH(int, leastFar);
    QFETCH(double, tipFactor);
    QFETCH(double, typedShift);
    QFETCH(int, leastTeeth);
    QFETCH(double, bendingSafety);

    int none = 0;
    int far = 0;
    for (int i = 0; i < cases; ++i) {
        const quint64 seed = quint64(span) * 1000003 + quint64(strictness * 100) * 7919 + i;
        ProjectMaker make(seed);
        const DesignBasis basis =
            make.project({span, strictness, tipFactor, typedShift, leastTeeth, bendingSafety});
        const int count = make.pick({1, 3, 30});
        const QVector<ReviewedAlternative> all = literalReviewedAlternatives(basis);
        QVector<Alternative> expected;
        int firstRank = 0;
        for (int rank = 0; rank < all.size() && expected.size() < count; ++rank) {
            if (!all[rank].conforms)
                continue;
            if (expected.isEmpty())
                firstRank = rank + 1;
            expected.append(all[rank].alternative);
        }
        const QVector<Alternative> found = findConformingSets(basis, count);
        QVERIFY2(found.size() == expected.size(),
                 qPrintable(QStringLiteral("seed %1: %2 sets instead of %3")
                                .arg(seed)
                                .arg(found.size())
                                .arg(expected.size())));
        for (int n = 0; n < found.size(); ++n)
            QVERIFY2(sameSet(found[n].gears, expected[n].gears) &&
                         sameBits(found[n].radiusSum, expected[n].radiusSum),
                     qPrintable(QStringLiteral("seed %1: set %2 differs").arg(seed).arg(n)));
        none += !all.isEmpty() && expected.isEmpty();
        far += firstRank > 1000;
    }
    QVERIFY2(
        none >= leastNone && far >= leastFar,
        qPrintable(QStringLiteral("%1 without a conforming set, %2 far down").arg(none).arg(far)));
}

// On the form's defaults the most compact set, 23/133/17/61, fails gear 3's rim backup: the
// conforming one is the first alternative that fails no check of the gears.
void TestConforming::formDefaults()
{
    Reducer reducer;
    reducer.calcPower(formPowerInputs());
    reducer.actGearsInput(formGearSearchInputs());
    const QVector<Alternative> found = findConformingSets(reducer.designBasis(), 1);
    QCOMPARE(found.size(), 1);
    const QVector<Alternative> plain = reducer.alternatives(20);
    const DesignReview first = reducer.designReview(plain[0].gears);
    QCOMPARE(first.checks[checkKeys().indexOf(QStringLiteral("rimBackup3"))].status,
             CheckStatus::Fail);
    int rank = 0;
    while (rank < plain.size() && !sameSet(plain[rank].gears, found[0].gears)) {
        QVERIFY(failsGearCheck(reducer.designReview(plain[rank].gears).checks));
        ++rank;
    }
    QVERIFY(rank > 0 && rank < plain.size());
    QVERIFY(!failsGearCheck(reducer.designReview(found[0].gears).checks));
    const GearSet &g = found[0].gears;
    QCOMPARE(QList<double>({double(g.Z1), double(g.Z2), double(g.Z3), double(g.Z4), g.m1, g.m2}),
             QList<double>({25, 140, 21, 78, 1.5, 2.5}));
}

void TestConforming::stopWhenAsked()
{
    Reducer reducer;
    reducer.calcPower(formPowerInputs());
    reducer.actGearsInput(formGearSearchInputs());
    bool stopped = false;
    int calls = 0;
    findConformingSets(
        reducer.designBasis(), 1000, [&calls](qint64, qint64) { return ++calls < 3; }, &stopped);
    QVERIFY(stopped);
    QCOMPARE(calls, 3);
}

QTEST_GUILESS_MAIN(TestConforming)
#include "tst_conforming.moc"
