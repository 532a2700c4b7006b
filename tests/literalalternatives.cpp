#include "literalalternatives.h"

#include "reducer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {
struct Visited {
    Alternative alternative;
    long long order; // place of the geometry in the search's enumeration
};

class LiteralAlternatives
{
public:
    explicit LiteralAlternatives(const AlternativesInputs &inputs) : in(inputs), s(inputs.search) {}

    QVector<Alternative> run(int count)
    {
        long long order = 0;
        for (int wheel4 = s.Zmin; wheel4 < s.Zmax; ++wheel4) {
            for (int wheel2 = s.Zmin; wheel2 < s.Zmax; ++wheel2) {
                for (int a = int(s.mMin * 10); a <= int(s.mMax * 10); a += 5) {
                    for (int b = int(s.mMin * 10); b <= int(s.mMax * 10); b += 5) {
                        bool passed = false;
                        for (double coef1 : in.widthCoefs) {
                            for (double coef2 : in.widthCoefs)
                                passed =
                                    evaluate(wheel2, wheel4, a / 10.0, b / 10.0, coef1, coef2) ||
                                    passed;
                        }
                        if (passed)
                            visited.push_back({candidate, order});
                        ++order;
                    }
                }
            }
        }
        // Ascending sums; of equal sums, the later geometry first.
        std::sort(visited.begin(), visited.end(), [](const Visited &a, const Visited &b) {
            if (a.alternative.radiusSum != b.alternative.radiusSum)
                return a.alternative.radiusSum < b.alternative.radiusSum;
            return a.order > b.order;
        });
        QVector<Alternative> first;
        for (int i = 0; i < std::min(count, int(visited.size())); ++i)
            first.append(visited[std::size_t(i)].alternative);
        return first;
    }

private:
    // One candidate as the search evaluates it, without its size test; when it passes it
    // becomes `candidate`, so the last passing pair of a geometry stays.
    bool evaluate(int wheel2, int wheel4, double module1, double module2, double coef1,
                  double coef2)
    {
        const double R = in.totalReduc;
        const double candZ2 = wheel2;
        const double candZ4 = wheel4;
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

        if (!(candZ3 >= s.Zmin) || !(candZ1 >= s.Zmin))
            return false;
        const double q = (candZ1 * candZ3) / (candZ2 * candZ4);
        if (!(q <= R))
            return false;
        const double t = s.considerAlignTolerance ? s.gearsAlignTolerance : 0;
        if (!((candR3 + candR4) - t <= candR1 + candR2 && candR1 + candR2 <= (candR3 + candR4) + t))
            return false;
        if (!(module1 >= std::cbrt(10.96 * in.lsTorque / (candZ1 * coef1 * s.rpe))))
            return false;
        if (!(module2 >= std::cbrt(10.96 * in.wTorque / (candZ3 * coef2 * s.rpe))))
            return false;
        const double c = std::cos(in.pressureAngle); // radians, as the rim margins are rated
        const struct {
            double radius;
            double bore;
        } rims[] = {{candR1, s.motorAxisDiam},
                    {candR2, s.lsDiam},
                    {candR3, s.lsDiam},
                    {candR4, s.wAxisDiam}};
        for (const auto &rim : rims) {
            if (!(2 * rim.radius * c - rim.bore / 2 - Reducer::keywayDepth(rim.bore) >=
                  in.minWallThickness))
                return false;
        }
        // A gear set holds its tooth counts as ints.
        if (!(candZ1 <= INT_MAX && candZ3 <= INT_MAX))
            return false;

        GearSet &g = candidate.gears;
        g.Z1 = int(candZ1);
        g.Z2 = wheel2;
        g.Z3 = int(candZ3);
        g.Z4 = wheel4;
        g.m1 = module1;
        g.m2 = module2;
        g.k1 = coef1;
        g.k2 = coef2;
        g.r1 = candR1;
        g.r2 = candR2;
        g.r3 = candR3;
        g.r4 = candR4;
        const double T1 = in.lsTorque;
        const double T2 = in.wTorque;
        g.minM1 = std::max(std::cbrt(10.96 * T1 / (g.Z1 * g.k1 * s.rpe)),
                           std::cbrt(10.96 * T1 / (g.Z2 * g.k1 * s.rpe)));
        g.minM2 = std::max(std::cbrt(10.96 * T2 / (g.Z3 * g.k2 * s.rpe)),
                           std::cbrt(10.96 * T2 / (g.Z4 * g.k2 * s.rpe)));
        g.b12 = (g.k1 * g.m1) * 1000;
        g.b34 = (g.k2 * g.m2) * 1000;
        g.calculatedReducRatio = q;
        candidate.radiusSum = candR1 + candR2 + candR3 + candR4;
        candidate.centreDistance1 = candR1 + candR2;
        candidate.centreDistance2 = candR3 + candR4;
        candidate.overallRatio = (candZ2 * candZ4) / (candZ1 * candZ3);
        candidate.ratioShortfall = 100 * (R - q) / R;
        // Solid steel discs, 7.85 g/cm³ = 7.85e-6 kg/mm³: π·(d/2)²·b each.
        const double pi = std::acos(-1.0);
        const auto disc = [pi](double radius, double width) {
            return 7.85e-6 * pi * radius * radius * width;
        };
        candidate.mass =
            disc(candR1, g.b12) + disc(candR2, g.b12) + disc(candR3, g.b34) + disc(candR4, g.b34);
        return true;
    }

    const AlternativesInputs &in;
    const GearSearchInputs &s;
    Alternative candidate;
    std::vector<Visited> visited;
};
} // namespace

QVector<Alternative> literalAlternatives(const AlternativesInputs &inputs, int count)
{
    return LiteralAlternatives(inputs).run(count);
}
