#ifndef PROJECTFILE_H
#define PROJECTFILE_H

#include "projectsections.h"

#include <QString>

#include <functional>

class QTextStream;

// A project file (".cgp") is a list of "key=value;" lines: the window's input
// section followed by the engine's results section.

extern const char projectExtension[]; // ".cgp"

// The value of the first entry whose whole key is `key`; "0" when the key is
// absent or its value empty.
QString readProjectValue(const QString &text, const QString &key);

// Numbers are written and read the same way whatever the user's locale.
QString projectDecimal(double value);       // six significant digits
int projectInteger(const QString &value);   // 0 unless the whole text is an integer
double projectDouble(const QString &value); // 0 unless the whole text is a finite number
void writeProjectEntry(QTextStream &out, const char *key, const QString &value);

// Reads the whole file as UTF-8; false when it cannot be opened. `reason`,
// when given, receives the system's explanation of a failure.
bool readProjectFile(const QString &fileName, QString *text, QString *reason = nullptr);

enum class ProjectWrite { Written, OpenFailed, WriteFailed };
enum class ProjectWriteMode { Replace, Append };

// Writes through a temporary file that replaces the target only once every
// byte is on disk, so a failure leaves the previous file as it was. Append
// keeps the file's present content in front of the new entries.
ProjectWrite writeProjectFile(const QString &fileName,
                              const std::function<void(QTextStream &)> &writeEntries,
                              ProjectWriteMode mode, QString *reason = nullptr);

#endif // PROJECTFILE_H
