#ifndef LOADCAPACITY_H
#define LOADCAPACITY_H

// The load capacity of a spur stage after ISO 6336-2 (pitting) and ISO 6336-3
// (tooth root), in the simplified form of DIN 3990-11 for industrial gears:
// the safety factors S_H and S_F of each gear with every factor that leads to
// them. Numbers and reason codes only.
//
// Glossary (β = 0; N, mm, MPa, m/s, µm for deviations): F_t the nominal
// tangential force at the reference circle, v the pitch-line speed, u = z_w/z_p,
// K_A the application factor, K_v the dynamic factor, K_Hβ/K_Fβ the face load
// factors, K_Hα/K_Fα the transverse load factors, F_m = F_t·K_A·K_v, f_sh the
// mesh misalignment by deformation, F_βx/F_βy the initial and running-in
// misalignment, y_β the running-in allowance, c_γ the mesh stiffness
// [N/(mm·µm)], Z_H/Z_E/Z_ε/Z_B/Z_D the zone, elasticity, contact ratio and
// single pair factors, M_1/M_2 their parameters, σ_H0 the nominal contact
// stress, σ_H/σ_HP the contact and permissible contact stress, S_H = σ_HP/σ_H;
// ϑ the angle of the 30° tangent in the root method [rad], s_Fn the root chord,
// ρ_F the root fillet radius, h_Fa the bending arm for the load at the tip,
// α_Fa its angle, Y_Fa/Y_Sa the form and stress correction factors at the tip,
// Y_ε the contact ratio factor for the root, σ_F/σ_FP the root and permissible
// root stress, S_F = σ_FP/σ_F; N_L the load cycles, Z_NT/Y_NT the life factors,
// Z_LVR = Z_L·Z_v·Z_R, Z_W the work hardening factor, Z_X/Y_X the size
// factors, Y_δrelT/Y_RrelT the relative notch sensitivity and surface factors.

#include <array>
#include <initializer_list>
#include <limits>
#include <optional>

// What the standard's life curves, running-in and size factors tell apart.
enum class MaterialKind {
    CaseHardened,    // carburised and case-hardened wrought steel (Eh)
    Nitrided,        // nitrided wrought steel (NT, NV nitrided)
    ThroughHardened, // quenched and tempered wrought steel (V)
    Structural,      // normalised structural steel (St)
    CastIron,        // grey or ferritic nodular cast iron (GG, GGG ferritic)
};

// No published table of named materials was at hand, so a material is typed.
struct GearMaterial {
    MaterialKind kind = MaterialKind::CaseHardened;
    double contactLimit = 0;     // σ_Hlim [MPa]
    double bendingEndurance = 0; // σ_FE = 2·σ_Flim [MPa]
    double brinellHardness = 0;  // HB, for the work hardening factor; 0: not given
};

// How a flank was finished, as the simplified Z_L·Z_v·Z_R asks.
enum class FlankFinish { HobbedOrShaped, GroundOrShaved };

// What each gear of the pair brings to the rating.
struct GearRatingInputs {
    int accuracyGrade = 7;                // DIN 3962, 6 … 12
    std::optional<GearMaterial> material; // none: the gear is not rated
    FlankFinish flankFinish = FlankFinish::HobbedOrShaped;
    double flankRoughness = 6.3; // R_z of the flank [µm]
    double rootRoughness = 12.5; // R_z of the root fillet [µm]
};

struct RatingSettings {
    double applicationFactor = 1.25;        // K_A: electric motor, moderate shocks
    double helixSlopeConstant = 0.023;      // A: 0.023 none, 0.016 end relief, 0.012 crowning
    double helixManufacturingDeviation = 0; // f_ma [µm]: 0 for a mesh adjusted at assembly
    double rackRootRadius = 0.38;           // ρ_fP/m: 0.38 ISO 53 profile A, 0.25 profile C
    std::optional<double> lifeHours;        // L_h [h]
    std::optional<double> dailyRunningTime; // mean running time a day [h], for L_h's class
    double minContactSafety = 1.0;          // S_Hmin
    double minBendingSafety = 1.4;          // S_Fmin
    std::array<GearRatingInputs, 2> gears;  // pinion, wheel
};

// One spur pair as cut and run (α = 20°).
struct MeshGeometry {
    std::array<int, 2> teeth{};       // z_p, z_w
    double module = 0;                // m [mm]
    std::array<double, 2> shifts{};   // x_p, x_w
    std::array<double, 2> tipDiams{}; // d_a [mm]
    double faceWidth = 0;             // b [mm]
    double workingCentreDistance = 0; // a_w [mm]
};

