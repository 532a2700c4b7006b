#include "figuretext.h"

#include <QCoreApplication>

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
    return fixed(value, decimals);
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
