#ifndef QTTRANSLATIONS_H
#define QTTRANSLATIONS_H

class QCoreApplication;

// Qt's own texts (dialog buttons, file dialogs, the command-line parser's
// help) in French when the locale is French, like the program's own texts.
// Returns whether a translation was installed.
bool installQtTranslations(QCoreApplication &application);

#endif // QTTRANSLATIONS_H
