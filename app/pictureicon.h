#ifndef PICTUREICON_H
#define PICTUREICON_H

#include <QIconEngine>
#include <QIconEnginePlugin>
#include <QString>

// The application picture ":/Images/Gears.png" as an icon that decodes nothing
// until a pixmap is asked for, and then gives the picture at the desktop theme's
// size that fits (16 to 256 pixels, compiled in), not the 1000 x 902 original:
// the window's icon never needs the large picture.
class PictureIconEngine : public QIconEngine
{
public:
    explicit PictureIconEngine(const QString &fileName);

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
#else
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override;
#endif
    QIconEngine *clone() const override;
    QString key() const override;

    // The theme sizes the picture is drawn at, smallest first.
    static QList<QSize> themeSizes();
    // The compiled-in file of the picture at that theme size.
    static QString themeFile(int size);

private:
    QString fileName;
};

// Gives Qt's icons that engine for the application picture, and Qt's own engine
// for any other file: registered for PNG files, it answers only for the picture.
class PictureIconPlugin : public QIconEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QIconEngineFactoryInterface_iid FILE "pictureicon.json")

public:
    QIconEngine *create(const QString &fileName) override;
};

#endif // PICTUREICON_H
