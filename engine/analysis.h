#ifndef ANALYSIS_H
#define ANALYSIS_H

// The figures of one gear set as it would run in the winch: the real speeds and
// torques of its shafts, each stage's geometry and forces, a rating of each
// gear beside the search's own strength test (Lewis bending, Hertz contact,
// undercut), the gears' masses, and the drum layer by layer.
//
// Units: lengths [mm], speeds [rad/s] and [rev/min], powers [W], torques [N·m],
// forces [N], stresses [MPa], masses [kg], rope speeds [m/s], times [s].
// Ratios i are reductions (wheel teeth over pinion teeth, above 1); q is the
// engine's ratio, output over input speed.

#include "units.h"
#include "values.h"

#include <QVector>

#include <array>

// One shaft of the chosen train.
struct ShaftAnalysis {
    double freq = 0;   // [rad/s]
    double rpm = 0;    // [rev/min]
    double pwr = 0;    // [W]
    double torque = 0; // [N·m]
};

// One stage: gears 1-2 or gears 3-4.
struct StageAnalysis {
    int pinionTeeth = 0;
    int wheelTeeth = 0;
    double module = 0;                  // [mm]
    double faceWidth = 0;               // [mm]
    double ratio = 0;                   // i = wheel teeth over pinion teeth
    double centreDistance = 0;          // a_w, the train's working centre distance [mm]
    double referenceCentreDistance = 0; // a0 = m·(z_pinion + z_wheel)/2 [mm]
    double pitchLineSpeed = 0;          // [m/s]
    double tangentialForce = 0;         // Ft from the pinion's torque [N]
    // Hertz at a_w (Z_H of the working pressure angle), at the reference pitch
    // diameter, every load factor at 1; not a number when a0·cos α > a_w [MPa]
    double contactStress = 0;
};

// One gear, with its rating.
struct GearRating {
    int teeth = 0;
    double module = 0;          // [mm]
    double faceWidth = 0;       // [mm]
    double pitchDiam = 0;       // m·z [mm]
    double tipDiam = 0;         // d + 2m [mm]
    double rootDiam = 0;        // d - 2.5m [mm]
    double bore = 0;            // shaft diameter [mm]
    double keywayDepth = 0;     // from the keyway table; -1 outside it [mm]
    bool inKeywayTable = false; // false for a bore outside the keyway table
    bool inLewisTable = false;  // false below 12 teeth: no form factor
    double lewisFactor = 0;     // Y
    double bendingStress = 0;   // Lewis sigma_F [MPa]
    double safetyFactor = 0;    // Rpe over sigma_F
    double minProfileShift = 0; // x_min = 1 - z·sin²(20°)/2
    bool undercut = false;      // x_min > 0: the gear needs a profile shift
    double mass = 0;            // solid steel disc at the pitch diameter [kg]
};

// One layer of cable on the drum.
struct DrumLayer {
    double diam = 0;             // centre diameter of the layer [mm]
    double length = 0;           // cable on this layer [m]
    double cumulativeLength = 0; // cable on this layer and those below [m]
    double ropeSpeed = 0;        // [m/s]
    double pull = 0;             // available pull at this diameter [N]
};

struct GearSetAnalysis {
    // False when the set cannot turn (no tooth, no module): only the drum's
    // layers are then given, at the power chain's required speed and torque.
    bool hasGearSet = false;
    GearSet set;

    ShaftAnalysis motorShaft;
    ShaftAnalysis lowShaft;
    ShaftAnalysis winch;
    double totalRatio = 0;    // i = (Z2·Z4)/(Z1·Z3)
    double trainRatio = 0;    // q = (Z1·Z3)/(Z2·Z4)
    double requiredRatio = 0; // R, the power chain's totalReduc
    double shortfall = 0;     // (R - q)/R [%]

    std::array<StageAnalysis, 2> stages;
    double misalignment = 0; // second stage's a0 minus the first's [mm]

    std::array<GearRating, 4> gears;
    double totalMass = 0; // [kg]

    QVector<DrumLayer> layers;
    double liftingTime = 0; // [s]; infinite when the drum cannot hold the height
};

// Steel on steel, 20° teeth.
constexpr double steelElasticityFactor = 189.8; // Z_E [sqrt(MPa)]
constexpr double steelDensity = 7.85e-6;        // [kg/mm³]
// α of the standard tooth form, 20° [rad]
constexpr double standardPressureAngle = 20.0 * units::radiansPerDegree;

// A gear taken as a solid steel disc at its pitch diameter [kg]; dimensions in mm.
double gearMass(double pitchDiam, double faceWidth);

// The least tooth count of the Lewis table.
constexpr int leastLewisTeeth = 12;
// The Lewis form factor of a 20° full-depth tooth, linear between the table's
// entries and constant above 400 teeth; not a number below leastLewisTeeth.
// Nondecreasing in the count, so that z·Y(z) rises with z.
double lewisFormFactor(int teeth);
// sigma_F = Ft/(b·m·Y)
double lewisBendingStress(double tangentialForce, double faceWidth, double module,
                          double formFactor);
// sigma_H = Z_E·Z_H·sqrt(Ft·(u + 1)/(b·d·u)), u the wheel's teeth over the pinion's.
double hertzContactStress(double tangentialForce, double faceWidth, double pinionDiam,
                          double toothRatio, double elasticityFactor, double zoneFactor);
// Z_H = sqrt(2·cos α_w/(cos²α·sin α_w)) of 20° spur teeth (ISO 6336-2, zone factor, β = 0), with
// cos α_w = a0·cos α/a_w; not a number when the stage cannot reach a_w (cos α_w > 1).
double zoneFactor(double referenceCentreDistance, double workingCentreDistance);
// The least profile shift that keeps a 20° gear of z teeth free of undercut.
double minProfileShift(int teeth);

// The set typed on the verification tab, with the best set's modules and widths.
GearSet typedGearSetWith(const TypedGearSet &typed, const GearSet &best);

// The set as it runs at the working centre distance a_w that its train is shifted to.
GearSetAnalysis analyseGearSet(const PowerInputs &power, const PowerChain &chain,
                               const GearSearchInputs &search, const GearSet &set,
                               double workingCentreDistance);

#endif // ANALYSIS_H
