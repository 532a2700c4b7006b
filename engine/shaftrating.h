#ifndef SHAFTRATING_H
#define SHAFTRATING_H

// The shafts, keys and bearings of the two-stage reducer under the gear forces:
// the mesh forces, the support reactions and bending moments of each shaft, the
// fatigue (DE-Goodman) and yield safeties at each keyed gear seat, the flank
// pressure and shear of each parallel key, and the basic rating life of the six
// bearings. Numbers and reason codes only.
//
// Glossary (N, mm, N·m, MPa, rev/min, h): F_t/F_r the tangential and radial mesh
// forces, d_w the driving gear's working pitch diameter, α_w the working pressure
// angle, c the gap between a gear's face and the next bearing or gear, b12/b34
// the face widths of the stages, L the bearing span, x a gear seat's distance
// from the first bearing (motor side); M the resultant bending moment at a seat,
// T the shaft's steady torque, S_ut/S_y the shaft steel's ultimate and yield
// strengths, k_a … k_e the Marin factors, S_e the corrected endurance limit,
// K_f/K_fs the fatigue notch factors of the keyseat in bending and torsion,
// n_f/n_y the fatigue and yield safeties; b × h the key's section, t₁/t₂ its
// depths in shaft and hub, l its length, p the flank pressure, τ the key's shear
// stress; C the basic dynamic load rating, P the radial load, L₁₀ the basic rating
// life [rev], L₁₀h the same in hours.

#include "keyway.h"       // standardParallelKey
#include "loadcapacity.h" // Rated, lifeHoursOfDailyRunningTime

#include <array>
#include <optional>
#include <vector>

// Why a figure of the shafts, keys or bearings has no value; the presentation words them.
namespace ShaftReason {
inline constexpr char materialNotGiven[] = "shaftMaterialNotGiven";
// d outside 2.79 … 254 mm, where the size factor k_b has no published fit.
inline constexpr char diameterOutsideSizeRange[] = "diameterOutsideSizeRange";
// The bore is not above 6 mm and up to 65 mm, the range of the parallel-key table.
inline constexpr char boreOutsideKeyTable[] = "boreOutsideKeyTable";
// l = face width - b is not longer than b: a round-ended key with no straight flank.
inline constexpr char keyNotLongerThanWidth[] = "keyNotLongerThanWidth";
inline constexpr char ratingNotGiven[] = "bearingRatingNotGiven"; // C not typed
inline constexpr char lifeNotGiven[] = "bearingLifeNotGiven";     // no required L₁₀h
} // namespace ShaftReason

// The steel of a shaft, as typed or from a preset.
struct ShaftMaterial {
    double ultimateStrength = 0; // S_ut [MPa]
    double yieldStrength = 0;    // S_y [MPa]
};

// Shigley's Mechanical Engineering Design, 9th ed., Table A-20 (after the 1986 SAE
// Handbook): the ASTM minimum strengths of cold-drawn AISI 1045, 18 to 32 mm bars.
inline constexpr ShaftMaterial coldDrawnAisi1045 = {630, 530};

enum class BearingKind { Ball, Roller };

// One bearing as typed: no built-in catalogue, makers' published ratings differ.
struct BearingInputs {
    BearingKind kind = BearingKind::Ball;
    std::optional<double> dynamicRating; // C [N]
};

// The fatigue notch factors at a seat. Shigley, 9th ed., Table 7-1: the first-iteration
// estimates K_t = 2.14, K_ts = 3.0 of an end-milled keyseat (r/d = 0.02), taken as
// K_f and K_fs (notch sensitivity q = 1), as the book does before the shaft is sized.
struct NotchFactors {
    double bending = 2.14; // K_f
    double torsion = 3.0;  // K_fs
};

// Gear seats: 0 pinion 1 (motor shaft), 1 gear 2 and 2 gear 3 (low shaft), 3 wheel 4
// (winch shaft). Shafts: 0 motor, 1 low, 2 winch. Bearings: two per shaft, the
// motor-side one first (0, 1 motor shaft; 2, 3 low shaft; 4, 5 winch shaft).
inline constexpr int gearCount = 4;
inline constexpr int shaftCount = 3;
inline constexpr int bearingCount = 6;

