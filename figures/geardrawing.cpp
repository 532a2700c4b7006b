#include "geardrawing.h"

#include "assessment.h"
#include "figuretext.h"
#include "gearsearch.h"
#include "profileshift.h"
#include "spurgear.h"
#include "toothoutline.h"
#include "units.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {
using units::pi;
constexpr double chordTolerance = 0.01;   // of the drawn outlines' arcs and curves [mm]
constexpr double textWidthPerChar = 0.62; // of the font size, for the bounds

QString tr(const char *text)
{
    return QCoreApplication::translate("GearDrawing", text);
}

// The drawing's lengths [mm] and profile shifts, as every report writes them.
QString millimetres(double value)
{
    return figureText(value, 2);
}

QString shift(double value)
{
    return figureText(value, 4);
}

// One gear of the front view, unshifted or cut with its shift.
struct FrontGear {
    QPointF centre;
    int teeth;
    double module;
    DrawingGroup group;
    const ShiftedGear *shifted = nullptr; // null: no profile shift
    double pitchRadius() const { return ::pitchRadius(module, teeth); }
    double tipRadius() const
    {
        return (shifted ? shifted->tipDiam : referenceTipDiameter(module, teeth)) / 2;
    }
    double rootRadius() const
    {
        return (shifted ? shifted->rootDiam : referenceRootDiameter(module, teeth)) / 2;
    }
    double workingPitchRadius() const { return shifted ? shifted->workingPitchDiam / 2 : 0; }
};

// Collects the primitives and what they cover.
class Sketch
{
public:
    explicit Sketch(double textSize) : size(textSize) {}

    GearDrawing drawing;
    const double size; // of every text [mm]

