#include "loadcapacity.h"

#include "analysis.h"
#include "profileshift.h"
#include "spurgear.h"
#include "units.h"

#include <algorithm>
#include <cmath>

namespace {
using units::pi;

bool surfaceHardened(MaterialKind kind)
{
    return kind == MaterialKind::CaseHardened || kind == MaterialKind::Nitrided;
}

using rated::known;
using rated::unknown;

// A life curve: the factor at and below the static knee, 1 from the endurance
// knee on, a straight line on log-log axes between.
struct LifeCurve {
    double staticCycles;
    double staticFactor;
    double enduranceCycles;
};

double lifeFactor(const LifeCurve &curve, double cycles)
{
    if (cycles <= curve.staticCycles)
        return curve.staticFactor;
    if (cycles >= curve.enduranceCycles)
        return 1;
    const double towardsEndurance = std::log(cycles / curve.staticCycles) /
                                    std::log(curve.enduranceCycles / curve.staticCycles);
    return std::pow(curve.staticFactor, 1 - towardsEndurance);
}

// DIN 3990-11:1989, Table 4.3 with 4.1.2 b), Eq. (4.08)/(4.09), the curves of
// ISO 6336-2's life factor Z_NT with pitting not permitted: St, V, Eh share
// 1.6 up to 10^5 and 1 from 5·10^7; GG, GGG ferritic, NT, NV 1.3 up to 10^5 and 1
// from 2·10^6.
LifeCurve contactLifeCurve(MaterialKind kind)
{
    switch (kind) {
    case MaterialKind::Nitrided:
    case MaterialKind::CastIron:
        return {1e5, 1.3, 2e6};
    case MaterialKind::CaseHardened:
    case MaterialKind::ThroughHardened:
    case MaterialKind::Structural:
        break;
    }
    return {1e5, 1.6, 5e7};
}

// DIN 3990-11:1989, Table 5.2 with 5.1.3 b), Eq. (5.04)–(5.06), the curves of
// ISO 6336-3's life factor Y_NT: St, V 2.5 up to 10^4; Eh 2.5 up to 10^3;
// GG, GGG ferritic, NT, NV 1.6 up to 10^3; all 1 from 3·10^6.
LifeCurve rootLifeCurve(MaterialKind kind)
{
    switch (kind) {
    case MaterialKind::Structural:
    case MaterialKind::ThroughHardened:
        return {1e4, 2.5, 3e6};
    case MaterialKind::Nitrided:
    case MaterialKind::CastIron:
        return {1e3, 1.6, 3e6};
    case MaterialKind::CaseHardened:
        break;
    }
    return {1e3, 2.5, 3e6};
}

// DIN 3990-11:1989, Table 4.2: Z_X for the pitting of large modules.
double contactSizeFactor(MaterialKind kind, double module)
{
    switch (kind) {
    case MaterialKind::CaseHardened:
        return module <= 10 ? 1 : module < 30 ? 1.05 - 0.005 * module : 0.9;
    case MaterialKind::Nitrided:
        return module <= 7.5 ? 1 : module < 30 ? 1.08 - 0.011 * module : 0.75;
    case MaterialKind::ThroughHardened:
    case MaterialKind::Structural:
    case MaterialKind::CastIron:
        break;
    }
    return 1;
}

// DIN 3990-11:1989, Table 5.1: Y_X for the root of large modules.
double rootSizeFactor(MaterialKind kind, double module)
{
    if (module <= 5)
        return 1;
    switch (kind) {
    case MaterialKind::Structural:
    case MaterialKind::ThroughHardened:
        return module < 30 ? 1.03 - 0.006 * module : 0.85;
    case MaterialKind::CastIron:
        return module < 25 ? 1.075 - 0.015 * module : 0.7;
    case MaterialKind::CaseHardened:
    case MaterialKind::Nitrided:
        break;
    }
    return module < 25 ? 1.05 - 0.01 * module : 0.8;
}

// DIN 3990-11:1989, 4.9: a soft gear run against a surface-hardened smooth
// (R_z <= 6 µm) mate hardens: Z_W = 1.2 - (HB - 130)/1700 between 130 and 470 HB.
double workHardeningFactor(const GearMaterial &gear, const GearMaterial &mate,
                           double mateFlankRoughness)
{
    if (surfaceHardened(gear.kind) || !surfaceHardened(mate.kind) || mateFlankRoughness > 6 ||
        !(gear.brinellHardness > 0))
        return 1;
    return 1.2 - (std::clamp(gear.brinellHardness, 130.0, 470.0) - 130) / 1700;
}

// DIN 3990-11:1989, 4.8, Eq. (4.20)–(4.22): Z_L·Z_v·Z_R at once, 0.85 for two
// hobbed or shaped flanks, 1 for two ground or shaved ones with R_z100 <= 4 µm,
// 0.92 otherwise.
double lubricationFactors(const RatingSettings &settings, double meanFlankRoughness)
{
    const FlankFinish p = settings.gears[0].flankFinish;
    const FlankFinish w = settings.gears[1].flankFinish;
    if (p == FlankFinish::HobbedOrShaped && w == FlankFinish::HobbedOrShaped)
        return 0.85;
    if (p == FlankFinish::GroundOrShaved && w == FlankFinish::GroundOrShaved &&
        meanFlankRoughness <= 4)
        return 1;
    return 0.92;
}

// DIN 3990-11:1989, Eq. (5.11)/(5.12): Y_δrelT = 1 for q_s >= 1.5, 0.95 below.
double notchSensitivityFactor(double notchParameter)
{
    return notchParameter >= 1.5 ? 1 : 0.95;
}

// DIN 3990-11:1989, Eq. (5.18)/(5.19): Y_RrelT = 1 up to R_z 16 µm, 0.9 above.
double rootSurfaceFactor(double rootRoughness)
{
    return rootRoughness <= 16 ? 1 : 0.9;
}

// DIN 3990-11:1989, 4.2, Eq. (4.12)/(4.13): M_1 for the gear `near` (its inner
// point of single contact), the mate `far` taking its (ε_α - 1) share.
Rated singlePairParameter(const MeshGeometry &mesh, int near, double workingPressureAngle,
                          double contactRatio)
{
    const int far = 1 - near;
    const auto tipRoll = [&](int g) {
        const double baseDiam = mesh.module * mesh.teeth[g] * std::cos(standardPressureAngle);
        return std::sqrt(mesh.tipDiams[g] * mesh.tipDiams[g] / (baseDiam * baseDiam) - 1);
    };
    const double product = (tipRoll(near) - 2 * pi / mesh.teeth[near]) *
                           (tipRoll(far) - (contactRatio - 1) * 2 * pi / mesh.teeth[far]);
    if (!(product > 0))
        return unknown(RatingReason::noSinglePairContact);
    return known(std::tan(workingPressureAngle) / std::sqrt(product));
}

// N_L for a gear at n rev/min over the stage's life; endurance without one.
Rated cyclesOf(double speed, const Rated &lifeHours)
{
    return rated::from({lifeHours}, [&] { return 60 * speed * lifeHours.value; });
}

Rated lifeHoursOf(const RatingSettings &settings)
{
    if (settings.lifeHours)
        return known(*settings.lifeHours);
    if (settings.dailyRunningTime)
        return known(lifeHoursOfDailyRunningTime(*settings.dailyRunningTime));
    return unknown(RatingReason::lifeNotGiven);
}

// Z_NT or Y_NT: 1 (endurance) without a life, the material's curve with one.
Rated lifeFactorOf(const std::optional<GearMaterial> &material, const Rated &cycles,
                   double (*curve)(MaterialKind, double))
{
    if (!material)
        return unknown(RatingReason::materialNotGiven);
    return known(cycles.computable() ? curve(material->kind, cycles.value) : 1.0);
}

Rated materialValue(const std::optional<GearMaterial> &material, double (*of)(const GearMaterial &))
{
    return material ? known(of(*material)) : unknown(RatingReason::materialNotGiven);
}

struct Load {
    double tangentialForce;
    double faceWidth;
    double applicationFactor;
};

// K_v from one gear's grade, and the misalignment F_βx that its mean load gives.
void rateMisalignment(GearLoadRating &g, const GearRatingInputs &inputs, const Load &load,
                      double speedTerm, const RatingSettings &settings, double pinionDiam)
{
    const double lineLoad = load.applicationFactor * load.tangentialForce / load.faceWidth;
    const std::optional<double> k1 = dynamicFactorK1(inputs.accuracyGrade);
    if (!k1)
        g.dynamicFactor = unknown(RatingReason::gradeOutsideTable);
    else if (!(speedTerm < 10))
        g.dynamicFactor = unknown(RatingReason::outsideDynamicFactorRange);
    else
        g.dynamicFactor = known(dynamicFactor(*k1, lineLoad, speedTerm));

    // DIN 3990-11:1989, Eq. (3.07): F_m = F_t·K_A·K_v.
    g.meanLoad = rated::from({g.dynamicFactor}, [&] {
        return load.tangentialForce * load.applicationFactor * g.dynamicFactor.value;
    });
    // DIN 3990-11:1989, Eq. (3.14) without shaft term: f_sh = F_m/b·A·(b/d_p)² [µm].
    g.deformationMisalignment = rated::from({g.meanLoad}, [&] {
        const double slenderness = load.faceWidth / pinionDiam;
        return g.meanLoad.value / load.faceWidth * settings.helixSlopeConstant * slenderness *
               slenderness;
    });
    // DIN 3990-11:1989, Eq. (3.09): F_βx = 1.33·f_sh + f_ma.
    g.initialMisalignment = rated::from({g.deformationMisalignment}, [&] {
        return 1.33 * g.deformationMisalignment.value + settings.helixManufacturingDeviation;
    });
}

// F_βy = F_βx - y_β, then K_Hβ and K_Fβ of one gear.
void rateFaceLoadFactors(GearLoadRating &g, const Rated &runIn, double faceWidth, double module)
{
    g.runningMisalignment = rated::from({g.initialMisalignment, runIn},
                                        [&] { return g.initialMisalignment.value - runIn.value; });
    g.faceLoadFactorH = rated::from({g.runningMisalignment}, [&] {
        return faceLoadFactorH(g.runningMisalignment.value, g.meanLoad.value / faceWidth);
    });
    g.faceLoadFactorF = rated::from({g.faceLoadFactorH}, [&] {
        return faceLoadFactorF(g.faceLoadFactorH.value, 2.25 * module, faceWidth);
    });
}
} // namespace

