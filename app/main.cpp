#include "mainwindow.h"
#include "qttranslations.h"

#include <QApplication>
#include <QStringList>

// reducer [PROJECT.cgp]: a project named on the command line, as the desktop
// passes a file opened with the program, is loaded after the start-up one.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    installQtTranslations(application);
    MainWindow window;
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        window.loadAllProject(arguments.at(1));
    window.show();
    return application.exec();
}