    void circle(QPointF centre, double radius, DrawingStroke stroke, DrawingGroup group)
    {
        if (!(radius > 0))
            return;
        drawing.circles.append({centre, radius, stroke, group});
        cover(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
    }

    void line(QPointF from, QPointF to, DrawingStroke stroke,
              DrawingGroup group = DrawingGroup::Frame)
    {
        drawing.lines.append({from, to, stroke, group});
        cover(QRectF(from, to).normalized());
    }

    void polygon(const QVector<QPointF> &points, DrawingPolygon::Fill fill, DrawingStroke stroke,
                 DrawingGroup group)
    {
        drawing.polygons.append({points, fill, stroke, group});
        for (const QPointF &point : points)
            cover(QRectF(point, point));
    }

    void gearOutline(const DrawingGearOutline &outline)
    {
        drawing.gearOutlines.append(outline);
        const QPointF corner(outline.tipRadius, outline.tipRadius);
        cover(QRectF(outline.centre - corner, outline.centre + corner));
    }

    void rectangle(const QRectF &rect, DrawingGroup group)
    {
        polygon({rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()},
                DrawingPolygon::Fill::Paper, DrawingStroke::Outline, group);
    }

    void text(QPointF anchor, const QString &text, DrawingText::Align align, DrawingText::Away away,
              DrawingGroup group = DrawingGroup::Frame)
    {
        drawing.texts.append({anchor, text, size, align, away, group});
        const double width = textWidth(text);
        const double left = align == DrawingText::Align::Left     ? anchor.x()
                            : align == DrawingText::Align::Centre ? anchor.x() - width / 2
                                                                  : anchor.x() - width;
        cover(QRectF(left, anchor.y() - size, width, 1.3 * size));
    }

    double textWidth(const QString &text) const { return textWidthPerChar * size * text.size(); }

    // A dimension line between two points of one horizontal, arrows inwards.
    void dimension(double y, double fromX, double toX)
    {
        line({fromX, y}, {toX, y}, DrawingStroke::Dimension);
        const double length = 0.8 * size;
        const double half = 0.22 * size;
        const double direction = toX >= fromX ? 1 : -1;
        for (const auto &[tipX, sense] : {std::pair{fromX, direction}, {toX, -direction}})
            polygon(
                {{tipX, y}, {tipX + sense * length, y - half}, {tipX + sense * length, y + half}},
                DrawingPolygon::Fill::Ink, DrawingStroke::Dimension, DrawingGroup::Frame);
    }

    GearDrawing finish(double lineWidth)
    {
        const double margin = 1.5 * size;
        drawing.bounds = QRectF(
            QPointF(std::floor(covered.left() - margin), std::floor(covered.top() - margin)),
            QPointF(std::ceil(covered.right() + margin), std::ceil(covered.bottom() + margin)));
        drawing.lineWidth = lineWidth;
        return drawing;
    }

private:
    void cover(const QRectF &rect)
    {
        covered = covered.isNull() ? rect : covered.united(rect);
        // A line along an axis has an empty rectangle, which united() ignores.
        covered.setLeft(std::min(covered.left(), rect.left()));
        covered.setTop(std::min(covered.top(), rect.top()));
        covered.setRight(std::max(covered.right(), rect.right()));
        covered.setBottom(std::max(covered.bottom(), rect.bottom()));
    }

    QRectF covered;
};

// The engine's outlines have y upwards, the page downwards.
QVector<QPointF> onPage(const QVector<OutlineVertex> &outline, const QPointF &centre)
{
    QVector<QPointF> points = flattenedOutline(outline, chordTolerance);
    for (QPointF &point : points)
        point = centre + QPointF(point.x(), -point.y());
    return points;
}

// A bore of diameter `bore` with its hub keyway on the side `up` (-1: towards
// the top of the page, 1: the bottom); a plain circle outside the keyway table.
void drawBore(Sketch &sketch, QPointF centre, double bore, double up)
{
    if (!(bore > 0))
        return;
    sketch.polygon(onPage(boreOutline(bore, up < 0 ? pi / 2 : -pi / 2), centre),
                   DrawingPolygon::Fill::None, DrawingStroke::Outline, DrawingGroup::Frame);
}

// A shaft of the side view, from `top` to `bottom` along y.
void drawShaft(Sketch &sketch, double x, double diam, double top, double bottom)
{
    if (!(diam > 0))
        return;
    sketch.rectangle(QRectF(QPointF(x - diam / 2, top), QPointF(x + diam / 2, bottom)),
                     DrawingGroup::Frame);
}

// A gear of the side view: its body across the tip diameter over the face
// width, with the pitch diameter's lines.
void drawGearBody(Sketch &sketch, const FrontGear &gear, double top, double faceWidth)
{
    const double x = gear.centre.x();
    const double bottom = top + faceWidth;
    sketch.rectangle(
        QRectF(QPointF(x - gear.tipRadius(), top), QPointF(x + gear.tipRadius(), bottom)),
        gear.group);
    for (const double side : {-1.0, 1.0})
        sketch.line({x + side * gear.pitchRadius(), top - 0.3 * sketch.size},
                    {x + side * gear.pitchRadius(), bottom + 0.3 * sketch.size},
                    DrawingStroke::Pitch, gear.group);
}

// A bearing's symbol in proportion to its bore: no catalogue gives its size (the
// ratings are typed), so the box reaches to twice the bore over 0.4 bore, about
// the proportions of a light-series deep-groove ball bearing, narrowed to fit
// the gaps beside the gears.
DrawingBearing bearingSymbol(QPointF centre, double bore)
{
    return {centre, bore, 2 * bore, 0.4 * bore};
}

// The usual crossed box either side of the shaft.
void drawBearing(Sketch &sketch, const DrawingBearing &bearing)
{
    sketch.drawing.bearings.append(bearing);
    const QPointF c = bearing.centre;
    for (const double side : {-1.0, 1.0}) {
        const QRectF box =
            QRectF(QPointF(c.x() + side * bearing.bore / 2, c.y() - bearing.width / 2),
                   QPointF(c.x() + side * bearing.outerDiam / 2, c.y() + bearing.width / 2))
                .normalized();
        sketch.rectangle(box, DrawingGroup::Frame);
        sketch.line(box.topLeft(), box.bottomRight(), DrawingStroke::Dimension);
        sketch.line(box.topRight(), box.bottomLeft(), DrawingStroke::Dimension);
    }
}

// Where bearing `bearing` stands along its shaft from the centre of its
// neighbouring gear seat: the shaft's first seat for the motor-side bearing, its
// last for the other.
struct BearingPlace {
    int gear = 0;
    double fromSeat = 0; // [mm], positive towards the winch
};

// Each line style and what it stands for, in the legend's order; its pen is
// the painter's (drawing/geardrawingpainter.cpp). The styles follow the usual
// drawing practice (ISO 128-24): visible outlines thick and solid, pitch and
// centre lines thin chain lines, dimension and extension lines thin solid.
const struct {
    DrawingStroke stroke;
    const char *caption;
} strokeCaptions[] = {
    {DrawingStroke::Outline, QT_TRANSLATE_NOOP("GearDrawing", "Contours vus des pièces")},
    {DrawingStroke::Pitch, QT_TRANSLATE_NOOP("GearDrawing", "Cercles primitifs")},
    {DrawingStroke::WorkingPitch, QT_TRANSLATE_NOOP("GearDrawing", "Primitifs de fonctionnement")},
    {DrawingStroke::Root, QT_TRANSLATE_NOOP("GearDrawing", "Cercles de pied")},
    {DrawingStroke::Axis, QT_TRANSLATE_NOOP("GearDrawing", "Axes des arbres")},
    {DrawingStroke::Dimension, QT_TRANSLATE_NOOP("GearDrawing", "Cotes et lignes d'attache")},
};

BearingPlace bearingPlace(const ReducerShaftRating &shafts, int bearing)
{
    const ShaftRating &shaft = shafts.shafts[bearing / 2];
    const bool winchSide = bearing % 2 == 1;
    const SeatRating &seat = winchSide ? shaft.seats.back() : shaft.seats.front();
    return {seat.gear, winchSide ? shaft.span - seat.position : -seat.position};
}
} // namespace

