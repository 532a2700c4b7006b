#include "figuretables.h"
#include "formdefaults.h"
#include "literalsearch.h"
#include "projectsections.h"
#include "reducer.h"
#include "reducerinspector.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <iterator>
#include <limits>

namespace {
const double inf = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// Equal as the number formatting would show them: both not a number, the same
// infinity, or finite and within a relative 1e-6.
bool sameFigure(double actual, double expected)
{
    if (std::isnan(expected))
        return std::isnan(actual);
    if (std::isinf(expected))
        return actual == expected;
    return std::abs(actual - expected) <= 1e-6 * std::max(1.0, std::abs(expected));
}

void calcDefaultPower(Reducer &reducer)
{
    reducer.calcPower(formPowerInputs());
}

double radiusSum(const GearSet &set)
{
    return set.r1 + set.r2 + set.r3 + set.r4;
}

bool isZeros(const GearSet &set)
{
    for (const ProjectResult &result : projectResults) {
        if (result.field.get(set) != 0)
            return false;
    }
    return true;
}

// Every gear set that the engine announces.
struct GearSets {
    explicit GearSets(const Reducer &reducer)
    {
        reducer.connectGearSets(&reducer, [this](const GearSet &set) { sets.append(set); });
    }
    QList<GearSet> sets;
};

QList<int> intArguments(const QSignalSpy &spy, int index = 0)
{
    QList<int> values;
    for (const QList<QVariant> &arguments : spy)
        values.append(arguments.at(index).toInt());
    return values;
}

// A lifting height in m whose length in mm is exactly `length`.
double heightFor(double length)
{
    double height = length / 1000;
    while (height * 1000 < length)
        height = std::nextafter(height, length);
    while (height * 1000 > length)
        height = std::nextafter(height, 0.0);
    return height;
}

QList<int> range(int from, int to)
{
    QList<int> values;
    for (int value = from; value <= to; ++value)
        values.append(value);
    return values;
}
} // namespace

class TestEngine : public QObject
{
    Q_OBJECT

private slots:
    void freshEngine();
    void gearSetFiguresReadTheirFields();
    void defaultPowerChain();
    void powerChainZeros_data();
    void powerChainZeros();
    void winding_data();
    void winding();
    void keywayDepth_data();
    void keywayDepth();
    void verification_data();
    void verification();
    void gearInputsOnlyStore();
    void defaultSearch_data();
    void defaultSearch();
    void searchEdges_data();
    void searchEdges();
    void searchEndWithZeroBestSet();
    void searchStopsWhenAsked();
};

// The outputs' table against the project file's: every field of a set once,
// each under the key that the file gives it.
void TestEngine::gearSetFiguresReadTheirFields()
{
    GearSet set;
    QHash<QString, double> written;
    for (const ProjectResult &result : projectResults) {
        const double value = written.size() + 1 + (result.field.toothCount ? 0 : 0.25);
        result.field.set(set, value);
        written.insert(QLatin1String(result.key), value);
    }
    QSet<QString> keys;
    for (const GearSetFigure &figure : gearSetFigures) {
        const QString key = QLatin1String(figure.key);
        QVERIFY2(written.contains(key), figure.key);
        QVERIFY2(!keys.contains(key), figure.key);
        keys.insert(key);
        QCOMPARE(figure.field.get(set), written.value(key));
        QCOMPARE(figure.field.toothCount, figure.decimals == 0);
    }
    QCOMPARE(keys.size(), written.size());
}

void TestEngine::freshEngine()
{
    Reducer reducer;
    QCOMPARE(reducer.getMotorPwr(), 0.0);
    QCOMPARE(reducer.getTotalReduc(), 0.0);
    QCOMPARE(reducer.getMaxSpoolRad(), 0.0);
    const GearSet best = reducer.bestGearSet();
    QCOMPARE(best.Z1, 999990);
    QCOMPARE(best.Z4, 999990);
    QCOMPARE(best.r1, 999.0);
    QCOMPARE(best.r4, 999.0);
    QCOMPARE(best.m1, 0.0);
    QCOMPARE(QList<double>(std::begin(GearSearch::widthCoefs), std::end(GearSearch::widthCoefs)),
             QList<double>({0.01, 0.006}));
}

