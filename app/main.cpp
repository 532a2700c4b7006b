#include "filewriter.h"
#include "mainwindow.h"
#include "qttranslations.h"
#include "windowcommandline.h"

#include <QApplication>

#include <memory>

// reducer [PROJET.cgp]: a project named on the command line, as the desktop
// passes a file opened with the program, is loaded after the start-up one.
int main(int argc, char **argv)
{
    // The help and the version are text: they need no display.
    const std::unique_ptr<QCoreApplication> application =
        asksForHelpOrVersion(argc, argv) ? std::make_unique<QCoreApplication>(argc, argv)
                                         : std::make_unique<QApplication>(argc, argv);
    setWindowIdentity();
    handleSignalsDuringSaves();
    installQtTranslations(*application);
    const WindowCommandLine commandLine = parseWindowCommandLine(QCoreApplication::arguments());
    if (commandLine.action != WindowCommandLine::Action::OpenWindow)
        return answerCommandLine(commandLine);
    MainWindow window;
    if (!commandLine.projectFile.isEmpty())
        window.loadAllProject(commandLine.projectFile);
    window.show();
    return application->exec();
}
