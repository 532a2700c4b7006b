// The window on a user's desktop: decimal separators in either locale, the
// range hint of the inputs, a screen smaller than the form, selectable
// results, Qt's own texts in French, the window's command line and its name
// on the desktop. Runs at twice the scale on the offscreen screen, so the
// window meets a screen smaller than its form.

#include "mainwindow.h"
#include "qttranslations.h"
#include "windowcommandline.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

#ifdef REDUCER_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

class TstDesktop : public QObject
{
    Q_OBJECT

private:
    template <typename T> static T *child(QWidget &window, const char *name)
    {
        T *widget = window.findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    // Replaces the box's text by keystrokes, as a user selecting it would.
    static void type(QDoubleSpinBox *box, const QString &keys)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, keys);
    }

    QTemporaryDir workDir;

private slots:
    void initTestCase();
    void cleanup();
    void decimalSeparators_data();
    void decimalSeparators();
    void refusedInputShowsRange_data();
    void refusedInputShowsRange();
    void belowMinimumShowsRange();
    void hoverShowsRange_data();
    void hoverShowsRange();
    void fitsSmallScreen();
    void opensWholeOnRoomyScreen();
    void resultLabelsSelectable();
    void qtTextsInFrench_data();
    void qtTextsInFrench();
    void cliHelp_data();
    void cliHelp();
    void cliVersion();
    void windowArguments_data();
    void windowArguments();
    void windowProgram_data();
    void windowProgram();
    void desktopFileName();
    void windowIconAtThemeSizes();
    void iconsStandOutOnPanels_data();
    void iconsStandOutOnPanels();
#ifdef REDUCER_FONTCONFIG
    void fontsAsFontconfigFindsThem_data();
    void fontsAsFontconfigFindsThem();
#endif
};

void TstDesktop::initTestCase()
{
    QVERIFY(workDir.isValid());
    QVERIFY(QDir::setCurrent(workDir.path())); // no start-up project here
    setWindowIdentity();                       // as the program's main does
}

void TstDesktop::cleanup()
{
    QLocale::setDefault(QLocale::c());
    QToolTip::hideText();
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void TstDesktop::decimalSeparators_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<double>("value");
    // The text once the box is left: with the decimal point whatever the locale, as every
    // figure of the program is written.
    QTest::addColumn<QString>("shown");

    const QLocale french(QLocale::French, QLocale::France);
    const QLocale c = QLocale::c();
    QTest::newRow("French, point") << french << "dsb_safetyCoef"
                                   << "2.5" << 2.5 << "2.50";
    QTest::newRow("French, comma") << french << "dsb_safetyCoef"
                                   << "2,5" << 2.5 << "2.50";
    QTest::newRow("C, point") << c << "dsb_safetyCoef"
                              << "2.5" << 2.5 << "2.50";
    QTest::newRow("C, comma") << c << "dsb_safetyCoef"
                              << "2,5" << 2.5 << "2.50";
    // A second separator is refused, whichever is typed.
    QTest::newRow("French, both") << french << "dsb_safetyCoef"
                                  << "2.5,1" << 2.51 << "2.51";
    QTest::newRow("C, two commas") << c << "dsb_safetyCoef"
                                   << "1,2,5" << 1.25 << "1.25";
    // One decimal only: the second is refused.
    QTest::newRow("French, one decimal") << french << "dsb_loadMass"
                                         << "1234.56" << 1234.5 << "1234.5";
    QTest::newRow("C, large value") << c << "dsb_spoolDiam"
                                    << "99999,9" << 99999.9 << "99999.9";
    QTest::newRow("German, point") << QLocale(QLocale::German, QLocale::Germany) << "dsb_loadHeight"
                                   << "12.75" << 12.75 << "12.75";
}

