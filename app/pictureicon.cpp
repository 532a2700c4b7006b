#include "pictureicon.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {
const char pictureFile[] = ":/Images/Gears.png";
constexpr int sizes[] = {16, 24, 32, 48, 64, 128, 256};
} // namespace

PictureIconEngine::PictureIconEngine(const QString &fileName) : fileName(fileName) {}

QList<QSize> PictureIconEngine::themeSizes()
{
    QList<QSize> list;
    for (int size : sizes)
        list << QSize(size, size);
    return list;
}

QString PictureIconEngine::themeFile(int size)
{
    return QStringLiteral(":/icons/hicolor/%1x%1/apps/org.reducer.Reducer.png").arg(size);
}

QPixmap PictureIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    // The least theme size that covers the request, or the largest: it is scaled down only.
    const int wanted = std::max(size.width(), size.height());
    const int *fits = std::find_if(std::begin(sizes), std::end(sizes),
                                   [wanted](int theme) { return theme >= wanted; });
    const int chosen = fits == std::end(sizes) ? sizes[std::size(sizes) - 1] : *fits;
    QPixmap picture(themeFile(chosen));
    if (picture.width() > size.width() || picture.height() > size.height())
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QStyleOption option;
        option.palette = QApplication::palette();
        picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
    }
    return picture;
}

void PictureIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
                              QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    const QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    const QSizeF shown = QSizeF(picture.size()) / ratio;
    painter->drawPixmap(QRectF(QPointF(rect.x() + (rect.width() - shown.width()) / 2,
                                       rect.y() + (rect.height() - shown.height()) / 2),
                               shown),
                        picture, QRectF(picture.rect()));
}

QSize PictureIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    // The theme's pictures are square.
    const int side = std::min({size.width(), size.height(), sizes[std::size(sizes) - 1]});
    return QSize(side, side);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
QList<QSize> PictureIconEngine::availableSizes(QIcon::Mode, QIcon::State)
#else
QList<QSize> PictureIconEngine::availableSizes(QIcon::Mode, QIcon::State) const
#endif
{
    return themeSizes();
}

QIconEngine *PictureIconEngine::clone() const
{
    return new PictureIconEngine(fileName);
}

QString PictureIconEngine::key() const
{
    return QStringLiteral("PictureIconEngine");
}

QIconEngine *PictureIconPlugin::create(const QString &fileName)
{
    return fileName == QLatin1String(pictureFile) ? new PictureIconEngine(fileName) : nullptr;
}
