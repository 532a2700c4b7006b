#include "shaftfigures.h"

#include "checkfigures.h"
#include "figuretext.h"

#include <QCoreApplication>

namespace {
template <auto member, typename Record> Rated valueOf(const Record &record)
{
    return rated::of(record.*member);
}

template <int side> Rated reactionOf(const ShaftRating &shaft)
{
    return rated::of(shaft.reactions[side].resultant);
}

Rated enduranceOf(const ShaftRating &shaft)
{
    return shaft.endurance.limit;
}

Rated gearNumberOf(const SeatRating &seat)
{
    return rated::of(seat.gear + 1);
}

QString analysisText(const char *text)
{
    return QCoreApplication::translate("Analysis", text);
}

// The captions of a table under a prefix ("Portée 1 : "), and each record's texts.
template <typename Record, std::size_t count>
void appendRows(ShaftRatingRows &rows, const QString &prefix,
                const std::array<ShaftRatingFigure<Record>, count> &figures,
                const RatedShafts &shafts, const std::array<const Record *, shaftCount> &records)
{
    for (const ShaftRatingFigure<Record> &figure : figures) {
        rows.captions << prefix + analysisText(figure.caption);
        for (int s = 0; s < shaftCount; ++s)
            rows.cells[s] << (records[s] ? shaftFigureText(shafts, figure.value(*records[s]),
                                                           figure.decimals)
                                         : QString());
    }
}
} // namespace

const std::array<ShaftRatingFigure<ShaftRating>, 4> shaftRatingFigures = {{
    {"span", QT_TRANSLATE_NOOP("Analysis", "Entraxe des paliers L (mm)"),
     valueOf<&ShaftRating::span>, 1},
    {"reactionMotorSide", QT_TRANSLATE_NOOP("Analysis", "Réaction du palier côté moteur R_A (N)"),
     reactionOf<0>, 1},
    {"reactionOtherSide", QT_TRANSLATE_NOOP("Analysis", "Réaction du palier opposé R_B (N)"),
     reactionOf<1>, 1},
    {"enduranceLimit", QT_TRANSLATE_NOOP("Analysis", "Limite d'endurance corrigée S_e (MPa)"),
     enduranceOf, 1},
}};

const std::array<ShaftRatingFigure<SeatRating>, 6> seatFigures = {{
    {"gear", QT_TRANSLATE_NOOP("Analysis", "roue"), gearNumberOf, 0},
    {"position", QT_TRANSLATE_NOOP("Analysis", "position x (mm)"), valueOf<&SeatRating::position>,
     1},
    {"bendingMoment", QT_TRANSLATE_NOOP("Analysis", "moment de flexion M (N·m)"),
     valueOf<&SeatRating::bendingMoment>, 3},
    {"torque", QT_TRANSLATE_NOOP("Analysis", "couple T (N·m)"), valueOf<&SeatRating::torque>, 3},
    {"fatigueSafety", QT_TRANSLATE_NOOP("Analysis", "sécurité en fatigue n_f"),
     valueOf<&SeatRating::fatigueSafety>, 3},
    {"yieldSafety", QT_TRANSLATE_NOOP("Analysis", "sécurité à la plastification n_y"),
     valueOf<&SeatRating::yieldSafety>, 3},
}};

const std::array<ShaftRatingFigure<KeyRating>, 7> keyFigures = {{
    {"width", QT_TRANSLATE_NOOP("Analysis", "clavette b (mm)"), valueOf<&KeyRating::width>, 0},
    {"height", QT_TRANSLATE_NOOP("Analysis", "clavette h (mm)"), valueOf<&KeyRating::height>, 0},
    {"length", QT_TRANSLATE_NOOP("Analysis", "clavette l (mm)"), valueOf<&KeyRating::length>, 1},
    {"shaftDepth", QT_TRANSLATE_NOOP("Analysis", "profondeur dans l'arbre t₁ (mm)"),
     valueOf<&KeyRating::shaftDepth>, 1},
    {"hubDepth", QT_TRANSLATE_NOOP("Analysis", "profondeur dans le moyeu t₂ (mm)"),
     valueOf<&KeyRating::hubDepth>, 1},
    {"pressure", QT_TRANSLATE_NOOP("Analysis", "pression sur la clavette p (MPa)"),
     valueOf<&KeyRating::pressure>, 1},
    {"shear", QT_TRANSLATE_NOOP("Analysis", "cisaillement de la clavette τ (MPa)"),
     valueOf<&KeyRating::shear>, 1},
}};

const std::array<ShaftRatingFigure<BearingRating>, 3> bearingFigures = {{
    {"radialLoad", QT_TRANSLATE_NOOP("Analysis", "charge radiale F_r (N)"),
     valueOf<&BearingRating::radialLoad>, 1},
    {"rating", QT_TRANSLATE_NOOP("Analysis", "charge dynamique de base C (N)"),
     valueOf<&BearingRating::dynamicRating>, 0},
    {"life", QT_TRANSLATE_NOOP("Analysis", "durée L₁₀h (h)"), valueOf<&BearingRating::lifeHours>,
     0},
}};

QString shaftFigureText(const Rated &value, int decimals)
{
    if (!value.computable())
        return reasonCodeText(QLatin1String(value.reason));
    return figureText(value.value, decimals);
}

QString shaftFigureText(const RatedShafts &shafts, const Rated &value, int decimals)
{
    if (!shafts.rated())
        return reasonCodeText(QLatin1String(shafts.notRatedReason));
    return shaftFigureText(value, decimals);
}

ShaftRatingRows shaftRatingRows(const RatedShafts &shafts)
{
    ShaftRatingRows rows;
    const auto &rating = shafts.rating;
    std::array<const ShaftRating *, shaftCount> ofShafts{};
    for (int s = 0; s < shaftCount; ++s)
        ofShafts[s] = &rating.shafts[s];
    appendRows(rows, QString(), shaftRatingFigures, shafts, ofShafts);

    // Without a rating the seats are not laid out: the first slot of every shaft
    // then stands for its seat, each cell saying why it has no value.
    const SeatRating unrated;
    for (std::size_t slot = 0; slot < 2; ++slot) {
        std::array<const SeatRating *, shaftCount> seats{};
        std::array<const KeyRating *, shaftCount> keys{};
        for (int s = 0; s < shaftCount; ++s) {
            const std::vector<SeatRating> &onShaft = rating.shafts[s].seats;
            if (slot < onShaft.size())
                seats[s] = &onShaft[slot];
            else if (!shafts.rated() && slot == 0)
                seats[s] = &unrated;
            if (seats[s])
                keys[s] = &rating.keys[seats[s]->gear];
        }
        const QString prefix =
            analysisText(QT_TRANSLATE_NOOP("Analysis", "Portée %1 : ")).arg(slot + 1);
        appendRows(rows, prefix, seatFigures, shafts, seats);
        appendRows(rows, prefix, keyFigures, shafts, keys);
    }
    const char *const sides[] = {QT_TRANSLATE_NOOP("Analysis", "Palier côté moteur : "),
                                 QT_TRANSLATE_NOOP("Analysis", "Palier opposé : ")};
    for (int side = 0; side < 2; ++side) {
        std::array<const BearingRating *, shaftCount> bearings{};
        for (int s = 0; s < shaftCount; ++s)
            bearings[s] = &rating.bearings[2 * s + side];
        appendRows(rows, analysisText(sides[side]), bearingFigures, shafts, bearings);
    }
    return rows;
}
