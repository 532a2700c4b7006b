#include "designsettingswindow.h"

#include "reducer.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// What the window writes beside each setting: its group, caption and unit,
// and the words of each choice of a whole-number setting (from its minimum up).
struct SettingText {
    const char *key;
    const char *group;
    const char *caption;
    const char *unit;
    std::array<const char *, 9> choices;
};

const char gearsGroup[] = QT_TRANSLATE_NOOP("DesignSettingsWindow", "Engrenages");
const char shiftGroup[] = QT_TRANSLATE_NOOP("DesignSettingsWindow", "Déport de denture");
const char winchGroup[] = QT_TRANSLATE_NOOP("DesignSettingsWindow", "Treuil et câble");
const char notGiven[] = QT_TRANSLATE_NOOP("DesignSettingsWindow", "non renseigné");

const SettingText settingTexts[] = {
    {"bendingSafetyMin",
     gearsGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow", "Sécurité minimale en flexion SF_min (Rpe/σF)"),
     "",
     {}},
    {"allowableContactStress",
     gearsGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow",
                       "Pression de contact admissible σHP (0 : non renseignée)"),
     "MPa",
     {}},
    {"contactRatioMin",
     gearsGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow", "Rapport de conduite minimal εα"),
     "",
     {}},
    {"rimBackupMin",
     gearsGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow", "Rapport de jante minimal m_B"),
     "",
     {}},
    {"workingCentreDistance",
     shiftGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow", "Entraxe de fonctionnement a_w (0 : le plus grand)"),
     "mm",
     {}},
    {"pinionShift1",
     shiftGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow", "Déport du pignon 1 x"),
     "",
     {}},
    {"pinionShift2",
     shiftGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow", "Déport du pignon 3 x"),
     "",
     {}},
    {"tipThicknessFactor",
     shiftGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow", "Épaisseur minimale en tête (× module)"),
     "",
     {}},
    {"mechanismGroup",
     winchGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow", "Groupe de mécanisme"),
     "",
     {notGiven, "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"}},
    {"cyclesPerHour",
     winchGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow", "Cycles par heure N (0 : non renseigné)"),
     "",
     {}},
    {"hoursPerDay",
     winchGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow", "Heures de travail par jour T"),
     "h",
     {}},
    {"loadSpectrum",
     winchGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow", "Spectre de charge"),
     "",
     {notGiven, QT_TRANSLATE_NOOP("DesignSettingsWindow", "léger"),
      QT_TRANSLATE_NOOP("DesignSettingsWindow", "moyen"),
      QT_TRANSLATE_NOOP("DesignSettingsWindow", "lourd"),
      QT_TRANSLATE_NOOP("DesignSettingsWindow", "très lourd")}},
    {"ropeCore",
     winchGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow", "Âme du câble 6×36"),
     "",
     {QT_TRANSLATE_NOOP("DesignSettingsWindow", "métallique (IWRC)"),
      QT_TRANSLATE_NOOP("DesignSettingsWindow", "textile (FC)")}},
    {"wireGrade",
     winchGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow", "Classe des fils R_r"),
     "N/mm²",
     {}},
    {"typedBreakingForce",
     winchGroup,
     QT_TRANSLATE_NOOP("DesignSettingsWindow", "Force de rupture du câble donnée (0 : calculée)"),
     "kN",
     {}},
};

const SettingText &textOf(const DesignSetting &row)
{
    for (const SettingText &text : settingTexts) {
        if (std::strcmp(text.key, row.key) == 0)
            return text;
    }
    Q_UNREACHABLE();
}

bool isChoice(const DesignSetting &row)
{
    return row.kind == DesignSettingKind::Integer;
}

// The values a whole-number setting can take, in the order of its choices.
QVector<double> choiceValues(const DesignSetting &row)
{
    QVector<double> values;
    if (row.allowedCount > 0) {
        for (int i = 0; i < row.allowedCount; ++i)
            values << row.allowed[i];
    } else {
        for (double value = row.minimum; value <= row.maximum; ++value)
            values << value;
    }
    return values;
}