QVector<DrawingLegendRow> everyLegendRow()
{
    QVector<DrawingLegendRow> rows;
    for (const auto &row : strokeCaptions)
        rows.append({row.stroke, tr(row.caption)});
    return rows;
}

QVector<DrawingLegendRow> drawingLegend(const GearDrawing &drawing, bool teethMayBeCircles)
{
    QVector<DrawingStroke> used;
    for (const DrawingCircle &circle : drawing.circles)
        used.append(circle.stroke);
    for (const DrawingLine &line : drawing.lines)
        used.append(line.stroke);
    for (const DrawingPolygon &polygon : drawing.polygons)
        used.append(polygon.stroke);
    if (!drawing.gearOutlines.isEmpty()) {
        used.append(DrawingStroke::Outline);
        if (teethMayBeCircles)
            used.append(DrawingStroke::Root);
    }
    QVector<DrawingLegendRow> rows = everyLegendRow();
    rows.erase(
        std::remove_if(rows.begin(), rows.end(),
                       [&](const DrawingLegendRow &row) { return !used.contains(row.stroke); }),
        rows.end());
    return rows;
}

GearDrawing drawGearSet(const GearSet &set, const GearSearchInputs &search)
{
    return drawGearSet(set, search, CoaxialTrain());
}

GearDrawing drawGearSet(const GearSet &set, const GearSearchInputs &search,
                        const CoaxialTrain &train)
{
    return drawGearSet(set, search, train, nullptr);
}

GearDrawing drawGearSet(const SetAssessment &assessed, const GearSearchInputs &search)
{
    return drawGearSet(assessed.set, search, assessed.coaxial,
                       assessed.shafts.rated() ? &assessed.shafts.rating : nullptr);
}

