#include "mainwindow.h"

#include "alternativeswindow.h"
#include "analysiswindow.h"
#include "checkfigures.h"
#include "designsettingswindow.h"
#include "figuretables.h"
#include "fontconfiguration.h"
#include "reportpreview.h"
#include "savefiledialog.h"
#include "screenfit.h"
#include "settingfigures.h"
#include "spinboxinput.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTextStream>
#include <QtPlugin>

#include <algorithm>
#include <utility>

// The form's window icon, the 1000 x 902 picture, is then taken at a theme size that fits,
// decoded only when shown (pictureicon.h).
Q_IMPORT_PLUGIN(PictureIconPlugin)

namespace {
// As the application object is made, before the window asks for its first font; a program
// without a display (the help, the version) reads no fonts.
void loadWindowFonts()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        loadFontConfiguration();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(loadWindowFonts)

namespace {
// The slots that a change of an input of each tab runs; the verification tab
// has whole tooth counts only.
struct InputSlots {
    void (MainWindow::*count)(int);
    void (MainWindow::*decimal)(double);
};

InputSlots inputSlots(InputSection section)
{
    switch (section) {
    case InputSection::Power:
        return {qOverload<int>(&MainWindow::actPwrResult),
                qOverload<double>(&MainWindow::actPwrResult)};
    case InputSection::GearSearch:
        return {qOverload<int>(&MainWindow::actGearsParams),
                qOverload<double>(&MainWindow::actGearsParams)};
    case InputSection::Verification:
        break;
    }
    return {&MainWindow::updateVerifGearsInput, nullptr};
}

// A command of the menu "Outils".
struct ToolCommand {
    const char *text; // with its mnemonic
    const char *objectName;
    void (MainWindow::*run)();
    const char *shortcut = nullptr; // in QKeySequence's portable text
};

// The commands' shortcuts work whatever widget has the focus, in every window of the program: a
// line edit (a spin box's) would otherwise claim Ctrl+E as "end of line" before any shortcut.
class ToolShortcuts : public QObject
{
public:
    ToolShortcuts(QList<QAction *> actions, QObject *parent)
        : QObject(parent), actions(std::move(actions))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(static_cast<int>(key->modifiers()) | key->key());
        // Left unaccepted, the override lets the shortcut run.
        return std::any_of(actions.begin(), actions.end(), [&](const QAction *action) {
            return !action->shortcut().isEmpty() && action->shortcut() == pressed;
        });
    }

private:
    QList<QAction *> actions;
};

// A further window, shown again in front if it is already open.
void bringToFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

// What QStatusBar leaves on either side of its message (6 and 12 px), with its size grip.
constexpr int statusMessageMargins = 40; // [px]

const char passStyle[] = "font-weight:bold;color:rgb(0,255,0)";
const char failStyle[] = "font-weight:bold;color:rgb(255,0,0)";

void showFileError(QWidget *parent, const QString &message)
{
    QMessageBox::critical(parent, QStringLiteral("Erreur"), message, QMessageBox::Ok,
                          QMessageBox::NoButton);
}

// A save that the file's other names did not follow is said once.
void showFileNotice(QWidget *parent, const FileStatus &written, const QString &fileName)
{
    const QString notice = fileNotice(written, fileName);
    if (!notice.isEmpty())
        QMessageBox::information(parent, QStringLiteral("Enregistrement"), notice);
}

// Value labels are named "lbl_", their captions "lbl_disp_".
bool isValueLabel(const QLabel &label)
{
    const QString name = label.objectName();
    return name.startsWith(QLatin1String("lbl_")) && !name.startsWith(QLatin1String("lbl_disp_"));
}

QString projectFilter()
{
    return QStringLiteral("Fichier de calcul d'engrenage (*") + QLatin1String(projectExtension) +
           QLatin1Char(')');
}
} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    // Looked up once: each input and figure is found by name many times.
    for (QWidget *widget : findChildren<QWidget *>())
        formWidgets.insert(widget->objectName(), widget);
    // Styled now rather than at the first show: the sizes measured below then hold, and the
    // text of the many labels is laid out once instead of again after polishing.
    ensurePolished();
    // The form as built, made easier to use: typing help on the inputs,
    // pages that scroll, results that can be copied, a size the screen holds.
    installSpinBoxInput(this);
    scrollTabPages(ui->tabWidget);
    // Where the screen has room, the window opens as large as its pages ask,
    // as it did before they could scroll.
    resize(size().expandedTo(sizeHint()));
    fitToAvailableScreen(this);

    connectInputs(InputSection::Power);
    actPwrResult(0);

    connectInputs(InputSection::GearSearch);
    ui->pb_startGearsCalc->setShortcut(QKeySequence(Qt::Key_Return));

    connect(&reducer, &Reducer::update_PB_gearsCalcRange, this,
            &MainWindow::update_PB_gearsCalcRange);
    connect(&reducer, &Reducer::update_PB_gearsCalcValue, ui->PB_gearsCalcProgression,
            &QProgressBar::setValue);
    connect(&reducer, &Reducer::actGearsResult, this, &MainWindow::actGearsResult);
    connect(&reducer, &Reducer::gearsCalcEnded, this, &MainWindow::gearsCalcEnded);
    connect(&reducer, &Reducer::actVerifGearsExpectedValues, this,
            &MainWindow::actVerifGearsExpectedValues);
    connect(&reducer, &Reducer::actVerifGearsGotValues, this, &MainWindow::actVerifGearsGotValues);
    // The engine has no window of its own: its file errors stand on their own.
    connect(&reducer, &Reducer::projectFileError, this,
            [](const QString &message) { showFileError(nullptr, message); });
    // The rest of the project is loaded; only these settings kept their default.
    connect(&reducer, &Reducer::designSettingsRejected, this,
            [this](const QVector<RejectedDesignSetting> &rejected) {
                QMessageBox::warning(this, tr("Paramètres de conception"),
                                     rejectedSettingsMessage(rejected));
            });
    // Kept for the next save, whatever wrote them: said once, on the load.
    connect(&reducer, &Reducer::unknownEntriesKept, this, [this](const QStringList &keys) {
        QMessageBox::warning(this, tr("Projet"), unknownEntriesMessage(keys));
    });

    connectInputs(InputSection::Verification);

    actGearsParams(0);
    // Made selectable once they hold their first figures: the text each one lays out
    // for selection is then set once.
    for (QLabel *label : findChildren<QLabel *>()) {
        if (isValueLabel(*label))
            label->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    }

    // The window's own commands, in their order in the menu.
    const ToolCommand toolCommands[] = {
        {QT_TR_NOOP("&Analyse du jeu d'engrenages…"), "actionAnalyse_du_jeu_d_engrenages",
         &MainWindow::showAnalysisWindow},
        {QT_TR_NOOP("&Variantes…"), "actionVariantes", &MainWindow::showAlternatives},
        {QT_TR_NOOP("&Paramètres de conception…"), "actionParametres_de_conception",
         &MainWindow::showDesignSettings},
        {QT_TR_NOOP("&Exporter le rapport…"), "actionExporter_le_rapport",
         &MainWindow::exportReport, "Ctrl+E"},
        {QT_TR_NOOP("&Imprimer…"), "actionImprimer", &MainWindow::previewReport, "Ctrl+P"},
    };
    QList<QAction *> shortcutActions;
    for (const ToolCommand &command : toolCommands) {
        QAction *action = toolsMenu()->addAction(tr(command.text));
        action->setObjectName(QLatin1String(command.objectName));
        if (command.shortcut) {
            action->setShortcut(QKeySequence(QLatin1String(command.shortcut)));
            action->setShortcutContext(Qt::ApplicationShortcut);
            shortcutActions << action;
        }
        connect(action, &QAction::triggered, this, command.run);
    }
    new ToolShortcuts(shortcutActions, this);
    // "Fichiers" keeps its title as it stands, with no mnemonic marker: Alt+F opens it all the
    // same, as Alt+O opens "Outils".
    auto *openFiles = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this);
    connect(openFiles, &QShortcut::activated, this,
            [this] { ui->menubar->setActiveAction(ui->menuFichiers->menuAction()); });

    const QString startupProject = QStringLiteral("default") + QLatin1String(projectExtension);
    if (QFile::exists(startupProject))
        loadAllProject(startupProject);
}

