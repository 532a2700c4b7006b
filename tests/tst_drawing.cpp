// The drawing of a gear set as painted and as written to SVG: sizes in mm,
// circles where the set puts them, proportions kept in any target, texts
// never below the least size asked for.

#include "comparenear.h"
#include "geardrawingpainter.h"
#include "gearsetfixture.h"
#include "profileshift.h"
#include "shaftrating.h"
#include "textrecorder.h"
#include "units.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QTransform>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {
struct SvgCircle {
    QPointF centre;
    double radius;
};

struct SvgText {
    QString text;
    QPointF baseline; // its start, in user units
};

struct ParsedSvg {
    QString width;
    QString height;
    QString viewBox;
    QVector<SvgCircle> circles;
    QVector<SvgText> texts;
    QVector<QPolygonF> polylines;
    QVector<QPolygonF> polygons;
};

QTransform svgTransform(const QString &attribute)
{
    static const QRegularExpression matrix(QStringLiteral("matrix\\(([^)]*)\\)"));
    const QRegularExpressionMatch match = matrix.match(attribute);
    if (!match.hasMatch())
        return {};
    const QStringList v = match.captured(1).split(QLatin1Char(','));
    return QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(),
                      v[4].toDouble(), v[5].toDouble());
}

// The points "x,y x,y …" of a polyline or of a path's steps, each maybe after
// its command's letter, in user units.
QPolygonF svgPoints(const QString &text, const QTransform &transform)
{
    QPolygonF points;
    for (QString point : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (point.front().isLetter())
            point.remove(0, 1);
        const QStringList xy = point.split(QLatin1Char(','));
        if (xy.size() == 2)
            points.append(transform.map(QPointF(xy[0].toDouble(), xy[1].toDouble())));
    }
    return points;
}

// The root's size and view box, and every circle in user units, with the
// transforms of the groups around it applied.
ParsedSvg parseSvg(const QByteArray &svg)
{
    ParsedSvg parsed;
    QXmlStreamReader xml(svg);
    QVector<QTransform> groups{QTransform()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (xml.name() == QLatin1String("svg")) {
                parsed.width = attributes.value(QLatin1String("width")).toString();
                parsed.height = attributes.value(QLatin1String("height")).toString();
                parsed.viewBox = attributes.value(QLatin1String("viewBox")).toString();
            } else if (xml.name() == QLatin1String("g")) {
                groups.append(
                    svgTransform(attributes.value(QLatin1String("transform")).toString()) *
                    groups.last());
            } else if (xml.name() == QLatin1String("circle")) {
                const QTransform &t = groups.last();
                const QPointF centre =
                    t.map(QPointF(attributes.value(QLatin1String("cx")).toDouble(),
                                  attributes.value(QLatin1String("cy")).toDouble()));
                parsed.circles.append({centre, attributes.value(QLatin1String("r")).toDouble() *
                                                   std::sqrt(t.determinant())});
            } else if (xml.name() == QLatin1String("path")) {
                // A polygon is a path of straight segments, "Mx,y Lx,y …".
                parsed.polygons.append(
                    svgPoints(attributes.value(QLatin1String("d")).toString(), groups.last()));
            } else if (xml.name() == QLatin1String("text")) {
                const QPointF start =
                    groups.last().map(QPointF(attributes.value(QLatin1String("x")).toDouble(),
                                              attributes.value(QLatin1String("y")).toDouble()));
                parsed.texts.append({xml.readElementText(), start});
            } else if (xml.name() == QLatin1String("polyline")) {
                parsed.polylines.append(
                    svgPoints(attributes.value(QLatin1String("points")).toString(), groups.last()));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
            groups.removeLast();
        }
    }
    return parsed;
}

// A large train: 20/400 teeth at module 10 on both stages, over 4 m across,
// whose texts held at a readable size dwarf it when it is shown small.
GearSet largeSet()
{
    GearSet set;
    set.Z1 = set.Z3 = 20;
    set.Z2 = set.Z4 = 400;
    set.m1 = set.m2 = 10;
    set.r1 = 100;
    set.r2 = 2000;
    set.r3 = 100;
    set.r4 = 2000;
    set.b12 = 100;
    set.b34 = 100;
    set.calculatedReducRatio = 1.0 / 400;
    return set;
}

bool hasCircle(const ParsedSvg &svg, QPointF centre, double radius)
{
    return std::any_of(svg.circles.begin(), svg.circles.end(), [&](const SvgCircle &circle) {
        return std::abs(circle.centre.x() - centre.x()) < 1e-3 &&
               std::abs(circle.centre.y() - centre.y()) < 1e-3 &&
               std::abs(circle.radius - radius) < 1e-3;
    });
}
// The default inputs' set with the alignment box ticked, 23/132/17/61, shifted
// to a_w = 117 mm.
struct ShiftedDefault {
    GearSet set;
    CoaxialTrain train;
};

