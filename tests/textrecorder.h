#ifndef TEXTRECORDER_H
#define TEXTRECORDER_H

#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QStringList>
#include <QTextItem>
#include <QVector>

#include <climits>
#include <cmath>

// A paint device that draws nothing and records each text, the size, in device
// pixels, at which it reaches it, and the box it covers there (its advance by
// its font's ascent and descent), and the straight lines drawn, alone or as a
// polygon's sides, in device pixels. `pixelRatio` device pixels make one
// logical pixel, as on a high resolution screen.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(int pixelRatio = 1) : ratio(pixelRatio) {}
    QPaintEngine *paintEngine() const override { return &engine; }
    const QVector<double> &textPixels() const { return engine.sizes; }
    const QVector<QRectF> &textBoxes() const { return engine.boxes; }
    const QStringList &texts() const { return engine.texts; }
    const QVector<QLineF> &lines() const { return engine.lines; }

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
        case PdmDevicePixelRatio:
            return ratio;
        case PdmDevicePixelRatioScaled:
            return int(ratio * devicePixelRatioFScale());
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
        void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
        {
            const QTransform toDevice = painter()->deviceTransform();
            for (int i = 0; i < count; ++i)
                lines << toDevice.map(QLineF(points[i], points[(i + 1) % count]));
        }
        void drawPath(const QPainterPath &) override {}
        void drawLines(const QLineF *drawn, int count) override
        {
            const QTransform toDevice = painter()->deviceTransform();
            for (int i = 0; i < count; ++i)
                lines << toDevice.map(drawn[i]);
        }
        void drawEllipse(const QRectF &) override {}
        void drawTextItem(const QPointF &position, const QTextItem &item) override
        {
            const QTransform toDevice = painter()->deviceTransform();
            sizes << item.font().pixelSize() * std::hypot(toDevice.m11(), toDevice.m12());
            boxes << toDevice.mapRect(QRectF(position.x(), position.y() - item.ascent(),
                                             item.width(), item.ascent() + item.descent()));
            texts << item.text();
        }
        Type type() const override { return User; }
        QVector<double> sizes;
        QVector<QRectF> boxes;
        QStringList texts;
        QVector<QLineF> lines;
    };
    mutable Engine engine;
    int ratio;
};

#endif // TEXTRECORDER_H
