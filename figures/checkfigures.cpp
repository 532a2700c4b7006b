#include "checkfigures.h"

#include "figuretext.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
const CheckFigure checkFigures[] = {
    {CheckKey::minTeeth, QT_TRANSLATE_NOOP("Checks", "Nombre de dents au moins égal à Zmin"), "",
     0},
    {CheckKey::ratio,
     QT_TRANSLATE_NOOP("Checks", "Rapport obtenu q au plus égal au rapport requis R"), "", 6},
    {CheckKey::alignment, QT_TRANSLATE_NOOP("Checks", "Alignement des axes (a2 − a1)"), "mm", 2},
    {CheckKey::strength,
     QT_TRANSLATE_NOOP("Checks", "Résistance de l'étage %1 (module minimal, recherche)"), "mm", 4},
    {CheckKey::rim,
     QT_TRANSLATE_NOOP("Checks", "Matière autour de l'alésage de la roue %1 (recherche)"), "mm", 3},
    {CheckKey::bending, QT_TRANSLATE_NOOP("Checks", "Flexion de la roue %1 (Rpe/σF, recherche)"),
     "", 2},
    {CheckKey::contactSafety,
     QT_TRANSLATE_NOOP("Checks", "Sécurité à la pression de contact de la roue %1 (S_H, ISO 6336)"),
     "", 3},
    {CheckKey::bendingSafety,
     QT_TRANSLATE_NOOP("Checks", "Sécurité en flexion au pied de la roue %1 (S_F, ISO 6336)"), "",
     3},
    {CheckKey::rimBackup, QT_TRANSLATE_NOOP("Checks", "Jante sous la rainure de la roue %1 (m_B)"),
     "", 3},
    {CheckKey::undercut, QT_TRANSLATE_NOOP("Checks", "Sous-coupe de la roue %1 (déport x ≥ x_min)"),
     "", 4},
    {CheckKey::contactRatio, QT_TRANSLATE_NOOP("Checks", "Rapport de conduite de l'étage %1 (εα)"),
     "", 3},
    {CheckKey::module, QT_TRANSLATE_NOOP("Checks", "Module normalisé de l'étage %1 (ISO 54)"), "mm",
     3},
    // a_w against the least working centre distance the stage reaches by shifting.
    {CheckKey::coaxial,
     QT_TRANSLATE_NOOP("Checks", "Étage %1 à l'entraxe a_w (minimal atteignable : a0·cos α)"), "mm",
     3},
    {CheckKey::tipThickness, QT_TRANSLATE_NOOP("Checks", "Épaisseur en tête de la roue %1 (s_a)"),
     "mm", 3},
    {CheckKey::shaftFatigue, QT_TRANSLATE_NOOP("Checks", "Fatigue de l'arbre %1 (n_f, DE-Goodman)"),
     "", 3},
    {CheckKey::shaftYield, QT_TRANSLATE_NOOP("Checks", "Plastification de l'arbre %1 (n_y)"), "",
     3},
    {CheckKey::keyPressure,
     QT_TRANSLATE_NOOP("Checks", "Pression sur la clavette de la roue %1 (p)"), "MPa", 1},
    {CheckKey::keyShear,
     QT_TRANSLATE_NOOP("Checks", "Cisaillement de la clavette de la roue %1 (τ)"), "MPa", 1},
    {CheckKey::bearingLife, QT_TRANSLATE_NOOP("Checks", "Durée du roulement %1 (L₁₀h)"), "h", 0},
    {CheckKey::drumRatio, QT_TRANSLATE_NOOP("Checks", "Enroulement du tambour D/d"), "", 1},
    {CheckKey::ropeSafety, QT_TRANSLATE_NOOP("Checks", "Sécurité du câble Z_p"), "", 2},
    {CheckKey::layers, QT_TRANSLATE_NOOP("Checks", "Couches de câble sur le tambour"), "", 0},
};

// How far the drum or the rope goes: "jusqu'au groupe M4", or to no group.
QString groupReach(double group)
{
    if (group >= 1)
        return QCoreApplication::translate("Checks", "jusqu'au groupe M%1").arg(int(group));
    return QCoreApplication::translate("Checks", "à aucun groupe");
}

QString shiftSumText(double shiftSum)
{
    return figureText(shiftSum, 4);
}

