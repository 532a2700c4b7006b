#ifndef PROFILESHIFT_H
#define PROFILESHIFT_H

// Both stages of the train cut with shifted profiles so that they run at one
// working centre distance a_w, which puts the output shaft on the motor axis.
// 20° involute teeth, full depth (addendum m, dedendum 1.25·m).
//
// Glossary: a0 the reference centre distance m·(z_p + z_w)/2, α_w the working
// pressure angle, Σx the sum of the profile shifts of a stage, y = (a_w - a0)/m
// the centre-distance modification, k = Σx - y the tip shortening, x each
// gear's shift (in modules), ε_α the transverse contact ratio, s and s_a the
// tooth thickness at the reference and tip circles, Z_H the zone factor.
// Lengths [mm], angles [°], shifts in modules.

#include "analysis.h"
#include "designcheck.h"

#include <designsettings.h>

#include <array>
#include <optional>

// One gear of a shifted stage.
struct ShiftedGear {
    int teeth = 0;
    double module = 0;
    double shift = 0;             // x
    double minProfileShift = 0;   // x_min against undercut
    bool undercut = false;        // x < x_min
    double pitchDiam = 0;         // d = m·z, the reference pitch circle
    double referenceTipDiam = 0;  // d + 2m, the tip without shift (the analysis's)
    double referenceRootDiam = 0; // d - 2.5m, the root without shift (the analysis's)
    double tipDiam = 0;           // d_a = m·z + 2m·(1 + x - k)
    double rootDiam = 0;          // d_f = m·z - 2m·(1.25 - x)
    double baseDiam = 0;          // d_b = m·z·cos α
    double workingPitchDiam = 0;  // d_w = 2·a_w·z/(z_p + z_w)
    double thickness = 0;         // s = m·(π/2 + 2x·tan α), at the reference circle
    double tipThickness = 0;      // s_a = d_a·(s/(m·z) + inv α - inv α_a)
};

// One stage at the train's working centre distance. Without a working
// pressure angle (a0·cos α > a_w: the stage cannot reach a_w however it is
// shifted) every figure but a0 is not a number.
struct ShiftedStage {
    bool reachesWorkingCentreDistance = false;
    double referenceCentreDistance = 0;    // a0
    double workingPressureAngle = 0;       // α_w [°]
    double shiftSum = 0;                   // Σx
    double pinionShift = 0;                // x_p: typed, or max(Σx/2, x_min(z_p))
    double wheelShift = 0;                 // x_w = Σx - x_p
    double centreDistanceModification = 0; // y
    double tipShortening = 0;              // k
    double contactRatio = 0;               // ε_α at a_w
    double hertzZoneFactor = 0;            // Z_H = sqrt(2·cos α_w/(cos²α·sin α_w))
    // The analysis's σH of the stage, at a_w with Z_H [MPa]
    double contactStress = 0;
    std::array<ShiftedGear, 2> gears; // pinion, wheel
};

struct CoaxialTrain {
    double workingCentreDistance = 0; // a_w, common to both stages
    std::array<ShiftedStage, 2> stages;

    // Gear 1 to 4 in train order.
    const ShiftedGear &gear(int index) const { return stages[index / 2].gears[index % 2]; }
};

// inv φ = tan φ - φ, φ in radians.
double involute(double angle);

// One gear of `teeth` teeth meshing with one of `pairTeeth`, cut with `shift` and its tip
// shortened by `tipShortening`, in a stage run at a_w.
ShiftedGear shiftedGear(int teeth, int pairTeeth, double module, double shift,
                        double workingCentreDistance, double tipShortening);

// A stage of z_p and z_w teeth of module m run at a_w; its pinion's shift typed
// or, when none is given, the larger of half the sum and the undercut limit.
ShiftedStage shiftStage(int pinionTeeth, int wheelTeeth, double module,
                        double workingCentreDistance, std::optional<double> typedPinionShift);

// Σx of the stage with the smaller reference centre distance, shifted to the
// larger one's: what the train needs to be coaxial at a_w = the larger a0.
double commonShiftSum(const GearSet &set);

// a_w of the settings, or the larger of the two reference centre distances
// when none is given.
double workingCentreDistance(const GearSet &set, const DesignSettings &settings);

// The set's stages shifted to the settings' working centre distance, each from its own teeth,
// module and typed pinion shift alone: every figure of coaxialTrain but the contact stress and
// the unshifted reference diameters, which need the analysis.
CoaxialTrain shiftedTrain(const GearSet &set, const DesignSettings &settings);

// The analysed set shifted to the settings' working centre distance, the one it
// was analysed at, with the analysis's contact stress of each stage. Empty for a
// set that cannot turn.
CoaxialTrain coaxialTrain(const GearSetAnalysis &analysis, const DesignSettings &settings);

// The stage as the load capacity rates a pair: teeth, module, shifts and tip
// diameters at `workingCentreDistance`; the face width is the caller's.
struct MeshGeometry;
MeshGeometry meshOf(const ShiftedStage &stage, double workingCentreDistance);

// "coaxial1"/"coaxial2": a_w against the least that the stage reaches by
// shifting, a0·cos α. Reached, the stage is coaxial by shift ("coaxialByShift",
// Σx as detail) unless the shift leaves one of its gears (its number as detail)
// a root circle at or beyond its tip circle ("gearRootBeyondTip") or a tip
// thinner than `tipThicknessFactor` × m ("gearThinTip"), and then fails; not
// reached, it fails with "noWorkingPressureAngle". Undercut is judged on its own.
DesignCheck coaxialCheck(const CoaxialTrain &train, int stage, double tipThicknessFactor);
// Whether that check fails, without writing it.
bool failsCoaxial(const ShiftedStage &stage, double tipThicknessFactor);
// "tipThickness1".."tipThickness4": s_a against `factor` times the module; failed
// with "rootBeyondTip" when d_f >= d_a, "pointedTooth" when s_a <= 0, "thinTip"
// below the limit; unchecked ("noWorkingPressureAngle") on a stage that does not
// reach a_w. The limit is the designer's factor: gear handbooks ask a tip of
// about 0.2·m to 0.4·m, the more for case-hardened teeth (Niemann and Winter,
// Maschinenelemente II), 0.25·m by default; d_f < d_a is the tooth's own
// geometry (d_a and d_f as above).
DesignCheck tipThicknessCheck(const CoaxialTrain &train, int gear, double factor);

#endif // PROFILESHIFT_H