void TestEngine::defaultPowerChain()
{
    Reducer reducer;
    QSignalSpy expected(&reducer, &Reducer::actVerifGearsExpectedValues);
    calcDefaultPower(reducer);

    QCOMPARE(reducer.getMaxSpoolRad(), 44.0);
    QCOMPARE(reducer.getCalcLoadMass(), 150.0);
    QCOMPARE(reducer.getLoadWeight(), 1471.5);
    QCOMPARE(reducer.getLSPwr(), 550 * 0.95);
    QCOMPARE(reducer.getWPwr(), 550 * 0.95 * 0.95);
    QCOMPARE(reducer.getMSPwr(), 550.0);
    QCOMPARE(reducer.getMSReducRatio(), 1.0);

    // Bit for bit what the formulas give, read left to right.
    const double pi = 3.141592653589793;
    const double wRatedTorque = 44.0 * 1471.5 * 0.001;
    const double wOutputFreq = 550 * 0.95 * 0.95 / wRatedTorque;
    const double mSOutputFreq = 1500.0 * 2 * pi / 60;
    const double totalReduc = wOutputFreq / mSOutputFreq;
    const double lSOutputFreq = mSOutputFreq * std::sqrt(totalReduc);
    QCOMPARE(reducer.getWRatedTorque(), wRatedTorque);
    QCOMPARE(reducer.getWOutputFreq(), wOutputFreq);
    QCOMPARE(reducer.getMSOutputFreq(), mSOutputFreq);
    QCOMPARE(reducer.getMSInputFreq(), mSOutputFreq);
    QCOMPARE(reducer.getLSInputFreq(), mSOutputFreq);
    QCOMPARE(reducer.getTotalReduc(), totalReduc);
    QCOMPARE(reducer.getLSReducRatio(), std::sqrt(totalReduc));
    QCOMPARE(reducer.getLSOutputFreq(), lSOutputFreq);
    QCOMPARE(reducer.getWInputFreq(), lSOutputFreq);
    QCOMPARE(reducer.getLSRatedTorque(), 550 / lSOutputFreq);
    QCOMPARE(reducer.getMSRatedTorque(), 550 / mSOutputFreq);
    QCOMPARE(reducer.getWReducRatio(), wOutputFreq / lSOutputFreq);

    // And the figures of the worked example.
    QVERIFY(sameFigure(reducer.getWRatedTorque(), 64.746));
    QVERIFY(std::abs(reducer.getWOutputFreq() - 7.666497) < 1e-6);
    QVERIFY(std::abs(reducer.getMSOutputFreq() - 157.079633) < 1e-6);
    QVERIFY(std::abs(reducer.getTotalReduc() - 0.0488064) < 1e-7);
    QVERIFY(std::abs(reducer.getLSReducRatio() - 0.220922) < 1e-6);
    QVERIFY(std::abs(reducer.getWReducRatio() - 0.220922) < 1e-6);
    QVERIFY(std::abs(reducer.getLSOutputFreq() - 34.702313) < 1e-6);
    QVERIFY(std::abs(reducer.getLSRatedTorque() - 15.849088) < 1e-6);
    QVERIFY(std::abs(reducer.getMSRatedTorque() - 3.501409) < 1e-6);

    QCOMPARE(expected.count(), 1);
    QCOMPARE(expected.at(0).at(0).toDouble(), 0.0); // no gear inputs handed over yet
    QCOMPARE(expected.at(0).at(1).toDouble(), totalReduc);
}

void TestEngine::powerChainZeros_data()
{
    QTest::addColumn<double>("motorPwr");
    QTest::addColumn<double>("motorSpeed");
    QTest::addColumn<double>("loadHeight");
    QTest::addColumn<double>("cableDiam");
    QTest::addColumn<double>("spoolWidth");
    QTest::addColumn<double>("maxSpoolRad");
    QTest::addColumn<double>("totalReduc");
    QTest::addColumn<double>("lSRatedTorque");
    QTest::addColumn<double>("mSReducRatio");

    // The first layer holds any length: half the drum diameter.
    QTest::newRow("cable 0") << 550.0 << 1500.0 << 15.0 << 0.0 << 80.0 << 30.0 << 0.071583 << 13.087
                             << 1.0;
    // A spin box rounds -0.01 to -0: -inf turns per layer, the same first layer.
    QTest::newRow("cable -0") << 550.0 << 1500.0 << 15.0 << -0.0 << 80.0 << 30.0 << 0.071583
                              << 13.087 << 1.0;
    QTest::newRow("height 0") << 550.0 << 1500.0 << 0.0 << 4.0 << 80.0 << 32.0 << 0.067109 << 13.516
                              << 1.0;
    // No drum holds the cable: an infinite radius, and IEEE arithmetic after it.
    QTest::newRow("drum width 0") << 550.0 << 1500.0 << 15.0 << 4.0 << 0.0 << inf << 0.0 << inf
                                  << 1.0;
    QTest::newRow("motor speed 0")
        << 550.0 << 0.0 << 15.0 << 4.0 << 80.0 << 44.0 << inf << notANumber << notANumber;
    QTest::newRow("motor power 0")
        << 0.0 << 1500.0 << 15.0 << 4.0 << 80.0 << 44.0 << 0.0 << notANumber << 1.0;
}