double transverseContactRatio(const MeshGeometry &mesh, double workingPressureAngle)
{
    double action = -mesh.workingCentreDistance * std::sin(workingPressureAngle);
    for (int g = 0; g < 2; ++g) {
        const double tipRadius = mesh.tipDiams[g] / 2;
        const double baseRadius = mesh.module * mesh.teeth[g] * std::cos(standardPressureAngle) / 2;
        action += std::sqrt(tipRadius * tipRadius - baseRadius * baseRadius);
    }
    return action / (pi * mesh.module * std::cos(standardPressureAngle));
}

std::optional<double> dynamicFactorK1(int accuracyGrade)
{
    static constexpr std::array<double, 7> k1ByGrade = {9.6, 15.3, 24.5, 34.5, 53.6, 76.6, 122.5};
    if (accuracyGrade < 6 || accuracyGrade > 12)
        return std::nullopt;
    return k1ByGrade[accuracyGrade - 6];
}

double dynamicSpeedTerm(int pinionTeeth, double pitchLineSpeed, double ratio)
{
    return pinionTeeth * pitchLineSpeed / 100 * std::sqrt(ratio * ratio / (1 + ratio * ratio));
}

double dynamicFactor(double k1, double lineLoad, double speedTerm)
{
    return 1 + (k1 / std::max(lineLoad, 100.0) + dynamicFactorK2) * speedTerm;
}

