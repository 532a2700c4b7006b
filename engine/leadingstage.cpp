// The leading stage's teeth, tabulated once per search.
//
// Why its figures do not depend on the module. workingCentreDistance() gives a_w = max(a1, a2),
// each a0 computed by centreDistance() from the same module and teeth as shiftStage() computes
// the stage's own a0: for the stage that has the larger one (the first when they are equal, as
// std::max keeps it) a_w == a0 bit for bit. That stage then has y = (a_w - a0)/m = 0 exactly
// and k = Σx - y = Σx, its pinion x_p = max(Σx/2, x_min(z_p)) and its wheel x_w = Σx - x_p
// (with no typed shift): up to Σx, x_p* = max(0, x_min(z_p)), x_w* = -x_p* and k* = 0, and in
// real numbers s_a scales with m (every length of shiftedGear is m times one of module 1). So
// s_a/m and x - x_min computed once at module 1 with x*, k* (the nominal gear) stand for every
// module, within the bounds below.
//
// Σx is rounding alone. With u = 2^-53: cos α_w = (a0·cos α)/a0 is cos α within 2u; acos, whose
// slope is 1/sin α ≈ 2.9 there, gives α_w within 9u of α; inv has slope tan²α ≈ 0.13, and the two
// involutes are each rounded within 1u of their tan (0.36); so inv α_w - inv α is at most 3u and
// |Σx| = teeth·|inv α_w - inv α|/(2·tan α) ≤ 5u·teeth < 1e-15·teeth, teeth = z_p + z_w (measured:
// at most 8e-17·teeth). Hence |x_p - x_p*| ≤ |Σx|/2 (max moves by at most what its argument does),
// |x_w - x_w*| ≤ 1.5·|Σx| + u, |k| = |Σx|.
//
// How much that moves s_a/m. With D = d_a/m = z + 2·(1 + x - k), T = s_a/(m·D) and α_a the tip's
// pressure angle (cos α_a = z·cos α/D), d(inv α_a)/dD = tan α_a/D, so ∂(s_a/m)/∂x =
// 2·(T - tan α_a) + 2·tan α·D/z and ∂(s_a/m)/∂k = -2·(T - tan α_a). Here z ≥ 1 and |x| ≤ 1 (x_p*
// is at most x_min(1) = 0.94, x_w* at least -0.94): D/z ≤ 4.9 and D > z, so α_a > α is defined,
// tan α_a ≤ D/(z·cos α) ≤ 5.3, |T| ≤ π/2 + 2·tan α + inv α + tan α_a ≤ 7.7, and both slopes are
// at most 30. So s_a/m moves by at most 30·(1.5 + 1)·|Σx| < 1e-13·teeth, and each computation of
// it rounds a few dozen terms no larger than 7·z in modules: below 1e-13·teeth again.
//
// The margin. A gear is rejected only when its nominal figure is short of the limit by
// 1e-6·(1 + |limit|) + 1e-12·teeth: more than five times those errors plus the review's own
// relative 1e-9 (meetsLeast), so the review's figure fails as well, and a gear near its limit is
// left to the review. A nominal figure that is not a number rejects nothing.

#include "leadingstage.h"

#include "profileshift.h"
#include "searchkernel.h"
#include "spurgear.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {
// Beyond this many wheels the table would hold more than the few megabytes a search deserves.
constexpr int mostWheels = 20000;

double margin(double limit, double stageTeeth)
{
    return 1e-6 * (1 + std::abs(limit)) + 1e-12 * stageTeeth;
}

// x_p* of an unshifted leading stage: its pinion just clear of undercut, or not shifted.
double nominalPinionShift(int pinionTeeth)
{
    return std::max(0.0, minProfileShift(pinionTeeth));
}

ShiftedGear nominalGear(int teeth, int pairTeeth, double shift)
{
    return shiftedGear(teeth, pairTeeth, 1, shift, centreDistance(1, teeth, pairTeeth), 0);
}
} // namespace

LeadingStageBound::LeadingStageBound(const DesignBasis &basis)
{
    const DesignSettings &settings = basis.settings;
    const GearSearchInputs &search = basis.search;
    typedShift[0] = settings.pinionShift1.has_value();
    typedShift[1] = settings.pinionShift2.has_value();
    tipFactor = settings.tipThicknessFactor;
    // Every set of the domain has its wheels Z2, Z4 from Zmin to Zmax - 1, its pinions from Zmin
    // (the search's tooth test) and its modules from the first tenth on.
    firstWheel = std::max(search.Zmin, 1);
    lastWheel = search.Zmax - 1;
    firstPinion = firstWheel;
    everySetTurns =
        search.Zmin >= 1 && SearchKernel::stepFor(0, search, basis.chain).firstTenth >= 1;
    applies = !(settings.workingCentreDistance > 0) && lastWheel >= firstWheel &&
              lastWheel - firstWheel < mostWheels;
    if (!applies)
        return;
    firstUnshifted = 1;
    while (minProfileShift(firstUnshifted) > 0)
        ++firstUnshifted;
    // Filled as they are asked for: most searches ask for few of them.
    const int classes = std::max(firstUnshifted, firstPinion) - firstPinion + 1;
    const int wheelCount = lastWheel - firstWheel + 1;
    wheels.assign(std::size_t(classes) * std::size_t(wheelCount), std::nullopt);
    pinionTips.assign(std::size_t(std::max(wheelCount, 0)), std::nullopt);
    findLeadingTeeth();
}

