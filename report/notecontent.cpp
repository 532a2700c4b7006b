// What the calculation note says, section by section: every figure comes from
// the engine's assessment of the set and is written with the figures' own
// captions, units and words; the writers lay it out.

#include "calculationreport.h"

#include "alternatives.h"
#include "analysis.h"
#include "analysisfigures.h"
#include "applicationidentity.h"
#include "capacityfigures.h"
#include "checkfigures.h"
#include "designfigures.h"
#include "figuretables.h"
#include "geardrawing.h"
#include "inputfigures.h"
#include "notewriter.h"
#include "projectsections.h"
#include "reducer.h"
#include "reportmethod.h"
#include "settingfigures.h"
#include "shaftfigures.h"

#include <QFileInfo>
#include <QLocale>

#include <array>
#include <iterator>
#include <utility>

using namespace ReportHtml;

namespace {
// A verdict's cell, styled by the note's class of its status.
Cell verdict(CheckStatus status)
{
    return Cell(verdictWord(status), checkStatusKey(status));
}

Cell verdict(bool ok)
{
    return verdict(ok ? CheckStatus::Pass : CheckStatus::Fail);
}

// The inputs of one tab as the engine holds them, in the tab's order.
QList<Row> inputRows(const Reducer &reducer, InputSection section)
{
    const ProjectInputValues values = {reducer.powerInputs(), reducer.gearSearchInputs(),
                                       reducer.typedGearSet()};
    QList<Row> rows;
    for (const ProjectInput &input : projectInputs) {
        if (input.field.section == section)
            rows.append({inputCaption(input), inputValueText(input, input.field.get(values)),
                         inputUnit(input)});
    }
    return rows;
}

// The best set, a column per stage: stage 1 is gears 1-2, stage 2 gears 3-4.
// A row's unit is its figures'.
constexpr struct {
    const char *caption;
    const GearSetFigure *stage1;
    const GearSetFigure *stage2;
} stageRows[] = {
    {QT_TRANSLATE_NOOP("CalculationReport", "Dents du pignon (Z1, Z3)"),
     &figureOfKey(gearSetFigures, "Z1"), &figureOfKey(gearSetFigures, "Z3")},
    {QT_TRANSLATE_NOOP("CalculationReport", "Dents de la roue (Z2, Z4)"),
     &figureOfKey(gearSetFigures, "Z2"), &figureOfKey(gearSetFigures, "Z4")},
    {QT_TRANSLATE_NOOP("CalculationReport", "Rayon primitif du pignon (r1, r3)"),
     &figureOfKey(gearSetFigures, "r1"), &figureOfKey(gearSetFigures, "r3")},
    {QT_TRANSLATE_NOOP("CalculationReport", "Rayon primitif de la roue (r2, r4)"),
     &figureOfKey(gearSetFigures, "r2"), &figureOfKey(gearSetFigures, "r4")},
    {QT_TRANSLATE_NOOP("CalculationReport", "Module"), &figureOfKey(gearSetFigures, "m1"),
     &figureOfKey(gearSetFigures, "m2")},
    {QT_TRANSLATE_NOOP("CalculationReport", "Module minimum de résistance"),
     &figureOfKey(gearSetFigures, "minM1"), &figureOfKey(gearSetFigures, "minM2")},
    {QT_TRANSLATE_NOOP("CalculationReport", "Coefficient de largeur (k1, k2)"),
     &figureOfKey(gearSetFigures, "k1"), &figureOfKey(gearSetFigures, "k2")},
    {QT_TRANSLATE_NOOP("CalculationReport", "Largeur minimale (b12, b34)"),
     &figureOfKey(gearSetFigures, "b12"), &figureOfKey(gearSetFigures, "b34")},
};

// The ratios written under the stages: the set's and the one it must not exceed.
constexpr const GearSetFigure &obtainedRatio = figureOfKey(gearSetFigures, "calculatedReducRatio");
constexpr const PowerFigure<PowerChain> &requiredRatio = figureOfKey(chainFigures, "totalReduc");

// A column of a table of the four gears.
QString gearTitle(int index, int teeth)
{
    return translated("Roue %1 (%2 dents)").arg(index + 1).arg(teeth);
}

QString gearSetText(const GearSet &set, const GearSetFigure &figure)
{
    return figureText(figure.field.get(set), figure.decimals);
}

// A figure of the power chain with its caption and unit.
Row chainFigureRow(const PowerChain &chain, const PowerFigure<PowerChain> &figure)
{
    return {figureCaption(figure.caption), figureText(chain.*figure.value, figure.decimals),
            QString::fromUtf8(figure.unit)};
}

void writeIdentification(NoteWriter &out, const ReportHeader &header)
{
    const QLocale french(QLocale::French, QLocale::France);
    const QString file = header.projectFile.isEmpty()
                             ? translated("projet non enregistré")
                             : QFileInfo(header.projectFile).absoluteFilePath();
    out.table("identification",
              {{translated("Projet"), 30, false}, {header.projectName, 70, false}},
              {{translated("Fichier"), file},
               {translated("Date"), french.toString(header.date, translated("d MMMM yyyy, HH:mm"))},
               {translated("Programme"),
                translated("%1, version %2")
                    .arg(applicationIdentity().displayName, applicationIdentity().version)}});
}

// Name, value and unit: the columns of every list of figures.
const QList<Column> &figureColumns()
{
    static const QList<Column> columns = {{translated("Grandeur"), 60, false},
                                          {translated("Valeur"), 25},
                                          {translated("Unité"), 15, false}};
    return columns;
}

// The design settings the note was judged with, each as the settings window
// names it, and whether it was typed or left at its default.
QList<Row> settingRows(const DesignSettings &settings)
{
    QList<Row> rows;
    for (const DesignSetting &row : designSettingRows) {
        const SettingValueText text = settingValueText(row, row.field.get(settings));
        rows.append({settingCaption(row), text.value, text.unit,
                     atDefault(row, settings) ? translated("par défaut") : translated("saisi")});
    }
    return rows;
}

void writeInputs(NoteWriter &out, const Reducer &reducer)
{
    out.section(translated("Données d'entrée"));
    out.subsection(translated("Puissance"));
    out.table("inputs-power", figureColumns(), inputRows(reducer, InputSection::Power));
    out.subsection(translated("Engrenages"));
    out.table("inputs-gears", figureColumns(), inputRows(reducer, InputSection::GearSearch));
    out.subsection(translated("Vérification jeu d'engrenages"));
    out.table("inputs-verification", figureColumns(),
              inputRows(reducer, InputSection::Verification));
    out.subsection(translated("Paramètres de conception"));
    out.table("inputs-settings",
              {{translated("Grandeur"), 58, false},
               {translated("Valeur"), 20},
               {translated("Unité"), 9, false},
               {translated("Origine"), 13, false}},
              settingRows(reducer.designSettings()));
}

void writePowerChain(NoteWriter &out, const Reducer &reducer)
{
    const PowerChain chain = reducer.powerChain();
    out.section(translated("Chaîne de puissance"));
    out.paragraph(translated("Figures de chaque arbre, le rapport total étant partagé "
                             "également entre les deux étages."));
    QList<Row> rows;
    for (const auto &figure : shaftPowerFigures) {
        Row row = {captionWithUnit(figure.caption, figure.unit)};
        for (const PowerShaft &shaft : powerShafts)
            row.append(figureText(chain.*shaft.figures.*figure.value, figure.decimals));
        rows.append(row);
    }
    QList<Column> columns = {{QString(), 31, false}};
    for (const QString &shaft : shaftCaptions())
        columns.append({shaft, 23});
    out.table("power-chain", columns, rows);
    rows.clear();
    for (const auto &figure : chainFigures)
        rows.append(chainFigureRow(chain, figure));
    out.table("power-figures", figureColumns(), rows);
}

void writeBestSet(NoteWriter &out, const Reducer &reducer, const GearSetAnalysis &analysis)
{
    const GearSet &set = analysis.set;
    out.section(translated("Jeu d'engrenages retenu"));
    const GearSetOrigin origin = reducer.gearSetOrigin();
    if (!analysis.hasGearSet) {
        // A search of conforming sets that found none: said as the review says it.
        const bool noneConforms = origin.source == GearSetSource::Search && origin.conforming;
        out.paragraph(noneConforms
                          ? noConformingSetText()
                          : translated("Aucun jeu d'engrenages : la recherche n'a trouvé aucun jeu "
                                       "qui passe tous ses critères avec ces données, ou elle "
                                       "n'a pas encore été lancée."),
                      "none");
        return;
    }
    out.paragraph(gearSetOriginText(origin));
    QList<Row> rows;
    for (const auto &stageRow : stageRows)
        rows.append({translated(stageRow.caption), gearSetText(set, *stageRow.stage1),
                     gearSetText(set, *stageRow.stage2), QString::fromUtf8(stageRow.stage1->unit)});
    out.table("best-set",
              {{QString(), 40, false},
               {stageCaptions().at(0), 22},
               {stageCaptions().at(1), 22},
               {translated("Unité"), 16, false}},
              rows);
    out.table("best-ratio", figureColumns(),
              {{translated("Rapport de transmission obtenu q = (Z1·Z3)/(Z2·Z4)"),
                gearSetText(set, obtainedRatio), QString()},
               chainFigureRow(reducer.powerChain(), requiredRatio)});
}

// The verdict line, then every check, those that fail first.
void writeDesignReview(NoteWriter &out, const char *id, const DesignReview &review)
{
    out.paragraph(verdictSummary(review));
    QList<Row> rows;
    for (const DesignCheck &check : checksWorstFirst(review.checks))
        rows.append({checkCaption(check), checkValueText(check), checkLimitText(check),
                     checkUnit(check), verdict(check.status), checkReasonText(check)});
    out.table(id,
              {{translated("Vérification"), 32, false},
               {translated("Valeur"), 11},
               {translated("Limite"), 11},
               {translated("Unité"), 6, false},
               {translated("Verdict"), 16, false},
               {translated("Remarque"), 24, false}},
              rows, "narrow");
}

void writeBestSetReview(NoteWriter &out, const DesignReview &review)
{
    out.section(translated("Bilan de conception du jeu retenu"));
    writeDesignReview(out, "design-review", review);
}

void writeTypedSetReview(NoteWriter &out, const Reducer &reducer)
{
    const TypedGearSet typed = reducer.typedGearSet();
    if (typed.Z1 <= 0 || typed.Z2 <= 0 || typed.Z3 <= 0 || typed.Z4 <= 0)
        return;
    out.section(translated("Bilan de conception du jeu saisi"));
    writeDesignReview(out, "typed-design-review", reducer.typedSetReview());
}

void writeVerification(NoteWriter &out, const Reducer &reducer)
{
    const TypedGearSet typed = reducer.typedGearSet();
    out.section(translated("Vérification du jeu saisi"));
    if (typed.Z1 <= 0 || typed.Z2 <= 0 || typed.Z3 <= 0 || typed.Z4 <= 0) {
        out.paragraph(translated("Aucun jeu n'a été saisi sur l'onglet de vérification (un "
                                 "nombre de dents au moins est nul)."),
                      "none");
        return;
    }
    const GearVerification checked = reducer.verification();
    const GearSet modules = reducer.bestGearSet();
    out.paragraph(translated("Jeu Z1 = %1, Z2 = %2, Z3 = %3, Z4 = %4, avec les modules du jeu "
                             "retenu (m1 = %5 mm, m2 = %6 mm).")
                      .arg(typed.Z1)
                      .arg(typed.Z2)
                      .arg(typed.Z3)
                      .arg(typed.Z4)
                      .arg(figureText(modules.m1, 2), figureText(modules.m2, 2)));
    const QString tolerance = figureText(reducer.gearSearchInputs().gearsAlignTolerance, 2);
    out.table("verification",
              {{translated("Critère"), 34, false},
               {translated("Valeur attendue"), 26},
               {translated("Valeur obtenue"), 20},
               {translated("Verdict"), 20, false}},
              {{translated("Rapport de transmission q"),
                translated("au plus ") + figureText(reducer.powerChain().totalReduc, 5),
                figureText(checked.reducRatio, 5), verdict(checked.reducRatioOk)},
               {translated("Différence d'alignement des axes (mm)"),
                translated("entre -%1 et %1").arg(tolerance),
                figureText(checked.alignDifference, 2), verdict(checked.alignToleranceOK)}});
}

// The lifting time stands with the drum's layers, the rest of the train's
// figures in the analysis.
constexpr char liftingTimeKey[] = "liftingTime";

// One row per figure of the analysis's table, one column per record.
template <typename Record, std::size_t N>
QList<Row> analysisRows(const std::array<AnalysisFigure<Record>, N> &figures,
                        const QVector<const Record *> &records, bool hasGearSet)
{
    QList<Row> rows;
    for (const AnalysisFigure<Record> &figure : figures) {
        if ((figure.needsGearSet && !hasGearSet) || qstrcmp(figure.key, liftingTimeKey) == 0)
            continue;
        Row row = {analysisCaption(figure.caption)};
        for (const Record *record : records)
            row.append(figureText(*record, figure));
        rows.append(row);
    }
    return rows;
}

QList<Column> analysisColumns(const QStringList &titles)
{
    const int width = 60 / int(titles.size());
    QList<Column> columns = {{QString(), 100 - width * int(titles.size()), false}};
    for (const QString &title : titles)
        columns.append({title, width});
    return columns;
}

void writeDrum(NoteWriter &out, const GearSetAnalysis &analysis)
{
    out.subsection(translated("Tambour, couche par couche"));
    out.paragraph(analysis.hasGearSet
                      ? translated("Vitesse et couple du treuil du jeu retenu.")
                      : translated("Sans jeu d'engrenages, la vitesse et le couple requis du "
                                   "treuil (chaîne de puissance) en tiennent lieu."));
    QList<Column> columns = {{translated("Couche"), 10}};
    const int width = 90 / int(layerFigures.size());
    for (const AnalysisFigure<DrumLayer> &figure : layerFigures)
        columns.append({analysisCaption(figure.caption), width});
    QList<Row> rows;
    for (int k = 0; k < analysis.layers.size(); ++k) {
        Row row = {QString::number(k + 1)};
        for (const AnalysisFigure<DrumLayer> &figure : layerFigures)
            row.append(figureText(analysis.layers[k], figure));
        rows.append(row);
    }
    out.table("drum-layers", columns, rows);
    for (const AnalysisFigure<GearSetAnalysis> &figure : trainFigures) {
        if (qstrcmp(figure.key, liftingTimeKey) == 0)
            out.table("lifting-time",
                      {{translated("Grandeur"), 75, false}, {translated("Valeur"), 25}},
                      {{analysisCaption(figure.caption), figureText(analysis, figure)}});
    }
}

void writeAnalysis(NoteWriter &out, const GearSetAnalysis &analysis, const CoaxialTrain &train)
{
    out.section(translated("Analyse du jeu retenu"));
    out.paragraph(translated("Les figures du train trouvé lui-même, et non celles du partage "
                             "égal du rapport ; une deuxième évaluation de la résistance, à "
                             "côté du critère de la recherche qui reste tel quel."));
    out.table("analysis-train",
              {{translated("Ensemble du train"), 75, false}, {translated("Valeur"), 25}},
              analysisRows(trainFigures, {&analysis}, analysis.hasGearSet));
    if (!analysis.hasGearSet) {
        out.paragraph(translated("Aucun jeu d'engrenages à analyser."), "none");
        return;
    }

    out.subsection(translated("Arbres"));
    out.table("analysis-shafts", analysisColumns(shaftCaptions()),
              analysisRows(shaftFigures,
                           {&analysis.motorShaft, &analysis.lowShaft, &analysis.winch}, true));

    out.subsection(translated("Étages"));
    out.table("analysis-stages", analysisColumns(stageCaptions()),
              analysisRows(stageFigures, {&analysis.stages[0], &analysis.stages[1]}, true));

    out.subsection(translated("Roues"));
    QStringList titles;
    QVector<const GearRating *> gears;
    for (int i = 0; i < int(analysis.gears.size()); ++i) {
        const GearRating &gear = analysis.gears[i];
        titles << gearTitle(i, gear.teeth);
        gears << &gear;
    }
    QStringList notes = gearNotes(analysis, train);
    // The flags lead into the table, so that a page never parts them from it.
    if (notes.isEmpty())
        notes << translated("Aucune roue ne demande de déport contre la sous-coupe.");
    out.paragraph(notes);
    QList<Row> rows = analysisRows(gearFigures, gears, true);
    // The table is the unshifted geometry; the notes above it follow the retained shift.
    Row undercut = {translated("Sous-coupe sans déport")};
    for (const GearRating *gear : gears)
        undercut.append(gear->undercut ? translated("oui") : translated("non"));
    rows.append(undercut);
    out.table("analysis-gears", analysisColumns(titles), rows);
}

// The set cut with profile shifts to one working centre distance: a_w, each
// stage's shift figures, each gear's shifted diameters beside its reference ones.
void writeCoaxial(NoteWriter &out, const CoaxialTrain &train)
{
    out.subsection(translated("Déport de denture à un entraxe commun"));
    out.paragraph(translated(
        "Les deux étages taillés avec déport pour tourner au même entraxe a_w, l'arbre de "
        "sortie sur l'axe du moteur. La flexion σF reste celle de la table de Lewis, sans "
        "déport ; la pression de Hertz est prise à a_w."));
    out.table("coaxial-train", {{translated("Grandeur"), 75, false}, {translated("Valeur"), 25}},
              analysisRows(coaxialTrainFigures, {&train}, true));
    out.table("coaxial-stages", analysisColumns(stageCaptions()),
              analysisRows(shiftedStageFigures, {&train.stages[0], &train.stages[1]}, true));
    QStringList titles;
    QVector<const ShiftedGear *> gears;
    for (int i = 0; i < 4; ++i) {
        titles << gearTitle(i, train.gear(i).teeth);
        gears << &train.gear(i);
    }
    out.table("coaxial-gears", analysisColumns(titles),
              analysisRows(shiftedGearFigures, gears, true));

    out.subsection(translated("Cotes de contrôle"));
    out.paragraph(translated(
        "Ce qu'on mesure sur chaque roue taillée avec son déport : la cote sur k dents W_k "
        "(DIN 3960, ISO 21771), l'épaisseur cordale au diamètre primitif et sa hauteur depuis le "
        "cercle de tête."));
    const std::array<GearInspection, 4> inspection = inspectTrain(train);
    out.table("inspection", analysisColumns(titles),
              analysisRows(inspectionFigures,
                           {&inspection[0], &inspection[1], &inspection[2], &inspection[3]}, true));
}

// Each stage's load capacity by ISO 6336 over its two gears (a figure of the
// stage under both), then each gear's root, root stress and life.
void writeCapacity(NoteWriter &out, const SetAssessment &assessed)
{
    out.subsection(translated("Capacité de charge (ISO 6336)"));
    out.paragraph(translated(
        "Chaque étage taillé avec le déport retenu, à l'entraxe a_w, chargé par le couple et la "
        "vitesse de l'arbre de son pignon (5 % perdus par étage), évalué selon ISO 6336-2 et -3 "
        "dans la forme simplifiée de la DIN 3990-11 ; les formules sont dans la méthode."));
    QStringList titles;
    for (int i = 0; i < 4; ++i)
        titles << gearTitle(i, assessed.analysis.gears[i].teeth);
    const auto rows = [&](const auto &figures) {
        QList<Row> written;
        for (const CapacityFigure &figure : figures) {
            Row row = {analysisCaption(figure.caption)};
            for (const QString &text : capacityGearTexts(assessed.rating, figure))
                row.append(text);
            written.append(row);
        }
        return written;
    };
    out.table("capacity-stages", analysisColumns(titles), rows(capacityStageFigures));
    out.table("capacity-gears", analysisColumns(titles), rows(capacityGearFigures));
}

// The shafts, keys and bearings under the mesh forces, a column per shaft as the
// window's tab.
void writeShaftRating(NoteWriter &out, const SetAssessment &assessed)
{
    out.subsection(translated("Arbres, clavettes et roulements"));
    out.paragraph(translated(
        "Chaque arbre sur deux paliers, ses roues entre eux, chargé par les efforts des "
        "engrènements au diamètre primitif de fonctionnement et à α_w ; les formules sont dans "
        "la méthode."));
    const ShaftRatingRows rating = shaftRatingRows(assessed.shafts);
    QList<Row> rows;
    for (int row = 0; row < rating.captions.size(); ++row)
        rows.append({rating.captions[row], rating.cells[0][row], rating.cells[1][row],
                     rating.cells[2][row]});
    out.table("shaft-rating", analysisColumns(shaftCaptions()), rows);
}

// The winch as hoist rules judge it.
void writeWinch(NoteWriter &out, const WinchRating &winch, bool hasGearSet)
{
    out.subsection(translated("Treuil : tambour, câble et frein"));
    QList<Row> rows;
    for (const WinchFigure &figure : winchFigures) {
        if (!figure.needsGearSet || hasGearSet)
            rows.append({analysisCaption(figure.caption), winchFigureText(winch, figure)});
    }
    out.table("winch", {{translated("Grandeur"), 75, false}, {translated("Valeur"), 25}}, rows);
}

void writeDrawing(NoteWriter &out, const GearDrawing &drawing)
{
    out.section(translated("Dessin du jeu retenu"));
    if (drawing.bounds.isEmpty()) {
        out.paragraph(translated("Aucun jeu d'engrenages à dessiner."), "none");
        return;
    }
    out.paragraph(translated("Vue de face le long des arbres (axes du moteur et du treuil "
                             "confondus) et vue de côté des largeurs ; à l'échelle, cotes "
                             "en mm."));
    out.drawing(drawing);
}

// The alternatives' columns that fit a page, by key, with their share of its
// width: the coefficients are left out, the widths follow from them.
const struct {
    const char *key;
    int percent;
} alternativeWidths[] = {
    {"Z1", 4},
    {"Z2", 4},
    {"Z3", 4},
    {"Z4", 4},
    {"m1", 6},
    {"m2", 6},
    {"b12", 7},
    {"b34", 7},
    {"radiusSum", 8},
    {"centreDistance1", 8},
    {"centreDistance2", 8},
    {"overallRatio", 10},
    {"ratioShortfall", 7},
    {"mass", 8},
};
constexpr int alternativesShown = 10;

// The list of the search that the settings ask for: of every set that passes the search's
// tests, or of the conforming ones only, which is exact and may hold fewer.
void writeAlternatives(NoteWriter &out, const QVector<Alternative> &alternatives,
                       SearchKind searchKind)
{
    const bool conforming = searchKind == SearchKind::Conforming;
    out.section((conforming ? translated("Variantes conformes : les %1 plus compactes")
                            : translated("Variantes : les %1 jeux les plus compacts"))
                    .arg(alternativesShown));
    if (alternatives.isEmpty()) {
        out.paragraph(conforming ? conformingShortfallText(0, alternativesShown)
                                 : translated("Aucun jeu ne passe les tests de la recherche."),
                      "none");
        return;
    }
    out.paragraph(
        conforming
            ? translated("Les jeux qui passent tous les tests de la recherche sauf celui de "
                         "compacité et qu'aucune vérification des engrenages ne dit « non "
                         "conforme », par somme des rayons primitifs croissante ; le premier est "
                         "celui que la recherche des jeux conformes retient.")
            : translated("Les jeux qui passent tous les tests de la recherche sauf celui de "
                         "compacité, par somme des rayons primitifs croissante ; le premier est "
                         "celui que la recherche retient."));
    if (conforming && alternatives.size() < alternativesShown)
        out.paragraph(conformingShortfallText(int(alternatives.size()), alternativesShown));
    QList<Column> columns = {{translated("Rang"), 6}};
    QVector<const AlternativeColumn *> shown;
    for (const auto &width : alternativeWidths) {
        const AlternativeColumn *column = alternativeColumn(width.key);
        Q_ASSERT(column);
        shown << column;
        columns.append({narrowCaption(*column), width.percent});
    }
    QList<Row> rows;
    for (int i = 0; i < alternatives.size(); ++i) {
        Row row = {QString::number(i + 1)};
        for (const AlternativeColumn *column : shown)
            row.append(figureText(column->field.get(alternatives[i]), column->decimals));
        rows.append(row);
    }
    out.table("alternatives", columns, rows, "narrow");
    out.paragraph(translated("Écart : (R − q)/R, de combien le jeu est plus lent que "
                             "requis ; masse : les quatre roues."));
}
} // namespace

