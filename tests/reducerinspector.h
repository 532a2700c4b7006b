#ifndef REDUCERINSPECTOR_H
#define REDUCERINSPECTOR_H

#include "reducer.h"

// White-box access to the engine's members, for the tests only.
class ReducerInspector
{
public:
    explicit ReducerInspector(Reducer &reducer) : r(reducer) {}

    int &Z1() { return r.Z1; }
    int &Z2() { return r.Z2; }
    int &Z3() { return r.Z3; }
    int &Z4() { return r.Z4; }
    double &m1() { return r.m1; }
    double &m2() { return r.m2; }
    double &k1() { return r.k1; }
    double &k2() { return r.k2; }
    double &minM1() { return r.minM1; }
    double &minM2() { return r.minM2; }
    double &r1() { return r.r1; }
    double &r2() { return r.r2; }
    double &r3() { return r.r3; }
    double &r4() { return r.r4; }
    double &calculatedReducRatio() { return r.calculatedReducRatio; }
    double &totalReduc() { return r.totalReduc; }
    double &gearsAlignTolerance() { return r.gearsAlignTolerance; }
    double &candM1() { return r.candM1; }
    double &candM2() { return r.candM2; }
    double &verifZ1() { return r.verifZ1; }
    const QVector<double> &widthCoefs() const { return r.widthCoefs; }

private:
    Reducer &r;
};

#endif // REDUCERINSPECTOR_H
