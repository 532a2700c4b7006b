#include "checkfigures.h"

#include "figuretext.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace {
const CheckFigure checkFigures[] = {
    {"ratio", QT_TRANSLATE_NOOP("Checks", "Rapport obtenu q au plus égal au rapport requis R"), "",
     6},
    {"bending", QT_TRANSLATE_NOOP("Checks", "Flexion de la roue %1 (Rpe/σF)"), "", 2},
};

const struct {
    const char *code;
    const char *text;
} checkReasons[] = {
    {"outsideLewisTable", QT_TRANSLATE_NOOP("Checks", "facteur de Lewis hors table (moins de 12 "
                                                      "dents)")},
};

QString checksText(const char *text)
{
    return QCoreApplication::translate("Checks", text);
}

// The key without its trailing gear or stage number, and that number.
QString kindOf(const QString &key, QString *number = nullptr)
{
    int digits = int(key.size());
    while (digits > 0 && key.at(digits - 1).isDigit())
        --digits;
    if (number)
        *number = key.mid(digits);
    return key.left(digits);
}

int decimalsOf(const DesignCheck &check)
{
    const CheckFigure *figure = checkFigure(check.key);
    return figure ? figure->decimals : 2;
}
} // namespace

const CheckFigure *checkFigure(const QString &key)
{
    const auto matches = [&key](const CheckFigure &row) {
        return key == QLatin1String(row.key) || kindOf(key) == QLatin1String(row.key);
    };
    const auto row = std::find_if(std::begin(checkFigures), std::end(checkFigures), matches);
    return row == std::end(checkFigures) ? nullptr : &*row;
}

QString checkCaption(const DesignCheck &check)
{
    const CheckFigure *figure = checkFigure(check.key);
    if (!figure)
        return check.key;
    const QString caption = checksText(figure->caption);
    QString number;
    kindOf(check.key, &number);
    return caption.contains(QLatin1String("%1")) ? caption.arg(number) : caption;
}

QString checkUnit(const DesignCheck &check)
{
    const CheckFigure *figure = checkFigure(check.key);
    return figure ? QString::fromUtf8(figure->unit) : QString();
}

QString checkValueText(const DesignCheck &check)
{
    return figureText(check.value, decimalsOf(check));
}

QString checkLimitText(const DesignCheck &check)
{
    return figureText(check.limit, decimalsOf(check));
}

QString checkReasonText(const DesignCheck &check)
{
    if (check.reason.isEmpty())
        return QString();
    const auto row = std::find_if(
        std::begin(checkReasons), std::end(checkReasons),
        [&check](const auto &reason) { return check.reason == QLatin1String(reason.code); });
    if (row == std::end(checkReasons))
        return check.reason;
    const QString text = checksText(row->text);
    return text.contains(QLatin1String("%1")) ? text.arg(figureText(check.detail, 3)) : text;
}
