#include "reducer.h"

#include "projectfile.h"
#include "projectsections.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTextStream>

#include <cmath>
#include <limits>

namespace {
constexpr double pi = 3.141592653589793;
constexpr double gravity = 9.81;
} // namespace

Reducer::Reducer(QObject *parent) : QObject(parent) {}

Reducer::~Reducer() = default;

void Reducer::calcPower(double ImotorPwr, double ImotorSpeed, double IloadMass, double IsafetyCoef,
                        double IloadHeight, double IcableDiam, double IspoolWidth,
                        double IspoolDiam)
{
    PowerInputs inputs = powerInputs();
    inputs.motorPwr = ImotorPwr;
    inputs.motorSpeed = ImotorSpeed;
    inputs.loadMass = IloadMass;
    inputs.safetyCoef = IsafetyCoef;
    inputs.loadHeight = IloadHeight;
    inputs.cableDiam = IcableDiam;
    inputs.spoolWidth = IspoolWidth;
    inputs.spoolDiam = IspoolDiam;
    calcPower(inputs);
}

void Reducer::calcPower(const PowerInputs &inputs)
{
    motorPwr = inputs.motorPwr;
    motorSpeed = inputs.motorSpeed;
    loadMass = inputs.loadMass;
    safetyCoef = inputs.safetyCoef;
    loadHeight = inputs.loadHeight;
    cableDiam = inputs.cableDiam;
    spoolWidth = inputs.spoolWidth;
    spoolDiam = inputs.spoolDiam;

    calcLoadMass = loadMass * safetyCoef;
    loadWeight = calcLoadMass * gravity;
    wPwr = motorPwr * stageEfficiency * stageEfficiency; // what is left after both stages
    computeMaxSpoolRad();
    // The load acts at the radius of the last layer of cable.
    wRatedTorque = maxSpoolRad * loadWeight * 0.001;
    wOutputFreq = wPwr / wRatedTorque;
    mSOutputFreq = motorSpeed * 2 * pi / 60;
    totalReduc = wOutputFreq / mSOutputFreq;
    mSPwr = motorPwr;
    mSInputFreq = mSOutputFreq;
    mSRatedTorque = motorPwr / mSOutputFreq;
    mSReducRatio = mSOutputFreq / mSOutputFreq;
    lSPwr = motorPwr * stageEfficiency;
    // Both stages take the same share of the total ratio.
    lSReducRatio = std::sqrt(totalReduc);
    lSInputFreq = mSOutputFreq;
    lSOutputFreq = mSOutputFreq * lSReducRatio;
    // The motor's full power over the low shaft's speed: the strength check of
    // the first stage is sized on this torque.
    lSRatedTorque = motorPwr / lSOutputFreq;
    wInputFreq = lSOutputFreq;
    wReducRatio = wOutputFreq / wInputFreq;

    emit actVerifGearsExpectedValues(gearsAlignTolerance, totalReduc);
}

// The cable for the whole lifting height is wound in layers of equal turns;
// what matters is the centre radius of the layer on which the winding ends.
double Reducer::computeMaxSpoolRad()
{
    const double turnsPerLayer = spoolWidth / cableDiam;
    double layerDiam = spoolDiam + cableDiam;
    double woundLength = turnsPerLayer * (layerDiam * pi);
    qDebug().nospace() << "START " << '\n' << woundLength;

    if (turnsPerLayer == 0 && loadHeight * 1000 > woundLength) {
        // A drum without width holds no cable at all, however many layers.
        maxSpoolRad = std::numeric_limits<double>::infinity();
        qDebug() << maxSpoolRad;
        return maxSpoolRad;
    }
    // A cable of diameter -0 (what a spin box makes of -0.01) gives -inf turns
    // per layer and a wound length that never grows: like a diameter of 0, the
    // first layer then holds it all.
    while (std::isfinite(woundLength) && loadHeight * 1000 > woundLength) {
        layerDiam = layerDiam + 2 * cableDiam;
        woundLength = woundLength + layerDiam * pi * turnsPerLayer;
        qDebug() << woundLength;
    }
    maxSpoolRad = layerDiam * 0.5;
    qDebug() << maxSpoolRad;
    return maxSpoolRad;
}

