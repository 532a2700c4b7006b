#ifndef DESIGNSETTINGSWINDOW_H
#define DESIGNSETTINGSWINDOW_H

#include "designsettingsfile.h"

#include <QWidget>

class Reducer;

// The design settings of the engine, one editor per row of the settings
// table; each change goes to the engine at once, and the window follows the
// engine's settings when a project load changes them.
class DesignSettingsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit DesignSettingsWindow(Reducer &reducer, QWidget *parent = nullptr);

    // The editor of a setting, named after its key: "dsb_bendingSafetyMin", "cmb_ropeCore".
    static QString editorName(const DesignSetting &row);

public slots:
    // Shows the engine's settings.
    void refresh();
    void restoreDefaults();

private:
    void edited(const DesignSetting &row, double value);
    QWidget *editor(const DesignSetting &row) const;

    Reducer &reducer;
};

#endif // DESIGNSETTINGSWINDOW_H