void TestEngine::powerChainZeros()
{
    QFETCH(double, motorPwr);
    QFETCH(double, motorSpeed);
    QFETCH(double, loadHeight);
    QFETCH(double, cableDiam);
    QFETCH(double, spoolWidth);
    QFETCH(double, maxSpoolRad);
    QFETCH(double, totalReduc);
    QFETCH(double, lSRatedTorque);
    QFETCH(double, mSReducRatio);

    Reducer reducer;
    reducer.calcPower(motorPwr, motorSpeed, 100, 1.5, loadHeight, cableDiam, spoolWidth, 60);
    QCOMPARE(reducer.getMaxSpoolRad(), maxSpoolRad);
    QVERIFY2(std::isinf(totalReduc) || std::abs(reducer.getTotalReduc() - totalReduc) < 1e-5,
             qPrintable(QString::number(reducer.getTotalReduc())));
    QVERIFY2(std::isnan(lSRatedTorque) || std::isinf(lSRatedTorque)
                 ? sameFigure(reducer.getLSRatedTorque(), lSRatedTorque)
                 : std::abs(reducer.getLSRatedTorque() - lSRatedTorque) < 0.01,
             qPrintable(QString::number(reducer.getLSRatedTorque())));
    QVERIFY(sameFigure(reducer.getMSReducRatio(), mSReducRatio));
}

void TestEngine::winding_data()
{
    QTest::addColumn<double>("loadHeight");
    QTest::addColumn<double>("maxSpoolRad");

    const double pi = 3.141592653589793;
    // 20 turns a layer on a 60 mm drum with a 4 mm cable: layers of 64, 72, 80 mm.
    const double firstLayer = 20 * (64 * pi);
    const double twoLayers = firstLayer + 72 * pi * 20;
    QTest::newRow("exactly the first layer ends there") << heightFor(firstLayer) << 32.0;
    QTest::newRow("a little more takes a second layer") << (firstLayer + 1) / 1000 << 36.0;
    QTest::newRow("exactly two layers") << heightFor(twoLayers) << 36.0;
    QTest::newRow("fourth layer") << 15.0 << 44.0;
}

void TestEngine::winding()
{
    QFETCH(double, loadHeight);
    QFETCH(double, maxSpoolRad);

    Reducer reducer;
    reducer.calcPower(550, 1500, 100, 1.5, loadHeight, 4, 80, 60);
    QCOMPARE(reducer.getMaxSpoolRad(), maxSpoolRad);
    // Every extra layer adds two cable diameters to the first layer's.
    QCOMPARE(std::fmod(reducer.getMaxSpoolRad() - 32.0, 4.0), 0.0);
}

void TestEngine::keywayDepth_data()
{
    QTest::addColumn<double>("bore");
    QTest::addColumn<double>("depth");

    QTest::newRow("5.99") << 5.99 << -1.0;
    QTest::newRow("6") << 6.0 << 0.8;
    QTest::newRow("8") << 8.0 << 0.8;
    QTest::newRow("8.01") << 8.01 << 1.2;
    QTest::newRow("10") << 10.0 << 1.5;
    QTest::newRow("11.99") << 11.99 << 1.5;
    QTest::newRow("12") << 12.0 << 2.0;
    QTest::newRow("17") << 17.0 << 2.5;
    QTest::newRow("22") << 22.0 << 3.0;
    QTest::newRow("44") << 44.0 << 3.5;
    QTest::newRow("50") << 50.0 << 4.0;
    QTest::newRow("64.99") << 64.99 << 4.0;
    QTest::newRow("65") << 65.0 << -1.0;
    QTest::newRow("0") << 0.0 << -1.0;
    QTest::newRow("nan") << notANumber << -1.0;
}

