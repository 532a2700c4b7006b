#ifndef FIGURETABLES_H
#define FIGURETABLES_H

// The figures that the window, reducer-cli (report and JSON) and the
// calculation note all show, each described once: the field it reads, its
// JSON key, its French caption and unit (translated in the context "Figures"),
// and its decimals. The window's captions stay in its form; it takes the
// fields and decimals from here.

#include "alternatives.h"
#include "values.h"

#include <QString>
#include <QStringList>

#include <array>
#include <type_traits>

// A caption of these tables in the user's language.
QString figureCaption(const char *caption);
// "caption (unit)", or the caption alone for a figure without a unit.
QString captionWithUnit(const char *caption, const char *unit);

// The shafts of the power chain, in the order the power tab shows them.
struct PowerShaft {
    const char *prefix;  // of its figures' JSON keys and value labels: mS, lS, w
    const char *caption; // the column's title
    ShaftFigures PowerChain::*figures;
};

// A figure of the power chain, of each shaft or of the whole chain.
template <typename Record> struct PowerFigure {
    const char *key;     // JSON key; a shaft's figure follows the shaft's prefix: mSPwr
    const char *caption; // without its unit
    const char *unit;    // empty for a ratio
    // As the power tab captions it, on one line: the text report repeats the tab.
    const char *tabCaption;
    double Record::*value;
    int decimals;
};

extern const std::array<PowerShaft, 3> powerShafts;
// Their captions, the titles of every table with a column per shaft.
QStringList shaftCaptions();
extern const std::array<PowerFigure<ShaftFigures>, 5> shaftPowerFigures;
extern const std::array<PowerFigure<PowerChain>, 4> chainFigures;

// The key of a shaft's figure: the shaft's prefix, then the figure's key.
QString shaftFigureKey(const PowerShaft &shaft, const PowerFigure<ShaftFigures> &figure);

// What a column of alternatives reads: a field of the alternative or of its gear set.
struct AlternativeField {
    bool ofGearSet;
    bool toothCount;
    double (*get)(const Alternative &);
};

template <auto member>
inline constexpr AlternativeField alternativeField = [] {
    using Member = MemberOf<decltype(member)>;
    if constexpr (std::is_same_v<typename Member::Owner, GearSet>)
        return AlternativeField{true, std::is_integral_v<typename Member::Type>,
                                [](const Alternative &a) { return double(a.gears.*member); }};
    else
        return AlternativeField{false, false, [](const Alternative &a) { return a.*member; }};
}();

// A column of the lists of alternatives, most compact first.
struct AlternativeColumn {
    const char *key;     // JSON key; a gear set's field has its key in "gears"
    const char *caption; // with its unit
    AlternativeField field;
    int decimals;
    const char *shortCaption = nullptr; // for narrow columns, when it differs
};

extern const std::array<AlternativeColumn, 16> alternativeColumns;

// The caption where columns are narrow.
QString narrowCaption(const AlternativeColumn &column);

// The column of that key, or null.
const AlternativeColumn *alternativeColumn(const char *key);

#endif // FIGURETABLES_H
