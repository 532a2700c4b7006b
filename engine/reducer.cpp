#include "reducer.h"

#include "projectfile.h"

#include <QDebug>
#include <QTextStream>

#include <cmath>
#include <limits>

namespace {
constexpr double pi = 3.141592653589793;
constexpr double gravity = 9.81;
} // namespace

Reducer::Reducer(QObject *parent) : QObject(parent)
{
    widthCoefs.append(0.01);
    widthCoefs.append(0.006);
}

Reducer::~Reducer() = default;

void Reducer::calcPower(double ImotorPwr, double ImotorSpeed, double IloadMass, double IsafetyCoef,
                        double IloadHeight, double IcableDiam, double IspoolWidth,
                        double IspoolDiam)
{
    motorPwr = ImotorPwr;
    motorSpeed = ImotorSpeed;
    loadMass = IloadMass;
    safetyCoef = IsafetyCoef;
    loadHeight = IloadHeight;
    cableDiam = IcableDiam;
    spoolWidth = IspoolWidth;
    spoolDiam = IspoolDiam;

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
    Zmin = IZmin;
    Zmax = IZmax;
    mMin = ImMin;
    mMax = ImMax;
    mStep = ImStep;
    rpe = Irpe;
    gearsAlignTolerance = IgearsAlignTolerance;
    motorAxisDiam = ImotorAxisDiam;
    lsDiam = IlsDiam;
    wAxisDiam = IwAxisDiam;
    considerAlignTolerance = IconsiderAlignTolerance;
    emit actVerifGearsExpectedValues(gearsAlignTolerance, totalReduc);
}

PowerInputs Reducer::powerInputs() const
{
    return {motorPwr,   motorSpeed, loadMass,   safetyCoef,
            loadHeight, cableDiam,  spoolWidth, spoolDiam};
}

PowerChain Reducer::powerChain() const
{
    PowerChain chain;
    chain.motorShaft = {mSPwr, mSInputFreq, mSOutputFreq, mSReducRatio, mSRatedTorque};
    chain.lowShaft = {lSPwr, lSInputFreq, lSOutputFreq, lSReducRatio, lSRatedTorque};
    chain.winch = {wPwr, wInputFreq, wOutputFreq, wReducRatio, wRatedTorque};
    chain.calcLoadMass = calcLoadMass;
    chain.loadWeight = loadWeight;
    chain.maxSpoolRad = maxSpoolRad;
    chain.totalReduc = totalReduc;
    return chain;
}

GearSearchInputs Reducer::gearSearchInputs() const
{
    return {Zmin,
            Zmax,
            mMin,
            mMax,
            mStep,
            rpe,
            gearsAlignTolerance,
            motorAxisDiam,
            lsDiam,
            wAxisDiam,
            considerAlignTolerance};
}

GearSet Reducer::bestGearSet() const
{
    return {Z1,
            Z2,
            Z3,
            Z4,
            m1,
            m2,
            k1,
            k2,
            r1,
            r2,
            r3,
            r4,
            minM1,
            minM2,
            faceWidth(1),
            faceWidth(2),
            calculatedReducRatio};
}

AlternativesInputs Reducer::alternativesInputs() const
{
    return {gearSearchInputs(), totalReduc,       lSRatedTorque, wRatedTorque,
            pressureAngle,      minWallThickness, widthCoefs};
}

QVector<Alternative> Reducer::alternatives(int count, const AlternativesProgress &progress,
                                           bool *stopped) const
{
    return findAlternatives(alternativesInputs(), count, progress, stopped);
}

TypedGearSet Reducer::typedGearSet() const
{
    return {int(verifZ1), int(verifZ2), int(verifZ3), int(verifZ4)};
}

void Reducer::useGearSet(const GearSet &set)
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
    emit actGearsResult(Z1, Z2, Z3, Z4, m1, m2, minM1, minM2, set.b12, set.b34,
                        calculatedReducRatio, r1, r2, r3, r4);
    actVerifGearsInput(int(verifZ1), int(verifZ2), int(verifZ3), int(verifZ4));
}

double Reducer::keywayDepth(double D)
{
    if (!(D >= 6.0))
        return -1.0; // below the table, or not a number
    if (D <= 8.0)
        return 0.8; // the smallest band includes both of its ends
    static const struct {
        double below;
        double depth;
    } bands[] = {{10.0, 1.2}, {12.0, 1.5}, {17.0, 2.0}, {22.0, 2.5},
                 {44.0, 3.0}, {50.0, 3.5}, {65.0, 4.0}};
    for (const auto &band : bands) {
        if (D < band.below)
            return band.depth;
    }
    return -1.0;
}

void Reducer::stopGearsCalc()
{
    stopRequested = true;
}

void Reducer::actVerifGearsInput(int IZ1, int IZ2, int IZ3, int IZ4)
{
    verifZ1 = IZ1;
    verifZ2 = IZ2;
    verifZ3 = IZ3;
    verifZ4 = IZ4;
    const double q = (verifZ1 * verifZ3) / (verifZ2 * verifZ4);
    // Positive when the second stage has the larger centre distance.
    const double d = ((verifZ4 * m2 / 2 + verifZ3 * m2 / 2) - verifZ1 * m1 / 2) - verifZ2 * m1 / 2;
    emit actVerifGearsGotValues(d, q, std::abs(d) <= gearsAlignTolerance, q <= totalReduc);
}