GearDrawing drawGearSet(const GearSet &set, const GearSearchInputs &search,
                        const CoaxialTrain &train, const ReducerShaftRating *shafts)
{
    if (!gearSetTurns(set))
        return {};

    // Shifted, both stages run at a_w: the low shaft stands there.
    const bool shifted = train.workingCentreDistance > 0 &&
                         train.stages[0].reachesWorkingCentreDistance &&
                         train.stages[1].reachesWorkingCentreDistance;
    const double a1 =
        shifted ? train.workingCentreDistance : centreDistance(set.m1, set.Z1, set.Z2);
    const double a2 =
        shifted ? train.workingCentreDistance : centreDistance(set.m2, set.Z3, set.Z4);
    const QPointF motorAxis(0, 0); // and the winch's
    const QPointF lowAxis(a1, 0);
    const auto shiftOf = [&](int gear) { return shifted ? &train.gear(gear) : nullptr; };
    const FrontGear gears[4] = {
        {motorAxis, set.Z1, set.m1, DrawingGroup::FirstStage, shiftOf(0)},
        {lowAxis, set.Z2, set.m1, DrawingGroup::FirstStage, shiftOf(1)},
        {lowAxis, set.Z3, set.m2, DrawingGroup::SecondStage, shiftOf(2)},
        {motorAxis, set.Z4, set.m2, DrawingGroup::SecondStage, shiftOf(3)},
    };
    double reach = 0; // the largest tip radius
    for (const FrontGear &gear : gears)
        reach = std::max(reach, gear.tipRadius());
    const double leftReach = std::max(gears[0].tipRadius(), gears[3].tipRadius());
    const double rightReach = std::max(gears[1].tipRadius(), gears[2].tipRadius());

    // Texts and lines in proportion to the front view, so that the drawing
    // reads the same at any scale.
    const double size = std::max(leftReach + a1 + rightReach, 2 * reach) / 40;
    Sketch sketch(size);

    // Front view: centre lines, then the circles of each gear and the bores.
    const double axisOver = 0.8 * size;
    sketch.line({-leftReach - axisOver, 0}, {a1 + rightReach + axisOver, 0}, DrawingStroke::Axis);
    for (const double x : {0.0, a1})
        sketch.line({x, -reach - axisOver}, {x, reach + axisOver}, DrawingStroke::Axis);
    // Shifted, each gear has its teeth in their meshing places (the engine's
    // assembly mirrored onto the page); unshifted, its circles.
    const std::array<AssembledGear, 4> places = assembledTrain(train, search);
    for (int i = 0; i < 4; ++i) {
        const FrontGear &gear = gears[i];
        sketch.circle(gear.centre, gear.pitchRadius(), DrawingStroke::Pitch, gear.group);
        if (shifted) {
            sketch.gearOutline({onPage(placedOutline(gearOutline(*gear.shifted, OutlineSettings()),
                                                     places[i].rotation, QPointF()),
                                       gear.centre),
                                gear.centre, gear.tipRadius(), gear.rootRadius(), gear.module,
                                gear.group});
        } else {
            sketch.circle(gear.centre, gear.tipRadius(), DrawingStroke::Outline, gear.group);
            sketch.circle(gear.centre, gear.rootRadius(), DrawingStroke::Root, gear.group);
        }
        sketch.circle(gear.centre, gear.workingPitchRadius(), DrawingStroke::WorkingPitch,
                      gear.group);
    }
    drawBore(sketch, motorAxis, search.motorAxisDiam, -1);
    drawBore(sketch, motorAxis, search.wAxisDiam, 1);
    drawBore(sketch, lowAxis, search.lsDiam, -1);

    // Tooth counts: beside each pair, outwards from it, the wheel's above the
    // centre line and the pinion's below, each growing away from it.
    const double gap = 0.5 * size;
    const double lineHeight = 1.4 * size; // from one baseline to the next
    const auto label = [&](const FrontGear &gear, int number) {
        return tr("Z%1 = %2").arg(number).arg(figureText(gear.teeth, 0));
    };
    const auto labelPair = [&](const FrontGear &pinion, int pinionNumber, const FrontGear &wheel,
                               int wheelNumber, double side) {
        const DrawingText::Align align =
            side < 0 ? DrawingText::Align::Right : DrawingText::Align::Left;
        const double x =
            wheel.centre.x() + side * (std::max(wheel.tipRadius(), pinion.tipRadius()) + gap);
        sketch.text({x, -gap}, label(wheel, wheelNumber), align, DrawingText::Away::Up,
                    wheel.group);
        sketch.text({x, 1.2 * size}, label(pinion, pinionNumber), align, DrawingText::Away::Down,
                    pinion.group);
    };
    labelPair(gears[0], 1, gears[3], 4, -1);
    labelPair(gears[2], 3, gears[1], 2, 1);
    const double leftColumn = -leftReach - gap; // right edge of the views' names
    sketch.text({leftColumn, -reach + 0.2 * size}, tr("Vue de face"), DrawingText::Align::Right,
                DrawingText::Away::Up);

    // Centre distances: the first stage's above the view, the second's below,
    // both from the motor and winch axis, so that a misalignment shows. Their
    // texts stand clear of the extension lines' ends, each line growing away
    // from the view; shifted, each gear's x and the stage's own a0 go on a
    // second line, further out.
    const auto shifts = [&](int pinion) {
        const ShiftedStage &stage = train.stages[pinion / 2];
        return tr("x%1 = %2   x%3 = %4   a0 = %5 mm")
            .arg(pinion + 1)
            .arg(shift(stage.pinionShift))
            .arg(pinion + 2)
            .arg(shift(stage.wheelShift))
            .arg(millimetres(stage.referenceCentreDistance));
    };
    const double above = -reach - 2 * size;
    // Extension lines just past the dimension line.
    const double over = 0.3 * size;
    sketch.line({0, -reach - axisOver}, {0, above - over}, DrawingStroke::Dimension);
    sketch.line({a1, -reach - axisOver}, {a1, above - over}, DrawingStroke::Dimension);
    sketch.dimension(above, 0, a1);
    const double aboveBaseline = above - 0.7 * size;
    sketch.text({a1 / 2, aboveBaseline},
                (shifted ? tr("a_w = %1 mm   m1 = %2") : tr("a1 = %1 mm   m1 = %2"))
                    .arg(millimetres(a1), shortFigureText(set.m1)),
                DrawingText::Align::Centre, DrawingText::Away::Up, DrawingGroup::FirstStage);
    if (shifted)
        sketch.text({a1 / 2, aboveBaseline - lineHeight}, shifts(0), DrawingText::Align::Centre,
                    DrawingText::Away::Up, DrawingGroup::FirstStage);

    const double below = reach + 2 * size;
    sketch.line({0, reach + axisOver}, {0, below + over}, DrawingStroke::Dimension);
    sketch.line({a2, reach + axisOver}, {a2, below + over}, DrawingStroke::Dimension);
    sketch.dimension(below, 0, a2);
    QString secondDistance = (shifted ? tr("a_w = %1 mm   m2 = %2") : tr("a2 = %1 mm   m2 = %2"))
                                 .arg(millimetres(a2), shortFigureText(set.m2));
    if (a2 != a1)
        secondDistance += tr("   écart %1%2 mm")
                              .arg(a2 > a1 ? QStringLiteral("+") : QString())
                              .arg(millimetres(a2 - a1));
    double belowBaseline = below + 1.4 * size;
    sketch.text({a2 / 2, belowBaseline}, secondDistance, DrawingText::Align::Centre,
                DrawingText::Away::Down, DrawingGroup::SecondStage);
    if (shifted) {
        belowBaseline += lineHeight;
        sketch.text({a2 / 2, belowBaseline}, shifts(2), DrawingText::Align::Centre,
                    DrawingText::Away::Down, DrawingGroup::SecondStage);
    }

    // Side view, below: the shafts along y, the first stage then the second.
    const double widest = std::max({set.b12, set.b34, size});
    const double faceWidths[2] = {set.b12, set.b34};
    const double bores[shaftCount] = {search.motorAxisDiam, search.lsDiam, search.wAxisDiam};
    std::array<BearingPlace, bearingCount> bearingPlaces{};
    // The shafts' ends reach past their outer bearings by half a symbol: the
    // motor and winch shafts' from the view's ends, the low shaft's halfway.
    double stub = std::max(0.8 * widest, 2 * size);
    if (shafts) {
        for (int b = 0; b < bearingCount; ++b)
            bearingPlaces[b] = bearingPlace(*shafts, b);
        const auto pastFace = [&](int b) {
            return std::abs(bearingPlaces[b].fromSeat) -
                   faceWidths[stageOfGear(bearingPlaces[b].gear)] / 2 +
                   bearingSymbol({}, bores[b / 2]).width;
        };
        // The bearings outside the stages, and the share of the stub they have.
        for (const auto &[bearing, share] : {std::pair{0, 1.0}, {2, 0.5}, {3, 0.5}, {5, 1.0}})
            stub = std::max(stub, pastFace(bearing) / share);
    }
    // The face widths' texts stand in the middle of their faces; between the
    // stages, room for a line of text between them.
    const double textHeight = 1.2 * size;
    const double between =
        std::max({0.5 * widest, 1.5 * size, textHeight + lineHeight - (set.b12 + set.b34) / 2});
    const double top = belowBaseline + 3 * size;
    const double first = top + stub;
    const double second = first + set.b12 + between;
    const double end = second + set.b34 + stub;
    for (const double x : {0.0, a1})
        sketch.line({x, top - axisOver}, {x, end + axisOver}, DrawingStroke::Axis);
    const double stageTops[2] = {first, second};
    std::array<DrawingBearing, bearingCount> bearings{};
    for (int b = 0; b < bearingCount; ++b) {
        const int gear = bearingPlaces[b].gear;
        const int stage = stageOfGear(gear);
        bearings[b] =
            bearingSymbol({gears[gear].centre.x(),
                           stageTops[stage] + faceWidths[stage] / 2 + bearingPlaces[b].fromSeat},
                          bores[b / 2]);
    }
    // The motor and winch shafts end inside their gears, out of sight, or past
    // their inner bearings, between the stages.
    const auto pastBearing = [&](int b, double side) {
        return bearings[b].centre.y() + side * bearings[b].width;
    };
    drawShaft(sketch, 0, search.motorAxisDiam, top,
              shafts ? std::max(first + set.b12 / 2, pastBearing(1, 1)) : first + set.b12 / 2);
    drawShaft(sketch, a1, search.lsDiam, first - stub / 2, second + set.b34 + stub / 2);
    drawShaft(sketch, 0, search.wAxisDiam,
              shafts ? std::min(second + set.b34 / 2, pastBearing(4, -1)) : second + set.b34 / 2,
              end);
    drawGearBody(sketch, gears[0], first, set.b12);
    drawGearBody(sketch, gears[1], first, set.b12);
    drawGearBody(sketch, gears[2], second, set.b34);
    drawGearBody(sketch, gears[3], second, set.b34);
    if (shafts)
        for (const DrawingBearing &bearing : bearings)
            drawBearing(sketch, bearing);

    // A text centred on `middle` along y: its baseline below the middle.
    const auto baselineAt = [&](double middle) { return middle + 0.35 * size; };
    const double sideRight = a1 + rightReach + gap;
    sketch.text({sideRight, baselineAt(first + set.b12 / 2)},
                tr("b12 = %1 mm").arg(millimetres(set.b12)), DrawingText::Align::Left,
                DrawingText::Away::Up, DrawingGroup::FirstStage);
    sketch.text({sideRight, baselineAt(second + set.b34 / 2)},
                tr("b34 = %1 mm").arg(millimetres(set.b34)), DrawingText::Align::Left,
                DrawingText::Away::Down, DrawingGroup::SecondStage);
    // Left of the view, clear of its gear bodies, one above the other: the
    // shafts' names beside their ends, the view's between the stages.
    sketch.text({leftColumn, baselineAt((top + first) / 2)}, tr("moteur"),
                DrawingText::Align::Right, DrawingText::Away::Up);
    sketch.text({leftColumn, baselineAt(first + set.b12 + between / 2)}, tr("Vue de côté"),
                DrawingText::Align::Right, DrawingText::Away::Down);
    sketch.text({leftColumn, baselineAt((second + set.b34 + end) / 2)}, tr("treuil"),
                DrawingText::Align::Right, DrawingText::Away::Down);

    sketch.drawing.sideViewTop = top - axisOver - 0.3 * size;
    return sketch.finish(0.1 * size);
}
