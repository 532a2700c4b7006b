#ifndef CHECKFIGURES_H
#define CHECKFIGURES_H

// The design checks as every report writes them: a caption, a unit and decimals
// per kind of check, found by the check's key, and a sentence per reason code.
// A new check is one row of each table it needs.

#include "designcheck.h"
#include "designchecks.h"
#include "gearsetorigin.h"

#include <QString>

// A kind of check. A key with its gear or stage number last ("bending1" to
// "bending4") is found by its name without the number, which the caption
// quotes as %1.
struct CheckFigure {
    const char *key;
    const char *caption;
    const char *unit; // of the value and the limit; empty for a ratio or a factor
    int decimals;
};

// The row of that check's kind, or null when the table has none.
const CheckFigure *checkFigure(const QString &key);

// The check's caption, its number filled in; the key itself for a check without a row.
QString checkCaption(const DesignCheck &check);
QString checkUnit(const DesignCheck &check);
QString checkValueText(const DesignCheck &check);
// A limit that is not given (not a number) reads as undefinedWord(), as any
// figure that is none.
QString checkLimitText(const DesignCheck &check);
// The limit and its unit ("5.000 mm"); the word alone for a limit not given.
QString checkLimitWithUnit(const DesignCheck &check);
// The sentence of the check's reason code, quoting its detail as %1; empty without a reason.
QString checkReasonText(const DesignCheck &check);
// The sentence of a reason code without a detail to quote: the load capacity's
// figures that have no value say why with it.
QString reasonCodeText(const QString &code);

// The status as scripts read it: "pass", "warning", "fail", "unchecked".
const char *checkStatusKey(CheckStatus status);
// The verdict as scripts read it: "conforms", "fails", "incomplete".
const char *verdictStatusKey(VerdictStatus status);

// The checks in the order a reader needs them: those that fail, then the
// warnings, the unchecked ones and those that pass, each group in check order.
QVector<DesignCheck> checksWorstFirst(const QVector<DesignCheck> &checks);
// One line: the overall verdict (conforme, non conforme, incomplet), then the
// failing checks by caption, the warnings, the checks not made grouped by why,
// and the count of each status.
QString verdictSummary(const DesignReview &review);

// What the retained set is, in a sentence: the most compact set only when a
// finished search found it with the present inputs; no set and a search under
// way say so.
QString gearSetOriginText(const GearSetOrigin &origin);
// The search of conforming sets retained none: every set that passes the search's criteria
// fails a check of the gears.
QString noConformingSetText();
// What a list of the `asked` most compact conforming sets, exact and holding `found`, says of
// those missing: that none conforms, that a single one does or how many do; empty when none is.
QString conformingShortfallText(int found, int asked);
// The same origin in a few words, to name the retained set beside other sets:
// "Meilleur jeu de la recherche", "Variante n° 3", "Jeu du projet chargé"…
QString gearSetOriginLabel(const GearSetOrigin &origin);

#endif // CHECKFIGURES_H
