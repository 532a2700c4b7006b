#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installQtTranslations(QCoreApplication &application)
{
    const QLocale locale;
    if (locale.language() != QLocale::French)
        return false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString qtDirectory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString qtDirectory = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    // A program deployed with its Qt libraries carries them beside itself.
    const QString directories[] = {qtDirectory, QCoreApplication::applicationDirPath() +
                                                    QLatin1String("/translations")};
    auto *translator = new QTranslator(&application);
    for (const QString &directory : directories) {
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), directory))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}