MainWindow::~MainWindow()
{
    // Before the engine they call goes.
    delete alternativesWindow;
    delete reportPreview;
    delete ui;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    reducer.stopGearsCalc();
    if (alternativesWindow)
        alternativesWindow->close();
    if (reportPreview)
        reportPreview->close();
    QMainWindow::closeEvent(event);
}

QWidget *MainWindow::inputWidget(const ProjectInput &input) const
{
    return formWidgets.value(QLatin1String(input.widget));
}

// A figure's value label is named after its key: lbl_mSPwr, lbl_totalReduc.
void MainWindow::showFigure(const QString &key, double value, int decimals)
{
    qobject_cast<QLabel *>(formWidgets.value(QLatin1String("lbl_") + key))
        ->setText(fixed(value, decimals));
}

void MainWindow::connectInputs(InputSection section)
{
    const InputSlots changed = inputSlots(section);
    for (const ProjectInput &input : projectInputs) {
        if (input.field.section != section)
            continue;
        QWidget *widget = inputWidget(input);
        switch (input.kind) {
        case ProjectValueKind::Integer:
            connect(static_cast<QSpinBox *>(widget), qOverload<int>(&QSpinBox::valueChanged), this,
                    changed.count);
            break;
        case ProjectValueKind::Decimal:
            connect(static_cast<QDoubleSpinBox *>(widget),
                    qOverload<double>(&QDoubleSpinBox::valueChanged), this, changed.decimal);
            break;
        case ProjectValueKind::Flag:
            connect(static_cast<QCheckBox *>(widget), &QCheckBox::stateChanged, this,
                    changed.count);
            break;
        }
    }
}