struct ShaftSettings {
    double gap = 10;                                        // c [mm]
    std::array<std::optional<double>, shaftCount> spans;    // L typed [mm]
    std::array<std::optional<double>, gearCount> positions; // x typed [mm]
    std::array<std::optional<ShaftMaterial>, shaftCount> materials;
    NotchFactors keyseat;
    double reliabilityFactor = 0.814;           // k_e at 99 % (Shigley, 9th ed., Table 6-5)
    double minFatigueSafety = 1.5;              // n_f min
    double minYieldSafety = 1.5;                // n_y min, and the keys' n
    std::optional<double> allowableKeyPressure; // p_allow typed [MPa]
    std::optional<double> keyYieldStrength;     // S_y of the key steel [MPa]
    std::array<BearingInputs, bearingCount> bearings;
    std::optional<double> requiredBearingLife; // L₁₀h required [h]
};

// One mesh at the retained geometry.
struct MeshInputs {
    double drivingTorque = 0;        // T of the driving gear's shaft [N·m]
    double workingPitchDiam = 0;     // d_w of the driving gear [mm]
    double workingPressureAngle = 0; // α_w [rad]
};

// One shaft as the power chain runs it.
struct ShaftDuty {
    double torque = 0;   // T [N·m]
    double speed = 0;    // n [rev/min]
    double diameter = 0; // d, the bore of its gears [mm]
};

struct ReducerShaftInputs {
    std::array<MeshInputs, 2> meshes{};         // gears 1-2, gears 3-4
    std::array<double, 2> faceWidths{};         // b12, b34 [mm]
    std::array<ShaftDuty, shaftCount> shafts{}; // motor, low, winch
    std::optional<double> dailyRunningTime;     // [h], for the required life's class
};

struct MeshForces {
    double tangential = 0; // F_t [N]
    double radial = 0;     // F_r [N]
};

// A load on a shaft in its two planes: the plane of the centres (positive away from
// the main axis) and the tangential plane.
struct SeatLoad {
    double position = 0;        // x [mm]
    double centresPlane = 0;    // [N]
    double tangentialPlane = 0; // [N]
};

struct SupportReaction {
    double centresPlane = 0;    // [N]
    double tangentialPlane = 0; // [N]
    double resultant = 0;       // [N]
};

// The Marin factors and the corrected endurance limit of one shaft.
struct EnduranceLimit {
    Rated surfaceFactor;          // k_a
    Rated sizeFactor;             // k_b
    double reliabilityFactor = 0; // k_e (k_c = k_d = 1)
    Rated limit;                  // S_e [MPa]
};

struct SeatRating {
    int gear = 0;             // 0 … 3
    double position = 0;      // x [mm]
    double bendingMoment = 0; // M [N·m]
    double torque = 0;        // T [N·m]
    Rated fatigueSafety;      // n_f
    Rated yieldSafety;        // n_y
};

struct ShaftRating {
    double span = 0;                          // L [mm]
    std::array<SupportReaction, 2> reactions; // motor side first
    EnduranceLimit endurance;
    std::vector<SeatRating> seats;
};

struct KeyRating {
    Rated width;             // b [mm]
    Rated height;            // h [mm]
    Rated shaftDepth;        // t₁ [mm]
    Rated hubDepth;          // t₂ [mm]
    Rated length;            // l [mm]
    Rated pressure;          // p [MPa]
    Rated allowablePressure; // p_allow [MPa]
    Rated shear;             // τ [MPa]
    Rated allowableShear;    // 0.577·S_y/n [MPa]
};

struct BearingRating {
    double radialLoad = 0; // P [N]
    Rated dynamicRating;   // C [N], as typed
    Rated revolutions;     // L₁₀ [rev]
    Rated lifeHours;       // L₁₀h [h]
};

struct ReducerShaftRating {
    std::array<MeshForces, 2> meshes;
    std::array<ShaftRating, shaftCount> shafts;
    std::array<KeyRating, gearCount> keys;
    std::array<BearingRating, bearingCount> bearings;
    Rated requiredBearingLife; // [h], typed or from the duty's class
};

ReducerShaftRating rateShafts(const ReducerShaftInputs &inputs, const ShaftSettings &settings);

// The steps one by one, for the rating and for whoever checks it against a source.

// F_t = 2000·T/d_w, F_r = F_t·tan α_w.
MeshForces meshForces(const MeshInputs &mesh);

// The shaft that carries a gear, and the stage whose face width is its hub's.
int shaftOfGear(int gear);
int stageOfGear(int gear);

