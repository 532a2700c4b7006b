#include "capacityfigures.h"

#include "checkfigures.h"
#include "figuretext.h"

#include <limits>
#include <type_traits>

namespace {
// A figure of the stage, the same for both its gears.
template <auto member> std::array<Rated, 2> ofStage(const StageRating &r)
{
    return {rated::of(r.*member), rated::of(r.*member)};
}

template <auto member> std::array<Rated, 2> ofGears(const StageRating &r)
{
    return {rated::of(r.gears[0].*member), rated::of(r.gears[1].*member)};
}

template <auto member> std::array<Rated, 2> ofRoots(const StageRating &r)
{
    return {r.gears[0].root.*member, r.gears[1].root.*member};
}

std::array<Rated, 2> singlePairFactors(const StageRating &r)
{
    return {r.pinionSinglePairFactor, r.wheelSinglePairFactor};
}
} // namespace

const std::array<CapacityFigure, 16> capacityStageFigures = {{
    {"tangentialForce", QT_TRANSLATE_NOOP("Analysis", "Force tangentielle nominale F_t (N)"),
     ofStage<&StageRating::tangentialForce>, 1},
    {"pitchLineSpeed", QT_TRANSLATE_NOOP("Analysis", "Vitesse tangentielle v (m/s)"),
     ofStage<&StageRating::pitchLineSpeed>, 3},
    {"applicationFactor", QT_TRANSLATE_NOOP("Analysis", "Facteur d'application K_A"),
     ofStage<&StageRating::applicationFactor>, 2},
    {"dynamicFactor", QT_TRANSLATE_NOOP("Analysis", "Facteur dynamique K_v"),
     ofGears<&GearLoadRating::dynamicFactor>, 4, true},
    {"faceLoadFactorH", QT_TRANSLATE_NOOP("Analysis", "Facteur de largeur K_Hβ"),
     ofGears<&GearLoadRating::faceLoadFactorH>, 4, true},
    {"faceLoadFactorF", QT_TRANSLATE_NOOP("Analysis", "Facteur de largeur K_Fβ"),
     ofGears<&GearLoadRating::faceLoadFactorF>, 4, true},
    {"transverseLoadFactorH", QT_TRANSLATE_NOOP("Analysis", "Facteur transversal K_Hα"),
     ofStage<&StageRating::transverseLoadFactorH>, 3},
    {"transverseLoadFactorF", QT_TRANSLATE_NOOP("Analysis", "Facteur transversal K_Fα"),
     ofStage<&StageRating::transverseLoadFactorF>, 3},
    {"zoneFactor", QT_TRANSLATE_NOOP("Analysis", "Facteur de zone Z_H"),
     ofStage<&StageRating::zoneFactor>, 4},
    {"elasticityFactor", QT_TRANSLATE_NOOP("Analysis", "Facteur d'élasticité Z_E (√MPa)"),
     ofStage<&StageRating::elasticityFactor>, 2},
    {"contactRatioFactor", QT_TRANSLATE_NOOP("Analysis", "Facteur de conduite Z_ε"),
     ofStage<&StageRating::contactRatioFactor>, 4},
    {"singlePairFactor", QT_TRANSLATE_NOOP("Analysis", "Facteur de contact unique Z_B, Z_D"),
     singlePairFactors, 4, true},
    {"nominalContactStress",
     QT_TRANSLATE_NOOP("Analysis", "Pression de contact nominale σ_H0 (MPa)"),
     ofStage<&StageRating::nominalContactStress>, 1},
    {"contactStress", QT_TRANSLATE_NOOP("Analysis", "Pression de contact σ_H (MPa)"),
     ofGears<&GearLoadRating::contactStress>, 1, true},
    {"permissibleContactStress",
     QT_TRANSLATE_NOOP("Analysis", "Pression de contact admissible σ_HP (MPa)"),
     ofGears<&GearLoadRating::permissibleContactStress>, 1, true},
    {"contactSafety", QT_TRANSLATE_NOOP("Analysis", "Sécurité à la pression de contact S_H"),
     ofGears<&GearLoadRating::contactSafety>, 3, true},
}};

const std::array<CapacityFigure, 12> capacityGearFigures = {{
    {"formFactor", QT_TRANSLATE_NOOP("Analysis", "Facteur de forme Y_Fa"),
     ofRoots<&RootSection::formFactor>, 4, true},
    {"stressCorrectionFactor", QT_TRANSLATE_NOOP("Analysis", "Facteur de correction Y_Sa"),
     ofRoots<&RootSection::stressCorrectionFactor>, 4, true},
    {"contactRatioFactorRoot", QT_TRANSLATE_NOOP("Analysis", "Facteur de conduite au pied Y_ε"),
     ofStage<&StageRating::contactRatioFactorRoot>, 4, true},
    {"rootChord", QT_TRANSLATE_NOOP("Analysis", "Corde au pied s_Fn (mm)"),
     ofRoots<&RootSection::chord>, 3, true},
    {"rootFilletRadius", QT_TRANSLATE_NOOP("Analysis", "Rayon du raccordement ρ_F (mm)"),
     ofRoots<&RootSection::filletRadius>, 3, true},
    {"bendingArm", QT_TRANSLATE_NOOP("Analysis", "Bras de levier h_Fa (mm)"),
     ofRoots<&RootSection::bendingArm>, 3, true},
    {"rootStress", QT_TRANSLATE_NOOP("Analysis", "Contrainte au pied σ_F (MPa)"),
     ofGears<&GearLoadRating::rootStress>, 1, true},
    {"permissibleRootStress",
     QT_TRANSLATE_NOOP("Analysis", "Contrainte au pied admissible σ_FP (MPa)"),
     ofGears<&GearLoadRating::permissibleRootStress>, 1, true},
    {"bendingSafety", QT_TRANSLATE_NOOP("Analysis", "Sécurité en flexion au pied S_F"),
     ofGears<&GearLoadRating::bendingSafety>, 3, true},
    {"cycles", QT_TRANSLATE_NOOP("Analysis", "Nombre de cycles N_L"),
     ofGears<&GearLoadRating::cycles>, 0, true},
    {"lifeFactorH", QT_TRANSLATE_NOOP("Analysis", "Facteur de durée Z_NT"),
     ofGears<&GearLoadRating::lifeFactorH>, 4, true},
    {"lifeFactorF", QT_TRANSLATE_NOOP("Analysis", "Facteur de durée Y_NT"),
     ofGears<&GearLoadRating::lifeFactorF>, 4, true},
}};

double capacityFigureValue(const RatedStage &stage, const CapacityFigure &figure, int gear)
{
    if (!stage.rated())
        return std::numeric_limits<double>::quiet_NaN();
    return figure.values(stage.rating)[gear].value;
}

QString capacityFigureText(const RatedStage &stage, const CapacityFigure &figure, int gear)
{
    if (!stage.rated())
        return reasonCodeText(QLatin1String(stage.notRatedReason));
    const Rated value = figure.values(stage.rating)[gear];
    if (!value.computable())
        return reasonCodeText(QLatin1String(value.reason));
    return figureText(value.value, figure.decimals);
}

QStringList capacityGearTexts(const std::array<RatedStage, 2> &rating, const CapacityFigure &figure)
{
    QStringList texts;
    for (int gear = 0; gear < 4; ++gear)
        texts << capacityFigureText(rating[gear / 2], figure, gear % 2);
    return texts;
}