void TstDesktop::decimalSeparators()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(double, value);
    QFETCH(QString, shown);

    QLocale::setDefault(locale);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *input = child<QDoubleSpinBox>(window, qPrintable(box));
    type(input, keys);
    input->interpretText();
    QCOMPARE(input->value(), value);
    QCOMPARE(input->text(), shown);
}

void TstDesktop::refusedInputShowsRange_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<double>("value"); // what the refused keystroke leaves
    QTest::addColumn<QString>("range");

    const QLocale french(QLocale::French, QLocale::France);
    QTest::newRow("above the maximum") << french << "150" << 15.0 << "De 0.00 à 99.99";
    QTest::newRow("a third decimal") << QLocale::c() << "2.555" << 2.55 << "De 0.00 à 99.99";
}

void TstDesktop::refusedInputShowsRange()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, keys);
    QFETCH(double, value);
    QFETCH(QString, range);

    QLocale::setDefault(locale);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *safetyCoef = child<QDoubleSpinBox>(window, "dsb_safetyCoef");
    type(safetyCoef, keys);
    QCOMPARE(safetyCoef->value(), value);
    QVERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().startsWith(range), qPrintable(QToolTip::text()));
}

void TstDesktop::belowMinimumShowsRange()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    child<QTabWidget>(window, "tabWidget")->setCurrentIndex(1);
    auto *minModule = child<QDoubleSpinBox>(window, "dsb_minModule");
    minModule->setValue(2);
    type(minModule, QStringLiteral("0.3"));
    QVERIFY(!QToolTip::isVisible());
    // Leaving the box: the text is no value in range, the box goes back to
    // the value it held, and says what it accepts.
    child<QDoubleSpinBox>(window, "dsb_maxModule")->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(minModule->value(), 2.0);
    QCOMPARE(minModule->text(), QString("2.00"));
    QVERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().startsWith("De 0.50 à 99.99"), qPrintable(QToolTip::text()));
}

void TstDesktop::hoverShowsRange_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("range");

    const QLocale french(QLocale::French, QLocale::France);
    QTest::newRow("integer") << french << "sb_motorPwr"
                             << "De 0 à 5000";
    QTest::newRow("one decimal, French") << french << "dsb_loadMass"
                                         << "De 0.0 à 100000.0 (point ou virgule décimale)";
    QTest::newRow("two decimals, C") << QLocale::c() << "dsb_minModule"
                                     << "De 0.50 à 99.99 (point ou virgule décimale)";
    QTest::newRow("verification") << QLocale::c() << "sb_veGears_Z1"
                                  << "De 0 à 99999";
}

void TstDesktop::hoverShowsRange()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, box);
    QFETCH(QString, range);

    QLocale::setDefault(locale);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *input = child<QAbstractSpinBox>(window, qPrintable(box));
    QCOMPARE(input->toolTip(), QString()); // the form's tool tips stay as they are
    QHelpEvent hover(QEvent::ToolTip, QPoint(1, 1), input->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(input, &hover);
    QCOMPARE(QToolTip::text(), range);
}

void TstDesktop::fitsSmallScreen()
{
    MainWindow window;
    const QRect available = window.screen()->availableGeometry();
    // The test means something only on a screen smaller than the form.
    QVERIFY2(available.width() < 860 && available.height() < 564,
             qPrintable(QStringLiteral("%1x%2").arg(available.width()).arg(available.height())));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(available.contains(window.frameGeometry()));
    QVERIFY(window.minimumSizeHint().width() <= available.width());
    QVERIFY(window.minimumSizeHint().height() <= available.height());

    // Every widget of the gears page can be scrolled to, the start button and
    // the progress bar at the bottom included (they are wider than the screen).
    auto *tabs = child<QTabWidget>(window, "tabWidget");
    tabs->setCurrentIndex(1);
    QCOMPARE(tabs->currentWidget(), child<QWidget>(window, "tab_gears"));
    QCoreApplication::sendPostedEvents(); // the page's layout
    for (const char *name : {"pb_startGearsCalc", "PB_gearsCalcProgression", "sb_minZ"}) {
        QWidget *widget = child<QWidget>(window, name);
        QScrollArea *scrollArea = nullptr;
        for (QWidget *w = widget; w && !scrollArea; w = w->parentWidget())
            scrollArea = qobject_cast<QScrollArea *>(w);
        QVERIFY2(scrollArea, name);
        scrollArea->ensureWidgetVisible(widget, 0, 0);
        const QRect shown(widget->mapTo(scrollArea->viewport(), QPoint(0, 0)), widget->size());
        QVERIFY2(scrollArea->viewport()->rect().contains(shown.center()), name);
    }
}

