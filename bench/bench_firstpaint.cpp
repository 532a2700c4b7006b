// The instructions from the window program's start to its first paint, under callgrind: what a
// user waits for between the launch and the window. Run without arguments, the program runs
// itself under valgrind (offscreen) and prints the count beside its target; with --paint it opens
// the window as the program does and ends once the window has been painted.

#include "callgrindcount.h"
#include "mainwindow.h"
#include "qttranslations.h"
#include "windowcommandline.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr double targetMillions = 90;
// Measured on Qt 5.15 before the window icon came from the theme sizes: the form's
// 1000 x 902 picture was decoded whole when the icon was made.
constexpr double beforeMillions = 152.9;

// Ends the process once the window has been painted: what comes after, the window taken
// down, is not what the user waits for.
class FirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        return QObject::eventFilter(watched, event);
    }
};

int paint(int argc, char **argv)
{
    QApplication application(argc, argv);
    setWindowIdentity();
    installQtTranslations(application);
    MainWindow window;
    FirstPaint first;
    window.installEventFilter(&first);
    window.show();
    return application.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--paint")
        return paint(argc, argv);
    QCoreApplication application(argc, argv);
    // Offscreen, and in a folder without a start-up project.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QTemporaryDir folder;
    const qint64 count =
        callgrindCount(QCoreApplication::applicationFilePath(), {QStringLiteral("--paint")}, {},
                       environment, folder.path());
    if (count < 0) {
        std::fprintf(stderr, "bench_firstpaint: valgrind did not run\n");
        return 1;
    }
    std::printf("window first paint: %.1f M instructions (before %.1f M, target %.0f M)\n",
                count / 1e6, beforeMillions, targetMillions);
    return 0;
}