// An optional setting that is not set shows at one step below its range.
double unsetValue(const DesignSetting &row)
{
    return row.minimum - std::pow(10.0, -row.decimals);
}
} // namespace

DesignSettingsWindow::DesignSettingsWindow(Reducer &reducer, QWidget *parent)
    : QWidget(parent, Qt::Window), reducer(reducer)
{
    setWindowTitle(tr("Paramètres de conception"));
    auto *layout = new QVBoxLayout(this);
    QFormLayout *form = nullptr;
    const char *group = nullptr;
    for (const DesignSetting &row : designSettingRows) {
        const SettingText &text = textOf(row);
        if (text.group != group) {
            group = text.group;
            auto *box = new QGroupBox(tr(group));
            form = new QFormLayout(box);
            layout->addWidget(box);
        }
        QWidget *widget = nullptr;
        if (isChoice(row)) {
            auto *box = new QComboBox;
            const QVector<double> values = choiceValues(row);
            for (int i = 0; i < values.size(); ++i) {
                const QString unit = QString::fromUtf8(text.unit);
                const QString label =
                    text.choices[std::size_t(i)]
                        ? tr(text.choices[std::size_t(i)])
                        : QString::number(values[i]) +
                              (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
                box->addItem(label, values[i]);
            }
            connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this, &row, box](int index) { edited(row, box->itemData(index).toDouble()); });
            widget = box;
        } else {
            auto *box = new QDoubleSpinBox;
            box->setDecimals(row.decimals);
            const bool optional = row.kind == DesignSettingKind::OptionalDecimal;
            box->setRange(optional ? unsetValue(row) : row.minimum, row.maximum);
            if (optional)
                box->setSpecialValueText(tr("automatique"));
            if (*text.unit)
                box->setSuffix(QLatin1Char(' ') + QString::fromUtf8(text.unit));
            box->setSingleStep(std::pow(10.0, -std::min(row.decimals, 2)));
            connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                    [this, &row, optional](double value) {
                        edited(row, optional && value < row.minimum
                                        ? std::numeric_limits<double>::quiet_NaN()
                                        : value);
                    });
            widget = box;
        }
        widget->setObjectName(editorName(row));
        form->addRow(tr(text.caption), widget);
    }
    auto *defaults = new QPushButton(tr("Valeurs par défaut"));
    defaults->setObjectName(QStringLiteral("pb_designSettingsDefaults"));
    connect(defaults, &QPushButton::clicked, this, &DesignSettingsWindow::restoreDefaults);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(defaults);
    layout->addLayout(buttons);
    layout->addStretch(1);

    connect(&reducer, &Reducer::designSettingsChanged, this, &DesignSettingsWindow::refresh);
    refresh();
}

QString DesignSettingsWindow::editorName(const DesignSetting &row)
{
    return QLatin1String(isChoice(row) ? "cmb_" : "dsb_") + QLatin1String(row.key);
}

QWidget *DesignSettingsWindow::editor(const DesignSetting &row) const
{
    return findChild<QWidget *>(editorName(row));
}

void DesignSettingsWindow::refresh()
{
    const DesignSettings settings = reducer.designSettings();
    for (const DesignSetting &row : designSettingRows) {
        const double value = row.field.get(settings);
        QWidget *widget = editor(row);
        const QSignalBlocker quiet(widget);
        if (auto *box = qobject_cast<QComboBox *>(widget))
            box->setCurrentIndex(box->findData(value));
        else
            static_cast<QDoubleSpinBox *>(widget)->setValue(std::isnan(value) ? unsetValue(row)
                                                                              : value);
    }
}

void DesignSettingsWindow::restoreDefaults()
{
    reducer.setDesignSettings(DesignSettings());
}

void DesignSettingsWindow::edited(const DesignSetting &row, double value)
{
    DesignSettings settings = reducer.designSettings();
    row.field.set(settings, value);
    reducer.setDesignSettings(settings);
}