// L and x from the face widths and the gap, a typed value overriding each: the motor
// shaft b12 + 2c with pinion 1 in the middle; the low shaft b12 + b34 + 3c with gear 2
// at c + b12/2 and gear 3 at 2c + b12 + b34/2; the winch shaft b34 + 2c with wheel 4 in
// the middle.
double shaftSpan(int shaft, const std::array<double, 2> &faceWidths, const ShaftSettings &settings);
double seatPosition(int gear, const std::array<double, 2> &faceWidths,
                    const ShaftSettings &settings);

// The loads each shaft takes from its meshes. On the low shaft both meshes lie
// towards the main axis: gear 2 is driven by pinion 1 and gear 3 drives wheel 4, so
// their radial forces point the same way and their tangential forces oppose.
std::vector<SeatLoad> shaftLoads(int shaft, const std::array<MeshForces, 2> &meshes,
                                 const std::array<double, 2> &seatPositions);

// A shaft simply supported at 0 and L: the reactions, and the resultant bending
// moment [N·m] at x.
std::array<SupportReaction, 2> supportReactions(const std::vector<SeatLoad> &loads, double span);
double bendingMomentAt(const std::vector<SeatLoad> &loads, const SupportReaction &first,
                       double position);

// Shigley, 9th ed., Eq. (6-19) and Table 6-2, machined or cold-drawn: k_a = 4.51·S_ut^-0.265.
double surfaceFactor(double ultimateStrength);
// Shigley, 9th ed., Eq. (6-20), rotating round bar: (d/7.62)^-0.107 for 2.79 ≤ d ≤ 51 mm,
// which the book also prints as 1.24·d^-0.107 (7.62^0.107 = 1.2427 rounded) and its
// worked examples evaluate unrounded; 1.51·d^-0.157 for 51 < d ≤ 254 mm.
Rated sizeFactor(double diameter);
// Shigley, 9th ed., Eq. (6-8): S_e' = 0.5·S_ut up to 1400 MPa, 700 MPa above.
double rotatingBeamEndurance(double ultimateStrength);
// S_e = k_a·k_b·k_c·k_d·k_e·S_e', k_c = k_d = 1 (bending, room temperature).
EnduranceLimit enduranceLimit(const std::optional<ShaftMaterial> &material, double diameter,
                              double reliabilityFactor);

// A keyed seat of a rotating shaft: M fully reversed, T steady.
struct SeatSection {
    double diameter = 0;      // d [mm]
    double bendingMoment = 0; // M [N·m]
    double torque = 0;        // T [N·m]
};
// Shigley, 9th ed., Eq. (7-5)/(7-6): the von Mises alternating and mean stresses,
// σ'_a = 32·K_f·M/(π·d³) and σ'_m = √3·16·K_fs·T/(π·d³) [MPa].
double alternatingStress(const SeatSection &seat, const NotchFactors &notch);
double meanStress(const SeatSection &seat, const NotchFactors &notch);
// Shigley, 9th ed., Eq. (7-7), DE-Goodman: 1/n_f = σ'_a/S_e + σ'_m/S_ut.
double fatigueSafety(const SeatSection &seat, const NotchFactors &notch, double enduranceLimit,
                     double ultimateStrength);
// Shigley, 9th ed., Eq. (7-15)/(7-16): σ'_max = √((32·K_f·M/(π·d³))² + 3·(16·K_fs·T/(π·d³))²),
// n_y = S_y/σ'_max.
double maxVonMisesStress(const SeatSection &seat, const NotchFactors &notch);
double yieldSafety(const SeatSection &seat, const NotchFactors &notch, double yieldStrength);

// The standard key of the bore (standardParallelKey) in a hub of the given width:
// l = width - b (round ends), the bearing length l - b; p = 2000·T/(d·(h - t₁)·(l - b)),
// τ = 2000·T/(d·b·(l - b)). The allowable shear is 0.577·S_y/n (distortion energy, Shigley, 9th
// ed., Sec. 7-7); the allowable pressure typed, or S_y/n of the weaker of shaft and key steel given
// (Mott, Machine Elements in Mechanical Design, 4th ed., Sec. 11-3: the flank in compression fails
// on the surface of the lowest yield strength, at the design stress S_y/N).
KeyRating rateKey(double bore, double hubWidth, double torque, const Rated &yieldStrength,
                  const ShaftSettings &settings);

// ISO 281:2007, Eq. (1): L₁₀ = (C/P)^p·10⁶ revolutions, p = 3 ball, 10/3 roller;
// L₁₀h = L₁₀/(60·n).
double basicRatingLife(double dynamicRating, double load, BearingKind kind);
double ratingLifeHours(double revolutions, double speed);

#endif // SHAFTRATING_H
