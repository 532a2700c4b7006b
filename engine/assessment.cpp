/*
 * Turns the design settings and one gear set into a full assessment: speeds and forces, the
 * coaxial train, the winch duty, the load capacity of both stages, the shafts and a closing
 * review. assess analyses the set, and assessAnalysed runs the other steps in a fixed order,
 * because later ones read members of the assessment that earlier ones filled. A stage or shaft
 * group that cannot be rated carries a reason in place of a rating. Several settings that are not
 * positive are passed on as empty optionals or leave a default untouched.
 */
#include "assessment.h"

#include "units.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {
std::optional<GearMaterial> ratedMaterial(const GearCapacitySettings &gear)
{
    // A material needs a choice and two positive limits; the negated comparisons also turn away
    // limits that are not a number. The hardness passes through unchecked.
    if (gear.material == GearMaterialChoice::NotGiven || !(gear.contactLimit > 0) ||
        !(gear.bendingEndurance > 0))
        return std::nullopt;
    // The choices follow the rating's kinds, one step after "not given".
    static_assert(int(GearMaterialChoice::CastIron) - 1 == int(MaterialKind::CastIron));
    // Subtracting one skips "not given". The assertion above pins cast iron alone, so the other
    // kinds must be kept in the same order in both enumerations.
    const auto kind = static_cast<MaterialKind>(static_cast<int>(gear.material) - 1);
    return GearMaterial{kind, gear.contactLimit, gear.bendingEndurance, gear.brinellHardness};
}

double helixSlopeConstant(HelixModification modification)
{
    // DIN 3990-11:1989, 3.4.2.3: A for no helix modification, end relief, crowning.
    switch (modification) {
    case HelixModification::EndRelief:
        return 0.016;
    case HelixModification::Crowning:
        return 0.012;
    case HelixModification::None:
        break;
    }
    // Reached for no modification and for a value outside the enumeration. Without a default
    // label, compilers can warn when a new modification has no case.
    return 0.023;
}

// Why the figures that need `stages` at the working centre distance cannot be had: no set
// that turns, or one of those stages unable to reach a_w; none when they can.
const char *whyNotRated(const SetAssessment &a, std::initializer_list<int> stages)
{
    // Asked first, because a set that cannot turn leaves the analysis with default shafts and
    // stages.
    if (!a.analysis.hasGearSet)
        return CheckReason::noGearSet;
    // A stage's rating asks for itself alone, so it can succeed while the other stage fails; the
    // shafts ask for both.
    for (int stage : stages) {
        if (!a.coaxial.stages[stage].reachesWorkingCentreDistance)
            return CheckReason::noWorkingPressureAngle;
    }
    return nullptr;
}

// Stage `index` at the train's working centre distance, loaded by the torque and
// speed of its pinion's shaft: the motor shaft for gear 1, the low shaft for gear 3.
RatedStage rateRetainedStage(const SetAssessment &a, const DesignSettings &settings, int index)
{
    RatedStage rated;
    rated.notRatedReason = whyNotRated(a, {index});
    if (!rated.rated())
        return rated;
    const ShiftedStage &stage = a.coaxial.stages[index];
    MeshGeometry mesh = meshOf(stage, a.coaxial.workingCentreDistance);
    // The width comes from the analysis, b12 for the first stage and b34 for the second, and has
    // to be in the mesh before it is rated.
    mesh.faceWidth = a.analysis.stages[index].faceWidth;
    const ShaftAnalysis &pinionShaft = index == 0 ? a.analysis.motorShaft : a.analysis.lowShaft;
    rated.rating = rateStage(mesh, {pinionShaft.torque, pinionShaft.rpm},
                             stageRatingSettings(settings, index, a.winch.dailyRunningTime));
    return rated;
}
std::optional<double> givenIfPositive(double value)
{
    // Zero, a negative value or not-a-number all become "not given".
    return value > 0 ? std::optional<double>(value) : std::nullopt;
}

std::optional<ShaftMaterial> shaftMaterial(const ShaftSteelSettings &steel)
{
    // The named steel brings its own strengths, so those typed in the settings are ignored for it.
    // Any other choice needs both strengths positive.
    if (steel.steel == ShaftSteelChoice::ColdDrawnAisi1045)
        return coldDrawnAisi1045;
    if (!(steel.ultimateStrength > 0) || !(steel.yieldStrength > 0))
        return std::nullopt;
    return ShaftMaterial{steel.ultimateStrength, steel.yieldStrength};
}