void TestEngine::keywayDepth()
{
    QFETCH(double, bore);
    QFETCH(double, depth);
    QCOMPARE(GearSearch::keywayDepth(bore), depth);
}

void TestEngine::verification_data()
{
    QTest::addColumn<double>("m1");
    QTest::addColumn<double>("m2");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<QList<int>>("teeth");
    QTest::addColumn<double>("difference");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("alignOk");
    QTest::addColumn<bool>("ratioOk");

    QTest::newRow("exact ratio, aligned")
        << 2.0 << 2.5 << 5.0 << QList<int>{30, 60, 12, 60} << 0.0 << 0.1 << true << true;
    QTest::newRow("ratio above target") << 2.0 << 2.5 << 5.0 << QList<int>{30, 60, 13, 60} << 1.25
                                        << 13 * 30.0 / 3600 << true << false;
    QTest::newRow("difference keeps its sign") << 2.0 << 2.5 << 5.0 << QList<int>{30, 60, 11, 60}
                                               << -1.25 << 11 * 30.0 / 3600 << true << true;
    QTest::newRow("tolerance 0, not aligned") << 2.0 << 2.5 << 0.0 << QList<int>{30, 60, 13, 60}
                                              << 1.25 << 13 * 30.0 / 3600 << false << false;
    QTest::newRow("tolerance 0, aligned")
        << 2.0 << 2.5 << 0.0 << QList<int>{30, 60, 12, 60} << 0.0 << 0.1 << true << true;
    QTest::newRow("no modules yet") << 0.0 << 0.0 << 0.0 << QList<int>{30, 60, 13, 60} << 0.0
                                    << 13 * 30.0 / 3600 << true << false;
    QTest::newRow("zero counts") << 2.0 << 2.5 << 5.0 << QList<int>{0, 0, 0, 0} << 0.0 << notANumber
                                 << true << false;
    QTest::newRow("zero wheel") << 2.0 << 2.5 << 5.0 << QList<int>{30, 60, 12, 0} << -75.0 << inf
                                << false << false;
}

void TestEngine::verification()
{
    QFETCH(double, m1);
    QFETCH(double, m2);
    QFETCH(double, tolerance);
    QFETCH(QList<int>, teeth);
    QFETCH(double, difference);
    QFETCH(double, ratio);
    QFETCH(bool, alignOk);
    QFETCH(bool, ratioOk);

    Reducer reducer;
    GearSet modules;
    modules.m1 = m1;
    modules.m2 = m2;
    reducer.useGearSet(modules);
    GearSearchInputs inputs;
    inputs.gearsAlignTolerance = tolerance;
    reducer.actGearsInput(inputs);
    ReducerInspector(reducer).totalReduc() = 0.1;
    QSignalSpy got(&reducer, &Reducer::actVerifGearsGotValues);
    reducer.actVerifGearsInput(teeth[0], teeth[1], teeth[2], teeth[3]);

    QCOMPARE(got.count(), 1);
    QVERIFY(sameFigure(got.at(0).at(0).toDouble(), difference));
    QVERIFY(sameFigure(got.at(0).at(1).toDouble(), ratio));
    QCOMPARE(got.at(0).at(2).toBool(), alignOk);
    QCOMPARE(got.at(0).at(3).toBool(), ratioOk);
    QCOMPARE(reducer.typedGearSet().Z1, teeth[0]);
}

void TestEngine::gearInputsOnlyStore()
{
    Reducer reducer;
    calcDefaultPower(reducer);
    QSignalSpy expected(&reducer, &Reducer::actVerifGearsExpectedValues);
    QSignalSpy results(&reducer, &Reducer::actGearsResult);
    reducer.actGearsInput(formGearSearchInputs());
    QCOMPARE(results.count(), 0);
    QCOMPARE(expected.count(), 1);
    QCOMPARE(expected.at(0).at(0).toDouble(), 5.0);
    QCOMPARE(expected.at(0).at(1).toDouble(), reducer.getTotalReduc());
}

void TestEngine::defaultSearch_data()
{
    QTest::addColumn<bool>("considerTolerance");
    QTest::addColumn<QList<double>>("sums");
    QTest::addColumn<int>("Z2");
    QTest::addColumn<double>("ratio");

    QTest::newRow("centre distances equal")
        << false << QList<double>{315, 315, 292.5, 292.5, 280, 280, 280, 280, 262.5, 262.5, 234}
        << 133 << 391.0 / 8113;
    QTest::newRow("within the tolerance") << true << QList<double>{} << 132 << 0.048559;
}

