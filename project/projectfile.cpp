#include "projectfile.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

#include <cmath>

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

QString readProjectValue(const QString &text, const QString &key)
{
    const QString pattern = key + QLatin1Char('=');
    for (qsizetype at = text.indexOf(pattern); at >= 0; at = text.indexOf(pattern, at + 1)) {
        if (!startsEntry(text, at))
            continue;
        const qsizetype begin = at + pattern.size();
        qsizetype end = text.indexOf(QLatin1Char(';'), begin);
        if (end < 0)
            end = text.size();
        if (end == begin)
            break;
        return text.mid(begin, end - begin);
    }
    return QStringLiteral("0");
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
    bool ok = false;
    const double number = fileLocale().toDouble(value.trimmed(), &ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

void writeProjectEntry(QTextStream &out, const char *key, const QString &value)
{
    out << key << '=' << value << ";\n";
}

bool readProjectFile(const QString &fileName, QString *text, QString *reason)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    *text = QString::fromUtf8(file.readAll());
    return true;
}

ProjectWrite writeProjectFile(const QString &fileName,
                              const std::function<void(QTextStream &)> &writeEntries,
                              ProjectWriteMode mode, QString *reason)
{
    const auto fail = [reason](ProjectWrite failure, const QFileDevice &file) {
        if (reason)
            *reason = file.errorString();
        return failure;
    };

    QByteArray kept;
    if (mode == ProjectWriteMode::Append && QFile::exists(fileName)) {
        QFile previous(fileName);
        if (!previous.open(QIODevice::ReadOnly))
            return fail(ProjectWrite::OpenFailed, previous);
        kept = previous.readAll();
    }

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail(ProjectWrite::OpenFailed, file);
    // The kept bytes already hold the platform's line ends.
    file.setTextModeEnabled(false);
    file.write(kept);
    file.setTextModeEnabled(true);
    QTextStream out(&file);
    writeEntries(out);
    out.flush();
    // A failed write only shows once the buffers reach the disk, and commit()
    // may still report success then: flush and check before replacing. A save
    // file destroyed without commit() discards its temporary file.
    if (out.status() != QTextStream::Ok || !file.flush() || file.error() != QFileDevice::NoError)
        return fail(ProjectWrite::WriteFailed, file);
    return file.commit() ? ProjectWrite::Written : fail(ProjectWrite::WriteFailed, file);
}