ShiftedDefault shiftedDefault()
{
    ShiftedDefault shifted{defaultBestSet(), {}};
    shifted.set.Z2 = 132;
    shifted.train.workingCentreDistance = 117;
    shifted.train.stages[0] = shiftStage(23, 132, 1.5, 117, std::nullopt);
    shifted.train.stages[1] = shiftStage(17, 61, 3, 117, std::nullopt);
    return shifted;
}

// The shafts of the default set laid out with the gap c, or with every span and
// seat typed; the forces do not move the bearings.
ReducerShaftRating defaultShafts(double gap, bool typed)
{
    ReducerShaftInputs inputs;
    const double alpha = 20 * units::pi / 180;
    inputs.meshes = {{{3.6, 34.5, alpha}, {20, 51, alpha}}};
    inputs.faceWidths = {defaultBestSet().b12, defaultBestSet().b34};
    inputs.shafts = {{{3.6, 1450, 14}, {20, 250, 25}, {70, 70, 35}}};
    ShaftSettings settings;
    settings.gap = gap;
    if (typed) {
        settings.spans = {60.0, 120.0, 90.0};
        settings.positions = {20.0, 15.0, 80.0, 60.0};
    }
    return rateShafts(inputs, settings);
}

// The middle along y of the side view's body of the gear of `group` centred on x.
double sideBodyMiddle(const GearDrawing &drawing, DrawingGroup group, double x)
{
    for (const DrawingPolygon &polygon : drawing.polygons) {
        const QRectF box = QPolygonF(polygon.points).boundingRect();
        if (polygon.group == group && polygon.points.size() == 4 &&
            std::abs(box.center().x() - x) < 1e-9 && box.top() > drawing.sideViewTop)
            return box.center().y();
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// Whether a side-view shaft of diameter `diam` on x runs through the whole of `from` to `to`.
bool shaftThrough(const GearDrawing &drawing, double x, double diam, double from, double to)
{
    return std::any_of(drawing.polygons.begin(), drawing.polygons.end(), [&](const auto &polygon) {
        const QRectF box = QPolygonF(polygon.points).boundingRect();
        return polygon.group == DrawingGroup::Frame && polygon.points.size() == 4 &&
               std::abs(box.left() - (x - diam / 2)) < 1e-9 &&
               std::abs(box.width() - diam) < 1e-9 && box.top() <= from && box.bottom() >= to;
    });
}

enum class Train { Default, DefaultShifted, Large };

GearDrawing drawingOf(Train train)
{
    switch (train) {
    case Train::Default:
        break;
    case Train::DefaultShifted: {
        const ShiftedDefault shifted = shiftedDefault();
        return drawGearSet(shifted.set, defaultBores(), shifted.train);
    }
    case Train::Large:
        return drawGearSet(largeSet(), defaultBores());
    }
    return drawGearSet(defaultBestSet(), defaultBores());
}

QString boxText(const QString &text, const QRectF &box)
{
    return QStringLiteral("%1 at %2,%3 to %4,%5")
        .arg(text)
        .arg(box.left())
        .arg(box.top())
        .arg(box.right())
        .arg(box.bottom());
}

// Whether the segment from `from` to `to` passes through the inside of `box`
// (clipped against each side in turn).
bool crosses(QLineF line, const QRectF &box)
{
    double enter = 0;
    double leave = 1;
    const QPointF d = line.p2() - line.p1();
    const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[4] = {line.p1().x() - box.left(), box.right() - line.p1().x(),
                         line.p1().y() - box.top(), box.bottom() - line.p1().y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] <= 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    return enter < leave;
}
} // namespace

class TestDrawing : public QObject
{
    Q_OBJECT

private slots:
    void svgSizeInMillimetres();
    void svgCircles_data();
    void svgCircles();
    void svgShiftedCircles_data();
    void svgShiftedCircles();
    void svgTeeth_data();
    void svgTeeth();
    void unshiftedLabels_data();
    void unshiftedLabels();
    void svgFile();
    void svgFileThatCannotBeWritten();
    void paintingKeepsProportions();
    void leastTextSize_data();
    void leastTextSize();
    void textsInsideTarget_data();
    void textsInsideTarget();
    void labelsApart_data();
    void labelsApart();
    void leastTextSizeInLogicalPixels();
    void bearingsWhereRated_data();
    void bearingsWhereRated();
    void svgBearings();
    void legendRows_data();
    void legendRows();
    void legendPainted_data();
    void legendPainted();
    void svgLegendUnderDrawing_data();
    void svgLegendUnderDrawing();
};

// The view box is the drawing's bounds in mm, and the width and height are
// the same numbers in mm: one user unit is one millimetre.
// The document is the drawing's bounds and, under them, its legend's strip,
// in whole mm.
void TestDrawing::svgSizeInMillimetres()
{
    const GearDrawing drawing = drawGearSet(defaultBestSet(), defaultBores());
    const ParsedSvg svg = parseSvg(gearDrawingSvg(drawing));
    const QRectF &b = drawing.bounds;
    const QRectF page = gearDrawingSvgBounds(drawing);
    QCOMPARE(page.topLeft(), b.topLeft());
    QCOMPARE(page.width(), b.width());
    QVERIFY(page.height() > b.height());
    QCOMPARE(page.height(), std::round(page.height()));
    QCOMPARE(svg.width, QStringLiteral("%1mm").arg(b.width()));
    QCOMPARE(svg.height, QStringLiteral("%1mm").arg(page.height()));
    QCOMPARE(
        svg.viewBox,
        QStringLiteral("%1 %2 %3 %4").arg(b.left()).arg(b.top()).arg(b.width()).arg(page.height()));
    // The whole front view fits: 94.5 mm left of the axes to 117 + 101.25 right.
    QVERIFY(b.left() <= -94.5 && b.right() >= 218.25 && b.top() <= -101.25);
}

// Pitch m·z/2, tip + m, root - 1.25·m: gears 1 and 4 round the motor and
// winch axes at one point, gears 2 and 3 round the low shaft at a1.
void TestDrawing::svgCircles_data()
{
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("radius");
    const QPointF axes(0, 0);
    QTest::newRow("gear 1 pitch") << axes << 17.25;
    QTest::newRow("gear 1 tip") << axes << 18.75;
    QTest::newRow("gear 1 root") << axes << 15.375;
    QTest::newRow("gear 4 pitch") << axes << 91.5;
    QTest::newRow("gear 4 tip") << axes << 94.5;
    QTest::newRow("gear 4 root") << axes << 87.75;
    QTest::newRow("gear 2 pitch at a1 = 117") << QPointF(117, 0) << 99.75;
    QTest::newRow("gear 2 tip") << QPointF(117, 0) << 101.25;
    QTest::newRow("gear 3 pitch") << QPointF(117, 0) << 25.5;
    QTest::newRow("gear 3 root") << QPointF(117, 0) << 21.75;
}

void TestDrawing::svgCircles()
{
    QFETCH(QPointF, centre);
    QFETCH(double, radius);
    const ParsedSvg svg = parseSvg(gearDrawingSvg(drawGearSet(defaultBestSet(), defaultBores())));
    QVERIFY2(hasCircle(svg, centre, radius), qPrintable(QString::number(svg.circles.size())));
}

// 23/132/17/61 shifted to a_w = 117 mm: stage 1 (a0 116.25) by Σx = 0.51191,
// x = 0.25595 each, k = 0.01191; stage 2 at its a0 with x3 = 0.00569 = -x4.
// d_w = 2·a_w·z/(z + z'); the pitch circles stay circles beside the teeth.
void TestDrawing::svgShiftedCircles_data()
{
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("radius");
    const QPointF axes(0, 0);
    const QPointF low(117, 0); // a_w, not a1 = 116.25
    QTest::newRow("gear 1 working pitch") << axes << 2 * 117.0 * 23 / 155 / 2;
    QTest::newRow("gear 1 reference pitch") << axes << 17.25;
    QTest::newRow("gear 2 working pitch") << low << 2 * 117.0 * 132 / 155 / 2;
}

void TestDrawing::svgShiftedCircles()
{
    QFETCH(QPointF, centre);
    QFETCH(double, radius);
    GearSet set = defaultBestSet();
    set.Z2 = 132;
    CoaxialTrain train;
    train.workingCentreDistance = 117;
    train.stages[0] = shiftStage(23, 132, 1.5, 117, std::nullopt);
    train.stages[1] = shiftStage(17, 61, 3, 117, std::nullopt);
    const GearDrawing drawing = drawGearSet(set, defaultBores(), train);
    const ParsedSvg svg = parseSvg(gearDrawingSvg(drawing));
    QVERIFY2(hasCircle(svg, centre, radius), qPrintable(QString::number(svg.circles.size())));
    QStringList texts;
    for (const DrawingText &text : drawing.texts)
        texts << text.text;
    for (const char *expected :
         {"a_w = 117.00 mm   m1 = 1.5", "x1 = 0.2560   x2 = 0.2560   a0 = 116.25 mm",
          "a_w = 117.00 mm   m2 = 3", "x3 = 0.0057   x4 = -0.0057   a0 = 117.00 mm"})
        QVERIFY2(texts.contains(QString::fromUtf8(expected)),
                 qPrintable(texts.join(QLatin1Char('|'))));
}

// Shifted, each gear is drawn with its teeth: one closed polyline from the
// root circle d_f = m·z - 2m·(1.25 - x) to the tip circle
// d_a = m·z + 2m·(1 + x - k) about its centre, painted whenever the
// module is not smaller than the least tooth size asked for, and as its tip
// and root circles when it is.
void TestDrawing::svgTeeth_data()
{
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("tip");
    QTest::addColumn<double>("root");
    const QPointF axes(0, 0);
    const QPointF low(117, 0);
    QTest::newRow("gear 1") << axes << 38.2321364 / 2 << 31.5178636 / 2;
    QTest::newRow("gear 2") << low << 201.7321364 / 2 << 195.0178636 / 2;
    QTest::newRow("gear 3") << low << 57.0341333 / 2 << 43.5341333 / 2;
    QTest::newRow("gear 4") << axes << 188.9658667 / 2 << 175.4658667 / 2;
}

void TestDrawing::svgTeeth()
{
    QFETCH(QPointF, centre);
    QFETCH(double, tip);
    QFETCH(double, root);
    const GearDrawing drawing = drawingOf(Train::DefaultShifted);
    const auto aboutCentre = [&](const QPolygonF &points) {
        double least = std::numeric_limits<double>::infinity();
        double most = 0;
        for (const QPointF &point : points) {
            const double radius = std::hypot(point.x() - centre.x(), point.y() - centre.y());
            least = std::min(least, radius);
            most = std::max(most, radius);
        }
        return std::abs(most - tip) < 1e-3 && std::abs(least - root) < 1e-3 &&
               points.first() == points.last();
    };
    const ParsedSvg svg = parseSvg(gearDrawingSvg(drawing));
    QVERIFY(std::any_of(svg.polylines.begin(), svg.polylines.end(), aboutCentre));
    QVERIFY(!hasCircle(svg, centre, tip));

    // Teeth smaller than the least size: the circles alone.
    QBuffer buffer;
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setViewBox(drawing.bounds);
    QPainter painter(&generator);
    paintGearDrawing(painter, drawing, drawing.bounds, 0, 1e9);
    painter.end();
    const ParsedSvg circles = parseSvg(buffer.data());
    QVERIFY(hasCircle(circles, centre, tip));
    QVERIFY(hasCircle(circles, centre, root));
    QVERIFY(std::none_of(circles.polylines.begin(), circles.polylines.end(), aboutCentre));
}

// Unshifted, each stage at its own a = m·(z + z')/2: the second stage's label
// gives its offset from the first, signed; lengths with two decimals, modules as
// they stand. Gear 2 of 133, 140 and 120 teeth puts a1 at 1.5·156/2 = 117,
// 1.5·163/2 = 122.25 and 1.5·143/2 = 107.25 mm; a2 = 3·78/2 = 117 mm.
void TestDrawing::unshiftedLabels_data()
{
    QTest::addColumn<int>("wheel2");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("coaxial") << 133 << "a1 = 117.00 mm   m1 = 1.5"
                             << "a2 = 117.00 mm   m2 = 3";
    QTest::newRow("second stage short") << 140 << "a1 = 122.25 mm   m1 = 1.5"
                                        << "a2 = 117.00 mm   m2 = 3   écart -5.25 mm";
    QTest::newRow("second stage long") << 120 << "a1 = 107.25 mm   m1 = 1.5"
                                       << "a2 = 117.00 mm   m2 = 3   écart +9.75 mm";
}

void TestDrawing::unshiftedLabels()
{
    QFETCH(int, wheel2);
    QFETCH(QString, first);
    QFETCH(QString, second);
    GearSet set = defaultBestSet();
    set.Z2 = wheel2;
    QStringList texts;
    for (const DrawingText &text : drawGearSet(set, defaultBores()).texts)
        texts << text.text;
    const QStringList expected = {first, second, QStringLiteral("Z2 = %1").arg(wheel2),
                                  QStringLiteral("b12 = 15.00 mm"),
                                  QStringLiteral("b34 = 30.00 mm")};
    for (const QString &text : expected)
        QVERIFY2(texts.contains(text),
                 qPrintable(text + QStringLiteral(" in ") + texts.join(QLatin1Char('|'))));
}

void TestDrawing::svgFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("jeu.svg"));
    const GearDrawing drawing = drawGearSet(defaultBestSet(), defaultBores());
    QVERIFY(writeGearDrawingSvg(drawing, name).ok());
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), gearDrawingSvg(drawing));
}

