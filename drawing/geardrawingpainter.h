#ifndef GEARDRAWINGPAINTER_H
#define GEARDRAWINGPAINTER_H

#include "filewriter.h"
#include "geardrawing.h"

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

class QPaintDevice;

// Paints `drawing` into `target` (the painter's coordinates), scaled alike on
// both axes to fit and centred: circles first, then outlines, lines and texts.
// A text that the scale would make smaller than `leastTextPixels` device
// pixels (its font's pixel size) is written at that size, so that a drawing
// shown small on a screen stays readable; 0 keeps every text to scale. What is
// fitted is paintedBounds(): the texts whole at the size they are written.
// A gear whose module comes out smaller than `leastToothPixels` logical pixels
// is drawn as its tip and root circles, its teeth otherwise.
void paintGearDrawing(QPainter &painter, const GearDrawing &drawing, const QRectF &target,
                      double leastTextPixels = 0, double leastToothPixels = 0);

// What the drawing covers when painted at `scale` units per millimetre with
// texts of at least `leastTextUnits` units, in mm: its bounds and every text
// at the size it is written. The smaller the scale, the further a text held at
// its least size reaches. Texts are measured on `device` (the screen's
// metrics when null).
QRectF paintedBounds(const GearDrawing &drawing, double scale, double leastTextUnits,
                     QPaintDevice *device = nullptr);

// What the texts alone cover at their least size, in units: no scale paints
// the drawing smaller, so a room holds every text whole only from this size on.
QSizeF leastPaintedSize(const GearDrawing &drawing, double leastTextUnits,
                        QPaintDevice *device = nullptr);

// The largest scale, in units per millimetre, at which paintedBounds() fits
// `room` (in those units). Along an axis where the texts alone at their least
// size are longer than the room, the drawing is fitted within their extent:
// they cannot be whole in that room, whatever the scale.
double fittingScale(const GearDrawing &drawing, const QSizeF &room, double leastTextUnits,
                    QPaintDevice *device = nullptr);

// The drawing's legend under it: for each of its rows (drawingLegend()) a
// short line in the drawing's pen and its caption, the rows side by side on
// lines as wide as the room, on as many lines as they need. The captions are
// `textSize` high in the painter's units, the pens as thick beside them as the
// drawing's beside its own texts.
// The height that the rows need on `width`, and the least width that writes
// the longest one whole, in the painter's units. Texts are measured on
// `device` (the screen's metrics when null).
double drawingLegendHeight(const QVector<DrawingLegendRow> &rows, double width, double textSize,
                           QPaintDevice *device = nullptr);
double drawingLegendLeastWidth(const QVector<DrawingLegendRow> &rows, double textSize,
                               QPaintDevice *device = nullptr);

// Paints the rows from the top left of `target`, wrapped to its width, with
// the pens of `drawing`.
void paintDrawingLegend(QPainter &painter, const GearDrawing &drawing,
                        const QVector<DrawingLegendRow> &rows, const QRectF &target,
                        double textSize);

// What the SVG document covers: the drawing's bounds and, under them, its
// legend at the size of its texts, in whole mm.
QRectF gearDrawingSvgBounds(const GearDrawing &drawing);

// The drawing with its legend as an SVG document whose user unit is the
// millimetre: its width and height are those of gearDrawingSvgBounds(), in mm.
QByteArray gearDrawingSvg(const GearDrawing &drawing);

// Writes gearDrawingSvg() to `fileName` as a project file is written: only a
// regular file or a new name, replaced once every byte is on disk.
FileStatus writeGearDrawingSvg(const GearDrawing &drawing, const QString &fileName);

#endif // GEARDRAWINGPAINTER_H
