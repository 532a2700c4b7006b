#include "checkfigures.h"

#include "figuretext.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace {
const CheckFigure checkFigures[] = {
    {"ratio", QT_TRANSLATE_NOOP("Checks", "Rapport obtenu q au plus égal au rapport requis R"), "",
     6},
    {"bending", QT_TRANSLATE_NOOP("Checks", "Flexion de la roue %1 (Rpe/σF)"), "", 2},
    {"coaxial", QT_TRANSLATE_NOOP("Checks", "Étage %1 à l'entraxe de fonctionnement a_w"), "mm", 3},
    {"tipThickness", QT_TRANSLATE_NOOP("Checks", "Épaisseur en tête de la roue %1 (s_a)"), "mm", 3},
    {"drumRatio", QT_TRANSLATE_NOOP("Checks", "Enroulement du tambour D/d"), "", 1},
    {"ropeSafety", QT_TRANSLATE_NOOP("Checks", "Sécurité du câble Z_p"), "", 2},
    {"layers", QT_TRANSLATE_NOOP("Checks", "Couches de câble sur le tambour"), "", 0},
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

const struct {
    const char *code;
    const char *text;
    QString (*detailText)(double) = nullptr; // the detail with 3 decimals when null
} checkReasons[] = {
    {"outsideLewisTable", QT_TRANSLATE_NOOP("Checks", "facteur de Lewis hors table (moins de 12 "
                                                      "dents)")},
    {"coaxialByShift", QT_TRANSLATE_NOOP("Checks", "coaxial par déport, Σx = %1"), shiftSumText},
    {"noWorkingPressureAngle",
     QT_TRANSLATE_NOOP("Checks", "aucun angle de fonctionnement : a_w est sous a0·cos α, aucun "
                                 "déport n'y mène")},
    {"pointedTooth", QT_TRANSLATE_NOOP("Checks", "dent pointue (s_a ≤ 0)")},
    {"thinTip", QT_TRANSLATE_NOOP("Checks", "tête de dent mince")},
    {"upToGroup", QT_TRANSLATE_NOOP("Checks", "convient %1"), groupReach},
    {"groupNotGiven",
     QT_TRANSLATE_NOOP("Checks", "convient %1 ; groupe de mécanisme non renseigné"), groupReach},
    {"dutyOutsideTable", QT_TRANSLATE_NOOP("Checks", "convient %1 ; le service est hors tableau"),
     groupReach},
    {"manyLayers", QT_TRANSLATE_NOOP("Checks", "plus de 3 couches : enroulement à surveiller")},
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
