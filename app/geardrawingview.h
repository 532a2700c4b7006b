#ifndef GEARDRAWINGVIEW_H
#define GEARDRAWINGVIEW_H

#include "geardrawing.h"

#include <QWidget>

class QAction;
class QScrollArea;
class DrawingCanvas;
class DrawingLegend;

// The drawing of a gear set on screen: fitted to the room it has, or at the
// zoom the user picks (the wheel, "Taille réelle", "Ajuster"), scrolled when it
// outgrows the room, its legend under it. Its texts are never smaller than the
// interface's font.
class GearDrawingView : public QWidget
{
    Q_OBJECT

public:
    explicit GearDrawingView(QWidget *parent = nullptr);

    void setDrawing(const GearDrawing &drawing);
    const GearDrawing &drawing() const { return shown; }

    // Screen pixels per millimetre of the drawing as it is shown now.
    double pixelsPerMm() const;
    // Screen pixels per millimetre at the drawing's real size on this screen.
    double actualSizePixelsPerMm() const;
    bool fitsWindow() const { return fitted; }
    // The least size of a text on screen, in pixels: the interface font's.
    int leastTextPixels() const;
    QSize minimumSizeHint() const override;

    QAction *actualSizeAction() const { return actualSize; }
    QAction *fitAction() const { return fit; }

public slots:
    void showActualSize();
    void fitToWindow();
    // Multiplies the zoom, keeping the drawing's point under `anchor` (the
    // viewport's coordinates) where it is.
    void zoomBy(double factor, const QPoint &anchor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPixelsPerMm(double scale, const QPoint &anchor);
    double fittedPixelsPerMm() const;
    void fitPaper();

    GearDrawing shown;
    QScrollArea *scroll;
    DrawingCanvas *canvas;
    DrawingLegend *legend;
    QAction *actualSize;
    QAction *fit;
    bool fitted = true;
    double zoomedPixelsPerMm = 1;
};

#endif // GEARDRAWINGVIEW_H
