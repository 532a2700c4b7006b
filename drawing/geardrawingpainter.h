#ifndef GEARDRAWINGPAINTER_H
#define GEARDRAWINGPAINTER_H

#include "filewriter.h"
#include "geardrawing.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

class QPainter;

// Paints `drawing` into `target` (the painter's coordinates), scaled alike on
// both axes to fit and centred: circles first, then outlines, lines and texts.
// A text that the scale would make smaller than `leastTextPixels` device
// pixels (its font's pixel size) is written at that size, so that a drawing
// shown small on a screen stays readable; 0 keeps every text to scale.
void paintGearDrawing(QPainter &painter, const GearDrawing &drawing, const QRectF &target,
                      double leastTextPixels = 0);

// The drawing as an SVG document whose user unit is the millimetre: its width
// and height are those of the drawing's bounds, in mm.
QByteArray gearDrawingSvg(const GearDrawing &drawing);

// Writes gearDrawingSvg() to `fileName` as a project file is written: only a
// regular file or a new name, replaced once every byte is on disk.
FileStatus writeGearDrawingSvg(const GearDrawing &drawing, const QString &fileName);

#endif // GEARDRAWINGPAINTER_H