// The shafts under the meshes of the set as cut: each mesh's force at the driving
// gear's working pitch circle and α_w, each shaft's torque and speed as the load
// capacity takes them, the bores the search built the rims around.
RatedShafts rateRetainedShafts(const SetAssessment &a, const DesignSettings &settings)
{
    RatedShafts rated;
    rated.notRatedReason = whyNotRated(a, {0, 1});
    if (!rated.rated())
        return rated;
    ReducerShaftInputs inputs;
    for (int stage = 0; stage < 2; ++stage) {
        const ShiftedStage &shifted = a.coaxial.stages[stage];
        const ShaftAnalysis &driving = stage == 0 ? a.analysis.motorShaft : a.analysis.lowShaft;
        inputs.meshes[stage] = {driving.torque, shifted.gears[0].workingPitchDiam,
                                shifted.workingPressureAngle * units::radiansPerDegree};
        inputs.faceWidths[stage] = a.analysis.stages[stage].faceWidth;
    }
    const ShaftAnalysis *const duties[] = {&a.analysis.motorShaft, &a.analysis.lowShaft,
                                           &a.analysis.winch};
    // Indices of gears 1, 2 and 4, one for each shaft in duties. Gear 3 is left out because it
    // shares the low shaft, where analyseGearSet gives it the same bore as gear 2.
    const int boreGears[] = {0, 1, 3};
    for (int s = 0; s < shaftCount; ++s)
        inputs.shafts[s] = {duties[s]->torque, duties[s]->rpm, a.analysis.gears[boreGears[s]].bore};
    // An infinite running time is not passed on; the input then keeps its initial value.
    if (std::isfinite(a.winch.dailyRunningTime))
        inputs.dailyRunningTime = a.winch.dailyRunningTime;
    rated.rating = rateShafts(inputs, shaftRatingSettings(settings));
    return rated;
}
} // namespace

ShaftSettings shaftRatingSettings(const DesignSettings &settings)
{
    ShaftSettings shafts;
    shafts.gap = settings.shaftGap;
    shafts.spans = settings.shaftSpans;
    shafts.positions = settings.seatPositions;
    for (int s = 0; s < shaftCount; ++s)
        shafts.materials[s] = shaftMaterial(settings.shaftSteels[s]);
    shafts.keyseat = {settings.keyseatBendingFactor, settings.keyseatTorsionFactor};
    shafts.reliabilityFactor = settings.shaftReliabilityFactor;
    shafts.minFatigueSafety = settings.shaftFatigueSafetyMin;
    shafts.minYieldSafety = settings.shaftYieldSafetyMin;
    shafts.allowableKeyPressure = settings.keyAllowablePressure;
    shafts.keyYieldStrength = settings.keyYieldStrength;
    for (int b = 0; b < bearingCount; ++b) {
        const BearingSettings &bearing = settings.bearings[b];
        // Every kind other than roller is taken as a ball bearing.
        shafts.bearings[b] = {bearing.kind == BearingKindChoice::Roller ? BearingKind::Roller
                                                                        : BearingKind::Ball,
                              givenIfPositive(bearing.dynamicRating)};
    }
    shafts.requiredBearingLife = givenIfPositive(settings.bearingLifeHours);
    return shafts;
}

RatingSettings stageRatingSettings(const DesignSettings &settings, int stage,
                                   double dailyRunningTime)
{
    RatingSettings rating;
    rating.applicationFactor = settings.applicationFactor;
    rating.helixSlopeConstant = helixSlopeConstant(settings.helixModification);
    rating.helixManufacturingDeviation = settings.helixManufacturingDeviation;
    rating.rackRootRadius = settings.rackRootRadius;
    // Without a positive life, the rating's own initial value stands.
    if (settings.lifeHours > 0)
        rating.lifeHours = settings.lifeHours;
    if (std::isfinite(dailyRunningTime))
        rating.dailyRunningTime = dailyRunningTime;
    rating.minContactSafety = settings.contactSafetyMin;
    rating.minBendingSafety = settings.rootSafetyMin;
    for (int g = 0; g < 2; ++g) {
        // Gears lie in pairs by stage, pinion first: stage 0 takes entries 0 and 1, stage 1
        // entries 2 and 3. Grade, material and limits belong to each gear, while finish and
        // roughness are shared by all four.
        const GearCapacitySettings &gear = settings.gears[2 * stage + g];
        GearRatingInputs &inputs = rating.gears[g];
        inputs.accuracyGrade = gear.accuracyGrade;
        inputs.material = ratedMaterial(gear);
        inputs.flankFinish = settings.flankFinishing == FlankFinishing::GroundOrShaved
                                 ? FlankFinish::GroundOrShaved
                                 : FlankFinish::HobbedOrShaped;
        inputs.flankRoughness = settings.flankRoughness;
        inputs.rootRoughness = settings.rootRoughness;
    }
    return rating;
}

SetAssessment assess(const DesignBasis &basis, const GearSet &set)
{
    return assessAnalysed(basis, analyseGearSet(basis.power, basis.chain, basis.search, set,
                                                workingCentreDistance(set, basis.settings)));
}

// The analysis must come from the same basis and have been made at its set's working centre
// distance, as it is not recomputed here.
SetAssessment assessAnalysed(const DesignBasis &basis, GearSetAnalysis analysis)
{
    SetAssessment assessment;
    // Copied before the move on the next line, after which the parameter's contents can no longer
    // be relied on.
    assessment.set = analysis.set;
    assessment.analysis = std::move(analysis);
    assessment.coaxial = coaxialTrain(assessment.analysis, basis.settings);
    // Has to precede the stage and shaft ratings, which both read the daily running time from it.
    assessment.winch = rateWinch(basis.power, assessment.analysis, basis.settings);
    for (int stage = 0; stage < 2; ++stage)
        assessment.rating[stage] = rateRetainedStage(assessment, basis.settings, stage);
    assessment.shafts = rateRetainedShafts(assessment, basis.settings);
    // Comes last because it is handed the whole assessment; a member filled after it would reach
    // the review in its default state.
    assessment.review = reviewAssessment(basis, assessment);
    return assessment;
}
