#include "geardrawingpainter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {
// Texts are laid out at this pixel size and scaled to their size in mm, so
// that no device rounds them to whole pixels.
constexpr int layoutPixels = 100;
// 254 dots per inch: ten SVG pixels to the millimetre, so that a drawing whose
// bounds are whole millimetres gets its exact size in mm.
constexpr int svgResolution = 254;
constexpr int svgPixelsPerMm = 10;
// The widest line of a gear's teeth, in modules.
constexpr double teethLineWidth = 0.06;

QColor groupColour(DrawingGroup group)
{
    switch (group) {
    case DrawingGroup::FirstStage:
        return QColor(0, 90, 170);
    case DrawingGroup::SecondStage:
        return QColor(190, 60, 0);
    case DrawingGroup::Frame:
        break;
    }
    return Qt::black;
}

QPen strokePen(DrawingStroke stroke, DrawingGroup group, double lineWidth)
{
    QPen pen(groupColour(group));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Dash lengths are in pen widths.
    switch (stroke) {
    case DrawingStroke::Outline:
        pen.setWidthF(lineWidth);
        break;
    case DrawingStroke::Pitch:
        pen.setWidthF(lineWidth / 2);
        pen.setDashPattern({16, 4, 2, 4});
        break;
    case DrawingStroke::WorkingPitch:
        pen.setWidthF(lineWidth / 2);
        pen.setDashPattern({1, 3});
        break;
    case DrawingStroke::Root:
        pen.setWidthF(lineWidth / 2);
        pen.setDashPattern({8, 4});
        break;
    case DrawingStroke::Axis:
        pen.setWidthF(lineWidth / 2);
        pen.setColor(Qt::darkGray);
        pen.setDashPattern({30, 4, 4, 4});
        break;
    case DrawingStroke::Dimension:
        pen.setWidthF(lineWidth / 2);
        break;
    }
    return pen;
}

QFont textFont()
{
    // "sans-serif" is also the name an SVG viewer knows.
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(layoutPixels);
    return font;
}

// Where a text lies about its anchor, for a font size of one unit: its
// alignment's offset, its advance, its font's ascent and descent.
struct TextExtent {
    double left;
    double width;
    double ascent;
    double descent;
};

double alignedLeft(DrawingText::Align align, double width)
{
    switch (align) {
    case DrawingText::Align::Left:
        break;
    case DrawingText::Align::Centre:
        return -width / 2;
    case DrawingText::Align::Right:
        return -width;
    }
    return 0;
}

