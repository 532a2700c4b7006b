#ifndef LEADINGSTAGE_H
#define LEADINGSTAGE_H

// A necessary condition for a set to conform, cheaper than shifting its train. With the working
// centre distance left automatic, a_w is the larger of the two reference centre distances: the
// stage that has it (the leading stage) runs at its own a0, unshifted in sum, and the shape of
// its teeth in modules depends on its tooth counts alone. Its two gears must pass the tip
// thickness and undercut checks for the set to conform; tabulated once per search over the
// wheels of the search's domain (each figure as it is asked for), that rejects most sets before
// their train is shifted, and proves, where no pinion class passes with any wheel, that no set
// conforms at all.

#include "alternatives.h"
#include "designchecks.h"

#include <optional>
#include <vector>

class LeadingStageBound
{
public:
    explicit LeadingStageBound(const DesignBasis &basis);

    // False only when no set of the search's domain can conform: each has a leading stage whose
    // pinion shift is not typed, and no pinion class of the domain passes its checks with any
    // wheel of the domain (a shifted class's pinion being checked too).
    bool someSetMayConform() const;
    // False only when the set's train, shifted as the review shifts it, surely fails the tip
    // thickness or undercut check of its leading stage.
    bool mayConform(const GearSet &set) const;
    // What mayConform asks of every set that turns with its wheels in the domain and pinions of
    // Zmin or more, as every alternative has them: a leading stage whose pinion and wheel each
    // pass with some gear of the domain. None where some set's leading stage is not bounded (a_w
    // or a pinion shift typed, too many wheels).
    std::optional<LeadingTeeth> leastLeadingTeeth() const { return leadingTeeth; }

private:
    // What the checks compare for one gear of a leading stage, in modules, at the nominal shift.
    struct Gear {
        double tipThickness;  // s_a/m
        double undercutSlack; // x - x_min
    };
    Gear wheelAt(int pinionTeeth, int wheelTeeth) const;
    bool gearFails(const Gear &gear, double stageTeeth, int wheelTeeth) const;
    int pinionClass(int pinionTeeth) const;
    bool pinionFails(int pinionTeeth, double stageTeeth) const;
    bool classPassesWith(int pinionClass, int wheelTeeth) const;
    void findLeadingTeeth();

    bool applies = false;    // a_w automatic
    bool typedShift[2] = {}; // a pinion shift typed for stage 1, 2: that stage is not bounded
    double tipFactor = 0;
    int firstWheel = 0; // the wheels of the domain: firstWheel up to lastWheel
    int lastWheel = -1;
    int firstPinion = 1;        // the least pinion of any set of the domain
    int firstUnshifted = 0;     // the least pinion with x_min <= 0, left unshifted
    bool everySetTurns = false; // every set of the domain has teeth and modules
    // Per pinion class (firstPinion up to firstUnshifted) and wheel: the wheel's figures; per
    // pinion from firstPinion up to lastWheel: its own tip thickness. Each once asked for.
    mutable std::vector<std::optional<Gear>> wheels;
    mutable std::vector<std::optional<double>> pinionTips;
    // The least counts that pass as a leading pinion and wheel; no wheel where none passes.
    std::optional<int> leastLeadingWheel;
    std::optional<LeadingTeeth> leadingTeeth;
};

#endif // LEADINGSTAGE_H