// A path below a regular file cannot be opened, even by root.
void TestDrawing::svgFileThatCannotBeWritten()
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QFile file(plain);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const FileStatus written = writeGearDrawingSvg(drawGearSet(defaultBestSet(), defaultBores()),
                                                   plain + QStringLiteral("/jeu.svg"));
    QCOMPARE(written.error, FileError::OpenFailed);
    QVERIFY(!written.reason.isEmpty());
}

// In a tall target the drawing takes its whole width, keeps its proportions
// and sits in the middle: above and below it the target stays blank.
void TestDrawing::paintingKeepsProportions()
{
    const GearDrawing drawing = drawGearSet(defaultBestSet(), defaultBores());
    QImage image(400, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintGearDrawing(painter, drawing, QRectF(0, 0, 400, 1000));
    painter.end();

    const double height = 400 * drawing.bounds.height() / drawing.bounds.width();
    const int top = int(std::floor(500 - height / 2));
    const int bottom = int(std::ceil(500 + height / 2));
    int inkOutside = 0;
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            if (y < top || y > bottom)
                ++inkOutside;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    QCOMPARE(inkOutside, 0);
    // Only the margin of a text's size or so is left at the sides.
    QVERIFY2(left < 20 && right > 380, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
}

void TestDrawing::leastTextSize_data()
{
    QTest::addColumn<QSizeF>("target"); // in device pixels
    QTest::addColumn<double>("least");  // in device pixels

    // The default set's drawing is about 400 mm by 500 mm, its texts 3.5 mm or so.
    QTest::newRow("small, to scale") << QSizeF(200, 200) << 0.0;
    QTest::newRow("small, at least 13 px") << QSizeF(200, 200) << 13.0;
    QTest::newRow("large, at least 13 px") << QSizeF(4000, 5000) << 13.0;
    QTest::newRow("medium, at least 24 px") << QSizeF(1000, 1000) << 24.0;
}

// Each text reaches the device at its size to scale, or at the least size when
// the scale would make it smaller.
void TestDrawing::leastTextSize()
{
    QFETCH(QSizeF, target);
    QFETCH(double, least);

    const GearDrawing drawing = drawGearSet(defaultBestSet(), defaultBores());
    QVERIFY(!drawing.texts.isEmpty());
    TextRecorder device;
    QPainter painter(&device);
    paintGearDrawing(painter, drawing, QRectF(QPointF(10, 20), target), least);
    painter.end();

    const double scale = std::min(target.width() / drawing.bounds.width(),
                                  target.height() / drawing.bounds.height());
    QCOMPARE(device.textPixels().size(), drawing.texts.size());
    for (int i = 0; i < drawing.texts.size(); ++i) {
        const double expected = std::max(drawing.texts[i].size * scale, least);
        QVERIFY2(std::abs(device.textPixels()[i] - expected) < 1e-6 * expected,
                 qPrintable(QStringLiteral("%1: %2 px, expected %3 px")
                                .arg(drawing.texts[i].text)
                                .arg(device.textPixels()[i])
                                .arg(expected)));
    }
}

void TestDrawing::textsInsideTarget_data()
{
    QTest::addColumn<bool>("large");    // the large train, else the default set
    QTest::addColumn<QSizeF>("target"); // in device pixels
    QTest::addColumn<double>("least");  // in device pixels

    QTest::newRow("default, to scale") << false << QSizeF(300, 300) << 0.0;
    QTest::newRow("default, small, 13 px") << false << QSizeF(260, 260) << 13.0;
    QTest::newRow("default, window, 16 px") << false << QSizeF(480, 500) << 16.0;
    QTest::newRow("default, narrow, 13 px") << false << QSizeF(240, 700) << 13.0;
    QTest::newRow("default, low, 13 px") << false << QSizeF(900, 160) << 13.0;
    QTest::newRow("large, window, 13 px") << true << QSizeF(480, 500) << 13.0;
    QTest::newRow("large, small, 16 px") << true << QSizeF(400, 400) << 16.0;
}

// However small the drawing is shown, each text, at the size it reaches the
// device, lies whole inside the target.
void TestDrawing::textsInsideTarget()
{
    QFETCH(bool, large);
    QFETCH(QSizeF, target);
    QFETCH(double, least);

    const GearDrawing drawing = drawGearSet(large ? largeSet() : defaultBestSet(), defaultBores());
    QVERIFY(!drawing.texts.isEmpty());
    TextRecorder device;
    QPainter painter(&device);
    const QRectF area(QPointF(10, 20), target);
    paintGearDrawing(painter, drawing, area, least);
    painter.end();

    QCOMPARE(device.textBoxes().size(), drawing.texts.size());
    const QRectF tolerated = area.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (int i = 0; i < drawing.texts.size(); ++i) {
        const QRectF &box = device.textBoxes()[i];
        QVERIFY2(tolerated.contains(box), qPrintable(QStringLiteral("%1: %2,%3 to %4,%5")
                                                         .arg(drawing.texts[i].text)
                                                         .arg(box.left())
                                                         .arg(box.top())
                                                         .arg(box.right())
                                                         .arg(box.bottom())));
        QVERIFY(device.textPixels()[i] >= least - 1e-9);
    }
}

void TestDrawing::labelsApart_data()
{
    QTest::addColumn<int>("train");     // a Train
    QTest::addColumn<QSizeF>("target"); // in device pixels
    QTest::addColumn<double>("least");  // in device pixels

    const struct {
        const char *name;
        Train train;
    } trains[] = {{"default", Train::Default},
                  {"default shifted", Train::DefaultShifted},
                  {"large", Train::Large}};
    for (const auto &train : trains) {
        // The SVG's scale, ten pixels to the millimetre, texts to scale.
        const QSizeF fullScale = drawingOf(train.train).bounds.size() * 10;
        QTest::addRow("%s, full scale", train.name) << int(train.train) << fullScale << 0.0;
        QTest::addRow("%s, window, 13 px", train.name)
            << int(train.train) << QSizeF(480, 500) << 13.0;
        QTest::addRow("%s, small, 16 px", train.name)
            << int(train.train) << QSizeF(300, 300) << 16.0;
        QTest::addRow("%s, 1024x600 screen", train.name)
            << int(train.train) << QSizeF(600, 420) << 13.0;
    }
}

// However the drawing is shown, its labels as they reach the device cover
// neither one another nor any of its lines: centre lines, dimension and
// extension lines, the side view's pitch lines.
void TestDrawing::labelsApart()
{
    QFETCH(int, train);
    QFETCH(QSizeF, target);
    QFETCH(double, least);

    const GearDrawing drawing = drawingOf(Train(train));
    TextRecorder device;
    QPainter painter(&device);
    paintGearDrawing(painter, drawing, QRectF(QPointF(10, 20), target), least);
    painter.end();

    const QVector<QRectF> &boxes = device.textBoxes();
    QCOMPARE(boxes.size(), drawing.texts.size());
    for (int i = 0; i < boxes.size(); ++i) {
        for (int j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes[i].intersects(boxes[j]),
                     qPrintable(boxText(drawing.texts[i].text, boxes[i]) + QStringLiteral(" / ") +
                                boxText(drawing.texts[j].text, boxes[j])));
        for (const QLineF &line : device.lines())
            QVERIFY2(!crosses(line, boxes[i]),
                     qPrintable(boxText(drawing.texts[i].text, boxes[i]) +
                                QStringLiteral(" crossed by %1,%2 to %3,%4")
                                    .arg(line.x1())
                                    .arg(line.y1())
                                    .arg(line.x2())
                                    .arg(line.y2())));
    }
}

// The least size is in logical pixels, as an interface's font is: on a device
// of two pixels to the logical one, a text held at 16 px reaches it 32 device
// pixels high, and an image of that ratio paints as its logical size does.
void TestDrawing::leastTextSizeInLogicalPixels()
{
    const GearDrawing drawing = drawGearSet(defaultBestSet(), defaultBores());
    const double least = 16;
    const QRectF target(0, 0, 300, 300); // logical pixels, where the drawing is small
    TextRecorder plain;
    TextRecorder doubled(2);
    for (TextRecorder *device : {&plain, &doubled}) {
        QPainter painter(device);
        paintGearDrawing(painter, drawing, target, least);
    }
    QCOMPARE(doubled.textPixels().size(), drawing.texts.size());
    QCOMPARE(plain.textPixels().size(), drawing.texts.size());
    for (int i = 0; i < drawing.texts.size(); ++i) {
        QVERIFY2(plain.textPixels()[i] >= least - 1e-6, qPrintable(drawing.texts[i].text));
        QVERIFY2(std::abs(doubled.textPixels()[i] - 2 * plain.textPixels()[i]) < 1e-6,
                 qPrintable(QStringLiteral("%1: %2 px, expected %3 px")
                                .arg(drawing.texts[i].text)
                                .arg(doubled.textPixels()[i])
                                .arg(2 * plain.textPixels()[i])));
    }

    // The same on images: the doubled one, brought down to its logical size,
    // shows the texts where the plain one does.
    const auto painted = [&](int ratio) {
        QImage image(target.size().toSize() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintGearDrawing(painter, drawing, target, least);
        painter.end();
        return image;
    };
    const QImage one = painted(1);
    const QImage two =
        painted(2).scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int differing = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            differing += qAbs(qGray(one.pixel(x, y)) - qGray(two.pixel(x, y))) > 128;
    QVERIFY2(differing < one.width() * one.height() / 100, qPrintable(QString::number(differing)));
}

// Each shaft's two bearings on its axis, at the rating's distances from the
// middle of its gears' faces: the motor and winch shafts' a span apart, the
// low shaft's each from its neighbouring gear; the shafts drawn through them.
void TestDrawing::bearingsWhereRated_data()
{
    QTest::addColumn<double>("gap");
    QTest::addColumn<bool>("typed");
    QTest::newRow("gap 10 mm from the face widths") << 10.0 << false;
    QTest::newRow("gap 40 mm: the shafts' ends lengthen") << 40.0 << false;
    QTest::newRow("spans and seats typed") << 10.0 << true;
}

void TestDrawing::bearingsWhereRated()
{
    QFETCH(double, gap);
    QFETCH(bool, typed);
    const ReducerShaftRating shafts = defaultShafts(gap, typed);
    const GearDrawing drawing =
        drawGearSet(defaultBestSet(), defaultBores(), CoaxialTrain(), &shafts);
    QCOMPARE(drawing.bearings.size(), bearingCount);
    QVERIFY(drawGearSet(defaultBestSet(), defaultBores()).bearings.isEmpty());

    const double lowAxis = 117;
    struct Expected {
        double axis;
        DrawingGroup stage; // of the neighbouring gear
        double fromGear;    // along y from that gear's middle
    };
    const ShaftRating &motor = shafts.shafts[0];
    const ShaftRating &low = shafts.shafts[1];
    const ShaftRating &winch = shafts.shafts[2];
    const double x1 = motor.seats[0].position;
    const double x4 = winch.seats[0].position;
    const Expected expected[bearingCount] = {
        {0, DrawingGroup::FirstStage, -x1},
        {0, DrawingGroup::FirstStage, motor.span - x1},
        {lowAxis, DrawingGroup::FirstStage, -low.seats[0].position},
        {lowAxis, DrawingGroup::SecondStage, low.span - low.seats[1].position},
        {0, DrawingGroup::SecondStage, -x4},
        {0, DrawingGroup::SecondStage, winch.span - x4},
    };
    const double bores[3] = {14, 25, 35};
    for (int b = 0; b < bearingCount; ++b) {
        const DrawingBearing &bearing = drawing.bearings[b];
        const double middle = sideBodyMiddle(drawing, expected[b].stage, expected[b].axis);
        QCOMPARE(bearing.centre.x(), expected[b].axis);
        QCOMPARE_NEAR(bearing.centre.y() - middle, expected[b].fromGear, 1e-9);
        QCOMPARE(bearing.bore, bores[b / 2]);
        QVERIFY2(shaftThrough(drawing, bearing.centre.x(), bearing.bore,
                              bearing.centre.y() - bearing.width / 2,
                              bearing.centre.y() + bearing.width / 2),
                 qPrintable(QString::number(b)));
    }
}

// In the SVG, each bearing is its two boxes beside the shaft, at their places in mm.
void TestDrawing::svgBearings()
{
    const ReducerShaftRating shafts = defaultShafts(10, false);
    const GearDrawing drawing =
        drawGearSet(defaultBestSet(), defaultBores(), CoaxialTrain(), &shafts);
    QCOMPARE(drawing.bearings.size(), bearingCount);
    const ParsedSvg svg = parseSvg(gearDrawingSvg(drawing));
    const auto hasBox = [&](const QRectF &box) {
        return std::any_of(svg.polygons.begin(), svg.polygons.end(), [&](const QPolygonF &drawn) {
            const QRectF bounds = drawn.boundingRect();
            return drawn.size() >= 4 && std::abs(bounds.left() - box.left()) < 1e-3 &&
                   std::abs(bounds.right() - box.right()) < 1e-3 &&
                   std::abs(bounds.top() - box.top()) < 1e-3 &&
                   std::abs(bounds.bottom() - box.bottom()) < 1e-3;
        });
    };
    for (const DrawingBearing &bearing : drawing.bearings) {
        const double x = bearing.centre.x();
        const double top = bearing.centre.y() - bearing.width / 2;
        const double bottom = bearing.centre.y() + bearing.width / 2;
        const QRectF left(QPointF(x - bearing.outerDiam / 2, top),
                          QPointF(x - bearing.bore / 2, bottom));
        const QRectF right(QPointF(x + bearing.bore / 2, top),
                           QPointF(x + bearing.outerDiam / 2, bottom));
        QVERIFY2(hasBox(left) && hasBox(right),
                 qPrintable(QStringLiteral("%1,%2").arg(x).arg(bearing.centre.y())));
    }
}

void TestDrawing::legendRows_data()
{
    QTest::addColumn<int>("train");              // a Train
    QTest::addColumn<bool>("teethMayBeCircles"); // as on screen
    QTest::addColumn<int>("stroke");             // a DrawingStroke
    QTest::addColumn<QString>("caption");        // empty: no row for that style

    const struct {
        const char *name;
        Train train;
        bool teethMayBeCircles;
        DrawingStroke stroke;
        const char *caption;
    } rows[] = {
        {"default: outlines", Train::Default, false, DrawingStroke::Outline,
         "Contours vus des pièces"},
        {"default: pitch circles", Train::Default, false, DrawingStroke::Pitch,
         "Cercles primitifs"},
        {"default: root circles", Train::Default, false, DrawingStroke::Root, "Cercles de pied"},
        {"default: centre lines", Train::Default, false, DrawingStroke::Axis, "Axes des arbres"},
        {"default: dimension lines", Train::Default, false, DrawingStroke::Dimension,
         "Cotes et lignes d'attache"},
        {"default: no working pitch circle", Train::Default, false, DrawingStroke::WorkingPitch,
         ""},
        {"shifted: working pitch circles", Train::DefaultShifted, false,
         DrawingStroke::WorkingPitch, "Primitifs de fonctionnement"},
        {"shifted, teeth cut: no root circle", Train::DefaultShifted, false, DrawingStroke::Root,
         ""},
        {"shifted, teeth maybe circles: root circles", Train::DefaultShifted, true,
         DrawingStroke::Root, "Cercles de pied"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << int(row.train) << row.teethMayBeCircles << int(row.stroke)
                                << QString::fromUtf8(row.caption);
}

// The legend has a row, with its caption, for each line style the drawing is
// drawn with, and none for the others; each style once.
void TestDrawing::legendRows()
{
    QFETCH(int, train);
    QFETCH(bool, teethMayBeCircles);
    QFETCH(int, stroke);
    QFETCH(QString, caption);
    const QVector<DrawingLegendRow> legend =
        drawingLegend(drawingOf(Train(train)), teethMayBeCircles);
    QStringList found;
    for (const DrawingLegendRow &row : legend) {
        if (row.stroke == DrawingStroke(stroke))
            found << row.caption;
    }
    QCOMPARE(found, caption.isEmpty() ? QStringList() : QStringList{caption});
}

void TestDrawing::legendPainted_data()
{
    QTest::addColumn<int>("train");    // a Train
    QTest::addColumn<double>("width"); // of the room [px]; 0: the least that holds every row
    QTest::addColumn<bool>("oneLine"); // every row on one line, else one line for each

    QTest::newRow("default, wide: one line") << int(Train::Default) << 2000.0 << true;
    QTest::newRow("default, least width: a line each") << int(Train::Default) << 0.0 << false;
    QTest::newRow("shifted, least width: a line each")
        << int(Train::DefaultShifted) << 0.0 << false;
}

// Each row's caption is written whole inside the room, at the size asked for,
// beside its line, covering no other; narrower, the rows go on more lines.
void TestDrawing::legendPainted()
{
    QFETCH(int, train);
    QFETCH(double, width);
    QFETCH(bool, oneLine);
    const double size = 13;
    const GearDrawing drawing = drawingOf(Train(train));
    const QVector<DrawingLegendRow> rows = drawingLegend(drawing, false);
    QVERIFY(rows.size() >= 4);
    if (width == 0)
        width = drawingLegendLeastWidth(rows, size);
    const QRectF room(QPointF(10, 20), QSizeF(width, drawingLegendHeight(rows, width, size)));

    TextRecorder device;
    QPainter painter(&device);
    paintDrawingLegend(painter, drawing, rows, room, size);
    painter.end();

    QStringList captions;
    for (const DrawingLegendRow &row : rows)
        captions << row.caption;
    QCOMPARE(device.texts(), captions);
    const QVector<QRectF> &boxes = device.textBoxes();
    QCOMPARE(device.lines().size(), rows.size());
    const QRectF tolerated = room.adjusted(-0.5, -0.5, 0.5, 0.5);
    QSet<double> tops;
    for (int i = 0; i < boxes.size(); ++i) {
        QVERIFY2(tolerated.contains(boxes[i]), qPrintable(boxText(rows[i].caption, boxes[i])));
        QCOMPARE(device.textPixels()[i], size);
        const QLineF &line = device.lines()[i];
        QVERIFY2(line.x2() < boxes[i].left() && line.y1() > boxes[i].top() &&
                     line.y1() < boxes[i].bottom() && tolerated.contains(line.p1()),
                 qPrintable(boxText(rows[i].caption, boxes[i])));
        for (int j = 0; j < i; ++j)
            QVERIFY(!boxes[i].intersects(boxes[j]));
        tops.insert(boxes[i].top());
    }
    QCOMPARE(tops.size(), oneLine ? 1 : int(rows.size()));
}

void TestDrawing::svgLegendUnderDrawing_data()
{
    QTest::addColumn<int>("train"); // a Train
    QTest::newRow("default") << int(Train::Default);
    QTest::newRow("shifted") << int(Train::DefaultShifted);
    QTest::newRow("large") << int(Train::Large);
}

// The SVG file, as the note's HTML holds it, writes each caption of the legend
// under the drawing's bounds, inside the document; the drawing's texts stay
// above.
void TestDrawing::svgLegendUnderDrawing()
{
    QFETCH(int, train);
    const GearDrawing drawing = drawingOf(Train(train));
    const ParsedSvg svg = parseSvg(gearDrawingSvg(drawing));
    const QRectF page = gearDrawingSvgBounds(drawing);
    QStringList captions;
    for (const DrawingLegendRow &row : drawingLegend(drawing, false))
        captions << row.caption;
    QStringList under;
    for (const SvgText &text : svg.texts) {
        const bool below = text.baseline.y() > drawing.bounds.bottom();
        QCOMPARE(below, captions.contains(text.text));
        if (below) {
            QVERIFY2(page.contains(text.baseline), qPrintable(text.text));
            under << text.text;
        }
    }
    QCOMPARE(under, captions);
}

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
