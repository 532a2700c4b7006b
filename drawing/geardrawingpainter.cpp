#include "geardrawingpainter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace {
// Texts are laid out at this pixel size and scaled to their size in mm, so
// that no device rounds them to whole pixels.
constexpr int layoutPixels = 100;
// 254 dots per inch: ten SVG pixels to the millimetre, so that a drawing whose
// bounds are whole millimetres gets its exact size in mm.
constexpr int svgResolution = 254;
constexpr int svgPixelsPerMm = 10;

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

QVector<TextExtent> textExtents(const GearDrawing &drawing, QPaintDevice *device)
{
    const QFont font = textFont();
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    QVector<TextExtent> extents;
    extents.reserve(drawing.texts.size());
    for (const DrawingText &text : drawing.texts) {
        const double width = metrics.horizontalAdvance(text.text) / layoutPixels;
        extents.append({alignedLeft(text.align, width), width, metrics.ascent() / layoutPixels,
                        metrics.descent() / layoutPixels});
    }
    return extents;
}

// A text's size to scale, or the least size when the scale makes it smaller.
double paintedTextSize(const DrawingText &text, double scale, double leastTextUnits)
{
    return scale > 0 && text.size * scale < leastTextUnits ? leastTextUnits / scale : text.size;
}

QRectF paintedBoundsOf(const GearDrawing &drawing, const QVector<TextExtent> &extents, double scale,
                       double leastTextUnits)
{
    QRectF covered = drawing.bounds;
    for (int i = 0; i < drawing.texts.size(); ++i) {
        const DrawingText &text = drawing.texts[i];
        const TextExtent &extent = extents[i];
        const double size = paintedTextSize(text, scale, leastTextUnits);
        covered |=
            QRectF(text.anchor.x() + extent.left * size, text.anchor.y() - extent.ascent * size,
                   extent.width * size, (extent.ascent + extent.descent) * size);
    }
    return covered;
}

// At a vanishing scale the drawing shrinks to a point and only its texts at
// their least size are left, all about that point.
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
    const double largest = scaleFor(room, bounds.size());
    double fitting = largest * 1e-9;
    const QSizeF space =
        room.expandedTo(leastPaintedSizeOf(drawing, extents, leastTextUnits)) * (1 + 1e-6);
    const auto fits = [&](double scale) {
        const QSizeF painted = needed(scale);
        return painted.width() <= space.width() && painted.height() <= space.height();
    };
    if (fits(largest))
        return largest;
    double overflowing = largest;
    for (int step = 0; step < 60; ++step) {
        const double middle = (fitting + overflowing) / 2;
        if (fits(middle))
            fitting = middle;
        else
            overflowing = middle;
    }
    return fitting;
}

void paintText(QPainter &painter, const DrawingText &text, double size)
{
    const QFont font = textFont();
    painter.setFont(font);
    painter.setPen(groupColour(text.group));
    const double scale = size / layoutPixels;
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text.text);
    painter.save();
    painter.translate(text.anchor);
    painter.scale(scale, scale);
    painter.drawText(QPointF(alignedLeft(text.align, width), 0), text.text);
    painter.restore();
}
} // namespace

void paintGearDrawing(QPainter &painter, const GearDrawing &drawing, const QRectF &target,
                      double leastTextPixels)
{
    if (drawing.bounds.isEmpty() || target.isEmpty())
        return;
    // The least text size in the painter's units, whatever transformation it had before.
    const QTransform toDevice = painter.deviceTransform();
    const double devicePerUnit = std::hypot(toDevice.m11(), toDevice.m12());
    const double leastTextUnits = devicePerUnit > 0 ? leastTextPixels / devicePerUnit : 0;
    const QVector<TextExtent> extents = textExtents(drawing, painter.device());
    const double scale = fittingScaleOf(drawing, extents, target.size(), leastTextUnits);
    const QRectF painted = paintedBoundsOf(drawing, extents, scale, leastTextUnits);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.center());
    painter.scale(scale, scale);
    painter.translate(-painted.center());

    painter.setBrush(Qt::NoBrush);
    for (const DrawingCircle &circle : drawing.circles) {
        painter.setPen(strokePen(circle.stroke, circle.group, drawing.lineWidth));
        painter.drawEllipse(circle.centre, circle.radius, circle.radius);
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
        painter.drawPolygon(polygon.points.constData(), int(polygon.points.size()));
    }
    painter.setBrush(Qt::NoBrush);
    for (const DrawingLine &line : drawing.lines) {
        painter.setPen(strokePen(line.stroke, line.group, drawing.lineWidth));
        painter.drawLine(line.from, line.to);
    }
    for (const DrawingText &text : drawing.texts)
        paintText(painter, text, paintedTextSize(text, scale, leastTextUnits));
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

QByteArray gearDrawingSvg(const GearDrawing &drawing)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(svgResolution);
    generator.setSize(QSize(qRound(drawing.bounds.width() * svgPixelsPerMm),
                            qRound(drawing.bounds.height() * svgPixelsPerMm)));
    generator.setViewBox(drawing.bounds);
    generator.setTitle(QCoreApplication::translate("GearDrawing", "Jeu d'engrenages"));
    generator.setDescription(
        QCoreApplication::translate("GearDrawing", "Vue de face et vue de côté, cotes en mm"));
    QPainter painter;
    if (painter.begin(&generator)) {
        painter.fillRect(drawing.bounds, Qt::white);
        paintGearDrawing(painter, drawing, drawing.bounds);
        painter.end();
    }
    return buffer.data();
}

FileStatus writeGearDrawingSvg(const GearDrawing &drawing, const QString &fileName)
{
    return writeFileDurably(fileName, gearDrawingSvg(drawing));
}
