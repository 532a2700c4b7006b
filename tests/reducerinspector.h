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
    double &lSRatedTorque() { return r.lSRatedTorque; }
    double &wRatedTorque() { return r.wRatedTorque; }
    int &Zmin() { return r.Zmin; }
    int &Zmax() { return r.Zmax; }
    double &mMin() { return r.mMin; }
    double &mMax() { return r.mMax; }
    int &rpe() { return r.rpe; }
    bool &considerAlignTolerance() { return r.considerAlignTolerance; }
    double &motorAxisDiam() { return r.motorAxisDiam; }
    double &lsDiam() { return r.lsDiam; }
    double &wAxisDiam() { return r.wAxisDiam; }
    double pressureAngle() const { return r.pressureAngle; }
    double minWallThickness() const { return r.minWallThickness; }
    bool &stopRequested() { return r.stopRequested; }
    double faceWidth(int stage) const { return r.faceWidth(stage); }
    double &verifZ1() { return r.verifZ1; }
    const QVector<double> &widthCoefs() const { return r.widthCoefs; }

private:
    Reducer &r;
};

#endif // REDUCERINSPECTOR_H