void Reducer::actGearsInput(int IZmin, int IZmax, double ImMin, double ImMax, double ImStep,
                            int Irpe, double IgearsAlignTolerance, double ImotorAxisDiam,
                            double IlsDiam, double IwAxisDiam, bool IconsiderAlignTolerance)
{
    GearSearchInputs inputs;
    inputs.Zmin = IZmin;
    inputs.Zmax = IZmax;
    inputs.mMin = ImMin;
    inputs.mMax = ImMax;
    inputs.mStep = ImStep;
    inputs.rpe = Irpe;
    inputs.gearsAlignTolerance = IgearsAlignTolerance;
    inputs.motorAxisDiam = ImotorAxisDiam;
    inputs.lsDiam = IlsDiam;
    inputs.wAxisDiam = IwAxisDiam;
    inputs.considerAlignTolerance = IconsiderAlignTolerance;
    actGearsInput(inputs);
}

void Reducer::actGearsInput(const GearSearchInputs &inputs)
{
    Zmin = inputs.Zmin;
    Zmax = inputs.Zmax;
    mMin = inputs.mMin;
    mMax = inputs.mMax;
    mStep = inputs.mStep;
    rpe = inputs.rpe;
    gearsAlignTolerance = inputs.gearsAlignTolerance;
    motorAxisDiam = inputs.motorAxisDiam;
    lsDiam = inputs.lsDiam;
    wAxisDiam = inputs.wAxisDiam;
    considerAlignTolerance = inputs.considerAlignTolerance;
    emit actVerifGearsExpectedValues(gearsAlignTolerance, totalReduc);
}

PowerInputs Reducer::powerInputs() const
{
    PowerInputs inputs;
    inputs.motorPwr = motorPwr;
    inputs.motorSpeed = motorSpeed;
    inputs.loadMass = loadMass;
    inputs.safetyCoef = safetyCoef;
    inputs.loadHeight = loadHeight;
    inputs.cableDiam = cableDiam;
    inputs.spoolWidth = spoolWidth;
    inputs.spoolDiam = spoolDiam;
    return inputs;
}

PowerChain Reducer::powerChain() const
{
    PowerChain chain;
    chain.motorShaft.pwr = mSPwr;
    chain.motorShaft.inputFreq = mSInputFreq;
    chain.motorShaft.outputFreq = mSOutputFreq;
    chain.motorShaft.reducRatio = mSReducRatio;
    chain.motorShaft.ratedTorque = mSRatedTorque;
    chain.lowShaft.pwr = lSPwr;
    chain.lowShaft.inputFreq = lSInputFreq;
    chain.lowShaft.outputFreq = lSOutputFreq;
    chain.lowShaft.reducRatio = lSReducRatio;
    chain.lowShaft.ratedTorque = lSRatedTorque;
    chain.winch.pwr = wPwr;
    chain.winch.inputFreq = wInputFreq;
    chain.winch.outputFreq = wOutputFreq;
    chain.winch.reducRatio = wReducRatio;
    chain.winch.ratedTorque = wRatedTorque;
    chain.calcLoadMass = calcLoadMass;
    chain.loadWeight = loadWeight;
    chain.maxSpoolRad = maxSpoolRad;
    chain.totalReduc = totalReduc;
    return chain;
}