QFontMetricsF textMetrics(QPaintDevice *device)
{
    const QFont font = textFont();
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

TextExtent textExtent(const QFontMetricsF &metrics, const QString &text, DrawingText::Align align)
{
    const double width = metrics.horizontalAdvance(text) / layoutPixels;
    return {alignedLeft(align, width), width, metrics.ascent() / layoutPixels,
            metrics.descent() / layoutPixels};
}

QVector<TextExtent> textExtents(const GearDrawing &drawing, QPaintDevice *device)
{
    const QFontMetricsF metrics = textMetrics(device);
    QVector<TextExtent> extents;
    extents.reserve(drawing.texts.size());
    for (const DrawingText &text : drawing.texts)
        extents.append(textExtent(metrics, text.text, text.align));
    return extents;
}

// A text's size to scale, or the least size when the scale makes it smaller.
double paintedTextSize(const DrawingText &text, double scale, double leastTextUnits)
{
    return scale > 0 && text.size * scale < leastTextUnits ? leastTextUnits / scale : text.size;
}

// Where a text lies written at `size`: to scale where the drawing puts it; larger,
// grown from its place to scale on its side away from the geometry.
QRectF placedBox(const DrawingText &text, const TextExtent &extent, double size)
{
    const double height = (extent.ascent + extent.descent) * size;
    const double top = text.anchor.y() - extent.ascent * text.size;
    const double bottom = text.anchor.y() + extent.descent * text.size;
    QRectF box(text.anchor.x() + extent.left * size, 0, extent.width * size, height);
    switch (text.away) {
    case DrawingText::Away::Up:
        box.moveBottom(bottom);
        break;
    case DrawingText::Away::Down:
        box.moveTop(top);
        break;
    case DrawingText::Away::Left:
    case DrawingText::Away::Right:
        box.moveTop((top + bottom - height) / 2);
        break;
    }
    return box;
}

// Moves `box` on its away side just past `obstacle`, with `clearance` between them.
void movePast(QRectF &box, const QRectF &obstacle, DrawingText::Away away, double clearance)
{
    switch (away) {
    case DrawingText::Away::Up:
        box.moveBottom(obstacle.top() - clearance);
        break;
    case DrawingText::Away::Down:
        box.moveTop(obstacle.bottom() + clearance);
        break;
    case DrawingText::Away::Left:
        box.moveRight(obstacle.left() - clearance);
        break;
    case DrawingText::Away::Right:
        box.moveLeft(obstacle.right() + clearance);
        break;
    }
}

// The texts as written, and how far the side view goes down to leave room
// below the front view's texts [mm].
struct PaintedTexts {
    QVector<QRectF> boxes; // in the drawing's order
    double sideViewDrop = 0;
};

bool inSideView(const GearDrawing &drawing, double y)
{
    return y >= drawing.sideViewTop;
}

// Each text's box at the size it is written [mm]. A text that would cover
// one placed before it is moved on, away from the geometry, past it; each move
// goes one way only, past one more box, so the loop ends. The front view's
// texts are placed first; the side view then goes down, whole, below them, its
// own texts as they grow included.
PaintedTexts placedTexts(const GearDrawing &drawing, const QVector<TextExtent> &extents,
                         double scale, double leastTextUnits)
{
    PaintedTexts painted;
    const int count = int(drawing.texts.size());
    QVector<QRectF> &boxes = painted.boxes;
    QVector<double> clearances;
    QVector<int> placed;
    for (int i = 0; i < count; ++i) {
        const double size = paintedTextSize(drawing.texts[i], scale, leastTextUnits);
        clearances.append(0.2 * size);
        boxes.append(placedBox(drawing.texts[i], extents[i], size));
    }
    const auto place = [&](int i) {
        QRectF &box = boxes[i];
        // A move leaves a little more than the clearance looked for, so that
        // rounding never brings a box back onto the one it has just passed.
        const double clearance = clearances[i];
        for (bool moved = true; moved;) {
            moved = false;
            for (const int j : std::as_const(placed)) {
                if (box.intersects(
                        boxes[j].adjusted(-clearance, -clearance, clearance, clearance))) {
                    movePast(box, boxes[j], drawing.texts[i].away, 1.01 * clearance);
                    moved = true;
                }
            }
        }
        placed.append(i);
    };
    const auto sideView = [&](int i) { return inSideView(drawing, drawing.texts[i].anchor.y()); };
    double frontBottom = -std::numeric_limits<double>::infinity();
    double sideTop = drawing.sideViewTop;
    for (int i = 0; i < count; ++i) {
        if (sideView(i)) {
            sideTop = std::min(sideTop, boxes[i].top() - clearances[i]);
        } else {
            place(i);
            frontBottom = std::max(frontBottom, boxes[i].bottom() + clearances[i]);
        }
    }
    painted.sideViewDrop = std::max(0.0, frontBottom - sideTop);
    for (int i = 0; i < count; ++i) {
        if (sideView(i)) {
            boxes[i].translate(0, painted.sideViewDrop);
            place(i);
        }
    }
    return painted;
}

QRectF paintedBoundsOf(const GearDrawing &drawing, const QVector<TextExtent> &extents, double scale,
                       double leastTextUnits)
{
    const PaintedTexts painted = placedTexts(drawing, extents, scale, leastTextUnits);
    QRectF covered = drawing.bounds.adjusted(0, 0, 0, painted.sideViewDrop);
    for (const QRectF &box : painted.boxes)
        covered |= box;
    return covered;
}

// At a vanishing scale the drawing shrinks to a point and only its texts at
// their least size are left, all about that point: what no scale makes
// smaller.
QSizeF leastPaintedSizeOf(const GearDrawing &drawing, const QVector<TextExtent> &extents,
                          double leastTextUnits)
{
    QRectF covered;
    for (int i = 0; i < drawing.texts.size(); ++i) {
        const TextExtent &extent = extents[i];
        covered |= QRectF(extent.left * leastTextUnits, -extent.ascent * leastTextUnits,
                          extent.width * leastTextUnits,
                          (extent.ascent + extent.descent) * leastTextUnits);
    }
    return covered.size();
}

double fittingScaleOf(const GearDrawing &drawing, const QVector<TextExtent> &extents,
                      const QSizeF &room, double leastTextUnits)
{
    const QRectF &bounds = drawing.bounds;
    if (bounds.isEmpty() || room.isEmpty())
        return 1;
    const auto needed = [&](double scale) {
        return paintedBoundsOf(drawing, extents, scale, leastTextUnits).size() * scale;
    };
    const auto scaleFor = [](const QSizeF &room, const QSizeF &size) {
        return std::min(room.width() / size.width(), room.height() / size.height());
    };
    // Texts to scale cover the same millimetres at any scale.
    if (!(leastTextUnits > 0))
        return scaleFor(room, paintedBoundsOf(drawing, extents, 1, 0).size());

    // The bounds alone give the largest scale. At a vanishing one only the
    // texts at their least size are left, which no scale makes smaller: along
    // an axis where even they overflow the room, the drawing is fitted within
    // their extent instead, the least that holds them whole.
    // Texts moved past one another at a small scale can need more room than
    // at a larger one, so the largest fitting scale is looked for downwards,
    // step by step, then refined between the last two steps. Where none fits,
    // the one that overflows least is kept.
    const double largest = scaleFor(room, bounds.size());
    const QSizeF space =
        room.expandedTo(leastPaintedSizeOf(drawing, extents, leastTextUnits)) * (1 + 1e-6);
    const auto overflow = [&](double scale) {
        const QSizeF painted = needed(scale);
        return std::max(painted.width() / space.width(), painted.height() / space.height());
    };
    const auto fits = [&](double scale) { return overflow(scale) <= 1; };
    constexpr double step = 0.95;
    constexpr int steps = 420; // down to 1e-9 of the largest
    double overflowing = largest;
    double least = largest;
    double leastOverflow = overflow(largest);
    if (leastOverflow <= 1)
        return largest;
    for (int i = 0; i < steps; ++i) {
        const double scale = overflowing * step;
        const double over = overflow(scale);
        if (over <= 1) {
            double fitting = scale;
            for (int refine = 0; refine < 40; ++refine) {
                const double middle = (fitting + overflowing) / 2;
                (fits(middle) ? fitting : overflowing) = middle;
            }
            return fitting;
        }
        if (over < leastOverflow) {
            leastOverflow = over;
            least = scale;
        }
        overflowing = scale;
    }
    return least;
}

// Writes `text` at `size` in `box`, the left end of its baseline at its ascent.
void paintText(QPainter &painter, const DrawingText &text, const TextExtent &extent, double size,
               const QRectF &box)
{
    painter.setFont(textFont());
    painter.setPen(groupColour(text.group));
    const double scale = size / layoutPixels;
    painter.save();
    painter.translate(box.left(), box.top() + extent.ascent * size);
    painter.scale(scale, scale);
    painter.drawText(QPointF(0, 0), text.text);
    painter.restore();
}

// The legend's proportions, in its captions' size.
constexpr double legendSampleLength = 3; // the line that shows a style
constexpr double legendSampleGap = 0.5;  // from that line to its caption
constexpr double legendRowGap = 1.5;     // from a row to the next one on its line
constexpr double legendLineGap = 0.3;    // from a line of rows to the next

// A row of the legend where it is written, from the legend's top left.
struct LegendEntry {
    DrawingLegendRow row;
    TextExtent extent; // its caption's, for a size of one unit
    QRectF box;        // its line and its caption
};

// The rows one after the other along a line, a row that would pass `width`
// starting the next line; a row alone on its line is written whole.
QVector<LegendEntry> legendEntries(const QVector<DrawingLegendRow> &rows, double width, double size,
                                   QPaintDevice *device)
{
    const QFontMetricsF metrics = textMetrics(device);
    QVector<LegendEntry> entries;
    QPointF at;
    for (const DrawingLegendRow &row : rows) {
        const TextExtent extent = textExtent(metrics, row.caption, DrawingText::Align::Left);
        const QSizeF box((legendSampleLength + legendSampleGap + extent.width) * size,
                         (extent.ascent + extent.descent) * size);
        if (at.x() > 0 && at.x() + box.width() > width)
            at = QPointF(0, at.y() + box.height() + legendLineGap * size);
        entries.append({row, extent, QRectF(at, box)});
        at.rx() += box.width() + legendRowGap * size;
    }
    return entries;
}

// The SVG's legend is written at the size of the drawing's texts, to scale in
// mm. Its strip under the drawing leaves that size at either side and below
// it; above it, the drawing's own margin.
double svgLegendTextSize(const GearDrawing &drawing)
{
    return drawing.texts.isEmpty() ? 0 : drawing.texts.constFirst().size;
}
} // namespace

