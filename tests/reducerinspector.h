#ifndef REDUCERINSPECTOR_H
#define REDUCERINSPECTOR_H

#include "reducer.h"

// What no input can set exactly: a required ratio and torques put on the edge of a test, and a
// best radius that is not a number; who listens to the engine. For the tests only.
class ReducerInspector
{
public:
    explicit ReducerInspector(Reducer &reducer) : r(reducer) {}

    double &totalReduc() { return r.chain.totalReduc; }
    double &lSRatedTorque() { return r.chain.lowShaft.ratedTorque; }
    double &wRatedTorque() { return r.chain.winch.ratedTorque; }
    double &r2() { return r.best.r2; }
    // The connections of a signal named as SIGNAL() names it: each one costs every emission.
    int receivers(const char *signal) const { return r.receivers(signal); }

private:
    Reducer &r;
};

#endif // REDUCERINSPECTOR_H