// Run by its own CTest entry on a screen seen at half scale (1600 x 1200).
void TstDesktop::opensWholeOnRoomyScreen()
{
    MainWindow window;
    const QRect available = window.screen()->availableGeometry();
    if (available.width() < 1200 || available.height() < 900)
        QSKIP("needs a screen with room for the whole form (the half-scale run)");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *tabs = child<QTabWidget>(window, "tabWidget");
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QCoreApplication::sendPostedEvents();
        auto *scrollArea = tabs->currentWidget()->findChild<QScrollArea *>();
        QVERIFY(scrollArea);
        const QString name = tabs->currentWidget()->objectName();
        QVERIFY2(!scrollArea->horizontalScrollBar()->isVisible(), qPrintable(name));
        QVERIFY2(!scrollArea->verticalScrollBar()->isVisible(), qPrintable(name));
    }
}

void TstDesktop::resultLabelsSelectable()
{
    MainWindow window;
    const Qt::TextInteractionFlags selectable =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    int valueLabels = 0;
    for (QLabel *label : window.findChildren<QLabel *>()) {
        const bool isValue = !label->objectName().startsWith("lbl_disp_");
        QCOMPARE(label->textInteractionFlags() == selectable, isValue);
        valueLabels += isValue;
    }
    // 19 power figures (5 quantities at 3 shafts, 4 more), 15 for the gear set,
    // 4 on the verification page.
    QCOMPARE(valueLabels, 38);
    // Selecting takes a label out of nothing: text and style as the form has them.
    QCOMPARE(child<QLabel>(window, "lbl_Z1")->text(), QString("-"));
    QCOMPARE(child<QLabel>(window, "lbl_Z1")->styleSheet(),
             QString("color : rgb(255,0,0);font-weight:bold"));
    QCOMPARE(child<QLabel>(window, "lbl_totalReduc")->text(), QString("0.04881"));
    // Selectable labels take focus on a click only: Tab still goes from input to input.
    QCOMPARE(child<QLabel>(window, "lbl_totalReduc")->focusPolicy(), Qt::ClickFocus);
}

void TstDesktop::qtTextsInFrench_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("cancel");   // a message box's button
    QTest::addColumn<QString>("fileName"); // a file dialog's caption

    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << true << "Annuler"
                            << "&Nom de fichier :";
    QTest::newRow("Canadian French")
        << QLocale(QLocale::French, QLocale::Canada) << true << "Annuler"
        << "&Nom de fichier :";
    QTest::newRow("C") << QLocale::c() << false << "Cancel"
                       << "File &name:";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << false << "Cancel"
                            << "File &name:";
}

void TstDesktop::qtTextsInFrench()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, installed);
    QFETCH(QString, cancel);
    QFETCH(QString, fileName);

    QLocale::setDefault(locale);
    QCOMPARE(installQtTranslations(*qApp), installed);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), fileName);
}

void TstDesktop::cliHelp_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("options");

    QTest::newRow("French") << "fr_FR.UTF-8"
                            << "Utilisation :"
                            << "Options :";
    QTest::newRow("C") << "C"
                       << "Usage:"
                       << "Options:";
}

