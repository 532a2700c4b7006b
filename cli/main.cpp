// reducer-cli on Qt Core alone: a search from the command line starts without
// relocating Qt's painting libraries. A command line that asks for a drawing
// or a note is handed, whole, to reducer-cli-paint, the same tool with Qt Gui,
// which takes this process's place: same arguments, streams and exit status.

#include "reducercli.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {
// Returns only when reducer-cli-paint cannot be started.
int handOverToPainter(const std::vector<char *> &arguments)
{
    const QString painter =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(REDUCER_PAINTER));
    releaseHeldStreams();
    ::execv(QFile::encodeName(painter).constData(), arguments.data());
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    holdClosedStreams();
    print(stderr,
          QStringLiteral("%1: impossible de lancer %2 : %3\n")
              .arg(QCoreApplication::applicationName(), QDir::toNativeSeparators(painter), reason)
              .toUtf8());
    return failureStatus;
}
} // namespace

int main(int argc, char **argv)
{
    holdClosedStreams();
    handleSignalsDuringSaves();
    // As given, before the application object reads them.
    const std::vector<char *> arguments(argv, argv + argc + 1);
    const bool paints = asksForPainting(argc, argv);
    QCoreApplication application(argc, argv);
    if (paints)
        return handOverToPainter(arguments);
    return runTool(application, nullptr);
}
