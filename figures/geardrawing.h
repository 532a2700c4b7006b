#ifndef GEARDRAWING_H
#define GEARDRAWING_H

// A drawing to scale of a gear set, as plain primitives in millimetres, so that
// one description feeds the window, the SVG file and the calculation note. Its
// labels write their figures as every report does (figuretext.h), and the
// layout makes room for them, so the geometry and its texts are laid out here
// together, from the engine's numbers.
// Coordinates: x to the right, y downwards (as a page is read); the motor and
// winch axes at the origin of the front view, the low shaft at x = a1.

#include "values.h"

struct CoaxialTrain;
struct ReducerShaftRating;
struct SetAssessment;

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <limits>

// How a primitive is drawn; the renderer gives each its pen.
enum class DrawingStroke {
    Outline,      // tip circles, bores, shafts and gear bodies: thick solid
    Pitch,        // pitch circles: thin dash-dot
    WorkingPitch, // working pitch circles of shifted gears, touching at a_w: thin dotted
    Root,         // root circles: thin dashed
    Axis,         // centre lines: thin long dash-dot
    Dimension     // dimension and extension lines, arrows: thin solid
};

// Which part of the train a primitive belongs to, for its colour.
enum class DrawingGroup { Frame, FirstStage, SecondStage };

struct DrawingCircle {
    QPointF centre;
    double radius = 0;
    DrawingStroke stroke = DrawingStroke::Outline;
    DrawingGroup group = DrawingGroup::Frame;
};

struct DrawingLine {
    QPointF from;
    QPointF to;
    DrawingStroke stroke = DrawingStroke::Outline;
    DrawingGroup group = DrawingGroup::Frame;
};

// A closed outline (a bore with its keyway, a gear body, an arrow head).
struct DrawingPolygon {
    enum class Fill { None, Paper, Ink }; // Paper hides what lies below
    QVector<QPointF> points;
    Fill fill = Fill::None;
    DrawingStroke stroke = DrawingStroke::Outline;
    DrawingGroup group = DrawingGroup::Frame;
};

// A line of text; `anchor` is the point of its baseline that the alignment
// puts there, `size` the font's size [mm]. `away` is the side of the text
// where no geometry lies: written larger than to scale (held at a readable
// size on a small drawing), the text grows that way from its place to scale,
// its opposite edge kept (its middle, for a text away to the left or right),
// and it is moved on that way past any text it would cover.
struct DrawingText {
    enum class Align { Left, Centre, Right };
    enum class Away { Up, Down, Left, Right };
    QPointF anchor;
    QString text;
    double size = 0;
    Align align = Align::Left;
    Away away = Away::Up;
    DrawingGroup group = DrawingGroup::Frame;
};

// A gear cut with its teeth, in place: its closed outline, and the tip and
// root circles that stand for it where its teeth would be too small to see.
struct DrawingGearOutline {
    QVector<QPointF> points; // the first repeated last
    QPointF centre;
    double tipRadius = 0;
    double rootRadius = 0;
    double toothSize = 0; // the module [mm]
    DrawingGroup group = DrawingGroup::Frame;
};

// A bearing of the side view: its shaft's axis and its place along it, and the
// size of its symbol, the usual crossed box either side of the shaft.
struct DrawingBearing {
    QPointF centre;
    double bore = 0;      // the shaft's diameter [mm]
    double outerDiam = 0; // of the symbol [mm]
    double width = 0;     // along the shaft [mm]
};

struct GearDrawing {
    QRectF bounds;        // everything drawn, with a margin, in whole mm
    double lineWidth = 0; // of the thick lines; thin ones are half as wide [mm]
    QVector<DrawingCircle> circles;
    QVector<DrawingLine> lines;
    QVector<DrawingPolygon> polygons;
    QVector<DrawingGearOutline> gearOutlines;
    QVector<DrawingText> texts;
    QVector<DrawingBearing> bearings; // drawn as polygons and lines above; their places
    // Where the side view begins along y: whatever lies wholly below is that
    // view, which a renderer may move down, whole, to make room for the front
    // view's texts written larger than to scale.
    double sideViewTop = std::numeric_limits<double>::infinity();
};

// A line style of the drawing and what it stands for, as its legend says it.
struct DrawingLegendRow {
    DrawingStroke stroke;
    QString caption;
};

// Every line style that a drawing may be drawn with, in the legend's order.
QVector<DrawingLegendRow> everyLegendRow();
// The legend of `drawing`: the rows of everyLegendRow() whose style it is drawn
// with. A gear cut with its teeth is drawn as its tip and root circles where
// its teeth would be too small to see: its root circle's style has its row
// when `teethMayBeCircles`.
QVector<DrawingLegendRow> drawingLegend(const GearDrawing &drawing, bool teethMayBeCircles);

// The front view along the shafts (pitch, tip and root circles, the three
// bores with their keyways, centre distances and tooth counts) and below it
// the side view (the two stages' face widths along the three shafts). An empty
// drawing for a set that cannot turn.
GearDrawing drawGearSet(const GearSet &set, const GearSearchInputs &search);
// The same with the gears cut with the train's profile shifts, when both
// stages reach its working centre distance: the low shaft at a_w, each gear's
// teeth as the cutter generates them (toothoutline.h) in their meshing places,
// the working pitch circles, a_w and each gear's shift x; unshifted otherwise.
GearDrawing drawGearSet(const GearSet &set, const GearSearchInputs &search,
                        const CoaxialTrain &train);
// The same with the six bearings in the side view, where `shafts` puts them:
// each shaft's pair at its rated distances from its gear seats (the gap between
// the stages stays the drawing's own, room for its texts). No bearings when
// `shafts` is null.
GearDrawing drawGearSet(const GearSet &set, const GearSearchInputs &search,
                        const CoaxialTrain &train, const ReducerShaftRating *shafts);
// The assessed set as cut, with its bearings when its shafts are rated.
GearDrawing drawGearSet(const SetAssessment &assessed, const GearSearchInputs &search);

#endif // GEARDRAWING_H