double runInAllowance(const GearMaterial &material, double initialMisalignment)
{
    switch (material.kind) {
    case MaterialKind::ThroughHardened:
    case MaterialKind::Structural:
        return 320 / material.contactLimit * initialMisalignment;
    case MaterialKind::CastIron:
        return 0.55 * initialMisalignment;
    case MaterialKind::CaseHardened:
    case MaterialKind::Nitrided:
        break;
    }
    return 0.15 * initialMisalignment;
}

double faceLoadFactorH(double runningMisalignment, double meanLineLoad)
{
    const double linear = 1 + meshStiffness * runningMisalignment / (2 * meanLineLoad);
    if (linear <= 2)
        return linear;
    return std::sqrt(2 * meshStiffness * runningMisalignment / meanLineLoad);
}

double faceLoadFactorF(double faceLoadFactorH, double toothDepth, double faceWidth)
{
    const double depthRatio = std::min(toothDepth / faceWidth, 1.0 / 3);
    return std::pow(faceLoadFactorH, 1 / (1 + depthRatio + depthRatio * depthRatio));
}

TransverseLoadFactors transverseLoadFactors(int coarserGrade, double lineLoad, bool surfaceHardened,
                                            double contactRatioFactor,
                                            double contactRatioFactorRoot)
{
    // The table's last column, at least 1.2.
    const TransverseLoadFactors byContactRatio = {
        std::max(1.2, 1 / (contactRatioFactor * contactRatioFactor)),
        std::max(1.2, 1 / (contactRatioFactorRoot * contactRatioFactorRoot))};
    if (lineLoad < 100)
        return byContactRatio;
    // Grades 6 … 12: the factor at and above 100 N/mm; 0 for the last column.
    static constexpr std::array<double, 7> hardened = {1.0, 1.0, 1.1, 1.2, 0, 0, 0};
    static constexpr std::array<double, 7> notHardened = {1.0, 1.0, 1.0, 1.1, 1.2, 0, 0};
    const int row = std::clamp(coarserGrade, 6, 12) - 6;
    const double factor = surfaceHardened ? hardened[row] : notHardened[row];
    if (factor == 0)
        return byContactRatio;
    return {factor, factor};
}