CalculationReport::CalculationReport(const Reducer &reducer, ReportHeader header)
    : CalculationReport(reducer, std::move(header), reducer.bestSetAssessment())
{
}

CalculationReport::CalculationReport(const Reducer &reducer, ReportHeader header,
                                     SetAssessment best)
    : reducer(reducer), header(std::move(header)), best(std::move(best))
{
}

void CalculationReport::write(NoteWriter &out) const
{
    const GearSetAnalysis &analysis = best.analysis;
    out.title(translated("Note de calcul du réducteur"));
    writeIdentification(out, header);
    writeInputs(out, reducer);
    writePowerChain(out, reducer);
    writeDrum(out, analysis);
    writeBestSet(out, reducer, analysis);
    writeBestSetReview(out, best.review);
    writeVerification(out, reducer);
    writeTypedSetReview(out, reducer);
    writeAnalysis(out, analysis, best.coaxial);
    if (analysis.hasGearSet) {
        writeCoaxial(out, best.coaxial);
        writeCapacity(out, best);
        writeShaftRating(out, best);
    }
    writeWinch(out, best.winch, analysis.hasGearSet);
    writeDrawing(out, drawGearSet(best, reducer.gearSearchInputs()));
    writeAlternatives(out, reducer.alternatives(alternativesShown),
                      reducer.designSettings().searchKind);
    writeMethod(out);
}