void paintGearDrawing(QPainter &painter, const GearDrawing &drawing, const QRectF &target,
                      double leastTextPixels, double leastToothPixels)
{
    if (drawing.bounds.isEmpty() || target.isEmpty())
        return;
    // The least text size in the painter's units, whatever transformation it
    // had before. The size asked for is in logical pixels, as an interface's
    // font is: a device of several pixels to the logical one (a high
    // resolution screen) counts in its logical pixels too.
    const QTransform toDevice = painter.deviceTransform();
    const double logicalPerUnit =
        std::hypot(toDevice.m11(), toDevice.m12()) / painter.device()->devicePixelRatioF();
    const double leastTextUnits = logicalPerUnit > 0 ? leastTextPixels / logicalPerUnit : 0;
    const QVector<TextExtent> extents = textExtents(drawing, painter.device());
    const double scale = fittingScaleOf(drawing, extents, target.size(), leastTextUnits);
    const QRectF painted = paintedBoundsOf(drawing, extents, scale, leastTextUnits);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.center());
    painter.scale(scale, scale);
    painter.translate(-painted.center());

    const PaintedTexts texts = placedTexts(drawing, extents, scale, leastTextUnits);
    // Where a primitive lying wholly from `top` down is drawn.
    const auto moved = [&](double top) {
        return QPointF(0, inSideView(drawing, top) ? texts.sideViewDrop : 0);
    };
    painter.setBrush(Qt::NoBrush);
    for (const DrawingCircle &circle : drawing.circles) {
        painter.setPen(strokePen(circle.stroke, circle.group, drawing.lineWidth));
        painter.drawEllipse(circle.centre + moved(circle.centre.y() - circle.radius), circle.radius,
                            circle.radius);
    }
    for (const DrawingGearOutline &gear : drawing.gearOutlines) {
        if (gear.toothSize * scale * logicalPerUnit >= leastToothPixels) {
            // Thinner than the other outlines on small teeth, so that a tooth
            // space stays open.
            painter.setPen(strokePen(DrawingStroke::Outline, gear.group,
                                     std::min(drawing.lineWidth, teethLineWidth * gear.toothSize)));
            painter.drawPolyline(QPolygonF(gear.points));
            continue;
        }
        for (const auto &[radius, stroke] : {std::pair{gear.tipRadius, DrawingStroke::Outline},
                                             {gear.rootRadius, DrawingStroke::Root}}) {
            painter.setPen(strokePen(stroke, gear.group, drawing.lineWidth));
            painter.drawEllipse(gear.centre, radius, radius);
        }
    }
    for (const DrawingPolygon &polygon : drawing.polygons) {
        const QPen pen = strokePen(polygon.stroke, polygon.group, drawing.lineWidth);
        painter.setPen(pen);
        switch (polygon.fill) {
        case DrawingPolygon::Fill::None:
            painter.setBrush(Qt::NoBrush);
            break;
        case DrawingPolygon::Fill::Paper:
            painter.setBrush(Qt::white);
            break;
        case DrawingPolygon::Fill::Ink:
            painter.setBrush(pen.color());
            break;
        }
        double top = std::numeric_limits<double>::infinity();
        for (const QPointF &point : polygon.points)
            top = std::min(top, point.y());
        painter.drawPolygon(QPolygonF(polygon.points).translated(moved(top)));
    }
    painter.setBrush(Qt::NoBrush);
    for (const DrawingLine &line : drawing.lines) {
        painter.setPen(strokePen(line.stroke, line.group, drawing.lineWidth));
        const QPointF by = moved(std::min(line.from.y(), line.to.y()));
        painter.drawLine(line.from + by, line.to + by);
    }
    const QVector<QRectF> &boxes = texts.boxes;
    for (int i = 0; i < drawing.texts.size(); ++i) {
        const DrawingText &text = drawing.texts[i];
        paintText(painter, text, extents[i], paintedTextSize(text, scale, leastTextUnits),
                  boxes[i]);
    }
    painter.restore();
}

