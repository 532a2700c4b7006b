#include "reducer.h"

#include "analysis.h"
#include "conformingsearch.h"
#include "designsettingsfile.h"
#include "drumwinding.h"
#include "projectfile.h"
#include "projectsections.h"
#include "units.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QTextStream>

#include <cmath>
#include <limits>

namespace {
using units::gravity;
using units::pi;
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
    power = inputs;
    ShaftFigures &mS = chain.motorShaft;
    ShaftFigures &lS = chain.lowShaft;
    ShaftFigures &w = chain.winch;

    chain.calcLoadMass = power.loadMass * power.safetyCoef;
    chain.loadWeight = chain.calcLoadMass * gravity;
    w.pwr = power.motorPwr * stageEfficiency * stageEfficiency; // what is left after both stages
    chain.maxSpoolRad = computeMaxSpoolRad();
    // The load acts at the radius of the last layer of cable.
    w.ratedTorque = chain.maxSpoolRad * chain.loadWeight * units::metrePerMm;
    w.outputFreq = w.pwr / w.ratedTorque;
    mS.outputFreq = power.motorSpeed * 2 * pi / 60;
    chain.totalReduc = w.outputFreq / mS.outputFreq;
    mS.pwr = power.motorPwr;
    mS.inputFreq = mS.outputFreq;
    mS.ratedTorque = power.motorPwr / mS.outputFreq;
    mS.reducRatio = mS.outputFreq / mS.outputFreq;
    lS.pwr = power.motorPwr * stageEfficiency;
    // Both stages take the same share of the total ratio.
    lS.reducRatio = std::sqrt(chain.totalReduc);
    lS.inputFreq = mS.outputFreq;
    lS.outputFreq = mS.outputFreq * lS.reducRatio;
    // The motor's full power over the low shaft's speed: the strength check of
    // the first stage is sized on this torque.
    lS.ratedTorque = power.motorPwr / lS.outputFreq;
    w.inputFreq = lS.outputFreq;
    w.reducRatio = w.outputFreq / w.inputFreq;

    emit actVerifGearsExpectedValues(search.gearsAlignTolerance, chain.totalReduc);
}

// The load acts at the radius of the layer on which the winding ends; the
// winding is traced layer by layer on the debug output.
double Reducer::computeMaxSpoolRad() const
{
    const DrumWinding winding = windCable(power);
    qDebug().nospace() << "START " << '\n' << winding.layers.first().reach;
    if (!winding.holdsHeight) {
        // A drum without width holds no cable at all, however many layers.
        const double unbounded = std::numeric_limits<double>::infinity();
        qDebug() << unbounded;
        return unbounded;
    }
    for (int i = 1; i < winding.layers.size(); ++i)
        qDebug() << winding.layers[i].reach;
    const double radius = winding.layers.last().diam * 0.5;
    qDebug() << radius;
    return radius;
}

void Reducer::actGearsInput(int IZmin, int IZmax, double ImMin, double ImMax, double ImStep,
                            int Irpe, double IgearsAlignTolerance, double ImotorAxisDiam,
                            double IlsDiam, double IwAxisDiam, bool IconsiderAlignTolerance)
{
    GearSearchInputs inputs = search;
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
    search = inputs;
    emit actVerifGearsExpectedValues(search.gearsAlignTolerance, chain.totalReduc);
}

void Reducer::useGearSet(const GearSet &set)
{
    retain(set, {GearSetSource::Project});
}

void Reducer::useAlternative(const GearSet &set, int rank)
{
    retain(set, {GearSetSource::Alternative, rank});
}

// The origin is known before the set is announced, so that whatever the
// announcement updates reads it already.
void Reducer::retain(const GearSet &set, const GearSetOrigin &setOrigin)
{
    arrived(setOrigin);
    storeGearSet(set);
    announce(set);
    actVerifGearsInput(typedGearSet());
}

void Reducer::arrived(const GearSetOrigin &setOrigin)
{
    origin = setOrigin;
    origin.inputsChanged = false;
    originBasis = searchBasis();
}

GearSetOrigin Reducer::gearSetOrigin() const
{
    GearSetOrigin now = origin;
    now.inputsChanged =
        origin.source != GearSetSource::None && !sameSearchBasis(originBasis, searchBasis());
    now.hasGearSet = gearSetTurns(best);
    now.searchRunning = searchRunning;
    return now;
}

ProjectInputValues Reducer::searchBasis() const
{
    ProjectInputValues basis;
    basis.power = power;
    basis.gearSearch = search;
    return basis;
}

