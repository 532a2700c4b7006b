#ifndef REDUCER_H
#define REDUCER_H

#include "alternatives.h"
#include "projectfile.h"
#include "values.h"

#include <QObject>
#include <QString>
#include <QVector>

class QTextStream;

// The winch drive engine: holds every input and result, computes the power
// chain, searches the gear train and verifies a typed gear set. It knows
// nothing of widgets and answers only through its signals.
class Reducer : public QObject
{
    Q_OBJECT

public:
    explicit Reducer(QObject *parent = nullptr);
    ~Reducer() override;

    double getLoadHeight() const { return loadHeight; }
    double getSafetyCoef() const { return safetyCoef; }
    double getLoadMass() const { return loadMass; }
    double getMotorPwr() const { return motorPwr; }
    double getMotorSpeed() const { return motorSpeed; }
    double getCableDiam() const { return cableDiam; }
    double getSpoolDiam() const { return spoolDiam; }
    double getSpoolWidth() const { return spoolWidth; }
    double getLSInputFreq() const { return lSInputFreq; }
    double getLSOutputFreq() const { return lSOutputFreq; }
    double getLSPwr() const { return lSPwr; }
    double getLSRatedTorque() const { return lSRatedTorque; }
    double getLSReducRatio() const { return lSReducRatio; }
    double getMSInputFreq() const { return mSInputFreq; }
    double getMSOutputFreq() const { return mSOutputFreq; }
    double getMSPwr() const { return mSPwr; }
    double getMSRatedTorque() const { return mSRatedTorque; }
    double getMSReducRatio() const { return mSReducRatio; }
    double getWInputFreq() const { return wInputFreq; }
    double getWOutputFreq() const { return wOutputFreq; }
    double getWPwr() const { return wPwr; }
    double getWRatedTorque() const { return wRatedTorque; }
    double getWReducRatio() const { return wReducRatio; }
    double getCalcLoadMass() const { return calcLoadMass; }
    double getLoadWeight() const { return loadWeight; }
    double getMaxSpoolRad() const { return maxSpoolRad; }
    double getTotalReduc() const { return totalReduc; }

    // The engine's state as named values.
    PowerInputs powerInputs() const;
    PowerChain powerChain() const;
    GearSearchInputs gearSearchInputs() const;
    GearSet bestGearSet() const; // b12 and b34 as a save writes them
    TypedGearSet typedGearSet() const;
    // Makes `set` the best gear set, announced and verified as a loaded
    // project's results section is.
    void useGearSet(const GearSet &set);

    // The search's inputs and constants as they stand, for the alternatives.
    AlternativesInputs alternativesInputs() const;
    // The `count` first alternatives for the current inputs (alternatives.h); the best set and
    // the search's signals are left alone.
    QVector<Alternative> alternatives(int count, const AlternativesProgress &progress = {},
                                      bool *stopped = nullptr) const;

    // Depth that a keyway takes from the material around a bore of diameter D.
    static double keywayDepth(double D);

    // Ends a running search after its current outer step (the window being
    // closed must not leave the search running with nothing to show it).
    void stopGearsCalc();

    // The results section of a project file: written onto an open stream, and
    // applied from the whole text of a file.
    void writeProjectOutput(QTextStream &out) const;
    void applyProjectOutput(const QString &text);
    // Leaves the engine as a window leaves it once it has loaded a project:
    // the inputs handed over as the window hands its widgets' values, then the
    // results section of the same text, announced and verified.
    void loadProject(const ProjectInputValues &inputs, const QString &text);
    // The results half of a load from a file already read: applied, or its
    // failure reported.
    void loadProjectOutputFrom(const ProjectRead &read, const QString &fileName);
    // A whole project: the given input section, then this engine's results.
    void writeProject(QTextStream &out, const ProjectInputValues &inputs) const;
    // Both sections in one save: the file ends up either as it was or
    // holding the whole project.
    ProjectFileStatus saveProject(const QString &fileName, const ProjectInputValues &inputs) const;

signals:
    void update_PB_gearsCalcRange(int min, int max);
    void update_PB_gearsCalcValue(int value);
    void actGearsResult(int Z1, int Z2, int Z3, int Z4, double m1, double m2, double minM1,
                        double minM2, double b12, double b34, double calculatedReducRatio,
                        double bestR1, double bestR2, double bestR3, double bestR4);
    void gearsCalcEnded();
    void actVerifGearsExpectedValues(double alignTolerance, double reducRatio);
    void actVerifGearsGotValues(double alignTolerance, double reducRatio, bool alignToleranceOK,
                                bool reducRatioOk);
    // A project file could not be read or written; the text names the file.
    void projectFileError(const QString &message);

public slots:
    void calcPower(double ImotorPwr, double ImotorSpeed, double IloadMass, double IsafetyCoef,
                   double IloadHeight, double IcableDiam, double IspoolWidth, double IspoolDiam);
    void calcGears();
    void actGearsInput(int IZmin, int IZmax, double ImMin, double ImMax, double ImStep, int Irpe,
                       double IgearsAlignTolerance, double ImotorAxisDiam, double IlsDiam,
                       double IwAxisDiam, bool IconsiderAlignTolerance);
    void actVerifGearsInput(int IZ1, int IZ2, int IZ3, int IZ4);
    void saveProjectOutput(QString saveName);
    void loadProjectOutput(QString saveName);

private:
    friend class ReducerInspector; // white-box access for the tests