void TstDesktop::cliHelp()
{
    QFETCH(QString, locale);
    QFETCH(QString, usage);
    QFETCH(QString, options);

    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", locale);
    cli.setProcessEnvironment(environment);
    cli.start(REDUCER_CLI, {"--help"});
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 0);
    const QString help = QString::fromUtf8(cli.readAllStandardOutput());
    // The parser's words follow the locale; the program's own are French.
    QVERIFY2(help.startsWith(usage), qPrintable(help));
    QVERIFY2(help.contains("\n" + options + "\n"), qPrintable(help));
    QVERIFY2(help.contains("Affiche cette aide."), qPrintable(help));
    QVERIFY2(help.contains("Lance la recherche des engrenages"), qPrintable(help));
}

void TstDesktop::cliVersion()
{
    QProcess cli;
    cli.start(REDUCER_CLI, {"--version"});
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()),
             QStringLiteral("reducer-cli " REDUCER_VERSION "\n"));
}

void TstDesktop::windowArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("projectFile");
    QTest::addColumn<QString>("text"); // a part of what is printed

    using Action = WindowCommandLine::Action;
    QTest::newRow("nothing") << QStringList{"reducer"} << int(Action::OpenWindow) << ""
                             << "";
    // What the desktop entry passes for a project opened with the program.
    QTest::newRow("a file") << QStringList{"reducer", "/home/u/treuil 2.cgp"}
                            << int(Action::OpenWindow) << "/home/u/treuil 2.cgp"
                            << "";
    QTest::newRow("a file named like an option")
        << QStringList{"reducer", "--", "--help"} << int(Action::OpenWindow) << "--help"
        << "";
    QTest::newRow("help") << QStringList{"reducer", "-h"} << int(Action::PrintHelp) << ""
                          << "Affiche la version du programme.";
    QTest::newRow("version") << QStringList{"reducer", "--version", "x.cgp"}
                             << int(Action::PrintVersion) << ""
                             << "reducer " REDUCER_VERSION "\n";
    QTest::newRow("unknown option")
        << QStringList{"reducer", "--bogus", "x.cgp"} << int(Action::UsageError) << ""
        << "bogus";
    QTest::newRow("two files") << QStringList{"reducer", "a.cgp", "b.cgp"}
                               << int(Action::UsageError) << ""
                               << "un seul fichier projet peut être ouvert";
}

void TstDesktop::windowArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, projectFile);
    QFETCH(QString, text);

    const WindowCommandLine commandLine = parseWindowCommandLine(arguments);
    QCOMPARE(int(commandLine.action), action);
    QCOMPARE(commandLine.projectFile, projectFile);
    QVERIFY2(commandLine.text.contains(text), qPrintable(commandLine.text));
}

void TstDesktop::windowProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("error");

    QTest::newRow("help") << QStringList{"--help"} << 0 << "Affiche cette aide."
                          << "";
    QTest::newRow("help, short") << QStringList{"-h"} << 0 << "[PROJET.cgp]"
                                 << "";
    QTest::newRow("version") << QStringList{"-v"} << 0 << "reducer " REDUCER_VERSION "\n"
                             << "";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                    << "bogus";
    QTest::newRow("two files") << QStringList{"a.cgp", "b.cgp"} << 2 << ""
                               << "un seul fichier projet peut être ouvert";
}

// The program itself, with no display at all: the help, the version and a bad
// command line are answered without one.
void TstDesktop::windowProgram()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, error);

    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(variable);
    environment.insert("LC_ALL", "fr_FR.UTF-8");
    window.setProcessEnvironment(environment);
    window.start(REDUCER_WINDOW, arguments);
    QVERIFY(window.waitForFinished());
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), exitCode);
    const QString printed = QString::fromUtf8(window.readAllStandardOutput());
    const QString complaint = QString::fromUtf8(window.readAllStandardError());
    if (out.isEmpty())
        QVERIFY2(printed.isEmpty(), qPrintable(printed));
    else
        QVERIFY2(printed.startsWith("Utilisation :") || printed == out, qPrintable(printed));
    QVERIFY2(printed.contains(out), qPrintable(printed));
    QVERIFY2(complaint.contains(error), qPrintable(complaint));
}