double steelOnSteelElasticityFactor()
{
    const double youngModulus = 206000; // [MPa]
    const double poissonRatio = 0.3;
    return std::sqrt(1 / (2 * pi * (1 - poissonRatio * poissonRatio) / youngModulus));
}

RootSection rootSection(int teeth, double module, double shift, double tipDiam,
                        double rackRootRadius)
{
    // ISO 53 basic rack: addendum 1·m, dedendum 1.25·m, root radius ρ_fP.
    const double alpha = standardPressureAngle;
    const double dedendum = 1.25 * module;
    const double rootRadius = rackRootRadius * module;
    const double z = teeth;
    // DIN 3990-11 Eq. (D.5.01)–(D.5.03)
    const double e = pi * module / 4 - dedendum * std::tan(alpha) -
                     (1 - std::sin(alpha)) * rootRadius / std::cos(alpha);
    const double g = rackRootRadius - dedendum / module + shift;
    const double h = 2 / z * (pi / 2 - e / module) - pi / 3;

    RootSection s;
    // Eq. (D.5.04): ϑ = 2G/z·tan ϑ - H, by fixed point from π/6.
    double angle = pi / 6;
    bool converged = false;
    while (!converged && s.iterations < maxRootIterations) {
        const double next = 2 * g / z * std::tan(angle) - h;
        converged = std::abs(next - angle) < 1e-12;
        angle = next;
        ++s.iterations;
    }
    if (!converged || !std::isfinite(angle)) {
        s.angle = s.chord = s.filletRadius = s.loadAngle = s.bendingArm = s.formFactor =
            s.stressCorrectionFactor = unknown(RatingReason::rootMethodNotConverged);
        return s;
    }
    s.angle = known(angle);
    const double cosAngle = std::cos(angle);
    // Eq. (D.5.05), (D.5.13)
    const double chord =
        module * (z * std::sin(pi / 3 - angle) + std::sqrt(3.0) * (g / cosAngle - rackRootRadius));
    const double filletDenominator = z * cosAngle * cosAngle - 2 * g;
    if (!(filletDenominator > 0) || !(chord > 0)) {
        s.chord = s.filletRadius = s.loadAngle = s.bendingArm = s.formFactor =
            s.stressCorrectionFactor = unknown(RatingReason::tooFewTeethForRootMethod);
        return s;
    }
    s.chord = known(chord);
    s.filletRadius = known(module * (rackRootRadius + 2 * g * g / (cosAngle * filletDenominator)));
    // Eq. (D.5.09)–(D.5.12): the load at the tip.
    const double tipAngle = std::acos(module * z * std::cos(alpha) / tipDiam);
    const double halfTipAngle =
        (pi / 2 + 2 * shift * std::tan(alpha)) / z + involute(alpha) - involute(tipAngle);
    const double loadAngle = tipAngle - halfTipAngle;
    s.loadAngle = known(loadAngle);
    const double arm =
        module * (0.5 * z * (std::cos(alpha) / std::cos(loadAngle) - std::cos(pi / 3 - angle)) +
                  0.5 * (rackRootRadius - g / cosAngle));
    s.bendingArm = known(arm);
    // Eq. (D.3.01): Y_Fa
    const double relativeChord = chord / module;
    s.formFactor = known(6 * (arm / module) * std::cos(loadAngle) /
                         (relativeChord * relativeChord * std::cos(alpha)));
    // Eq. (D.4.01)–(D.4.03): Y_Sa, valid for 1 <= q_s < 8.
    const double slenderness = chord / arm;
    const double notch = chord / (2 * s.filletRadius.value);
    if (!(notch >= 1 && notch < 8))
        s.stressCorrectionFactor = unknown(RatingReason::notchOutsideRange);
    else
        s.stressCorrectionFactor =
            known((1.2 + 0.13 * slenderness) * std::pow(notch, 1 / (1.21 + 2.3 / slenderness)));
    return s;
}

