#include "projectfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

const char projectExtension[] = ".cgp";

namespace {
// The C locale with group separators refused: "1,5" is not a number here.
QLocale fileLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    return locale;
}

bool startsEntry(const QString &text, qsizetype at)
{
    if (at == 0)
        return true;
    const QChar before = text.at(at - 1);
    return before == QLatin1Char(';') || before == QLatin1Char('\n') || before == QLatin1Char('\r');
}
} // namespace

std::optional<QString> findProjectValue(const QString &text, const QString &key)
{
    const QString pattern = key + QLatin1Char('=');
    for (qsizetype at = text.indexOf(pattern); at >= 0; at = text.indexOf(pattern, at + 1)) {
        if (!startsEntry(text, at))
            continue;
        const qsizetype begin = at + pattern.size();
        qsizetype end = text.indexOf(QLatin1Char(';'), begin);
        if (end < 0)
            end = text.size();
        return text.mid(begin, end - begin);
    }
    return std::nullopt;
}

QString readProjectValue(const QString &text, const QString &key)
{
    const std::optional<QString> value = findProjectValue(text, key);
    return value && !value->isEmpty() ? *value : QStringLiteral("0");
}

QString projectDecimal(double value)
{
    return QString::number(value, 'g', 6);
}

int projectInteger(const QString &value)
{
    bool ok = false;
    const int number = fileLocale().toInt(value.trimmed(), &ok);
    return ok ? number : 0;
}

double projectDouble(const QString &value)
{
    return projectNumber(value).value_or(0.0);
}