void TestEngine::defaultSearch()
{
    QFETCH(bool, considerTolerance);
    QFETCH(QList<double>, sums);
    QFETCH(int, Z2);
    QFETCH(double, ratio);

    Reducer reducer;
    calcDefaultPower(reducer);
    GearSearchInputs inputs = formGearSearchInputs();
    inputs.considerAlignTolerance = considerTolerance;
    reducer.actGearsInput(inputs);
    QSignalSpy rangeSpy(&reducer, &Reducer::update_PB_gearsCalcRange);
    QSignalSpy progress(&reducer, &Reducer::update_PB_gearsCalcValue);
    GearSets announced(reducer);
    QSignalSpy ended(&reducer, &Reducer::gearsCalcEnded);
    reducer.calcGears();

    QCOMPARE(rangeSpy.count(), 1);
    QCOMPARE(rangeSpy.at(0), QList<QVariant>({17, 249}));
    QCOMPARE(intArguments(progress), range(17, 249));
    QCOMPARE(ended.count(), 1);

    const QList<GearSet> &results = announced.sets;
    QVERIFY(isZeros(results.first()));
    const GearSet last = results.last();
    if (!sums.isEmpty()) {
        QCOMPARE(results.count(), sums.count() + 1);
        for (int i = 0; i < sums.count(); ++i)
            QCOMPARE(radiusSum(results[i + 1]), sums[i]);
        // Of the four coefficient pairs of one geometry the last one that
        // passes wins the tie: the fourth 280 has 0.006 on both stages.
        QCOMPARE(results[8].b12, 0.006 * results[8].m1 * 1000);
        QCOMPARE(results[8].b34, 0.006 * results[8].m2 * 1000);
    }

    QCOMPARE(last.Z1, 23);
    QCOMPARE(last.Z2, Z2);
    QCOMPARE(last.Z3, 17);
    QCOMPARE(last.Z4, 61);
    QCOMPARE(last.m1, 1.5);
    QCOMPARE(last.m2, 3.0);
    QCOMPARE(last.b12, 15.0);
    QCOMPARE(last.b34, 30.0);
    QCOMPARE(last.r1, 17.25);
    QCOMPARE(last.r2, Z2 * 0.75);
    QCOMPARE(last.r3, 25.5);
    QCOMPARE(last.r4, 91.5);
    QVERIFY(std::abs(last.calculatedReducRatio - ratio) < 1e-6);
    QVERIFY(std::abs(last.minM1 - 1.4456) < 1e-4);
    QVERIFY(std::abs(last.minM2 - 2.5559) < 1e-4);
    const GearSet best = reducer.bestGearSet();
    QCOMPARE(best.Z2, Z2);
    QCOMPARE(best.k1, 0.01);
    QCOMPARE(best.k2, 0.01);
    QCOMPARE(best.minM1, last.minM1);
    QCOMPARE(best.calculatedReducRatio, last.calculatedReducRatio);
}

void TestEngine::searchEdges_data()
{
    QTest::addColumn<int>("Zmin");
    QTest::addColumn<int>("Zmax");
    QTest::addColumn<double>("mMin");
    QTest::addColumn<double>("mMax");
    QTest::addColumn<double>("mStep");
    QTest::addColumn<int>("rpe");
    QTest::addColumn<QList<int>>("progress");
    QTest::addColumn<bool>("accepts");
    QTest::addColumn<double>("lastModule");

    QTest::newRow("one outer step")
        << 17 << 18 << 0.5 << 5.0 << 0.5 << 250 << QList<int>{17} << false << 5.0;
    QTest::newRow("Zmin equal to Zmax")
        << 40 << 40 << 0.5 << 5.0 << 0.5 << 250 << QList<int>{} << false << 0.0;
    QTest::newRow("Zmin above Zmax")
        << 50 << 40 << 0.5 << 5.0 << 0.5 << 250 << QList<int>{} << false << 0.0;
    QTest::newRow("modules cut to tenths")
        << 17 << 150 << 1.25 << 2.49 << 0.5 << 250 << range(17, 149) << true << 2.2;
    QTest::newRow("minimum module above maximum")
        << 17 << 60 << 3.0 << 2.0 << 0.5 << 250 << range(17, 59) << false << 0.0;
    QTest::newRow("module step ignored")
        << 17 << 150 << 1.25 << 2.49 << 0.0 << 250 << range(17, 149) << true << 2.2;
    QTest::newRow("rpe 0") << 17 << 60 << 0.5 << 5.0 << 0.5 << 0 << range(17, 59) << false << 5.0;
}

