#ifndef SPINBOXINPUT_H
#define SPINBOXINPUT_H

class QWidget;

// Typing help for every spin box below `root`, installed once its widgets
// exist; ranges, decimals, steps and the displayed text stay as they are.
// - Decimal boxes take the point and the comma alike as the decimal
//   separator, whatever the locale: "2.5" and "2,5" both mean 2.5.
// - Hovering a box shows its range; a keystroke or paste that the box refuses
//   (a value above the maximum, one decimal too many) shows it at once, and so
//   does leaving a box whose text is not a value in range, which then returns
//   to its previous value.
void installSpinBoxInput(QWidget *root);

#endif // SPINBOXINPUT_H