bool Reducer::sameSearchBasis(const ProjectInputValues &a, const ProjectInputValues &b)
{
    for (const ProjectInput &input : projectInputs) {
        if (input.field.section == InputSection::Verification)
            continue;
        const double first = input.field.get(a);
        const double second = input.field.get(b);
        if (first != second && !(std::isnan(first) && std::isnan(second)))
            return false;
    }
    return true;
}

void Reducer::setDesignSettings(const DesignSettings &designSettings)
{
    settings = designSettings;
    emit designSettingsChanged();
}

DesignBasis Reducer::designBasis() const
{
    return {power, chain, search, settings};
}

SetAssessment Reducer::assessment(const GearSet &set) const
{
    return assess(designBasis(), set);
}

SetAssessment Reducer::typedSetAssessment() const
{
    return assessment(typedGearSetWith(typed, best));
}

QVector<Alternative> Reducer::alternatives(int count, const AlternativesProgress &progress,
                                           bool *stopped) const
{
    // The progress callback may process events, and a slot may change the inputs meanwhile: the
    // whole list, its shortfalls included, is of the inputs as they were when it started.
    if (settings.searchKind == SearchKind::Conforming) {
        const DesignBasis basis = designBasis();
        return findConformingSets(basis, count, progress, stopped);
    }
    const GearSearchInputs searchInputs = search;
    const PowerChain powerChain = chain;
    return findAlternatives(searchInputs, powerChain, count, progress, stopped);
}

// The face widths are not taken from the set: they follow from its
// coefficients and modules.
void Reducer::storeGearSet(const GearSet &set)
{
    best = set;
    best.b12 = faceWidth(best.k1, best.m1);
    best.b34 = faceWidth(best.k2, best.m2);
}

