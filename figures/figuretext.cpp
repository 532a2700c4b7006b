#include "figuretext.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

QString figureCaption(const char *caption)
{
    return QCoreApplication::translate("Figures", caption);
}

QString captionWithUnit(const char *caption, const char *unit)
{
    const QString text = figureCaption(caption);
    return *unit ? QStringLiteral("%1 (%2)").arg(text, QString::fromUtf8(unit)) : text;
}

QString gapWord(FigureGap gap)
{
    switch (gap) {
    case FigureGap::OutsideLewisTable:
        return figureCaption(QT_TRANSLATE_NOOP("Figures", "hors table"));
    case FigureGap::OutsideKeywayTable:
        return figureCaption(QT_TRANSLATE_NOOP("Figures", "—"));
    case FigureGap::None:
        break;
    }
    return QString();
}

QString undefinedWord()
{
    return figureCaption(QT_TRANSLATE_NOOP("Figures", "non défini"));
}

QString figureText(double value, int decimals, FigureGap gap)
{
    if (gap != FigureGap::None)
        return gapWord(gap);
    if (!std::isfinite(value))
        return undefinedWord();
    QString text = fixed(value, decimals);
    // A figure that rounds to zero has no sign: a shift of -8e-15 is 0.0000, which
    // "-0.0000" would call negative.
    if (text.startsWith(QLatin1Char('-')) &&
        std::all_of(text.cbegin() + 1, text.cend(),
                    [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); }))
        text.remove(0, 1);
    return text;
}

QString shortFigureText(double value)
{
    return std::isfinite(value) ? QString::number(value) : undefinedWord();
}

QString verdictWord(CheckStatus status)
{
    switch (status) {
    case CheckStatus::Pass:
        return figureCaption(QT_TRANSLATE_NOOP("Figures", "conforme"));
    case CheckStatus::Warning:
        return figureCaption(QT_TRANSLATE_NOOP("Figures", "avertissement"));
    case CheckStatus::Fail:
        return figureCaption(QT_TRANSLATE_NOOP("Figures", "non conforme"));
    case CheckStatus::Unchecked:
        break;
    }
    return figureCaption(QT_TRANSLATE_NOOP("Figures", "non vérifié"));
}
