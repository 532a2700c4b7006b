#include "filewriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <cstring>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Each message once, the file's name standing on its own line. A row for a
// kind comes before the row for every kind.
constexpr FileKind anyKind = FileKind(-1);
const struct {
    FileKind kind;
    FileError error;
    const char *text;
} fileMessages[] = {
    {FileKind::Drawing, FileError::OpenFailed,
     QT_TRANSLATE_NOOP("FileWriter", "Impossible d'écrire le dessin\n%1")},
    {FileKind::Drawing, FileError::WriteFailed,
     QT_TRANSLATE_NOOP("FileWriter", "Impossible d'écrire le dessin\n%1")},
    {FileKind::Note, FileError::OpenFailed,
     QT_TRANSLATE_NOOP("FileWriter", "Impossible d'écrire la note de calcul\n%1")},
    {FileKind::Note, FileError::WriteFailed,
     QT_TRANSLATE_NOOP("FileWriter", "Impossible d'écrire la note de calcul\n%1")},
    {FileKind::List, FileError::OpenFailed,
     QT_TRANSLATE_NOOP("FileWriter", "Impossible d'écrire la liste\n%1")},
    {FileKind::List, FileError::WriteFailed,
     QT_TRANSLATE_NOOP("FileWriter", "Impossible d'écrire la liste\n%1")},
    {anyKind, FileError::OpenFailed,
     QT_TRANSLATE_NOOP("FileWriter", "Impossible d'ouvrir le fichier\n%1")},
    {anyKind, FileError::WriteFailed,
     QT_TRANSLATE_NOOP("FileWriter", "Impossible d'écrire le fichier\n%1")},
    {anyKind, FileError::NotRegularFile,
     QT_TRANSLATE_NOOP("FileWriter",
                       "Le fichier\n%1\nn'est pas un fichier ordinaire (tube, socket ou "
                       "périphérique) : il n'est ni lu ni remplacé.")},
    {anyKind, FileError::OpenStream,
     QT_TRANSLATE_NOOP("FileWriter",
                       "Le nom\n%1\ndésigne un flux déjà ouvert par le programme (sortie "
                       "standard, /dev/fd, /proc/…/fd) : il n'est pas remplacé par un "
                       "fichier.")},
};

FileStatus failure(FileError error, const QString &reason = QString())
{
    return {error, reason};
}

QString directoryReason()
{
    return QCoreApplication::translate("FileWriter", "c'est un dossier");
}

// Reads at most one byte past the limit, so that a file that is too large,
// or that grows while it is read, costs no more than that.
FileStatus readBounded(QFile &file, qint64 sizeLimit, QByteArray *bytes)
{
    *bytes = file.read(sizeLimit + 1);
    if (file.error() != QFileDevice::NoError)
        return failure(FileError::OpenFailed, file.errorString());
    if (bytes->size() > sizeLimit) {
        bytes->clear();
        return failure(FileError::TooLarge);
    }
    return {};
}

#ifdef Q_OS_WIN
FileStatus checkFileType(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.isDir())
        return failure(FileError::OpenFailed, directoryReason());
    if (info.exists() && !info.isFile())
        return failure(FileError::NotRegularFile);
    return {};
}

FileStatus readBytes(const QString &fileName, qint64 sizeLimit, QByteArray *bytes)
{
    const FileStatus type = checkFileType(fileName);
    if (!type.ok())
        return type;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return failure(FileError::OpenFailed, file.errorString());
    return readBounded(file, sizeLimit, bytes);
}

FileStatus replaceFile(const QString &fileName, const QByteArray &bytes)
{
    const FileStatus type = checkFileType(fileName);
    if (!type.ok())
        return type;
    QSaveFile file(fileName);
    // The bytes already hold the platform's line ends.
    if (!file.open(QIODevice::WriteOnly))
        return failure(FileError::OpenFailed, file.errorString());
    file.write(bytes);
    // commit() may report success after a failed write: check before.
    if (!file.flush() || file.error() != QFileDevice::NoError || !file.commit())
        return failure(FileError::WriteFailed, file.errorString());
    return {};
}
#else
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

FileStatus systemFailure(FileError error)
{
    return failure(error, systemReason(errno));
}

