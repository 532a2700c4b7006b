#include "figuretables.h"

#include "profileshift.h"

#include <QCoreApplication>

#include <algorithm>

const std::array<PowerShaft, 3> powerShafts = {{
    {"mS", QT_TRANSLATE_NOOP("Figures", "Arbre moteur"), &PowerChain::motorShaft},
    {"lS", QT_TRANSLATE_NOOP("Figures", "Arbre inférieur"), &PowerChain::lowShaft},
    {"w", QT_TRANSLATE_NOOP("Figures", "Treuil"), &PowerChain::winch},
}};

QStringList shaftCaptions()
{
    QStringList captions;
    for (const PowerShaft &shaft : powerShafts)
        captions << figureCaption(shaft.caption);
    return captions;
}

QString shaftFigureKey(const PowerShaft &shaft, const PowerFigure<ShaftFigures> &figure)
{
    return QLatin1String(shaft.prefix) + QLatin1String(figure.key);
}

const std::array<PowerFigure<ShaftFigures>, 5> shaftPowerFigures = {{
    {"Pwr", QT_TRANSLATE_NOOP("Figures", "Puissance"), "W",
     QT_TRANSLATE_NOOP("Figures", "Puissance (W)"), &ShaftFigures::pwr, 2},
    {"InputFreq", QT_TRANSLATE_NOOP("Figures", "Fréq d'entrée"), "rad/s",
     QT_TRANSLATE_NOOP("Figures", "Fréq d'entrée (rad/s)"), &ShaftFigures::inputFreq, 2},
    {"OutputFreq", QT_TRANSLATE_NOOP("Figures", "Fréq de sortie"), "rad/s",
     QT_TRANSLATE_NOOP("Figures", "Fréq de sortie (rad/s)"), &ShaftFigures::outputFreq, 2},
    {"ReducRatio", QT_TRANSLATE_NOOP("Figures", "Rapport de transmission q = sortie/entrée"), "",
     QT_TRANSLATE_NOOP("Figures", "Rapport de réduction"), &ShaftFigures::reducRatio, 2},
    {"RatedTorque", QT_TRANSLATE_NOOP("Figures", "Couple nominal"), "N·m",
     QT_TRANSLATE_NOOP("Figures", "Couple nominal"), &ShaftFigures::ratedTorque, 2},
}};

const std::array<AlternativeColumn, 17> alternativeColumns = {{
    {"Z1", "Z1", alternativeField<&GearSet::Z1>, 0},
    {"Z2", "Z2", alternativeField<&GearSet::Z2>, 0},
    {"Z3", "Z3", alternativeField<&GearSet::Z3>, 0},
    {"Z4", "Z4", alternativeField<&GearSet::Z4>, 0},
    {"m1", "m1 (mm)", alternativeField<&GearSet::m1>, 2},
    {"m2", "m2 (mm)", alternativeField<&GearSet::m2>, 2},
    {"k1", "k1", alternativeField<&GearSet::k1>, 3},
    {"k2", "k2", alternativeField<&GearSet::k2>, 3},
    {"b12", "b12 (mm)", alternativeField<&GearSet::b12>, 2},
    {"b34", "b34 (mm)", alternativeField<&GearSet::b34>, 2},
    {"radiusSum", QT_TRANSLATE_NOOP("Figures", "Σr (mm)"),
     alternativeField<&Alternative::radiusSum>, 2},
    {"centreDistance1", QT_TRANSLATE_NOOP("Figures", "Entraxe 1 (mm)"),
     alternativeField<&Alternative::centreDistance1>, 2},
    {"centreDistance2", QT_TRANSLATE_NOOP("Figures", "Entraxe 2 (mm)"),
     alternativeField<&Alternative::centreDistance2>, 2},
    {"overallRatio", QT_TRANSLATE_NOOP("Figures", "Réduction i"),
     alternativeField<&Alternative::overallRatio>, 4},
    {"ratioShortfall", QT_TRANSLATE_NOOP("Figures", "Écart au rapport (%)"),
     alternativeField<&Alternative::ratioShortfall>, 3, QT_TRANSLATE_NOOP("Figures", "Écart (%)")},
    {"mass", QT_TRANSLATE_NOOP("Figures", "Masse (kg)"), alternativeField<&Alternative::mass>, 3},
    {"commonShiftSum",
     QT_TRANSLATE_NOOP("Figures", "Σx pour a_w commun"),
     {false, false, [](const Alternative &a) { return commonShiftSum(a.gears); }},
     4,
     QT_TRANSLATE_NOOP("Figures", "Σx")},
}};

QString narrowCaption(const AlternativeColumn &column)
{
    return figureCaption(column.shortCaption ? column.shortCaption : column.caption);
}

const AlternativeColumn *alternativeColumn(const char *key)
{
    const auto column =
        std::find_if(alternativeColumns.begin(), alternativeColumns.end(),
                     [key](const AlternativeColumn &c) { return qstrcmp(c.key, key) == 0; });
    return column == alternativeColumns.end() ? nullptr : &*column;
}