struct StageLoad {
    double pinionTorque = 0; // T_p [N·m]
    double pinionSpeed = 0;  // n_p [rev/min]
};

// Why a figure of the rating has no value; the presentation words them.
namespace RatingReason {
inline constexpr char materialNotGiven[] = "materialNotGiven";
// z_p·v/100·√(u²/(1+u²)) >= 10: beyond the simplified K_v's range.
inline constexpr char outsideDynamicFactorRange[] = "outsideDynamicFactorRange";
inline constexpr char gradeOutsideTable[] = "gradeOutsideTable"; // not DIN 3962 grade 6 … 12
// The 30° tangent does not meet the fillet (z·cos²ϑ <= 2G or s_Fn <= 0).
inline constexpr char tooFewTeethForRootMethod[] = "tooFewTeethForRootMethod";
inline constexpr char rootMethodNotConverged[] = "rootMethodNotConverged";
inline constexpr char notchOutsideRange[] = "notchOutsideRange"; // q_s outside 1 … 8
// The tips or the working centre distance give no single pair contact (M_1, M_2).
inline constexpr char noSinglePairContact[] = "noSinglePairContact";
inline constexpr char lifeNotGiven[] = "lifeNotGiven"; // endurance taken
} // namespace RatingReason

// A figure with, when it has no value, the reason why.
struct Rated {
    double value = std::numeric_limits<double>::quiet_NaN();
    const char *reason = nullptr;
    bool computable() const { return reason == nullptr; }
};

namespace rated {
inline Rated known(double v)
{
    return {v, nullptr};
}

inline Rated unknown(const char *reason)
{
    return {std::numeric_limits<double>::quiet_NaN(), reason};
}

// The first reason among the inputs, or the value computed from them.
template <typename Compute> Rated from(std::initializer_list<Rated> inputs, Compute compute)
{
    for (const Rated &input : inputs) {
        if (!input.computable())
            return unknown(input.reason);
    }
    return known(compute());
}

// A plain figure or a rated one, as a rated one: tables of figures take either.
inline Rated of(double v)
{
    return known(v);
}

inline Rated of(const Rated &r)
{
    return r;
}
} // namespace rated

// The tooth root by the 30° tangent on the basic rack (ISO 6336-3:2006, 6.2,
// method B; DIN 3990-11 Annex D.5), load at the tip.
struct RootSection {
    Rated angle; // ϑ [rad]
    int iterations = 0;
    Rated chord;                  // s_Fn [mm]
    Rated filletRadius;           // ρ_F [mm]
    Rated loadAngle;              // α_Fa [rad]
    Rated bendingArm;             // h_Fa [mm]
    Rated formFactor;             // Y_Fa
    Rated stressCorrectionFactor; // Y_Sa
};
// What the rating finds for one gear of the pair.
struct GearLoadRating {
    double speed = 0;               // n [rev/min]
    Rated dynamicFactor;            // K_v, from this gear's grade
    Rated meanLoad;                 // F_m [N]
    Rated deformationMisalignment;  // f_sh [µm]
    Rated initialMisalignment;      // F_βx [µm]
    Rated runningMisalignment;      // F_βy [µm]
    Rated faceLoadFactorH;          // K_Hβ
    Rated faceLoadFactorF;          // K_Fβ
    Rated contactStress;            // σ_H: Z_B for the pinion, Z_D for the wheel
    Rated cycles;                   // N_L
    Rated lifeFactorH;              // Z_NT
    Rated workHardeningFactor;      // Z_W
    Rated sizeFactorH;              // Z_X
    Rated permissibleContactStress; // σ_HP at S = 1
    Rated contactSafety;            // S_H
    RootSection root;               // ϑ, s_Fn, ρ_F, α_Fa, h_Fa, Y_Fa, Y_Sa
    Rated rootStress;               // σ_F
    Rated lifeFactorF;              // Y_NT
    Rated notchSensitivityFactor;   // Y_δrelT
    Rated rootSurfaceFactor;        // Y_RrelT
    Rated sizeFactorF;              // Y_X
    Rated permissibleRootStress;    // σ_FP
    Rated bendingSafety;            // S_F
};