// A force as the layer table writes the pull.
QString forceText(double force)
{
    return figureText(force, 1);
}

QString gearNumberText(double gear)
{
    return QString::number(int(gear));
}

const struct {
    const char *code;
    const char *text;
    QString (*detailText)(double) = nullptr; // the detail with 3 decimals when null
} checkReasons[] = {
    {CheckReason::noGearSet, QT_TRANSLATE_NOOP("Checks", "aucun jeu d'engrenages")},
    {CheckReason::pullMargin,
     QT_TRANSLATE_NOOP("Checks", "marge de traction à la dernière couche sur le poids de la "
                                 "charge : %1 N"),
     forceText},
    {CheckReason::keptWidthCoef,
     QT_TRANSLATE_NOOP("Checks", "coefficient de largeur retenu k = %1")},
    {CheckReason::noWidthCoef,
     QT_TRANSLATE_NOOP("Checks", "ne passe avec aucun coefficient de largeur (module requis "
                                 "avec k = %1)")},
    {RatingReason::materialNotGiven, QT_TRANSLATE_NOOP("Checks", "matériau non renseigné")},
    {RatingReason::outsideDynamicFactorRange,
     QT_TRANSLATE_NOOP("Checks", "K_v hors de son domaine (z_p·v/100·√(u²/(1+u²)) ≥ 10)")},
    {RatingReason::gradeOutsideTable,
     QT_TRANSLATE_NOOP("Checks", "classe de précision hors du tableau de K_v (6 à 12)")},
    {RatingReason::tooFewTeethForRootMethod,
     QT_TRANSLATE_NOOP("Checks", "trop peu de dents pour la méthode de la tangente à 30°")},
    {RatingReason::rootMethodNotConverged,
     QT_TRANSLATE_NOOP("Checks", "la méthode de la tangente à 30° ne converge pas")},
    {RatingReason::notchOutsideRange,
     QT_TRANSLATE_NOOP("Checks", "paramètre d'entaille q_s hors de 1 à 8")},
    {RatingReason::lifeNotGiven, QT_TRANSLATE_NOOP("Checks", "endurance (sans L_h)")},
    {RatingReason::noSinglePairContact,
     QT_TRANSLATE_NOOP("Checks", "aucun contact unique : M_1 ou M_2 non défini")},
    {CheckReason::rimFactor,
     QT_TRANSLATE_NOOP("Checks", "jante mince : facteur de jante K_B = %1")},
    {CheckReason::rimFactorNoKeyway,
     QT_TRANSLATE_NOOP("Checks", "jante mince : facteur de jante K_B = %1 ; alésage hors de la "
                                 "table des rainures, compté sans rainure")},
    {CheckReason::belowRimMinimum, QT_TRANSLATE_NOOP("Checks", "jante sous le minimum demandé")},
    {CheckReason::belowRimMinimumNoKeyway,
     QT_TRANSLATE_NOOP("Checks", "jante sous le minimum demandé ; alésage hors de la table des "
                                 "rainures, compté sans rainure")},
    {CheckReason::noRim, QT_TRANSLATE_NOOP("Checks", "pas de jante sous la rainure (t_R ≤ 0)")},
    {CheckReason::noRimNoKeyway,
     QT_TRANSLATE_NOOP("Checks", "pas de jante (t_R ≤ 0) ; alésage hors de la table des "
                                 "rainures, compté sans rainure")},
    {CheckReason::boreOutsideKeywayTable,
     QT_TRANSLATE_NOOP("Checks", "alésage hors de la table des rainures, compté sans rainure "
                                 "(t = 0)")},
    {CheckReason::moduleSeriesII, QT_TRANSLATE_NOOP("Checks", "série II")},
    {CheckReason::moduleNotStandard, QT_TRANSLATE_NOOP("Checks", "module non normalisé")},
    {CheckReason::outsideLewisTable,
     QT_TRANSLATE_NOOP("Checks", "facteur de Lewis hors table (moins de 12 "
                                 "dents)")},
    {CheckReason::coaxialByShift, QT_TRANSLATE_NOOP("Checks", "coaxial par déport, Σx = %1"),
     shiftSumText},
    {CheckReason::noWorkingPressureAngle,
     QT_TRANSLATE_NOOP("Checks", "aucun angle de fonctionnement : a_w est sous a0·cos α, aucun "
                                 "déport n'y mène")},
    {CheckReason::gearRootBeyondTip,
     QT_TRANSLATE_NOOP("Checks", "roue %1 : cercle de pied au-delà du cercle de tête"),
     gearNumberText},
    {CheckReason::gearThinTip, QT_TRANSLATE_NOOP("Checks", "roue %1 : dent trop mince en tête"),
     gearNumberText},
    {CheckReason::pointedTooth, QT_TRANSLATE_NOOP("Checks", "dent pointue (s_a ≤ 0)")},
    {CheckReason::thinTip, QT_TRANSLATE_NOOP("Checks", "tête de dent mince")},
    {CheckReason::rootBeyondTip,
     QT_TRANSLATE_NOOP("Checks", "cercle de pied au-delà du cercle de tête (d_f ≥ d_a)")},
    {CheckReason::upToGroup, QT_TRANSLATE_NOOP("Checks", "convient %1"), groupReach},
    {CheckReason::groupNotGiven,
     QT_TRANSLATE_NOOP("Checks", "convient %1 ; groupe de mécanisme non renseigné"), groupReach},
    {CheckReason::dutyOutsideTable,
     QT_TRANSLATE_NOOP("Checks", "convient %1 ; le service est hors tableau"), groupReach},
    {CheckReason::manyLayers,
     QT_TRANSLATE_NOOP("Checks", "plus de 3 couches : enroulement à surveiller")},
    {ShaftReason::materialNotGiven, QT_TRANSLATE_NOOP("Checks", "acier de l'arbre non renseigné")},
    {ShaftReason::diameterOutsideSizeRange,
     QT_TRANSLATE_NOOP("Checks", "diamètre hors du domaine du facteur de taille k_b (2,79 à "
                                 "254 mm)")},
    {ShaftReason::boreOutsideKeyTable,
     QT_TRANSLATE_NOOP("Checks", "alésage hors table (6 à 65 mm)")},
    {ShaftReason::keyNotLongerThanWidth,
     QT_TRANSLATE_NOOP("Checks", "clavette trop courte (l ≤ b)")},
    {ShaftReason::ratingNotGiven, QT_TRANSLATE_NOOP("Checks", "charge C non renseignée")},
    {ShaftReason::lifeNotGiven,
     QT_TRANSLATE_NOOP("Checks", "durée requise non renseignée (ni service)")},
};