QByteArray directoryOf(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray realPath(const QByteArray &path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : QByteArray();
}

// /proc/<pid>/fd, /proc/<pid>/task/<tid>/fd, or a real /dev/fd: its entries
// are the open descriptors of a process, not files.
bool isDescriptorDirectory(const QByteArray &directory)
{
    static const QRegularExpression procFd(QStringLiteral("^/proc/[^/]+(/task/[^/]+)?/fd$"));
    return directory == "/dev/fd" || procFd.match(QString::fromLocal8Bit(directory)).hasMatch();
}

// True when the name, or a symbolic link it leads through, is an entry of a
// descriptor directory (/dev/stdout and /dev/fd/N lead to /proc/self/fd/N).
// Replacing what such an entry points at would unlink the file behind the
// descriptor and write into a new one that nobody reads.
bool namesDescriptor(QByteArray path)
{
    for (int hop = 0; hop < 40; ++hop) {
        if (isDescriptorDirectory(realPath(directoryOf(path))))
            return true;
        struct stat link;
        if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return false;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length <= 0 || length == ssize_t(sizeof target))
            return false;
        const QByteArray next(target, int(length));
        path = next.startsWith('/') ? next : directoryOf(path) + '/' + next;
    }
    return false;
}

// The very file that standard input, output or error is open on.
bool isStandardStreamFile(const struct stat &file)
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        struct stat stream;
        if (::fstat(descriptor, &stream) == 0 && stream.st_dev == file.st_dev &&
            stream.st_ino == file.st_ino)
            return true;
    }
    return false;
}

FileStatus checkFileType(const struct stat &file)
{
    if (S_ISDIR(file.st_mode))
        return failure(FileError::OpenFailed, directoryReason());
    if (!S_ISREG(file.st_mode))
        return failure(FileError::NotRegularFile);
    return {};
}

