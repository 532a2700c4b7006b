#ifndef GEARSEARCH_H
#define GEARSEARCH_H

#include "values.h"

#include <QtGlobal>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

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
    // Pressure angle of the rim test, taken by the cosine as it stands (in radians).
    static constexpr double pressureAngle = 20.0;
    // Least material that the rim test accepts between a bore's keyway and the teeth [mm].
    static constexpr double minWallThickness = 5.0;

    GearSearch();
    ~GearSearch();
    GearSearch(const GearSearch &) = delete;
    GearSearch &operator=(const GearSearch &) = delete;

    // Every candidate whose wheel 4 has `wheel4` teeth, against the power
    // chain's required ratio and torques. `best` is the set to beat; each
    // accepted set replaces it and is passed to `accepted`.
    void searchWheel(int wheel4, const GearSearchInputs &inputs, const PowerChain &chain,
                     GearSet &best, const Accepted &accepted);

    // A geometry of the search and the candidate it gives: the pinions solved for the exact
    // ratio R with equal centre distances and rounded, the ratio and the pitch radii.
    struct Geometry {
        int wheel2;
        int wheel4;
        double module1;
        double module2;
        double z1; // rounded pinions
        double z3;
        double ratio; // q = (Z1·Z3)/(Z2·Z4)
        double r1;    // pitch radii [mm]
        double r2;
        double r3;
        double r4;
    };
    static Geometry solve(double R, int wheel2, int wheel4, double module1, double module2);
    // The gear set that the search keeps of a geometry that passes with the coefficients k1, k2.
    static GearSet keptSet(const Geometry &geometry, double k1, double k2, double lsTorque,
                           double wTorque, int rpe);

    // The least module whose teeth bear `torque` [N·m] on a gear of `teeth`
    // teeth with the face-width coefficient `widthCoef`, at the allowable
    // stress `rpe` [MPa]: the strength bound of the search.
    static double leastModule(double torque, double teeth, double widthCoef, int rpe);

    // Depth that a keyway takes from the material around a bore of diameter D.
    static double keywayDepth(double D);

    // Whether the strength test fails for every pinion whatever the module.
    static bool strengthNeverPasses(double torque, int rpe);
    // The least pinion that the strength test admits with this module and the widest
    // coefficient; 0 when the test gives no bound.
    static double strengthLeastTeeth(double torque, int rpe, double widestCoef, double module);

    // Z2 as a function of the real pinion x of gear 3, for one module pair and Z4: the inverse of
    // x(Z2), and both grow together.
    static double wheel2ForPinion3(double x, double module1, double module2, double wheel4,
                                   double R);

    // The wheels Z2 of one module pair and Z4 whose candidates can have a pinion 1 of at least
    // `least1` teeth, when their pinion 3 has at least one: none, or within [first, last].
    struct Wheel2Range {
        bool none = false;
        double first = -std::numeric_limits<double>::infinity();
        double last = std::numeric_limits<double>::infinity();
    };
    static Wheel2Range pinion1Wheels2(double least1, double module1, double module2, double R,
                                      int wheel4);

    // The bore of a gear, with what its rim test subtracts.
    struct Bore {
        double half;
        double keyway;
    };

    struct RimTest {
        double c; // cos of the pressure-angle constant, in radians
        double minWall;

        // Written as the search has always written it: the rim test only grows with the radius,
        // since each operation in it is monotonic.
        double wall(double radius, const Bore &bore) const
        {
            return 2 * radius * c - bore.half - bore.keyway;
        }
        bool holds(double radius, const Bore &bore) const { return wall(radius, bore) >= minWall; }

        // The least whole tooth count from which a gear of this module passes, found exactly by
        // stepping from the real-valued estimate; 0 when it is not found near there (no bound),
        // infinite when no count of a possible candidate passes.
        double leastTeeth(double module, const Bore &bore) const;
    };

    // What one outer step reads from its inputs. Events are processed only between outer steps,
    // so no slot can change an input, a torque or the ratio within one; the best set changes
    // only by the step's own acceptances (the slots connected to actGearsResult show results and
    // leave the engine alone). The outer step is therefore the unit of re-reading: a power input
    // or a project loaded during a search takes effect from the next outer step, as it always
    // has.
    struct SearchStep {
        int wheel4;
        int Zmin;
        int Zmax;
        int firstTenth; // modules are firstTenth / 10 to lastTenth / 10 by steps of 0.5
        int lastTenth;
        double R;
        double lsTorque;
        double wTorque;
        int rpe;
        double tolerance; // 0 when the alignment tolerance is not considered
        RimTest rim;
        Bore motorBore;
        Bore lsBore;
        Bore wBore;

        qint64 moduleCount() const
        {
            return firstTenth <= lastTenth ? (qint64(lastTenth) - firstTenth) / 5 + 1 : 0;
        }
    };
    static SearchStep stepFor(int wheel4, const GearSearchInputs &inputs, const PowerChain &chain);
    // Whether a geometry of the step passes every test but the size test and the strength tests,
    // which the coefficients decide: the least tooth count, the ratio, the alignment and the rims.
    static bool geometryPasses(const SearchStep &step, const Geometry &geometry);
    // The alignment test alone: r1 + r2 within `tolerance` of r3 + r4.
    static bool alignmentHolds(const Geometry &geometry, double tolerance);

    // Whether no candidate of the step can pass, known from its inputs alone: the ratio is not
    // a finite number, or cannot give four positive tooth counts, or no wheel or module is in
    // range.
    static bool noCandidatePasses(const SearchStep &step);
    // Whether the step's inputs are within the ranges for which the bounds of the search are
    // proved (their margins cover the rounding errors there); others are searched literally.
    static bool withinAnalysedRanges(const SearchStep &step);

    // Per module value of a step's range, the least teeth of each gear that the tooth-count,
    // strength (with the widest coefficient) and rim tests admit, whatever the other stage and
    // the wheels; infinite where no count passes.
    struct LeastTeeth {
        std::vector<double> modules;
        std::vector<double> pinion1; // Z1, never rising with the module
        std::vector<double> wheel2;  // Z2
        std::vector<double> stage1;  // r1 + r2
        std::vector<double> pinion3; // Z3, never rising with the module
        std::vector<double> wheel4;  // Z4 by its rim test alone, exactly: it passes from there on
        double leastStage1 = std::numeric_limits<double>::infinity(); // the least of stage1

        void compute(const SearchStep &step, double widestCoef);
    };

private:
    struct SearchBounds;
    void searchStepLiterally(const SearchStep &step);
    void searchStepPruned(const SearchStep &step, SearchBounds &bounds);
    void tryGeometry(const SearchStep &step, int wheel2, double module1, double module2);
    double bestRadiusSum() const { return best->r1 + best->r2 + best->r3 + best->r4; }

    // Kept from one outer step to the next while the inputs that they follow stay.
    std::unique_ptr<SearchBounds> bounds;
    // The set to beat and where accepted sets go, during searchWheel.
    GearSet *best = nullptr;
    const Accepted *accepted = nullptr;
};

#endif // GEARSEARCH_H