QString checksText(const char *text)
{
    return QCoreApplication::translate("Checks", text);
}

// The key without its trailing gear or stage number, and that number.
QString kindOf(const QString &key, QString *number = nullptr)
{
    int digits = int(key.size());
    while (digits > 0 && key.at(digits - 1).isDigit())
        --digits;
    if (number)
        *number = key.mid(digits);
    return key.left(digits);
}

int decimalsOf(const DesignCheck &check)
{
    const CheckFigure *figure = checkFigure(check.key);
    return figure ? figure->decimals : 2;
}
} // namespace

const CheckFigure *checkFigure(const QString &key)
{
    const auto matches = [&key](const CheckFigure &row) {
        return key == QLatin1String(row.key) || kindOf(key) == QLatin1String(row.key);
    };
    const auto row = std::find_if(std::begin(checkFigures), std::end(checkFigures), matches);
    return row == std::end(checkFigures) ? nullptr : &*row;
}

QString checkCaption(const DesignCheck &check)
{
    const CheckFigure *figure = checkFigure(check.key);
    if (!figure)
        return check.key;
    const QString caption = checksText(figure->caption);
    QString number;
    kindOf(check.key, &number);
    return caption.contains(QLatin1String("%1")) ? caption.arg(number) : caption;
}

QString checkUnit(const DesignCheck &check)
{
    const CheckFigure *figure = checkFigure(check.key);
    return figure ? QString::fromUtf8(figure->unit) : QString();
}

QString checkValueText(const DesignCheck &check)
{
    return figureText(check.value, decimalsOf(check));
}

QString checkLimitText(const DesignCheck &check)
{
    return figureText(check.limit, decimalsOf(check));
}

