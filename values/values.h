#ifndef VALUES_H
#define VALUES_H

#include <cmath>
#include <type_traits>

// The values that cross the program: what the user gives the power chain and
// the gear search, what the power chain computes, and a gear set. Plain
// structs with named fields; lengths in mm unless said otherwise.

// What the power tab gives the power chain.
struct PowerInputs {
    double motorPwr = 0;   // motor power [W]
    double motorSpeed = 0; // motor's rated speed [rev/min]
    double loadMass = 0;   // [kg]
    double safetyCoef = 0; // multiplies the load mass
    double loadHeight = 0; // lifting height [m]
    double cableDiam = 0;  // [mm]
    double spoolWidth = 0; // drum width between its flanges [mm]
    double spoolDiam = 0;  // drum diameter under the first layer [mm]
};

// The figures of one shaft, as the power tab shows them.
struct ShaftFigures {
    double pwr = 0;         // power [W]
    double inputFreq = 0;   // angular speed into the shaft's stage [rad/s]
    double outputFreq = 0;  // angular speed out of it [rad/s]
    double reducRatio = 0;  // output over input speed
    double ratedTorque = 0; // [N·m]
};

// What the power chain computes from PowerInputs.
struct PowerChain {
    ShaftFigures motorShaft; // mS
    ShaftFigures lowShaft;   // lS, the intermediate shaft
    ShaftFigures winch;      // w, the drum's shaft
    double calcLoadMass = 0; // load mass times the safety coefficient [kg]
    double loadWeight = 0;   // [N]
    double maxSpoolRad = 0;  // radius of the last cable layer [mm]
    double totalReduc = 0;   // required ratio R, winch speed over motor speed
};

// Share of its input power that one gear stage passes on.
inline constexpr double stageEfficiency = 0.95;

// What the gears tab gives the gear search.
struct GearSearchInputs {
    int Zmin = 0; // tooth counts tried: Zmin up to Zmax - 1
    int Zmax = 0;
    double mMin = 0; // modules tried [mm], in steps of 0.5 from mMin's tenths
    double mMax = 0;
    double mStep = 0;                    // kept as typed; the search always steps by 0.5
    int rpe = 0;                         // allowable stress of the gear material [MPa]
    double gearsAlignTolerance = 0;      // allowed difference of the centre distances [mm]
    double motorAxisDiam = 0;            // bore of gear 1 [mm]
    double lsDiam = 0;                   // bore of gears 2 and 3 [mm]
    double wAxisDiam = 0;                // bore of gear 4 [mm]
    bool considerAlignTolerance = false; // false: the centre distances must be equal
};

// A two-stage gear train: gear 1 on the motor shaft drives gear 2 on the low
// shaft, gear 3 on the low shaft drives gear 4 on the winch shaft.
struct GearSet {
    int Z1 = 0; // tooth counts
    int Z2 = 0;
    int Z3 = 0;
    int Z4 = 0;
    double m1 = 0; // modules of stages 1 (gears 1-2) and 2 (gears 3-4) [mm]
    double m2 = 0;
    double k1 = 0; // face-width coefficients of the stages
    double k2 = 0;
    double r1 = 0; // pitch radii, module times teeth over two [mm]
    double r2 = 0;
    double r3 = 0;
    double r4 = 0;
    double minM1 = 0; // least module that the strength test admits for each stage [mm]
    double minM2 = 0;
    double b12 = 0; // face widths, coefficient times module times 1000 [mm]
    double b34 = 0;
    double calculatedReducRatio = 0; // (Z1·Z3)/(Z2·Z4)
};

// A set turns only with teeth on every gear and a module on both stages.
inline bool gearSetTurns(const GearSet &set)
{
    return set.Z1 > 0 && set.Z2 > 0 && set.Z3 > 0 && set.Z4 > 0 && set.m1 > 0 && set.m2 > 0 &&
           std::isfinite(set.m1) && std::isfinite(set.m2);
}

// Face width of a stage: its width coefficient times its module times 1000 [mm].
inline double faceWidth(double widthCoef, double module)
{
    return (widthCoef * module) * 1000;
}

// The type and owner of a pointer to a data member, for tables that name fields.
template <class> struct MemberOf;
template <class Owner_, class Type_> struct MemberOf<Type_ Owner_::*> {
    using Owner = Owner_;
    using Type = Type_;
};

// A field of a gear set as tables read and write it: as a double, a tooth
// count being whole. Pick one by name with gearSetField<&GearSet::m1>.
struct GearSetField {
    bool toothCount;
    double (*get)(const GearSet &);
    void (*set)(GearSet &, double);
};

template <auto member>
inline constexpr GearSetField gearSetField = {
    std::is_integral_v<typename MemberOf<decltype(member)>::Type>,
    [](const GearSet &set) { return double(set.*member); },
    [](GearSet &set, double value) {
        set.*member = typename MemberOf<decltype(member)>::Type(value);
    }};

// The four tooth counts typed on the verification tab.
struct TypedGearSet {
    int Z1 = 0;
    int Z2 = 0;
    int Z3 = 0;
    int Z4 = 0;
};

// The check of the typed set, with the best set's modules, against the
// required ratio and the alignment tolerance.
struct GearVerification {
    double reducRatio = 0;         // (Z1·Z3)/(Z2·Z4) of the typed set
    double alignDifference = 0;    // (r3 + r4) - (r1 + r2) [mm]
    bool reducRatioOk = false;     // no faster than the required ratio
    bool alignToleranceOK = false; // |difference| within the tolerance, ticked or not
};

#endif // VALUES_H