std::optional<double> projectNumber(const QString &value)
{
    bool ok = false;
    const double number = fileLocale().toDouble(value.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

void writeProjectEntry(QTextStream &out, const char *key, const QString &value)
{
    out << key << '=' << value << ";\n";
}

namespace {
// Each message once, the file's name standing on its own line.
const struct {
    ProjectFileError error;
    const char *text;
} fileMessages[] = {
    {ProjectFileError::OpenFailed,
     QT_TRANSLATE_NOOP("ProjectFile", "Impossible d'ouvrir le fichier\n%1")},
    {ProjectFileError::WriteFailed,
     QT_TRANSLATE_NOOP("ProjectFile", "Impossible d'écrire le fichier\n%1")},
    {ProjectFileError::NotRegularFile,
     QT_TRANSLATE_NOOP("ProjectFile",
                       "Le fichier\n%1\nn'est pas un fichier ordinaire (tube, socket ou "
                       "périphérique) : il n'est ni lu ni remplacé.")},
    {ProjectFileError::TooLarge,
     QT_TRANSLATE_NOOP("ProjectFile",
                       "Le fichier\n%1\ndépasse la taille maximale d'un projet (%2 Kio) : "
                       "ce n'est pas un projet.")},
    {ProjectFileError::OpenStream,
     QT_TRANSLATE_NOOP("ProjectFile",
                       "Le nom\n%1\ndésigne un flux déjà ouvert par le programme (sortie "
                       "standard, /dev/fd, /proc/…/fd) : il n'est pas remplacé par un "
                       "fichier.")},
};
const char resultsOpenMessage[] =
    QT_TRANSLATE_NOOP("ProjectFile", "Impossible d'ouvrir le fichier #4\n%1");

ProjectFileStatus failure(ProjectFileError error, const QString &reason = QString())
{
    return {error, reason};
}

QString directoryReason()
{
    return QCoreApplication::translate("ProjectFile", "c'est un dossier");
}

// Reads at most one byte past the limit, so that a file that is too large,
// or that grows while it is read, costs no more than that.
ProjectFileStatus readBounded(QFile &file, QByteArray *bytes)
{
    *bytes = file.read(projectSizeLimit + 1);
    if (file.error() != QFileDevice::NoError)
        return failure(ProjectFileError::OpenFailed, file.errorString());
    if (bytes->size() > projectSizeLimit) {
        bytes->clear();
        return failure(ProjectFileError::TooLarge);
    }
    return {};
}

#ifdef Q_OS_WIN
ProjectFileStatus checkFileType(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.isDir())
        return failure(ProjectFileError::OpenFailed, directoryReason());
    if (info.exists() && !info.isFile())
        return failure(ProjectFileError::NotRegularFile);
    return {};
}

ProjectFileStatus readProjectBytes(const QString &fileName, QByteArray *bytes)
{
    const ProjectFileStatus type = checkFileType(fileName);
    if (!type.ok())
        return type;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return failure(ProjectFileError::OpenFailed, file.errorString());
    return readBounded(file, bytes);
}

ProjectFileStatus replaceFile(const QString &fileName, const QByteArray &kept,
                              const QByteArray &entries)
{
    const ProjectFileStatus type = checkFileType(fileName);
    if (!type.ok())
        return type;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return failure(ProjectFileError::OpenFailed, file.errorString());
    // The kept bytes already hold the platform's line ends.
    file.setTextModeEnabled(false);
    file.write(kept);
    file.setTextModeEnabled(true);
    file.write(entries);
    // commit() may report success after a failed write: check before.
    if (!file.flush() || file.error() != QFileDevice::NoError || !file.commit())
        return failure(ProjectFileError::WriteFailed, file.errorString());
    return {};
}
#else
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

ProjectFileStatus systemFailure(ProjectFileError error)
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

ProjectFileStatus checkFileType(const struct stat &file)
{
    if (S_ISDIR(file.st_mode))
        return failure(ProjectFileError::OpenFailed, directoryReason());
    if (!S_ISREG(file.st_mode))
        return failure(ProjectFileError::NotRegularFile);
    return {};
}

ProjectFileStatus readProjectBytes(const QString &fileName, QByteArray *bytes)
{
    // A device is not even opened (opening some has effects of its own). The
    // open is non-blocking and its type checked again, so that a FIFO put in
    // place meanwhile is refused at once too.
    const QByteArray path = QFile::encodeName(fileName);
    struct stat info;
    if (::stat(path.constData(), &info) == 0 && !S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
        return failure(ProjectFileError::NotRegularFile);
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return systemFailure(ProjectFileError::OpenFailed);
    QFile file;
    file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (::fstat(descriptor, &info) != 0)
        return systemFailure(ProjectFileError::OpenFailed);
    const ProjectFileStatus type = checkFileType(info);
    return type.ok() ? readBounded(file, bytes) : type;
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
ProjectFileStatus writeTemporary(const QByteArray &path, const QByteArray &bytes,
                                 const struct stat *previous, QByteArray *temporary)
{
    const int descriptor = createTemporary(path, temporary);
    if (descriptor < 0)
        return systemFailure(ProjectFileError::OpenFailed);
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
        return failure(ProjectFileError::WriteFailed, systemReason(reported));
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

// Every name of a file with several hard links must see the new project, so
// it is written in place; its old content waits in a copy on disk until the
// new one is, and is put back if writing fails.
ProjectFileStatus overwriteInPlace(const QByteArray &path, const QByteArray &bytes)
{
    const int descriptor = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return systemFailure(ProjectFileError::OpenFailed);
    QFile file;
    file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    struct stat info;
    if (::fstat(descriptor, &info) != 0)
        return systemFailure(ProjectFileError::OpenFailed);
    ProjectFileStatus status = checkFileType(info);
    QByteArray old;
    if (status.ok())
        status = readBounded(file, &old);
    QByteArray copy;
    if (status.ok())
        status = writeTemporary(path, old, &info, &copy); // as private as the file
    if (!status.ok())
        return status;
    if (replaceContent(descriptor, bytes)) {
        ::unlink(copy.constData());
        return {};
    }
    status = systemFailure(ProjectFileError::WriteFailed);
    if (replaceContent(descriptor, old))
        ::unlink(copy.constData());
    else
        status.reason +=
            QCoreApplication::translate("ProjectFile", " ; l'ancien contenu est gardé dans %1")
                .arg(QFile::decodeName(copy));
    return status;
}

ProjectFileStatus replaceFile(const QString &fileName, const QByteArray &kept,
                              const QByteArray &entries)
{
    const QByteArray path = QFile::encodeName(fileName);
    if (namesDescriptor(path))
        return failure(ProjectFileError::OpenStream);
    struct stat previous;
    const bool exists = ::stat(path.constData(), &previous) == 0;
    if (!exists && errno != ENOENT)
        return systemFailure(ProjectFileError::OpenFailed);
    if (exists) {
        const ProjectFileStatus type = checkFileType(previous);
        if (!type.ok())
            return type;
        if (isStandardStreamFile(previous))
            return failure(ProjectFileError::OpenStream);
    }
    const QByteArray bytes = kept + entries;
    if (exists && previous.st_nlink > 1)
        return overwriteInPlace(path, bytes);

    // A symbolic link stays a link: the file it leads to is replaced.
    const QByteArray target = exists ? realPath(path) : path;
    if (target.isEmpty())
        return systemFailure(ProjectFileError::OpenFailed);
    QByteArray temporary;
    const ProjectFileStatus written =
        writeTemporary(target, bytes, exists ? &previous : nullptr, &temporary);
    if (!written.ok())
        return written;
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const ProjectFileStatus renamed = systemFailure(ProjectFileError::WriteFailed);
        ::unlink(temporary.constData());
        return renamed;
    }
    syncDirectory(target);
    return {};
}
#endif
} // namespace

QString projectText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes.constData(), int(bytes.size()));
}

ProjectRead readProjectFile(const QString &fileName)
{
    ProjectRead read;
    QByteArray bytes;
    read.status = readProjectBytes(fileName, &bytes);
    read.text = projectText(bytes);
    return read;
}

ProjectFileStatus writeProjectFile(const QString &fileName,
                                   const std::function<void(QTextStream &)> &writeEntries,
                                   ProjectWriteMode mode)
{
    // The whole content is built first: the disk sees it complete or not at all.
    QByteArray entries;
    {
        QTextStream out(&entries, QIODevice::WriteOnly);
        writeEntries(out);
    }
    QByteArray kept;
    if (mode == ProjectWriteMode::Append && QFile::exists(fileName)) {
        const ProjectFileStatus read = readProjectBytes(fileName, &kept);
        if (!read.ok())
            return read;
    }
    return replaceFile(fileName, kept, entries);
}

ProjectFileStatus writeWholeFile(const QString &fileName, const QByteArray &bytes)
{
    return replaceFile(fileName, QByteArray(), bytes);
}

QString projectFileMessage(ProjectFileError error, const QString &fileName, ProjectSection section)
{
    if (section == ProjectSection::Results && error == ProjectFileError::OpenFailed)
        return QCoreApplication::translate("ProjectFile", resultsOpenMessage).arg(fileName);
    for (const auto &message : fileMessages) {
        if (message.error != error)
            continue;
        const QString text = QCoreApplication::translate("ProjectFile", message.text);
        if (error == ProjectFileError::TooLarge)
            return text.arg(fileName, QString::number(projectSizeLimit / 1024));
        return text.arg(fileName);
    }
    return QString();
}

QString projectFileFailure(const ProjectFileStatus &status, const QString &fileName)
{
    QString message = projectFileMessage(status.error, fileName);
    if (!status.reason.isEmpty())
        message += QLatin1Char('\n') + status.reason;
    return message;
}