QString checkLimitWithUnit(const DesignCheck &check)
{
    const QString unit = checkUnit(check);
    if (unit.isEmpty() || !std::isfinite(check.limit))
        return checkLimitText(check);
    return checkLimitText(check) + QLatin1Char(' ') + unit;
}

QString reasonCodeText(const QString &code)
{
    DesignCheck check;
    check.reason = code;
    return checkReasonText(check);
}

QString checkReasonText(const DesignCheck &check)
{
    if (check.reason.isEmpty())
        return QString();
    const auto row = std::find_if(
        std::begin(checkReasons), std::end(checkReasons),
        [&check](const auto &reason) { return check.reason == QLatin1String(reason.code); });
    if (row == std::end(checkReasons))
        return check.reason;
    const QString text = checksText(row->text);
    if (!text.contains(QLatin1String("%1")))
        return text;
    return text.arg(row->detailText ? row->detailText(check.detail) : figureText(check.detail, 3));
}

const char *checkStatusKey(CheckStatus status)
{
    switch (status) {
    case CheckStatus::Pass:
        return "pass";
    case CheckStatus::Warning:
        return "warning";
    case CheckStatus::Fail:
        return "fail";
    case CheckStatus::Unchecked:
        break;
    }
    return "unchecked";
}

QVector<DesignCheck> checksWorstFirst(const QVector<DesignCheck> &checks)
{
    QVector<DesignCheck> sorted;
    for (CheckStatus status :
         {CheckStatus::Fail, CheckStatus::Warning, CheckStatus::Unchecked, CheckStatus::Pass}) {
        for (const DesignCheck &check : checks) {
            if (check.status == status)
                sorted.append(check);
        }
    }
    return sorted;
}

const char *verdictStatusKey(VerdictStatus status)
{
    switch (status) {
    case VerdictStatus::Conforms:
        return "conforms";
    case VerdictStatus::Fails:
        return "fails";
    case VerdictStatus::Incomplete:
        break;
    }
    return "incomplete";
}

namespace {
// Why checks could not be made, as the verdict line groups them, where the
// check's own remark does not say it in a few words: the cause, and the words
// that stand for the whole group instead of its captions (%1 their count).
const struct {
    const char *code;
    const char *cause;
    const char *wholeGroup = nullptr;
} uncheckedCauses[] = {
    {CheckReason::noGearSet, QT_TRANSLATE_NOOP("Checks", "aucun jeu d'engrenages"),
     QT_TRANSLATE_NOOP("Checks", "les %1 vérifications des engrenages")},
    {CheckReason::groupNotGiven, QT_TRANSLATE_NOOP("Checks", "groupe de mécanisme non renseigné")},
    {CheckReason::outsideLewisTable,
     QT_TRANSLATE_NOOP("Checks", "facteur de Lewis hors table, moins de 12 dents")},
    {CheckReason::noWorkingPressureAngle,
     QT_TRANSLATE_NOOP("Checks", "aucun angle de fonctionnement à l'entraxe a_w")},
};

// The checks that could not be made, one group per reason in the order of
// their first check: "non vérifié (cause) : captions".
QStringList uncheckedGroups(const QVector<DesignCheck> &checks)
{
    struct Group {
        DesignCheck first;
        QStringList captions;
    };
    QVector<Group> groups;
    for (const DesignCheck &check : checks) {
        if (check.status != CheckStatus::Unchecked)
            continue;
        const auto same = std::find_if(groups.begin(), groups.end(), [&](const Group &group) {
            return group.first.reason == check.reason;
        });
        if (same == groups.end())
            groups.append({check, {checkCaption(check)}});
        else
            same->captions << checkCaption(check);
    }
    QStringList texts;
    for (const Group &group : groups) {
        const auto row = std::find_if(
            std::begin(uncheckedCauses), std::end(uncheckedCauses),
            [&](const auto &cause) { return group.first.reason == QLatin1String(cause.code); });
        const bool known = row != std::end(uncheckedCauses);
        const QString cause = known ? checksText(row->cause) : checkReasonText(group.first);
        const QString which = known && row->wholeGroup
                                  ? checksText(row->wholeGroup).arg(group.captions.size())
                                  : group.captions.join(QStringLiteral(", "));
        texts << checksText(QT_TRANSLATE_NOOP("Checks", "non vérifié (%1) : %2")).arg(cause, which);
    }
    return texts;
}

const char *verdictTitle(VerdictStatus status)
{
    switch (status) {
    case VerdictStatus::Conforms:
        return QT_TRANSLATE_NOOP("Checks", "Bilan : conforme");
    case VerdictStatus::Fails:
        return QT_TRANSLATE_NOOP("Checks", "Bilan : non conforme");
    case VerdictStatus::Incomplete:
        break;
    }
    return QT_TRANSLATE_NOOP("Checks", "Bilan : incomplet");
}
} // namespace