struct StageRating {
    double tangentialForce = 0;          // F_t [N]
    double pitchLineSpeed = 0;           // v [m/s]
    double ratio = 0;                    // u
    double applicationFactor = 0;        // K_A
    double workingPressureAngle = 0;     // α_w [rad]
    double contactRatio = 0;             // ε_α
    double dynamicSpeedTerm = 0;         // z_p·v/100·√(u²/(1+u²))
    Rated lifeHours;                     // L_h [h], given or from the daily running time
    Rated runInAllowance;                // y_β [µm], the mean of both materials'
    Rated transverseLoadFactorH;         // K_Hα
    Rated transverseLoadFactorF;         // K_Fα
    double zoneFactor = 0;               // Z_H
    double elasticityFactor = 0;         // Z_E
    double contactRatioFactor = 0;       // Z_ε
    Rated pinionSinglePairParameter;     // M_1
    Rated wheelSinglePairParameter;      // M_2
    Rated pinionSinglePairFactor;        // Z_B
    Rated wheelSinglePairFactor;         // Z_D
    double nominalContactStress = 0;     // σ_H0
    double meanFlankRoughness = 0;       // R_z100 [µm]
    double lubricationFactors = 0;       // Z_LVR = Z_L·Z_v·Z_R
    double contactRatioFactorRoot = 0;   // Y_ε
    std::array<GearLoadRating, 2> gears; // pinion, wheel
};

// ε_α: the length of action over the base pitch, α_w in radians; the profile
// shift's contact ratio too.
double transverseContactRatio(const MeshGeometry &mesh, double workingPressureAngle);

StageRating rateStage(const MeshGeometry &mesh, const StageLoad &load,
                      const RatingSettings &settings);

// The factors one by one, for the rating and for whoever checks it against a source.

// DIN 3990-11:1989, 3.3, Eq. (3.04) and Table 3.1 (spur): K_1 of DIN 3962 grades 6 … 12,
// K_2 = 0.0193.
std::optional<double> dynamicFactorK1(int accuracyGrade);
inline constexpr double dynamicFactorK2 = 0.0193;
// z_p·v/100·√(u²/(1+u²)); the simplified K_v holds below 10.
double dynamicSpeedTerm(int pinionTeeth, double pitchLineSpeed, double ratio);
// K_v = 1 + (K_1/max(K_A·F_t/b, 100) + K_2)·speedTerm.
double dynamicFactor(double k1, double lineLoad, double speedTerm);

// DIN 3990-11:1989, 3.4.2.6, Eq. (3.16)–(3.18): y_β of one material for F_βx.
double runInAllowance(const GearMaterial &material, double initialMisalignment);
// DIN 3990-11:1989, 3.4.3, Eq. (3.20)/(3.21): from the running misalignment and
// F_m/b; the first form up to 2, the square root above.
double faceLoadFactorH(double runningMisalignment, double meanLineLoad);
inline constexpr double meshStiffness = 20; // c_γ [N/(mm·µm)], DIN 3990-11 3.4.3.1
// DIN 3990-11:1989, Eq. (3.22): K_Fβ = K_Hβ^N, N = 1/(1 + h/b + (h/b)²), h/b at most 1/3.
double faceLoadFactorF(double faceLoadFactorH, double toothDepth, double faceWidth);

struct TransverseLoadFactors {
    double contact = 1; // K_Hα
    double root = 1;    // K_Fα
};
// ISO 6336-1:2006, Table 9 (DIN 3990-11 Table 3.3), spur: by the coarser grade,
// K_A·F_t/b against 100 N/mm and whether both flanks are surface hardened.
TransverseLoadFactors transverseLoadFactors(int coarserGrade, double lineLoad, bool surfaceHardened,
                                            double contactRatioFactor,
                                            double contactRatioFactorRoot);

// Z_E = √(1/(2π·(1 - ν²)/E)) of steel on steel (E = 206 000 MPa, ν = 0.3): 189.81,
// which DIN 3990-11:1989 Table 4.1 rounds to 189.8.
double steelOnSteelElasticityFactor();

RootSection rootSection(int teeth, double module, double shift, double tipDiam,
                        double rackRootRadius);
// The guard on ϑ's iteration: where the fixed point's slope nears 1 (two or three
// teeth) it takes a few hundred steps; a sequence still moving after this has none.
inline constexpr int maxRootIterations = 1000;

// The life factors Z_NT (pitting not permitted) and Y_NT of ISO 6336-2 / -3 as
// DIN 3990-11:1989 Tables 4.3 and 5.2 give them: log-log linear between the static
// and the endurance knees, 1 beyond.
double contactLifeFactor(MaterialKind kind, double cycles);
double rootLifeFactor(MaterialKind kind, double cycles);

// L_h from the mean daily running time by the mechanisms' classes of
// utilisation (FEM 1.001, T1 … T8): 400 h up to 0.25 h a day … 50 000 h above 16 h.
double lifeHoursOfDailyRunningTime(double hoursPerDay);

#endif // LOADCAPACITY_H