// The window tells the desktop the id of its entry, and the entry names the
// window's class, so that a dock ties the window to its launcher and icon.
void TstDesktop::desktopFileName()
{
    const QString id = QGuiApplication::desktopFileName();
    const QString windowClass = QCoreApplication::applicationName();
    QCOMPARE(id, QStringLiteral("org.reducer.Reducer"));
    QCOMPARE(windowClass, QStringLiteral("reducer"));

    QFile entry(QStringLiteral(REDUCER_RESOURCES_BUILD "/") + id + ".desktop");
    QVERIFY2(entry.open(QIODevice::ReadOnly), qPrintable(entry.fileName()));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
    QVERIFY(lines.contains("StartupWMClass=" + windowClass));
    QVERIFY(lines.contains("Icon=" + id));
    QVERIFY(lines.contains(QStringLiteral("Name=Winch Reducer Calculator")));
    QVERIFY(lines.contains(QStringLiteral("Name[fr]=Calculateur de réducteur")));
    QFile metainfo(QStringLiteral(REDUCER_RESOURCES_BUILD "/") + id + ".metainfo.xml");
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(metainfo.readAll())
                .contains("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"));
}

// The icon at that many pixels, whatever the screen's scale.
static QImage pixelsOf(const QIcon &icon, const QSize &size)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return icon.pixmap(size, 1.0).toImage();
#else
    return icon.pixmap(size).toImage();
#endif
}

// The window's icon, the form's 1000 x 902 picture, is given at the sizes drawn for the
// desktop theme, each from its own file: a small icon never needs the large picture.
void TstDesktop::windowIconAtThemeSizes()
{
    MainWindow window;
    const QIcon icon = window.windowIcon();
    QList<QSize> themeSizes;
    // The pixel sizes, "NxN", beside the scalable pictures they are made from.
    const QRegularExpression pixelSize(QStringLiteral("^(\\d+)x(\\d+)$"));
    for (const QString &folder : QDir(QStringLiteral(REDUCER_SOURCE_DIR "/resources/icons/hicolor"))
                                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch sides = pixelSize.match(folder);
        if (sides.hasMatch())
            themeSizes << QSize(sides.captured(1).toInt(), sides.captured(2).toInt());
    }
    std::sort(themeSizes.begin(), themeSizes.end(),
              [](const QSize &a, const QSize &b) { return a.width() < b.width(); });
    QCOMPARE(themeSizes.size(), 7);
    QCOMPARE(icon.availableSizes(), themeSizes);
    for (const QSize &size : themeSizes) {
        const QImage drawn(
            QStringLiteral(REDUCER_SOURCE_DIR
                           "/resources/icons/hicolor/%1x%1/apps/org.reducer.Reducer.png")
                .arg(size.width()));
        // Compared premultiplied, as a pixmap holds them: a coloured pixel that is
        // partly transparent does not come back from that form bit for bit.
        QCOMPARE(pixelsOf(icon, size).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    // Between two sizes, the larger one brought down.
    QCOMPARE(pixelsOf(icon, QSize(40, 40)).size(), QSize(40, 40));
}

// The application icon, at small and middle theme sizes, on a light and a dark
// panel: most of what it covers differs clearly from the panel in lightness
// (luma, ITU-R BT.601 weights), so it reads on either.
void TstDesktop::iconsStandOutOnPanels_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QColor>("panel");
    const struct {
        const char *name;
        QColor colour;
    } panels[] = {{"light", QColor(0xf6, 0xf5, 0xf4)}, {"dark", QColor(0x24, 0x24, 0x24)}};
    for (const int size : {16, 24, 48})
        for (const auto &panel : panels)
            QTest::addRow("%d px, %s panel", size, panel.name)
                << QStringLiteral(REDUCER_SOURCE_DIR
                                  "/resources/icons/hicolor/%1x%1/apps/org.reducer.Reducer.png")
                       .arg(size)
                << panel.colour;
}

void TstDesktop::iconsStandOutOnPanels()
{
    QFETCH(QString, file);
    QFETCH(QColor, panel);
    const QImage icon = QImage(file).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!icon.isNull(), qPrintable(file));
    const auto luma = [](double red, double green, double blue) {
        return (0.299 * red + 0.587 * green + 0.114 * blue) / 255.0;
    };
    const double panelLuma = luma(panel.red(), panel.green(), panel.blue());
    int covered = 0;
    int standingOut = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QColor pixel = icon.pixelColor(x, y);
            if (pixel.alphaF() < 0.5)
                continue;
            const auto over = [&](int own, int behind) {
                return own * pixel.alphaF() + behind * (1 - pixel.alphaF());
            };
            const double shown =
                luma(over(pixel.red(), panel.red()), over(pixel.green(), panel.green()),
                     over(pixel.blue(), panel.blue()));
            ++covered;
            standingOut += std::abs(shown - panelLuma) >= 0.25;
        }
    QVERIFY(covered > 0);
    QVERIFY2(standingOut >= covered / 2,
             qPrintable(QStringLiteral("%1 of %2 pixels").arg(standingOut).arg(covered)));
}