QString verdictSummary(const DesignReview &review)
{
    const DesignVerdict &verdict = review.verdict;
    QStringList parts;
    const struct {
        CheckStatus status;
        const char *text;
    } listed[] = {
        {CheckStatus::Fail, QT_TRANSLATE_NOOP("Checks", "en défaut : %1")},
        {CheckStatus::Warning, QT_TRANSLATE_NOOP("Checks", "avertissement : %1")},
    };
    for (const auto &group : listed) {
        QStringList captions;
        for (const DesignCheck &check : review.checks) {
            if (check.status == group.status)
                captions << checkCaption(check);
        }
        if (!captions.isEmpty())
            parts << checksText(group.text).arg(captions.join(QStringLiteral(", ")));
    }
    parts << uncheckedGroups(review.checks);
    const struct {
        int count;
        const char *singular;
        const char *plural;
    } counts[] = {
        {verdict.fail, QT_TRANSLATE_NOOP("Checks", "%1 non conforme"),
         QT_TRANSLATE_NOOP("Checks", "%1 non conformes")},
        {verdict.warning, QT_TRANSLATE_NOOP("Checks", "%1 avertissement"),
         QT_TRANSLATE_NOOP("Checks", "%1 avertissements")},
        {verdict.pass, QT_TRANSLATE_NOOP("Checks", "%1 conforme"),
         QT_TRANSLATE_NOOP("Checks", "%1 conformes")},
        {verdict.unchecked, QT_TRANSLATE_NOOP("Checks", "%1 non vérifié"),
         QT_TRANSLATE_NOOP("Checks", "%1 non vérifiés")},
    };
    QStringList tally;
    for (const auto &count : counts)
        tally << countText(count.count, checksText(count.singular), checksText(count.plural));
    parts << tally.join(QStringLiteral(", "));
    return checksText(verdictTitle(verdict.status())) + QStringLiteral(" — ") +
           parts.join(QStringLiteral(" ; "));
}

QString noConformingSetText()
{
    return checksText(QT_TRANSLATE_NOOP(
        "Checks", "Aucun jeu conforme : aucun des jeux qui passent les critères de la "
                  "recherche ne passe toutes les vérifications des engrenages."));
}

QString conformingShortfallText(int found, int asked)
{
    if (found >= asked)
        return QString();
    if (found == 0)
        return checksText(QT_TRANSLATE_NOOP(
            "Checks", "Aucun jeu conforme : aucun des jeux qui passent les tests de la recherche "
                      "ne passe toutes les vérifications des engrenages."));
    // A set found and some missing: two at least were asked, hence "demandés".
    if (found == 1)
        return checksText(QT_TRANSLATE_NOOP("Checks", "Un seul jeu conforme existe (%1 demandés)."))
            .arg(asked);
    return checksText(
               QT_TRANSLATE_NOOP("Checks", "Seuls %1 jeux conformes existent (%2 demandés)."))
        .arg(found)
        .arg(asked);
}