double contactLifeFactor(MaterialKind kind, double cycles)
{
    return lifeFactor(contactLifeCurve(kind), cycles);
}

double rootLifeFactor(MaterialKind kind, double cycles)
{
    return lifeFactor(rootLifeCurve(kind), cycles);
}

double lifeHoursOfDailyRunningTime(double hoursPerDay)
{
    struct UtilisationClass {
        double maxHoursPerDay;
        double lifeHours;
    };
    static constexpr std::array<UtilisationClass, 7> classes = {
        {{0.25, 400}, {0.5, 800}, {1, 1600}, {2, 3200}, {4, 6300}, {8, 12500}, {16, 25000}}};
    for (const UtilisationClass &c : classes) {
        if (hoursPerDay <= c.maxHoursPerDay)
            return c.lifeHours;
    }
    return 50000;
}

StageRating rateStage(const MeshGeometry &mesh, const StageLoad &load,
                      const RatingSettings &settings)
{
    const double alpha = standardPressureAngle;
    const double pinionDiam = mesh.module * mesh.teeth[0];
    const double b = mesh.faceWidth;
    StageRating r;
    r.tangentialForce = 2 * units::nmmPerNm * load.pinionTorque / pinionDiam;
    r.pitchLineSpeed = pi * pinionDiam * load.pinionSpeed / 60000;
    r.ratio = double(mesh.teeth[1]) / mesh.teeth[0];
    r.applicationFactor = settings.applicationFactor;
    const double referenceCentreDistance =
        centreDistance(mesh.module, mesh.teeth[0], mesh.teeth[1]);
    r.workingPressureAngle =
        std::acos(referenceCentreDistance * std::cos(alpha) / mesh.workingCentreDistance);
    r.contactRatio = transverseContactRatio(mesh, r.workingPressureAngle);
    r.dynamicSpeedTerm = dynamicSpeedTerm(mesh.teeth[0], r.pitchLineSpeed, r.ratio);
    r.lifeHours = lifeHoursOf(settings);

    const std::optional<GearMaterial> &pinionMaterial = settings.gears[0].material;
    const std::optional<GearMaterial> &wheelMaterial = settings.gears[1].material;
    const bool bothMaterials = pinionMaterial && wheelMaterial;
    const Load nominal = {r.tangentialForce, b, settings.applicationFactor};

    // y_β of each material at its own gear's F_βx, averaged (DIN 3990-11 3.4.2.6),
    // then F_βy and K_Hβ per gear.
    std::array<Rated, 2> runInOfGear;
    for (int g = 0; g < 2; ++g) {
        GearLoadRating &gear = r.gears[g];
        gear.speed = load.pinionSpeed * mesh.teeth[0] / mesh.teeth[g];
        rateMisalignment(gear, settings.gears[g], nominal, r.dynamicSpeedTerm, settings,
                         pinionDiam);
        const std::optional<GearMaterial> &material = settings.gears[g].material;
        runInOfGear[g] = !material
                             ? unknown(RatingReason::materialNotGiven)
                             : rated::from({gear.initialMisalignment}, [&] {
                                   return runInAllowance(*material, gear.initialMisalignment.value);
                               });
    }
    r.runInAllowance = rated::from({runInOfGear[0], runInOfGear[1]}, [&] {
        return (runInOfGear[0].value + runInOfGear[1].value) / 2;
    });
    for (GearLoadRating &gear : r.gears)
        rateFaceLoadFactors(gear, r.runInAllowance, b, mesh.module);

    // DIN 3990-11:1989, Eq. (4.14): Z_H; 4.5: Z_ε of spur gears.
    r.zoneFactor =
        std::sqrt(2 * std::cos(r.workingPressureAngle) /
                  (std::cos(alpha) * std::cos(alpha) * std::sin(r.workingPressureAngle)));
    r.elasticityFactor = steelOnSteelElasticityFactor();
    r.contactRatioFactor = std::sqrt((4 - r.contactRatio) / 3);
    // DIN 3990-11:1989, 5.3: Y_ε = 0.25 + 0.75/ε_α.
    r.contactRatioFactorRoot = 0.25 + 0.75 / r.contactRatio;
    const int coarserGrade =
        std::max(settings.gears[0].accuracyGrade, settings.gears[1].accuracyGrade);
    if (!bothMaterials) {
        r.transverseLoadFactorH = r.transverseLoadFactorF = unknown(RatingReason::materialNotGiven);
    } else {
        const TransverseLoadFactors t = transverseLoadFactors(
            coarserGrade, settings.applicationFactor * r.tangentialForce / b,
            surfaceHardened(pinionMaterial->kind) && surfaceHardened(wheelMaterial->kind),
            r.contactRatioFactor, r.contactRatioFactorRoot);
        r.transverseLoadFactorH = known(t.contact);
        r.transverseLoadFactorF = known(t.root);
    }

    r.pinionSinglePairParameter =
        singlePairParameter(mesh, 0, r.workingPressureAngle, r.contactRatio);
    r.wheelSinglePairParameter =
        singlePairParameter(mesh, 1, r.workingPressureAngle, r.contactRatio);
    r.pinionSinglePairFactor = rated::from({r.pinionSinglePairParameter}, [&] {
        return std::max(1.0, r.pinionSinglePairParameter.value);
    });
    r.wheelSinglePairFactor = rated::from({r.wheelSinglePairParameter}, [&] {
        return std::max(1.0, r.wheelSinglePairParameter.value);
    });
    // DIN 3990-11:1989, Eq. (4.02): σ_H0.
    r.nominalContactStress =
        r.zoneFactor * r.elasticityFactor * r.contactRatioFactor *
        std::sqrt(r.tangentialForce * (r.ratio + 1) / (pinionDiam * b * r.ratio));
    // DIN 3990-11:1989, Eq. (4.20): R_z100 = mean R_z·(100/a)^(1/3).
    r.meanFlankRoughness = (settings.gears[0].flankRoughness + settings.gears[1].flankRoughness) /
                           2 * std::cbrt(100 / mesh.workingCentreDistance);
    r.lubricationFactors = lubricationFactors(settings, r.meanFlankRoughness);

    const std::array<const Rated *, 2> singlePairFactors = {&r.pinionSinglePairFactor,
                                                            &r.wheelSinglePairFactor};
    for (int g = 0; g < 2; ++g) {
        GearLoadRating &gear = r.gears[g];
        const GearRatingInputs &inputs = settings.gears[g];
        const std::optional<GearMaterial> &material = inputs.material;
        const std::optional<GearMaterial> &mateMaterial = settings.gears[1 - g].material;
        const Rated &singlePair = *singlePairFactors[g];

        // DIN 3990-11:1989, Eq. (4.01), (4.03), (4.11): σ_H, σ_HP at S = 1, S_H.
        gear.contactStress =
            rated::from({singlePair, gear.faceLoadFactorH, r.transverseLoadFactorH}, [&] {
                return singlePair.value * r.nominalContactStress *
                       std::sqrt(settings.applicationFactor * gear.dynamicFactor.value *
                                 gear.faceLoadFactorH.value * r.transverseLoadFactorH.value);
            });
        gear.cycles = cyclesOf(gear.speed, r.lifeHours);
        gear.lifeFactorH = lifeFactorOf(material, gear.cycles, contactLifeFactor);
        gear.workHardeningFactor =
            !bothMaterials ? unknown(RatingReason::materialNotGiven)
                           : known(workHardeningFactor(*material, *mateMaterial,
                                                       settings.gears[1 - g].flankRoughness));
        gear.sizeFactorH = material ? known(contactSizeFactor(material->kind, mesh.module))
                                    : unknown(RatingReason::materialNotGiven);
        const Rated contactLimit =
            materialValue(material, [](const GearMaterial &m) { return m.contactLimit; });
        gear.permissibleContactStress = rated::from(
            {contactLimit, gear.lifeFactorH, gear.workHardeningFactor, gear.sizeFactorH}, [&] {
                return contactLimit.value * gear.lifeFactorH.value * r.lubricationFactors *
                       gear.workHardeningFactor.value * gear.sizeFactorH.value;
            });
        gear.contactSafety = rated::from({gear.permissibleContactStress, gear.contactStress}, [&] {
            return gear.permissibleContactStress.value / gear.contactStress.value;
        });

        gear.root = rootSection(mesh.teeth[g], mesh.module, mesh.shifts[g], mesh.tipDiams[g],
                                settings.rackRootRadius);
        const RootSection &root = gear.root;
        // DIN 3990-11:1989, Eq. (5.01)/(5.02): σ_F with the load at the tip (Y_Fa·Y_Sa·Y_ε).
        gear.rootStress =
            rated::from({root.formFactor, root.stressCorrectionFactor, gear.faceLoadFactorF,
                         r.transverseLoadFactorF},
                        [&] {
                            return r.tangentialForce / (b * mesh.module) * root.formFactor.value *
                                   root.stressCorrectionFactor.value * r.contactRatioFactorRoot *
                                   settings.applicationFactor * gear.dynamicFactor.value *
                                   gear.faceLoadFactorF.value * r.transverseLoadFactorF.value;
                        });
        gear.lifeFactorF = lifeFactorOf(material, gear.cycles, rootLifeFactor);
        gear.notchSensitivityFactor = rated::from({root.chord, root.filletRadius}, [&] {
            return notchSensitivityFactor(root.chord.value / (2 * root.filletRadius.value));
        });
        gear.rootSurfaceFactor = known(rootSurfaceFactor(inputs.rootRoughness));
        gear.sizeFactorF = material ? known(rootSizeFactor(material->kind, mesh.module))
                                    : unknown(RatingReason::materialNotGiven);
        const Rated bendingEndurance =
            materialValue(material, [](const GearMaterial &m) { return m.bendingEndurance; });
        // DIN 3990-11:1989, Eq. (5.03) at S = 1: σ_FP = σ_FE·Y_NT·Y_δrelT·Y_RrelT·Y_X;
        // S_F by Eq. (5.07).
        gear.permissibleRootStress = rated::from(
            {bendingEndurance, gear.lifeFactorF, gear.notchSensitivityFactor, gear.sizeFactorF},
            [&] {
                return bendingEndurance.value * gear.lifeFactorF.value *
                       gear.notchSensitivityFactor.value * gear.rootSurfaceFactor.value *
                       gear.sizeFactorF.value;
            });
        gear.bendingSafety = rated::from({gear.permissibleRootStress, gear.rootStress}, [&] {
            return gear.permissibleRootStress.value / gear.rootStress.value;
        });
    }
    return r;
}
