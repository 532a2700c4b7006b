// reducer-cli's report as text: a caption, then right-aligned cells, the
// numbers as the window shows them.

#include "clireport.h"

#include "analysis.h"
#include "analysisfigures.h"
#include "capacityfigures.h"
#include "checkfigures.h"
#include "designfigures.h"
#include "figuretables.h"
#include "gearinspection.h"
#include "settingfigures.h"
#include "shaftfigures.h"

#include <array>

namespace {
// Numbers as the window shows them: fixed notation, a point, no grouping.
QString gearValueText(const GearSet &set, const GearSetFigure &value)
{
    return figureText(value.field.get(set), value.decimals);
}

QString gearLine(const GearSet &set)
{
    QStringList values;
    for (const GearSetFigure *value : reportedGearFigures())
        values << QStringLiteral("%1=%2").arg(QLatin1String(value->key),
                                              gearValueText(set, *value));
    return values.join(QLatin1Char(' '));
}

// A title of the text report's list: the gear set's fields by their keys, as
// the report names them elsewhere, the figures in lower case; a Greek capital
// is a symbol (Σ the sum) and stays.
QString alternativeTitle(const AlternativeColumn &column)
{
    if (column.field.ofGearSet)
        return QLatin1String(column.key);
    QString title = narrowCaption(column);
    if (title.at(0).script() == QChar::Script_Latin)
        title[0] = title.at(0).toLower();
    return title;
}

// The widths follow from the modules and the coefficients: the list leaves them out.
bool inAlternativesText(const AlternativeColumn &column)
{
    return qstrcmp(column.key, "b12") != 0 && qstrcmp(column.key, "b34") != 0;
}

// One line per alternative, most compact first; of conforming sets, how many exist when fewer
// than `asked` do.
QString alternativesTable(const QVector<Alternative> &alternatives, bool conforming, int asked)
{
    QString text = QStringLiteral("\nVariantes, de la plus compacte à la moins compacte\n");
    QVector<const AlternativeColumn *> shown;
    QStringList header = {QStringLiteral("n°")};
    for (const AlternativeColumn &column : alternativeColumns) {
        if (inAlternativesText(column)) {
            shown << &column;
            header << alternativeTitle(column);
        }
    }
    // Each column as wide as its title, and at least as wide as a tooth count or a module.
    const auto line = [&text, &header](const QStringList &cells) {
        for (int i = 0; i < cells.size(); ++i)
            text += QStringLiteral("%1").arg(cells[i], std::max(int(header[i].size()), 6) + 2);
        text += QLatin1Char('\n');
    };
    line(header);
    for (int i = 0; i < alternatives.size(); ++i) {
        QStringList cells = {QString::number(i + 1)};
        for (const AlternativeColumn *column : shown)
            cells << figureText(column->field.get(alternatives[i]), column->decimals);
        line(cells);
    }
    if (conforming && alternatives.size() < asked)
        text += QStringLiteral("  ") + conformingShortfallText(int(alternatives.size()), asked) +
                QLatin1Char('\n');
    else if (alternatives.isEmpty())
        text += QStringLiteral("  Aucun jeu ne passe les tests de la recherche.\n");
    return text;
}

// A report line: a caption, then right-aligned cells.
void reportRow(QString &text, const QString &caption, const QStringList &cells,
               int captionWidth = 34, int cellWidth = 16)
{
    text += QStringLiteral("  %1").arg(caption, -captionWidth);
    for (const QString &cell : cells)
        text += QStringLiteral("%1").arg(cell, cellWidth);
    text += QLatin1Char('\n');
}

// One line per figure, one cell per record.
template <typename Record, std::size_t count>
void figureRows(QString &text, const std::array<AnalysisFigure<Record>, count> &figures,
                const QVector<const Record *> &records, bool hasGearSet, int cellWidth = 16)
{
    for (const auto &figure : figures) {
        if (figure.needsGearSet && !hasGearSet)
            continue;
        QStringList cells;
        for (const Record *record : records)
            cells << figureText(*record, figure);
        reportRow(text, analysisCaption(figure.caption), cells, 34, cellWidth);
    }
}

// The stages at the working centre distance, then their gears.
QString coaxialText(const CoaxialTrain &train)
{
    QString text = QStringLiteral("\nDéport de denture à un entraxe commun\n");
    figureRows(text, coaxialTrainFigures, {&train}, true);
    constexpr int stageCellWidth = 21;
    reportRow(text, QString(), stageCaptions(), 34, stageCellWidth);
    figureRows(text, shiftedStageFigures, {&train.stages[0], &train.stages[1]}, true,
               stageCellWidth);
    QStringList teeth;
    QVector<const ShiftedGear *> gears;
    for (int i = 0; i < 4; ++i) {
        teeth << QStringLiteral("Z=%1").arg(train.gear(i).teeth);
        gears << &train.gear(i);
    }
    reportRow(text, QString(), teeth);
    figureRows(text, shiftedGearFigures, gears, true);
    return text;
}

// Each stage's rating over its two gears (a figure of the stage under both),
// then each gear's root, root stress and life.
QString capacityText(const SetAssessment &assessed)
{
    QString text = QStringLiteral("\nCapacité de charge (ISO 6336)\n");
    constexpr int captionWidth = 44;
    constexpr int cellWidth = 24;
    QStringList teeth;
    for (const GearRating &gear : assessed.analysis.gears)
        teeth << QStringLiteral("Z=%1").arg(gear.teeth);
    reportRow(text, QString(), teeth, captionWidth, cellWidth);
    const auto rows = [&](const auto &figures) {
        for (const CapacityFigure &figure : figures)
            reportRow(text, analysisCaption(figure.caption),
                      capacityGearTexts(assessed.rating, figure), captionWidth, cellWidth);
    };
    rows(capacityStageFigures);
    rows(capacityGearFigures);
    return text;
}

// The shafts, keys and bearings under the mesh forces, a column per shaft as the
// window's tab.
QString shaftRatingText(const SetAssessment &assessed)
{
    QString text = QStringLiteral("\nArbres, clavettes et roulements\n");
    constexpr int captionWidth = 52;
    constexpr int cellWidth = 32;
    reportRow(text, QString(), shaftCaptions(), captionWidth, cellWidth);
    const ShaftRatingRows rows = shaftRatingRows(assessed.shafts);
    for (int row = 0; row < rows.captions.size(); ++row)
        reportRow(text, rows.captions[row],
                  {rows.cells[0][row], rows.cells[1][row], rows.cells[2][row]}, captionWidth,
                  cellWidth);
    return text;
}

// What a workshop measures on each gear as cut with its shift.
QString inspectionText(const CoaxialTrain &train)
{
    QString text = QStringLiteral("\nCotes de contrôle\n");
    QStringList teeth;
    for (int i = 0; i < 4; ++i)
        teeth << QStringLiteral("Z=%1").arg(train.gear(i).teeth);
    reportRow(text, QString(), teeth);
    const std::array<GearInspection, 4> gears = inspectTrain(train);
    figureRows(text, inspectionFigures, {&gears[0], &gears[1], &gears[2], &gears[3]}, true);
    return text;
}

QString winchText(const WinchRating &winch, bool hasGearSet)
{
    QString text = QStringLiteral("\nTreuil : tambour, câble et frein\n");
    for (const WinchFigure &figure : winchFigures) {
        if (figure.needsGearSet && !hasGearSet)
            continue;
        reportRow(text, analysisCaption(figure.caption), {winchFigureText(winch, figure)}, 50);
    }
    return text;
}

QString analysisText(const GearSetAnalysis &analysis, const CoaxialTrain &train)
{
    QString text = QStringLiteral("\nAnalyse du meilleur jeu d'engrenages\n");
    if (!analysis.hasGearSet)
        text += QStringLiteral("  Aucun jeu d'engrenages : le tambour est donné à la vitesse et au "
                               "couple requis.\n");
    figureRows(text, trainFigures, {&analysis}, analysis.hasGearSet);
    if (analysis.hasGearSet) {
        text += QLatin1Char('\n');
        reportRow(text, QString(), shaftCaptions());
        figureRows(text, shaftFigures, {&analysis.motorShaft, &analysis.lowShaft, &analysis.winch},
                   true);
        text += QLatin1Char('\n');
        // The stages' titles need wider cells.
        constexpr int stageCellWidth = 21;
        reportRow(text, QString(), stageCaptions(), 34, stageCellWidth);
        figureRows(text, stageFigures, {&analysis.stages[0], &analysis.stages[1]}, true,
                   stageCellWidth);
        text += QLatin1Char('\n');
        QStringList teeth;
        QVector<const GearRating *> gears;
        for (const GearRating &gear : analysis.gears) {
            teeth << QStringLiteral("Z=%1").arg(gear.teeth);
            gears << &gear;
        }
        reportRow(text, QString(), teeth);
        figureRows(text, gearFigures, gears, true);
        for (const QString &note : gearNotes(analysis, train))
            text += QStringLiteral("  ") + note + QLatin1Char('\n');
    }
    text += QLatin1Char('\n');
    // The drum's layers, one line each: the captions need wider cells.
    constexpr int layerCaptionWidth = 8;
    constexpr int layerCellWidth = 25;
    QStringList captions;
    for (const auto &figure : layerFigures)
        captions << analysisCaption(figure.caption);
    reportRow(text, QStringLiteral("Couche"), captions, layerCaptionWidth, layerCellWidth);
    for (int k = 0; k < analysis.layers.size(); ++k) {
        QStringList cells;
        for (const auto &figure : layerFigures)
            cells << figureText(analysis.layers[k], figure);
        reportRow(text, QString::number(k + 1), cells, layerCaptionWidth, layerCellWidth);
    }
    return text;
}

// The report's rows: a caption, then right-aligned cells.
void textRow(QString &text, const QString &caption, const QStringList &cells)
{
    reportRow(text, caption, cells, 28, 18);
}

// The power tab's figures, a column per shaft, then those of the whole chain.
QString powerChainText(const PowerChain &chain)
{
    QString text = QStringLiteral("Chaîne de puissance\n");
    textRow(text, QString(), shaftCaptions());
    for (const auto &figure : shaftPowerFigures) {
        QStringList cells;
        for (const PowerShaft &shaft : powerShafts)
            cells << figureText(chain.*shaft.figures.*figure.value, figure.decimals);
        textRow(text, figureCaption(figure.tabCaption), cells);
    }
    text += QLatin1Char('\n');
    for (const auto &figure : chainFigures)
        textRow(text, figureCaption(figure.tabCaption),
                {figureText(chain.*figure.value, figure.decimals)});
    return text;
}

QString bestSetText(const GearSet &best)
{
    QString text = QStringLiteral("\nMeilleur jeu d'engrenages\n");
    for (const GearSetFigure *value : reportedGearFigures())
        textRow(text, QLatin1String(value->key), {gearValueText(best, *value)});
    return text;
}

QString verificationText(const TypedGearSet &typed, const Announced &announced)
{
    QString text = QStringLiteral("\nVérification du jeu Z1=%1 Z2=%2 Z3=%3 Z4=%4\n")
                       .arg(typed.Z1)
                       .arg(typed.Z2)
                       .arg(typed.Z3)
                       .arg(typed.Z4);
    textRow(text, QString(), {QStringLiteral("attendu"), QStringLiteral("obtenu")});
    textRow(text, QStringLiteral("Réduction"),
            {figureText(announced.reducRatio, 5), figureText(announced.gotReducRatio, 5),
             verdictWord(announced.reducRatioOk)});
    textRow(text, QStringLiteral("Différence d'alignement (mm)"),
            {figureText(announced.alignTolerance, 2), figureText(announced.alignDifference, 2),
             verdictWord(announced.alignToleranceOK)});
    return text;
}

QString traceText(const QList<GearSet> &searchResults)
{
    QString text = QStringLiteral("\nJeux retenus pendant la recherche\n");
    for (const GearSet &set : searchResults)
        text += QStringLiteral("  ") + gearLine(set) + QLatin1Char('\n');
    return text;
}

// The retained set's origin, the verdict, then, with the analysis, each check,
// failing ones first.
QString designReviewText(const ReportContent &content)
{
    QString text = QStringLiteral("\nBilan de conception du jeu retenu\n  ") +
                   gearSetOriginText(content.origin) + QStringLiteral("\n  ") +
                   verdictSummary(content.assessed.review) + QLatin1Char('\n');
    if (!content.withAnalysis)
        return text;
    for (const DesignCheck &check : checksWorstFirst(content.assessed.review.checks)) {
        const QString limit = checkLimitWithUnit(check);
        QString line = QStringLiteral("  %1 %2 %3 %4")
                           .arg(verdictWord(check.status), -14)
                           .arg(checkCaption(check), -58)
                           .arg(checkValueText(check), 12)
                           .arg(limit, 14);
        const QString reason = checkReasonText(check);
        if (!reason.isEmpty())
            line += QStringLiteral("  (") + reason + QLatin1Char(')');
        text += line + QLatin1Char('\n');
    }
    return text;
}
} // namespace

QString textReport(const ReportContent &content)
{
    QString text = powerChainText(content.chain) + bestSetText(content.announced.gears);
    if (!content.conformingOutcome.isEmpty())
        text += QStringLiteral("\nRecherche des jeux conformes\n  ") + content.conformingOutcome +
                QLatin1Char('\n');
    text += verificationText(content.inputs.typedGears, content.announced);
    if (content.withAnalysis) {
        const SetAssessment &assessed = content.assessed;
        text += analysisText(assessed.analysis, assessed.coaxial);
        if (assessed.analysis.hasGearSet)
            text += coaxialText(assessed.coaxial) + inspectionText(assessed.coaxial) +
                    capacityText(assessed) + shaftRatingText(assessed);
        text += winchText(assessed.winch, assessed.analysis.hasGearSet);
    }
    if (content.withAnalysis || content.withCheck)
        text += designReviewText(content);
    if (content.withTrace)
        text += traceText(content.announced.searchResults);
    if (content.alternatives)
        text +=
            alternativesTable(*content.alternatives, content.searchKind == SearchKind::Conforming,
                              content.alternativesAsked);
    return text;
}
