#ifndef CALLGRINDCOUNT_H
#define CALLGRINDCOUNT_H

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs `program` with `arguments` under valgrind's callgrind, with the extra
// callgrind options given, and returns the instructions it counted, or -1.
qint64
callgrindCount(const QString &program, const QStringList &arguments,
               const QStringList &options = {},
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
               const QString &workingDirectory = QString());

#endif // CALLGRINDCOUNT_H