void TestEngine::searchEdges()
{
    QFETCH(int, Zmin);
    QFETCH(int, Zmax);
    QFETCH(double, mMin);
    QFETCH(double, mMax);
    QFETCH(double, mStep);
    QFETCH(int, rpe);
    QFETCH(QList<int>, progress);
    QFETCH(bool, accepts);
    QFETCH(double, lastModule);

    Reducer reducer;
    calcDefaultPower(reducer);
    reducer.actGearsInput(Zmin, Zmax, mMin, mMax, mStep, rpe, 5, 14, 25, 35, false);
    QSignalSpy rangeSpy(&reducer, &Reducer::update_PB_gearsCalcRange);
    QSignalSpy progressSpy(&reducer, &Reducer::update_PB_gearsCalcValue);
    QSignalSpy resultSpy(&reducer, &Reducer::actGearsResult);
    GearSets announced(reducer);
    QSignalSpy ended(&reducer, &Reducer::gearsCalcEnded);
    reducer.calcGears();

    QCOMPARE(rangeSpy.at(0), QList<QVariant>({Zmin, Zmax - 1}));
    QCOMPARE(intArguments(progressSpy), progress);
    QCOMPARE(ended.count(), 1);
    const QList<GearSet> &results = announced.sets;
    QVERIFY(isZeros(results.first()));

    // The literal search tries the modules up to lastModule, and accepts what the engine accepts.
    Reducer reference;
    calcDefaultPower(reference);
    reference.actGearsInput(Zmin, Zmax, mMin, mMax, mStep, rpe, 5, 14, 25, 35, false);
    QSignalSpy referenceResults(&reference, &Reducer::actGearsResult);
    const LiteralSearchTrace trace = literalCalcGears(reference);
    QCOMPARE(trace.lastM1, lastModule);
    QCOMPARE(trace.lastM2, lastModule);
    QCOMPARE(QList<QList<QVariant>>(resultSpy), QList<QList<QVariant>>(referenceResults));
    if (accepts) {
        QVERIFY(results.count() > 1);
        QVERIFY(!isZeros(results.last()));
        for (const GearSet &result : results.mid(1)) {
            QVERIFY(QList<double>({1.2, 1.7, 2.2}).contains(result.m1));
            QVERIFY(QList<double>({1.2, 1.7, 2.2}).contains(result.m2));
        }
    } else {
        // Nothing accepted: the start markers stay and zeros are sent again.
        QCOMPARE(results.count(), 2);
        QVERIFY(isZeros(results.last()));
        QCOMPARE(reducer.bestGearSet().Z1, Zmax + 10);
        QCOMPARE(reducer.bestGearSet().r1, 1000.0);
    }
}

void TestEngine::searchEndWithZeroBestSet()
{
    // A project loaded during a search may leave a best set with zero teeth;
    // the end of the search must not divide by it.
    Reducer reducer;
    calcDefaultPower(reducer);
    reducer.actGearsInput(17, 19, 0.5, 1, 0.5, 250, 5, 14, 25, 35, false);
    GearSets announced(reducer);
    connect(&reducer, &Reducer::update_PB_gearsCalcValue, &reducer,
            [&] { reducer.applyProjectOutput(QStringLiteral("Z1=5;Z2=0;Z3=5;Z4=7;")); });
    reducer.calcGears();
    QCOMPARE(reducer.bestGearSet().Z2, 0);
    QVERIFY(isZeros(announced.sets.last()));
}

void TestEngine::searchStopsWhenAsked()
{
    Reducer reducer;
    calcDefaultPower(reducer);
    reducer.actGearsInput(17, 250, 0.5, 5, 0.5, 250, 5, 14, 25, 35, false);
    QSignalSpy progress(&reducer, &Reducer::update_PB_gearsCalcValue);
    QSignalSpy ended(&reducer, &Reducer::gearsCalcEnded);
    connect(&reducer, &Reducer::update_PB_gearsCalcValue, &reducer, [&](int value) {
        if (value == 20)
            reducer.stopGearsCalc();
    });
    reducer.calcGears();
    QCOMPARE(intArguments(progress), range(17, 20));
    QCOMPARE(ended.count(), 1);
}

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
