#include "spinboxinput.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

namespace {
QString rangeText(const QAbstractSpinBox *box)
{
    // The bounds written as the box writes its value.
    QLocale locale = box->locale();
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    if (auto *decimalBox = qobject_cast<const QDoubleSpinBox *>(box)) {
        const int decimals = decimalBox->decimals();
        return QCoreApplication::translate("SpinBoxInput", "De %1 à %2 (point ou virgule décimale)")
            .arg(locale.toString(decimalBox->minimum(), 'f', decimals),
                 locale.toString(decimalBox->maximum(), 'f', decimals));
    }
    const auto *integerBox = qobject_cast<const QSpinBox *>(box);
    return QCoreApplication::translate("SpinBoxInput", "De %1 à %2")
        .arg(locale.toString(integerBox->minimum()), locale.toString(integerBox->maximum()));
}

void showRange(QAbstractSpinBox *box)
{
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), rangeText(box), box);
}

// Reads a typed or pasted point or comma as the box's own decimal separator,
// then lets the box's validator judge the text as it always does.
class DecimalSeparatorValidator : public QValidator
{
public:
    DecimalSeparatorValidator(QDoubleSpinBox *box, const QValidator *boxValidator)
        : QValidator(box), box(box), boxValidator(boxValidator)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        // With group separators shown, a point or a comma may be one of them.
        if (!box->isGroupSeparatorShown()) {
            const QChar point = QString(box->locale().decimalPoint()).at(0);
            const int first = input.startsWith(box->prefix()) ? int(box->prefix().size()) : 0;
            const int end = input.endsWith(box->suffix()) ? int(input.size() - box->suffix().size())
                                                          : int(input.size());
            for (int i = first; i < end; ++i) {
                if (input[i] == QLatin1Char('.') || input[i] == QLatin1Char(','))
                    input[i] = point;
            }
        }
        return boxValidator->validate(input, pos);
    }

    void fixup(QString &input) const override { boxValidator->fixup(input); }

private:
    QDoubleSpinBox *box;
    const QValidator *boxValidator;
};

// Shows a box's range on hover, and when the box is left with a text that is
// not a value in range (the box then goes back to its previous value).
class RangeHint : public QObject
{
public:
    RangeHint(QAbstractSpinBox *box, QLineEdit *edit) : QObject(box), box(box), edit(edit) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == box && event->type() == QEvent::ToolTip) {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), rangeText(box), box);
            return true;
        }
        // The hint waits until the focus has moved: a tool tip hides on any
        // change of focus.
        if (watched == box && event->type() == QEvent::FocusOut && !edit->hasAcceptableInput())
            QTimer::singleShot(0, box, [this] { showRange(box); });
        return false;
    }

private:
    QAbstractSpinBox *box;
    QLineEdit *edit;
};
} // namespace

void installSpinBoxInput(QWidget *root)
{
    for (QAbstractSpinBox *box : root->findChildren<QAbstractSpinBox *>()) {
        auto *edit = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        auto *decimalBox = qobject_cast<QDoubleSpinBox *>(box);
        if (!edit || (!decimalBox && !qobject_cast<QSpinBox *>(box)))
            continue; // date and time boxes have ranges of another kind
        // One rule for every figure shown, whatever the desktop's locale: the decimal point, as
        // the tables, the note and the files write it; a comma typed is read as the point.
        box->setLocale(QLocale::c());
        if (decimalBox)
            edit->setValidator(new DecimalSeparatorValidator(decimalBox, edit->validator()));
        box->installEventFilter(new RangeHint(box, edit));
        QObject::connect(edit, &QLineEdit::inputRejected, box, [box] { showRange(box); });
    }
}
