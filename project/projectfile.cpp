#include "projectfile.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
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

const std::array<ProjectInput, projectInputCount> projectInputs = {{
    {"motorPwr", "sb_motorPwr", ProjectValueKind::Integer, 0, 5000, 0},
    {"motorSpeed", "sb_motorSpeed", ProjectValueKind::Integer, 0, 10000, 0},
    {"loadMass", "dsb_loadMass", ProjectValueKind::Decimal, 0, 100000, 1},
    {"safetyCoef", "dsb_safetyCoef", ProjectValueKind::Decimal, 0, 99.99, 2},
    {"loadHeight", "dsb_loadHeight", ProjectValueKind::Decimal, 0, 1000, 2},
    {"cableDiam", "dsb_cableDiam", ProjectValueKind::Decimal, 0, 100, 1},
    {"spoolWidth", "dsb_spoolWidth", ProjectValueKind::Decimal, 0, 1000, 1},
    {"spoolDiam", "dsb_spoolDiam", ProjectValueKind::Decimal, 0, 100000, 1},
    {"minZ", "sb_minZ", ProjectValueKind::Integer, 0, 1000, 0},
    {"maxZ", "sb_maxZ", ProjectValueKind::Integer, 0, 1000, 0},
    {"minModule", "dsb_minModule", ProjectValueKind::Decimal, 0.5, 99.99, 2},
    {"maxModule", "dsb_maxModule", ProjectValueKind::Decimal, 0.5, 99.99, 2},
    {"moduleStep", "dsb_moduleStep", ProjectValueKind::Decimal, 0, 99.99, 2},
    {"rpeMat", "sb_rpeMat", ProjectValueKind::Integer, 0, 5000, 0},
    {"considerGearsAlignTolerance", "cb_gearsAlignTolerance", ProjectValueKind::Flag, 0, 1, 0},
    {"gearsAlignTolerance", "dsb_gearsAlignTolerance", ProjectValueKind::Decimal, 0, 99.99, 2},
    {"motorAxisDiam", "dsb_motorAxisDiam", ProjectValueKind::Decimal, 0, 65, 2},
    {"lsDiam", "dsb_lsDiam", ProjectValueKind::Decimal, 0, 65, 2},
    {"wAxisDiam", "dsb_wAxisDiam", ProjectValueKind::Decimal, 0, 65, 2},
    {"veGears_Z1", "sb_veGears_Z1", ProjectValueKind::Integer, 0, 99999, 0},
    {"veGears_Z2", "sb_veGears_Z2", ProjectValueKind::Integer, 0, 999999, 0},
    {"veGears_Z3", "sb_veGears_Z3", ProjectValueKind::Integer, 0, 999999, 0},
    {"veGears_Z4", "sb_veGears_Z4", ProjectValueKind::Integer, 0, 999999, 0},
}};

double readProjectInput(const QString &text, const ProjectInput &input)
{
    const QString value = readProjectValue(text, QLatin1String(input.key));
    switch (input.kind) {
    case ProjectValueKind::Decimal:
        return projectDouble(value);
    case ProjectValueKind::Flag:
        return projectInteger(value) != 0 ? 1 : 0;
    case ProjectValueKind::Integer:
        break;
    }
    return projectInteger(value);
}

double boundProjectInput(const ProjectInput &input, double value)
{
    // A decimal spin box rounds to its decimals first (the exact binary value,
    // halves away from zero), then clamps to its range.
    if (input.kind == ProjectValueKind::Decimal)
        value = QString::number(value, 'f', input.decimals).toDouble();
    return std::clamp(value, input.minimum, input.maximum);
}

double projectInputValue(const ProjectInputValues &values, const char *key)
{
    const auto row =
        std::find_if(projectInputs.begin(), projectInputs.end(),
                     [key](const ProjectInput &input) { return qstrcmp(input.key, key) == 0; });
    Q_ASSERT(row != projectInputs.end());
    return values[std::size_t(row - projectInputs.begin())];
}

ProjectInputValues loadProjectInputs(const QString &text)
{
    ProjectInputValues values{};
    for (int i = 0; i < projectInputCount; ++i)
        values[i] = boundProjectInput(projectInputs[i], readProjectInput(text, projectInputs[i]));
    return values;
}

void writeProjectInputs(QTextStream &out, const ProjectInputValues &values)
{
    for (int i = 0; i < projectInputCount; ++i) {
        const ProjectInput &input = projectInputs[i];
        const QString value = input.kind == ProjectValueKind::Decimal
                                  ? projectDecimal(values[i])
                                  : QString::number(qint64(values[i]));
        writeProjectEntry(out, input.key, value);
    }
}