FileStatus readBytes(const QString &fileName, qint64 sizeLimit, QByteArray *bytes)
{
    // A device is not even opened (opening some has effects of its own). The
    // open is non-blocking and its type checked again, so that a FIFO put in
    // place meanwhile is refused at once too.
    const QByteArray path = QFile::encodeName(fileName);
    struct stat info;
    if (::stat(path.constData(), &info) == 0 && !S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
        return failure(FileError::NotRegularFile);
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return systemFailure(FileError::OpenFailed);
    QFile file;
    file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (::fstat(descriptor, &info) != 0)
        return systemFailure(FileError::OpenFailed);
    const FileStatus type = checkFileType(info);
    return type.ok() ? readBounded(file, sizeLimit, bytes) : type;
}

bool writeAll(int descriptor, const QByteArray &bytes, off_t at)
{
    for (qint64 done = 0; done < bytes.size();) {
        const ssize_t written = ::pwrite(descriptor, bytes.constData() + done,
                                         std::size_t(bytes.size() - done), at + done);
        if (written < 0 && errno != EINTR)
            return false;
        if (written > 0)
            done += written;
    }
    return true;
}

// A new file beside `path`, named after it when the name leaves room for the
// suffix and shortly otherwise, so that a name at the file system's limit can
// be saved again and again. New files get 0666 less the umask, as any file.
int createTemporary(const QByteArray &path, QByteArray *temporary)
{
    constexpr int suffixLength = 7; // "." and six random characters
    const QByteArray directory = directoryOf(path);
    const long nameMax = ::pathconf(directory.constData(), _PC_NAME_MAX);
    const QByteArray name = nameOf(path);
    const QByteArray prefix =
        nameMax > 0 && name.size() + suffixLength > nameMax ? QByteArray(".cgp") : name;
    static const char characters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix(".");
        for (int i = 1; i < suffixLength; ++i)
            suffix += characters[QRandomGenerator::global()->bounded(int(sizeof characters - 1))];
        *temporary = directory + '/' + prefix + suffix;
        const int descriptor = ::open(temporary->constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// A new name that holds `bytes` on disk, or nothing at all.
FileStatus writeTemporary(const QByteArray &path, const QByteArray &bytes,
                          const struct stat *previous, QByteArray *temporary)
{
    const int descriptor = createTemporary(path, temporary);
    if (descriptor < 0)
        return systemFailure(FileError::OpenFailed);
    if (previous) {
        // The owner first: changing it clears the set-id bits of the mode.
        // Without the right to give the file away, at least its group.
        if (::fchown(descriptor, previous->st_uid, previous->st_gid) != 0)
            (void)::fchown(descriptor, uid_t(-1), previous->st_gid);
        (void)::fchmod(descriptor, previous->st_mode & 07777);
    }
    const bool written = writeAll(descriptor, bytes, 0) && ::fsync(descriptor) == 0;
    const int error = errno;
    if (::close(descriptor) != 0 || !written) {
        const int reported = written ? errno : error;
        ::unlink(temporary->constData());
        return failure(FileError::WriteFailed, systemReason(reported));
    }
    return {};
}

// Once renamed, a file survives a power cut only when its directory's entry
// is on disk too.
void syncDirectory(const QByteArray &path)
{
    const int descriptor =
        ::open(directoryOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        (void)::fsync(descriptor);
        ::close(descriptor);
    }
}

bool replaceContent(int descriptor, const QByteArray &bytes)
{
    return writeAll(descriptor, bytes, 0) && ::ftruncate(descriptor, off_t(bytes.size())) == 0 &&
           ::fsync(descriptor) == 0;
}

// Every name of a file with several hard links must see the new content, so
// it is written in place; its old content waits in a copy on disk until the
// new one is, and is put back if writing fails.
FileStatus overwriteInPlace(const QByteArray &path, const QByteArray &bytes)
{
    const int descriptor = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return systemFailure(FileError::OpenFailed);
    QFile file;
    file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    struct stat info;
    if (::fstat(descriptor, &info) != 0)
        return systemFailure(FileError::OpenFailed);
    FileStatus status = checkFileType(info);
    const QByteArray old = status.ok() ? file.readAll() : QByteArray();
    QByteArray copy;
    if (status.ok())
        status = writeTemporary(path, old, &info, &copy); // as private as the file
    if (!status.ok())
        return status;
    if (replaceContent(descriptor, bytes)) {
        ::unlink(copy.constData());
        return {};
    }
    status = systemFailure(FileError::WriteFailed);
    if (replaceContent(descriptor, old))
        ::unlink(copy.constData());
    else
        status.reason +=
            QCoreApplication::translate("FileWriter", " ; l'ancien contenu est gardé dans %1")
                .arg(QFile::decodeName(copy));
    return status;
}

FileStatus replaceFile(const QString &fileName, const QByteArray &bytes)
{
    const QByteArray path = QFile::encodeName(fileName);
    if (namesDescriptor(path))
        return failure(FileError::OpenStream);
    struct stat previous;
    const bool exists = ::stat(path.constData(), &previous) == 0;
    if (!exists && errno != ENOENT)
        return systemFailure(FileError::OpenFailed);
    if (exists) {
        const FileStatus type = checkFileType(previous);
        if (!type.ok())
            return type;
        if (isStandardStreamFile(previous))
            return failure(FileError::OpenStream);
    }
    if (exists && previous.st_nlink > 1)
        return overwriteInPlace(path, bytes);

    // A symbolic link stays a link: the file it leads to is replaced.
    const QByteArray target = exists ? realPath(path) : path;
    if (target.isEmpty())
        return systemFailure(FileError::OpenFailed);
    QByteArray temporary;
    const FileStatus written =
        writeTemporary(target, bytes, exists ? &previous : nullptr, &temporary);
    if (!written.ok())
        return written;
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const FileStatus renamed = systemFailure(FileError::WriteFailed);
        ::unlink(temporary.constData());
        return renamed;
    }
    syncDirectory(target);
    return {};
}
#endif
} // namespace

FileStatus readRegularFile(const QString &fileName, qint64 sizeLimit, QByteArray *bytes)
{
    return readBytes(fileName, sizeLimit, bytes);
}

FileStatus writeFileDurably(const QString &fileName, const QByteArray &bytes)
{
    return replaceFile(fileName, bytes);
}

QString fileMessage(FileError error, const QString &fileName, FileKind kind)
{
    for (const auto &message : fileMessages) {
        if (message.error == error && (message.kind == kind || message.kind == anyKind))
            return QCoreApplication::translate("FileWriter", message.text).arg(fileName);
    }
    return QString();
}

QString fileFailure(const FileStatus &status, const QString &fileName, FileKind kind)
{
    QString message = fileMessage(status.error, fileName, kind);
    if (!status.reason.isEmpty())
        message += QLatin1Char('\n') + status.reason;
    return message;
}