ProjectInputValues MainWindow::inputValues() const
{
    ProjectInputValues values;
    for (const ProjectInput &input : projectInputs) {
        QWidget *widget = inputWidget(input);
        switch (input.kind) {
        case ProjectValueKind::Integer:
            input.field.set(values, static_cast<QSpinBox *>(widget)->value());
            break;
        case ProjectValueKind::Decimal:
            input.field.set(values, static_cast<QDoubleSpinBox *>(widget)->value());
            break;
        case ProjectValueKind::Flag:
            input.field.set(values, static_cast<QCheckBox *>(widget)->isChecked() ? 1 : 0);
            break;
        }
    }
    return values;
}

void MainWindow::actPwrResult(int)
{
    reducer.calcPower(inputValues().power);
    const PowerChain chain = reducer.powerChain();
    for (const PowerShaft &shaft : powerShafts) {
        for (const auto &figure : shaftPowerFigures)
            showFigure(shaftFigureKey(shaft, figure), chain.*shaft.figures.*figure.value,
                       figure.decimals);
    }
    for (const auto &figure : chainFigures)
        showFigure(QLatin1String(figure.key), chain.*figure.value, figure.decimals);
    updateVerifGearsInput(0);
}

void MainWindow::actPwrResult(double useless)
{
    actPwrResult(int(useless));
}

void MainWindow::actGearsParams(int)
{
    reducer.actGearsInput(inputValues().gearSearch);
}

void MainWindow::actGearsParams(double useless)
{
    actGearsParams(int(useless));
}

void MainWindow::update_PB_gearsCalcRange(int min, int max)
{
    ui->PB_gearsCalcProgression->setRange(min, max);
}

void MainWindow::actGearsResult(int Z1, int Z2, int Z3, int Z4, double m1, double m2, double minM1,
                                double minM2, double b12, double b34, double calculatedReducRatio,
                                double r1, double r2, double r3, double r4)
{
    const GearSet set = Reducer::announcedGearSet(Z1, Z2, Z3, Z4, m1, m2, minM1, minM2, b12, b34,
                                                  calculatedReducRatio, r1, r2, r3, r4);
    for (const GearSetFigure &figure : gearSetFigures) {
        if (figure.tabLabel)
            showFigure(QLatin1String(figure.tabLabel), figure.field.get(set), figure.tabDecimals);
    }
}

QMenu *MainWindow::toolsMenu()
{
    if (!tools)
        tools = ui->menubar->addMenu(tr("&Outils"));
    return tools;
}

void MainWindow::showDesignSettings()
{
    if (!designSettingsWindow)
        designSettingsWindow = new DesignSettingsWindow(reducer, this);
    bringToFront(designSettingsWindow);
}

