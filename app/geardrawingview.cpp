#include "geardrawingview.h"

#include "geardrawingpainter.h"

#include <QAction>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// White paper around the drawing, in pixels.
constexpr int margin = 4;
// A gear whose module is smaller on screen than this many pixels shows its
// circles: its teeth would blur into a grey band.
constexpr double leastToothPixels = 3;
// The least room the view takes, in pixels, when its texts need no more.
constexpr int leastViewWidth = 320;
constexpr int leastViewHeight = 320;
// The zoom stays between these, in screen pixels per millimetre.
constexpr double leastPixelsPerMm = 0.05;
constexpr double mostPixelsPerMm = 50;
// One notch of the wheel (120 eighths of a degree) multiplies the zoom by this.
constexpr double notchFactor = 1.25;
constexpr double mmPerInch = 25.4;
} // namespace

// The paper the drawing is painted on, as large as the zoom makes it.
class DrawingCanvas : public QWidget
{
public:
    explicit DrawingCanvas(const GearDrawingView &view) : view(view)
    {
        setObjectName(QStringLiteral("drawingCanvas"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const GearDrawing &drawing = view.drawing();
        if (drawing.bounds.isEmpty()) {
            painter.drawText(rect(), Qt::AlignCenter,
                             GearDrawingView::tr("Aucun jeu d'engrenages à dessiner"));
            return;
        }
        paintGearDrawing(painter, drawing,
                         QRectF(rect()).adjusted(margin, margin, -margin, -margin),
                         view.leastTextPixels(), leastToothPixels);
    }

private:
    const GearDrawingView &view;
};

// The legend under the paper, outside it, so that the drawing keeps its room
// and its zoom: its captions at the interface's font size, its rows on as many
// lines as its width needs.
class DrawingLegend : public QWidget
{
public:
    explicit DrawingLegend(const GearDrawingView &view) : view(view)
    {
        setObjectName(QStringLiteral("drawingLegend"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // On screen a gear's teeth may be too small to see: its circles stand for them.
    void follow(const GearDrawing &drawing)
    {
        rows = drawingLegend(drawing, true);
        updateGeometry();
        update();
    }
    // The height that `rows` need on `width`, with the margins.
    int heightOf(const QVector<DrawingLegendRow> &rows, int width) const
    {
        const double height = drawingLegendHeight(rows, width - 2 * margin, textSize());
        return height > 0 ? int(std::ceil(height)) + 2 * margin : 0;
    }
    // Wide enough for its longest row.
    int leastWidth() const
    {
        return int(std::ceil(drawingLegendLeastWidth(rows, textSize()))) + 2 * margin;
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightOf(rows, width); }
    QSize minimumSizeHint() const override { return {leastWidth(), heightForWidth(leastWidth())}; }
    QSize sizeHint() const override { return {leastWidth(), heightForWidth(width())}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        paintDrawingLegend(painter, view.drawing(), rows,
                           QRectF(rect()).adjusted(margin, margin, -margin, -margin), textSize());
    }

private:
    double textSize() const { return view.leastTextPixels(); }

    const GearDrawingView &view;
    QVector<DrawingLegendRow> rows;
};

GearDrawingView::GearDrawingView(QWidget *parent)
    : QWidget(parent), scroll(new QScrollArea(this)), canvas(new DrawingCanvas(*this)),
      legend(new DrawingLegend(*this)), actualSize(new QAction(tr("Taille &réelle"), this)),
      fit(new QAction(tr("A&juster"), this))
{
    setObjectName(QStringLiteral("drawingView"));
    actualSize->setObjectName(QStringLiteral("actionDrawingActualSize"));
    actualSize->setToolTip(tr("Le dessin à sa taille réelle sur cet écran"));
    actualSize->setShortcut(QKeySequence(QStringLiteral("Ctrl+0")));
    fit->setObjectName(QStringLiteral("actionDrawingFit"));
    fit->setToolTip(tr("Le dessin entier dans la place qu'il a (la molette l'agrandit ou le "
                       "réduit)"));
    for (QAction *action : {actualSize, fit}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    connect(actualSize, &QAction::triggered, this, &GearDrawingView::showActualSize);
    connect(fit, &QAction::triggered, this, &GearDrawingView::fitToWindow);

    auto *buttons = new QHBoxLayout;
    for (QAction *action : {actualSize, fit}) {
        auto *button = new QToolButton(this);
        button->setDefaultAction(action);
        buttons->addWidget(button);
    }
    buttons->addStretch();

    scroll->setObjectName(QStringLiteral("drawingScroll"));
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setWidget(canvas);
    scroll->setWidgetResizable(true);
    scroll->viewport()->installEventFilter(this);
    canvas->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(scroll, 1);
    layout->addWidget(legend);
}

void GearDrawingView::setDrawing(const GearDrawing &drawing)
{
    shown = drawing;
    updateGeometry(); // its least width follows its texts
    // A zoom is kept from one drawing to the next; the canvas follows the new size.
    if (!fitted)
        setPixelsPerMm(zoomedPixelsPerMm, QPoint());
    else
        fitPaper();
    canvas->update();
    // The legend takes its height now, so that the room left to the drawing
    // is the one the fit is taken in.
    legend->follow(drawing);
    layout()->activate();
}

QSize GearDrawingView::minimumSizeHint() const
{
    // Wide enough for the longest text at the interface's size, so that the
    // fit shows every text whole, and for the legend's longest row. Under the
    // drawing's least room, the room for a legend of every line style at that
    // width, whatever the drawing: it does not change from one drawing to the next.
    const QSizeF texts = leastPaintedSize(shown, leastTextPixels());
    const int frame = 2 * scroll->frameWidth();
    const int width = std::max(
        {leastViewWidth, int(std::ceil(texts.width())) + 2 * margin + frame, legend->leastWidth()});
    return QSize(width,
                 leastViewHeight + layout()->spacing() + legend->heightOf(everyLegendRow(), width));
}

int GearDrawingView::leastTextPixels() const
{
    return QFontInfo(font()).pixelSize();
}

double GearDrawingView::actualSizePixelsPerMm() const
{
    // The screen's physical resolution, in the device-independent pixels widgets use.
    return screen()->physicalDotsPerInchX() / mmPerInch;
}

double GearDrawingView::fittedPixelsPerMm() const
{
    // Texts held at the interface's size reach out of a drawing shown small:
    // the fit leaves them room, as the canvas paints them.
    const QSize room = scroll->viewport()->size() - QSize(2 * margin, 2 * margin);
    return fittingScale(shown, room, leastTextPixels());
}

double GearDrawingView::pixelsPerMm() const
{
    return fitted ? fittedPixelsPerMm() : zoomedPixelsPerMm;
}

void GearDrawingView::showActualSize()
{
    setPixelsPerMm(actualSizePixelsPerMm(), scroll->viewport()->rect().center());
}

void GearDrawingView::fitToWindow()
{
    fitted = true;
    scroll->setWidgetResizable(true);
    fitPaper();
    canvas->update();
}

void GearDrawingView::fitPaper()
{
    // Where the texts at their least size are longer than the room, the paper
    // grows to hold them whole and the view scrolls along that axis. The room
    // is taken with no scroll bars, so that showing one changes nothing here.
    QSize least;
    if (!shown.bounds.isEmpty()) {
        const QSize room = scroll->contentsRect().size() - QSize(2 * margin, 2 * margin);
        const double scale = fittingScale(shown, room, leastTextPixels());
        const QSizeF painted = paintedBounds(shown, scale, leastTextPixels()).size() * scale;
        // Half a pixel over is rounding, not a text cut.
        const auto paperLength = [](double painted, int room) {
            return painted > room + 0.5 ? int(std::ceil(painted)) + 2 * margin : 0;
        };
        least = QSize(paperLength(painted.width(), room.width()),
                      paperLength(painted.height(), room.height()));
    }
    if (canvas->minimumSize() != least)
        canvas->setMinimumSize(least);
}

void GearDrawingView::zoomBy(double factor, const QPoint &anchor)
{
    setPixelsPerMm(pixelsPerMm() * factor, anchor);
}

void GearDrawingView::setPixelsPerMm(double scale, const QPoint &anchor)
{
    if (shown.bounds.isEmpty())
        return;
    // Where the anchor falls on the paper, as a fraction of its size, before the change.
    const QSize before = canvas->size();
    const QPointF onPaper = anchor - canvas->pos();
    const QPointF fraction(before.width() > 0 ? onPaper.x() / before.width() : 0.5,
                           before.height() > 0 ? onPaper.y() / before.height() : 0.5);

    fitted = false;
    zoomedPixelsPerMm = std::clamp(scale, leastPixelsPerMm, mostPixelsPerMm);
    scroll->setWidgetResizable(false);
    canvas->setMinimumSize(QSize());
    const QSizeF paper =
        paintedBounds(shown, zoomedPixelsPerMm, leastTextPixels()).size() * zoomedPixelsPerMm;
    canvas->resize(int(std::ceil(paper.width())) + 2 * margin,
                   int(std::ceil(paper.height())) + 2 * margin);
    scroll->horizontalScrollBar()->setValue(int(fraction.x() * canvas->width()) - anchor.x());
    scroll->verticalScrollBar()->setValue(int(fraction.y() * canvas->height()) - anchor.y());
    canvas->update();
}

bool GearDrawingView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && fitted) {
        if (watched == scroll->viewport())
            fitPaper();
        // A fitted paper wider or taller than the room shows its middle first.
        if (watched == canvas) {
            for (QScrollBar *bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
                bar->setValue((bar->minimum() + bar->maximum()) / 2);
        }
    }
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int eighths = wheel->angleDelta().y();
        if (eighths != 0) {
            QPoint anchor = wheel->position().toPoint();
            if (watched == canvas)
                anchor = canvas->mapTo(scroll->viewport(), anchor);
            zoomBy(std::pow(notchFactor, eighths / 120.0), anchor);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
