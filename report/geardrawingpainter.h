#ifndef GEARDRAWINGPAINTER_H
#define GEARDRAWINGPAINTER_H

#include "geardrawing.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

class QPainter;

// Paints `drawing` into `target` (the painter's coordinates), scaled alike on
// both axes to fit and centred: circles first, then outlines, lines and texts.
void paintGearDrawing(QPainter &painter, const GearDrawing &drawing, const QRectF &target);

// The drawing as an SVG document whose user unit is the millimetre: its width
// and height are those of the drawing's bounds, in mm.
QByteArray gearDrawingSvg(const GearDrawing &drawing);

// Writes gearDrawingSvg() to `fileName`, replacing it only once every byte is
// written; false on failure, with the system's reason in `reason`.
bool writeGearDrawingSvg(const GearDrawing &drawing, const QString &fileName,
                         QString *reason = nullptr);

#endif // GEARDRAWINGPAINTER_H