GearSet Reducer::noSetFoundYet()
{
    GearSet set;
    set.Z1 = set.Z2 = set.Z3 = set.Z4 = 999990;
    set.r1 = set.r2 = set.r3 = set.r4 = 999.0;
    return set;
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

namespace {
// The bar of the conforming search counts thousandths of its work.
constexpr int conformingProgressSteps = 1000;
// Its events are processed at its first report of progress and then this often: about as often
// as the search of the criteria processes them between its outer steps on the form's defaults.
constexpr qint64 conformingEventInterval = 10; // [ms]
} // namespace

void Reducer::startSearch(const GearSetOrigin &searching)
{
    stopRequested = false;
    searchRunning = true;
    // Inputs changed while the search runs make its result stale as well.
    arrived(searching);
    // Start markers that any candidate beats; the least modules and the ratio
    // stay as they were.
    best.r1 = best.r2 = best.r3 = best.r4 = searchStartRadius;
    best.Z1 = best.Z2 = best.Z3 = best.Z4 = search.Zmax + 10;
    best.m1 = best.m2 = best.k1 = best.k2 = 0;
    best.b12 = best.b34 = 0;
}

void Reducer::calcGears()
{
    if (settings.searchKind == SearchKind::Conforming) {
        calcConformingGears();
        return;
    }
    GearSearch gearSearch;
    calcGears([&gearSearch](int wheel4, const GearSearchInputs &inputs,
                            const PowerChain &powerChain, GearSet &toBeat,
                            const GearSearch::Accepted &accepted) {
        gearSearch.searchWheel(wheel4, inputs, powerChain, toBeat, accepted);
    });
}

void Reducer::calcGears(const GearSearch::WheelSearch &searchWheel)
{
    startSearch({GearSetSource::Search});
    emit update_PB_gearsCalcRange(search.Zmin, search.Zmax - 1);
    announce(GearSet());

    // Events run between outer steps only, so no slot changes an input, a
    // torque or the ratio within one: each step reads them afresh, and a power
    // input or a project loaded during a search takes effect from the next.
    for (int wheel4 = search.Zmin; wheel4 < search.Zmax; ++wheel4) {
        emit update_PB_gearsCalcValue(wheel4);
        QCoreApplication::processEvents();
        if (stopRequested)
            break;
        GearSet beaten = best;
        searchWheel(wheel4, search, chain, beaten, [this](const GearSet &set) {
            storeGearSet(set);
            announce(set);
        });
    }

    // A best set whose whole-number ratio exceeds the target is the start
    // marker: nothing was accepted, so the display goes back to zeros.
    const qint64 numerator = qint64(best.Z1) * best.Z3;
    const qint64 denominator = qint64(best.Z2) * best.Z4;
    if (denominator == 0 || double(numerator / denominator) > chain.totalReduc)
        announce(GearSet());
    searchRunning = false;
    emit gearsCalcEnded();
}

// The most compact conforming set, announced as the search announces its best set: zeros
// first, then the set, or zeros again when none conforms. Events are processed as the work
// reports progress, so the window stays responsive and closing it stops the search.
void Reducer::calcConformingGears()
{
    GearSetOrigin searching{GearSetSource::Search};
    searching.conforming = true;
    startSearch(searching);
    // The inputs are those the search started with, whatever a slot changes meanwhile.
    const DesignBasis basis = designBasis();
    emit update_PB_gearsCalcRange(0, conformingProgressSteps);
    announce(GearSet());
    QElapsedTimer sinceEvents;
    bool stopped = false;
    const QVector<Alternative> found = findConformingSets(
        basis, 1,
        [&](qint64 done, qint64 total) {
            if (!sinceEvents.isValid() || sinceEvents.elapsed() >= conformingEventInterval) {
                emit update_PB_gearsCalcValue(
                    total > 0 ? int(done * conformingProgressSteps / total) : 0);
                QCoreApplication::processEvents();
                sinceEvents.start();
            }
            return !stopRequested;
        },
        &stopped);
    if (!stopped)
        emit update_PB_gearsCalcValue(conformingProgressSteps);
    // A stopped search keeps no set: the list's first set so far need not be the first of all.
    if (!stopped && !found.isEmpty()) {
        origin.beyondCriteriaStart = found.first().radiusSum > 4 * searchStartRadius;
        storeGearSet(found.first().gears);
        announce(best);
    }
    searchRunning = false;
    emit gearsCalcEnded();
}

void Reducer::stopGearsCalc()
{
    stopRequested = true;
}

void Reducer::actVerifGearsInput(int IZ1, int IZ2, int IZ3, int IZ4)
{
    TypedGearSet set = typed;
    set.Z1 = IZ1;
    set.Z2 = IZ2;
    set.Z3 = IZ3;
    set.Z4 = IZ4;
    actVerifGearsInput(set);
}

void Reducer::actVerifGearsInput(const TypedGearSet &set)
{
    typed = set;
    const GearVerification checked = verification();
    emit actVerifGearsGotValues(checked.alignDifference, checked.reducRatio,
                                checked.alignToleranceOK, checked.reducRatioOk);
}

GearVerification Reducer::verification() const
{
    const GearSet set = typedGearSetWith(typed, best);
    GearVerification checked;
    checked.reducRatio = set.calculatedReducRatio;
    // Positive when the second stage has the larger centre distance.
    checked.alignDifference = ((set.r4 + set.r3) - set.r1) - set.r2;
    checked.reducRatioOk = checked.reducRatio <= chain.totalReduc;
    checked.alignToleranceOK = std::abs(checked.alignDifference) <= search.gearsAlignTolerance;
    return checked;
}

// The design settings follow the results, and only those not at their default;
// the entries this version does not know come last, as they were read.
void Reducer::writeProjectOutput(QTextStream &out) const
{
    writeProjectResults(out, bestGearSet());
    writeDesignSettings(out, settings);
    writeUnknownEntries(out, unknownEntries);
}

void Reducer::applyProjectOutput(const QString &text)
{
    const DesignSettingsRead read = readDesignSettings(text);
    unknownEntries = unknownProjectEntries(text);
    setDesignSettings(read.settings);
    useGearSet(readProjectResults(text));
    if (!read.rejected.isEmpty())
        emit designSettingsRejected(read.rejected);
    if (!unknownEntries.isEmpty())
        emit unknownEntriesKept(unknownEntryKeys(unknownEntries));
}

void Reducer::loadProject(const ProjectInputValues &inputs, const QString &text)
{
    calcPower(inputs.power);
    actGearsInput(inputs.gearSearch);
    actVerifGearsInput(inputs.typedGears);
    applyProjectOutput(text);
}

void Reducer::writeProject(QTextStream &out, const ProjectInputValues &inputs) const
{
    writeProjectInputs(out, inputs);
    writeProjectOutput(out);
}

FileStatus Reducer::saveProject(const QString &fileName, const ProjectInputValues &inputs) const
{
    return writeProjectFile(
        fileName, [&](QTextStream &out) { writeProject(out, inputs); }, ProjectWriteMode::Replace);
}

void Reducer::saveProjectOutput(QString saveName)
{
    const FileStatus written = writeProjectFile(
        saveName, [this](QTextStream &out) { writeProjectOutput(out); }, ProjectWriteMode::Append);
    if (!written.ok())
        emit projectFileError(projectFileMessage(written, saveName));
}

void Reducer::loadProjectOutputFrom(const ProjectRead &read, const QString &fileName)
{
    if (read.status.ok())
        applyProjectOutput(read.text);
    else
        emit projectFileError(projectFileMessage(read.status, fileName, ProjectSection::Results));
}

void Reducer::loadProjectOutput(QString saveName)
{
    loadProjectOutputFrom(readProjectFile(saveName), saveName);
}