GearSearchInputs Reducer::gearSearchInputs() const
{
    GearSearchInputs inputs;
    inputs.Zmin = Zmin;
    inputs.Zmax = Zmax;
    inputs.mMin = mMin;
    inputs.mMax = mMax;
    inputs.mStep = mStep;
    inputs.rpe = rpe;
    inputs.gearsAlignTolerance = gearsAlignTolerance;
    inputs.motorAxisDiam = motorAxisDiam;
    inputs.lsDiam = lsDiam;
    inputs.wAxisDiam = wAxisDiam;
    inputs.considerAlignTolerance = considerAlignTolerance;
    return inputs;
}

GearSet Reducer::bestGearSet() const
{
    GearSet set;
    set.Z1 = Z1;
    set.Z2 = Z2;
    set.Z3 = Z3;
    set.Z4 = Z4;
    set.m1 = m1;
    set.m2 = m2;
    set.k1 = k1;
    set.k2 = k2;
    set.r1 = r1;
    set.r2 = r2;
    set.r3 = r3;
    set.r4 = r4;
    set.minM1 = minM1;
    set.minM2 = minM2;
    set.b12 = faceWidth(1);
    set.b34 = faceWidth(2);
    set.calculatedReducRatio = calculatedReducRatio;
    return set;
}

TypedGearSet Reducer::typedGearSet() const
{
    TypedGearSet typed;
    typed.Z1 = int(verifZ1);
    typed.Z2 = int(verifZ2);
    typed.Z3 = int(verifZ3);
    typed.Z4 = int(verifZ4);
    return typed;
}

void Reducer::useGearSet(const GearSet &set)
{
    storeGearSet(set);
    announce(set);
    actVerifGearsInput(typedGearSet());
}

// The face widths are not kept: they follow from the coefficients and modules.
void Reducer::storeGearSet(const GearSet &set)
{
    Z1 = set.Z1;
    Z2 = set.Z2;
    Z3 = set.Z3;
    Z4 = set.Z4;
    m1 = set.m1;
    m2 = set.m2;
    k1 = set.k1;
    k2 = set.k2;
    r1 = set.r1;
    r2 = set.r2;
    r3 = set.r3;
    r4 = set.r4;
    minM1 = set.minM1;
    minM2 = set.minM2;
    calculatedReducRatio = set.calculatedReducRatio;
}

// The one place that lays a gear set out as the signal's values, and the one
// that takes it back.
void Reducer::announce(const GearSet &set)
{
    emit actGearsResult(set.Z1, set.Z2, set.Z3, set.Z4, set.m1, set.m2, set.minM1, set.minM2,
                        set.b12, set.b34, set.calculatedReducRatio, set.r1, set.r2, set.r3, set.r4);
}

GearSet Reducer::announcedGearSet(int Z1, int Z2, int Z3, int Z4, double m1, double m2,
                                  double minM1, double minM2, double b12, double b34,
                                  double calculatedReducRatio, double r1, double r2, double r3,
                                  double r4)
{
    GearSet set;
    set.Z1 = Z1;
    set.Z2 = Z2;
    set.Z3 = Z3;
    set.Z4 = Z4;
    set.m1 = m1;
    set.m2 = m2;
    set.minM1 = minM1;
    set.minM2 = minM2;
    set.b12 = b12;
    set.b34 = b34;
    set.calculatedReducRatio = calculatedReducRatio;
    set.r1 = r1;
    set.r2 = r2;
    set.r3 = r3;
    set.r4 = r4;
    return set;
}

void Reducer::calcGears()
{
    GearSearch search;
    calcGears([&search](int wheel4, const GearSearchInputs &inputs, const PowerChain &chain,
                        GearSet &best, const GearSearch::Accepted &accepted) {
        search.searchWheel(wheel4, inputs, chain, best, accepted);
    });
}

