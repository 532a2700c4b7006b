/*
 * Runs a program under valgrind in a temporary folder, waits for it, and reads the instruction
 * total from the summary line of the output file. A program that ends with a non-zero status gives
 * -1, like a missing valgrind or an unreadable result.
 */
#include "callgrindcount.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

qint64 callgrindCount(const QString &program, const QStringList &arguments,
                      const QStringList &options, const QProcessEnvironment &environment,
                      const QString &workingDirectory)
{
    QTemporaryDir folder;
    const QString out = QDir(folder.path()).filePath(QStringLiteral("callgrind.out"));
    QProcess valgrind;
    valgrind.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        valgrind.setWorkingDirectory(workingDirectory);
    valgrind.start(QStringLiteral("valgrind"),
                   QStringList{QStringLiteral("--tool=callgrind")} + options +
                       QStringList{QStringLiteral("--callgrind-out-file=") + out, program} +
                       arguments);
    // The -1 removes the time limit, since a program runs many times slower under callgrind.
    if (!valgrind.waitForFinished(-1) || valgrind.exitCode() != 0)
        return -1;
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Multiline mode lets ^ match at the start of any line, as the summary is not the first.
    const QRegularExpression summary(QStringLiteral("^summary: (\\d+)"),
                                     QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = summary.match(QString::fromLatin1(file.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}