#ifdef REDUCER_FONTCONFIG
namespace {
// The font files fontconfig's configuration offers for a pattern, best first.
QStringList fontFiles(FcConfig *config, const QString &pattern)
{
    FcPattern *asked = FcNameParse(reinterpret_cast<const FcChar8 *>(pattern.toUtf8().constData()));
    FcConfigSubstitute(config, asked, FcMatchPattern);
    FcDefaultSubstitute(asked);
    FcResult result;
    FcFontSet *fonts = FcFontSort(config, asked, FcTrue, nullptr, &result);
    QStringList files;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files << QString::fromUtf8(reinterpret_cast<const char *>(file));
    }
    FcFontSetDestroy(fonts);
    FcPatternDestroy(asked);
    return files;
}
} // namespace

void TstDesktop::fontsAsFontconfigFindsThem_data()
{
    QTest::addColumn<QString>("pattern");
    for (const char *pattern : {"sans-serif", "sans-serif:bold", "serif:italic", "monospace",
                                "Arial", "sans-serif:lang=ja", "Times New Roman:weight=200"})
        QTest::newRow(pattern) << QString::fromLatin1(pattern);
}

// The window's application loads fontconfig's configuration as fontconfig's own start would,
// less the catalogue of unused templates: each pattern gets the same fonts in the same order.
void TstDesktop::fontsAsFontconfigFindsThem()
{
    QFETCH(QString, pattern);
    FcConfig *loaded = FcConfigGetCurrent();
    FcConfigFileInfoIter file;
    FcConfigFileInfoIterInit(loaded, &file);
    int unused = 0;
    do {
        FcChar8 *name = nullptr;
        FcChar8 *description = nullptr;
        FcBool enabled = FcTrue;
        if (FcConfigFileInfoIterGet(loaded, &file, &name, &description, &enabled)) {
            unused += !enabled;
            FcStrFree(name);
            FcStrFree(description);
        }
    } while (FcConfigFileInfoIterNext(loaded, &file));
    QCOMPARE(unused, 0);

    FcConfig *fontconfigOwn = FcInitLoadConfigAndFonts();
    QVERIFY(fontconfigOwn);
    const QStringList expected = fontFiles(fontconfigOwn, pattern);
    FcConfigDestroy(fontconfigOwn);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(fontFiles(loaded, pattern), expected);
}
#endif

int main(int argc, char **argv)
{
    // The offscreen screen, seen at twice the scale: 400 x 300.
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    TstDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop.moc"
