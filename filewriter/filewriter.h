#ifndef FILEWRITER_H
#define FILEWRITER_H

#include <QByteArray>
#include <QString>

// The one way the program writes a file whole (a project, a drawing, a
// calculation note) and reads one back, with the failures said in one place.

// Why a file could not be read or written.
enum class FileError {
    None,
    OpenFailed,     // missing, not allowed, a directory, or below a regular file
    WriteFailed,    // opened, but not every byte reached the disk
    NotRegularFile, // a FIFO, socket or device: never read, never replaced
    TooLarge,       // above the reader's size limit
    OpenStream,     // a name of one of the process's open descriptors (/dev/stdout...)
};

struct FileStatus {
    FileError error = FileError::None;
    QString reason; // the system's explanation, when there is one
    bool ok() const { return error == FileError::None; }
};

// What a file holds, so that a failure names it.
enum class FileKind { Project, Drawing, Note, List };

// Reads a regular file of at most `sizeLimit` bytes, without ever blocking
// (a FIFO is refused, not waited on). A larger file is TooLarge.
FileStatus readRegularFile(const QString &fileName, qint64 sizeLimit, QByteArray *bytes);

// Writes through a temporary file that replaces the target only once every
// byte is on disk, so a failure leaves the previous file as it was. Only a
// regular file or a new name is written; the file keeps its mode, owner and
// group where the system allows, and a file with several names is written in
// place so that every name sees the new content.
FileStatus writeFileDurably(const QString &fileName, const QByteArray &bytes);

// The message for a failure, with the file's name on its second line. A
// file's size limit is its reader's: TooLarge is said by the caller.
QString fileMessage(FileError error, const QString &fileName, FileKind kind);
// The same message with the system's reason on a line of its own, when there is one.
QString fileFailure(const FileStatus &status, const QString &fileName, FileKind kind);

#endif // FILEWRITER_H
