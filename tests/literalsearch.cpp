#include "literalsearch.h"

#include "reducer.h"
#include "reducerinspector.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {
// Every member is read where the search uses it, for every candidate.
class LiteralSearch
{
public:
    explicit LiteralSearch(Reducer &reducer) : reducer(reducer), e(reducer) {}

    LiteralSearchTrace run()
    {
        e.stopRequested() = false;
        e.r1() = e.r2() = e.r3() = e.r4() = 1000.0;
        e.Z1() = e.Z2() = e.Z3() = e.Z4() = e.Zmax() + 10;
        e.m1() = e.m2() = e.k1() = e.k2() = 0;
        emit reducer.update_PB_gearsCalcRange(e.Zmin(), e.Zmax() - 1);
        emit reducer.actGearsResult(0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                                    0.0);

        for (int wheel4 = e.Zmin(); wheel4 < e.Zmax(); ++wheel4) {
            emit reducer.update_PB_gearsCalcValue(wheel4);
            QCoreApplication::processEvents();
            if (e.stopRequested())
                break;
            for (int wheel2 = e.Zmin(); wheel2 < e.Zmax(); ++wheel2) {
                for (int a = int(e.mMin() * 10); a <= int(e.mMax() * 10); a += 5) {
                    for (int b = int(e.mMin() * 10); b <= int(e.mMax() * 10); b += 5) {
                        for (double coef1 : e.widthCoefs()) {
                            for (double coef2 : e.widthCoefs())
                                evaluate(wheel2, wheel4, a / 10.0, b / 10.0, coef1, coef2);
                        }
                    }
                }
            }
        }

        const qint64 numerator = qint64(e.Z1()) * e.Z3();
        const qint64 denominator = qint64(e.Z2()) * e.Z4();
        if (denominator == 0 || double(numerator / denominator) > e.totalReduc())
            emit reducer.actGearsResult(0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                                        0.0, 0.0);
        emit reducer.gearsCalcEnded();
        return trace;
    }

private:
    void evaluate(int wheel2, int wheel4, double module1, double module2, double coef1,
                  double coef2)
    {
        const double R = e.totalReduc();
        const double candZ2 = wheel2;
        const double candZ4 = wheel4;
        trace.lastM1 = module1;
        trace.lastM2 = module2;
        ++trace.candidates;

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

        if (!(candZ3 >= e.Zmin()) || !(candZ1 >= e.Zmin()))
            return;
        const double q = (candZ1 * candZ3) / (candZ2 * candZ4);
        if (!(q <= R))
            return;
        if (!(candR1 + candR2 + candR3 + candR4 <= e.r1() + e.r2() + e.r3() + e.r4()))
            return;
        const double t = e.considerAlignTolerance() ? e.gearsAlignTolerance() : 0;
        if (!((candR3 + candR4) - t <= candR1 + candR2 && candR1 + candR2 <= (candR3 + candR4) + t))
            return;
        if (!(module1 >= std::cbrt(10.96 * e.lSRatedTorque() / (candZ1 * coef1 * e.rpe()))))
            return;
        if (!(module2 >= std::cbrt(10.96 * e.wRatedTorque() / (candZ3 * coef2 * e.rpe()))))
            return;
        const double c = std::cos(e.pressureAngle()); // radians, as the rim margins are rated
        const struct {
            double radius;
            double bore;
        } rims[] = {{candR1, e.motorAxisDiam()},
                    {candR2, e.lsDiam()},
                    {candR3, e.lsDiam()},
                    {candR4, e.wAxisDiam()}};
        for (const auto &rim : rims) {
            if (!(2 * rim.radius * c - rim.bore / 2 - Reducer::keywayDepth(rim.bore) >=
                  e.minWallThickness()))
                return;
        }

        e.Z1() = int(candZ1);
        e.Z2() = wheel2;
        e.Z3() = int(candZ3);
        e.Z4() = wheel4;
        e.m1() = module1;
        e.m2() = module2;
        e.k1() = coef1;
        e.k2() = coef2;
        e.r1() = candR1;
        e.r2() = candR2;
        e.r3() = candR3;
        e.r4() = candR4;
        e.calculatedReducRatio() = q;
        const double T1 = e.lSRatedTorque();
        const double T2 = e.wRatedTorque();
        e.minM1() = std::max(std::cbrt(10.96 * T1 / (e.Z1() * e.k1() * e.rpe())),
                             std::cbrt(10.96 * T1 / (e.Z2() * e.k1() * e.rpe())));
        e.minM2() = std::max(std::cbrt(10.96 * T2 / (e.Z3() * e.k2() * e.rpe())),
                             std::cbrt(10.96 * T2 / (e.Z4() * e.k2() * e.rpe())));
        emit reducer.actGearsResult(e.Z1(), e.Z2(), e.Z3(), e.Z4(), e.m1(), e.m2(), e.minM1(),
                                    e.minM2(), e.faceWidth(1), e.faceWidth(2), q, e.r1(), e.r2(),
                                    e.r3(), e.r4());
    }

    Reducer &reducer;
    ReducerInspector e;
    LiteralSearchTrace trace;
};
} // namespace

LiteralSearchTrace literalCalcGears(Reducer &reducer)
{
    return LiteralSearch(reducer).run();
}