QRectF paintedBounds(const GearDrawing &drawing, double scale, double leastTextUnits,
                     QPaintDevice *device)
{
    return paintedBoundsOf(drawing, textExtents(drawing, device), scale, leastTextUnits);
}

QSizeF leastPaintedSize(const GearDrawing &drawing, double leastTextUnits, QPaintDevice *device)
{
    return leastPaintedSizeOf(drawing, textExtents(drawing, device), leastTextUnits);
}

double fittingScale(const GearDrawing &drawing, const QSizeF &room, double leastTextUnits,
                    QPaintDevice *device)
{
    return fittingScaleOf(drawing, textExtents(drawing, device), room, leastTextUnits);
}

double drawingLegendHeight(const QVector<DrawingLegendRow> &rows, double width, double textSize,
                           QPaintDevice *device)
{
    const QVector<LegendEntry> entries = legendEntries(rows, width, textSize, device);
    return entries.isEmpty() ? 0 : entries.constLast().box.bottom();
}

double drawingLegendLeastWidth(const QVector<DrawingLegendRow> &rows, double textSize,
                               QPaintDevice *device)
{
    double least = 0;
    for (const LegendEntry &entry : legendEntries(rows, 0, textSize, device))
        least = std::max(least, entry.box.width());
    return least;
}

