#ifndef GEARSEARCH_H
#define GEARSEARCH_H

#include "values.h"

#include <QtGlobal>

#include <cmath>
#include <functional>
#include <memory>

namespace SearchKernel {
struct SearchStep;
}

// The gear train search, one outer step at a time: for a wheel Z4, every wheel
// Z2, both modules and both face-width coefficients, the pinions Z1 and Z3 are
// solved from the required ratio and equal centre distances, rounded and
// tested; each candidate at least as compact as the best so far that passes
// every test becomes the best set at once. The caller runs the outer loop and
// lets events run between steps, so every step reads its inputs afresh.
class GearSearch
{
public:
    // Called at once with each set that a step accepts.
    using Accepted = std::function<void(const GearSet &)>;
    // What searches one outer step: this class's searchWheel, or a reference.
    using WheelSearch =
        std::function<void(int wheel4, const GearSearchInputs &inputs, const PowerChain &chain,
                           GearSet &best, const Accepted &accepted)>;

    // Face-width coefficients tried for each stage, in this order.
    static constexpr double widthCoefs[] = {0.01, 0.006};
    // The rim test's pressure angle: 20, which its cosine takes as radians
    // (cos 20 = 0.408), not as degrees.
    static constexpr double pressureAngleRadians = 20.0;
    // Least material that the rim test accepts between a bore's keyway and the teeth [mm].
    static constexpr double minWallThickness = 5.0;
    // Lewis' bending formula with a constant form factor y = 0.1825: the force 2T/(m·Z) on a
    // face 1000·k·m wide stresses the tooth by 2T/(y·Z·k·m³), which must not exceed rpe; so
    // m³ ≥ (2 / 0.1825)·T / (Z·k·rpe), 2 / 0.1825 ≈ 10.96 (T in N·m, m in mm, rpe in MPa).
    static constexpr double strengthFactor = 10.96;

    GearSearch();
    ~GearSearch();
    GearSearch(const GearSearch &) = delete;
    GearSearch &operator=(const GearSearch &) = delete;

    // Every candidate whose wheel 4 has `wheel4` teeth, against the power
    // chain's required ratio and torques. `best` is the set to beat; each
    // accepted set replaces it and is passed to `accepted`.
    void searchWheel(int wheel4, const GearSearchInputs &inputs, const PowerChain &chain,
                     GearSet &toBeat, const Accepted &onAccepted);

    // The least module whose teeth bear `torque` [N·m] on a gear of `teeth`
    // teeth with the face-width coefficient `widthCoef`, at the allowable
    // stress `rpe` [MPa]: the strength bound of the search.
    static double leastModule(double torque, double teeth, double widthCoef, int rpe)
    {
        return std::cbrt(strengthFactor * torque / (teeth * widthCoef * rpe));
    }

    // Depth that a keyway takes from the material around a bore of diameter D.
    static double keywayDepth(double D);

private:
    struct StepTables;
    void searchStepLiterally(const SearchKernel::SearchStep &step);
    void searchStepPruned(const SearchKernel::SearchStep &step);
    bool collectSecondStages(const SearchKernel::SearchStep &step, double bestSum);
    bool collectModulePairs(const SearchKernel::SearchStep &step, double bestSum);
    void sweepWheels2(const SearchKernel::SearchStep &step);
    void tryGeometry(const SearchKernel::SearchStep &step, int wheel2, double module1,
                     double module2);
    double bestRadiusSum() const { return best->r1 + best->r2 + best->r3 + best->r4; }

    // Kept from one outer step to the next while the inputs that they follow stay.
    std::unique_ptr<StepTables> tables;
    // The set to beat and where accepted sets go, during searchWheel.
    GearSet *best = nullptr;
    const Accepted *accepted = nullptr;
};

#endif // GEARSEARCH_H