int LeadingStageBound::pinionClass(int pinionTeeth) const
{
    return std::min(pinionTeeth, std::max(firstUnshifted, firstPinion));
}

LeadingStageBound::Gear LeadingStageBound::wheelAt(int pinionTeeth, int wheelTeeth) const
{
    const int pinion = pinionClass(pinionTeeth);
    const int wheelCount = lastWheel - firstWheel + 1;
    std::optional<Gear> &gear = wheels[std::size_t(pinion - firstPinion) * std::size_t(wheelCount) +
                                       std::size_t(wheelTeeth - firstWheel)];
    if (!gear) {
        const ShiftedGear g = nominalGear(wheelTeeth, pinion, -nominalPinionShift(pinion));
        gear = Gear{g.tipThickness, g.shift - g.minProfileShift};
    }
    return *gear;
}

bool LeadingStageBound::gearFails(const Gear &gear, double stageTeeth, int wheelTeeth) const
{
    const double undercutLimit = minProfileShift(wheelTeeth);
    return gear.tipThickness < tipFactor - margin(tipFactor, stageTeeth) ||
           gear.undercutSlack < -margin(undercutLimit, stageTeeth);
}

// Whether a pinion class passes as a leading stage's with a wheel of the domain, for some pinion
// of the class: a pinion of a shifted class has exactly its class's teeth, and its own tip is
// known; one of the unshifted class may have any count up to INT_MAX (evaluate's limit), the
// margin growing with the teeth, its own tip left to pinionMayLead.
bool LeadingStageBound::classPassesWith(int pinionClass, int wheelTeeth) const
{
    const bool shifted = pinionClass < firstUnshifted;
    const double largestPinion = shifted ? pinionClass : INT_MAX;
    if (shifted && pinionFails(pinionClass, pinionClass + double(wheelTeeth)))
        return false;
    return !gearFails(wheelAt(pinionClass, wheelTeeth), largestPinion + wheelTeeth, wheelTeeth);
}

// mayConform rejects a set whose leading stage has a pinion p and wheel w (in the domain, no
// shift typed) where gearFails(wheelAt(p, w), p + w, w) or pinionFails(p, p + w): both only more
// lenient with more teeth. So a wheel below the least with which some class passes
// (classPassesWith, each test at its most lenient) is rejected whatever its pinion, and so is a
// pinion below the least that passes with some wheel: a shifted class's own, or of the unshifted
// class, whose wheels' figures it shares, one whose own tip passes with the most lenient margin
// (the largest wheel). Every pinion beyond the domain's wheels is let through: the least count
// is at most lastWheel + 1.
void LeadingStageBound::findLeadingTeeth()
{
    if (typedShift[0] || typedShift[1])
        return;
    const int unshiftedClass = std::max(firstUnshifted, firstPinion);
    std::optional<int> leastPinion;
    for (int pinion = firstPinion; pinion <= unshiftedClass; ++pinion) {
        if (pinion < firstUnshifted && pinionFails(pinion, pinion + double(lastWheel)))
            continue;
        int wheel = firstWheel;
        while (wheel <= lastWheel && !classPassesWith(pinion, wheel))
            ++wheel;
        if (wheel > lastWheel)
            continue;
        leastLeadingWheel = std::min(wheel, leastLeadingWheel.value_or(wheel));
        if (!leastPinion)
            leastPinion = pinion;
    }
    if (!leastLeadingWheel)
        return;
    if (*leastPinion == unshiftedClass) {
        while (*leastPinion <= lastWheel &&
               pinionFails(*leastPinion, *leastPinion + double(lastWheel)))
            ++*leastPinion;
    }
    leadingTeeth = LeadingTeeth{*leastPinion, *leastLeadingWheel};
}

bool LeadingStageBound::someSetMayConform() const
{
    return !applies || typedShift[0] || typedShift[1] || !everySetTurns || leastLeadingWheel;
}

bool LeadingStageBound::mayConform(const GearSet &set) const
{
    if (!applies || !gearSetTurns(set))
        return true;
    const int stage =
        centreDistance(set.m1, set.Z1, set.Z2) < centreDistance(set.m2, set.Z3, set.Z4);
    const int pinion = stage == 0 ? set.Z1 : set.Z3;
    const int wheel = stage == 0 ? set.Z2 : set.Z4;
    if (typedShift[stage] || pinion < firstPinion || wheel < firstWheel || wheel > lastWheel)
        return true;
    const double stageTeeth = double(pinion) + wheel;
    if (gearFails(wheelAt(pinion, wheel), stageTeeth, wheel))
        return false;
    return !pinionFails(pinion, stageTeeth);
}

bool LeadingStageBound::pinionFails(int pinionTeeth, double stageTeeth) const
{
    // The pinion is never undercut (x_p ≥ x_min); its tip may be too thin.
    const auto tipOf = [](int teeth) {
        return nominalGear(teeth, teeth, nominalPinionShift(teeth)).tipThickness;
    };
    if (pinionTeeth > lastWheel)
        return tipOf(pinionTeeth) < tipFactor - margin(tipFactor, stageTeeth);
    std::optional<double> &tip = pinionTips[std::size_t(pinionTeeth - firstPinion)];
    if (!tip)
        tip = tipOf(pinionTeeth);
    return *tip < tipFactor - margin(tipFactor, stageTeeth);
}