void Reducer::calcGears(const GearSearch::WheelSearch &searchWheel)
{
    stopRequested = false;
    r1 = r2 = r3 = r4 = 1000.0;
    Z1 = Z2 = Z3 = Z4 = Zmax + 10;
    m1 = m2 = k1 = k2 = 0;
    emit update_PB_gearsCalcRange(Zmin, Zmax - 1);
    announce(GearSet());

    // Events run between outer steps only, so no slot changes an input, a
    // torque or the ratio within one: each step reads them afresh, and a power
    // input or a project loaded during a search takes effect from the next.
    for (int wheel4 = Zmin; wheel4 < Zmax; ++wheel4) {
        emit update_PB_gearsCalcValue(wheel4);
        QCoreApplication::processEvents();
        if (stopRequested)
            break;
        GearSet best = bestGearSet();
        searchWheel(wheel4, gearSearchInputs(), powerChain(), best, [this](const GearSet &set) {
            storeGearSet(set);
            announce(set);
        });
    }

    // A best set whose whole-number ratio exceeds the target is the start
    // marker: nothing was accepted, so the display goes back to zeros.
    const qint64 numerator = qint64(Z1) * Z3;
    const qint64 denominator = qint64(Z2) * Z4;
    if (denominator == 0 || double(numerator / denominator) > totalReduc)
        announce(GearSet());
    emit gearsCalcEnded();
}

void Reducer::stopGearsCalc()
{
    stopRequested = true;
}

void Reducer::actVerifGearsInput(int IZ1, int IZ2, int IZ3, int IZ4)
{
    TypedGearSet typed;
    typed.Z1 = IZ1;
    typed.Z2 = IZ2;
    typed.Z3 = IZ3;
    typed.Z4 = IZ4;
    actVerifGearsInput(typed);
}

void Reducer::actVerifGearsInput(const TypedGearSet &typed)
{
    verifZ1 = typed.Z1;
    verifZ2 = typed.Z2;
    verifZ3 = typed.Z3;
    verifZ4 = typed.Z4;
    const double q = (verifZ1 * verifZ3) / (verifZ2 * verifZ4);
    // Positive when the second stage has the larger centre distance.
    const double d = ((verifZ4 * m2 / 2 + verifZ3 * m2 / 2) - verifZ1 * m1 / 2) - verifZ2 * m1 / 2;
    emit actVerifGearsGotValues(d, q, std::abs(d) <= gearsAlignTolerance, q <= totalReduc);
}

double Reducer::faceWidth(int stage) const
{
    return stage == 1 ? ::faceWidth(k1, m1) : ::faceWidth(k2, m2);
}

void Reducer::writeProjectOutput(QTextStream &out) const
{
    writeProjectResults(out, bestGearSet());
}

void Reducer::applyProjectOutput(const QString &text)
{
    useGearSet(readProjectResults(text));
}

void Reducer::loadProject(const ProjectInputValues &inputs, const QString &text)
{
    calcPower(inputs.power);
    actGearsInput(inputs.gearSearch);
    actVerifGearsInput(inputs.typedGears);
    applyProjectOutput(text);
}

ProjectWrite Reducer::saveProject(const QString &fileName, const ProjectInputValues &inputs,
                                  QString *reason) const
{
    return writeProjectFile(
        fileName,
        [&](QTextStream &out) {
            writeProjectInputs(out, inputs);
            writeProjectOutput(out);
        },
        ProjectWriteMode::Replace, reason);
}

void Reducer::saveProjectOutput(QString saveName)
{
    const ProjectWrite written = writeProjectFile(
        saveName, [this](QTextStream &out) { writeProjectOutput(out); }, ProjectWriteMode::Append);
    if (written == ProjectWrite::OpenFailed)
        emit projectFileError(tr("Impossible d'ouvrir le fichier\n") + saveName);
    else if (written == ProjectWrite::WriteFailed)
        emit projectFileError(tr("Impossible d'écrire le fichier\n") + saveName);
}

void Reducer::loadProjectOutput(QString saveName)
{
    QString text;
    if (!readProjectFile(saveName, &text)) {
        emit projectFileError(tr("Impossible d'ouvrir le fichier #4\n") + saveName);
        return;
    }
    applyProjectOutput(text);
}
