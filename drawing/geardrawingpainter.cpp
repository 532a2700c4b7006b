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

void paintText(QPainter &painter, const DrawingText &text, double leastTextPixels)
{
    // "sans-serif" is also the name an SVG viewer knows.
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(layoutPixels);
    painter.setFont(font);
    painter.setPen(groupColour(text.group));
    // Device pixels per unit of the drawing, whatever transformation the painter had before.
    const QTransform toDevice = painter.deviceTransform();
    const double pixelsPerUnit = std::hypot(toDevice.m11(), toDevice.m12());
    const double size = pixelsPerUnit > 0 && text.size * pixelsPerUnit < leastTextPixels
                            ? leastTextPixels / pixelsPerUnit
                            : text.size;
    const double scale = size / layoutPixels;
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text.text);
    const double shift = text.align == DrawingText::Align::Left     ? 0
                         : text.align == DrawingText::Align::Centre ? -width / 2
                                                                    : -width;
    painter.save();
    painter.translate(text.anchor);
    painter.scale(scale, scale);
    painter.drawText(QPointF(shift, 0), text.text);
    painter.restore();
}
} // namespace

void paintGearDrawing(QPainter &painter, const GearDrawing &drawing, const QRectF &target,
                      double leastTextPixels)
{
    const QRectF &bounds = drawing.bounds;
    if (bounds.isEmpty() || target.isEmpty())
        return;
    const double scale =
        std::min(target.width() / bounds.width(), target.height() / bounds.height());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());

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
        paintText(painter, text, leastTextPixels);
    painter.restore();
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