void MainWindow::showAnalysisWindow()
{
    if (!analysisWindow)
        analysisWindow = new AnalysisWindow(reducer, this);
    bringToFront(analysisWindow);
}

void MainWindow::setGearsInputsLocked(bool locked)
{
    // The start button first, then the search's inputs in table order.
    ui->pb_startGearsCalc->setDisabled(locked);
    for (const ProjectInput &input : projectInputs) {
        if (lockedBySearch(input))
            inputWidget(input)->setDisabled(locked);
    }
}

void MainWindow::gearsCalcEnded()
{
    setGearsInputsLocked(false);
    // The search for conforming sets says what it found, or that none conforms, until the next
    // search; the search of the criteria leaves the window as it always was.
    const GearSetOrigin origin = reducer.gearSetOrigin();
    if (origin.conforming)
        showStatusMessage(gearSetOriginText(origin), 0);
    else if (auto *bar = findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
        bar->clearMessage();
}

void MainWindow::on_pb_startGearsCalc_clicked()
{
    setGearsInputsLocked(true);
    reducer.calcGears();
    updateVerifGearsInput(0);
}

void MainWindow::actVerifGearsExpectedValues(double alignTolerance, double reducRatio)
{
    ui->lbl_veGears_expectedAlignTolerance->setText(fixed(alignTolerance, 2));
    ui->lbl_veGears_expectedReducRatio->setText(fixed(reducRatio, 5));
}

void MainWindow::actVerifGearsGotValues(double alignTolerance, double reducRatio,
                                        bool alignToleranceOK, bool reducRatioOk)
{
    ui->lbl_veGears_GotAlignTolerance->setText(fixed(alignTolerance, 2));
    ui->lbl_veGears_gotReducRatio->setText(fixed(reducRatio, 5));
    ui->lbl_veGears_GotAlignTolerance->setStyleSheet(alignToleranceOK ? passStyle : failStyle);
    ui->lbl_veGears_gotReducRatio->setStyleSheet(reducRatioOk ? passStyle : failStyle);
}

void MainWindow::updateVerifGearsInput(int)
{
    reducer.actVerifGearsInput(inputValues().typedGears);
}

void MainWindow::showSaveFailure(const FileStatus &written, const QString &fileName)
{
    if (!written.ok())
        showFileError(this, projectFileFailure(written, fileName));
    else
        showFileNotice(this, written, fileName);
}

void MainWindow::saveProjectInput(QString saveName)
{
    const ProjectInputValues values = inputValues();
    showSaveFailure(writeProjectFile(
                        saveName, [&](QTextStream &out) { writeProjectInputs(out, values); },
                        ProjectWriteMode::Replace),
                    saveName);
}

void MainWindow::loadProjectInput(QString saveName)
{
    loadProjectInputFrom(readProjectFile(saveName), saveName);
}

void MainWindow::loadProjectInputFrom(const ProjectRead &read, const QString &fileName)
{
    if (!read.status.ok()) {
        showFileError(this, projectFileMessage(read.status, fileName));
        return;
    }
    projectFile = fileName;
    // Each widget applies its own range and decimals, and its change signal
    // recomputes whatever the value feeds.
    for (const ProjectInput &input : projectInputs) {
        const double value = readProjectInput(read.text, input);
        QWidget *widget = inputWidget(input);
        switch (input.kind) {
        case ProjectValueKind::Integer:
            static_cast<QSpinBox *>(widget)->setValue(int(value));
            break;
        case ProjectValueKind::Decimal:
            static_cast<QDoubleSpinBox *>(widget)->setValue(value);
            break;
        case ProjectValueKind::Flag:
            static_cast<QCheckBox *>(widget)->setChecked(value != 0);
            break;
        }
    }
}

// Both sections go into one save, so the file on disk is always either the
// previous project or the whole new one.
void MainWindow::saveAllProject(QString fileName)
{
    const FileStatus written = reducer.saveProject(fileName, inputValues());
    if (written.ok())
        projectFile = fileName;
    showSaveFailure(written, fileName);
}

// One read for both sections: a save by someone else in between cannot give
// the inputs of one version with the results of another.
void MainWindow::loadAllProject(QString fileName)
{
    const ProjectRead read = readProjectFile(fileName);
    loadProjectInputFrom(read, fileName);
    reducer.loadProjectOutputFrom(read, fileName);
}

void MainWindow::showAlternatives()
{
    if (!alternativesWindow) {
        alternativesWindow = new AlternativesWindow(reducer, this);
        connect(alternativesWindow, &AlternativesWindow::gearSetChosen, this,
                &MainWindow::useGearSet);
    }
    bringToFront(alternativesWindow);
}

void MainWindow::useGearSet(const GearSet &set, int rank)
{
    reducer.useAlternative(set, rank);
    // The four counts are verified once, together, with the modules of the set now in use:
    // one box at a time would verify three mixed sets first.
    const std::pair<QSpinBox *, int> counts[] = {{ui->sb_veGears_Z1, set.Z1},
                                                 {ui->sb_veGears_Z2, set.Z2},
                                                 {ui->sb_veGears_Z3, set.Z3},
                                                 {ui->sb_veGears_Z4, set.Z4}};
    for (const auto &count : counts) {
        const QSignalBlocker quiet(count.first);
        count.first->setValue(count.second);
    }
    updateVerifGearsInput(0);
    showStatusMessage(
        tr("Variante n° %1 retenue comme meilleur jeu : Z1 = %2, Z2 = %3, Z3 = %4, Z4 = %5, "
           "m1 = %6 mm, m2 = %7 mm ; l'onglet de vérification la contrôle.")
            .arg(rank)
            .arg(set.Z1)
            .arg(set.Z2)
            .arg(set.Z3)
            .arg(set.Z4)
            .arg(fixed(set.m1, 2), fixed(set.m2, 2)));
}

// The status bar is made on first use: until then the window is its form alone. It then grows
// the window by its height where the screen has room, so that the form keeps all of its own and
// its progress bar stays in sight. A message wider than the bar is cut with an ellipsis, and
// given whole on hovering.
void MainWindow::showStatusMessage(const QString &text, int timeout)
{
    const bool first = !findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
    QStatusBar *bar = statusBar();
    if (first) {
        resize(width(), height() + bar->sizeHint().height());
        fitToAvailableScreen(this);
        connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString &message) {
            if (message.isEmpty())
                bar->setToolTip(QString());
        });
    }
    bar->setToolTip(text);
    bar->showMessage(
        bar->fontMetrics().elidedText(text, Qt::ElideRight, width() - statusMessageMargins),
        timeout);
}

