#ifndef TEXTRECORDER_H
#define TEXTRECORDER_H

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QTextItem>
#include <QVector>

#include <climits>
#include <cmath>

// A paint device that draws nothing and records the size, in device pixels,
// at which each text reaches it, and the box it covers there (its advance by
// its font's ascent and descent).
class TextRecorder : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    const QVector<double> &textPixels() const { return engine.sizes; }
    const QVector<QRectF> &textBoxes() const { return engine.boxes; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 10000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 2646;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        default:
            return 1;
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        // The base class turns shapes into one another: each ends here.
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawLines(const QLineF *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawTextItem(const QPointF &position, const QTextItem &item) override
        {
            const QTransform toDevice = painter()->deviceTransform();
            sizes << item.font().pixelSize() * std::hypot(toDevice.m11(), toDevice.m12());
            boxes << toDevice.mapRect(QRectF(position.x(), position.y() - item.ascent(),
                                             item.width(), item.ascent() + item.descent()));
        }
        Type type() const override { return User; }
        QVector<double> sizes;
        QVector<QRectF> boxes;
    };
    mutable Engine engine;
};

#endif // TEXTRECORDER_H