namespace {
// What stands in place of the set while a search runs or when none is retained:
// the best set so far is no result yet, and no set is no set, wherever it came from.
QString provisionalOriginText(const GearSetOrigin &origin)
{
    if (origin.searchRunning)
        return checksText(origin.hasGearSet
                              ? QT_TRANSLATE_NOOP("Checks", "Recherche en cours : meilleur jeu "
                                                            "trouvé jusqu'ici, résultat "
                                                            "provisoire.")
                              : QT_TRANSLATE_NOOP("Checks", "Recherche en cours : aucun jeu "
                                                            "trouvé jusqu'ici."));
    switch (origin.source) {
    case GearSetSource::Search:
        if (origin.conforming)
            return noConformingSetText();
        return checksText(QT_TRANSLATE_NOOP("Checks", "La dernière recherche n'a trouvé aucun jeu "
                                                      "qui passe tous ses critères."));
    case GearSetSource::Project:
        return checksText(
            QT_TRANSLATE_NOOP("Checks", "Le projet chargé ne contient aucun jeu d'engrenages."));
    case GearSetSource::Alternative:
    case GearSetSource::None:
        break;
    }
    return checksText(QT_TRANSLATE_NOOP("Checks", "Aucun jeu d'engrenages n'est retenu."));
}
QString conformingOriginText(const GearSetOrigin &origin)
{
    QString text = checksText(QT_TRANSLATE_NOOP(
        "Checks", "Le plus compact des jeux conformes : il passe tous les critères de la "
                  "recherche et aucune vérification des engrenages n'est « non conforme » (plus "
                  "petite somme des quatre rayons primitifs)."));
    if (origin.beyondCriteriaStart)
        text += QLatin1Char(' ') +
                checksText(QT_TRANSLATE_NOOP(
                               "Checks", "Sa somme des rayons dépasse 4 × %1 mm, le départ de la "
                                         "recherche des seuls critères, qui ne l'aurait pas "
                                         "retenu."))
                    .arg(searchStartRadius);
    return text;
}
} // namespace

QString gearSetOriginText(const GearSetOrigin &origin)
{
    if (origin.searchRunning || !origin.hasGearSet)
        return provisionalOriginText(origin);
    QString text;
    switch (origin.source) {
    case GearSetSource::None:
        return provisionalOriginText(origin);
    case GearSetSource::Search:
        if (origin.conforming) {
            if (!origin.inputsChanged)
                return conformingOriginText(origin);
            text = checksText(QT_TRANSLATE_NOOP(
                "Checks", "Jeu trouvé par la dernière recherche des jeux conformes."));
            break;
        }
        if (!origin.inputsChanged)
            return checksText(QT_TRANSLATE_NOOP(
                "Checks", "Le plus compact des jeux qui passent tous les critères de la "
                          "recherche (plus petite somme des quatre rayons primitifs)."));
        text = checksText(QT_TRANSLATE_NOOP("Checks", "Jeu trouvé par la dernière recherche."));
        break;
    case GearSetSource::Alternative:
        text = checksText(QT_TRANSLATE_NOOP("Checks", "Variante n° %1 de la liste des jeux les "
                                                      "plus compacts, choisie par l'utilisateur ; "
                                                      "ce n'est pas forcément le plus compact."))
                   .arg(origin.alternativeRank);
        break;
    case GearSetSource::Project:
        text = checksText(QT_TRANSLATE_NOOP("Checks", "Jeu chargé avec le projet, sans nouvelle "
                                                      "recherche."));
        break;
    }
    if (origin.inputsChanged)
        text += QLatin1Char(' ') +
                checksText(QT_TRANSLATE_NOOP(
                    "Checks", "Les entrées ont changé depuis : ce jeu n'est plus forcément le "
                              "plus compact ni conforme aux critères de la recherche ; voir le "
                              "bilan de conception."));
    return text;
}

QString gearSetOriginLabel(const GearSetOrigin &origin)
{
    // What the window shows stays the set before the search until it ends.
    if (origin.searchRunning)
        return checksText(QT_TRANSLATE_NOOP("Checks", "Recherche en cours"));
    if (!origin.hasGearSet)
        return checksText(QT_TRANSLATE_NOOP("Checks", "Aucun jeu retenu"));
    switch (origin.source) {
    case GearSetSource::Search:
        return checksText(origin.conforming
                              ? QT_TRANSLATE_NOOP("Checks", "Meilleur jeu conforme de la recherche")
                              : QT_TRANSLATE_NOOP("Checks", "Meilleur jeu de la recherche"));
    case GearSetSource::Alternative:
        return checksText(QT_TRANSLATE_NOOP("Checks", "Variante n° %1"))
            .arg(origin.alternativeRank);
    case GearSetSource::Project:
        return checksText(QT_TRANSLATE_NOOP("Checks", "Jeu du projet chargé"));
    case GearSetSource::None:
        break;
    }
    return checksText(QT_TRANSLATE_NOOP("Checks", "Aucun jeu retenu"));
}