    struct ResultEntry {
        const char *key;
        int Reducer::*count;      // an integer entry
        double Reducer::*decimal; // a decimal entry
        int widthStage;           // 1 or 2: the face width of that stage
    };
    static const ResultEntry resultEntries[17];

    double computeMaxSpoolRad();
    double faceWidth(int stage) const;

    // The gear search (gearsearch.cpp): what one outer step reads from the members, the bounds
    // kept from one outer step to the next, and the evaluation of one geometry with every pair
    // of face-width coefficients.
    struct SearchStep;
    struct SearchBounds;
    void searchStepLiterally(const SearchStep &step);
    void searchStepPruned(const SearchStep &step, SearchBounds &bounds);
    void tryGeometry(const SearchStep &step, int wheel2, double module1, double module2);
    double bestRadiusSum() const { return r1 + r2 + r3 + r4; }

    // Power-chain inputs.
    double loadHeight = 0;
    double safetyCoef = 0;
    double loadMass = 0;
    double motorPwr = 0;
    double motorSpeed = 0;
    double cableDiam = 0;
    double spoolDiam = 0;
    double spoolWidth = 0;

    // Power-chain results.
    double lSInputFreq = 0;
    double lSOutputFreq = 0;
    double lSPwr = 0;
    double lSRatedTorque = 0;
    double lSReducRatio = 0;
    double mSInputFreq = 0;
    double mSOutputFreq = 0;
    double mSPwr = 0;
    double mSRatedTorque = 0;
    double mSReducRatio = 0;
    double wInputFreq = 0;
    double wOutputFreq = 0;
    double wPwr = 0;
    double wRatedTorque = 0;
    double wReducRatio = 0;
    double calcLoadMass = 0;
    double loadWeight = 0;
    double maxSpoolRad = 0;

    // Face-width coefficients tried for each stage, in this order.
    QVector<double> widthCoefs;

    // Best gear set; 999990 teeth and 999 mm radii mean "none found yet".
    int Z1 = 999990;
    int Z2 = 999990;
    int Z3 = 999990;
    int Z4 = 999990;
    double m1 = 0;
    double m2 = 0;
    double minM1 = 0;
    double minM2 = 0;
    double k1 = 0;
    double k2 = 0;
    double r1 = 999.0;
    double r2 = 999.0;
    double r3 = 999.0;
    double r4 = 999.0;
    double calculatedReducRatio = 0;

    // Gear-search inputs and constants.
    double mMin = 0;
    double mMax = 0;
    double mStep = 0; // kept as typed; the modules always step by 0.5
    double gearsAlignTolerance = 0;
    int Zmin = 0;
    int Zmax = 0;
    int rpe = 0;
    double pressureAngle = 20.0;
    double motorAxisDiam = 0;
    double lsDiam = 0;
    double wAxisDiam = 0;
    double minWallThickness = 5.0;
    bool considerAlignTolerance = false;

    // The gear set under verification and the last two values.
    double verifZ1 = 0;
    double verifZ2 = 0;
    double verifZ3 = 0;
    double verifZ4 = 0;
    double stageEfficiency = 0.95;
    double totalReduc = 0;

    bool stopRequested = false;
};

#endif // REDUCER_H
