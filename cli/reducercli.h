#ifndef REDUCERCLI_H
#define REDUCERCLI_H

// reducer-cli as a library on Qt Core: its options, the load and search, and
// every output that needs no painting. The drawing and the note need Qt Gui;
// they come from a Painter, which only reducer-cli-paint has, so that a search
// from the command line starts without loading Qt's painting libraries.

#include "filewriter.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <cstdio>

class QCoreApplication;
class Reducer;
struct SetAssessment;

constexpr int failureStatus = 1;

// What the command line asks for, read in full before anything is loaded.
struct Options {
    QString projectName;
    bool search = false;
    bool trace = false;
    bool json = false;
    bool analysis = false;
    bool check = false;        // --check: the verdict line, exit status 0, 3 or 4 by the verdict
    int alternativesCount = 0; // 0: no list
    bool conforming = false;   // --conforming: the search and the list keep conforming sets only
    QString outputName;        // -o: empty for none, "-" for standard output
    QString drawingName;       // --svg: empty for none
    QString reportName;        // --report: empty for none
    QString dxfName;           // --dxf: the assembly's outlines, empty for none
    int dxfGear = 0;           // --dxf-gear N: gear 1 to 4 alone, 0 for none
    QString dxfGearName;       // the file that gear goes to
};

// The outputs that paint; `best` is the engine's assessment of its best set, made once per run.
struct Painter {
    bool (*isNoteName)(const QString &fileName); // a name whose extension gives a note's format
    int (*writeNote)(const Reducer &reducer, const SetAssessment &best, const Options &options);
    int (*writeDrawing)(const Reducer &reducer, const SetAssessment &best, const Options &options);
};

// Standard streams closed when the program started are held open on the null
// device, so that no file opened later takes their numbers; writing to them
// still fails. Call first of all.
void holdClosedStreams();
// Closes the held streams again, for a program that this one is replaced by.
void releaseHeldStreams();
// False, with errno set, when not every byte reached the stream's file.
bool print(FILE *stream, const QByteArray &bytes);
// The failure to write or read a file, on standard error: status 1.
int fileError(const FileStatus &status, const QString &fileName, FileKind kind);
// A save's failure as fileError says it; a saved file whose other names kept
// the previous version is said too, and is no failure.
int saveOutcome(const FileStatus &written, const QString &fileName, FileKind kind);

// The command line as the system gave it, program name first: bytes, so that
// a file name reaches the system exactly as it was typed.
QByteArrayList commandLineBytes(int argc, char **argv);

// Whether the command line asks for a drawing or a calculation note: read
// before any application object exists.
bool asksForPainting(const QByteArrayList &arguments);

// The whole tool once its application object exists: the command line read,
// then the help, the version, a usage error or every output. `painter` is
// null where painting is not available.
int runTool(QCoreApplication &application, const QByteArrayList &arguments, const Painter *painter);

#endif // REDUCERCLI_H
