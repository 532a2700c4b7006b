#ifndef APPLICATIONIDENTITY_H
#define APPLICATIONIDENTITY_H

#include <QCommandLineOption>
#include <QString>

// What the window, reducer-cli, the calculation note, the desktop entry and
// the package all call the program.
struct ApplicationIdentity {
    QString displayName;        // the program's name for people: "Calculateur de réducteur"
    QString organisation;       // who makes it, as the metainfo's developer
    QString organisationDomain; // the reverse of the desktop id's first two parts
    QString desktopId;          // the desktop entry's file name without ".desktop"
    QString version;            // the project's version, "1.0"
};

const ApplicationIdentity &applicationIdentity();

// Names the application object after the program (its executable's name, which
// is also the window class the desktop entry's StartupWMClass gives) and gives
// it the organisation and the version above.
void setApplicationIdentity(const QString &programName);

// "reducer 1.0": what --version prints, without the final newline.
QString versionLine();

// -h/--help and -v/--version as both programs give them: Qt's own options have
// no French text in Qt's translations.
QCommandLineOption standardHelpOption();
QCommandLineOption standardVersionOption();

#endif // APPLICATIONIDENTITY_H