// The results section, one row per entry in file order. b12 and b34 are not
// held: they are derived from a coefficient and a module when written, and
// taken from the file as they stand when read.
const Reducer::ResultEntry Reducer::resultEntries[17] = {
    {"Z1", &Reducer::Z1, nullptr, 0},
    {"r1", nullptr, &Reducer::r1, 0},
    {"Z2", &Reducer::Z2, nullptr, 0},
    {"r2", nullptr, &Reducer::r2, 0},
    {"Z3", &Reducer::Z3, nullptr, 0},
    {"r3", nullptr, &Reducer::r3, 0},
    {"Z4", &Reducer::Z4, nullptr, 0},
    {"r4", nullptr, &Reducer::r4, 0},
    {"m1", nullptr, &Reducer::m1, 0},
    {"m2", nullptr, &Reducer::m2, 0},
    {"minM1", nullptr, &Reducer::minM1, 0},
    {"minM2", nullptr, &Reducer::minM2, 0},
    {"k1", nullptr, &Reducer::k1, 0},
    {"k2", nullptr, &Reducer::k2, 0},
    {"b12", nullptr, nullptr, 1},
    {"b34", nullptr, nullptr, 2},
    {"calculatedReducRatio", nullptr, &Reducer::calculatedReducRatio, 0},
};

double Reducer::faceWidth(int stage) const
{
    return stage == 1 ? (k1 * m1) * 1000 : (k2 * m2) * 1000;
}

void Reducer::writeProjectOutput(QTextStream &out) const
{
    for (const ResultEntry &entry : resultEntries) {
        if (entry.count)
            writeProjectEntry(out, entry.key, QString::number(this->*entry.count));
        else if (entry.decimal)
            writeProjectEntry(out, entry.key, projectDecimal(this->*entry.decimal));
        else
            writeProjectEntry(out, entry.key, projectDecimal(faceWidth(entry.widthStage)));
    }
}

void Reducer::applyProjectOutput(const QString &text)
{
    double widths[2] = {0, 0};
    for (const ResultEntry &entry : resultEntries) {
        const QString value = readProjectValue(text, QLatin1String(entry.key));
        if (entry.count)
            this->*entry.count = projectInteger(value);
        else if (entry.decimal)
            this->*entry.decimal = projectDouble(value);
        else
            widths[entry.widthStage - 1] = projectDouble(value);
    }
    emit actGearsResult(Z1, Z2, Z3, Z4, m1, m2, minM1, minM2, widths[0], widths[1],
                        calculatedReducRatio, r1, r2, r3, r4);
    actVerifGearsInput(int(verifZ1), int(verifZ2), int(verifZ3), int(verifZ4));
}

void Reducer::loadProject(const ProjectInputValues &inputs, const QString &text)
{
    const auto value = [&inputs](const char *key) { return projectInputValue(inputs, key); };
    calcPower(value("motorPwr"), value("motorSpeed"), value("loadMass"), value("safetyCoef"),
              value("loadHeight"), value("cableDiam"), value("spoolWidth"), value("spoolDiam"));
    actGearsInput(int(value("minZ")), int(value("maxZ")), value("minModule"), value("maxModule"),
                  value("moduleStep"), int(value("rpeMat")), value("gearsAlignTolerance"),
                  value("motorAxisDiam"), value("lsDiam"), value("wAxisDiam"),
                  value("considerGearsAlignTolerance") != 0);
    actVerifGearsInput(int(value("veGears_Z1")), int(value("veGears_Z2")), int(value("veGears_Z3")),
                       int(value("veGears_Z4")));
    applyProjectOutput(text);
}

void Reducer::writeProject(QTextStream &out, const ProjectInputValues &inputs) const
{
    writeProjectInputs(out, inputs);
    writeProjectOutput(out);
}

ProjectFileStatus Reducer::saveProject(const QString &fileName,
                                       const ProjectInputValues &inputs) const
{
    return writeProjectFile(
        fileName, [&](QTextStream &out) { writeProject(out, inputs); }, ProjectWriteMode::Replace);
}

void Reducer::saveProjectOutput(QString saveName)
{
    const ProjectFileStatus written = writeProjectFile(
        saveName, [this](QTextStream &out) { writeProjectOutput(out); }, ProjectWriteMode::Append);
    if (!written.ok())
        emit projectFileError(projectFileMessage(written.error, saveName));
}

void Reducer::loadProjectOutputFrom(const ProjectRead &read, const QString &fileName)
{
    if (read.status.ok())
        applyProjectOutput(read.text);
    else
        emit projectFileError(
            projectFileMessage(read.status.error, fileName, ProjectSection::Results));
}

void Reducer::loadProjectOutput(QString saveName)
{
    loadProjectOutputFrom(readProjectFile(saveName), saveName);
}
