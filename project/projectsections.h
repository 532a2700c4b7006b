#ifndef PROJECTSECTIONS_H
#define PROJECTSECTIONS_H

// The two sections of a project file, each one table of named fields: the
// window's inputs, then the engine's best gear set. These tables drive
// everything that handles an input or a saved result by its key.

#include "values.h"

#include <QString>

#include <iterator>

class QTextStream;

// Every input of a project, as the window's three tabs hold them.
struct ProjectInputValues {
    PowerInputs power;
    GearSearchInputs gearSearch;
    TypedGearSet typedGears;
};

// The tab of an input; a search locks the inputs of the gears tab while it runs.
enum class InputSection { Power, GearSearch, Verification };

// An input's field, read and written as a double; its section follows from
// the value type that holds it. Pick one with inputField<&PowerInputs::loadMass>.
struct InputField {
    InputSection section;
    double (*get)(const ProjectInputValues &);
    void (*set)(ProjectInputValues &, double);
};

template <class> struct InputPart;
template <> struct InputPart<PowerInputs> {
    static constexpr auto part = &ProjectInputValues::power;
    static constexpr InputSection section = InputSection::Power;
};
template <> struct InputPart<GearSearchInputs> {
    static constexpr auto part = &ProjectInputValues::gearSearch;
    static constexpr InputSection section = InputSection::GearSearch;
};
template <> struct InputPart<TypedGearSet> {
    static constexpr auto part = &ProjectInputValues::typedGears;
    static constexpr InputSection section = InputSection::Verification;
};

template <auto member>
inline constexpr InputField inputField = {
    InputPart<typename MemberOf<decltype(member)>::Owner>::section,
    [](const ProjectInputValues &values) {
        return double(values.*InputPart<typename MemberOf<decltype(member)>::Owner>::part.*member);
    },
    [](ProjectInputValues &values, double value) {
        values.*InputPart<typename MemberOf<decltype(member)>::Owner>::part.*member =
            typename MemberOf<decltype(member)>::Type(value);
    }};

// The input section: one row per input widget, in file order, with the range
// and decimals that the widget applies to any value it is given.
enum class ProjectValueKind { Integer, Decimal, Flag };

struct ProjectInput {
    const char *key;
    const char *widget; // object name of the widget in the main window
    ProjectValueKind kind;
    double minimum;
    double maximum;
    int decimals;
    InputField field;
};