void paintDrawingLegend(QPainter &painter, const GearDrawing &drawing,
                        const QVector<DrawingLegendRow> &rows, const QRectF &target,
                        double textSize)
{
    if (drawing.texts.isEmpty())
        return;
    const double lineWidth = textSize * drawing.lineWidth / drawing.texts.constFirst().size;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    for (const LegendEntry &entry :
         legendEntries(rows, target.width(), textSize, painter.device())) {
        const QRectF &box = entry.box;
        // The line at the middle of the caption's small letters.
        const double middle = box.top() + (entry.extent.ascent - 0.25) * textSize;
        painter.setPen(strokePen(entry.row.stroke, DrawingGroup::Frame, lineWidth));
        painter.drawLine(QPointF(box.left(), middle),
                         QPointF(box.left() + legendSampleLength * textSize, middle));
        DrawingText caption;
        caption.text = entry.row.caption;
        paintText(painter, caption, entry.extent, textSize,
                  box.adjusted((legendSampleLength + legendSampleGap) * textSize, 0, 0, 0));
    }
    painter.restore();
}

QRectF gearDrawingSvgBounds(const GearDrawing &drawing)
{
    const QRectF &bounds = drawing.bounds;
    const double size = svgLegendTextSize(drawing);
    // Measured as the SVG document measures its texts.
    QSvgGenerator measures;
    measures.setResolution(svgResolution);
    const double legend = drawingLegendHeight(drawingLegend(drawing, false),
                                              bounds.width() - 2 * size, size, &measures);
    if (!(legend > 0))
        return bounds;
    return bounds.adjusted(0, 0, 0, std::ceil(legend + size));
}

QByteArray gearDrawingSvg(const GearDrawing &drawing)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(svgResolution);
    const QRectF page = gearDrawingSvgBounds(drawing);
    generator.setSize(
        QSize(qRound(page.width() * svgPixelsPerMm), qRound(page.height() * svgPixelsPerMm)));
    generator.setViewBox(page);
    generator.setTitle(QCoreApplication::translate("GearDrawing", "Jeu d'engrenages"));
    generator.setDescription(
        QCoreApplication::translate("GearDrawing", "Vue de face et vue de côté, cotes en mm"));
    QPainter painter;
    if (painter.begin(&generator)) {
        painter.fillRect(page, Qt::white);
        paintGearDrawing(painter, drawing, drawing.bounds);
        const double size = svgLegendTextSize(drawing);
        paintDrawingLegend(painter, drawing, drawingLegend(drawing, false),
                           QRectF(QPointF(page.left() + size, drawing.bounds.bottom()),
                                  QPointF(page.right() - size, page.bottom())),
                           size);
        painter.end();
    }
    return buffer.data();
}

FileStatus writeGearDrawingSvg(const GearDrawing &drawing, const QString &fileName)
{
    return writeFileDurably(fileName, gearDrawingSvg(drawing));
}
