#include "literalsearch.h"

#include "gearsearch.h"
#include "reducer.h"

#include <algorithm>
#include <climits>
#include <cmath>

bool literalCandidate(const GearSearchInputs &in, const PowerChain &chain,
                      const LiteralCandidate &candidate, const GearSet *toBeat, GearSet &set)
{
    const double module1 = candidate.module1;
    const double module2 = candidate.module2;
    const double R = chain.totalReduc;
    const double candZ2 = candidate.wheel2;
    const double candZ4 = candidate.wheel4;

    const double spread = candZ4 * module2 - candZ2 * module1;
    const double D = 4 * module1 * module2 * R * candZ2 * candZ4 + spread * spread;
    const double x = (std::sqrt(D) + candZ2 * module1 - candZ4 * module2) / (2 * module2);
    const double y = R * candZ2 * candZ4 / x;
    const double candZ3 = std::round(x);
    const double candZ1 = std::round(y);
    const double candR1 = module1 * candZ1 / 2;
    const double candR2 = module1 * candZ2 / 2;
    const double candR3 = module2 * candZ3 / 2;
    const double candR4 = module2 * candZ4 / 2;

    if (!(candZ3 >= in.Zmin) || !(candZ1 >= in.Zmin))
        return false;
    const double q = (candZ1 * candZ3) / (candZ2 * candZ4);
    if (!(q <= R))
        return false;
    if (toBeat &&
        !(candR1 + candR2 + candR3 + candR4 <= toBeat->r1 + toBeat->r2 + toBeat->r3 + toBeat->r4))
        return false;
    const double t = in.considerAlignTolerance ? in.gearsAlignTolerance : 0;
    if (!((candR3 + candR4) - t <= candR1 + candR2 && candR1 + candR2 <= (candR3 + candR4) + t))
        return false;
    const double T1 = chain.lowShaft.ratedTorque;
    const double T2 = chain.winch.ratedTorque;
    if (!(module1 >= GearSearch::leastModule(T1, candZ1, candidate.coef1, in.rpe)))
        return false;
    if (!(module2 >= GearSearch::leastModule(T2, candZ3, candidate.coef2, in.rpe)))
        return false;
    // radians, as the rim margins are rated
    const double c = std::cos(GearSearch::pressureAngleRadians);
    const struct {
        double radius;
        double bore;
    } rims[] = {{candR1, in.motorAxisDiam},
                {candR2, in.lsDiam},
                {candR3, in.lsDiam},
                {candR4, in.wAxisDiam}};
    for (const auto &rim : rims) {
        if (!(2 * rim.radius * c - rim.bore / 2 - GearSearch::keywayDepth(rim.bore) >=
              GearSearch::minWallThickness))
            return false;
    }
    // A gear set holds its tooth counts as ints.
    if (!(candZ1 <= INT_MAX && candZ3 <= INT_MAX))
        return false;

    set = GearSet();
    set.Z1 = int(candZ1);
    set.Z2 = candidate.wheel2;
    set.Z3 = int(candZ3);
    set.Z4 = candidate.wheel4;
    set.m1 = module1;
    set.m2 = module2;
    set.k1 = candidate.coef1;
    set.k2 = candidate.coef2;
    set.r1 = candR1;
    set.r2 = candR2;
    set.r3 = candR3;
    set.r4 = candR4;
    set.calculatedReducRatio = q;
    set.minM1 = std::max(GearSearch::leastModule(T1, set.Z1, set.k1, in.rpe),
                         GearSearch::leastModule(T1, set.Z2, set.k1, in.rpe));
    set.minM2 = std::max(GearSearch::leastModule(T2, set.Z3, set.k2, in.rpe),
                         GearSearch::leastModule(T2, set.Z4, set.k2, in.rpe));
    set.b12 = faceWidth(set.k1, set.m1);
    set.b34 = faceWidth(set.k2, set.m2);
    return true;
}

namespace {
// One outer step done literally, candidate by candidate.
void literalStep(int wheel4, const GearSearchInputs &in, const PowerChain &chain, GearSet &best,
                 const GearSearch::Accepted &accepted, LiteralSearchTrace &trace)
{
    for (int wheel2 = in.Zmin; wheel2 < in.Zmax; ++wheel2) {
        for (int a = int(in.mMin * 10); a <= int(in.mMax * 10); a += 5) {
            for (int b = int(in.mMin * 10); b <= int(in.mMax * 10); b += 5) {
                for (double coef1 : GearSearch::widthCoefs) {
                    for (double coef2 : GearSearch::widthCoefs) {
                        trace.lastM1 = a / 10.0;
                        trace.lastM2 = b / 10.0;
                        ++trace.candidates;
                        GearSet set;
                        if (literalCandidate(in, chain,
                                             {wheel2, wheel4, a / 10.0, b / 10.0, coef1, coef2},
                                             &best, set)) {
                            best = set;
                            accepted(set);
                        }
                    }
                }
            }
        }
    }
}
} // namespace

LiteralSearchTrace literalCalcGears(Reducer &reducer)
{
    LiteralSearchTrace trace;
    reducer.calcGears([&trace](int wheel4, const GearSearchInputs &inputs, const PowerChain &chain,
                               GearSet &best, const GearSearch::Accepted &accepted) {
        literalStep(wheel4, inputs, chain, best, accepted, trace);
    });
    return trace;
}