inline constexpr ProjectInput projectInputs[] = {
    {"motorPwr", "sb_motorPwr", ProjectValueKind::Integer, 0, 5000, 0,
     inputField<&PowerInputs::motorPwr>},
    {"motorSpeed", "sb_motorSpeed", ProjectValueKind::Integer, 0, 10000, 0,
     inputField<&PowerInputs::motorSpeed>},
    {"loadMass", "dsb_loadMass", ProjectValueKind::Decimal, 0, 100000, 1,
     inputField<&PowerInputs::loadMass>},
    {"safetyCoef", "dsb_safetyCoef", ProjectValueKind::Decimal, 0, 99.99, 2,
     inputField<&PowerInputs::safetyCoef>},
    {"loadHeight", "dsb_loadHeight", ProjectValueKind::Decimal, 0, 1000, 2,
     inputField<&PowerInputs::loadHeight>},
    {"cableDiam", "dsb_cableDiam", ProjectValueKind::Decimal, 0, 100, 1,
     inputField<&PowerInputs::cableDiam>},
    {"spoolWidth", "dsb_spoolWidth", ProjectValueKind::Decimal, 0, 1000, 1,
     inputField<&PowerInputs::spoolWidth>},
    {"spoolDiam", "dsb_spoolDiam", ProjectValueKind::Decimal, 0, 100000, 1,
     inputField<&PowerInputs::spoolDiam>},
    {"minZ", "sb_minZ", ProjectValueKind::Integer, 0, 1000, 0, inputField<&GearSearchInputs::Zmin>},
    {"maxZ", "sb_maxZ", ProjectValueKind::Integer, 0, 1000, 0, inputField<&GearSearchInputs::Zmax>},
    {"minModule", "dsb_minModule", ProjectValueKind::Decimal, 0.5, 99.99, 2,
     inputField<&GearSearchInputs::mMin>},
    {"maxModule", "dsb_maxModule", ProjectValueKind::Decimal, 0.5, 99.99, 2,
     inputField<&GearSearchInputs::mMax>},
    {"moduleStep", "dsb_moduleStep", ProjectValueKind::Decimal, 0, 99.99, 2,
     inputField<&GearSearchInputs::mStep>},
    {"rpeMat", "sb_rpeMat", ProjectValueKind::Integer, 0, 5000, 0,
     inputField<&GearSearchInputs::rpe>},
    {"considerGearsAlignTolerance", "cb_gearsAlignTolerance", ProjectValueKind::Flag, 0, 1, 0,
     inputField<&GearSearchInputs::considerAlignTolerance>},
    {"gearsAlignTolerance", "dsb_gearsAlignTolerance", ProjectValueKind::Decimal, 0, 99.99, 2,
     inputField<&GearSearchInputs::gearsAlignTolerance>},
    {"motorAxisDiam", "dsb_motorAxisDiam", ProjectValueKind::Decimal, 0, 65, 2,
     inputField<&GearSearchInputs::motorAxisDiam>},
    {"lsDiam", "dsb_lsDiam", ProjectValueKind::Decimal, 0, 65, 2,
     inputField<&GearSearchInputs::lsDiam>},
    {"wAxisDiam", "dsb_wAxisDiam", ProjectValueKind::Decimal, 0, 65, 2,
     inputField<&GearSearchInputs::wAxisDiam>},
    {"veGears_Z1", "sb_veGears_Z1", ProjectValueKind::Integer, 0, 99999, 0,
     inputField<&TypedGearSet::Z1>},
    {"veGears_Z2", "sb_veGears_Z2", ProjectValueKind::Integer, 0, 999999, 0,
     inputField<&TypedGearSet::Z2>},
    {"veGears_Z3", "sb_veGears_Z3", ProjectValueKind::Integer, 0, 999999, 0,
     inputField<&TypedGearSet::Z3>},
    {"veGears_Z4", "sb_veGears_Z4", ProjectValueKind::Integer, 0, 999999, 0,
     inputField<&TypedGearSet::Z4>},
};
inline constexpr int projectInputCount = int(std::size(projectInputs));

inline bool lockedBySearch(const ProjectInput &input)
{
    return input.field.section == InputSection::GearSearch;
}

// The entry's value converted by its kind, before any range is applied.
double readProjectInput(const QString &text, const ProjectInput &input);
// The value that the input's widget would hold after being given `value`.
double boundProjectInput(const ProjectInput &input, double value);
// Every input of the text, converted and brought into its widget's range.
ProjectInputValues loadProjectInputs(const QString &text);
void writeProjectInputs(QTextStream &out, const ProjectInputValues &values);

// The results section: the best gear set, in file order. The face widths are
// written as the set holds them and read back as they stand in the file.
struct ProjectResult {
    const char *key;
    GearSetField field;
};

inline constexpr ProjectResult projectResults[] = {
    {"Z1", gearSetField<&GearSet::Z1>},
    {"r1", gearSetField<&GearSet::r1>},
    {"Z2", gearSetField<&GearSet::Z2>},
    {"r2", gearSetField<&GearSet::r2>},
    {"Z3", gearSetField<&GearSet::Z3>},
    {"r3", gearSetField<&GearSet::r3>},
    {"Z4", gearSetField<&GearSet::Z4>},
    {"r4", gearSetField<&GearSet::r4>},
    {"m1", gearSetField<&GearSet::m1>},
    {"m2", gearSetField<&GearSet::m2>},
    {"minM1", gearSetField<&GearSet::minM1>},
    {"minM2", gearSetField<&GearSet::minM2>},
    {"k1", gearSetField<&GearSet::k1>},
    {"k2", gearSetField<&GearSet::k2>},
    {"b12", gearSetField<&GearSet::b12>},
    {"b34", gearSetField<&GearSet::b34>},
    {"calculatedReducRatio", gearSetField<&GearSet::calculatedReducRatio>},
};

void writeProjectResults(QTextStream &out, const GearSet &set);
GearSet readProjectResults(const QString &text);

#endif // PROJECTSECTIONS_H
