#include "projectsections.h"

#include "projectfile.h"

#include <QTextStream>

#include <algorithm>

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

ProjectInputValues loadProjectInputs(const QString &text)
{
    ProjectInputValues values;
    for (const ProjectInput &input : projectInputs)
        input.field.set(values, boundProjectInput(input, readProjectInput(text, input)));
    return values;
}

void writeProjectInputs(QTextStream &out, const ProjectInputValues &values)
{
    for (const ProjectInput &input : projectInputs) {
        const double value = input.field.get(values);
        writeProjectEntry(out, input.key,
                          input.kind == ProjectValueKind::Decimal ? projectDecimal(value)
                                                                  : QString::number(qint64(value)));
    }
}

void writeProjectResults(QTextStream &out, const GearSet &set)
{
    for (const ProjectResult &result : projectResults) {
        const double value = result.field.get(set);
        writeProjectEntry(out, result.key,
                          result.field.toothCount ? QString::number(int(value))
                                                  : projectDecimal(value));
    }
}

GearSet readProjectResults(const QString &text)
{
    GearSet set;
    for (const ProjectResult &result : projectResults) {
        const QString value = readProjectValue(text, QLatin1String(result.key));
        result.field.set(set,
                         result.field.toothCount ? projectInteger(value) : projectDouble(value));
    }
    return set;
}