void MainWindow::on_actionSauvegarder_le_projet_triggered()
{
    const QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer sous"),
                                                          QDir::homePath(), projectFilter());
    if (!fileName.isEmpty())
        saveAllProject(fileName);
}

void MainWindow::on_actionCharger_le_projet_triggered()
{
    const QString fileName = QFileDialog::getOpenFileName(this, QStringLiteral("Ouvrir un fichier"),
                                                          QDir::homePath(), projectFilter());
    if (!fileName.isEmpty())
        loadAllProject(fileName);
}

ReportHeader MainWindow::reportHeader() const
{
    const QString name =
        projectFile.isEmpty() ? tr("Projet sans nom") : QFileInfo(projectFile).completeBaseName();
    return {name, projectFile, QDateTime::currentDateTime()};
}

void MainWindow::exportReport()
{
    const QVector<SaveFormat> formats = {
        {QStringLiteral("Document PDF (*.pdf)"), {QStringLiteral("pdf")}},
        {QStringLiteral("Page HTML (*.html)"), {QStringLiteral("html"), QStringLiteral("htm")}}};
    const QString fileName = askSaveFileName(this, QStringLiteral("Exporter le rapport"), formats);
    if (fileName.isEmpty())
        return;

    const CalculationReport report(reducer, reportHeader());
    const FileStatus written = report.write(fileName, CalculationReport::formatOf(fileName));
    if (!written.ok())
        showFileError(this, fileFailure(written, fileName, FileKind::Note));
    else
        showFileNotice(this, written, fileName);
}

void MainWindow::previewReport()
{
    // A window like any other, without a parent and not of the dialog kind, so that the
    // window manager does not keep it above the main window; that one closes it on closing.
    if (!reportPreview) {
        reportPreview = new ReportPreview(reducer, [this] { return reportHeader(); });
        reportPreview->setWindowFlags(Qt::Window);
    }
    bringToFront(reportPreview);
}
